// What the start page loads, read from the sources: the style sheets linked by
// app/index.html and every module reachable from its module script through
// static and dynamic imports. Used by the service-worker tests to keep the
// precache list complete.

import { readFileSync, existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const APP = path.join(ROOT, 'app');
const LIT = path.join(ROOT, 'node_modules/lit-html');

// Page URL path (no leading "/") → file on disk.
export function fileOf(urlPath) {
  if (urlPath.startsWith('vendor/lit-html/')) return path.join(LIT, urlPath.slice('vendor/lit-html/'.length));
  return path.join(APP, urlPath);
}

const attr = (tag, name) => (tag.match(new RegExp(`\\s${name}="([^"]*)"`)) || [])[1];

export function pageReferences(html = readFileSync(path.join(APP, 'index.html'), 'utf8')) {
  const sheets = [];
  const scripts = [];
  for (const [tag] of html.matchAll(/<link\b[^>]*>/g)) if (attr(tag, 'rel') === 'stylesheet') sheets.push(attr(tag, 'href'));
  for (const [tag] of html.matchAll(/<script\b[^>]*>/g)) if (attr(tag, 'src')) scripts.push(attr(tag, 'src'));
  return { sheets, scripts };
}

// Specifiers of a module's imports: static imports and re-exports (statements
// beginning a line or following a ";", as in minified modules) and dynamic
// import('…') calls with a literal.
export function importsOf(source) {
  const found = { static: [], dynamic: [] };
  for (const m of source.matchAll(/(?:^|;)\s*(?:import|export)\b[^;'"]*?\bfrom\s*['"]([^'"]+)['"]/gm)) found.static.push(m[1]);
  for (const m of source.matchAll(/(?:^|;)\s*import\s*['"]([^'"]+)['"]/gm)) found.static.push(m[1]);
  for (const m of source.matchAll(/\bimport\(\s*['"]([^'"]+)['"]\s*\)/g)) found.dynamic.push(m[1]);
  return found;
}

// Every module URL path reachable from `entries`, except the modules in `skip`
// (not followed either).
export function moduleGraph(entries, { skip = [] } = {}) {
  const seen = new Set();
  const todo = [...entries];
  while (todo.length) {
    const url = todo.pop();
    if (seen.has(url) || skip.includes(url)) continue;
    seen.add(url);
    const file = fileOf(url);
    if (!existsSync(file)) throw new Error(`${url} is imported but ${file} does not exist`);
    const { static: s, dynamic: d } = importsOf(readFileSync(file, 'utf8'));
    for (const spec of [...s, ...d]) {
      if (!spec.startsWith('.')) throw new Error(`${url}: bare specifier ${spec}`);
      todo.push(path.posix.normalize(path.posix.join(path.posix.dirname(url), spec)));
    }
  }
  return [...seen].sort();
}

export function galleryImages() {
  const dir = path.join(APP, 'assets');
  if (!existsSync(dir)) return [];
  return readdirSync(dir).filter((n) => /^img-[0-9a-f]{10}\.png$/.test(n)).map((n) => `assets/${n}`).sort();
}

// The layers of the front end, read from the import graph of app/js.
//
// This is the map for the next developer: every module is in one of three kinds,
//   view      a DOM module; its name ends in -view.js
//   platform  a module that reaches the page or storage without drawing: feature
//             glue (feature.js, state.js, start-up) and the named modules below
//   pure      everything else: plain records in, plain records out, runs in Node
// and the rules below say who may import whom. A failure names the import.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const APP = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../app');
const JS = path.join(APP, 'js');

// Modules that touch the page, the window or storage but draw nothing themselves.
const PLATFORM = new Set([
  'main.js', 'shell/startup.js',
  'core/actions.js', 'core/bed-modal.js', 'core/document.js', 'core/download.js', 'core/modal-stack.js',
  'core/i18n-page.js', 'core/print.js', 'core/relabel.js', 'core/shell.js', 'core/store.js',
  'core/storage-status.js', 'core/tabs.js', 'core/toast.js', 'core/toolbar.js', 'core/ui-language.js',
  'designer/state.js',
  'journal/journal-store.js',
  'garden/advanced-store.js',
  'guided/draft-store.js',
  'library/library-store.js', 'library/state.js',
  'planner/conflicts/marks/store-common.js', 'planner/conflicts/marks/warning-store.js', 'planner/conflicts/marks/spatial-store.js',
  'backup/point-store.js', 'pro/profile-store.js',
  'twin/future-store.js', 'twin/sources.js', 'twin/twin-api.js',
  'update/check-button.js', 'update/desktop-controller.js', 'update/desktop-updater.js',
  'update/environment.js', 'update/last-check.js', 'update/status-panel.js', 'update/sw-client.js',
  'update/web-controller.js', 'update/web-updater.js',
]);

function kindOf(mod) {
  if (mod.startsWith('vendor/')) return 'vendor';
  if (mod.endsWith('-view.js')) return 'view';
  const base = path.posix.basename(mod);
  if (base === 'feature.js' || base === 'state.js' && mod.startsWith('planner/')) return 'platform';
  if (PLATFORM.has(mod)) return 'platform';
  return 'pure';
}

function walk(dir, out = []) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p, out);
    else if (e.name.endsWith('.js')) out.push(p);
  }
  return out;
}

// Comments and the text of strings and templates out, so that a word in a comment
// does not count as a use.
function code(text) {
  return text
    .replace(/\/\*[\s\S]*?\*\//g, ' ')
    .replace(/(^|[^:\\])\/\/.*$/gm, '$1')
    .replace(/'(?:[^'\\\n]|\\.)*'|"(?:[^"\\\n]|\\.)*"/g, "''")
    .replace(/`(?:[^`\\]|\\.)*`/g, '``');
}

const modules = walk(JS).map((file) => {
  const mod = path.relative(JS, file).split(path.sep).join('/');
  const text = fs.readFileSync(file, 'utf8');
  const imports = [];
  for (const m of text.matchAll(/(?:^|\n)\s*(?:import|export)[^'";]*?from\s*['"]([^'"]+)['"]|import\(\s*['"]([^'"]+)['"]\s*\)/g)) {
    const specifier = m[1] || m[2];
    const target = specifier.startsWith('/js/')
      ? specifier.slice(4)
      : path.posix.normalize(path.posix.join(path.posix.dirname(mod), specifier));
    imports.push({ specifier, target: target.startsWith('../vendor/') ? target.slice(3) : target });
  }
  return { mod, kind: kindOf(mod), imports, code: code(text) };
});

const DOM_OR_STORAGE = /\b(document|window|localStorage|sessionStorage|navigator|indexedDB)\s*[.[]|\brequestAnimationFrame\s*\(/;

const RULES = [
  {
    rule: 'core/ imports no feature',
    broken: (m, to) => m.mod.startsWith('core/') && !to.startsWith('core/') && !to.startsWith('vendor/'),
  },
  {
    rule: 'a pure module imports no view, no lit-html and no platform module',
    broken: (m, to) => m.kind === 'pure' && ['view', 'vendor', 'platform'].includes(kindOf(to)),
  },
];

test('every import follows the layer rules', () => {
  const broken = [];
  for (const m of modules) {
    for (const { specifier, target } of m.imports) {
      for (const { rule, broken: isBroken } of RULES) {
        if (isBroken(m, target)) broken.push(`${m.mod} imports ${specifier}: ${rule}`);
      }
    }
  }
  assert.deepEqual(broken, []);
});

test('every import names a module that exists', () => {
  const missing = [];
  for (const m of modules) {
    for (const { specifier, target } of m.imports) {
      if (!fs.existsSync(path.join(target.startsWith('vendor/') ? path.join(APP, '..', 'node_modules', 'lit-html') : JS,
        target.startsWith('vendor/') ? target.replace(/^vendor\/lit-html\//, '') : target))) {
        missing.push(`${m.mod} imports ${specifier}`);
      }
    }
  }
  assert.deepEqual(missing, []);
});

test('pure modules touch neither the page nor storage', () => {
  const offenders = modules
    .filter((m) => m.kind === 'pure' && DOM_OR_STORAGE.test(m.code))
    .map((m) => `${m.mod}: ${m.code.match(DOM_OR_STORAGE)[0]}`);
  assert.deepEqual(offenders, []);
});

test('folders form no cycle', () => {
  // folder → folders it imports from (planner rooms count as folders of their own)
  const folderOf = (mod) => path.posix.dirname(mod);
  const edges = new Map();
  const why = new Map();
  for (const m of modules) {
    for (const { specifier, target } of m.imports) {
      if (target.startsWith('vendor/')) continue;
      const a = folderOf(m.mod);
      const b = folderOf(target);
      if (a === b || b.startsWith(`${a}/`) || a === '.') continue;
      if (!edges.has(a)) edges.set(a, new Set());
      edges.get(a).add(b);
      if (!why.has(`${a}>${b}`)) why.set(`${a}>${b}`, `${m.mod} imports ${specifier}`);
    }
  }
  const cycles = [];
  const state = new Map();
  const stack = [];
  const visit = (n) => {
    state.set(n, 1);
    stack.push(n);
    for (const next of edges.get(n) || []) {
      if (state.get(next) === 1) {
        const loop = [...stack.slice(stack.indexOf(next)), next];
        cycles.push(loop.slice(1).map((b, i) => why.get(`${loop[i]}>${b}`)).join(' → '));
      } else if (!state.has(next)) visit(next);
    }
    stack.pop();
    state.set(n, 2);
  };
  for (const n of [...edges.keys()].sort()) if (!state.has(n)) visit(n);
  assert.deepEqual(cycles, []);
});

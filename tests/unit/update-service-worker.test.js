// The service worker, run in a sandbox with a fake cache store and network,
// with the release module the build generates (build/gen/precache-manifest.js;
// BRINEL_BUILD_DIR names another build folder), and that module's precache
// list against what the start page really loads.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { PRINT_DOC_STYLESHEET } from '../../app/js/core/print.js';

// ---------------------------------------------------------------------------
// What the start page loads, read from the sources: the style sheets linked by
// app/index.html and every module reachable from its module script through
// static and dynamic imports.

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const APP = path.join(ROOT, 'app');
const LIT = path.join(ROOT, 'node_modules/lit-html');

// Page URL path (no leading "/") → file on disk.
function fileOf(urlPath) {
  if (urlPath.startsWith('vendor/lit-html/')) return path.join(LIT, urlPath.slice('vendor/lit-html/'.length));
  return path.join(APP, urlPath);
}

const attr = (tag, name) => (tag.match(new RegExp(`\\s${name}="([^"]*)"`)) || [])[1];

function pageReferences(html = readFileSync(path.join(APP, 'index.html'), 'utf8')) {
  const sheets = [];
  const scripts = [];
  for (const [tag] of html.matchAll(/<link\b[^>]*>/g)) if (attr(tag, 'rel') === 'stylesheet') sheets.push(attr(tag, 'href'));
  for (const [tag] of html.matchAll(/<script\b[^>]*>/g)) if (attr(tag, 'src')) scripts.push(attr(tag, 'src'));
  return { sheets, scripts };
}

// Specifiers of a module's imports: static imports and re-exports (statements
// beginning a line or following a ";", as in minified modules) and dynamic
// import('…') calls with a literal.
function importsOf(source) {
  const found = { static: [], dynamic: [] };
  for (const m of source.matchAll(/(?:^|;)\s*(?:import|export)\b[^;'"]*?\bfrom\s*['"]([^'"]+)['"]/gm)) found.static.push(m[1]);
  for (const m of source.matchAll(/(?:^|;)\s*import\s*['"]([^'"]+)['"]/gm)) found.static.push(m[1]);
  for (const m of source.matchAll(/\bimport\(\s*['"]([^'"]+)['"]\s*\)/g)) found.dynamic.push(m[1]);
  return found;
}

// Every module URL path reachable from `entries`, except the modules in `skip`
// (not followed either).
function moduleGraph(entries, { skip = [] } = {}) {
  const seen = new Set();
  const todo = [...entries];
  while (todo.length) {
    const url = todo.pop();
    if (seen.has(url) || skip.includes(url)) continue;
    seen.add(url);
    const file = fileOf(url);
    if (!existsSync(file)) throw new Error(`${url} is imported but ${file} does not exist`);
    const { static: s, dynamic: d } = importsOf(readFileSync(file, 'utf8'));
    for (const target of [...s, ...d]) {
      if (!target.startsWith('.')) throw new Error(`${url}: bare specifier ${target}`);
      todo.push(path.posix.normalize(path.posix.join(path.posix.dirname(url), target)));
    }
  }
  return [...seen].sort();
}

function galleryImages() {
  const dir = path.join(APP, 'assets');
  if (!existsSync(dir)) return [];
  return readdirSync(dir).filter((n) => /^img-[0-9a-f]{10}\.png$/.test(n)).map((n) => `assets/${n}`).sort();
}

// ---------------------------------------------------------------------------

const SOURCE = readFileSync(path.join(APP, 'service-worker.js'), 'utf8');
const RELEASE_FILE = path.join(process.env.BRINEL_BUILD_DIR || path.join(ROOT, 'build'), 'gen/precache-manifest.js');
if (!existsSync(RELEASE_FILE)) throw new Error(`${RELEASE_FILE} is missing: build first (scripts/test.sh does)`);
const RELEASE_SOURCE = readFileSync(RELEASE_FILE, 'utf8');
const ORIGIN = 'http://127.0.0.1:8765';
const DESKTOP_ONLY = 'js/update/desktop-updater.js';

const response = (body, { status = 200, type = 'basic' } = {}) => ({
  body, status, ok: status >= 200 && status < 300, type, clone() { return { ...this, copy: true }; },
});

// Loads the worker with fakes; `network(url, init)` answers its fetches.
function loadWorker({ network = () => response('net'), cached = {} } = {}) {
  const handlers = {};
  const stores = new Map(Object.entries(cached).map(([name, entries]) => [name, new Map(Object.entries(entries))]));
  const log = { fetched: [], added: [], skipWaiting: 0, claimed: 0 };
  const urlOf = (r) => new URL(typeof r === 'string' ? r : r.url, `${ORIGIN}/`).href;
  const cacheOf = (name) => {
    if (!stores.has(name)) stores.set(name, new Map());
    const entries = stores.get(name);
    return {
      addAll: async (requests) => {
        for (const r of requests) {
          log.added.push({ url: urlOf(r), cache: r.cache });
          entries.set(urlOf(r), response('precached'));
        }
      },
      put: async (r, res) => { entries.set(urlOf(r), res); },
      match: async (r) => entries.get(urlOf(r)),
    };
  };
  const self = {
    location: new URL(`${ORIGIN}/service-worker.js`),
    addEventListener: (type, fn) => { handlers[type] = fn; },
    skipWaiting: () => { log.skipWaiting += 1; return Promise.resolve(); },
    clients: { claim: async () => { log.claimed += 1; } },
  };
  const sandbox = {
    self,
    importScripts: (...urls) => {
      assert.deepEqual(urls, ['./precache-manifest.js']);
      vm.runInContext(RELEASE_SOURCE, sandbox, { filename: 'precache-manifest.js' });
    },
    URL,
    Promise,
    caches: {
      open: async (name) => cacheOf(name),
      keys: async () => [...stores.keys()],
      delete: async (name) => stores.delete(name),
      match: async () => { throw new Error('the worker reads only its own cache'); },
    },
    fetch: async (input, init) => {
      log.fetched.push({ url: urlOf(input), init, input });
      return network(urlOf(input), init);
    },
    Request: class {
      constructor(url, init = {}) {
        this.url = urlOf(url);
        this.cache = init.cache;
        this.method = 'GET';
      }
    },
    Response: { error: () => ({ type: 'error', ok: false, status: 0 }) },
  };
  vm.createContext(sandbox);
  vm.runInContext(SOURCE, sandbox, { filename: 'service-worker.js' });
  // (through JSON: arrays of the sandbox are not arrays of this realm)
  const constants = JSON.parse(vm.runInContext('JSON.stringify({ CACHE_NAME, CORE_ASSETS })', sandbox));

  const dispatch = async (type, init) => {
    const event = { ...init, waits: [], responded: null };
    event.waitUntil = (p) => event.waits.push(p);
    event.respondWith = (p) => { event.responded = p; };
    handlers[type](event);
    const result = event.responded ? await event.responded : undefined;
    await Promise.all(event.waits);
    return { event, result };
  };
  const get = (url, extra = {}) => dispatch('fetch', { request: { url: new URL(url, `${ORIGIN}/`).href, method: 'GET', mode: 'cors', ...extra } });
  return { ...constants, handlers, stores, log, dispatch, get };
}

test('the generated precache list holds exactly what the start page loads', () => {
  const { CORE_ASSETS } = loadWorker();
  const listed = CORE_ASSETS.map((u) => u.replace(/^\.\//, ''));
  assert.equal(new Set(listed).size, listed.length, 'no entry twice');
  assert.deepEqual(listed.slice(0, 5), ['', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png']);

  const { sheets, scripts } = pageReferences();
  const modules = moduleGraph(scripts, { skip: [DESKTOP_ONLY] });
  const expected = new Set(['', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
    ...sheets, PRINT_DOC_STYLESHEET, ...modules, ...galleryImages()]);
  const missing = [...expected].filter((u) => !listed.includes(u));
  const extra = listed.filter((u) => !expected.has(u));
  assert.deepEqual({ missing, extra }, { missing: [], extra: [] },
    'the generated precache list must hold every style sheet and module the page loads, and nothing else');
  for (const u of listed.filter(Boolean)) assert.ok(existsSync(fileOf(u)), `${u} exists`);
  // the web delivery never loads the desktop updater or what only it uses
  assert.ok(!listed.some((u) => /desktop-(updater|controller)\.js$/.test(u)));
  assert.ok(modules.includes('js/update/web-updater.js') && modules.includes('vendor/lit-html/lit-html.js'));
});

test('installing caches every core asset fresh from the server under the release cache name', async () => {
  const w = loadWorker();
  assert.equal(w.CACHE_NAME, 'brinel-v1.10.50-r1');
  await w.dispatch('install', {});
  assert.deepEqual(w.log.added.map((a) => a.url), w.CORE_ASSETS.map((u) => new URL(u, `${ORIGIN}/`).href));
  assert.ok(w.log.added.every((a) => a.cache === 'reload'));
  assert.deepEqual([...w.stores.keys()], ['brinel-v1.10.50-r1']);
});

test('activation deletes every other cache and takes control; SKIP_WAITING activates a waiting worker', async () => {
  const w = loadWorker({ cached: { 'brinel-v1.10.49-r1': {}, 'brinel-v1.10.50-r1': {}, 'other-app': {} } });
  await w.dispatch('activate', {});
  assert.deepEqual([...w.stores.keys()], ['brinel-v1.10.50-r1']);
  assert.equal(w.log.claimed, 1);
  await w.dispatch('message', { data: { type: 'PING' } });
  await w.dispatch('message', { data: null });
  assert.equal(w.log.skipWaiting, 0);
  await w.dispatch('message', { data: { type: 'SKIP_WAITING' } });
  assert.equal(w.log.skipWaiting, 1);
});

test('requests go to the network first; the cache answers only when the network fails', async () => {
  const NAME = 'brinel-v1.10.50-r1';
  let online = true;
  const w = loadWorker({
    network: (url) => {
      if (!online) throw new TypeError('Failed to fetch');
      return url.endsWith('/missing.js') ? response('nope', { status: 404 }) : response(`fresh ${url}`);
    },
    cached: { [NAME]: { [`${ORIGIN}/js/main.js`]: response('old main') } },
  });
  // online: the fresh answer, stored as a copy replacing the old entry
  const fresh = await w.get('/js/main.js');
  assert.equal(fresh.result.body, `fresh ${ORIGIN}/js/main.js`);
  assert.equal(w.stores.get(NAME).get(`${ORIGIN}/js/main.js`).copy, true);
  // failures are passed on and not stored
  assert.equal((await w.get('/missing.js')).result.status, 404);
  assert.equal(w.stores.get(NAME).has(`${ORIGIN}/missing.js`), false);
  // offline: the stored copy, or an error when there is none
  online = false;
  assert.equal((await w.get('/js/main.js')).result.body, `fresh ${ORIGIN}/js/main.js`);
  assert.equal((await w.get('/never-seen.js')).result.type, 'error');
});

test('the update folder always comes from the network, bypassing every cache, and is never stored', async () => {
  const NAME = 'brinel-v1.10.50-r1';
  const manifestUrl = `${ORIGIN}/updates/web-latest.json?t=5`;
  let online = true;
  const w = loadWorker({
    network: () => {
      if (!online) throw new TypeError('Failed to fetch');
      return response('{"version":"1.10.51"}');
    },
    cached: { [NAME]: { [manifestUrl]: response('stale'), [`${ORIGIN}/updates/web-latest.json`]: response('stale') } },
  });
  const first = await w.get('/updates/web-latest.json?t=5');
  assert.equal(first.result.body, '{"version":"1.10.51"}');
  assert.equal(w.log.fetched.at(-1).init.cache, 'no-store');
  assert.equal(w.stores.get(NAME).get(manifestUrl).body, 'stale', 'not stored');
  online = false;
  await assert.rejects(w.get('/updates/web-latest.json?t=6'), /Failed to fetch/);
  await assert.rejects(w.get('/updates/web-latest.json?t=5'), /Failed to fetch/, 'not even an exact cached match');
  // opened as a page: fetched by address, still without caches
  online = true;
  await w.get('/updates/web-latest.json', { mode: 'navigate' });
  assert.deepEqual([w.log.fetched.at(-1).input, w.log.fetched.at(-1).init.cache], [`${ORIGIN}/updates/web-latest.json`, 'no-store']);
});

test('other methods and other origins are left to the browser', async () => {
  const w = loadWorker();
  for (const request of [
    { url: `${ORIGIN}/js/main.js`, method: 'POST', mode: 'cors' },
    { url: 'https://example.org/updates/web-latest.json', method: 'GET', mode: 'cors' },
  ]) {
    const { event } = await w.dispatch('fetch', { request });
    assert.equal(event.responded, null, request.url);
  }
  assert.deepEqual(w.log.fetched, []);
});

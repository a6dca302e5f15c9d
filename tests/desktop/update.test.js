// The desktop updater in the real window: a release offered by a loopback
// update server of the test's own is found by the automatic check, downloaded
// with progress, verified and reported; a package that does not match its
// signature is refused and shown as a failure. The production build has no
// update key, so this test builds the desktop program a second time, into
// build/desktop-update/, with a key it makes itself and the loopback endpoint
// compiled in (the first run takes about a minute; later runs rebuild only
// what changed).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const BUILD = path.join(ROOT, 'build/desktop-update');
const PORT = 47391;
const ORIGIN = `http://127.0.0.1:${PORT}`;
const ENDPOINT = `${ORIGIN}/updates/desktop-nsis-latest.json`;
const PANEL = '#av11050DesktopUpdatePanel';

const has = (cmd) => spawnSync('sh', ['-c', `command -v ${cmd}`]).status === 0;

// The driver reads the program's path when it is loaded.
process.env.BRINEL_DESKTOP = path.join(BUILD, 'brinel');
const { desktopToolsMissing, startDesktop } = await import('./driver.js');

// A missing tool fails the test (below); it never skips it.
const missing = desktopToolsMissing() || (!has('minisign') && 'the desktop update test needs minisign (Debian package minisign)')
  || (!has('cmake') && 'the desktop update test needs cmake');

// Builds the program with this test's key and endpoint (the key pair stays in
// the build folder, outside the repository).
function buildUpdateProgram() {
  mkdirSync(BUILD, { recursive: true });
  const pub = path.join(BUILD, 'key.pub');
  const sec = path.join(BUILD, 'key.sec');
  if (!existsSync(pub) || !existsSync(sec)) execFileSync('minisign', ['-G', '-W', '-f', '-p', pub, '-s', sec], { stdio: 'ignore' });
  const key = readFileSync(pub).toString('base64');
  const run = (args) => {
    const r = spawnSync('nice', ['-n', '10', 'cmake', ...args], { cwd: BUILD, encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`cmake ${args.join(' ')} failed:\n${r.stdout}\n${r.stderr}`);
  };
  run(['-S', ROOT, '-B', BUILD, '-DBRINEL_BUILD_TESTS=OFF', '-DBRINEL_UPDATE_ALLOW_LOOPBACK_HTTP=ON',
    `-DBRINEL_UPDATE_ENDPOINT=${ENDPOINT}`, `-DBRINEL_UPDATE_PUBKEY=${key}`]);
  run(['--build', BUILD, '-j2', '--target', 'brinel']);
  return { sec };
}

// Signs as a release is signed: under the package's published name, with a
// trusted comment naming the version and that file.
function sign(sec, bytes, { version, name }) {
  const dir = path.join(BUILD, 'packages');
  mkdirSync(dir, { recursive: true });
  const file = path.join(dir, name);
  writeFileSync(file, bytes);
  const comment = `timestamp:${Math.floor(Date.now() / 1000)}\tfile:${name}\tversion:${version}`;
  execFileSync('minisign', ['-S', '-s', sec, '-m', file, '-x', `${file}.minisig`, '-t', comment], { stdio: 'ignore' });
  return readFileSync(`${file}.minisig`).toString('base64');
}

// The update server: the release manifest and packages, sent in chunks.
const served = { manifest: null, packages: new Map() };
let server = null;
let keys = null;

before(async () => {
  if (missing) return;
  keys = buildUpdateProgram();
  server = createServer((req, res) => {
    const url = new URL(req.url, ORIGIN);
    if (url.pathname === '/updates/desktop-nsis-latest.json' && served.manifest) {
      res.writeHead(200, { 'content-type': 'application/json', 'cache-control': 'no-cache, no-store, must-revalidate' });
      res.end(JSON.stringify(served.manifest));
      return;
    }
    const bytes = served.packages.get(url.pathname);
    if (!bytes) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': bytes.length });
    let at = 0;
    const next = () => {
      if (at >= bytes.length) {
        res.end();
        return;
      }
      res.write(bytes.subarray(at, at + 64 * 1024));
      at += 64 * 1024;
      setTimeout(next, 5);
    };
    next();
  });
  await new Promise((resolve, reject) => {
    server.once('error', (e) => reject(new Error(`the test update server cannot listen on ${ORIGIN}: ${e.message}`)));
    server.listen(PORT, '127.0.0.1', resolve);
  });
});

after(() => server?.close());

function offer(version, { bytes, signedBytes = bytes, name }) {
  const urlPath = `/releases/${name}`;
  served.packages.set(urlPath, bytes);
  served.manifest = {
    version,
    notes: `Brinel ${version}: <b>faster</b> plans`,
    pub_date: '2026-07-20T07:30:00Z',
    platforms: { 'linux-x86_64': { url: `${ORIGIN}${urlPath}`, signature: sign(keys.sec, signedBytes, { version, name }) } },
  };
}

// Notes every state the panel shows (title and progress), from now on.
const recordPanel = (app) => app.exec((selector) => {
  window.__panelStates = [];
  const el = document.querySelector(selector);
  const note = () => {
    const title = el.querySelector('.av-update-title')?.textContent ?? null;
    const bar = el.querySelector('progress');
    const entry = `${title}|${bar ? bar.value : '-'}`;
    if (window.__panelStates.at(-1) !== entry) window.__panelStates.push(entry);
  };
  new MutationObserver(note).observe(el, { subtree: true, childList: true, characterData: true, attributes: true });
}, PANEL);

const panelState = (app) => app.exec((selector) => {
  const el = document.querySelector(selector);
  return {
    state: el.hidden ? null : el.dataset.state,
    title: el.querySelector('.av-update-title')?.textContent ?? null,
    detail: el.querySelector('.av-update-detail')?.textContent ?? null,
    notes: el.querySelector('.av-update-notes')?.textContent ?? null,
  };
}, PANEL);

test('desktop updates: found automatically, downloaded, verified and left ready; a swapped package is refused', { timeout: 600000 }, async () => {
  if (missing) assert.fail(missing);
  const good = Buffer.alloc(1_500_000, 7);
  offer('1.10.51', { bytes: good, name: 'brinel_1.10.51_amd64.deb' });
  const app = await startDesktop();
  try {
    // The page's start-up has finished, and the desktop updater (which the
    // updates feature loads on demand) has started.
    await app.waitForReady();
    // a new user's first start opens the guided setup over the page: skip it
    await app.waitFor(() => !!document.documentElement.dataset.guidedStart, { message: 'the guided setup decided' });
    if (await app.exec(() => document.documentElement.dataset.guidedStart) === 'opened') await app.click('#av171Root .av171-close');
    await app.waitFor(() => !document.querySelector('#av171Root.open'), { message: 'the guided setup closed' });
    await app.waitFor(() => typeof window.BrinelDesktopUpdater === 'object'
      && !!document.getElementById('av11050DesktopCheckUpdates'), { message: 'the desktop updater' });
    assert.deepEqual(await app.exec(() => [
      !!document.getElementById('av11050DesktopCheckUpdates'), !!document.getElementById('av11050CheckUpdates'),
      typeof window.BrinelWebUpdater, typeof window.BrinelDesktopUpdater,
    ]), [true, false, 'undefined', 'object']);

    // the automatic check, 2.2 s after start (no record yet)
    await app.waitFor(() => document.querySelector('#av11050DesktopUpdatePanel')?.dataset.state === 'available', { message: 'the offered update', timeout: 20000 });
    assert.deepEqual(await panelState(app), {
      state: 'available',
      title: 'Na voljo je nova namizna različica',
      detail: 'Različica v1.10.51 je pripravljena za varen prenos in namestitev.',
      notes: 'Brinel 1.10.51: <b>faster</b> plans',
    });
    assert.ok(Number(await app.exec(() => localStorage.getItem('brinel_desktop_update_last_check'))) > 0);
    const [pid] = app.pids();

    await recordPanel(app);
    await app.click(`${PANEL} .av-update-primary`);
    await app.waitFor(() => document.querySelector('#av11050DesktopUpdatePanel')?.dataset.state === 'ready', { message: 'the verified package', timeout: 60000 });
    const kept = path.join(app.homeDir, 'Downloads', 'Brinel-updates', 'brinel_1.10.51_amd64.deb');
    assert.ok(readFileSync(kept).equals(good), 'the verified package is left in the download folder');
    const ready = await panelState(app);
    assert.equal(ready.title, 'Posodobitev je pripravljena');
    assert.ok(ready.detail.includes(kept), ready.detail);
    const states = await app.exec(() => window.__panelStates);
    const downloading = states.filter((s) => s.startsWith('Prenašam posodobitev …|')).map((s) => Number(s.split('|')[1]));
    assert.equal(downloading[0], 0);
    assert.ok(downloading.some((p) => p > 0 && p < 100), `progress in between: ${states.join(', ')}`);
    assert.deepEqual(downloading, [...downloading].sort((a, b) => a - b), 'progress only grows');
    assert.ok(states.indexOf('Nameščam posodobitev …|100') > states.findLastIndex((s) => s.startsWith('Prenašam')), states.join(', '));
    assert.equal(states.at(-1), 'Posodobitev je pripravljena|-');
    assert.deepEqual(app.pids(), [pid], 'nothing restarts when no installer was started');
    assert.equal(await app.exec(() => document.getElementById('av11050DesktopCheckUpdates').disabled), false);

    // the next release, but the package was swapped after signing
    offer('1.10.52', { bytes: Buffer.alloc(200_000, 9), signedBytes: Buffer.alloc(200_000, 8), name: 'brinel_1.10.52_amd64.deb' });
    await app.click('#av11050DesktopCheckUpdates');
    await app.waitFor(() => document.querySelector('#av11050DesktopUpdatePanel')?.dataset.state === 'available', { message: 'the second offer' });
    assert.equal((await panelState(app)).detail, 'Različica v1.10.52 je pripravljena za varen prenos in namestitev.');
    await app.click(`${PANEL} .av-update-primary`);
    await app.waitFor(() => document.querySelector('#av11050DesktopUpdatePanel')?.dataset.state === 'error', { message: 'the refusal', timeout: 60000 });
    const refused = await panelState(app);
    assert.equal(refused.title, 'Posodobitev ni uspela.');
    assert.match(refused.detail, /signature/);
    assert.equal(existsSync(path.join(app.homeDir, 'Downloads', 'Brinel-updates', 'brinel_1.10.52_amd64.deb')), false);
    assert.deepEqual(app.pids(), [pid]);
  } finally {
    await app.stop();
  }
});

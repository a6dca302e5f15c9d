// Drives the real desktop program: a private Xvfb display, WebKitWebDriver on
// a free port, and build/brinel started by the driver in automation mode
// ("--automation"). Only node's own modules and fetch are used.
//
//   import { startDesktop } from './driver.js';
//   test('...', async () => {
//     const app = await startDesktop({ dataDir });
//     try { assert.equal(await app.title(), '...'); } finally { await app.stop(); }
//   });
//
// A missing tool (Xvfb, WebKitWebDriver) makes startDesktop() throw, so the
// test fails with the package to install; it is never skipped.
//
// The program's user data goes to `dataDir` (XDG_DATA_HOME), so a second
// startDesktop() with the same dataDir sees the same localStorage. HOME is a
// temporary folder unless given; under automation, downloads and print jobs
// land in HOME/Downloads (app.downloadsDir).

import { spawn } from 'node:child_process';
import {
  accessSync, constants, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, readlinkSync, realpathSync, rmSync,
} from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { requestWindowClose } from './x11.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const BINARY = process.env.BRINEL_DESKTOP || path.join(ROOT, 'build/brinel');
const WEBDRIVER = process.env.BRINEL_WEBDRIVER || 'WebKitWebDriver';
const XVFB = 'Xvfb';
const SCREEN = '1920x1080x24';

function findExecutable(name) {
  const dirs = name.includes('/') ? [''] : (process.env.PATH || '').split(':');
  for (const dir of dirs) {
    const candidate = dir ? path.join(dir, name) : name;
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch { /* keep looking */ }
  }
  return null;
}

// What the desktop tests need and this machine lacks, as a message, or null.
export function desktopToolsMissing() {
  const missing = [];
  if (!findExecutable(WEBDRIVER)) missing.push('WebKitWebDriver (Debian package webkit2gtk-driver)');
  if (!findExecutable(XVFB)) missing.push('Xvfb (Debian package xvfb)');
  return missing.length ? `the desktop tests cannot run: ${missing.join(' and ')} not installed` : null;
}

// Processes below `pid` (children, their children ...), as {pid, name}.
export function descendants(pid) {
  const parents = new Map();
  const names = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'latin1');
      const close = stat.lastIndexOf(')');
      const [state, ppid] = stat.slice(close + 2).split(' ');
      if (state === 'Z') continue;
      parents.set(Number(name), Number(ppid));
      names.set(Number(name), stat.slice(stat.indexOf('(') + 1, close));
    } catch { /* gone */ }
  }
  const found = [];
  for (const [child] of parents) {
    for (let up = parents.get(child); up; up = parents.get(up)) {
      if (up === pid) {
        found.push({ pid: child, name: names.get(child) });
        break;
      }
    }
  }
  return found;
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts Xvfb on a free display. The number is drawn from a high range (other
// servers on the machine start low) and Xvfb reports through -displayfd once
// it listens; a taken number makes it exit, and the next one is tried.
// -noreset: without it the server may end when its last client disconnects
// (between two runs of the program).
export async function startXvfb({ screen = SCREEN } = {}) {
  let lastError = null;
  for (let attempt = 0; attempt < 20; ++attempt) {
    const number = 200 + Math.floor(Math.random() * 700);
    if (existsSync(`/tmp/.X${number}-lock`) || existsSync(`/tmp/.X11-unix/X${number}`)) continue;
    const child = spawn(XVFB, [`:${number}`, '-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp', '-noreset'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr = (stderr + d).slice(-2000); });
    try {
      const display = await new Promise((resolve, reject) => {
        let out = '';
        const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error('Xvfb did not start in time')); }, 15000);
        child.stdio[3].on('data', (d) => {
          out += d;
          if (out.includes('\n')) { clearTimeout(timer); resolve(`:${out.trim()}`); }
        });
        child.once('error', (e) => { clearTimeout(timer); reject(e); });
        child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`Xvfb :${number} exited with ${code}: ${stderr}`)); });
      });
      return { display, child };
    } catch (error) {
      lastError = error;
    }
  }
  throw lastError || new Error('no free X display found');
}

function stopChild(child, signal = 'SIGTERM') {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(() => { child.kill('SIGKILL'); }, 5000);
    child.once('exit', () => { clearTimeout(timer); resolve(); });
    child.kill(signal);
  });
}

// Processes started with `dataDir` as their user data: the desktop program
// (the one the driver started and any it started again itself through
// app.restart) and WebKit's helper processes. With `programOnly`, just the
// desktop program.
export function programPids(dataDir, { programOnly = true } = {}) {
  const binary = realpathSync(BINARY);
  const wanted = `XDG_DATA_HOME=${dataDir}`;
  const pids = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name) || Number(name) === process.pid) continue;
    try {
      if (programOnly && readlinkSync(`/proc/${name}/exe`) !== binary) continue;
      if (readFileSync(`/proc/${name}/environ`, 'latin1').split('\0').includes(wanted)) pids.push(Number(name));
    } catch { /* gone, or not ours to read */ }
  }
  return pids;
}

async function endProcesses(pids, { grace = 0 } = {}) {
  const waitUntil = Date.now() + grace;
  while (pids.some((pid) => existsSync(`/proc/${pid}`)) && Date.now() < waitUntil) await sleep(50);
  for (const pid of pids) {
    try { process.kill(pid, 'SIGTERM'); } catch { /* already gone */ }
  }
  const end = Date.now() + 5000;
  while (pids.some((pid) => existsSync(`/proc/${pid}`)) && Date.now() < end) await sleep(50);
  for (const pid of pids) {
    try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
  }
}

class WebDriverError extends Error {}

async function request(base, method, route, body) {
  const res = await fetch(base + route, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  let json;
  try { json = JSON.parse(text); } catch { json = { value: text }; }
  if (!res.ok) {
    const v = json.value || {};
    throw new WebDriverError(`${method} ${route}: ${res.status} ${v.error || ''} ${v.message || text}`.trim());
  }
  return json.value;
}

// Wraps a function (or a script body) for Execute Script. The function gets
// the given arguments; its value (or the value of its promise) is returned.
function scriptOf(fn) {
  return typeof fn === 'function' ? `return (${fn}).apply(null, arguments);` : String(fn);
}

function asyncScriptOf(fn) {
  const body = typeof fn === 'function' ? `(${fn})` : `(function () { ${fn} })`;
  return `const done = arguments[arguments.length - 1];
    const args = Array.prototype.slice.call(arguments, 0, -1);
    Promise.resolve().then(() => ${body}.apply(null, args)).then(
      (value) => done({ ok: true, value: value === undefined ? null : value }),
      (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error) }));`;
}

// Starts Xvfb, WebKitWebDriver and a session running the desktop program.
// Options: dataDir (XDG_DATA_HOME; a temporary one by default), homeDir,
// args (extra program arguments), env (extra environment).
export async function startDesktop({ dataDir, homeDir, args = [], env = {} } = {}) {
  const missing = desktopToolsMissing();
  if (missing) throw new Error(missing);
  if (!existsSync(BINARY)) throw new Error(`${BINARY} is missing: build first (cmake --build build)`);
  const owned = [];
  const tmp = (prefix) => {
    const dir = mkdtempSync(path.join(os.tmpdir(), prefix));
    owned.push(dir);
    return dir;
  };
  dataDir ??= tmp('brinel-data-');
  homeDir ??= tmp('brinel-home-');
  mkdirSync(dataDir, { recursive: true });

  const log = [];
  const collect = (stream) => stream.on('data', (d) => { log.push(String(d)); if (log.length > 400) log.shift(); });
  const xvfb = await startXvfb();
  let webdriver;
  let sessionId = null;
  const stop = async () => {
    if (sessionId) {
      const id = sessionId;
      sessionId = null;
      await request(base, 'DELETE', `/session/${id}`).catch(() => {});
    }
    await stopChild(webdriver);
    // A program the session no longer controls (started again by app.restart),
    // then WebKit's helpers, which end shortly after their program.
    await endProcesses(programPids(dataDir));
    await endProcesses(programPids(dataDir, { programOnly: false }), { grace: 5000 });
    await stopChild(xvfb.child);
    for (const dir of owned) rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };

  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  try {
    webdriver = spawn(WEBDRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: {
        ...process.env,
        DISPLAY: xvfb.display,
        GDK_BACKEND: 'x11',
        NO_AT_BRIDGE: '1',
        HOME: homeDir,
        XDG_DATA_HOME: dataDir,
        XDG_CACHE_HOME: path.join(dataDir, '.cache'),
        XDG_CONFIG_HOME: path.join(homeDir, '.config'),
        ...env,
      },
    });
    collect(webdriver.stdout);
    collect(webdriver.stderr);

    const deadline = Date.now() + 15000;
    for (;;) {
      const ready = await request(base, 'GET', '/status').then((v) => v && v.ready, () => false);
      if (ready) break;
      if (webdriver.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${webdriver.exitCode}`);
      if (Date.now() > deadline) throw new Error('WebKitWebDriver did not become ready');
      await sleep(100);
    }
    const session = await request(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: BINARY, args: ['--automation', ...args] },
        },
      },
    });
    sessionId = session.sessionId;
    await request(base, 'POST', `/session/${sessionId}/timeouts`, { script: 60000, pageLoad: 30000 });
  } catch (error) {
    const output = log.join('');
    await stop();
    error.message += output ? `\n--- program and driver output ---\n${output}` : '';
    throw error;
  }

  const wd = (method, route, body) => request(base, method, `/session/${sessionId}${route}`, body);
  const app = {
    display: xvfb.display,
    dataDir,
    homeDir,
    downloadsDir: path.join(homeDir, 'Downloads'),
    get sessionId() { return sessionId; },
    // Raw WebDriver command of this session, e.g. wd('GET', '/url').
    wd,
    // Runs a function (or script body) in the page; returns its value.
    exec: (fn, ...fnArgs) => wd('POST', '/execute/sync', { script: scriptOf(fn), args: fnArgs }),
    // Same for a function returning a promise; a rejection becomes an Error.
    async execAsync(fn, ...fnArgs) {
      const r = await wd('POST', '/execute/async', { script: asyncScriptOf(fn), args: fnArgs });
      if (!r.ok) throw new Error(r.error);
      return r.value;
    },
    // A real (simulated input) click on the first element matching `css`.
    async click(css) {
      const found = await wd('POST', '/element', { using: 'css selector', value: css });
      const id = found[Object.keys(found).find((k) => k.startsWith('element-'))];
      await wd('POST', `/element/${id}/click`, {});
    },
    title: () => wd('GET', '/title'),
    url: () => wd('GET', '/url'),
    windowRect: () => wd('GET', '/window/rect'),
    // Polls a page function until it returns a truthy value.
    async waitFor(fn, { timeout = 15000, interval = 100, message = 'condition' } = {}) {
      const end = Date.now() + timeout;
      for (;;) {
        const value = await app.exec(fn).catch(() => undefined);
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${message}`);
        await sleep(interval);
      }
    },
    waitForLoad: () => app.waitFor(() => document.readyState === 'complete', { message: 'the page load' }),
    // The page has finished its start-up (every feature has started).
    waitForReady: (options = {}) => app.waitFor(() => document.documentElement.dataset.ready === '1',
      { message: 'the page start-up', ...options }),
    // Polls the downloads folder until `name` is there and complete.
    async waitForDownload(name, { timeout = 15000 } = {}) {
      const end = Date.now() + timeout;
      for (;;) {
        const names = existsSync(app.downloadsDir) ? readdirSync(app.downloadsDir) : [];
        // WebKit writes to a temporary name and renames when done.
        if (names.includes(name)) return path.join(app.downloadsDir, name);
        if (Date.now() > end) throw new Error(`no download ${name} (found: ${names.join(', ') || 'nothing'})`);
        await sleep(100);
      }
    },
    // PIDs of this program, including one that app.restart started.
    pids: () => programPids(dataDir),
    // PIDs of the page's process(es) of the program `pid`.
    webProcessPids: (pid) => descendants(pid).filter((p) => p.name.startsWith('WebKitWebProces')).map((p) => p.pid),
    // Asks the program's window to close as its close button does.
    async closeWindow(pid) {
      const asked = await requestWindowClose(xvfb.display, pid);
      if (asked !== 1) throw new Error(`expected one window of ${pid} to ask, found ${asked}`);
    },
    // Waits until no program with this data folder runs any more.
    async waitForExit({ timeout = 30000 } = {}) {
      const end = Date.now() + timeout;
      while (app.pids().length) {
        if (Date.now() > end) throw new Error(`the program did not end (still running: ${app.pids().join(', ')})`);
        await sleep(50);
      }
    },
    // Waits until the program's output has a line matching `pattern`.
    async waitForOutput(pattern, { timeout = 15000 } = {}) {
      const end = Date.now() + timeout;
      for (;;) {
        const line = app.output().split('\n').find((l) => pattern.test(l));
        if (line) return line;
        if (Date.now() > end) throw new Error(`no output line matching ${pattern}`);
        await sleep(50);
      }
    },
    // What the program and WebKitWebDriver printed (the page's console under automation).
    output: () => log.join(''),
    stop,
  };
  return app;
}

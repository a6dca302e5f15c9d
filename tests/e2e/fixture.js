// Shared browser fixture: starts build/brinel-web on a free port and drives
// Debian's Chromium through playwright-core. Every page opened through
// openPage() records uncaught errors, console errors and content-security
// policy violations; assertClean() fails the test when any occurred.
//
//   import { test } from 'node:test';
//   import { withBrowser } from './fixture.js';
//   const ctx = withBrowser();              // registers before/after hooks
//   test('...', async () => {
//     const page = await ctx.openPage();    // fresh context: empty localStorage
//     ...
//     await ctx.assertClean(page);
//   });

import { before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const WEB_BINARY = process.env.BRINEL_WEB || path.join(ROOT, 'build/brinel-web');
export const CHROMIUM = process.env.BRINEL_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export async function startServer() {
  if (!existsSync(WEB_BINARY)) throw new Error(`${WEB_BINARY} is missing: build first (scripts/test.sh does)`);
  const child = spawn(WEB_BINARY, ['--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout });
  const baseUrl = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('brinel-web did not start')), 10000);
    lines.once('line', (line) => { clearTimeout(timer); resolve(line.trim()); });
    child.once('exit', (code) => reject(new Error(`brinel-web exited with ${code}`)));
  });
  return { baseUrl, stop: () => child.kill('SIGTERM') };
}

export function withBrowser({ viewport = { width: 1440, height: 900 }, locale = 'sl-SI' } = {}) {
  const ctx = { baseUrl: '', browser: null, server: null, pages: [] };

  before(async () => {
    ctx.server = await startServer();
    ctx.baseUrl = ctx.server.baseUrl;
    ctx.browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, headless: true });
  });
  after(async () => {
    await ctx.browser?.close();
    ctx.server?.stop();
  });
  afterEach(async () => {
    for (const p of ctx.pages.splice(0)) await p.context().close().catch(() => {});
  });

  // Opens a page in a fresh browser context (its own empty storage), unless
  // `context` is given to share storage with an earlier page.
  // The guided setup opens by itself for a user with nothing yet; every page but
  // those that ask for it (`guided: true`) carries the session's mark that
  // suppresses it (nothing is written to the page's local store).
  ctx.openPage = async (urlPath = 'index.html', { context, storage, guided = false } = {}) => {
    const context_ = context || await ctx.browser.newContext({ viewport, locale, serviceWorkers: 'block' });
    if (!guided) {
      await context_.addInitScript(() => sessionStorage.setItem('brinel_v11034_skip_startup_once', '1'));
    }
    if (storage) {
      await context_.addInitScript((entries) => {
        if (sessionStorage.getItem('__fixtureSeeded')) return;
        sessionStorage.setItem('__fixtureSeeded', '1');
        for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, typeof v === 'string' ? v : JSON.stringify(v));
      }, storage);
    }
    const page = await context_.newPage();
    page.problems = [];
    page.on('pageerror', (err) => page.problems.push(`page error: ${err.message}`));
    page.on('console', (msg) => {
      const text = msg.text();
      if (msg.type() === 'error' && /Content Security Policy|Refused to/i.test(text)) page.problems.push(`policy: ${text}`);
      else if (msg.type() === 'error') page.problems.push(`console error: ${text}`);
    });
    await page.addInitScript(() => {
      document.addEventListener('securitypolicyviolation', (e) => {
        (window.__policyViolations ||= []).push(`${e.violatedDirective} ${e.blockedURI}`);
      });
    });
    ctx.pages.push(page);
    if (urlPath !== null) await page.goto(new URL(urlPath, ctx.baseUrl).href, { waitUntil: 'load' });
    return page;
  };

  // The base preview draws BASE_PREVIEW_MS after the last change. watchPreviews
  // notes, in the page, when the user last acted (input, change or click) and
  // when a plan was drawn (the page's own output registry); basePreviewDrawn
  // then waits until a plan was drawn that late after the last action, which only
  // the base preview does (the planner preview draws after 90 ms).
  ctx.watchPreviews = (page) => page.evaluate(async () => {
    if (window.__previewWatch) return;
    const { registerOutput, BASE_PREVIEW_MS } = await import('/js/core/shell.js');
    const w = { lastAction: performance.now(), draws: [], delay: BASE_PREVIEW_MS };
    window.__previewWatch = w;
    for (const type of ['input', 'change', 'click']) document.addEventListener(type, () => { w.lastAction = performance.now(); }, true);
    registerOutput('calendar', () => w.draws.push(performance.now()));
  });
  ctx.basePreviewDrawn = (page) => page.waitForFunction(() => {
    const w = window.__previewWatch;
    // timers may fire a fraction of a millisecond before their time
    return w.draws.some((t) => t >= w.lastAction + w.delay - 2);
  });

  // Fails on any page error, console error or policy violation seen so far.
  ctx.assertClean = async (page) => {
    const violations = await page.evaluate(() => window.__policyViolations || []).catch(() => []);
    assert.deepEqual([...page.problems, ...violations.map((v) => `policy: ${v}`)], []);
  };

  return ctx;
}

// The stored text of `key` once the page has written what it still had to save
// (saves are coalesced: a change is written with the next frame, typing with the
// preview that follows the keystrokes).
export function settledStored(page, key = 'vrtniPlaner_v1') {
  return page.evaluate(async (k) => {
    const { savePending } = await import('/js/core/document.js');
    while (savePending()) await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    return localStorage.getItem(k);
  }, key);
}

// Fills the rest of localStorage (1 MB pieces, then halves) so that the next bigger
// write fails. The pieces are "filler0", "filler1", … in order.
export function fillStorage(page) {
  return page.evaluate(() => {
    let chunk = 'f'.repeat(1 << 20);
    for (let i = 0; chunk.length > 0; i += 1) {
      try {
        localStorage.setItem(`filler${i}`, chunk);
      } catch {
        chunk = chunk.slice(0, chunk.length >> 1);
        i -= 1;
      }
    }
  });
}

// An init script (page.addInitScript(countWrites, key)): every write of `key` is
// counted in window.__docWrites.
export function countWrites(key) {
  const set = Storage.prototype.setItem;
  window.__docWrites = 0;
  Storage.prototype.setItem = function setItem(k, v) {
    if (k === key) window.__docWrites += 1;
    return set.call(this, k, v);
  };
}

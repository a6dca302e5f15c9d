// The real desktop window under Xvfb, driven through WebKitWebDriver.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { desktopSkipReason, startDesktop } from './driver.js';

const skip = desktopSkipReason();

const APP_URL = 'brinel://localhost/index.html';

// Makes a script the default web browser for a program started with these
// folders; returns the file in which it notes every address it is given.
function fakeBrowser(dataDir, homeDir) {
  const noted = path.join(homeDir, 'opened-in-browser.txt');
  const script = path.join(homeDir, 'browser.sh');
  writeFileSync(script, `#!/bin/sh\necho "$1" >> '${noted}'\n`);
  chmodSync(script, 0o755);
  mkdirSync(path.join(dataDir, 'applications'), { recursive: true });
  writeFileSync(path.join(dataDir, 'applications', 'test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${script} %u\n` +
    'MimeType=x-scheme-handler/http;x-scheme-handler/https;\n');
  mkdirSync(path.join(homeDir, '.config'), { recursive: true });
  writeFileSync(path.join(homeDir, '.config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=test-browser.desktop\nx-scheme-handler/http=test-browser.desktop\n');
  return () => (existsSync(noted) ? readFileSync(noted, 'utf8').split('\n').filter(Boolean) : []);
}

test('desktop window', { skip }, async (t) => {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'brinel-desktop-'));
  const homeDir = mkdtempSync(path.join(os.tmpdir(), 'brinel-home-'));
  t.after(() => {
    rmSync(dataDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    rmSync(homeDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  });
  const openedInBrowser = fakeBrowser(dataDir, homeDir);

  const app = await startDesktop({ dataDir, homeDir });
  try {
    await app.waitForLoad();

    await t.test('opens the start page with its title at 1440 × 900', async () => {
      assert.equal(await app.url(), APP_URL);
      assert.equal(await app.title(), 'Brinel Pro v1.10.50');
      const rect = await app.windowRect();
      assert.deepEqual({ width: rect.width, height: rect.height }, { width: 1440, height: 900 });
    });

    await t.test('the content-security policy blocks an inline script without a hash', async () => {
      const result = await app.execAsync(() => new Promise((resolve) => {
        window.__inlineRan = false;
        document.addEventListener('securitypolicyviolation', (e) => {
          resolve({ ran: window.__inlineRan, directive: e.effectiveDirective });
        }, { once: true });
        const script = document.createElement('script');
        script.textContent = 'window.__inlineRan = true;';
        document.head.append(script);
        setTimeout(() => resolve({ ran: window.__inlineRan, directive: null }), 3000);
      }));
      assert.equal(result.ran, false);
      assert.match(String(result.directive), /^script-src/);
    });

    await t.test('the bridge refuses what is not allowed', async () => {
      const refusals = await app.execAsync(async () => {
        const outcome = (promise) => promise.then((v) => `resolved ${JSON.stringify(v)}`, (e) => e.message);
        const post = (frame, text) => outcome(frame.webkit.messageHandlers.brinel.postMessage(text));
        const call = (key) => JSON.stringify({ key, id: 1, op: 'update.check', args: {} });
        const frame = document.createElement('iframe');
        document.body.append(frame);
        const sub = frame.contentWindow;
        try {
          return {
            unknownOperation: await outcome(window.__BRINEL_BRIDGE__.invoke('fs.readFile', { path: '/etc/passwd' })),
            inheritedName: await outcome(window.__BRINEL_BRIDGE__.invoke('constructor')),
            wrongKey: await post(window, call('0'.repeat(64))),
            noKey: await post(window, JSON.stringify({ id: 1, op: 'app.restart' })),
            notJson: await post(window, 'app.restart'),
            subFrameHasBridge: typeof sub.__BRINEL_BRIDGE__,
            subFrame: await post(sub, call('')),
          };
        } finally {
          frame.remove();
        }
      });
      assert.deepEqual(refusals, {
        unknownOperation: 'bridge: unknown operation',
        inheritedName: 'bridge: unknown operation',
        wrongKey: 'bridge: invalid key',
        noKey: 'bridge: invalid key',
        notJson: 'bridge: malformed message',
        subFrameHasBridge: 'undefined',
        subFrame: 'bridge: invalid key',
      });
      // The page cannot replace the bridge object.
      assert.equal(await app.exec(() => {
        try { window.__BRINEL_BRIDGE__ = null; } catch { /* read-only */ }
        return typeof window.__BRINEL_BRIDGE__.invoke;
      }), 'function');
    });

    await t.test('downloads the page starts land in the downloads folder', async () => {
      const files = [
        { name: 'brinel-v1.10.50-2024-05-01T10-00-00Z.json', type: 'application/json', text: '{"format":"BrinelBackup"}' },
        { name: 'activity-log.csv', type: 'text/csv', text: 'time;action\n1;"čebula"\n' },
      ];
      for (const f of files) {
        await app.exec((name, type, text) => {
          const a = document.createElement('a');
          a.href = URL.createObjectURL(new Blob([text], { type }));
          a.download = name;
          document.body.append(a);
          a.click();
          a.remove();
        }, f.name, f.type, f.text);
        assert.equal(readFileSync(await app.waitForDownload(f.name), 'utf8'), f.text);
      }
      const pngHead = await app.execAsync(() => new Promise((resolve) => {
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 4;
        canvas.toBlob((blob) => {
          const a = document.createElement('a');
          a.href = URL.createObjectURL(blob);
          a.download = 'brinel-3d.png';
          a.click();
          resolve(blob.size);
        }, 'image/png');
      }));
      const png = readFileSync(await app.waitForDownload('brinel-3d.png'));
      assert.equal(png.length, pngHead);
      assert.deepEqual([...png.subarray(1, 4)], [...Buffer.from('PNG')]);
    });

    await t.test('web links open in the system browser when clicked', async () => {
      await app.exec(() => {
        const bar = document.createElement('p');
        bar.style.cssText = 'position:fixed;top:0;left:0;z-index:2147483647;background:#fff;margin:0';
        for (const [id, href, target] of [['ext-new', 'https://example.org/new', '_blank'], ['ext-same', 'https://example.org/same', '']]) {
          const a = document.createElement('a');
          Object.assign(a, { id, href, target, textContent: id });
          bar.append(a, ' ');
        }
        document.body.append(bar);
      });
      await app.click('#ext-new');
      await app.click('#ext-same');
      // Without a click, a script opens nothing.
      await app.exec(() => { window.open('https://example.org/script-window'); location.href = 'https://example.org/script-nav'; });
      const end = Date.now() + 10000;
      while (openedInBrowser().length < 2 && Date.now() < end) await sleep(100);
      await sleep(500);
      assert.deepEqual(openedInBrowser().sort(), ['https://example.org/new', 'https://example.org/same']);
      assert.equal(await app.url(), APP_URL);
      await app.exec(() => document.querySelector('#ext-new').parentElement.remove());
    });

    await t.test('the main frame never leaves the app origin', async () => {
      // Refused before anything loads: the page itself stays.
      for (const target of ['https://example.invalid/', 'blob']) {
        await app.exec((to) => {
          window.__stillHere = true;
          location.href = to === 'blob' ? URL.createObjectURL(new Blob(['x'], { type: 'text/html' })) : to;
        }, target);
        await sleep(500);
        assert.equal(await app.url(), APP_URL, target);
        assert.equal(await app.exec(() => window.__stillHere === true), true, target);
      }
      // about:blank commits without a response; the window returns to the app.
      await app.exec(() => { location.href = 'about:blank'; });
      await app.waitFor(() => location.href === 'brinel://localhost/index.html' && document.readyState === 'complete',
        { message: 'the return to the app' });
      assert.equal(await app.url(), APP_URL);
    });

    await app.exec(() => localStorage.setItem('brinel_desktop_test', JSON.stringify({ kept: 'čebula 🌱' })));
  } finally {
    await app.stop();
  }

  await t.test('localStorage is still there after a restart', async () => {
    const again = await startDesktop({ dataDir });
    try {
      await again.waitForLoad();
      assert.equal(await again.exec(() => localStorage.getItem('brinel_desktop_test')),
        JSON.stringify({ kept: 'čebula 🌱' }));
    } finally {
      await again.stop();
    }
  });
});

test('app.restart closes the program and starts it again with the same arguments', { skip }, async () => {
  const app = await startDesktop();
  try {
    await app.waitForLoad();
    const [first] = app.pids();
    assert.ok(first, 'the program is running');
    const cmdline = readFileSync(`/proc/${first}/cmdline`, 'utf8');
    // Called after this script has returned, so that WebDriver gets its answer
    // before the program closes.
    await app.exec(() => { setTimeout(() => window.__BRINEL_BRIDGE__.invoke('app.restart'), 200); });
    const end = Date.now() + 15000;
    let pids = app.pids();
    while (!(pids.length === 1 && pids[0] !== first) && Date.now() < end) {
      await sleep(100);
      pids = app.pids();
    }
    assert.equal(pids.length, 1, `one program after the restart (found ${pids.join(', ') || 'none'})`);
    assert.notEqual(pids[0], first);
    assert.equal(readFileSync(`/proc/${pids[0]}/cmdline`, 'utf8'), cmdline);
  } finally {
    await app.stop();
  }
});

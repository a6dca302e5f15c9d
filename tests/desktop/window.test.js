// The real desktop window under Xvfb, driven through WebKitWebDriver.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { desktopSkipReason, startDesktop } from './driver.js';

const skip = desktopSkipReason();

const APP_URL = 'brinel://localhost/index.html';

test('desktop window', { skip }, async (t) => {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'brinel-desktop-'));
  t.after(() => rmSync(dataDir, { recursive: true, force: true }));

  const app = await startDesktop({ dataDir });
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
    await app.exec(() => { window.__BRINEL_BRIDGE__.invoke('app.restart'); });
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

// The real desktop window under Xvfb, driven through WebKitWebDriver.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync,
} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { descendants, programPids, startDesktop } from './driver.js';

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

test('desktop window', async (t) => {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'brinel-desktop-'));
  const homeDir = mkdtempSync(path.join(os.tmpdir(), 'brinel-home-'));
  t.after(() => {
    rmSync(dataDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    rmSync(homeDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  });
  const openedInBrowser = fakeBrowser(dataDir, homeDir);

  const app = await startDesktop({ dataDir, homeDir });
  try {
    await app.waitForReady();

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
      // Without a click, a script opens nothing. The window.open is decided
      // while the script runs, the navigation after it: once the navigation
      // has been refused, both have been dealt with.
      await app.exec(() => { window.open('https://example.org/script-window'); location.href = 'https://example.org/script-nav'; });
      await app.waitForOutput(/refused to load: https:\/\/example\.org\/script-nav/);
      const end = Date.now() + 10000;
      while (openedInBrowser().length < 2 && Date.now() < end) await sleep(100);
      assert.deepEqual(openedInBrowser().sort(), ['https://example.org/new', 'https://example.org/same']);
      assert.equal(await app.url(), APP_URL);
      await app.exec(() => document.querySelector('#ext-new').parentElement.remove());
    });

    await t.test('the main frame never leaves the app origin', async () => {
      // Refused before anything loads (a page of its own is saved instead
      // of shown): the page itself stays.
      const saved = () => (existsSync(app.downloadsDir) ? readdirSync(app.downloadsDir) : []);
      for (const target of ['https://example.invalid/', 'blob']) {
        const before = saved();
        const uri = await app.exec((to) => {
          window.__stillHere = true;
          const address = to === 'blob' ? URL.createObjectURL(new Blob(['<p>x</p>'], { type: 'text/html' })) : to;
          location.href = address;
          return address;
        }, target);
        if (target === 'blob') {
          const end = Date.now() + 15000;
          while (saved().length === before.length && Date.now() < end) await sleep(100);
          assert.equal(saved().length, before.length + 1, 'the blob page is saved');
        } else {
          await app.waitForOutput(new RegExp(`refused to load: ${uri.replace(/[.]/g, '\\.')}`));
        }
        assert.equal(await app.url(), APP_URL, target);
        assert.equal(await app.exec(() => window.__stillHere === true), true, target);
      }
      // about:blank commits without a response; the window returns to the app.
      await app.exec(() => { location.href = 'about:blank'; });
      await app.waitFor(() => location.href === 'brinel://localhost/index.html' && document.readyState === 'complete',
        { message: 'the return to the app' });
      assert.equal(await app.url(), APP_URL);
    });

    await t.test('a printed document runs no script and cannot reach the bridge', async () => {
      // Script elements, event attributes (which the page's policy may let
      // through), a nested frame's script and a javascript: link: none of
      // them may run in the printed document.
      const html = '<!doctype html><html><head><title>Poročilo</title>'
        + '<link rel="stylesheet" href="css/print-doc.css">'
        + '<script type="module" src="js/main.js"></script></head>'
        + '<body onload="parent.__printed.push(\'body onload\')">'
        + '<img src="data:," onerror="parent.__printed.push(\'img onerror \' + typeof parent.__BRINEL_BRIDGE__)">'
        + '<iframe srcdoc="<img src=data:, onerror=top.__printed.push(&quot;nested&quot;)>"></iframe>'
        + '<a id="js" href="javascript:parent.__printed.push(\'link\')">x</a>'
        + '<h1>Brinel</h1></body></html>';
      const result = await app.execAsync(async (doc) => {
        window.__printed = [];
        const { brinelPrintDoc } = await import('/js/core/print.js');
        const frame = brinelPrintDoc(doc);
        await new Promise((resolve) => {
          if (frame.contentDocument?.readyState === 'complete' && frame.contentDocument.body?.firstChild) resolve();
          else frame.addEventListener('load', resolve, { once: true });
        });
        frame.contentDocument.getElementById('js').click();
        // A javascript: link would run on a later turn; a round trip to the
        // host gives it that turn.
        await window.__BRINEL_BRIDGE__.invoke('no.such.operation').catch(() => {});
        return {
          printed: window.__printed,
          appStarted: frame.contentDocument.documentElement.dataset.ready ?? null,
          heading: frame.contentDocument.querySelector('h1')?.textContent ?? null,
          styleSheets: frame.contentDocument.styleSheets.length,
        };
      }, html);
      assert.deepEqual(result, { printed: [], appStarted: null, heading: 'Brinel', styleSheets: 1 });
      await app.waitFor(() => !document.querySelector('iframe.print-frame'), { message: 'the print frame to go' });
    });

    await app.exec(() => localStorage.setItem('brinel_desktop_test', JSON.stringify({ kept: 'čebula 🌱' })));
  } finally {
    await app.stop();
  }

  await t.test('localStorage is still there after a restart', async () => {
    const again = await startDesktop({ dataDir });
    try {
      await again.waitForReady();
      assert.equal(await again.exec(() => localStorage.getItem('brinel_desktop_test')),
        JSON.stringify({ kept: 'čebula 🌱' }));
    } finally {
      await again.stop();
    }
  });
});

test('app.restart closes the program and starts it again with the same arguments', async () => {
  const app = await startDesktop();
  try {
    await app.waitForReady();
    const [first] = app.pids();
    assert.ok(first, 'the program is running');
    const cmdline = readFileSync(`/proc/${first}/cmdline`, 'utf8');
    // Called after this script has returned, so that WebDriver gets its answer
    // before the program closes.
    await app.exec(() => { setTimeout(() => window.__BRINEL_BRIDGE__.invoke('app.restart'), 0); });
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

// Saves a garden whose journal holds four photos of 1 MB (about 4 MB in all),
// through the page's own save, and answers whether the save succeeded. `mark`
// is one base64 letter: it fills the photos and starts every entry's text.
const saveLargeGarden = (app, mark, { thenRestart = false } = {}) => app.execAsync(async (letter, restart) => {
  const doc = await import('/js/core/document.js');
  const photo = `data:image/jpeg;base64,${letter.repeat(1_000_000)}`;
  const garden = doc.gatherState();
  garden.diary = [1, 2, 3, 4].map((n) => ({
    date: `2026-05-0${n}`, cat: 'observe', text: `${letter} ${n}`, crop: '', qty: 0, unit: 'kg', photo, wx: '', temp: null,
  }));
  doc.applyDocument(garden);
  const saved = doc.saveState().ok;
  // Right after the save, once WebDriver has had its answer.
  if (restart) setTimeout(() => window.__BRINEL_BRIDGE__.invoke('app.restart'), 0);
  return saved;
}, mark, thenRestart);

// The journal as stored: each entry's text and the first letter and length of its photo.
const storedJournal = (app) => app.exec(() => {
  const text = localStorage.getItem('vrtniPlaner_v1');
  return text ? JSON.parse(text).diary.map((e) => `${e.text}|${e.photo.charAt(23)}|${e.photo.length}`) : null;
});

// WebKit's helper processes started for this data folder that still run.
function webkitHelpers(dataDir) {
  return programPids(dataDir, { programOnly: false }).filter((p) => {
    try {
      const name = readFileSync(`/proc/${p}/comm`, 'utf8').trim();
      return (name.startsWith('WebKit') && name !== 'WebKitWebDriver') || name === 'bwrap';
    } catch {
      return false; // ended meanwhile
    }
  });
}

test('the last save of a large garden is on disk after every orderly end', async (t) => {
  const photoLength = 'data:image/jpeg;base64,'.length + 1_000_000;
  const expected = [1, 2, 3, 4].map((n) => `B ${n}|B|${photoLength}`);
  const ends = [
    { how: 'the close button', end: (app, pid) => app.closeWindow(pid) },
    { how: 'the session ending (SIGTERM)', end: (app, pid) => process.kill(pid, 'SIGTERM') },
    { how: 'app.restart', restart: true },
  ];
  for (const { how, end, restart } of ends) {
    await t.test(how, async () => {
      const dataDir = mkdtempSync(path.join(os.tmpdir(), 'brinel-save-'));
      try {
        const app = await startDesktop({ dataDir });
        try {
          await app.waitForReady();
          const [pid] = app.pids();
          // An older garden first, then the one that must survive, ended at once.
          assert.equal(await saveLargeGarden(app, 'A'), true);
          assert.equal(await saveLargeGarden(app, 'B', { thenRestart: !!restart }), true);
          if (restart) {
            const deadline = Date.now() + 30000;
            let pids = app.pids();
            while (!(pids.length === 1 && pids[0] !== pid) && Date.now() < deadline) {
              await sleep(50);
              pids = app.pids();
            }
            assert.ok(pids.length === 1 && pids[0] !== pid, `the program started again (found ${pids.join(', ') || 'none'})`);
            // The old program's helpers, which write the storage, ended before it.
            const ours = new Set([pids[0], ...descendants(pids[0]).map((p) => p.pid)]);
            assert.deepEqual(webkitHelpers(dataDir).filter((p) => !ours.has(p)), [],
              'no helper of the old program (they write the storage) outlives it');
          } else {
            await end(app, pid);
            await app.waitForExit();
            assert.deepEqual(webkitHelpers(dataDir), [], 'no helper (they write the storage) outlives the program');
          }
        } finally {
          await app.stop();
        }
        const again = await startDesktop({ dataDir });
        try {
          await again.waitForReady();
          assert.deepEqual(await storedJournal(again), expected);
        } finally {
          await again.stop();
        }
      } finally {
        rmSync(dataDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      }
    });
  }
});

test('a crash of the page\'s process loads the page again once and says so', async () => {
  const app = await startDesktop();
  try {
    await app.waitForReady();
    const [pid] = app.pids();
    // English, so that the notice is the English one.
    await app.exec(() => document.querySelector('#langSwitch [data-l="en"]').click());
    await app.waitFor(() => document.documentElement.lang === 'en', { message: 'the English page' });
    const [first] = app.webProcessPids(pid);
    assert.ok(first, 'the page has a process of its own');
    // The page's process runs in WebKit's sandbox, or the program said why not.
    const sandboxed = descendants(pid).some((p) => p.name === 'bwrap');
    assert.ok(sandboxed || /without WebKit's sandbox/.test(app.output()), 'sandboxed, or a warning about it');

    // WebDriver ends its session when the page crashes; from here on the
    // program's own report and /proc tell what happens.
    process.kill(first, 'SIGKILL');
    await app.waitForOutput(/page's process ended unexpectedly \(crash\); loading the page again/);
    // Reported once the page has loaded again and its script answered.
    await app.waitForOutput(/the page is back: brinel:\/\/localhost\/index\.html \(language en\)/, { timeout: 30000 });
    await app.waitForOutput(/notice: The view stopped unexpectedly and was loaded again\. Please check that your latest changes were saved\./);
    const [second] = app.webProcessPids(pid);
    assert.ok(second && second !== first, 'a new process shows the page');

    // A second crash soon after is not loaded again: no loop.
    process.kill(second, 'SIGKILL');
    await app.waitForOutput(/the second time in a short while: not loading it again/);
    await app.waitForOutput(/notice: The view stopped unexpectedly again\. Please close Brinel and open it again\./);
    assert.deepEqual(app.webProcessPids(pid), []);
    assert.deepEqual(app.pids(), [pid], 'the program goes on');
  } finally {
    await app.stop();
  }
});

test('where the sandbox cannot be set up, the page runs without it and the program says so', async () => {
  // A bwrap that fails the way it does in a container without namespaces.
  const fakeBin = mkdtempSync(path.join(os.tmpdir(), 'brinel-nobwrap-'));
  writeFileSync(path.join(fakeBin, 'bwrap'), '#!/bin/sh\necho "bwrap: No permissions to create new namespace" >&2\nexit 1\n');
  chmodSync(path.join(fakeBin, 'bwrap'), 0o755);
  const app = await startDesktop({ env: { PATH: `${fakeBin}:${process.env.PATH}` } });
  try {
    await app.waitForReady();
    await app.waitForOutput(/warning: the page runs without WebKit's sandbox: bwrap cannot set up a sandbox here: bwrap: No permissions to create new namespace/);
    const [pid] = app.pids();
    assert.ok(app.webProcessPids(pid).length > 0, 'the page has its process');
    assert.deepEqual(descendants(pid).filter((p) => p.name === 'bwrap'), []);
  } finally {
    await app.stop();
    rmSync(fakeBin, { recursive: true, force: true });
  }
});

// The web update centre, the service worker and (with a stand-in bridge) the
// desktop updater's screens, through the real page in Chromium.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';

const ctx = withBrowser();
const WEB_KEY = 'brinel_web_update_last_check';
const CACHE = 'brinel-v1.10.50-r1';

async function open(storage, options = {}) {
  const page = await ctx.openPage('index.html', { storage, ...options });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

// Answers the version manifest with `body` (an object as JSON, or raw text)
// and records the requests.
async function serveManifest(page, body) {
  const requests = [];
  await page.route('**/updates/web-latest.json*', (route) => {
    requests.push(route.request());
    return route.fulfill({
      status: 200,
      contentType: 'application/json',
      body: typeof body === 'string' ? body : JSON.stringify(body),
    });
  });
  return requests;
}

const panel = (page) => page.$eval('#av11050UpdatePanel', (el) => ({
  hidden: el.hidden,
  title: el.querySelector('.av-update-title')?.textContent ?? null,
  detail: el.querySelector('.av-update-detail')?.textContent ?? null,
  notes: el.querySelector('.av-update-notes')?.textContent ?? null,
  buttons: [...el.querySelectorAll('.av-update-actions button')].map((b) => b.textContent),
}));

const NOTES = {
  si: 'Hitrejši načrti.',
  en: 'Faster plans. <img src=x id=injected>',
  mat: 'Brži planovi.',
};

test('web check: a newer, equal, older and invalid manifest, with the notes in the interface language', async () => {
  // not due: the automatic check stays out of the way
  const page = await open({ [WEB_KEY]: String(Date.now()) });
  assert.equal(await page.$('#av11050DesktopCheckUpdates'), null, 'no desktop button in a browser');
  assert.deepEqual(await page.evaluate(() => [
    typeof window.BrinelDesktopUpdater, window.BrinelWebUpdater.currentVersion, window.BrinelWebUpdater.manifestUrl,
  ]), ['undefined', '1.10.50', 'updates/web-latest.json']);
  assert.deepEqual(await page.$$eval('.toolbar > [data-slot]', (els) => els.map((e) => e.dataset.slot)).then((s) => s.slice(-2)), ['update', 'savedTag']);
  assert.equal(await page.textContent('#av11050CheckUpdates'), '🔄 Preveri posodobitve');
  // the version authority puts its own texts back, the guide's hero line included
  assert.deepEqual(await page.evaluate(() => {
    const hero = document.createElement('p');
    hero.dataset.brinelVersionHero = '';
    hero.textContent = 'BRINEL · v1.9';
    document.body.append(hero);
    document.title = 'Brinel';
    document.getElementById('avVersionBadge').textContent = 'v1.0';
    window.BrinelVersion.sync();
    const out = [hero.textContent, document.title, document.getElementById('avVersionBadge').textContent, window.BrinelVersion.version];
    hero.remove();
    return out;
  }), ['BRINEL · v1.10.50', 'Brinel Pro v1.10.50', 'v1.10.50', '1.10.50']);
  await page.evaluate(() => {
    window.__updateEvents = [];
    window.addEventListener('brinel:web-update-available', (e) => window.__updateEvents.push(e.detail));
  });

  let manifest = { version: '1.10.51', notes: NOTES };
  let before = '0';
  const requests = [];
  await page.route('**/updates/web-latest.json*', (route) => {
    requests.push(route.request());
    return route.fulfill({ status: 200, contentType: 'application/json', body: typeof manifest === 'string' ? manifest : JSON.stringify(manifest) });
  });
  const check = async (lang) => {
    await page.click(`#langSwitch [data-l="${lang}"]`);
    await page.evaluate((k) => localStorage.setItem(k, '0'), WEB_KEY);
    await page.click('#av11050CheckUpdates');
    await page.waitForFunction(() => {
      const el = document.getElementById('av11050UpdatePanel');
      return !el.hidden && el.dataset.state !== 'checking';
    });
    before = await page.evaluate((k) => localStorage.getItem(k), WEB_KEY);
    return panel(page);
  };

  // newer: Slovenian notes for Slovenian
  assert.deepEqual(await check('si'), {
    hidden: false,
    title: 'Na voljo je nova različica',
    detail: 'Različica v1.10.51 je pripravljena. Posodobitev se bo prenesla in aktivirala po tvoji potrditvi.',
    notes: 'Hitrejši načrti.',
    buttons: ['Pozneje', 'Posodobi zdaj'],
  });
  const url = new URL(requests[0].url());
  assert.match(url.searchParams.get('t'), /^\d{13}$/);
  assert.match(requests[0].headers().accept, /application\/json/);
  assert.ok(Number(before) > 0, 'a valid manifest sets the last-check time');
  const events = await page.evaluate(() => window.__updateEvents);
  assert.deepEqual(events.map((d) => [d.current, d.latest, d.manifest.version]), [['1.10.50', '1.10.51', '1.10.51']]);

  // no Albanian notes: English, shown as text; the button follows the language
  const sq = await check('sq');
  assert.equal(await page.textContent('#av11050CheckUpdates'), '🔄 Kontrollo për përditësime');
  assert.equal(sq.title, 'Ka një version të ri');
  assert.equal(sq.notes, NOTES.en);
  assert.equal(await page.$('#injected'), null, 'notes are never markup');
  // no Albanian or English: Slovenian; none of those: the first entry
  manifest = { version: '1.10.51', notes: { mat: 'Brži planovi.', si: 'Hitrejši načrti.' } };
  assert.equal((await check('sq')).notes, 'Hitrejši načrti.');
  manifest = { version: '1.10.51', notes: { de: 'Schnellere Pläne.' } };
  assert.equal((await check('en')).notes, 'Schnellere Pläne.');

  // equal and older: up to date
  for (const version of ['1.10.50', '1.10.5']) {
    manifest = { version, notes: NOTES };
    assert.deepEqual(await check('en'), {
      hidden: false,
      title: 'The app is up to date.',
      detail: 'You are using the latest version v1.10.50.',
      notes: null,
      buttons: [],
    }, version);
  }

  // invalid: offline, and the record stays as it was
  for (const body of ['{"version": "1.10.51"', JSON.stringify({ notes: NOTES }), '[]']) {
    manifest = body;
    assert.deepEqual(await check('en'), {
      hidden: false,
      title: 'The update cannot be checked right now.',
      detail: 'Check your internet connection and try again.',
      notes: null,
      buttons: [],
    }, body);
    assert.equal(before, '0', `${body}: the last-check time is untouched`);
  }
  assert.equal((await page.evaluate(() => window.__updateEvents)).length, 4);
  await ctx.assertClean(page);
});

test('the automatic web check runs when due, also after the clock was set back, and stays silent when current', async () => {
  const page = await ctx.openPage(null);
  const requests = await serveManifest(page, { version: '1.10.51', notes: { en: 'New' } });
  await page.context().addInitScript((k) => localStorage.setItem(k, String(Date.now() + 3600e3)), WEB_KEY);
  await page.goto(new URL('index.html', ctx.baseUrl).href);
  await page.waitForFunction(() => document.querySelector('#av11050UpdatePanel')?.dataset.state === 'available');
  assert.equal(requests.length, 1);
  const stored = Number(await page.evaluate((k) => localStorage.getItem(k), WEB_KEY));
  assert.ok(stored <= Date.now(), 'the record is now in the past');
  assert.equal((await panel(page)).buttons.length, 2);
  await page.click('#av11050UpdatePanel .av-update-later');
  assert.equal(await page.$eval('#av11050UpdatePanel', (el) => el.hidden), true);
  await ctx.assertClean(page);
});

test('desktop program (stand-in bridge): its own button and panel, progress, then a restart; no web updater', async () => {
  const context = await ctx.browser.newContext({ serviceWorkers: 'allow', viewport: { width: 1440, height: 900 }, locale: 'sl-SI' });
  const page = await ctx.openPage(null, { context });
  await page.addInitScript(() => {
    const calls = [];
    window.__bridgeCalls = calls;
    Object.defineProperty(window, '__BRINEL_BRIDGE__', {
      value: Object.freeze({
        invoke(op, args, onEvent) {
          calls.push({ op, args });
          if (op === 'update.check') return Promise.resolve({ version: '1.10.51', body: 'Notes <b>bold</b>', date: null });
          if (op === 'update.downloadAndInstall') {
            return new Promise((resolve) => {
              window.__emit = onEvent;
              window.__finish = resolve;
            });
          }
          if (op === 'app.restart') return Promise.resolve(null);
          return Promise.reject(new Error('refused'));
        },
      }),
    });
  });
  await page.goto(new URL('index.html', ctx.baseUrl).href);
  await page.waitForSelector('#av11050DesktopCheckUpdates');
  assert.deepEqual(await page.evaluate(() => [
    !!document.getElementById('av11050CheckUpdates'), typeof window.BrinelWebUpdater,
    Object.keys(window.BrinelDesktopUpdater).sort().join(), window.BrinelDesktopUpdater.currentVersion,
  ]), [false, 'undefined', 'check,currentVersion,install', '1.10.50']);

  await page.click('#av11050DesktopCheckUpdates');
  const box = page.locator('#av11050DesktopUpdatePanel');
  await page.waitForFunction(() => document.getElementById('av11050DesktopUpdatePanel').dataset.state === 'available');
  assert.equal(await box.locator('.av-update-title').textContent(), 'Na voljo je nova namizna različica');
  assert.equal(await box.locator('.av-update-notes').textContent(), 'Notes <b>bold</b>');

  await box.locator('.av-update-primary').click();
  const state = () => page.evaluate(() => {
    const el = document.getElementById('av11050DesktopUpdatePanel');
    const bar = el.querySelector('progress');
    return [el.querySelector('.av-update-title').textContent, bar ? bar.value : null, document.getElementById('av11050DesktopCheckUpdates').disabled];
  });
  assert.deepEqual(await state(), ['Prenašam posodobitev …', 0, true]);
  await page.evaluate(() => {
    window.__emit({ event: 'Started', data: { contentLength: 200 } });
    window.__emit({ event: 'Progress', data: { chunkLength: 50 } });
  });
  assert.deepEqual(await state(), ['Prenašam posodobitev …', 25, true]);
  await page.evaluate(() => window.__emit({ event: 'Finished' }));
  assert.deepEqual(await state(), ['Nameščam posodobitev …', 25, true]);
  await page.evaluate(() => window.__finish({ installerStarted: true, path: 'x', message: '' }));
  await page.waitForFunction(() => window.__bridgeCalls.some((c) => c.op === 'app.restart'));
  assert.deepEqual(await page.evaluate(() => window.__bridgeCalls.map((c) => c.op)), ['update.check', 'update.downloadAndInstall', 'app.restart']);
  assert.equal(await page.evaluate(() => document.getElementById('av11050DesktopCheckUpdates').disabled), false);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r ?? null)), null, 'no service worker');
  await ctx.assertClean(page);
});

test('service worker: registered, the page starts offline from its cache, the manifest never does', async () => {
  const context = await ctx.browser.newContext({ serviceWorkers: 'allow', viewport: { width: 1440, height: 900 }, locale: 'sl-SI' });
  // not due: no automatic check of its own while the test goes offline
  await context.addInitScript((k) => localStorage.setItem(k, String(Date.now())), WEB_KEY);
  await context.addInitScript(() => {
    window.addEventListener('brinel:sw-registration', (e) => { window.__swRegistration = e.detail?.scope ?? 'none'; });
  });
  const page = await ctx.openPage(null, { context });
  await page.goto(new URL('index.html', ctx.baseUrl).href);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller && window.__swRegistration);
  assert.equal(await page.evaluate(() => window.__swRegistration), new URL(ctx.baseUrl).href);
  assert.deepEqual(await page.evaluate(() => caches.keys()), [CACHE]);
  // the manifest read online is not kept
  assert.equal(await page.evaluate(() => fetch('updates/web-latest.json?t=1').then((r) => r.json()).then((m) => m.version)), '1.10.50');

  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.equal(await page.title(), 'Brinel Pro v1.10.50');
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller));
  assert.equal(await page.textContent('#av11050CheckUpdates'), '🔄 Preveri posodobitve');
  const cached = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname), CACHE);
  assert.ok(cached.includes('/js/main.js') && cached.includes('/vendor/lit-html/lit-html.js') && cached.includes('/css/update.css'));
  assert.deepEqual(cached.filter((p) => p.includes('/updates/')), []);

  // a manual check offline: the manifest is not answered from any cache
  await page.click('#av11050CheckUpdates');
  await page.waitForFunction(() => document.getElementById('av11050UpdatePanel').dataset.state === 'offline');
  assert.equal(await page.textContent('#av11050UpdatePanel .av-update-title'), 'Posodobitve trenutno ni mogoče preveriti.');
  // that one failed request is the expected one; anything else still fails the test
  const expected = page.problems.filter((p) => /Failed to load resource: net::ERR_(FAILED|INTERNET_DISCONNECTED)/.test(p));
  assert.equal(expected.length, 1, page.problems.join('\n'));
  page.problems.splice(page.problems.indexOf(expected[0]), 1);
  await ctx.assertClean(page);
});

test('a waiting worker: the prompt and the update centre both hand over to it, and the page reloads under it', async () => {
  const context = await ctx.browser.newContext({ serviceWorkers: 'allow', viewport: { width: 1440, height: 900 }, locale: 'en-GB' });
  await context.addInitScript((k) => localStorage.setItem(k, String(Date.now())), WEB_KEY);
  const page = await ctx.openPage(null, { context });
  await page.goto(new URL('index.html', ctx.baseUrl).href);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller);
  await page.click('#langSwitch [data-l="en"]');
  const controllerScript = () => page.evaluate(() => new URL(navigator.serviceWorker.controller.scriptURL).search);
  // A worker under another address stands for the next release: it installs
  // and waits while the current one controls the page.
  const nextWorker = (n) => page.evaluate((r) => navigator.serviceWorker.register(`service-worker.js?r=${r}`, { updateViaCache: 'none' }).then(() => {}), n);

  await nextWorker(2);
  await page.waitForFunction(() => !document.getElementById('av11050UpdatePrompt').hidden);
  assert.equal(await page.textContent('#av11050UpdatePrompt .av-update-title'), 'Update available');
  assert.equal(await page.textContent('#av11050UpdatePrompt .av-update-detail'), 'A new version is ready. Reload when you want to switch to it.');
  assert.equal(await controllerScript(), '', 'nothing changes before the user agrees');
  let reloaded = page.waitForEvent('load');
  await page.click('#av11050UpdatePrompt .av-update-primary');
  await reloaded;
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.equal(await controllerScript(), '?r=2');

  // the update centre: a newer manifest, "Update now" activates the waiting worker
  await context.route('**/updates/web-latest.json*', (route) => route.fulfill({
    status: 200, contentType: 'application/json', body: JSON.stringify({ version: '1.10.51', notes: { en: 'Next' } }),
  }));
  await nextWorker(3);
  await page.waitForFunction(() => !document.getElementById('av11050UpdatePrompt').hidden);
  await page.click('#av11050UpdatePrompt .av-update-later');
  assert.equal(await page.$eval('#av11050UpdatePrompt', (el) => el.hidden), true);
  await page.click('#av11050CheckUpdates');
  await page.waitForFunction(() => document.getElementById('av11050UpdatePanel').dataset.state === 'available');
  assert.equal(await page.textContent('#av11050UpdatePanel .av-update-notes'), 'Next');
  reloaded = page.waitForEvent('load');
  await page.click('#av11050UpdatePanel .av-update-primary');
  await reloaded;
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.equal(await controllerScript(), '?r=3');
  assert.deepEqual(await page.evaluate(() => caches.keys()), [CACHE]);
  await ctx.assertClean(page);
});

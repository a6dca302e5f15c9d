// The garden plan's 3D view and the two working areas in the real page: the
// 3D button and the drawing's size, zoom limits, toggles kept across 2D ↔ 3D,
// Escape back to 2D (after an open layer), the exported file's name and pixel
// size, no key editing the plan behind the view, the guides linked and
// unlinked, mirror zones removed and saved once, a linked zone as the only
// area and the planting tab following its resize.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1280, height: 900 } });
const LS_KEY = 'vrtniPlaner_v1';

function countWrites(key) {
  const set = Storage.prototype.setItem;
  window.__docWrites = 0;
  Storage.prototype.setItem = function setItem(k, v) {
    if (k === key) window.__docWrites += 1;
    return set.call(this, k, v);
  };
}

async function open(storage, { acceptDownloads = false } = {}) {
  const context = acceptDownloads ? await ctx.browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'sl-SI', serviceWorkers: 'block', acceptDownloads: true }) : undefined;
  const page = await ctx.openPage(null, { storage, context });
  await page.addInitScript(countWrites, LS_KEY);
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

async function openIso(page) {
  await page.click('#tab-design');
  await page.waitForSelector('#dzSvg');
  await page.click('[data-dz="iso"]');
  await page.waitForSelector('#dzIso');
}

const isoSize = (page) => page.$eval('#dzIso', (el) => [Number(el.getAttribute('width')), Number(el.getAttribute('height'))]);
const pressed = (page) => page.$$eval('[data-iso="toggle"]', (els) => els.map((e) => [e.dataset.key, e.getAttribute('aria-pressed')]));
const guide = (page, tab) => page.$eval(`[data-guide="${tab}"]`, (el) => ({ linked: el.dataset.linked, status: el.querySelector('.ws-guide-status').textContent.trim() }));

// The pixel size of a PNG from its header.
const pngSize = (buf) => [buf.readUInt32BE(16), buf.readUInt32BE(20)];

test('3D view: drawing size, zoom limits, toggles kept across 2D and 3D, Escape back, no guide around it', async () => {
  const page = await open(null);
  await openIso(page);
  // the default 8 × 6 plot: S = 860 / 14, a 984 × 723 drawing at 100 %
  assert.deepEqual(await isoSize(page), [984, 723]);
  await page.waitForSelector('#designGuide', { state: 'hidden' });
  assert.equal(await page.textContent('.iso-title'), '🌿 3D pogled vrta');
  for (let i = 0; i < 6; i++) await page.click('[data-iso="zoom"][data-delta="0.15"]');
  assert.equal(await page.textContent('[data-iso-zoom]'), '170%');
  assert.deepEqual(await isoSize(page), [Math.round(984 * 1.7), Math.round(723 * 1.7)]);
  for (let i = 0; i < 9; i++) await page.click('[data-iso="zoom"][data-delta="-0.15"]');
  assert.equal(await page.textContent('[data-iso-zoom]'), '65%');
  assert.deepEqual(await isoSize(page), [Math.round(984 * 0.65), Math.round(723 * 0.65)]);
  await page.click('[data-iso="zoom"][data-delta="0"]');
  assert.equal(await page.textContent('[data-iso-zoom]'), '100%');

  assert.deepEqual(await pressed(page), [['labels', 'true'], ['plants', 'true'], ['grid', 'false']]);
  await page.click('[data-iso="toggle"][data-key="grid"]');
  await page.click('[data-iso="toggle"][data-key="labels"]');
  await page.click('[data-iso="back"]');
  await page.waitForSelector('#dzSvg');
  await page.waitForSelector('#designGuide [data-guide="design"]', { state: 'visible' });
  await page.click('[data-dz="iso"]');
  await page.waitForSelector('#dzIso');
  assert.deepEqual(await pressed(page), [['labels', 'false'], ['plants', 'true'], ['grid', 'true']]);

  // Escape leaves the view only when no layer is open above it: an open layer closes first
  await page.evaluate(async () => {
    const { pushLayer } = await import('/js/core/modal-stack.js');
    const el = document.createElement('div');
    el.id = 'testLayer';
    document.body.append(el);
    pushLayer(el, () => el.remove());
  });
  await page.keyboard.press('Escape');
  assert.equal(await page.$('#testLayer'), null);
  assert.notEqual(await page.$('#dzIso'), null, 'still in 3D after the layer closed');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#dzSvg');
  assert.equal(await page.$('#dzIso'), null);
  // the view state is never stored; a reload starts in 2D
  const doc = JSON.parse(await settledStored(page, LS_KEY) || '{}');
  assert.equal(JSON.stringify(doc).includes('isoView'), false);
  await ctx.assertClean(page);
});

test('export: "brinel-3d.png" at twice the displayed size, the zoom included', async () => {
  const page = await open({
    [LS_KEY]: {
      designPlot: { w: 8, l: 6 },
      designZones: [{ id: 'z1', type: 'veg', shape: 'rect', x: 1, y: 1, w: 2, l: 1, label: '<b>Greda</b>' }],
      designObjects: [{ id: 'o1', kind: 'house', x: 6, y: 2, w: 3.2, l: 2.4 }],
      groundContent: { z1: { solata: 6 } },
    },
  }, { acceptDownloads: true });
  // a zone selected in 2D: no key edits the plan from the 3D view
  await page.click('#tab-design');
  await page.waitForSelector('#dzSvg');
  await page.click('[data-zone-id="z1"] .dz-outline');
  await page.click('[data-dz="iso"]');
  await page.waitForSelector('#dzIso');
  await page.keyboard.press('Delete');
  await page.keyboard.press('ArrowRight');
  await page.click('[data-iso="zoom"][data-delta="0.15"]');
  assert.deepEqual(await isoSize(page), [Math.round(984 * 1.15), Math.round(723 * 1.15)]);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-iso="export"]')]);
  assert.equal(download.suggestedFilename(), 'brinel-3d.png');
  const chunks = [];
  for await (const c of await download.createReadStream()) chunks.push(c);
  const buf = Buffer.concat(chunks);
  assert.equal(buf.subarray(1, 4).toString(), 'PNG');
  assert.deepEqual(pngSize(buf), [2 * 1132, 2 * 831]);
  // the label stays text in the drawing
  assert.equal(await page.$$eval('#dzIso text', (els) => els.some((e) => e.textContent === '<b>Greda</b>')), true);
  assert.equal(await page.$$eval('#dzIso b', (els) => els.length), 0);
  assert.deepEqual(JSON.parse(await settledStored(page, LS_KEY)).designZones.map((z) => [z.id, z.x]), [['z1', 1]]);
  await ctx.assertClean(page);
});

test('guides: unlinked ↔️ on both tabs; turning the link on shows 🔗 on the planting tab, off again ↔️', async () => {
  const page = await open(null);
  assert.deepEqual(await guide(page, 'layout'), { linked: 'false', status: '↔️ Povezava še ni vklopljena; risba ostaja samostojen načrt prostora.' });
  await page.click('#tab-design');
  await page.waitForSelector('#dzSvg');
  assert.equal((await guide(page, 'design')).linked, 'false');
  await page.check('[data-dz-input="link"]');
  await page.waitForFunction(() => document.querySelector('[data-guide="design"]')?.dataset.linked === 'true');
  await page.click('#tab-layout');
  assert.deepEqual(await guide(page, 'layout'), { linked: 'true', status: '🔗 Povezava grede → Sajenje in oskrba je aktivna.' });
  await page.click('#tab-design');
  await page.uncheck('[data-dz-input="link"]');
  await page.click('#tab-layout');
  await page.waitForFunction(() => document.querySelector('[data-guide="layout"]')?.dataset.linked === 'false');
  // the guide follows the language
  await page.click('#langSwitch [data-l="en"]');
  await page.waitForFunction(() => document.querySelector('[data-guide="layout"] .ws-guide-title')?.textContent === 'Planting & care');
  await ctx.assertClean(page);
});

test('mirror zones of planner beds are dropped at start-up and saved once; without any nothing is written', async () => {
  const zones = [
    { id: 'z1', type: 'veg', shape: 'rect', x: 0, y: 0, w: 2, l: 1 },
    { id: 'z2', type: 'raised', shape: 'rect', x: 3, y: 0, w: 1, l: 1, avPhysical: true, avSourceKey: 'bed1', avSourceKind: 'raised' },
  ];
  const page = await open({ [LS_KEY]: { designZones: zones } });
  const doc = JSON.parse(await settledStored(page, LS_KEY));
  assert.deepEqual(doc.designZones.map((z) => z.id), ['z1']);
  assert.equal(await page.evaluate(() => window.__docWrites), 1);

  const quiet = await open({ [LS_KEY]: { designZones: [zones[0]] } });
  await settledStored(quiet, LS_KEY);
  assert.equal(await quiet.evaluate(() => window.__docWrites), 0);
  await ctx.assertClean(page);
  await ctx.assertClean(quiet);
});

test('a linked zone is the only area; the planting tab follows its resize and shows the empty state when it goes', async () => {
  const page = await open({
    [LS_KEY]: {
      groundW: '0',
      crops: { solata: 0 },
      designToPlanner: true,
      designZones: [{ id: 'z1', type: 'veg', shape: 'rect', x: 1, y: 1, w: 1, l: 1, label: 'Cona' }],
    },
  });
  await page.waitForSelector('[data-card="z1"]');
  const dialogTitle = async () => {
    await page.click('[data-card="z1"] [data-action="showBedInfo"]');
    const text = await page.textContent('#bedModal .area-dialog-title');
    await page.keyboard.press('Escape');
    return text;
  };
  assert.equal(await dialogTitle(), '🗺️ Cona · 100×100 cm');

  await ctx.watchPreviews(page);
  await page.click('#tab-design');
  await page.waitForSelector('#dzSvg');
  await page.click('[data-zone-id="z1"] .dz-outline');
  await page.fill('[data-dz-input="zone:w"]', '2');
  await page.press('[data-dz-input="zone:w"]', 'Enter');
  await page.waitForFunction(() => document.querySelector('[data-dz-summary]')?.textContent.includes('2 m²'));
  await ctx.basePreviewDrawn(page);
  await page.click('#tab-layout');
  await page.waitForSelector('[data-card="z1"]');
  assert.equal(await dialogTitle(), '🗺️ Cona · 200×100 cm');

  // the edit-layout action opens the planner's own bed editor, not the drawing
  const before = JSON.parse(await settledStored(page, LS_KEY)).designZones;
  await page.click('[data-action="av1633ToggleEditor"]');
  assert.equal(await page.getAttribute('#tab-layout', 'aria-selected'), 'true');
  await page.click('[data-action="av1633ToggleEditor"]');
  assert.deepEqual(JSON.parse(await settledStored(page, LS_KEY)).designZones, before);

  await page.click('#tab-design');
  await page.click('[data-zone-id="z1"] .dz-outline');
  await page.click('[data-dz="zdel"]');
  await page.click('#tab-layout');
  await page.waitForFunction(() => !document.querySelector('[data-card="z1"]'));
  assert.equal(await page.isVisible('#panel-layout .empty'), true);
  await ctx.assertClean(page);
});

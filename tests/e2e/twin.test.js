// The garden twin in the page: the timeline form with the duplicate question, an
// unreadable stored record kept and offered, adding plants with quantities (to the
// plan, and planted today with its undo back to the exact plan), a refused write
// that records nothing, and the photo reducer's size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1024, height: 700 } });
const FUTURE = 'brinel_future_v160';
const ADD_BUTTON = '#avPlannerToolbar [data-action="avOpenPlantPicker"][data-mode="plant"]';

// One raised bed 120 × 100 cm with four lettuces chosen.
const garden = (extra = {}) => ({ groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: { solata: 4 }, ...extra });

async function open(storage, init) {
  const page = await ctx.openPage(null, { storage });
  if (init) await page.addInitScript(init);
  page.on('dialog', (d) => d.accept());
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

const stored = async (page, key) => JSON.parse(await page.evaluate((k) => localStorage.getItem(k), key) || 'null');
const entriesOf = async (page) => (await stored(page, FUTURE))?.profiles?.main?.twin?.entries || [];
// The plan as the stored document holds it (a seeded document is written in the
// program's own form at the first save, so only the plan's fields are compared).
const planOf = (doc) => ({
  crops: doc.crops,
  beds: (doc.beds || []).map((b) => ({ w: b.w, l: b.l, h: b.h, content: b.content ?? null })),
  placed: doc.placed ?? {},
});
const storedPlan = async (page) => planOf(JSON.parse(await settledStored(page)));

// The stored plan once it equals `want` (checked after every frame, at most ~600 frames).
async function planBecomes(page, want) {
  let got;
  for (let i = 0; i < 600; i += 1) {
    got = await storedPlan(page);
    if (JSON.stringify(got) === JSON.stringify(want)) break;
  }
  return got;
}

test('the timeline form records a planting; the same planting again asks first and is recorded when confirmed', async () => {
  const page = await open({ vrtniPlaner_v1: garden() });
  await page.locator('#layoutOut .pv-area[data-key="bed0"]').waitFor();
  await page.click('#tab-twin');
  await page.click('#fxTwinOut [data-section="timeline"]');
  await page.selectOption('#fxCrop', 'solata');
  // the only planned location is chosen with its remainder (4 planned, none recorded)
  assert.equal(await page.inputValue('#fxArea'), 'bed0');
  assert.equal(await page.inputValue('#fxQty'), '4');
  await page.fill('#fxQty', '3');
  await page.fill('#fxNote', '<b>rows</b>');
  await page.click('#fxAddBtn');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k) || '{}').profiles?.main?.twin?.entries?.length === 1, FUTURE);
  // again: 1 left, the same quantity and date as before only after the question
  await page.selectOption('#fxCrop', 'solata');
  await page.fill('#fxQty', '3');
  await page.fill('#fxNote', '<b>rows</b>');
  const asked = page.waitForEvent('dialog');
  await page.click('#fxAddBtn');
  assert.match((await asked).message(), /že zabeležena/);
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).profiles.main.twin.entries.length === 2, FUTURE);
  const entries = await entriesOf(page);
  assert.deepEqual(entries.map((e) => [e.type, e.cropId, e.bedKey, e.quantity, e.plantingPurpose, e.source]),
    [['planted', 'solata', 'bed0', 3, 'initial', 'twin-timeline'], ['planted', 'solata', 'bed0', 3, 'initial', 'twin-timeline']]);
  // the note is text on the page
  assert.equal(await page.locator('#fxTwinOut .fx-entry-note').first().textContent(), '<b>rows</b>');
  assert.equal(await page.locator('#fxTwinOut .fx-entry-note b').count(), 0);
  // undo takes the last entry back
  await page.click('#fxUndoBtn');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).profiles.main.twin.entries.length === 1, FUTURE);
  await ctx.assertClean(page);
});

test('the annual report is printed from a prepared document with the entries as text', async () => {
  const note = '<img src=x onerror=alert(1)> snails';
  const page = await open({
    vrtniPlaner_v1: garden(),
    [FUTURE]: { profiles: { main: { twin: { section: 'report', entries: [{ id: 'evt-a', date: '2026-05-02', type: 'problem', note }] } } } },
  }, () => {
    window.print = () => { (window.top.__prints ||= []).push(window === window.top ? 'page' : document.title); };
  });
  await page.click('#tab-twin');
  await page.click('#fxTwinOut [data-fx="print"]');
  await page.waitForFunction(() => (window.__prints || []).length > 0);
  assert.deepEqual(await page.evaluate(() => window.__prints), ['Brinel — Letno poročilo']);
  const text = await page.evaluate(() => document.querySelector('iframe.print-frame')?.srcdoc ?? '');
  assert.match(text, /&lt;img src=x onerror=alert\(1\)&gt; snails/);
  assert.doesNotMatch(text, /<img|<script/);
  await ctx.assertClean(page);
});

test('an unreadable twin record is kept under its copy key and offered as a file; writes go on after that', async () => {
  const page = await open({ vrtniPlaner_v1: garden(), [FUTURE]: '{"profiles": {"main": ' });
  await page.click('#tab-twin');
  const warning = page.locator('#fxTwinOut .fx-warn[role="alert"]');
  await warning.waitFor();
  assert.match(await warning.textContent(), /kopija je shranjena/);
  const copy = JSON.parse(await page.evaluate((k) => localStorage.getItem(`${k}_unreadable`), FUTURE));
  assert.equal(copy.text, '{"profiles": {"main": ');
  const download = page.waitForEvent('download');
  await warning.locator('button').click();
  assert.match((await download).suggestedFilename(), /unreadable\.txt$/);
  await page.click('#fxTwinOut [data-section="soil"]');
  assert.equal((await stored(page, FUTURE)).profiles.main.twin.section, 'soil');
  await ctx.assertClean(page);
});

test('adding 10 lettuces to the plan: one edit, the selection follows and Ctrl+Z takes it back', async () => {
  const page = await open({ vrtniPlaner_v1: garden({ beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }, { kind: 'raised', w: 120, l: 200, h: 40 }] }) });
  await page.locator('#layoutOut .pv-area[data-key="bed0"]').waitFor();
  const before = await storedPlan(page);
  await page.click(ADD_BUTTON);
  await page.selectOption('#av1105Crop', 'solata');
  await page.check('input[name="av1105Action"][value="plan"]');
  await page.fill('#av1105Qty', '10');
  await page.locator('#av1105Qty').dispatchEvent('change');
  assert.match(await page.textContent('#av1105Main'), /Dodaj 10 v načrt/);
  await page.click('#av1105Main');
  await page.waitForFunction(() => !document.getElementById('av1105Dialog'));
  let doc;
  for (let i = 0; i < 600; i += 1) {
    doc = JSON.parse(await settledStored(page));
    if (doc.crops?.solata === 14) break;
  }
  // 4 planned before, 10 added; the hand-placed records hold the 10 new plants by their add slots
  assert.equal(doc.crops.solata, 14);
  const added = Object.values(doc.placed || {}).flat().filter((p) => /^solata@(add|crowd)\d+:\d+$/.test(p.slot || ''));
  assert.equal(added.length, 10);
  assert.equal((await entriesOf(page)).length, 0);
  await page.keyboard.press('Control+z');
  assert.deepEqual(await planBecomes(page, before), before);
  await ctx.assertClean(page);
});

test('planting today records the plants in the twin; ↶ brings back the exact plan and removes the entries', async () => {
  const page = await open({ vrtniPlaner_v1: garden() });
  await page.locator('#layoutOut .pv-area[data-key="bed0"]').waitFor();
  const before = await storedPlan(page);
  await page.click(ADD_BUTTON);
  await page.selectOption('#av1105Crop', 'solata');
  await page.check('input[name="av1105Action"][value="planted"]');
  await page.fill('#av1105Qty', '3');
  await page.locator('#av1105Qty').dispatchEvent('change');
  await page.click('#av1105Main');
  await page.locator('#av11031Result .av-result').waitFor();
  const entries = await entriesOf(page);
  assert.equal(entries.length, 1);
  assert.deepEqual([entries[0].cropId, entries[0].bedKey, entries[0].quantity, entries[0].source], ['solata', 'bed0', 3, 'classic-add']);
  assert.match(entries[0].sourceActionId, /^classic-/);
  // the remembered action
  assert.equal(await page.evaluate(() => localStorage.getItem('brinel_classic_add_action_v11021')), 'planted');
  assert.equal((await storedPlan(page)).crops.solata, 7);
  await page.click('#av11031Result [data-add="undoPlanting"]');
  assert.deepEqual(await planBecomes(page, before), before);
  assert.equal((await entriesOf(page)).length, 0);
  // Ctrl+Z on a planting today takes plan and entries together
  await page.click(ADD_BUTTON);
  await page.selectOption('#av1105Crop', 'solata');
  await page.click('#av1105Main');
  await page.locator('#av11031Result .av-result').waitFor();
  assert.equal((await entriesOf(page)).length, 1);
  await page.keyboard.press('Control+z');
  assert.deepEqual(await planBecomes(page, before), before);
  assert.equal((await entriesOf(page)).length, 0);
  await ctx.assertClean(page);
});

test('after a later plan edit, ↶ of a planting today removes only its entries and keeps the later work', async () => {
  const page = await open({ vrtniPlaner_v1: garden() });
  await page.locator('#layoutOut .pv-area[data-key="bed0"]').waitFor();
  await page.click(ADD_BUTTON);
  await page.selectOption('#av1105Crop', 'solata');
  await page.check('input[name="av1105Action"][value="planted"]');
  await page.fill('#av1105Qty', '2');
  await page.locator('#av1105Qty').dispatchEvent('change');
  await page.click('#av1105Main');
  await page.locator('#av11031Result .av-result').waitFor();
  // another add, to the plan only: 4 + 2 + 1
  await page.click(ADD_BUTTON);
  await page.selectOption('#av1105Crop', 'solata');
  await page.check('input[name="av1105Action"][value="plan"]');
  await page.click('#av1105Main');
  let plan;
  for (let i = 0; i < 600 && plan?.crops?.solata !== 7; i += 1) plan = await storedPlan(page);
  assert.equal(plan.crops.solata, 7);
  await page.click('#av11031Result [data-add="undoPlanting"]');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).profiles.main.twin.entries.length === 0, FUTURE);
  assert.deepEqual(await storedPlan(page), plan);
  await ctx.assertClean(page);
});

test('placing plants by hand on the dense grid: finishing the brush records the plants painted as planted today', async () => {
  const page = await open({ vrtniPlaner_v1: garden({ crops: { solata: 0 }, placed: { bed0: [] } }) });
  await page.locator('#layoutOut .pv-area[data-key="bed0"]').waitFor();
  await page.click(ADD_BUTTON);
  await page.selectOption('#av1105Crop', 'solata');
  await page.check('input[name="av1105Action"][value="planted"]');
  await page.click('#av1105Manual');
  // lettuce 25 × 25 cm on 120 × 100 cm: a 4 × 4 grid, doubled to 8 × 8
  await page.locator('#layoutOut .pv-area[data-key="bed0"] .pv-cell >> nth=63').waitFor();
  assert.equal(await page.locator('#layoutOut .pv-area[data-key="bed0"] .pv-cell').count(), 64);
  await page.locator('#layoutOut .pv-area[data-key="bed0"]').scrollIntoViewIfNeeded();
  const box = await page.locator('#layoutOut .pv-area[data-key="bed0"] .pv-hit').boundingBox();
  for (const [gx, gy] of [[0, 0], [4, 4], [7, 2]]) {
    await page.mouse.click(box.x + ((gx + 0.5) * box.width) / 8, box.y + ((gy + 0.5) * box.height) / 8);
  }
  await page.waitForFunction(() => (JSON.parse(localStorage.getItem('vrtniPlaner_v1')).placed?.bed0 || []).length === 3);
  assert.equal((await entriesOf(page)).length, 0);
  await page.click('#avPlannerToolbar [data-action="avFinishBrush"]');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k) || '{}').profiles?.main?.twin?.entries?.length === 1, FUTURE);
  const [e] = await entriesOf(page);
  assert.deepEqual([e.type, e.bedKey, e.quantity, e.source], ['planted', 'bed0', 3, 'manual-grid']);
  assert.match(e.sourceActionId, /^manual-/);
  // the grid is back to its normal spacing
  assert.equal(await page.evaluate(async () => (await import('/js/planner/planting/state.js')).isDenseGrid()), false);
  await ctx.assertClean(page);
});

test('when the twin cannot be written, planting today records nothing and the plan stays as it was', async () => {
  const refuse = () => {
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function setItem(k, v) {
      if (k === 'brinel_future_v160') throw new DOMException('full', 'QuotaExceededError');
      return set.call(this, k, v);
    };
  };
  const page = await open({ vrtniPlaner_v1: garden() }, refuse);
  await page.locator('#layoutOut .pv-area[data-key="bed0"]').waitFor();
  const before = await storedPlan(page);
  await page.click(ADD_BUTTON);
  await page.selectOption('#av1105Crop', 'solata');
  await page.check('input[name="av1105Action"][value="planted"]');
  await page.click('#av1105Main');
  await page.locator('.toast', { hasText: 'Sajenje ni bilo shranjeno' }).first().waitFor();
  assert.deepEqual(await planBecomes(page, before), before);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), FUTURE), null);
  assert.equal(await page.locator('#av11031Result .av-result').count(), 0);
  await ctx.assertClean(page);
});

test('removing a bed: entries follow the renumbered beds, the removed bed keeps its history under a retired key', async () => {
  const planted = (id, bedKey, quantity) => ({ id, date: '2026-05-01', type: 'planted', cropId: 'solata', bedKey, quantity, unit: 'pcs', plantingPurpose: 'initial' });
  const page = await open({
    vrtniPlaner_v1: garden({ beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }, { kind: 'raised', w: 120, l: 200, h: 40 }] }),
    [FUTURE]: { profiles: { main: { twin: { entries: [planted('evt-b', 'bed1', 3), planted('evt-a', 'bed0', 2)] } } } },
  });
  await page.locator('#layoutOut .pv-area[data-key="bed1"]').waitFor();
  await page.evaluate(async () => (await import('/js/core/actions.js')).runAction('removeBed', { dataset: { key: 'bed0' } }));
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).profiles.main.twin.entries.some((e) => e.bedKey.startsWith('retired-')), FUTURE);
  const keys = Object.fromEntries((await entriesOf(page)).map((e) => [e.id, e.bedKey]));
  assert.equal(keys['evt-b'], 'bed0');
  assert.match(keys['evt-a'], /^retired-[0-9a-z]+-bed0$/);
  await ctx.assertClean(page);
});

test('a 4000 × 3000 photo is stored as 960 × 720 and a square one as 960 × 960', async () => {
  const page = await open({});
  const sizes = await page.evaluate(async () => {
    const { reducePhoto } = await import('/js/core/photo-view.js');
    const out = [];
    for (const [w, h] of [[4000, 3000], [3000, 3000]]) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.getContext('2d').fillRect(0, 0, 10, 10);
      const blob = await new Promise((done) => c.toBlob(done, 'image/png'));
      const url = await reducePhoto(new File([blob], 'p.png', { type: 'image/png' }), 960, 0.62);
      const img = new Image();
      img.src = url;
      await img.decode();
      out.push([img.naturalWidth, img.naturalHeight, url.slice(0, 23)]);
    }
    return out;
  });
  assert.deepEqual(sizes, [[960, 720, 'data:image/jpeg;base64,'], [960, 960, 'data:image/jpeg;base64,']]);
  await ctx.assertClean(page);
});

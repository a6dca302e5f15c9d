// Undo and redo of the planner's edits (the toolbar buttons and Ctrl+Z / Ctrl+Shift+Z /
// Ctrl+Y), each edit undone to exactly the stored document it started from; the
// history cleared when the garden is replaced; and saves coalesced: one write per
// brush stroke, and what was typed stored when the page goes away.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored, countWrites } from './fixture.js';
import { area, cellPoint, stroke, openPlantPicker } from './planting-helpers.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';
const UNDO = '#avPlannerToolbar [data-action="plannerUndo"]';
const REDO = '#avPlannerToolbar [data-action="plannerRedo"]';
const dialog = '#bedModal .area-editor';

async function open(storage) {
  const page = await ctx.openPage(null, { storage });
  await page.addInitScript(countWrites, LS_KEY);
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.waitForFunction(() => new Promise((done) => {
    const y = window.scrollY;
    setTimeout(() => done(window.scrollY === y), 120);
  }));
  return page;
}

// The stored text once the page has written what it had to save.
const storedText = (page) => settledStored(page, LS_KEY);
const storedDoc = async (page) => JSON.parse(await storedText(page));

// The stored document once `holds(doc)`, checked after every frame (at most ~600 frames).
async function storedWhen(page, holds) {
  let doc = null;
  for (let i = 0; i < 600; i += 1) {
    doc = await storedDoc(page);
    if (holds(doc)) break;
  }
  return doc;
}

// Waits until the stored document is `text` (the computation after an undo has
// run and saved), then compares, so a difference is shown field by field.
async function expectStored(page, text, what) {
  await page.waitForFunction(([k, t]) => localStorage.getItem(k) === t, [LS_KEY, text], { timeout: 8000 }).catch(() => {});
  assert.deepEqual(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), LS_KEY)), JSON.parse(text), what);
}

const bed = (extra = {}) => ({ groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], ...extra });
const four = [
  { id: 'solata', fx: 0.125, fy: 0.125 }, { id: 'solata', fx: 0.375, fy: 0.125 },
  { id: 'solata', fx: 0.625, fy: 0.125 }, { id: 'solata', fx: 0.875, fy: 0.125 },
];

// Each edit: the stored garden, what prepares it (brush, mode: not part of the edit),
// the edit, and what the stored document shows after it (worked out by hand).
const EDITS = [
  {
    name: 'a brush stroke over an emptied bed',
    seed: bed({ crops: { solata: 0 }, placed: { bed0: [] } }),
    async prepare(page) {
      await openPlantPicker(page);
      await page.click('#avPlantPicker [data-pick="solata"]');
    },
    async edit(page) {
      // lettuce 25 × 25 cm on 120 × 100 cm: a 4 × 4 grid; (0, 0) to (3, 1) plants four cells
      const at = await cellPoint(page, 'bed0', 4, 4);
      await stroke(page, [at(0, 0), at(1, 0), at(2, 1), at(3, 1)]);
    },
    after: (d) => d.placed.bed0.map((p) => p.slot).join() === 'solata@0:0,solata@1:0,solata@2:1,solata@3:1'
      && JSON.stringify(d.beds[0].content) === '{"solata":4}',
  },
  {
    name: 'erasing one plant lowers the wanted count, undo raises it again',
    seed: bed({ crops: { solata: 4 }, placed: { bed0: four } }),
    async prepare(page) {
      await page.click('#avPlannerToolbar [data-action="avStartErase"]');
    },
    async edit(page) {
      // the erase grid of 120 × 100 cm is 4 × 4 (round(w / 35) and round(l / 35), at least 4)
      const at = await cellPoint(page, 'bed0', 4, 4);
      await stroke(page, [at(0, 0)]);
    },
    after: (d) => d.placed.bed0.length === 3 && d.crops.solata === 3,
  },
  {
    name: 'dragging a plant of an automatic bed makes the bed freely placed',
    seed: bed({ crops: { solata: 0 } }),
    async edit(page) {
      await page.locator(area('bed0')).scrollIntoViewIfNeeded();
      const box = await page.locator(`${area('bed0')} .pv-plant >> nth=0`).boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      await page.mouse.move(x, y);
      await page.mouse.down();
      for (const d of [10, 20, 30]) await page.mouse.move(x + d, y + d);
      await page.mouse.up();
    },
    after: (d) => Array.isArray(d.placed.bed0) && d.placed.bed0.length > 0 && d.beds[0].content !== null,
  },
  {
    name: 'deleting one plant',
    seed: bed({ crops: { solata: 0 }, placed: { bed0: four.slice(0, 2) } }),
    async prepare(page) {
      await page.click('#avPlannerToolbar [data-action="av187ToggleSingleDelete"]');
    },
    async edit(page) {
      await page.click(`${area('bed0')} .pv-plant >> nth=1`);
    },
    after: (d) => d.placed.bed0.length === 1 && d.placed.bed0[0].fx === 0.125,
  },
  {
    name: 'a crop chip dropped onto a pot',
    seed: {
      groundW: '0',
      beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }],
      pots: [{ shape: 'round', d: 40, h: 30, c: 1 }],
      crops: { solata: 0 },
      placed: { bed0: four.slice(0, 1), 'pot0#0': [] },
    },
    async edit(page) {
      await page.locator('#layoutOut .pv-palette').evaluate((el) => {
        el.scrollIntoView({ block: 'start' });
        window.scrollBy(0, -120);
      });
      const pot = await page.locator(`${area('pot0#0')} .pv-hit`).boundingBox();
      const chip = await page.locator('#layoutOut .pv-chip[data-palette="solata"]').boundingBox();
      await page.mouse.move(chip.x + 10, chip.y + 10);
      await page.mouse.down();
      await page.mouse.move(chip.x + 40, chip.y + 40);
      await page.mouse.move(pot.x + pot.width / 2, pot.y + pot.height / 2);
      await page.mouse.up();
    },
    after: (d) => d.placed['pot0#0'].length === 1 && d.placed['pot0#0'][0].id === 'solata',
  },
  {
    name: 'a count set in the content editor',
    seed: bed({ crops: { solata: 0, bazilika: 0 } }),
    async prepare(page) {
      await page.click(`#layoutOut [data-action="showBedInfo"][data-key="bed0"]`);
      await page.waitForSelector(dialog);
    },
    async edit(page) {
      await page.selectOption(`${dialog} [data-ed="addCrop"]`, 'bazilika');
      await page.fill(`${dialog} [data-ed="addCount"]`, '3');
      await page.click(`${dialog} [data-ed="add"]`);
    },
    after: (d) => d.beds[0].content?.bazilika === 3,
    async close(page) {
      await page.keyboard.press('Escape');
    },
  },
];

for (const c of EDITS) {
  test(`undo and redo: ${c.name}`, async () => {
    const page = await open({ [LS_KEY]: c.seed });
    if (c.prepare) await c.prepare(page);
    // start-up leaves the stored text as it was: the garden as the page would write it
    const before = await page.evaluate(async () => JSON.stringify((await import('/js/core/document.js')).gatherState()));
    assert.equal(await page.isDisabled(UNDO), true, 'nothing to undo yet');
    await c.edit(page);
    await page.waitForFunction(() => !document.querySelector('#avPlannerToolbar [data-action="plannerUndo"]').disabled);
    const edited = await storedWhen(page, c.after);
    assert.ok(c.after(edited), `after the edit: ${JSON.stringify(edited.placed)} ${JSON.stringify(edited.beds)} ${JSON.stringify(edited.crops)}`);
    const afterText = JSON.stringify(edited);

    if (c.close) await c.close(page);
    await page.click(UNDO);
    await expectStored(page, before, 'undo restores the stored document');
    assert.deepEqual([await page.isDisabled(UNDO), await page.isDisabled(REDO)], [true, false]);

    await page.click(REDO);
    await page.waitForFunction(() => !document.querySelector('#avPlannerToolbar [data-action="plannerUndo"]').disabled);
    const redone = await storedWhen(page, c.after);
    assert.ok(c.after(redone), 'redo makes the edit again');
    if (c.name !== 'a count set in the content editor') await expectStored(page, afterText, 'redo restores the edited document');
    assert.deepEqual([await page.isDisabled(UNDO), await page.isDisabled(REDO)], [false, true]);
    await ctx.assertClean(page);
  });
}

test('a stroke is one step saved once; Ctrl+Z in a text field types nothing and undoes nothing; the keys step through the history', async () => {
  const page = await open({ [LS_KEY]: bed({ crops: { solata: 0 }, placed: { bed0: [] } }) });
  await openPlantPicker(page);
  await page.click('#avPlantPicker [data-pick="solata"]');
  const empty = await storedText(page);

  // fifty moves over the 4 × 4 grid, row by row and back: one stroke
  const at = await cellPoint(page, 'bed0', 4, 4);
  const writes = await page.evaluate(() => window.__docWrites);
  const path = [];
  for (let i = 0; i < 50; i += 1) {
    const row = Math.floor(i / 4) % 4;
    const col = row % 2 ? 3 - (i % 4) : i % 4;
    path.push(at(col, row));
  }
  await stroke(page, path);
  await page.waitForFunction(() => document.querySelectorAll('#layoutOut .pv-area[data-key="bed0"] .pv-plant').length === 16);
  const full = await storedText(page);
  assert.equal(JSON.parse(full).placed.bed0.length, 16);
  assert.equal(await page.evaluate(() => window.__docWrites) - writes, 1, 'one write for the whole stroke');

  // Ctrl+Z while the postal code field has the focus: the field's own business
  await page.click('#av11041SetupToggle');
  await page.fill('#postal', '2000');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).postal === '2000', LS_KEY);
  const typed = await storedText(page);
  await page.focus('#postal');
  await page.keyboard.press('Control+z');
  assert.notEqual(await page.inputValue('#postal'), '2000z');
  assert.equal(await page.isDisabled(UNDO), false, 'the stroke is still there to undo');
  assert.equal(JSON.parse(await storedText(page)).placed.bed0.length, 16);
  assert.equal(JSON.parse(typed).placed.bed0.length, 16);

  // outside the fields: Ctrl+Z undoes the whole stroke in one step, Ctrl+Shift+Z and Ctrl+Y redo
  await page.click('#av11041SetupToggle');
  await page.locator('#layoutOut .pv-figures').click();
  await page.keyboard.press('Control+z');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).placed.bed0.length === 0, LS_KEY);
  assert.deepEqual(JSON.parse(await storedText(page)).placed, JSON.parse(empty).placed);
  assert.equal(await page.isDisabled(UNDO), true, 'the stroke was one step');
  await page.keyboard.press('Control+Shift+z');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).placed.bed0.length === 16, LS_KEY);
  await page.keyboard.press('Control+z');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).placed.bed0.length === 0, LS_KEY);
  await page.keyboard.press('Control+y');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).placed.bed0.length === 16, LS_KEY);

  // a garden written over this one: the history of the old one goes
  await page.evaluate(async () => {
    const { replaceGarden } = await import('/js/core/store.js');
    replaceGarden({ brinel_test_marker: 'x' }, { reload: () => {} });
  });
  assert.deepEqual([await page.isDisabled(UNDO), await page.isDisabled(REDO)], [true, true]);
  await ctx.assertClean(page);
});

test('what was typed last is stored when the page goes away', async () => {
  const page = await open({ [LS_KEY]: bed({ crops: { solata: 0 } }) });
  await page.click('#av11041SetupToggle');
  await page.fill('#groundW', '7');
  await page.fill('#groundL', '4');
  const doc = JSON.parse(await page.evaluate((k) => {
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    return localStorage.getItem(k);
  }, LS_KEY));
  assert.deepEqual([doc.groundW, doc.groundL], ['7', '4']);
  await ctx.assertClean(page);
});

// The bed layout editor: it replaces the drawing, a resize writes the raised bed's
// inputs and the plan uses it after closing, a moved ground bed brings the manual
// layout, a change of the division retires it and finishing the editor again
// restores it, Ctrl+Z undoes a release, and the automatic grid comes back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1024, height: 700 } });
const LS_KEY = 'vrtniPlaner_v1';
const NOTE = '📐 Ročna postavitev posameznih zemeljskih gred je aktivna.';

async function open(storage) {
  const page = await ctx.openPage('index.html', { storage: { [LS_KEY]: storage } });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));
const bed = (key) => `#avBedEditor [data-bed-key="${key}"]`;
const notes = (page) => page.$$eval('#layoutOut .pv-note', (els) => els.map((e) => e.textContent));
const planned = (page, key) => page.evaluate(async (k) => {
  const { lastPlan } = await import('/js/core/state.js');
  const c = lastPlan.layout.containers.find((x) => x.key === k);
  return c.grid ? [c.grid.x, c.grid.y, c.grid.w, c.grid.l] : [c.w, c.l];
}, key);

// The client point of a plan point (cm) of the editor's canvas.
async function client(page, x, y) {
  return page.evaluate(([px, py]) => {
    const svg = document.querySelector('#avBedEditor .be-svg');
    const p = new DOMPoint(px, py).matrixTransform(svg.getScreenCTM());
    return { x: p.x, y: p.y };
  }, [x, y]);
}

async function drag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2);
  await page.mouse.move(to.x, to.y);
  await page.mouse.up();
}

async function toggleEditor(page) {
  await page.click('[data-tool="bedEditor"]');
}

const GARDEN = {
  groundW: '4', groundL: '3', groundMode: 'grid', groundCols: '2', groundRows: '1', groundPathX: '40', groundPathY: '40',
  beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }],
  crops: { sivka: 0 },
};

test('the editor replaces the drawing; a corner drag sizes a raised bed, its inputs and the plan follow', async () => {
  const page = await open(GARDEN);
  await toggleEditor(page);
  await page.waitForSelector(bed('bed0'));
  assert.equal(await page.$$eval('#layoutOut .pv-area', (els) => els.length), 0, 'the drawing is replaced');
  assert.ok(await page.evaluate(() => document.body.classList.contains('av-planner-bed-edit')));
  assert.equal(await page.textContent('#avPlannerToolbar .av-tb-status'), 'Postavitev gred: premik · obračanje · velikost');
  assert.ok(await page.isDisabled('#avPlannerToolbar .av-tb-add'));
  assert.equal(await page.textContent('[data-tool="bedEditor"]'), '✓ Končaj urejanje');

  // the raised bed's default place: x = 400 + 80, y = 40; select it, then its SE corner to 143 × 198
  await page.click(`${bed('bed0')} .be-body`);
  await page.waitForSelector(`${bed('bed0')} [data-handle="se"]`);
  await page.locator(`${bed('bed0')} [data-handle="se"]`).scrollIntoViewIfNeeded();
  await drag(page, await client(page, 480 + 120, 40 + 200), await client(page, 480 + 143, 40 + 198));
  const doc = await storedDoc(page);
  assert.deepEqual([doc.beds[0].w, doc.beds[0].l], [145, 200]);
  assert.deepEqual(doc.avRaisedSpatial.bed0, { x: 480, y: 40, w: 145, l: 200, rot: 0 });
  assert.match(await page.textContent(`${bed('bed0')} title`), /^#1 · Visoka greda · 145 × 200 cm · \d+ rastlin/);

  // the keyboard: arrows move the focused bed by 5 cm (50 with Shift), ] turns it by 15°
  await page.focus(bed('bed0'));
  for (const key of ['ArrowRight', 'ArrowRight', 'Shift+ArrowDown', 'BracketRight']) await page.keyboard.press(key);
  assert.deepEqual((await storedDoc(page)).avRaisedSpatial.bed0, { x: 490, y: 90, w: 145, l: 200, rot: 15 });

  await toggleEditor(page);
  await page.waitForSelector('#layoutOut .pv-area[data-key="bed0"]');
  assert.deepEqual(await planned(page, 'bed0'), [145, 200]);
  if (await page.isHidden('.input-col')) await page.click('#av11041SetupToggle');
  assert.deepEqual(await page.$$eval('#bed0 input[data-f="w"], #bed0 input[data-f="l"]', (els) => els.map((e) => e.value)), ['145', '200']);

  // a size typed in the card while the editor is open is what the editor shows (and keeps)
  await page.click('.av-drawer-close');
  await toggleEditor(page);
  await page.waitForSelector(bed('bed0'));
  await page.click('#av11041SetupToggle');
  await page.fill('#bed0 input[data-f="w"]', '160');
  await page.press('#bed0 input[data-f="w"]', 'Tab');
  await page.waitForFunction(() => document.querySelector('#avBedEditor [data-bed-key="bed0"] title')?.textContent.includes('160 × 200 cm'));
  await page.click('.av-drawer-close');
  await toggleEditor(page);
  assert.equal((await storedDoc(page)).beds[0].w, 160);
  await ctx.assertClean(page);
});

test('a moved ground bed is the manual layout until the division changes; finishing again restores it; Ctrl+Z undoes a move', async () => {
  const page = await open(GARDEN);
  assert.ok(!(await notes(page)).includes(NOTE));
  await toggleEditor(page);
  await page.waitForSelector(bed('ground2'));
  // ground2 stands at x 220 (180 wide); pushed 100 cm right it stops at 400 − 180 = 220, so push it down instead: l 300 fills the plot,
  // so first make it shorter from the south edge, then move it
  await page.click(`${bed('ground2')} .be-body`);
  await drag(page, await client(page, 220 + 90, 300), await client(page, 220 + 90, 200));
  await drag(page, await client(page, 220 + 90, 100), await client(page, 220 + 90 + 300, 100 + 500));
  let doc = await storedDoc(page);
  assert.deepEqual(doc.avGroundSpatial.beds.ground2, { x: 220, y: 100, w: 180, l: 200, rot: 0 }, 'stopped at the plot edges');
  assert.equal(doc.avGroundSpatial.active, true);

  // Ctrl+Z undoes the move, Ctrl+Shift+Z brings it back
  await page.keyboard.press('Control+z');
  assert.deepEqual((await storedDoc(page)).avGroundSpatial.beds.ground2, { x: 220, y: 0, w: 180, l: 200, rot: 0 });
  await page.waitForFunction(() => document.querySelector('#avBedEditor [data-bed-key="ground2"]')?.getAttribute('transform') === 'translate(220 0)');
  await page.keyboard.press('Control+Shift+z');
  assert.deepEqual((await storedDoc(page)).avGroundSpatial.beds.ground2, { x: 220, y: 100, w: 180, l: 200, rot: 0 });

  await toggleEditor(page);
  await page.waitForSelector('#layoutOut .pv-area[data-key="ground2"]');
  assert.deepEqual(await notes(page), [NOTE], 'after closing');
  assert.deepEqual(await planned(page, 'ground2'), [220, 100, 180, 200]);

  // a wider path changes the ground signature: the rule-made division again
  if (await page.isHidden('.input-col')) await page.click('#av11041SetupToggle');
  await page.fill('#groundPathX', '50');
  await page.press('#groundPathX', 'Tab');
  await page.waitForFunction(async () => {
    const { lastPlan } = await import('/js/core/state.js');
    return lastPlan?.layout.containers.find((c) => c.key === 'ground2')?.grid.x === 225;
  });
  // the drawing follows the plan
  await page.waitForFunction((note) => ![...document.querySelectorAll('#layoutOut .pv-note')].some((e) => e.textContent === note), NOTE);
  assert.deepEqual(await notes(page), [], 'the division changed');
  await page.click('.av-drawer-close');

  // reopening shows the stored arrangement; finishing re-applies it under the new division
  await toggleEditor(page);
  await page.waitForSelector(bed('ground2'));
  assert.equal(await page.getAttribute(bed('ground2'), 'transform'), 'translate(220 100)');
  await toggleEditor(page);
  await page.waitForSelector('#layoutOut .pv-area[data-key="ground2"]');
  assert.deepEqual(await notes(page), [NOTE], 'after finishing again');
  doc = await storedDoc(page);
  assert.ok(doc.avGroundSpatial.signature.includes('~50~'), doc.avGroundSpatial.signature);

  // the automatic grid again
  await page.click('[data-tool="restoreGrid"]');
  await page.waitForFunction(async () => {
    const { lastPlan } = await import('/js/core/state.js');
    return lastPlan?.layout.containers.find((c) => c.key === 'ground2')?.grid.y === 0;
  });
  doc = await storedDoc(page);
  assert.deepEqual([doc.avGroundSpatial, doc.avRaisedSpatial], [{ owner: 'planner-layout-editor-v1631', active: false, signature: '', beds: {} }, {}]);
  await ctx.assertClean(page);
});

test('a bed turned by dragging its handle snaps to 15°; stored junk is repaired on load', async () => {
  const page = await open({
    ...GARDEN,
    avRaisedSpatial: { bed0: { x: -40, y: 'a', w: 5, l: 150, rot: 370 }, bed7: { x: 1, y: 1, w: 100, l: 100 }, junk: 3 },
    avGroundSpatial: { owner: 'planner-layout-editor-v1631', active: true, signature: 'x', beds: { ground1: { x: NaN, w: 'wide' } } },
  });
  await toggleEditor(page);
  await page.waitForSelector(bed('bed0'));
  // the stored place repaired to x 0, y 0, rot 10; the size is the bed's own (120 × 200)
  assert.match(await page.getAttribute(bed('bed0'), 'transform'), /^translate\(0 0\) rotate\(10 /);
  await page.click(`${bed('bed0')} .be-body`);
  await page.locator(`${bed('bed0')} [data-handle="rot"]`).scrollIntoViewIfNeeded();
  const box = await page.locator(`${bed('bed0')} [data-handle="rot"]`).boundingBox();
  // the bed's centre in the plan, then a point 100° clockwise from straight up
  const c = await page.evaluate(() => {
    const g = document.querySelector('#avBedEditor [data-bed-key="bed0"] .be-body');
    const r = g.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  const a = (100 * Math.PI) / 180;
  await drag(page, { x: box.x + box.width / 2, y: box.y + box.height / 2 }, { x: c.x + 150 * Math.sin(a), y: c.y - 150 * Math.cos(a) });
  assert.equal((await storedDoc(page)).avRaisedSpatial.bed0.rot, 105);
  assert.deepEqual(Object.keys((await storedDoc(page)).avRaisedSpatial), ['bed0'], 'positions of beds that do not exist go');

  // zoom: ±20 % in steps, fit to the view within 60 … 140 %; the canvas follows
  const zoom = () => page.textContent('#av1634EditorZoomValue');
  const width = () => page.$eval('#avBedEditor .be-svg', (el) => Number(el.getAttribute('width')));
  const before = await width();
  await page.click('#avBedEditor [data-action="av1634EditorZoom"][data-step="0.2"]');
  assert.equal(await zoom(), '120 %');
  assert.equal(await width(), Math.round(before * 1.2));
  await page.click('#avBedEditor [data-action="av1634EditorZoom"][data-step="fit"]');
  const fit = Number((await zoom()).replace(' %', ''));
  assert.ok(fit >= 60 && fit <= 140, String(fit));

  // a language change redraws the open editor
  await page.click('#langSwitch [data-l="mat"]');
  await page.waitForFunction(() => document.querySelector('#avBedEditor .be-title')?.textContent === '🧭 Uređivanje rasporeda gredica');
  assert.match(await page.textContent(`${bed('bed0')} title`), /^#1 · Visoka gredica · 120 × 200 cm · \d+ (biljka|biljke|biljaka)$/);
  assert.equal(await page.textContent('[data-tool="bedEditor"]'), '✓ Završi uređivanje');
  await ctx.assertClean(page);
});

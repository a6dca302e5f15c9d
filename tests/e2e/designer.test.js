// The garden plan tab in the real page: adding from the toolbar by click and by
// drag (nothing when dropped outside the plan), the summary line, the contents
// panel and its stored groundContent across a reload, moves at zoom 1 and 2,
// a resize that saves once, a double-click bend, plant chips onto a vegetable
// zone and a lawn, and stored markup in labels shown as text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored, countWrites } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1280, height: 900 } });
const LS_KEY = 'vrtniPlaner_v1';

async function open(storage) {
  const page = await ctx.openPage(null, { storage });
  await page.addInitScript(countWrites, LS_KEY);
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.click('#tab-design');
  await page.waitForSelector('#dzSvg');
  // the gestures below press on the canvas where it is shown
  await page.evaluate(() => document.getElementById('designOut').scrollIntoView());
  return page;
}

const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));

// The screen point of a plot point (metres), read from the canvas as drawn.
async function screenAt(page, x, y) {
  return page.evaluate(([mx, my]) => {
    const svg = document.getElementById('dzSvg');
    const r = svg.getBoundingClientRect();
    const vb = svg.viewBox.baseVal;
    const S = Number(svg.dataset.scale);
    return { x: r.left + ((mx * S - vb.x) * r.width) / vb.width, y: r.top + ((my * S - vb.y) * r.height) / vb.height };
  }, [x, y]);
}

async function dragPlot(page, from, to, steps = 12) {
  const a = await screenAt(page, from[0], from[1]);
  const b = await screenAt(page, to[0], to[1]);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps });
  await page.mouse.up();
}

const zonesOf = (doc) => doc.designZones.map((z) => ({ id: z.id, x: z.x, y: z.y, w: z.w, l: z.l }));
const waitDrawn = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

async function openMenu(page, id) {
  await page.click(`[data-dz="menu"][data-menu="${id}"]`);
}

test('toolbar items are added at the centre by a click, where dropped by a drag, and not at all outside the plan', async () => {
  const page = await open();
  await openMenu(page, 'shapes');
  await page.click('[data-dz-add][data-shape="rect"]');
  await openMenu(page, 'shapes');
  // dragged to the plot point (4.5, 3.5): the 3 × 2 box centred there
  const btn = await page.locator('[data-dz-add][data-shape="rect"]').boundingBox();
  const target = await screenAt(page, 4.5, 3.5);
  await page.mouse.move(btn.x + 10, btn.y + 10);
  await page.mouse.down();
  await page.mouse.move(target.x, target.y, { steps: 10 });
  await page.mouse.up();
  // dropped on the summary line: nothing
  await openMenu(page, 'objects');
  const house = await page.locator('[data-dz-add][data-kind="house"]').boundingBox();
  const outside = await page.locator('[data-dz-summary]').boundingBox();
  await page.mouse.move(house.x + 10, house.y + 10);
  await page.mouse.down();
  await page.mouse.move(outside.x + 20, outside.y + 5, { steps: 10 });
  await page.mouse.up();
  const doc = await storedDoc(page);
  assert.deepEqual(zonesOf(doc), [{ id: 'z1', x: 2.5, y: 2, w: 3, l: 2 }, { id: 'z2', x: 3, y: 2.5, w: 3, l: 2 }]);
  assert.deepEqual(doc.designObjects, []);
  assert.equal(await page.textContent('[data-dz-summary]'), '📐 Skupna površina: 48.0 m² · 🥕 Zelenjava (zemlja): 12 m²');
  await ctx.assertClean(page);
});

test('the contents panel sets plants of a zone; they are stored in groundContent and survive a reload', async () => {
  const page = await open({ [LS_KEY]: { designZones: [{ id: 'z1', type: 'veg', shape: 'rect', x: 1, y: 1, w: 2, l: 1, label: '', rot: 0 }], dzSeq: 2 } });
  const p = await screenAt(page, 1.5, 1.8);
  await page.mouse.click(p.x, p.y);
  await page.selectOption('[data-dz-ref="cropPick"]', 'paradiznik');
  await page.click('[data-dz="cropAdd"]');
  await page.click('[data-dz="cropAdd"]');
  await page.selectOption('[data-dz-ref="cropPick"]', 'bazilika');
  await page.click('[data-dz="cropAdd"]');
  assert.deepEqual((await storedDoc(page)).groundContent, { z1: { paradiznik: 2, bazilika: 1 } });
  // a paradižnik needs 45 × 80 cm, bazilika 25 × 32 cm: 2 × 0.36 + 0.08 = 0.80 m² of 2 m² (40 %)
  assert.match(await page.textContent('.dz-status'), /📐 3 rastlin · potrebujejo ~0\.80 m² od 2\.00 m² \(~40%\)/);
  await page.fill('[data-dz-input="qty"][data-crop="bazilika"]', '0');
  await page.press('[data-dz-input="qty"][data-crop="bazilika"]', 'Enter');
  await page.waitForFunction(() => !document.querySelector('[data-crop-row="bazilika"]'));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.click('#tab-design');
  await page.waitForSelector('#dzSvg');
  await page.evaluate(() => document.getElementById('designOut').scrollIntoView());
  const q = await screenAt(page, 1.5, 1.8);
  await page.mouse.click(q.x, q.y);
  assert.equal(await page.inputValue('[data-dz-input="qty"][data-crop="paradiznik"]'), '2');
  assert.equal(await page.locator('[data-crop-row]').count(), 1);
  assert.deepEqual((await storedDoc(page)).groundContent, { z1: { paradiznik: 2 } });
  await ctx.assertClean(page);
});

test('bad neighbours in a zone are named with what to do; a linked zone opens its area dialog for the fixes', async () => {
  const zone = { id: 'z1', type: 'veg', shape: 'rect', x: 1, y: 1, w: 2, l: 2, label: 'Njiva', rot: 0 };
  const doc = { designZones: [zone], dzSeq: 2, groundContent: { z1: { paradiznik: 2, krompir: 2 } }, crops: { paradiznik: 0, krompir: 0 } };
  for (const linked of [false, true]) {
    const page = await open({ [LS_KEY]: { ...doc, designToPlanner: linked } });
    const p = await screenAt(page, 1.5, 2.5);
    await page.mouse.click(p.x, p.y);
    await page.waitForSelector('.dz-fixes li');
    assert.deepEqual(await page.$$eval('.dz-fixes li', (els) => els.map((e) => e.textContent.trim())),
      ['⛔ Paradižnik in Krompir si ne ustrezata: razmakni ju, premakni enega v drugo gredo ali zmanjšaj količino.']);
    if (!linked) {
      assert.equal(await page.locator('.dz-contents [data-action="showBedInfo"]').count(), 0);
      assert.match(await page.textContent('.dz-contents'), /ko je načrt povezan z načrtovalnikom/);
    } else {
      await page.click('.dz-contents [data-action="showBedInfo"][data-key="z1"]');
      await page.waitForSelector('#bedModal .bi-crop');
      assert.equal(await page.locator('#bedModal .bi-crop').count(), 2);
    }
    await ctx.assertClean(page);
  }
});

test('a zone moves by the pointer travel at zoom 1 and 2; a resize saves once; a moved zone stops at the plot edge', async () => {
  const page = await open({ [LS_KEY]: { designZones: [{ id: 'z1', type: 'grass', shape: 'rect', x: 2.5, y: 2, w: 3, l: 2, label: '', rot: 0 }], dzSeq: 2 } });
  await dragPlot(page, [3, 2.5], [4, 3]);
  assert.deepEqual(zonesOf(await storedDoc(page)), [{ id: 'z1', x: 3.5, y: 2.5, w: 3, l: 2 }]);
  for (let i = 0; i < 5; i++) await page.click('[data-dz="zoom"][data-step="1"]');
  assert.equal(await page.textContent('[data-dz-zoom]'), '200%');
  await page.evaluate(() => document.querySelector('[data-dz-frame]').scrollIntoView({ block: 'start' }));
  await dragPlot(page, [3.75, 2.75], [2.75, 3.25]);
  assert.deepEqual(zonesOf(await storedDoc(page)), [{ id: 'z1', x: 2.5, y: 3, w: 3, l: 2 }]);
  await page.click('[data-dz="zoom"][data-step="0"]');
  await page.evaluate(() => document.querySelector('[data-dz-frame]').scrollIntoView({ block: 'start' }));
  await dragPlot(page, [3, 4], [0.2, 4]);
  assert.deepEqual(zonesOf(await storedDoc(page)).map((z) => z.x), [0]);
  // the selected zone's south-east handle, dragged 1 m right and 0.5 m down in 30 steps
  await waitDrawn(page);
  const writes = await page.evaluate(() => window.__docWrites);
  await dragPlot(page, [3, 5], [4, 5.5], 30);
  const doc = await storedDoc(page);
  assert.deepEqual(zonesOf(doc), [{ id: 'z1', x: 0, y: 3, w: 4, l: 2.5 }]);
  assert.equal(await page.evaluate(() => window.__docWrites) - writes, 1);
  await ctx.assertClean(page);
});

test('one double-click on a custom path inserts exactly one bend where it was clicked', async () => {
  const page = await open({ [LS_KEY]: {
    designZones: [{ id: 'z1', type: 'path', shape: 'rect', x: 2.5, y: 2.6, w: 3, l: 0.8, label: '', rot: 0, pathForm: 'custom', pathWidth: 0.55, pathPoints: [[0.1, 0.5], [0.55, 0.5], [0.9, 0.5]] }],
    dzSeq: 2,
  } });
  const p = await screenAt(page, 3.4, 3.0);
  await page.mouse.dblclick(p.x, p.y);
  const pts = (await storedDoc(page)).designZones[0].pathPoints;
  assert.equal(pts.length, 4, JSON.stringify(pts));
  assert.ok(Math.abs(pts[1][0] - 0.3) < 0.01 && Math.abs(pts[1][1] - 0.5) < 0.02, JSON.stringify(pts));
  assert.deepEqual([pts[0], pts[2], pts[3]], [[0.1, 0.5], [0.55, 0.5], [0.9, 0.5]]);
  await ctx.assertClean(page);
});

test('a plant chip dropped on a vegetable zone adds one plant; on a lawn nothing', async () => {
  const page = await open({ [LS_KEY]: {
    crops: { paradiznik: 0 },
    designZones: [
      { id: 'z1', type: 'veg', shape: 'rect', x: 0.5, y: 0.5, w: 3, l: 2, label: '', rot: 0 },
      { id: 'z2', type: 'grass', shape: 'rect', x: 4.5, y: 0.5, w: 3, l: 2, label: '', rot: 0 },
    ],
    dzSeq: 3,
  } });
  for (const at of [[2, 1.5], [6, 1.5]]) {
    await openMenu(page, 'plants');
    const chip = await page.locator('[data-dz-crop="paradiznik"]').boundingBox();
    const to = await screenAt(page, at[0], at[1]);
    await page.mouse.move(chip.x + 8, chip.y + 8);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 10 });
    await page.mouse.up();
    await openMenu(page, 'plants');
  }
  assert.deepEqual((await storedDoc(page)).groundContent, { z1: { paradiznik: 1 } });
  await ctx.assertClean(page);
});

test('labels and names stored with markup are shown as text', async () => {
  const label = '<img src=x onerror="window.__pwned=1"><b>Greda</b>';
  const page = await open({ [LS_KEY]: {
    designZones: [{ id: 'z1', type: 'veg', shape: 'rect', x: 1, y: 1, w: 3, l: 2, label, rot: 0 }],
    designObjects: [{ id: 'o1', kind: 'bench', x: 6, y: 4, size: 1.2, label, rot: 0 }],
    dzSeq: 2, doSeq: 2,
  } });
  const texts = await page.$$eval('#dzSvg text', (els) => els.map((e) => e.textContent));
  assert.ok(texts.some((t) => t.includes(`${label} · 6 m²`)), texts.join(' | '));
  assert.ok(texts.includes(label), texts.join(' | '));
  assert.equal(await page.locator('#dzSvg b, #dzSvg img, #designOut img').count(), 0);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  await ctx.assertClean(page);
});

test('Ctrl+Z and Ctrl+Y undo and redo a gesture as one step; arrows nudge the selection, Delete removes it', async () => {
  const page = await open({ [LS_KEY]: { designZones: [{ id: 'z1', type: 'grass', shape: 'rect', x: 2.5, y: 2, w: 3, l: 2, label: '', rot: 0 }], dzSeq: 2 } });
  await dragPlot(page, [3, 2.5], [4, 3], 20);
  assert.deepEqual(zonesOf(await storedDoc(page)), [{ id: 'z1', x: 3.5, y: 2.5, w: 3, l: 2 }]);
  await page.keyboard.press('Control+z');
  assert.deepEqual(zonesOf(await storedDoc(page)), [{ id: 'z1', x: 2.5, y: 2, w: 3, l: 2 }]);
  await page.keyboard.press('Control+y');
  assert.deepEqual(zonesOf(await storedDoc(page)), [{ id: 'z1', x: 3.5, y: 2.5, w: 3, l: 2 }]);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Shift+ArrowDown');
  assert.deepEqual(zonesOf(await storedDoc(page)), [{ id: 'z1', x: 3.45, y: 3, w: 3, l: 2 }]);
  await page.keyboard.press('Delete');
  assert.deepEqual((await storedDoc(page)).designZones, []);
  await page.keyboard.press('Control+z');
  assert.deepEqual(zonesOf(await storedDoc(page)), [{ id: 'z1', x: 3.45, y: 3, w: 3, l: 2 }]);
  await ctx.assertClean(page);
});

test('handles: a rotation snaps to 5°, a west resize keeps the east side, the secondary button does nothing', async () => {
  const page = await open({ [LS_KEY]: {
    designZones: [{ id: 'z1', type: 'grass', shape: 'rect', x: 2.5, y: 2, w: 3, l: 2, label: '', rot: 0 }],
    designObjects: [{ id: 'o1', kind: 'house', x: 4, y: 4.5, size: 3.2, w: 3.2, l: 2.4, rot: 0, label: '' }],
    dzSeq: 2, doSeq: 2,
  } });
  await page.evaluate(() => document.querySelector('[data-dz-frame]').scrollIntoView({ block: 'start' }));
  // a right-button drag over the zone: nothing moves, nothing is written
  const writes = await page.evaluate(() => window.__docWrites);
  const a = await screenAt(page, 3, 2.5);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down({ button: 'right' });
  await page.mouse.move(a.x + 80, a.y + 40, { steps: 5 });
  await page.mouse.up({ button: 'right' });
  assert.equal(await page.evaluate(() => window.__docWrites), writes);
  // select the zone, then drag its rotation handle (16 px above the top edge's centre) to the right
  await page.mouse.click(a.x, a.y);
  await page.waitForSelector('[data-zone-id="z1"] [data-role="rotate"]');
  const top = await screenAt(page, 4, 2);
  const right = await screenAt(page, 7, 3.05);
  await page.mouse.move(top.x, top.y - 16);
  await page.mouse.down();
  await page.mouse.move(right.x, right.y, { steps: 8 });
  await page.mouse.up();
  assert.equal((await storedDoc(page)).designZones[0].rot, 90);
  // the house: selected by its body, then its west handle dragged to x = 1
  const body = await screenAt(page, 4.8, 5.2);
  await page.mouse.click(body.x, body.y);
  await page.waitForSelector('[data-object-id="o1"] [data-role="resize"][data-edge="w"]');
  await dragPlot(page, [2.4, 4.5], [1, 4.5], 10);
  const house = (await storedDoc(page)).designObjects[0];
  assert.deepEqual([house.x, house.y, house.w, house.l], [3.3, 4.5, 4.6, 2.4]);
  await ctx.assertClean(page);
});

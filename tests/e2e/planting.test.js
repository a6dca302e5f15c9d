// The planting view: brush strokes and erasing over the planting grid, dragging,
// dropping and deleting single plants, zoom, an automatic bed turned into a freely
// placed one by a click, the workspace form with its drawer, and user text shown
// as text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';
import { area, cellPoint, stroke, openPlantPicker } from './planting-helpers.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

// Start-up is over (it leaves the page where it is).
async function ready(page) {
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
}

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage } : {});
  await ready(page);
  return page;
}

async function reload(page) {
  await page.reload();
  await ready(page);
}

// The stored document once the page has written what it had to save.
const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));
const plantsIn = (page, key) => page.$$eval(`${area(key)} .pv-plant`, (els) => els.map((e) => e.dataset.cropId));

test('a brush stroke plants the cells on its line with their slots and centres; painting the same cells again adds nothing', async () => {
  // a 120 × 100 cm bed the user emptied; lettuce (25 × 25 cm) gives a 4 × 4 grid
  const page = await open({
    [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: { solata: 0, paradiznik: 0 }, placed: { bed0: [] } },
  });
  await openPlantPicker(page);
  await page.click('#avPlantPicker [data-pick="solata"]');
  assert.equal(await page.isHidden('#avPlantPicker'), true);
  assert.equal(await page.textContent('#avPlannerToolbar .av-tb-status'), 'Sajenje: Solata. Povleci po mreži.');
  assert.equal(await page.locator(`${area('bed0')} .pv-cell`).count(), 16);
  assert.equal(await page.getAttribute(`${area('bed0')} .pv-grid-cap`, 'class'), 'pv-grid-cap');

  // one move from (0, 0) to (3, 1): round(i / 3) puts (1, 0) and (2, 1) between them
  const at = await cellPoint(page, 'bed0', 4, 4);
  await stroke(page, [at(0, 0), at(3, 1)]);
  await page.waitForFunction(() => document.querySelectorAll('#layoutOut .pv-area[data-key="bed0"] .pv-plant').length === 4);
  const placed = (await storedDoc(page)).placed.bed0;
  assert.deepEqual(placed.map((p) => [p.id, p.fx, p.fy, p.slot]), [
    ['solata', 0.125, 0.125, 'solata@0:0'],
    ['solata', 0.375, 0.125, 'solata@1:0'],
    ['solata', 0.625, 0.375, 'solata@2:1'],
    ['solata', 0.875, 0.375, 'solata@3:1'],
  ]);
  assert.ok(placed.every((p) => p.visualRadius > 0));
  assert.deepEqual((await storedDoc(page)).beds[0].content, { solata: 4 });

  const again = await cellPoint(page, 'bed0', 4, 4); // the chips of the placed crops came in above
  await stroke(page, [again(3, 1), again(0, 0)]);
  assert.equal((await storedDoc(page)).placed.bed0.length, 4, 'occupied cells stay as they are');
  await page.click('#avPlannerToolbar [data-action="avFinishBrush"]');
  assert.equal(await page.locator('#layoutOut .pv-cell').count(), 0);
  assert.deepEqual((await storedDoc(page)).plannerBrush, { mode: 'off', cropId: 'solata' });
  await ctx.assertClean(page);
});

test('erasing every plant of a raised bed leaves it empty, also after a reload, while the crop keeps its quantity', async () => {
  const page = await open({ [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: { solata: 0 } } });
  assert.ok((await plantsIn(page, 'bed0')).length > 0);
  await page.click('#avPlannerToolbar [data-action="avStartErase"]');
  assert.ok((await page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent))).includes('Brisanje: povleci po vidni mreži.'));
  // erase grid without a crop: clamp(round(w / 35), 4, 18) × clamp(round(l / 35), 4, 18) = 4 × 4
  // (the brush crop of an earlier choice would set it; here there is none)
  assert.equal(await page.locator(`${area('bed0')} .pv-cell`).count(), 16);
  const at = await cellPoint(page, 'bed0', 4, 4);
  await stroke(page, [at(0, 0), at(3, 0), at(3, 1), at(0, 1), at(0, 2), at(3, 2), at(3, 3), at(0, 3)]);
  await page.waitForFunction(() => document.querySelectorAll('#layoutOut .pv-area[data-key="bed0"] .pv-plant').length === 0);
  let doc = await storedDoc(page);
  assert.deepEqual([doc.placed.bed0, doc.beds[0].content, doc.crops], [[], null, { solata: 0 }]);

  await reload(page);
  assert.deepEqual(await plantsIn(page, 'bed0'), []);
  assert.match(await page.textContent('[data-card="bed0"] .pv-sub'), / 0 rastlin · /);
  doc = await storedDoc(page);
  assert.deepEqual([doc.placed.bed0, doc.plannerBrush.mode], [[], 'erase']);
  await ctx.assertClean(page);
});

test('a dragged plant moves alone and is saved; a chip dropped on a pot adds one plant; single-plant deletion removes one', async () => {
  const page = await open({
    [LS_KEY]: {
      groundW: '0',
      beds: [{ kind: 'raised', w: 200, l: 100, h: 40 }],
      pots: [{ shape: 'round', d: 40, h: 30, c: 1 }],
      crops: { solata: 0, bazilika: 0 },
      placed: { bed0: [{ id: 'solata', fx: 0.25, fy: 0.25 }, { id: 'bazilika', fx: 0.75, fy: 0.75 }], 'pot0#0': [] },
    },
  });
  await page.locator(area('bed0')).scrollIntoViewIfNeeded();
  const box = await page.locator(`${area('bed0')} .pv-hit`).boundingBox();
  const pt = (fx, fy) => ({ x: box.x + fx * box.width, y: box.y + fy * box.height });
  await page.mouse.move(pt(0.25, 0.25).x, pt(0.25, 0.25).y);
  await page.mouse.down();
  for (const f of [0.3, 0.4, 0.5]) await page.mouse.move(pt(f, f).x, pt(f, f).y);
  await page.mouse.up();
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('vrtniPlaner_v1')).placed.bed0[0].fx > 0.45);
  let placed = (await storedDoc(page)).placed.bed0;
  assert.ok(Math.abs(placed[0].fx - 0.5) < 0.01 && Math.abs(placed[0].fy - 0.5) < 0.01, JSON.stringify(placed[0]));
  assert.deepEqual(placed[1], { id: 'bazilika', fx: 0.75, fy: 0.75, visualRadius: placed[1].visualRadius });

  // the basil chip onto the pot: one plant where it was dropped, kept 4 % inside the edge.
  // The chip is pressed with the palette in the middle of the window; once the drag has
  // started, the pot is brought to the middle (away from the edges where a chip drag
  // scrolls the page) and the drop point is read there.
  const centre = (sel) => page.locator(sel).evaluate((el) => el.scrollIntoView({ block: 'center' }));
  await centre('#layoutOut .pv-chip[data-palette="bazilika"]');
  const chip = await page.locator('#layoutOut .pv-chip[data-palette="bazilika"]').boundingBox();
  await page.mouse.move(chip.x + 10, chip.y + 10);
  await page.mouse.down();
  await page.mouse.move(chip.x + 40, chip.y + 40);
  await centre(`${area('pot0#0')} .pv-hit`);
  const pot = await page.locator(`${area('pot0#0')} .pv-hit`).boundingBox();
  await page.mouse.move(pot.x + 1, pot.y + pot.height / 2);
  await page.mouse.up();
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('vrtniPlaner_v1')).placed['pot0#0'].length === 1);
  const dropped = (await storedDoc(page)).placed['pot0#0'][0];
  assert.deepEqual([dropped.id, dropped.fx], ['bazilika', 0.04]);
  assert.ok(Math.abs(dropped.fy - 0.5) < 0.03);

  // the × of the plant under the pointer removes it
  await page.hover(`${area('bed0')} .pv-plant[data-crop-id="bazilika"] .pv-mark`);
  assert.equal(await page.textContent('#pvTip'), 'Bazilika');
  await page.click(`${area('bed0')} .pv-remove`);
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('vrtniPlaner_v1')).placed.bed0.length === 1);
  placed = (await storedDoc(page)).placed.bed0;
  assert.deepEqual([placed.map((p) => p.id), (await storedDoc(page)).beds[0].content], [['solata'], { solata: 1 }]);

  await page.click('#avPlannerToolbar [data-action="av187ToggleSingleDelete"]');
  assert.equal(await page.textContent('#avPlannerToolbar [data-action="av187ToggleSingleDelete"]'), 'Končaj brisanje');
  await page.click(`${area('bed0')} .pv-plant[data-crop-id="solata"] .pv-mark`);
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('vrtniPlaner_v1')).placed.bed0.length === 0);
  assert.equal((await storedDoc(page)).beds[0].content, null);
  assert.ok((await page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent))).includes('Rastlina je odstranjena.'));
  await page.keyboard.press('Escape');
  assert.equal(await page.textContent('#avPlannerToolbar [data-action="av187ToggleSingleDelete"]'), '🖱️ Izbriši rastlino');
  await ctx.assertClean(page);
});

test('deleting a plant lowers its wanted count and says so; the crop list follows', async () => {
  const tomatoes = [0.25, 0.5, 0.75].map((fx) => ({ id: 'paradiznik', fx, fy: 0.5 }));
  const page = await open({
    [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }], crops: { paradiznik: 3 }, placed: { bed0: tomatoes } },
  });
  await page.click('#avPlannerToolbar [data-action="av187ToggleSingleDelete"]');
  await page.locator(area('bed0')).scrollIntoViewIfNeeded();
  await page.click(`${area('bed0')} .pv-plant:nth-child(2) .pv-mark`);
  await page.waitForFunction(() => [...document.querySelectorAll('#toastHost .toast')].some((t) => t.textContent === 'Paradižnik: želeno število je zdaj 2.'));
  assert.deepEqual((await storedDoc(page)).crops, { paradiznik: 2 });
  assert.equal(await page.inputValue('#cropList [data-crop="paradiznik"] .crop-qty'), '2');
  assert.deepEqual(await plantsIn(page, 'bed0'), ['paradiznik', 'paradiznik']);
  await ctx.assertClean(page);
});

test('zoom stays between 60 % and 260 %, scales the drawings and is stored', async () => {
  const page = await open({ [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }], crops: { solata: 0 } } });
  const width = () => page.$eval('[data-card="bed0"] svg', (s) => Number(s.getAttribute('width')));
  const base = await width();
  const plus = '#layoutOut [data-action="zoomLayout"][data-d="1"]';
  const minus = '#layoutOut [data-action="zoomLayout"][data-d="-1"]';
  for (let i = 0; i < 8; i++) await page.click(plus);
  assert.deepEqual([await page.textContent('#layoutZoomValue'), await page.isDisabled(plus)], ['260 %', true]);
  assert.equal((await storedDoc(page)).layoutZoom, 2.6);
  assert.ok(Math.abs((await width()) - base * 2.6) < 0.2);
  assert.equal(await page.evaluate(async () => (await import('/js/planner/planting/workspace-view.js')).zoomLayout(1)), 2.6);
  for (let i = 0; i < 10; i++) if (!(await page.isDisabled(minus))) await page.click(minus);
  assert.deepEqual([await page.textContent('#layoutZoomValue'), (await storedDoc(page)).layoutZoom], ['60 %', 0.6]);
  await reload(page);
  assert.equal(await page.textContent('#layoutZoomValue'), '60 %');
  await page.click('#layoutOut [data-action="zoomLayout"][data-d="0"]');
  assert.deepEqual([await page.textContent('#layoutZoomValue'), (await storedDoc(page)).layoutZoom], ['100 %', 1]);
  await ctx.assertClean(page);
});

test('a click on a plant of an automatic bed turns the bed into a freely placed one with its counts fixed', async () => {
  const page = await open({ [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }], crops: { solata: 0, bazilika: 0 } } });
  const drawn = await plantsIn(page, 'bed0');
  assert.ok(drawn.length > 2);
  assert.doesNotMatch(await page.textContent('[data-card="bed0"] .pv-sub'), /✏️/);
  await page.locator(area('bed0')).scrollIntoViewIfNeeded();
  const plant = await page.locator(`${area("bed0")} .pv-plant:nth-child(2) .pv-mark`).boundingBox();
  await page.mouse.click(plant.x + plant.width / 2, plant.y + plant.height / 2);
  await page.waitForFunction(() => !!JSON.parse(localStorage.getItem('vrtniPlaner_v1')).placed.bed0);
  const doc = await storedDoc(page);
  assert.deepEqual(doc.placed.bed0.map((p) => p.id), drawn);
  const counts = {};
  for (const id of drawn) counts[id] = (counts[id] || 0) + 1;
  assert.deepEqual(doc.beds[0].content, counts);
  assert.match(await page.textContent('[data-card="bed0"] .pv-sub'), /✏️/);
  assert.deepEqual(await plantsIn(page, 'bed0'), drawn);
  await ctx.assertClean(page);
});

test('the workspace form: the input column moves into the drawer, the setup toggle opens and closes it', async () => {
  const page = await open();
  // inline: the toggle hides the column, and the choice outlives a reload
  await page.click('#av11041SetupToggle');
  assert.equal(await page.isHidden('.input-col'), true);
  assert.equal(await page.evaluate(() => localStorage.getItem('brinel_setup_sidebar_collapsed_v11041')), '1');
  await reload(page);
  assert.equal(await page.textContent('#av11041SetupToggle'), '▶ Prikaži nastavitve');
  await page.click('#av11041SetupToggle');
  assert.equal(await page.evaluate(() => localStorage.getItem('brinel_setup_sidebar_collapsed_v11041')), '0');

  // the first plan, made while working in the column: the drawer opens with it
  await page.click('[data-action="addBed"]');
  await page.click('#cropList [data-crop="solata"] .crop-tick');
  await page.waitForSelector('body.av-planner-focus #avPlannerDrawer:not([hidden]) #avDrawerMount .input-col');
  assert.equal(await page.textContent('#av11041SetupToggle'), '◀ Skrij nastavitve');
  await page.click('#avPlannerDrawer .av-drawer-close');
  assert.equal(await page.isHidden('#avPlannerDrawer'), true);
  await page.click('#avPlannerToolbar [data-action="avOpenSettings"]');
  assert.equal(await page.isVisible('#avDrawerMount .input-col #cropList'), true);
  await page.click('#av11041SetupToggle');
  assert.equal(await page.isHidden('#avPlannerDrawer'), true);
  // a later start is in the workspace form at once, with the drawer closed
  await reload(page);
  assert.deepEqual(await page.evaluate(() => [
    document.body.classList.contains('av-planner-focus'),
    !!document.querySelector('#avDrawerMount .input-col'),
    document.getElementById('avPlannerDrawer').hidden,
  ]), [true, true, true]);
  await page.click('#langSwitch [data-l="en"]');
  assert.equal(await page.textContent('#av11041SetupToggle'), '▶ Show setup');
  assert.equal(await page.textContent('#avPlannerToolbar .av-tb-title'), '✋ Workspace');
  await ctx.assertClean(page);
});

test('the workspace label, and the crop chips of the plan and of the picker with their counts', async () => {
  const page = await open({
    [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 200, h: 40, content: { paradiznik: 6 } }], crops: { paradiznik: 6, solata: 0 } },
  });
  const chips = () => page.$$eval('#avPlantPicker .av-pick-chip', (els) => els.map((e) => [e.dataset.pick, e.title, e.querySelector('span').textContent]));
  assert.equal(await page.textContent('#layoutOut .av-ws-label'), '🌿 Delovni pogled Izberi »Dodaj«, nato rastlino in povleci po mreži.');
  assert.deepEqual(await page.$$eval('#layoutOut .pv-chip', (els) => els.map((e) => [e.dataset.palette, e.title])), [['paradiznik', '6× Paradižnik']]);
  await openPlantPicker(page);
  assert.deepEqual(await chips(), [['paradiznik', '6× Paradižnik', '6× Paradižnik'], ['solata', 'Solata', 'Solata']]);
  await page.keyboard.press('Escape');

  await page.click('#langSwitch [data-l="en"]');
  assert.equal(await page.textContent('#layoutOut .av-ws-label'), '🌿 Workspace Choose “Add”, then choose a plant and drag across the grid.');
  assert.equal(await page.textContent('#avPlannerToolbar [data-action="avOpenSettings"]'), '⚙️ Configuration mode');
  assert.equal(await page.getAttribute('#layoutOut .pv-chip[data-palette="paradiznik"]', 'title'), '6× Tomato');
  await openPlantPicker(page);
  assert.deepEqual(await chips(), [['paradiznik', '6× Tomato', '6× Tomato'], ['solata', 'Lettuce', 'Lettuce']]);
  await ctx.assertClean(page);
});

test('crop names and area labels from stored data are shown as text in titles, chips, the picker and the area dialog', async () => {
  const evil = '<img src=x onerror="window.__hit=1"><b>Zel</b>';
  const zone = '<svg onload="window.__hit=2"></svg>Cona';
  const page = await open({
    [LS_KEY]: {
      groundW: '0',
      customCrops: [{ id: 'custom_k1', n: evil, col: '#aa3355', sp: 25, rows: 25 }],
      crops: { custom_k1: 0 },
      designToPlanner: true,
      designZones: [{ id: 'z1', type: 'veg', shape: 'rect', x: 0, y: 0, w: 1, l: 1, label: zone }],
    },
  });
  assert.equal(await page.textContent('[data-card="z1"] .pv-name'), zone);
  assert.match(await page.textContent('#layoutOut .pv-chip[data-palette="custom_k1"]'), /16× <img src=x/);
  await page.hover(`${area('z1')} .pv-plant:first-child .pv-mark`);
  assert.equal(await page.textContent('#pvTip'), evil, 'the tooltip of a plant');
  await openPlantPicker(page);
  assert.equal(await page.textContent('#avPlantPicker [data-pick="custom_k1"] span'), `16× ${evil}`);
  assert.equal(await page.getAttribute('#avPlantPicker [data-pick="custom_k1"]', 'title'), `16× ${evil}`);
  await page.keyboard.press('Escape');
  await page.click('[data-card="z1"] [data-action="showBedInfo"]');
  assert.equal(await page.textContent('#bedModal .area-dialog-title'), `🗺️ ${zone} · 100×100 cm`);
  assert.match(await page.textContent('#bedModal .bi-crops'), /16×\s*<img src=x/);
  assert.equal(await page.$$eval('#layoutOut img, #layoutOut [onerror], #layoutOut [onload], #bedModal img, #avPlantPicker img, #pvTip *', (els) => els.length), 0);
  assert.equal(await page.evaluate(() => window.__hit), undefined);
  // the dialog gives the focus back when it closes
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement?.dataset.key), 'z1');
  await ctx.assertClean(page);
});

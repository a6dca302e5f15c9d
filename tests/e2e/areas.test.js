// The garden-areas card: the ground summary line, pot captions, a mixed garden's plan,
// areas drawn before any crop, a narrower plot that keeps the wanted count, records
// following their bed when another is removed, and absurd input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage } : {});
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

// The stored document once the page has written what it had to save.
const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));
const info = (page) => page.textContent('#groundAreaInfo');
const toastTexts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent));
const options = (page, id) => page.$$eval(`#${id} option`, (els) => els.map((e) => e.textContent));
const shownBed = '#bedsList .bed-item:not([hidden])';
const shownPot = '#potsList .pot-item:not([hidden])';

// Per area key: crop id → count, as the planting view draws them.
const planCounts = (page) => page.$$eval('#layoutOut .pv-area', (areas) => Object.fromEntries(areas.map((a) => {
  const counts = {};
  for (const p of a.querySelectorAll('.pv-plant')) counts[p.dataset.cropId] = (counts[p.dataset.cropId] || 0) + 1;
  return [a.dataset.key, counts];
})));
// Once a plan is drawn the input column lives in the settings drawer; this opens it.
async function showSetup(page) {
  if (await page.isHidden('.input-col')) await page.click('#av11041SetupToggle');
}

test('the ground summary line in every division, and the ground beds it lists', async () => {
  const page = await open();
  assert.equal(await info(page), 'Pusti 0, če sadiš samo v grede/lonce.');
  await page.fill('#groundW', '4');
  await page.fill('#groundL', '5');
  assert.equal(await info(page), 'Tloris 4×5 m = 20.0 m² (ena površina).');

  await page.selectOption('#groundMode', 'grid');
  assert.equal(await info(page), 'Tloris 20.0 m² (ena greda).');
  assert.deepEqual(await options(page, 'groundBedSelect'), ['Vrt na zemlji · 400×500 cm']);
  const grid = [
    [{ groundCols: '2', groundRows: '4' }, '8 gred á 180×95 cm · poti / prosti prostor 40 cm · sajalno 13.7 m²', 8],
    [{ groundW: '2', groundCols: '4', groundPathX: '60' }, '16 gred á 5×95 cm · poti / prosti prostor 60/40 cm · sajalno 0.8 m²', 16],
    [{ groundPathX: '70' }, '⚠️ Poti so preširoke za izbrano število gred.', 1],
  ];
  for (const [fields, line, beds] of grid) {
    for (const [id, v] of Object.entries(fields)) await page.fill(`#${id}`, v);
    assert.equal(await info(page), line);
    assert.equal((await options(page, 'groundBedSelect')).length, beds, line);
  }
  assert.deepEqual(await options(page, 'groundBedSelect'), ['Vrt na zemlji · 200×500 cm'], 'paths too wide: one area');

  await page.fill('#groundW', '4');
  await page.fill('#groundPathX', '40');
  await page.selectOption('#groundMode', 'auto');
  assert.equal(await info(page), '⚙️ Dodaj vsaj eno vrsto grede.');
  await page.click('#autoFields [data-action="addBedType"]');
  await page.click('#autoFields [data-action="addBedType"]');
  await page.fill('#bedTypesList .bedtype:nth-child(2) [data-bt="w"]', '80');
  await page.fill('#bedTypesList .bedtype:nth-child(2) [data-bt="l"]', '200');
  assert.equal(await info(page), '⚙️ 4 gred · poti / prosti prostor 40 cm · sajalno 10.4 m² od 20.0 m² · Razporejenih 4 gred; ostane ~48% tlorisa — prostor za dodatne grede ali širše poti.');
  assert.deepEqual(await options(page, 'groundBedSelect'), ['G1 · 120×300 cm', 'G2 · 120×300 cm', 'G3 · 80×200 cm', 'G4 · 200×80 cm']);
  await page.fill('#groundPathY', '60');
  await page.click('#langSwitch [data-l="en"]');
  assert.equal(await info(page), '⚙️ 4 beds · paths / open space 40/60 cm · plantable 10.4 m² of 20.0 m² · 4 beds placed; ~48% of the plot left — room for more beds or wider paths.');
  assert.deepEqual(await page.$$eval('#gridFields, #autoFields, #pathField', (els) => els.map((e) => e.hidden)), [true, false, false]);

  const doc = await storedDoc(page);
  assert.deepEqual(
    [doc.groundW, doc.groundL, doc.groundMode, doc.groundPathX, doc.groundPathY, doc.bedTypes],
    ['4', '5', 'auto', '40', '60', [{ w: 120, l: 300, count: 2 }, { w: 80, l: 200, count: 2 }]],
  );
  await ctx.assertClean(page);
});

test('pot captions, defaults and names per shape and material', async () => {
  const page = await open();
  await page.click('[data-action="addPot"]');
  const fields = () => page.$$eval(`${shownPot} .row3 .field`, (els) => els.map((e) => [e.querySelector('span').textContent, e.querySelector('input').value]));
  await page.fill(`${shownPot} [data-f="d"]`, '50');
  const shapes = [
    ['square', 'kvadraten', [['Stranica (cm)', '30']]],
    ['round', 'okrogel', [['Premer (cm)', '30']]],
    ['rect', 'pravokoten', [['Širina (cm)', '40'], ['Dolžina (cm)', '80']]],
    ['hex', 'šestkoten', [['Premer (cm)', '30']]],
    ['hanging', 'viseča košara', [['Premer košare (cm)', '30']]],
    ['spiral', 'spiralna greda', [['Premer spirale (cm)', '80']]],
    ['pyramid', 'piramida', [['Stranica (cm)', '80']]],
  ];
  for (const [shape, name, dims] of shapes) {
    await page.selectOption(`${shownPot} [data-f="shape"]`, shape);
    assert.deepEqual(await fields(page), [...dims, ['Globina (cm)', '30'], ['Kos (kom)', '1']], shape);
    assert.deepEqual(await options(page, 'potSelect'), [`Lonec 1 · ${name}`]);
    assert.equal(await page.getAttribute(shownPot, 'data-shape'), shape);
  }
  for (const [material, fast] of [['terakota', true], ['plastika', false], ['les', true], ['kovina', false], ['beton', false]]) {
    await page.selectOption(`${shownPot} [data-f="material"]`, material);
    assert.equal(await page.locator(`${shownPot} .dry-hint`).count(), fast ? 1 : 0, material);
  }
  assert.deepEqual((await storedDoc(page)).pots, [{ shape: 'pyramid', material: 'beton', a: 80, h: 30, c: 1, content: null, contents: null }]);
  await ctx.assertClean(page);
});

test('a mixed garden of raised beds and pots gets the counts worked out by hand, also after a reload', async () => {
  const page = await open();
  await page.click('[data-action="addBed"]');
  await page.click('[data-action="addBed"]');
  for (const [f, v] of [['w', '100'], ['l', '100'], ['h', '20']]) await page.fill(`${shownBed} [data-f="${f}"]`, v);
  await page.click('[data-action="addPot"]');
  await page.fill(`${shownPot} [data-f="c"]`, '2');
  await page.click('[data-action="addPot"]');
  await page.selectOption(`${shownPot} [data-f="shape"]`, 'rect');
  for (const id of ['paradiznik', 'solata', 'bazilika', 'korenje']) await page.click(`#cropList [data-crop="${id}"] .crop-tick`);
  await page.fill('#cropList [data-crop="korenje"] .crop-qty', '30');
  await page.press('#cropList [data-crop="korenje"] .crop-qty', 'Tab');
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('vrtniPlaner_v1')).crops.korenje === 30
    && document.querySelectorAll('#layoutOut .pv-area[data-key="bed0"] .pv-plant[data-crop-id="korenje"]').length === 30);

  // Footprints (sp · rows): tomato 45 × 80 = 0.36 m² (depth 40), lettuce 25 × 25 = 0.0625 (20),
  // basil 25 × 32 = 0.08 (20), carrot 4 × 22 = 0.0088 (30), 30 of them wanted.
  // bed0 120 × 200 × 40, 2.4 m², all four fit, a share of 0.6 m² each: tomato floor(0.6 / 0.36) = 1
  //   (free 2.04), lettuce 9 (free 1.4775), basil 7 (free 0.9175), carrots min(30, 104) = 30.
  // bed1 100 × 100 × 20, 1 m², lettuce and basil (depth ≤ 25), 0.5 m² each: lettuce 8, basil
  //   min(6, floor(0.5 / 0.08)) = 6.
  // Pots 30 cm deep take lettuce and basil in turn (the carrots are all placed): round ⌀30
  //   (0.0707 m²) #1 lettuce 1, #2 basil max(1, 0) = 1; rect 40 × 80 (0.32 m²) #3 lettuce 5.
  const want = {
    bed0: { paradiznik: 1, solata: 9, bazilika: 7, korenje: 30 },
    bed1: { solata: 8, bazilika: 6 },
    'pot0#0': { solata: 1 },
    'pot0#1': { bazilika: 1 },
    'pot1#0': { solata: 5 },
  };
  assert.deepEqual(await planCounts(page), want);

  const doc = await storedDoc(page);
  assert.deepEqual(doc.beds.map((b) => [b.w, b.l, b.h]), [[120, 200, 40], [100, 100, 20]]);
  assert.deepEqual(doc.pots.map((p) => [p.shape, p.c]), [['round', 2], ['rect', 1]]);
  await reload(page);
  assert.deepEqual(await planCounts(page), want);
  await ctx.assertClean(page);
});

test('areas added before any crop are drawn at once, and removed ones leave the drawing', async () => {
  const page = await open();
  const keys = () => page.$$eval('#layoutOut .pv-area', (els) => els.map((e) => e.dataset.key));
  await page.click('[data-action="addBed"]');
  await page.waitForSelector('#layoutOut .pv-area[data-key="bed0"]');
  await page.click('[data-action="addPot"]');
  await page.waitForSelector('#layoutOut .pv-area[data-key="pot0#0"]');
  assert.deepEqual(await planCounts(page), { bed0: {}, 'pot0#0': {} });
  await page.click(`${shownBed} [data-action="removeBed"]`);
  await page.waitForFunction(() => !document.querySelector('#layoutOut .pv-area[data-key="bed0"]'));
  assert.deepEqual(await keys(), ['pot0#0']);
  await page.click(`${shownPot} [data-action="removePot"]`);
  await page.waitForFunction(() => !document.querySelector('#layoutOut .pv-area'));
  assert.equal(await page.isVisible('#panel-layout .empty'), true, 'with no area left the panel shows its empty text');
  const doc = await storedDoc(page);
  assert.deepEqual([doc.beds, doc.pots, doc.crops], [[], [], {}]);
  await ctx.assertClean(page);
});

test('a narrower plot keeps the wanted count and says what found no room; widening it places them all again', async () => {
  // tomato 45 × 80 cm = 0.36 m²: the 4 × 5 m plot holds the 10 wanted, 0.5 × 5 m only floor(2.5 / 0.36) = 6
  const page = await open({ [LS_KEY]: { groundW: '4', groundL: '5', groundMode: 'none', crops: { paradiznik: 10 } } });
  const short = '#layoutOut .pv-note[data-short="paradiznik"]';
  const message = 'Paradižnik: 4 sadik ni bilo mogoče razporediti — v gredah in loncih ni dovolj prostora.';
  assert.deepEqual(await planCounts(page), { ground1: { paradiznik: 10 } });
  await showSetup(page);
  await page.fill('#groundW', '0.5');
  await page.press('#groundW', 'Tab');
  await page.waitForFunction((text) => [...document.querySelectorAll('#toastHost .toast')].some((t) => t.textContent === text), message);
  assert.deepEqual(await planCounts(page), { ground1: { paradiznik: 6 } });
  assert.equal(await page.textContent(short), `⚠️ ${message}`);
  assert.deepEqual((await storedDoc(page)).crops, { paradiznik: 10 });
  assert.equal(await page.inputValue('#cropList [data-crop="paradiznik"] .crop-qty'), '10');

  await page.fill('#groundW', '4');
  await page.press('#groundW', 'Tab');
  await page.waitForFunction(() => document.querySelectorAll('#layoutOut .pv-area[data-key="ground1"] .pv-plant').length === 10);
  assert.equal(await page.locator(short).count(), 0);
  assert.deepEqual((await storedDoc(page)).crops, { paradiznik: 10 });
  await ctx.assertClean(page);
});

test('removing a bed or pot group keeps every record with its own area across a reload', async () => {
  const page = await open({
    [LS_KEY]: {
      groundW: '0', groundL: '0', groundMode: 'none',
      beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }, { kind: 'raised', w: 90, l: 90, h: 40, content: { solata: 2 } }],
      pots: [{ shape: 'round', d: 30, h: 30, c: 1 }, { shape: 'square', a: 40, h: 30, c: 2, contents: { 1: { bazilika: 1 } } }],
      placed: { bed1: [{ id: 'solata', fx: 0.25, fy: 0.5 }, { id: 'solata', fx: 0.75, fy: 0.5 }], 'pot1#0': [{ id: 'bazilika', fx: 0.5, fy: 0.5 }] },
      crops: { solata: 0, bazilika: 0 },
    },
  });
  await showSetup(page);
  await page.selectOption('#raisedSelect', 'bed0');
  await page.click(`${shownBed} [data-action="removeBed"]`);
  await page.selectOption('#potSelect', 'pot0');
  await page.click(`${shownPot} [data-action="removePot"]`);
  const doc = await storedDoc(page);
  assert.deepEqual(doc.beds.map((b) => [b.w, b.content]), [[90, { solata: 2 }]]);
  assert.deepEqual(doc.pots.map((p) => [p.shape, p.contents]), [['square', { 1: { bazilika: 1 } }]]);
  assert.deepEqual(Object.keys(doc.placed).sort(), ['bed0', 'pot0#0']);
  assert.deepEqual(await options(page, 'raisedSelect'), ['Visoka greda 1 · 90×90 cm']);

  await reload(page);
  assert.deepEqual(await planCounts(page), { bed0: { solata: 2 }, 'pot0#0': { bazilika: 1 }, 'pot0#1': { bazilika: 1 } });
  await ctx.assertClean(page);
});

test('absurd sizes neither hang nor throw', async () => {
  const page = await open({ [LS_KEY]: { groundW: '0', groundL: '0', groundMode: 'none', crops: { solata: 0, paradiznik: 0 } } });
  await page.fill('#groundW', '100000');
  await page.fill('#groundL', '100000');
  assert.equal(await info(page), 'Tloris 100000×100000 m = 10000000000.0 m² (ena površina).');
  await page.selectOption('#groundMode', 'grid');
  await page.fill('#groundCols', '100000');
  await page.fill('#groundRows', '100000');
  assert.match(await info(page), /^10000 gred á /, 'the grid is capped at 100 × 100 beds');
  await page.selectOption('#groundMode', 'auto');
  await page.click('#autoFields [data-action="addBedType"]');
  await page.fill('#bedTypesList [data-bt="c"]', '0');
  // the seed has the two starting bed types; the third fills until the pass limit
  assert.match(await info(page), /^⚙️ 3004 gred · .*\(od tega 3000 samodejno dodanih/);
  await page.fill('#groundW', '6');
  await page.fill('#groundL', '4');
  await page.evaluate(async () => {
    const { updateAreas } = await import('/js/planner/state.js');
    updateAreas((m) => ({ ...m, bedTypes: Array.from({ length: 10000 }, (_, i) => ({ w: 20 + (i % 50), l: 40, c: 0 })) }));
  });
  await page.fill('#groundPathX', '30');
  assert.match(await info(page), /^⚙️ \d+ gred · poti \/ prosti prostor 30\/40 cm · sajalno/, '10 000 bed types');
  assert.equal((await storedDoc(page)).bedTypes.length, 100, 'cut to the 100 a document keeps');
  assert.equal(await page.isDisabled('#autoFields [data-action="addBedType"]'), true, 'no more rows by hand');

  await page.fill('#groundW', '0');
  await page.click('[data-action="addBed"]');
  for (const f of ['w', 'l', 'h']) await page.fill(`${shownBed} [data-f="${f}"]`, '1');
  await page.fill(`${shownBed} [data-f="w"]`, '-5');
  await page.waitForFunction(() => {
    const bed = document.querySelector('#layoutOut .pv-area[data-key="bed0"]');
    return bed && !bed.querySelector('.pv-plant');
  });
  assert.deepEqual(await planCounts(page), { bed0: {} });
  assert.match(await page.textContent('#layoutOut [data-card="bed0"] .pv-sub'), / · 0 rastlin · /);
  await ctx.assertClean(page);
});

test('sizes are typed with a decimal comma or point; a text that is no number is refused with a message', async () => {
  const page = await open({ [LS_KEY]: { groundW: '3', groundL: '2', groundMode: 'none' } });
  // [field, typed, stored as typed, summary line]
  const typed = [
    ['#groundW', '4,5', '4,5', 'Tloris 4.5×2 m = 9.0 m² (ena površina).'],
    ['#groundW', '4.5', '4.5', 'Tloris 4.5×2 m = 9.0 m² (ena površina).'],
    ['#groundL', ' 2,5 ', ' 2,5 ', 'Tloris 4.5×2.5 m = 11.3 m² (ena površina).'],
  ];
  for (const [field, text, want, line] of typed) {
    await page.fill(field, text);
    assert.equal((await storedDoc(page))[field.slice(1)], want, text);
    assert.equal(await info(page), line, text);
  }
  // refused while typing (nothing stored, the field marked), and on leaving the
  // field the planned value comes back with a message
  for (const bad of ['4,5,6', 'abc', '1.234,5']) {
    await page.fill('#groundW', bad);
    assert.equal(await page.getAttribute('#groundW', 'aria-invalid'), 'true', bad);
    assert.equal((await storedDoc(page)).groundW, '4.5', `${bad}: nothing stored`);
    await page.press('#groundW', 'Tab');
    assert.equal(await page.inputValue('#groundW'), '4.5', bad);
    assert.equal(await page.getAttribute('#groundW', 'aria-invalid'), null);
    assert.equal((await toastTexts(page)).at(-1), `Vrednosti »${bad}« ni mogoče prebrati kot število; ostane 4.5.`);
  }
  // the same rule in a pot's size and count fields
  await page.click('[data-action="addPot"]');
  await showSetup(page);
  await page.fill(`${shownPot} [data-f="d"]`, '32,5');
  await page.fill(`${shownPot} [data-f="c"]`, 'x');
  await page.press(`${shownPot} [data-f="c"]`, 'Tab');
  assert.deepEqual((await storedDoc(page)).pots.map((p) => [p.d, p.c]), [[32.5, 1]]);
  assert.equal(await page.inputValue(`${shownPot} [data-f="c"]`), '1');
  await ctx.assertClean(page);
});

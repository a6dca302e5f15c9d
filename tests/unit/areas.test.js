import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  addBed,
  addBedType,
  addGroundBed,
  addPot,
  allContainerKeys,
  changePotMaterial,
  changePotShape,
  createAreaModel,
  createBed,
  groundAreaInfo,
  groundBedOptions,
  matName,
  onGroundMode,
  parseContainerKey,
  potArea,
  potGroupOf,
  potMaterial,
  potOptions,
  unknownSelection,
  raisedOptions,
  readInputs,
  removeBed,
  removeBedType,
  removePot,
  shapeLabel,
  shapeName,
  updateGroundArea,
  updatePot,
} from '../../app/js/planner/areas/model.js';
import { AREAS_MESSAGES } from '../../app/js/planner/areas/messages.js';

const CATALOGUE = [
  { id: 'paradiznik', n: 'Paradižnik', sp: 45, rows: 80, depth: 40 },
  { id: 'solata', n: 'Solata', sp: 25, rows: 25, depth: 20 },
];

test('potArea follows the shape formulas (m² of one pot)', () => {
  const cases = [
    ['round', [30], Math.PI * 225 / 10000],
    ['square', [0, 30], 0.09],
    ['rect', [0, 0, 40, 80], 0.32],
    ['hex', [40], 0.103923],
    ['hanging', [30], Math.PI * 225 / 10000],
    ['spiral', [80], 0.753982],
    ['pyramid', [0, 80], 1.024],
    ['mystery', [30], Math.PI * 225 / 10000],
    ['round', [-30], 0],
    ['square', [0, NaN], 0],
    ['rect', [0, 0, '40', 'abc'], 0],
  ];
  for (const [shape, dims, want] of cases) {
    assert.ok(Math.abs(potArea(shape, ...dims) - want) < 1e-6, `${shape} ${dims}: ${potArea(shape, ...dims)}`);
  }
});

test('container keys: running counters, pot items, parsing', () => {
  let m = createAreaModel();
  let r = addBed(m);
  assert.equal(r.key, 'bed0');
  r = addBed(r.model, 100, 100, 30);
  assert.equal(r.key, 'bed1');
  m = removeBed(r.model, 'bed0');
  r = addGroundBed(m);
  assert.equal(r.key, 'bed2', 'keys are not reused after a removal');
  r = addPot(r.model, 'round', {}, 2);
  assert.equal(r.key, 'pot0');
  assert.deepEqual(allContainerKeys(r.model), ['bed2', 'bed1', 'pot0', 'pot0#0', 'pot0#1']);

  const withGround = createAreaModel({ groundW: 4, groundL: 5, groundMode: 'grid', groundCols: 2 });
  const zones = [
    { id: 'z1', type: 'veg' },
    { id: 'z2', type: 'grass' },
    { id: 'z3', type: 'raised', avGuidedSource: true },
  ];
  assert.deepEqual(allContainerKeys(withGround, { designToPlanner: true, designZones: zones }), ['ground1', 'ground2', 'z1']);
  assert.deepEqual(allContainerKeys(withGround, { designToPlanner: false, designZones: zones }), ['ground1', 'ground2']);

  const parsed = [
    ['ground3', { kind: 'ground', n: 3 }],
    ['bed12', { kind: 'bed', n: 12 }],
    ['pot4', { kind: 'pot', n: 4 }],
    ['pot4#2', { kind: 'potItem', group: 'pot4', index: 2 }],
    ['z7', { kind: 'zone', id: 'z7' }],
  ];
  for (const [key, want] of parsed) {
    const got = parseContainerKey(key);
    for (const [k, v] of Object.entries(want)) assert.equal(got[k], v, `${key}.${k}`);
  }
  assert.equal(potGroupOf('pot4#2'), 'pot4');
  assert.equal(potGroupOf('pot4'), 'pot4');
  assert.equal(potGroupOf('bed1'), null);
});

test('createBed stores contents and arrangements as copies; load-time kind ground has depth 60', () => {
  const content = { solata: 4 };
  const arr = { mode: 'rows', segs: [{ crop: 'solata', n: 2 }] };
  const { model, key } = createBed(createAreaModel(), 90, 180, 35, 'raised', content, arr);
  content.solata = 99;
  arr.segs[0].n = 99;
  assert.deepEqual(model.manual[key], { solata: 4 });
  assert.equal(model.arrange[key].segs[0].n, 2);
  assert.equal(model.raisedSel, null, 'createBed alone does not select');

  const empty = createBed(createAreaModel(), 90, 180, 35, 'raised', {}, { mode: 'rows', segs: [] });
  assert.equal(empty.model.manual[empty.key], undefined);
  assert.equal(empty.model.arrange[empty.key], undefined);

  const ground = createBed(createAreaModel(), 150, 400, 10, 'ground');
  assert.equal(readInputs(ground.model).beds[0].h, 60);
});

test('raised-bed selection: adding selects the new bed, removing the selected one selects the last', () => {
  let r = addBed(createAreaModel());
  r = addBed(r.model);
  r = addBed(r.model);
  assert.equal(r.model.raisedSel, 'bed2');
  let m = removeBed(r.model, 'bed2');
  assert.equal(m.raisedSel, 'bed1');
  m = removeBed({ ...m, raisedSel: 'bed0' }, 'bed1');
  assert.equal(m.raisedSel, 'bed0', 'an existing selection is kept');
  const opts = raisedOptions(m, 'en');
  assert.deepEqual(opts.options, [{ key: 'bed0', label: 'High bed 1 · 120×200 cm' }]);
  assert.equal(raisedOptions(removeBed(m, 'bed0'), 'si').hidden, true);
});

test('removing beds and pot groups drops every per-area entry under their keys', () => {
  let r = addBed(createAreaModel());
  r = addPot(r.model, 'round', {}, 3, { solata: 1 }, 'plastika', [undefined, { solata: 2 }]);
  const m = {
    ...r.model,
    arrange: { bed0: { mode: 'rows', segs: [{}] } },
    placed: { bed0: [], 'pot0#2': [{ id: 'solata', fx: 0.5, fy: 0.5 }], pot0: [] },
    manual: { ...r.model.manual, other: { solata: 1 } },
  };
  assert.deepEqual(m.manual['pot0#1'], { solata: 2 });
  const afterPot = removePot(m, 'pot0');
  for (const map of ['manual', 'arrange', 'placed']) {
    assert.deepEqual(
      Object.keys(afterPot[map]).filter((k) => k.startsWith('pot0')),
      [],
      `${map} keeps nothing of pot0`,
    );
  }
  assert.deepEqual(afterPot.manual.other, { solata: 1 });
  const afterBed = removeBed(afterPot, 'bed0');
  assert.equal('bed0' in afterBed.arrange || 'bed0' in afterBed.placed, false);
  assert.equal(m.placed['pot0#2'].length, 1, 'the original model is unchanged');
});

test('pot shapes: defaults per shape, shape change resets sizes and keeps depth', () => {
  let r = addPot(createAreaModel(), 'spiral');
  assert.equal(r.model.pots[0].d, 80);
  r = addPot(r.model, 'pyramid', { h: 50 });
  assert.deepEqual(r.model.pots[1], { key: 'pot1', material: 'plastika', c: 1, shape: 'pyramid', a: 80, h: 50 });
  r = addPot(r.model, 'round', { d: 50, h: 45 });
  let m = changePotShape(r.model, 'pot2', 'square');
  assert.deepEqual([m.pots[2].a, m.pots[2].d, m.pots[2].h], [30, undefined, 45]);
  m = changePotShape(m, 'pot2', 'round');
  assert.deepEqual([m.pots[2].d, m.pots[2].a], [30, undefined]);
  m = changePotMaterial(m, 'pot2', 'les');
  assert.equal(m.pots[2].material, 'les');
  assert.deepEqual(potOptions(m, 'en').options.map((o) => o.label), ['Pot 1 · spiral bed', 'Pot 2 · pyramid', 'Pot 3 · round']);
  assert.equal(m.potSel, 'pot2');
});

test('readInputs builds the input record from the model', () => {
  let m = createAreaModel({
    groundW: '4.5',
    groundL: 2,
    groundMode: 'grid',
    groundCols: 'x',
    groundRows: '3',
    groundPathX: -10,
    groundPathY: '',
    bedTypes: [{ w: '', l: 300, c: -2 }, { w: 80, l: 200, c: '2' }],
  });
  m = addBed(m, '130', 'abc', 45).model;
  m = addGroundBed(m, 200, 300).model;
  m = addBed(m).model;
  m = addPot(m, 'rect', { w: 40, l: 100, h: 25 }, 0).model;
  m = addPot(m, 'weird', { d: 20 }, '3', undefined, 'zlato').model;
  m = updatePot(m, 'pot0', { d: 99 });

  const inp = readInputs(m, CATALOGUE, { solata: 3, ghost: 2, paradiznik: '0' });
  assert.deepEqual(inp.ground, {
    w: 450,
    l: 200,
    area: 9,
    mode: 'grid',
    cols: 1,
    rows: 3,
    pathX: 0,
    pathY: 0,
    bedTypes: [
      { w: 0, l: 300, count: 0 },
      { w: 80, l: 200, count: 2 },
    ],
  });
  assert.deepEqual(inp.beds, [
    { idx: 1, kind: 'ground', key: 'bed1', w: 200, l: 300, h: 60 },
    { idx: 1, kind: 'raised', key: 'bed0', w: 130, l: 0, h: 45 },
    { idx: 2, kind: 'raised', key: 'bed2', w: 120, l: 200, h: 40 },
  ]);
  assert.deepEqual(inp.pots[0], { key: 'pot0', shape: 'rect', material: 'plastika', d: 0, a: 0, w: 40, l: 100, h: 25, count: 1, area: 0.4 });
  assert.equal(inp.pots[1].shape, 'weird');
  assert.equal(inp.pots[1].material, 'zlato');
  assert.equal(inp.pots[1].count, 3);
  assert.ok(Math.abs(inp.pots[1].area - potArea('round', 20)) < 1e-12);
  assert.deepEqual(
    inp.crops.map((c) => [c.id, c.qty, c.sp]),
    [
      ['solata', 3, 25],
      ['paradiznik', 0, 45],
    ],
  );
  assert.notEqual(inp.crops[0], CATALOGUE[1], 'crop records are copies');
  assert.equal(CATALOGUE[1].qty, undefined);
});

test('unknown selected ids are kept and named, never planned', () => {
  const sel = { solata: 2, ghost: 12000, 'library-okra': 0 };
  const got = unknownSelection(sel, CATALOGUE, 'en');
  assert.deepEqual(got.unknown, ['ghost', 'library-okra']);
  assert.equal(got.message, 'Plants the catalogue does not know are not planned; they stay in the selection: ghost, library-okra.');
  assert.deepEqual(sel, { solata: 2, ghost: 12000, 'library-okra': 0 }, 'the selection is not changed');
  assert.deepEqual(readInputs(createAreaModel(), CATALOGUE, sel).crops.map((c) => c.id), ['solata']);
  assert.equal(unknownSelection({ solata: 2 }, CATALOGUE, 'si').message, '');
});

test('groundAreaInfo gives the summary line in all its forms', () => {
  const g = (fields, more = {}) => createAreaModel({ groundW: 4, groundL: 5, ...fields, ...more });
  const twoTypes = { bedTypes: [{ w: 120, l: 300, c: 2 }, { w: 80, l: 200, c: 2 }] };
  const cases = [
    [createAreaModel(), 'si', 'Pusti 0, če sadiš samo v grede/lonce.'],
    [g({ groundW: -4 }), 'en', 'Leave 0 if planting only in beds/pots.'],
    [g({ groundMode: 'auto' }), 'si', '⚙️ Dodaj vsaj eno vrsto grede.'],
    [
      g({ groundMode: 'auto' }, twoTypes),
      'si',
      '⚙️ 4 gred · poti / prosti prostor 40 cm · sajalno 10.4 m² od 20.0 m² · Razporejenih 4 gred; ostane ~48% tlorisa — prostor za dodatne grede ali širše poti.',
    ],
    [
      g({ groundMode: 'auto', groundPathY: 60 }, { bedTypes: [{ w: 500, l: 500, c: 1 }] }),
      'en',
      '⚙️ ⚠️ 1 of the wanted beds did not fit — 0 placed. Try fewer/smaller beds or narrower paths.',
    ],
    [
      g({ groundMode: 'grid', groundRows: 4 }),
      'si',
      '4 gred á 400×95 cm · poti / prosti prostor 40 cm · sajalno 15.2 m²',
    ],
    [
      g({ groundMode: 'grid', groundCols: 2, groundPathX: 40, groundPathY: 60 }),
      'en',
      '2 beds á 180×500 cm · paths / open space 40/60 cm · plantable 18.0 m²',
    ],
    [g({ groundMode: 'grid' }), 'si', 'Tloris 20.0 m² (ena greda).'],
    [g({ groundW: 2, groundMode: 'grid', groundCols: 4, groundPathX: 60 }), 'si', '4 gred á 5×500 cm · poti / prosti prostor 60/40 cm · sajalno 1.0 m²'],
    [g({ groundW: 2, groundMode: 'grid', groundCols: 4, groundPathX: 70 }), 'en', '⚠️ Paths are too wide for the chosen number of beds.'],
    [g({ groundW: '4.5' }), 'si', 'Tloris 4.5×5 m = 22.5 m² (ena površina).'],
    [g({}), 'en', 'Plot 4×5 m = 20.0 m² (one area).'],
  ];
  for (const [model, lang, want] of cases) assert.equal(groundAreaInfo(model, lang), want);
  for (const lang of ['mat', 'sq']) {
    const line = groundAreaInfo(g({ groundMode: 'auto' }, twoTypes), lang);
    assert.match(line, /^⚙️ 4 \S+ · .+ 40 cm · .+ 10\.4 m² .+ 20\.0 m² · /);
    assert.doesNotMatch(line, /beds|gred /);
  }
});

test('onGroundMode and updateGroundArea: visibility, bed list and selection', () => {
  const vis = [
    ['none', { grid: false, auto: false, path: false }],
    ['grid', { grid: true, auto: false, path: true }],
    ['auto', { grid: false, auto: true, path: true }],
    ['bogus', { grid: false, auto: false, path: false }],
  ];
  for (const [mode, want] of vis) assert.deepEqual(onGroundMode(createAreaModel(), mode).visible, want, mode);

  const base = createAreaModel({ groundW: 4, groundL: 5, groundMode: 'grid', groundCols: 2, groundRows: 1, groundPathX: 40 });
  let r = updateGroundArea({ ...base, groundBedSel: 'ground2', manual: { ground2: { solata: 3 } } }, { lang: 'si' });
  assert.deepEqual(
    r.options.map((o) => o.label),
    ['G1 · 180×500 cm', 'G2 · 180×500 cm ✏️'],
  );
  assert.deepEqual(r.bedDims, { ground1: { w: 180, l: 500 }, ground2: { w: 180, l: 500 } });
  assert.equal(r.model.groundBedSel, 'ground2');
  r = onGroundMode(r.model, 'none', { lang: 'en' });
  assert.equal(r.model.groundMode, 'none');
  assert.deepEqual(r.options.map((o) => o.label), ['Ground garden · 400×500 cm']);
  assert.equal(r.model.groundBedSel, 'ground1');
  r = updateGroundArea({ ...r.model, groundW: 0 });
  assert.deepEqual([r.options, r.bedDims, r.model.groundBedSel], [[], {}, null]);
  assert.deepEqual(groundBedOptions(createAreaModel()).options, []);
});

test('bed-type rows: add with defaults, remove by index', () => {
  let m = addBedType(createAreaModel());
  m = addBedType(m, 80, 200, 0);
  assert.deepEqual(m.bedTypes, [{ w: 120, l: 300, c: 2 }, { w: 80, l: 200, c: 0 }]);
  m = removeBedType(m, 0);
  assert.deepEqual(readInputs(m).ground.bedTypes, [{ w: 80, l: 200, count: 0 }]);
});

test('shape and material names fall back as the card needs', () => {
  assert.equal(shapeName('hanging', 'en'), 'hanging basket');
  assert.equal(shapeName('hex', 'xx'), 'šestkoten');
  assert.equal(shapeName('mystery', 'en'), 'mystery');
  assert.equal(shapeLabel('spiral', 'sq'), '🌀 lehe spirale');
  assert.equal(matName('terakota', 'en'), 'terracotta');
  assert.equal(matName('les', 'xx'), 'les');
  assert.equal(matName('zlato', 'en'), 'zlato');
  assert.equal(potMaterial('zlato').color, '#8a8f98');
  assert.ok(potMaterial('les').dry >= 1.15);
});

test('the areas message table holds the quoted texts', () => {
  assert.equal(AREAS_MESSAGES.si.ga_one_area, 'Tloris {w}×{l} m = {a} m² (ena površina).');
  assert.equal(AREAS_MESSAGES.en.gbeds_hint, 'Each bed (G1, G2 …) can have its own contents and arrangement (zones/rows).');
});

test('bad input never throws', () => {
  const bad = [
    null,
    undefined,
    42,
    {},
    { beds: 'x', pots: null, bedTypes: {} },
    { groundW: NaN, groundL: Infinity, groundMode: 'auto', bedTypes: [null, { w: 1e308, l: 1e308, c: 1e9 }] },
    { groundW: 1e6, groundL: 1e6, groundMode: 'grid', groundCols: 1e9, groundRows: '1e9' },
    { beds: [null, { key: 'bed0', w: -5, l: 'x', h: NaN }], pots: [{ key: 'pot0', shape: 42, c: 1e12, d: -1 }] },
  ];
  for (const model of bad) {
    const inp = readInputs(model, null, { nope: 1 });
    assert.ok(Array.isArray(inp.beds) && Array.isArray(inp.pots) && Array.isArray(inp.crops));
    assert.equal(typeof groundAreaInfo(model, 'si'), 'string');
    updateGroundArea(model);
    allContainerKeys(model);
    removePot(removeBed(model, 'bed0'), 'pot0');
  }
  const huge = readInputs(bad[6]);
  assert.equal(huge.ground.cols, 100, 'grid columns are capped');
  assert.ok(readInputs(bad[7]).pots[0].count <= 1000, 'pot count is capped');
  assert.equal(readInputs(bad[7]).beds[0].w, 0, 'negative sizes read as 0');
});

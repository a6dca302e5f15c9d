import { test } from 'node:test';
import assert from 'node:assert/strict';

import { addBed, addPot, createAreaModel, readInputs } from '../../app/js/planner/areas/model.js';
import {
  MAX_RECONCILE_PLANTS,
  addPlants,
  av1103Place,
  buildLayout,
  computePlan,
  freeSlots,
  reconcileTargets,
  removePlants,
} from '../../app/js/planner/layout/layout.js';

// Tomato and lettuce with the catalogue's spacings: 45 × 80 cm (0.36 m²), 25 × 25 cm (0.0625 m²).
const CROPS = [
  { id: 'paradiznik', n: 'Paradižnik', sp: 45, rows: 80, depth: 40 },
  { id: 'solata', n: 'Solata', sp: 25, rows: 25, depth: 20 },
  { id: 'globok', n: 'Globok', sp: 30, rows: 30, depth: 46 },
  { id: 'a15', n: 'A', sp: 20, rows: 20, depth: 15 },
];

/** An input record with one undivided ground garden w × l metres. */
function groundInput(w, l, selected) {
  return readInputs(createAreaModel({ groundW: w, groundL: l }), CROPS, selected);
}

function bedsModel(beds) {
  let m = createAreaModel();
  for (const [w, l, h] of beds) m = addBed(m, w, l, h).model;
  return m;
}

const total = (layout, id) =>
  [...layout.containers.flatMap((c) => c.assign), ...layout.potAssign.flatMap((p) => p.crops)]
    .filter((a) => a.crop.id === id)
    .reduce((s, a) => s + a.count, 0);

const bedsModelInput = (beds, selected) => readInputs(bedsModel(beds), CROPS, selected);

const texts = (rec) => rec.messages.map((m) => [m.tone, m.text]);

test('the first computation after start only records the quantities', () => {
  const inp = readInputs(bedsModel([[200, 240, 40]]), CROPS, { paradiznik: 8 });
  const manual = { bed0: { paradiznik: 3 } };
  const r = computePlan(inp, CROPS, { manual, commit: true, qtySeen: null, lang: 'en' });
  assert.equal(r.reconciliation.first, true);
  assert.equal(r.reconciliation.changed, false);
  assert.deepEqual(r.qtySeen, { paradiznik: 8 });
  assert.equal(total(r.layout, 'paradiznik'), 3);
});

test('raising a quantity adds plants where there is room and reports the shortfall', () => {
  // bed0 135 × 160 cm: standard room 3 × 2 = 6 tomatoes, free 2.16 − 3 · 0.36 = 1.08 m² (3 more);
  // bed1 100 × 60 cm, emptied: free 0.6 m² holds one, at the first cell of its 2 × 1 grid.
  const inp = readInputs(bedsModel([[135, 160, 40], [100, 60, 40]]), CROPS, { paradiznik: 8 });
  const state = { manual: { bed0: { paradiznik: 3 } }, placed: { bed1: [] }, selected: { paradiznik: 8 } };
  const frozen = JSON.stringify(state);
  const r = computePlan(inp, CROPS, { ...state, commit: true, qtySeen: { paradiznik: 3 }, lang: 'en' });
  const rec = r.reconciliation;
  assert.deepEqual(texts(rec), [
    ['ok', 'Added: 4× Paradižnik.'],
    ['warn', 'Paradižnik: 1 plant(s) could not be placed — there is not enough room in the beds and pots.'],
  ]);
  assert.deepEqual(rec.manual.bed0, { paradiznik: 6 }, 'manual counts grow up to their standard room');
  // visual radius 8.5 + 0.1 · √(45 · 80) = 14.5
  assert.deepEqual(
    rec.placed.bed1.map((p) => [p.id, p.fx, p.fy, p.slot, p.visualRadius]),
    [['paradiznik', 0.25, 0.5, 'paradiznik@auto0', 14.5]],
  );
  assert.deepEqual(rec.manual.bed1, { paradiznik: 1 }, 'counts of a freely placed area mirror its list');
  assert.equal(total(r.layout, 'paradiznik'), 7, 'the plan is recomputed with the new contents');
  assert.deepEqual(r.qtySeen, { paradiznik: 8 });
  assert.equal(JSON.stringify(state), frozen, 'the maps passed in are not changed');

  const si = computePlan(inp, CROPS, { ...state, commit: true, qtySeen: { paradiznik: 3 }, lang: 'si' });
  assert.deepEqual(texts(si.reconciliation), [
    ['ok', 'Dodano: 4× Paradižnik.'],
    ['warn', 'Paradižnik: 1 sadik ni bilo mogoče razporediti — v gredah in loncih ni dovolj prostora.'],
  ]);
});

test('half-typed quantities change nothing until the change is committed', () => {
  const inp = (q) => readInputs(bedsModel([[300, 300, 40]]), CROPS, { paradiznik: q });
  const state = { manual: { bed0: { paradiznik: 6 } }, placed: {} };
  // Typing "12": the preview after "1" must not remove five tomatoes.
  const typing = computePlan(inp(1), CROPS, { ...state, commit: false, qtySeen: { paradiznik: 6 } });
  assert.equal(typing.reconciliation, null);
  assert.deepEqual(typing.qtySeen, { paradiznik: 6 });
  assert.equal(total(typing.layout, 'paradiznik'), 6);
  const committed = computePlan(inp(12), CROPS, { ...state, commit: true, qtySeen: typing.qtySeen, lang: 'en' });
  assert.deepEqual(committed.reconciliation.manual.bed0, { paradiznik: 12 });
  assert.deepEqual(texts(committed.reconciliation), [['ok', 'Added: 6× Paradižnik.']]);
  // Had the "1" been reconciled, it would have removed them.
  const wrong = computePlan(inp(1), CROPS, { ...state, commit: true, qtySeen: { paradiznik: 6 }, lang: 'en' });
  assert.deepEqual(wrong.reconciliation.manual.bed0, { paradiznik: 1 });
  // A preview before any committed run primes the memory without acting.
  assert.deepEqual(computePlan(inp(4), CROPS, { commit: false }).qtySeen, { paradiznik: 4 });
});

test('lowering a quantity removes automatic plants first, then counts, then hand-placed plants', () => {
  const model = bedsModel([[200, 200, 40], [100, 120, 40]]);
  const list = [
    { id: 'paradiznik', fx: 0.2, fy: 0.2, slot: 'paradiznik@0:0' },
    { id: 'paradiznik', fx: 0.4, fy: 0.4, slot: 'paradiznik@auto0' },
    { id: 'paradiznik', fx: 0.6, fy: 0.6 },
    { id: 'paradiznik', fx: 0.8, fy: 0.8, slot: 'paradiznik@1:1' },
  ];
  let state = { placed: { bed0: list }, manual: { bed0: { paradiznik: 4 }, bed1: { paradiznik: 2 } } };
  let r = computePlan(readInputs(model, CROPS, { paradiznik: 3 }), CROPS, { ...state, commit: true, qtySeen: { paradiznik: 6 }, lang: 'en' });
  assert.deepEqual(texts(r.reconciliation), [['ok', 'Removed: 3× Paradižnik.']]);
  assert.deepEqual(r.reconciliation.placed.bed0.map((p) => p.slot), ['paradiznik@0:0', 'paradiznik@1:1']);
  assert.deepEqual(r.reconciliation.manual, { bed0: { paradiznik: 2 }, bed1: { paradiznik: 1 } });
  assert.equal(total(r.layout, 'paradiznik'), 3);

  state = { placed: r.reconciliation.placed, manual: r.reconciliation.manual };
  r = computePlan(readInputs(model, CROPS, { paradiznik: 1 }), CROPS, { ...state, commit: true, qtySeen: r.qtySeen, lang: 'en' });
  assert.deepEqual(r.reconciliation.placed.bed0.map((p) => p.slot), ['paradiznik@0:0']);
  assert.equal(r.reconciliation.manual.bed1, undefined);
  assert.equal(total(r.layout, 'paradiznik'), 1);
});

test('a crop ticked for automatic filling with no automatic area gets its fair share', () => {
  const model = bedsModel([[200, 200, 40]]);
  const state = { manual: { bed0: { paradiznik: 1 } } };
  const r = computePlan(readInputs(model, CROPS, { paradiznik: 1, solata: 0 }), CROPS, {
    ...state,
    commit: true,
    qtySeen: { paradiznik: 1 },
    lang: 'en',
  });
  // Free area 4 − 0.36 = 3.64 m² shared by one rival crop: floor(3.64 / 0.0625) = 58 lettuces.
  assert.deepEqual(texts(r.reconciliation), [['ok', 'Added: 58× Solata.']]);
  assert.deepEqual(r.reconciliation.manual.bed0, { paradiznik: 1, solata: 58 });
  assert.deepEqual(r.qtySeen, { paradiznik: 1, solata: 0 });

  const deep = computePlan(readInputs(model, CROPS, { paradiznik: 1, globok: 0 }), CROPS, {
    ...state,
    commit: true,
    qtySeen: { paradiznik: 1 },
    lang: 'en',
  });
  assert.deepEqual(texts(deep.reconciliation), [
    ['warn', 'Globok: 1 plant(s) could not be placed — there is not enough room in the beds and pots.'],
  ]);
  assert.equal(deep.reconciliation.changed, false);
});

test('wanted counts: resizing an area never lowers them, an edit of plants does and says so', () => {
  const tomato = (q, extra = {}) => ({ paradiznik: q, ...extra });
  const list = (n, id = 'paradiznik') => Array.from({ length: n }, (_, i) => ({ id, fx: (i + 0.5) / n, fy: 0.5 }));
  const short = (n) => ['warn', `Paradižnik: ${n} plant(s) could not be placed — there is not enough room in the beds and pots.`];
  // Each row is one committed computation: the input, the per-area maps, whether plants
  // were edited and the planted totals before it; then the selection, the messages (en)
  // and the tomatoes in the plan. The ground garden is 5 m long: 4 m wide holds all 10
  // tomatoes (20 m²), 0.5 m wide holds floor(2.5 / 0.36) = 6.
  const rows = [
    ['plot narrowed from 4 m to 0.5 m', groundInput(0.5, 5, tomato(10)), {}, false, { paradiznik: 10 },
      tomato(10), [short(4)], 6],
    ['another commit at 0.5 m', groundInput(0.5, 5, tomato(10)), {}, false, { paradiznik: 6 },
      tomato(10), [], 6],
    ['plot widened back to 4 m', groundInput(4, 5, tomato(10)), {}, false, { paradiznik: 6 },
      tomato(10), [], 10],
    ['a bed with two of the three tomatoes removed', bedsModelInput([[100, 100, 40]], tomato(3)), { manual: { bed0: { paradiznik: 1 } } },
      false, { paradiznik: 3 }, tomato(3), [short(2)], 1],
    ['one of three tomatoes erased', bedsModelInput([[100, 100, 40]], tomato(3)), { placed: { bed0: list(2) } },
      true, { paradiznik: 3 }, tomato(2), [['ok', 'Paradižnik: the wanted number is now 2.']], 2],
    ['the area dialog sets 1 instead of 3', bedsModelInput([[100, 100, 40]], tomato(3)), { manual: { bed0: { paradiznik: 1 } } },
      true, { paradiznik: 3 }, tomato(1), [['ok', 'Paradižnik: the wanted number is now 1.']], 1],
    // bed0 (1 m²) fits 2 of the 10 tomatoes; lettuce planted by hand in bed1 leaves them alone
    ['lettuce planted next to tomatoes short of room', bedsModelInput([[100, 100, 40], [100, 100, 40]], tomato(10, { solata: 0 })),
      { placed: { bed1: list(2, 'solata') } }, true, { paradiznik: 2, solata: 4 }, tomato(10, { solata: 0 }), [], 2],
  ];
  for (const [name, inp, maps, plantEdit, before, selected, messages, planted] of rows) {
    const r = computePlan(inp, CROPS, {
      ...maps,
      selected: Object.fromEntries(inp.crops.map((c) => [c.id, c.qty])),
      commit: true,
      plantEdit,
      plantedBefore: before,
      qtySeen: Object.fromEntries(inp.crops.map((c) => [c.id, c.qty])),
      lang: 'en',
    });
    assert.deepEqual(r.reconciliation.selected, selected, name);
    assert.deepEqual(texts(r.reconciliation), messages, name);
    assert.equal(total(r.layout, 'paradiznik'), planted, name);
    assert.equal(r.qtySeen.paradiznik, selected.paradiznik, `${name}: the memory follows the wish`);
  }

  const erased = (lang) => computePlan(bedsModelInput([[100, 100, 40]], tomato(3)), CROPS, {
    placed: { bed0: list(2) }, commit: true, plantEdit: true, plantedBefore: new Map([['paradiznik', 3]]),
    qtySeen: tomato(3), lang,
  }).reconciliation.messages.map((m) => m.text);
  for (const [lang, text] of [
    ['si', 'Paradižnik: želeno število je zdaj 2.'],
    ['en', 'Paradižnik: the wanted number is now 2.'],
    ['mat', 'Paradižnik: željeni broj je sada 2.'],
    ['sq', 'Paradižnik: numri i dëshiruar tani është 2.'],
  ]) assert.deepEqual(erased(lang), [text], lang);

  // Without the totals before the edit, an edit lowers every crop left short.
  const unknown = computePlan(bedsModelInput([[100, 100, 40]], tomato(3)), CROPS, {
    manual: { bed0: { paradiznik: 1 } }, commit: true, plantEdit: true, qtySeen: tomato(3), lang: 'en',
  });
  assert.deepEqual(unknown.reconciliation.selected, tomato(1));
});

test('more plants than wanted raise the wanted count, edit or not', () => {
  const inp = readInputs(bedsModel([[200, 200, 40]]), CROPS, { paradiznik: 5, solata: 2 });
  const r = computePlan(inp, CROPS, {
    manual: { bed0: { paradiznik: 7, solata: 2 } },
    selected: { paradiznik: 5, solata: 2 },
    commit: true,
    qtySeen: { paradiznik: 5, solata: 2, gone: 4 },
  });
  const rec = r.reconciliation;
  assert.deepEqual(rec.selected, { paradiznik: 7, solata: 2 });
  assert.equal(rec.selectionChanged, true);
  assert.equal(rec.changed, false);
  assert.deepEqual(rec.messages, []);
  assert.deepEqual(r.qtySeen, { paradiznik: 7, solata: 2 }, 'crops no longer selected are forgotten');
});

test('pots with shared contents get their own copy when reconciled', () => {
  let m = createAreaModel();
  m = addPot(m, 'round', { d: 60, h: 30 }, 2, { a15: 1 }).model;
  const manual = m.manual;
  let r = computePlan(readInputs(m, CROPS, { a15: 4 }), CROPS, { manual, commit: true, qtySeen: { a15: 2 } });
  assert.deepEqual(r.reconciliation.manual, { pot0: { a15: 1 }, 'pot0#0': { a15: 3 } });
  assert.deepEqual(r.layout.potAssign.map((p) => p.crops[0].count), [3, 1]);

  r = computePlan(readInputs(m, CROPS, { a15: 1 }), CROPS, {
    manual: r.reconciliation.manual,
    placed: {},
    commit: true,
    qtySeen: r.qtySeen,
  });
  assert.deepEqual(r.layout.potAssign.map((p) => p.crops.map((c) => c.count)), [[1], []]);
  assert.deepEqual(r.reconciliation.placed['pot0#1'], []);
  assert.deepEqual(r.reconciliation.manual.pot0, { a15: 1 }, 'the shared contents stay for the group');
  assert.equal(total(r.layout, 'a15'), 1, 'the emptied pot does not fall back to the shared contents');
});

test('at most 400 plants per crop per reconciliation', () => {
  const inp = readInputs(bedsModel([[3000, 3000, 40]]), CROPS, { solata: 1000 });
  const r = computePlan(inp, CROPS, { manual: { bed0: { solata: 1 } }, commit: true, qtySeen: { solata: 1 }, lang: 'en' });
  assert.equal(r.reconciliation.manual.bed0.solata, 1 + MAX_RECONCILE_PLANTS);
  assert.deepEqual(r.reconciliation.messages.map((m) => m.params.n), [400, 599]);
});

test('an error inside the reconciliation leaves the first plan', () => {
  const inp = readInputs(bedsModel([[200, 200, 40]]), CROPS, { paradiznik: 2 });
  const selected = {
    get paradiznik() {
      throw new Error('broken selection');
    },
  };
  const r = computePlan(inp, CROPS, { selected, manual: { bed0: { paradiznik: 1 } }, commit: true, qtySeen: { paradiznik: 1 } });
  assert.equal(r.error.message, 'broken selection');
  assert.equal(r.reconciliation, null);
  assert.deepEqual(r.qtySeen, { paradiznik: 1 });
  assert.equal(total(r.layout, 'paradiznik'), 1);
});

test('free slots: the crop grid minus cells near any plant', () => {
  const crop = CROPS[1];
  const list = [
    { id: 'x', fx: 0.125, fy: 0.25 },
    { id: 'y', fx: 0.5, fy: 0.75 },
  ];
  const slots = freeSlots(crop, 100, 50, list);
  assert.deepEqual(
    slots.map((s) => [s.fx, s.fy]),
    [
      [0.375, 0.25],
      [0.625, 0.25],
      [0.875, 0.25],
      [0.125, 0.75],
      [0.875, 0.75],
    ],
  );
  assert.equal(freeSlots(crop, 100, 50, list, 2).length, 2);
  assert.equal(freeSlots(crop, 1e12, 1e12, [], 10).length, 10, 'a huge area stops at the limit');
  assert.deepEqual(freeSlots({}, 0, 0, null), [{ fx: 0.5, fy: 0.5 }]);
});

test('reconciliation targets: depth, arrangements, free area order; tools are pure', () => {
  let m = bedsModel([[100, 100, 40], [200, 200, 20], [300, 100, 40]]);
  m = addPot(m, 'rect', { w: 40, l: 80, h: 30 }).model;
  const layout = buildLayout(readInputs(m, CROPS, {}), CROPS, {
    arrange: { bed2: { mode: 'rows', segs: [{}] } },
    placement: { arrangePlants: () => ({ plants: [{ cropId: 'solata', fx: 0.5, fy: 0.5 }], assign: [{ cropId: 'solata', count: 1 }] }) },
  });
  assert.deepEqual(reconcileTargets(CROPS[0], layout).map((tg) => tg.key), ['bed0'], 'tomato is too deep for bed1 and the pot');
  const lettuce = reconcileTargets(CROPS[1], layout);
  assert.deepEqual(lettuce.map((tg) => tg.key), ['bed1', 'bed0', 'pot0#0']);
  assert.deepEqual([lettuce[2].w, lettuce[2].l, lettuce[2].group], [40, 80, 'pot0']);

  const maps = { manual: { bed1: { paradiznik: 1 } }, placed: { bed0: [] } };
  const before = JSON.stringify(maps);
  const added = addPlants(maps, CROPS[1], 3, lettuce, { catalogue: CROPS });
  assert.equal(added.added, 3);
  assert.deepEqual(added.manual.bed1, { paradiznik: 1, solata: 3 });
  const removed = removePlants(added, CROPS[1], 2, lettuce, { catalogue: CROPS });
  assert.equal(removed.removed, 2);
  assert.deepEqual(removed.manual.bed1, { paradiznik: 1, solata: 1 });
  assert.equal(JSON.stringify(maps), before);
  assert.deepEqual(Object.keys(av1103Place).sort(), ['addPlants', 'areaPer', 'freeSlots', 'removePlants', 'targets']);
  assert.equal(av1103Place.areaPer({ sp: 0.001, rows: 0.001 }), 0.0001);
});

test('bad input never throws in the reconciliation', () => {
  const inputs = [null, {}, { crops: [null, { id: 'ghost', qty: 3 }, { id: 'solata', qty: 'x' }] }];
  for (const inp of inputs) {
    const r = computePlan(inp, CROPS, { commit: true, qtySeen: { ghost: 1 }, manual: 7, placed: { bed0: 'x' } });
    assert.ok(r.layout && r.qtySeen);
  }
  assert.equal(addPlants(null, null, 5, null).added, 0);
  assert.equal(removePlants({}, { id: 'solata' }, NaN, [{ key: 'k', area: NaN, used: NaN }]).removed, 0);
});

import test from 'node:test';
import assert from 'node:assert/strict';
import {
  arrangePlants, placementMetrics, plantVisualRadius,
} from '../../app/js/planner/placement/arrangement.js';
import {
  plantCells, plannerBrushGrid, ensurePlacedForContainer, renderOrder, rememberPositions,
} from '../../app/js/planner/placement/cells.js';
import { createPlacementState, applyPlanSignature } from '../../app/js/planner/placement/records.js';
import { BUILTIN_CROPS } from '../../app/js/catalogue/crops-data.js';

// The catalogue's own records, so the expected values below follow its spacings
// (in-row × between rows, cm):
//   tomato 45 × 80 (0.36 m²), lettuce 25 × 25 (0.0625 m²), basil 25 × 32 (0.08 m²),
//   radish 4 × 18, potato 35 × 70, dill 7 × 22.
// Relations: tomato avoids potato, potato avoids tomato, basil goes well with tomato.
const CROPS = ['paradiznik', 'solata', 'bazilika', 'redkvica', 'krompir', 'kopr']
  .map((id) => BUILTIN_CROPS.find((c) => c.id === id));
const env = { crops: CROPS, lang: 'si' };

const near = (a, b) => Math.abs(a - b) < 1e-12;
function assertPlants(actual, expected) {
  assert.equal(actual.length, expected.length);
  expected.forEach(([id, fx, fy], i) => {
    const p = actual[i];
    assert.ok(p.cropId === id && near(p.fx, fx) && near(p.fy, fy), `plant ${i}: ${JSON.stringify(p)} != ${id} ${fx} ${fy}`);
  });
}

test('rows arrangement spreads the intercrop between the mains of each row', () => {
  const arr = {
    mode: 'rows',
    segs: [
      { name: 'Jug', crop: 'paradiznik', n: 3, inter: 'bazilika', interN: 4 },
      { name: 'Sever', crop: 'solata', n: 1, inter: '', interN: 0 },
      { name: 'x', crop: 'nobody', n: 2, inter: '', interN: 0 }, // unknown main crop: ignored
    ],
  };
  const r = arrangePlants({ w: 120, l: 300 }, arr, CROPS);
  // tomatoes: 120 cm / 45 cm = 2.67 → 2 per row; the 4 basils over 3 rows:
  // round(4·1/3) = 1, round(4·2/3) − 1 = 2, 4 − 3 = 1
  const T = 4;
  const y = (i) => (i + 0.5) / T;
  assertPlants(r.plants, [
    // 2 tomatoes + 1 basil, basil in the middle
    ['paradiznik', 1 / 6, y(0)], ['bazilika', 3 / 6, y(0)], ['paradiznik', 5 / 6, y(0)],
    // 2 + 2, basil second and fourth
    ['paradiznik', 1 / 8, y(1)], ['bazilika', 3 / 8, y(1)], ['paradiznik', 5 / 8, y(1)], ['bazilika', 7 / 8, y(1)],
    ['paradiznik', 1 / 6, y(2)], ['bazilika', 3 / 6, y(2)], ['paradiznik', 5 / 6, y(2)],
    // lettuce: 120 cm / 25 cm = 4.8 → 4 per row
    ['solata', 1 / 8, y(3)], ['solata', 3 / 8, y(3)], ['solata', 5 / 8, y(3)], ['solata', 7 / 8, y(3)],
  ]);
  assert.deepEqual(r.assign.map((a) => [a.cropId, a.count]), [['paradiznik', 6], ['bazilika', 4], ['solata', 4]]);
  assert.deepEqual(r.zones, [
    { name: 'Jug', ax: 'y', start: 0, end: 0.75 },
    { name: 'Sever', ax: 'y', start: 0.75, end: 1 },
  ]);
});

test('a row holds as many main plants as its width takes at their in-row spacing', () => {
  const cases = [
    // [bed width cm, crop, plants per row]
    [90, 'paradiznik', 2], // 90 / 45 = 2 exactly
    [89, 'paradiznik', 1], // 1.98
    [135, 'paradiznik', 3], // 135 / 45 = 3 (the 80 cm between rows plays no part across)
    [30, 'paradiznik', 1], // narrower than one spacing: still one plant
    [100, 'redkvica', 25], // 100 / 4
    [20, 'kopr', 2], // 20 / 7 = 2.86
  ];
  for (const [w, id, perRow] of cases) {
    const r = arrangePlants({ w, l: 100 }, { mode: 'rows', segs: [{ crop: id, n: 1 }] }, CROPS);
    assertPlants(r.plants, Array.from({ length: perRow }, (_, j) => [id, (j + 0.5) / perRow, 0.5]));
  }
});

test('zones get shares by weight and keep their intercrop inside their band', () => {
  // weights: A 4 · 0.0625 = 0.25 m², B 2 · 0.36 + 5 · 0.08 = 1.12 m²
  const r = arrangePlants({ w: 100, l: 200 }, {
    mode: 'zones-len',
    segs: [
      { name: 'A', crop: 'solata', n: 4, inter: '', interN: 0 },
      { name: 'B', crop: 'paradiznik', n: 2, inter: 'bazilika', interN: 5 }, // more intercrop than cells
    ],
  }, CROPS);
  const fA = 0.25 / 1.37;
  assert.ok(near(r.zones[0].end, fA) && near(r.zones[1].start, fA) && near(r.zones[1].end, 1));
  assert.equal(r.plants.length, 11);
  for (const p of r.plants.filter((q) => q.cropId !== 'solata')) assert.ok(p.fy > fA && p.fy < 1, JSON.stringify(p));
  for (const p of r.plants.filter((q) => q.cropId === 'solata')) assert.ok(p.fy > 0 && p.fy < fA);

  // Two zones without intercrop: 0.25 / (0.25 + 2 · 0.36) = 0.25 / 0.97 of the width for the lettuces.
  const r2 = arrangePlants({ w: 100, l: 200 }, { mode: 'zones-wid', segs: [
    { name: 'A', crop: 'solata', n: 4 }, { name: 'B', crop: 'paradiznik', n: 2 }] }, CROPS);
  assert.ok(near(r2.zones[0].end, 0.25 / 0.97));
  assert.equal(r2.zones[0].ax, 'x');

  assert.equal(arrangePlants({ w: 100, l: 100 }, { mode: 'rows', segs: [{ crop: 'nobody', n: 2 }] }, CROPS), null);
});

test('brush grid sizes', () => {
  const cases = [
    // [w, l, brush, cols, rows, caption]
    [300, 120, { cropId: 'solata' }, 12, 4, 'Mreža: 25×25 cm'], // 300 / 25 = 12, 120 / 25 = 4.8 → 4
    // 400 / 4 = 100 by 200 / 18 = 11.1 → 11 is 1100 cells, over 480: both shrink by
    // √(1100 / 480) = 1.5138 to 100 / 1.5138 = 66.06 → 66 and 11 / 1.5138 = 7.27 → 7
    [400, 200, { cropId: 'redkvica' }, 66, 7, 'Mreža: 4×18 cm'],
    [300, 120, { cropId: 'solata', dense: true }, 24, 8, 'Gosta ročna mreža · priporočilo: 25×25 cm'],
    [300, 120, { erase: true }, 9, 4, 'Brisanje: povleci po celicah'],
    [2000, 2000, { erase: true }, 18, 18, 'Brisanje: povleci po celicah'],
    [2.03 * 100, 22, { cropId: 'kopr' }, 29, 1, 'Mreža: 7×22 cm'], // 202.99999999999997 / 7 is 29 cells
    [300, 15, { cropId: 'kopr' }, 42, 1, 'Mreža: 7×22 cm'], // 300 / 7 = 42.9 → 42; 15 / 22 = 0.68, at least one row
    [300, 120, { cropId: 'nobody' }, 12, 4, 'Mreža: 25×25 cm'],
  ];
  for (const [w, l, brush, cols, rows, caption] of cases) {
    const st = createPlacementState();
    const g = plannerBrushGrid(st, { key: 'bed0', w, l }, 0, w, l, brush, env);
    assert.deepEqual([g.cols, g.rows, g.caption], [cols, rows, caption], `${w}×${l} ${JSON.stringify(brush)}`);
    assert.equal(g.cells.length, cols * rows);
    assert.deepEqual(g.meta, { key: 'bed0', ci: 0, cropId: brush.cropId || '', cols, rows, W: w, H: l, w, l });
    assert.deepEqual(st, createPlacementState(), 'the grid only reads the state');
  }
  const st = createPlacementState();
  assert.equal(plannerBrushGrid(st, { key: 'bed0', w: 0, l: 100 }, 0, 10, 10, { cropId: 'solata' }, env), null);
  assert.equal(plannerBrushGrid(st, { key: 'bed0', w: 100, l: 100 }, 0, 10, 10, {}, env), null);
});

test('brush grid marks cells holding a plant of the brush crop (any plant when erasing)', () => {
  const st = createPlacementState({ placed: { bed0: [
    { id: 'solata', fx: 0.125, fy: 0.125 }, // centre of cell (0, 0) of a 4 × 4 grid
    { id: 'krompir', fx: 0.375 + 0.1, fy: 0.125 }, // 0.4 of a cell width from the centre of (1, 0)
    { id: 'solata', fx: 0.625 + 0.11, fy: 0.125 }, // 0.44 of a cell width from (2, 0): outside
  ] } });
  const rec = { key: 'bed0', w: 100, l: 100 };
  const occ = (g) => g.cells.filter((c) => c.occupied).map((c) => `${c.col}:${c.row}`);
  assert.deepEqual(occ(plannerBrushGrid(st, rec, 0, 200, 200, { cropId: 'solata' }, env)), ['0:0']);
  const erase = plannerBrushGrid(st, { key: 'bed0', w: 140, l: 140 }, 0, 200, 200, { erase: true }, env);
  assert.deepEqual(occ(erase), ['0:0', '1:0']);
});

test('spacing test counts pairs of one crop closer than 0.94 of their spacing', () => {
  // tomato 45 × 80 cm in a 100 × 100 cm area: thresholds 0.94 · 45 = 42.3 cm across
  // and 0.94 · 80 = 75.2 cm along
  const cases = [
    [42.2, 0, 'paradiznik', 1],
    [42.4, 0, 'paradiznik', 0],
    [0, 75.1, 'paradiznik', 1],
    [0, 75.3, 'paradiznik', 0],
    [42, 75, 'paradiznik', 1],
    [42, 76, 'paradiznik', 0],
    [45, 0, 'paradiznik', 0], // exactly the spacing
    [0, 60, 'paradiznik', 1], // far enough along a row for a 60 cm spacing, not for 80 cm
    [0, 0, 'solata', 0], // different crops are never too close
    [0, 0, 'nobody', 0],
  ];
  for (const [dx, dy, other, issues] of cases) {
    const list = [{ id: 'paradiznik', fx: 0.1, fy: 0.2 }, { id: other, fx: 0.1 + dx / 100, fy: 0.2 + dy / 100 }];
    assert.equal(placementMetrics(list, 100, 100, 1, CROPS).spacingIssues, issues, `${dx} ${dy} ${other}`);
  }
  const three = [0.1, 0.2, 0.3].map((fx) => ({ id: 'solata', fx, fy: 0.5 }));
  const m = placementMetrics([...three, { id: 'nobody', fx: 0.9, fy: 0.9 }], 100, 100, 0.1, CROPS);
  assert.equal(m.spacingIssues, 3); // 10 and 20 cm apart, under 0.94 · 25 = 23.5 cm: every pair of the three
  assert.ok(near(m.used, 3 * 0.0625) && m.over && m.free === 0);
});

test('marker radius depends only on the plant', () => {
  const cases = [
    [CROPS[0], undefined, 14.5], // 8.5 + 0.1 · √(45 · 80) = 8.5 + 0.1 · 60
    [CROPS[3], undefined, 8.5 + 0.1 * Math.sqrt(72)], // radish 4 × 18: 9.35
    [{ id: 'x', sp: 2, rows: 2 }, undefined, 9],
    [{ id: 'x', sp: 5, rows: 15 }, undefined, 8.5 + 0.1 * Math.sqrt(75)],
    [{ id: 'x', sp: 125, rows: 175 }, undefined, 16],
    [{ id: 'x' }, undefined, 11],
    [CROPS[0], 30, 18],
    [CROPS[0], 3, 8.5],
    [CROPS[0], -4, 14.5],
    [{ id: 'x', iconRadius: 12 }, 'abc', 12],
  ];
  for (const [crop, pref, r] of cases) assert.ok(near(plantVisualRadius(crop, pref), r), `${JSON.stringify(crop)} ${pref}`);
});

test('grid positions, remembered drags and rings of an automatic area', () => {
  const pot = { key: 'pot0#0', pot: { key: 'pot0', shape: 'round', d: 30 }, crops: [{ crop: CROPS[1], count: 5 }] };
  const st = createPlacementState();
  const d = plantCells(st, pot, 0, 30, 30, env);
  assert.deepEqual([d.cols, d.rows, d.total], [3, 2, 5]);
  assert.deepEqual(d.cells.map((c) => [c.fx, c.fy]), [[1 / 6, 0.25], [0.5, 0.25], [5 / 6, 0.25], [1 / 6, 0.75], [0.5, 0.75]]);
  assert.ok(d.cells.every((c) => c.remove === null));
  assert.deepEqual(st, createPlacementState(), 'drawing only reads the state');

  const bed = {
    key: 'bed0', w: 200, l: 100,
    assign: [{ crop: CROPS[0], count: 2 }, { crop: CROPS[4], count: 1 }, { crop: CROPS[2], count: 1 }],
  };
  const layout = { containers: [bed], potAssign: [pot] };
  const size = (e) => (e.pot ? { W: 30, H: 30 } : { W: 200, H: 100 });
  assert.deepEqual(renderOrder(layout).map((e) => [e.ci, e.key, e.pot]), [[0, 'bed0', false], [1, 'pot0#0', true]]);
  applyPlanSignature(st, 'A:4');
  // the plan computation remembers where every area's plants stand. The bed holds
  // three crops, so they stand in strips across its 100 cm side, stacked along x:
  // tomato, basil, potato (the avoid pair kept apart, the companions together).
  // One row each needs 80 + 32 + 70 = 182 ≤ 200 cm; in proportion to 7200 : 800 :
  // 2450 basil (15.3) and potato (42.7) would get less than a row, so they get 32
  // and 70 and tomato the remaining 98: rows at x = 49, 114 and 165; the two
  // tomatoes 45 apart across y around 50 (27.5 and 72.5), the others at 50.
  assert.equal(rememberPositions(st, layout, size), 2);
  const close = (a, b) => Math.abs(a - b) < 1e-9;
  const expectAt = (list, want) => want.forEach(([fx, fy], i) => assert.ok(close(list[i].fx, fx) && close(list[i].fy, fy), `plant ${i}: ${JSON.stringify(list[i])}`));
  expectAt(st.positions['0'], [[0.245, 0.275], [0.245, 0.725], [0.825, 0.5], [0.57, 0.5]]);
  assert.deepEqual(st.ciKey, { 0: 'bed0', 1: 'pot0#0' });
  assert.equal(rememberPositions(st, layout, size), 0, 'nothing new to remember');
  st.positions['0'][1] = { fx: 0.9, fy: 0.1 }; // dragged
  const again = plantCells(st, bed, 0, 200, 100, env);
  assert.deepEqual([again.cells[1].fx, again.cells[1].fy], [0.9, 0.1]);
  const ring = Object.fromEntries(again.cells.map((c) => [c.id, c.ring && c.ring.kind]));
  assert.deepEqual(ring, { paradiznik: 'avoid', krompir: 'avoid', bazilika: 'good' });
  assert.equal(again.cells[3].ring.title, 'Bazilika: dober sosed v tej gredi 🌱');

  // the drag becomes a free placement list taken from the plan and the positions
  const list = ensurePlacedForContainer(st, layout, 0, env);
  assert.deepEqual(list.map((p) => p.id), ['paradiznik', 'paradiznik', 'krompir', 'bazilika']);
  expectAt(list, [[0.245, 0.275], [0.9, 0.1], [0.825, 0.5], [0.57, 0.5]]);
  assert.ok(near(list[0].visualRadius, 14.5));
  assert.deepEqual(st.manual.bed0, { paradiznik: 2, krompir: 1, bazilika: 1 });
  const freeCells = plantCells(st, bed, 0, 200, 100, env).cells;
  // remove mark: 0.42 · max(14.5, 13) = 6.09, inside 4.5..7
  assert.ok(near(freeCells[0].remove.r, 6.09) && freeCells[0].remove.dy < 0);

  // a recomputation after an edit keeps positions; a new plan signature discards them
  assert.equal(applyPlanSignature(st, 'A:5', { afterEdit: true }), false);
  assert.ok(st.positions['0']);
  assert.equal(applyPlanSignature(st, 'A:6'), true);
  assert.deepEqual(st.positions, {});
  // the render index now drawn for another area forgets what it remembered (the
  // bed keeps its hand-set counts, so it stands on the centred grid: 4 plants in
  // 200 × 100 make a 3 × 2 grid, cols = ceil(√(4 · 2)) = 3)
  const pot4 = { ...pot, key: 'pot0#1', crops: [{ crop: CROPS[1], count: 4 }] }; // same number of plants
  rememberPositions(st, { containers: [], potAssign: [pot4] }, () => ({ W: 30, H: 30 }));
  st.positions['0'][0] = { fx: 0.01, fy: 0.01 };
  delete st.placed.bed0;
  const other = plantCells(st, bed, 0, 200, 100, env);
  assert.deepEqual([other.cells[0].fx, other.cells[0].fy], [1 / 6, 0.25]);
});

import test from 'node:test';
import assert from 'node:assert/strict';
import { stripLayout, stripOrder } from '../../app/js/planner/placement/strips.js';
import { rememberPositions } from '../../app/js/planner/placement/cells.js';
import { createPlacementState } from '../../app/js/planner/placement/records.js';
import { BUILTIN_CROPS } from '../../app/js/catalogue/crops-data.js';

// Catalogue spacings (in-row × between rows, cm) and heights used below:
//   tomato 45 × 80 tall, lettuce 25 × 25 low, potato 35 × 70 medium, basil 25 × 32 medium.
const byId = (id) => BUILTIN_CROPS.find((c) => c.id === id);
const T = byId('paradiznik');
const L = byId('solata');
const P = byId('krompir');
const B = byId('bazilika');
const plant = (crop, count) => ({ id: crop.id, count, sp: crop.sp, rows: crop.rows, height: crop.height });

const close = (a, b, tol = 1e-6) => Math.abs(a - b) < tol;

/** Positions in cm of one crop's plants, as [across, along] for strips stacked along y. */
function cm(out, w, l, id) {
  return out.positions.filter((p) => p.id === id).map((p) => [p.fx * w, p.fy * l]);
}

/**
 * No two plants of one crop closer than its spacing times `scale`: apart by at
 * least the in-row spacing across or the row spacing along the stacking.
 */
function assertSpacing(out, w, l, crop, scale = 1) {
  const pts = cm(out, w, l, crop.id);
  const [ia, il] = out.axis === 'y' ? [0, 1] : [1, 0];
  for (let i = 0; i < pts.length; i++) {
    for (let j = i + 1; j < pts.length; j++) {
      const across = Math.abs(pts[i][ia] - pts[j][ia]);
      const along = Math.abs(pts[i][il] - pts[j][il]);
      assert.ok(across >= scale * crop.sp - 1e-6 || along >= scale * crop.rows - 1e-6,
        `${crop.id} plants ${i} and ${j} too close: ${across.toFixed(2)} × ${along.toFixed(2)}`);
    }
  }
}

test('strips: widths, rows and spacings of hand-worked beds', () => {
  const cases = [
    {
      // 120 × 200: strips across the 120 cm side. One row of tomatoes holds 2
      // (2 · 45 ≤ 120), so 4 need 2 rows = 160 cm; lettuce 4 a row (4 · 25 ≤ 120),
      // 3 rows = 75 cm. 235 > 200 but ≤ 200 + (80 + 25)/2, so the outer margins
      // shrink to f = 35 / 52.5 = 2/3 of nothing: shift 2/3 · 40 = 26.67. In
      // proportion (14 400 : 7 500) tomato would get less than 160, so it gets 160
      // and lettuce 75. Tomato rows at 40 − 26.67 and 120 − 26.67, lettuce rows at
      // 172.5, 197.5, 222.5 − 26.67; across centred on 60.
      name: 'tomato 4 and lettuce 12 in 120 × 200',
      w: 120, l: 200, crops: [plant(T, 4), plant(L, 12)],
      order: ['paradiznik', 'solata'], axis: 'y', ends: [2 / 3, 1], scales: [1, 1],
      want: {
        paradiznik: [[37.5, 40 / 3], [82.5, 40 / 3], [37.5, 280 / 3], [82.5, 280 / 3]],
        solata: [145.8333333, 170.8333333, 195.8333333].flatMap((y) => [22.5, 47.5, 72.5, 97.5].map((x) => [x, y])),
      },
      gap: [['paradiznik', 'solata', 52.5]],
    },
    {
      // 100 × 120: basil (medium) north of lettuce (low). Full spacing needs
      // 2 · 32 + 4 · 25 = 164 cm > 120 + 28.5; the loosest common scale s with
      // 164 s ≤ 120 + 28.5 s is 0.88 (0.89: 145.96 > 145.37). f = (144.32 − 120) /
      // 25.08, shift f · 0.88 · 16 = 13.653; basil 56.32 thick (rows at 14.08 and
      // 42.24), lettuce 88 (rows 67.32 … 133.32, 22 apart); across 22 apart on 50.
      name: 'basil 8 and lettuce 16 in 100 × 120, tightened',
      w: 100, l: 120, crops: [plant(L, 16), plant(B, 8)],
      order: ['bazilika', 'solata'], axis: 'y', ends: [56.32 / 120 - 13.653333 / 120, 1], scales: [0.88, 0.88], dense: true,
      want: {
        bazilika: [0.4266667, 28.5866667].flatMap((y) => [17, 39, 61, 83].map((x) => [x, y])),
        solata: [53.6666667, 75.6666667, 97.6666667, 119.6666667].flatMap((y) => [17, 39, 61, 83].map((x) => [x, y])),
      },
      gap: [['bazilika', 'solata', 0.88 * 28.5]],
    },
    {
      // 120 × 200, tomato 5 and lettuce 8 (2.3 of 2.4 m²): 2 tomatoes a row need 3
      // rows (240 cm). The loosest common scale is 0.88: 3 tomatoes a row (120 /
      // 39.6), 2 rows = 140.8; lettuce 5 a row, 2 rows = 44; together 184.8 ≤ 200,
      // margins kept. In proportion (18 000 : 5 000) lettuce would get 43.5 < 44, so
      // it gets 44 and tomato 156, where 3 a row fit at 120 / 135 = 0.8889 (2 rows
      // 71.1 apart around 78; 3 + 2 plants 40 apart); lettuce at 0.88 (rows 167 and
      // 189, 4 a row 22 apart). Both below 0.94: planted densely.
      name: 'tomato 5 and lettuce 8 in 120 × 200, tightened',
      w: 120, l: 200, crops: [plant(T, 5), plant(L, 8)],
      order: ['paradiznik', 'solata'], axis: 'y', ends: [0.78, 1], scales: [120 / 135, 0.88], dense: true,
      want: {
        paradiznik: [[20, 78 - 320 / 9], [60, 78 - 320 / 9], [100, 78 - 320 / 9], [40, 78 + 320 / 9], [80, 78 + 320 / 9]],
        solata: [167, 189].flatMap((y) => [27, 49, 71, 93].map((x) => [x, y])),
      },
      gap: [['paradiznik', 'solata', 0.88 * 52.5]],
    },
  ];
  for (const c of cases) {
    const out = stripLayout({ w: c.w, l: c.l, crops: c.crops });
    assert.deepEqual(out.order, c.order, c.name);
    assert.equal(out.axis, c.axis, c.name);
    out.strips.forEach((s, i) => {
      assert.ok(close(s.end, c.ends[i], 1e-5), `${c.name}: strip ${i} ends at ${s.end}`);
      assert.ok(close(s.scale, c.scales[i]), `${c.name}: strip ${i} scale ${s.scale}`);
      assert.equal(s.dense, !!c.dense, `${c.name}: strip ${i} dense`);
    });
    for (const [id, want] of Object.entries(c.want)) {
      const got = cm(out, c.w, c.l, id);
      assert.equal(got.length, want.length, `${c.name}: ${id} count`);
      want.forEach(([x, y], i) => assert.ok(close(got[i][0], x, 1e-4) && close(got[i][1], y, 1e-4), `${c.name}: ${id} ${i} at ${got[i]} not ${x}, ${y}`));
    }
    for (const cr of c.crops) assertSpacing(out, c.w, c.l, byId(cr.id), out.strips.find((s) => s.id === cr.id).scale);
    for (const cr of c.crops) assert.ok(out.strips.find((s) => s.id === cr.id).scale >= 0.85 - 1e-9, `${c.name}: ${cr.id} below 0.85`);
    for (const [a, b, min] of c.gap) {
      const lastA = Math.max(...cm(out, c.w, c.l, a).map((p) => p[1]));
      const firstB = Math.min(...cm(out, c.w, c.l, b).map((p) => p[1]));
      assert.ok(firstB - lastA >= min - 1e-6, `${c.name}: rows of ${a} and ${b} ${firstB - lastA} apart`);
    }
  }
});

test('shared rows: the last, partial row of a crop takes its neighbour beside it', () => {
  // 100 × 200, tomato 3 and lettuce 10. Strips would need 2 tomato rows (2 a row,
  // 160) and 3 lettuce rows (75): 235 cm, only by moving the outer rows to the edge.
  // Shared rows at full spacing: a band of 2 tomatoes (80); a band of 80 holding
  // the third tomato (45 wide) and 6 lettuces beside it (3 rows of 2, 50 wide); a
  // band of 4 lettuces (25). 185 ≤ 200: every band grows by 200 / 185, every piece
  // by 100 / 95 in the shared band, grids centred.
  const g = 200 / 185;
  const T1 = 80 * g;
  const mid2 = T1 + T1 / 2;
  const wT = 45 * (100 / 95);
  const xL = wT + (50 * (100 / 95)) / 2;
  const out = stripLayout({ w: 100, l: 200, crops: [plant(T, 3), plant(L, 10)] });
  assert.deepEqual(out.order, ['paradiznik', 'solata']);
  assert.equal(out.axis, 'y');
  const want = {
    paradiznik: [[27.5, T1 / 2], [72.5, T1 / 2], [wT / 2, mid2]],
    solata: [
      ...[mid2 - 25, mid2, mid2 + 25].flatMap((y) => [[xL - 12.5, y], [xL + 12.5, y]]),
      ...[12.5, 37.5, 62.5, 87.5].map((x) => [x, 2 * T1 + (25 * g) / 2]),
    ],
  };
  for (const [id, pts] of Object.entries(want)) {
    const got = cm(out, 100, 200, id);
    assert.equal(got.length, pts.length, id);
    pts.forEach(([x, y], i) => assert.ok(close(got[i][0], x, 1e-4) && close(got[i][1], y, 1e-4), `${id} ${i} at ${got[i]} not ${x}, ${y}`));
  }
  assert.deepEqual(out.strips.map((x) => [x.id, +x.start.toFixed(5), +x.end.toFixed(5), x.scale, x.dense]),
    [['paradiznik', 0, +((2 * T1) / 200).toFixed(5), 1, false], ['solata', +(T1 / 200).toFixed(5), 1, 1, false]]);
  assertSpacing(out, 100, 200, T);
  assertSpacing(out, 100, 200, L);
  // tomato and lettuce side by side in the shared band: 37.5 cm ≥ (45 + 25) / 2
  assert.ok(close(xL - 12.5 - wT / 2, 37.5, 1e-9));
});

test('strips across the shorter side when the area is wider than long; companions side by side, avoid pairs apart', () => {
  // 200 × 100: strips across y, stacked along x, no north preference. Tomato avoids
  // potato, basil likes tomato: T B P. One row each: 80 + 32 + 70 = 182 ≤ 200;
  // basil and potato get their row (32, 70), tomato the other 98: rows at x = 49,
  // 114, 165.
  const out = stripLayout({
    w: 200, l: 100, crops: [plant(T, 2), plant(P, 1), plant(B, 1)],
    companions: [['paradiznik', 'bazilika']], avoids: [['paradiznik', 'krompir']],
  });
  assert.equal(out.axis, 'x');
  assert.deepEqual(out.order, ['paradiznik', 'bazilika', 'krompir']);
  const got = out.positions.map((p) => [p.id, +(p.fx * 200).toFixed(6), +(p.fy * 100).toFixed(6)]);
  assert.deepEqual(got, [['paradiznik', 49, 27.5], ['paradiznik', 49, 72.5], ['krompir', 165, 50], ['bazilika', 114, 50]]);
  assertSpacing(out, 200, 100, T);
});

test('strip order: avoid pairs never side by side while a third crop can sit between, tall crops north', () => {
  const rel = (ids, avoid, comp = [], north = true) => stripOrder(ids.map((id) => ({ id, height: byId(id)?.height })), comp, avoid, north).map((i) => ids[i]);
  const cases = [
    // T L P: no avoid pair together, tomato (tall) north, then lettuce (low) before
    // potato costs one height pair (P L T would cost two)
    { ids: ['paradiznik', 'krompir', 'solata'], avoid: [['paradiznik', 'krompir']], want: ['paradiznik', 'solata', 'krompir'] },
    // nothing to keep apart: tall first, low last
    { ids: ['solata', 'krompir', 'paradiznik'], avoid: [], want: ['paradiznik', 'krompir', 'solata'] },
    // the companion pair side by side outweighs height: tomato next to carrot (low)
    // costs one height pair, kept ahead of P T K by the given order
    { ids: ['paradiznik', 'krompir', 'korenje'], avoid: [], comp: [['paradiznik', 'korenje']], want: ['paradiznik', 'korenje', 'krompir'] },
    // no north on a wide area: the given order stays when nothing else decides
    { ids: ['solata', 'paradiznik'], avoid: [], north: false, want: ['solata', 'paradiznik'] },
    // only two crops that avoid each other: no other order exists
    { ids: ['paradiznik', 'krompir'], avoid: [['paradiznik', 'krompir']], want: ['paradiznik', 'krompir'] },
  ];
  for (const c of cases) assert.deepEqual(rel(c.ids, c.avoid, c.comp, c.north ?? true), c.want, c.ids.join(' '));

  // beyond the exhaustive search (10 crops): a chain of avoid pairs a–b, b–c, …
  // still leaves no avoid pair side by side
  const ids = 'abcdefghij'.split('');
  const avoid = ids.slice(1).map((id, i) => [ids[i], id]);
  const ord = stripOrder(ids.map((id) => ({ id })), [], avoid).map((i) => ids[i]);
  assert.deepEqual([...ord].sort(), ids);
  for (let i = 1; i < ord.length; i++) {
    assert.ok(Math.abs(ids.indexOf(ord[i]) - ids.indexOf(ord[i - 1])) !== 1, `${ord.join('')}: ${ord[i - 1]} next to ${ord[i]}`);
  }
});

test('pots and single-crop areas keep the centred grid', () => {
  // 5 plants in a 30 cm pot: cols = ceil(√5) = 3, rows 2; 4 lettuces in a 200 × 100
  // bed (drawn 200 × 100): cols = ceil(√8) = 3, rows 2. A bed of two crops stands in strips.
  const pot = { key: 'pot0#0', pot: { key: 'pot0', shape: 'round', d: 30 }, crops: [{ crop: L, count: 3 }, { crop: B, count: 2 }] };
  const single = { key: 'bed0', w: 200, l: 100, assign: [{ crop: L, count: 4 }] };
  const mixed = { key: 'bed1', w: 200, l: 100, assign: [{ crop: T, count: 2 }, { crop: P, count: 1 }, { crop: B, count: 1 }] };
  const st = createPlacementState();
  rememberPositions(st, { containers: [single, mixed], potAssign: [pot] }, (e) => (e.pot ? { W: 30, H: 30 } : { W: 200, H: 100 }));
  const grid = [[1 / 6, 0.25], [0.5, 0.25], [5 / 6, 0.25], [1 / 6, 0.75], [0.5, 0.75]];
  const pos = (ci) => st.positions[ci].map((p) => [p.fx, p.fy]);
  assert.deepEqual(pos('0'), grid.slice(0, 4));
  assert.deepEqual(pos('2'), grid);
  assert.deepEqual(pos('1').map(([x, y]) => [+(x * 200).toFixed(6), +(y * 100).toFixed(6)]), [[49, 27.5], [49, 72.5], [165, 50], [114, 50]]);
});

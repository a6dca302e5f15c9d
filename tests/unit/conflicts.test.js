import test from 'node:test';
import assert from 'node:assert/strict';
import { assembleCatalogue, findCrop, relIds } from '../../app/js/catalogue/index.js';
import {
  thresholdCm, badPairs, analyzeInstances, pairFeasibility, autoSeparateList, bestFreeSpot, movePlants,
  densityFigures, signedArea, isGridLike, groupSide, MAX_VIOLATIONS,
} from '../../app/js/planner/conflicts/analysis.js';

// Final catalogue spacings (in-row × between rows, cm) used below:
//   tomato 45 × 80, potato 35 × 70, lettuce 25 × 25, parsley 4 × 22, carrot 4 × 22, pumpkin 125 × 175.
// Tomato and potato avoid each other, lettuce and parsley too; carrot avoids only dill.
assembleCatalogue();
const crops = new Map(['paradiznik', 'krompir', 'solata', 'petersilj', 'korenje', 'buca', 'kapucinka'].map((id) => [id, findCrop(id)]));
const T = 'paradiznik';
const P = 'krompir';
const L = 'solata';
const S = 'petersilj';
const K = 'korenje';

const at = (id, x, y, w, l) => ({ id, fx: x / w, fy: y / l });
const dist = (p, q, w, l) => Math.hypot((p.fx - q.fx) * w, (p.fy - q.fy) * l);
function nearest(list, a, b, w, l) {
  let d = Infinity;
  for (const p of list) for (const q of list) if (p.id === a && q.id === b) d = Math.min(d, dist(p, q, w, l));
  return d;
}

test('warning threshold: 0.85 × the sum of the larger spacings, between 60 and 120 cm', () => {
  const cases = [
    // c = max(sp, rows): 80 + 70 → 127.5, capped at 120
    [findCrop(T), findCrop(P), 120],
    // 25 + 22 → 39.95, raised to 60
    [findCrop(L), findCrop(S), 60],
    // 175 + 70 → 208.25, capped
    [findCrop('buca'), findCrop(P), 120],
    // 60 + 70 → 110.5 → 111
    [{ sp: 50, rows: 60 }, { sp: 35, rows: 70 }, 111],
    // missing spacing counts 25: 42.5 → 60
    [{}, { sp: 'x' }, 60],
    // 70 + 50 → 102
    [{ sp: 70, rows: 10 }, { sp: 50 }, 102],
  ];
  for (const [a, b, want] of cases) assert.equal(thresholdCm(a, b), want, `${a.id ?? JSON.stringify(a)} + ${b.id ?? JSON.stringify(b)}`);
});

test('bad pairs: either crop lists the other, each pair once, in order of discovery', () => {
  assert.deepEqual(badPairs([T, P, L, S, 'kapucinka', K], crops, relIds), [[T, P], [L, S]]);
  assert.deepEqual(badPairs([P, T], crops, relIds), [[P, T]]);
  // unknown ids and a crop alone raise nothing
  assert.deepEqual(badPairs([T, 'unknown', K], crops, relIds), []);
  assert.deepEqual(badPairs(null, crops, relIds), []);
});

test('pair analysis: confirmed only with real positions closer than the threshold', () => {
  const w = 300;
  const l = 100;
  const cases = [
    { name: '100 cm apart', list: [at(T, 50, 50, w, l), at(P, 150, 50, w, l)], hasPositions: true, confirmed: true, nearest: 100, count: 1 },
    { name: '125 cm apart', list: [at(T, 50, 50, w, l), at(P, 175, 50, w, l)], hasPositions: true, confirmed: false, nearest: 125, count: 0 },
    { name: 'no positions', list: [at(T, 50, 50, w, l), at(P, 60, 50, w, l)], hasPositions: false, confirmed: false, nearest: null, count: 0 },
    {
      name: 'two tomatoes, one potato',
      list: [at(T, 10, 50, w, l), at(T, 200, 50, w, l), at(P, 260, 50, w, l)],
      hasPositions: true, confirmed: true, nearest: 60, count: 1,
    },
  ];
  for (const c of cases) {
    const [r] = analyzeInstances({ w, l, list: c.list, hasPositions: c.hasPositions }, [[T, P]], crops);
    assert.equal(r.threshold, 120, c.name);
    assert.equal(r.confirmed, c.confirmed, c.name);
    assert.equal(r.violationCount, c.count, c.name);
    if (c.nearest === null) assert.equal(r.nearest, null, c.name);
    else assert.ok(Math.abs(r.nearest - c.nearest) < 1e-6, `${c.name}: ${r.nearest}`);
  }
  // a pair of which one crop is missing is not reported; ignored marks pass through
  const none = analyzeInstances({ w, l, list: [at(T, 1, 1, w, l)] }, [[T, P]], crops);
  assert.deepEqual(none, []);
  const [ign] = analyzeInstances({ w, l, list: cases[0].list }, [[T, P]], crops, { ignored: (a, b) => a === T && b === P });
  assert.equal(ign.ignored, true);
});

test('pair analysis: 40 000 measurements at most, the count scaled, 30 violations kept', () => {
  // 300 × 300 plants on one spot: 90 000 pairs, all too close
  const list = [];
  for (let i = 0; i < 300; i++) list.push({ id: T, fx: 0.5, fy: 0.5 }, { id: P, fx: 0.5, fy: 0.5 });
  const [r] = analyzeInstances({ w: 100, l: 100, list }, [[T, P]], crops);
  assert.equal(r.violationCount, 90000);
  assert.equal(r.violations.length, MAX_VIOLATIONS);
});

test('feasibility: two bands across the area with the threshold between them', () => {
  const one = (w, l) => ({ w, l, list: [at(T, w / 2 - 10, l / 2, w, l), at(P, w / 2 + 10, l / 2, w, l)] });
  // across the width: tomato band 45 deep, potato 35, gap 120 − 40 = 80: 160 cm needed
  const small = pairFeasibility(one(120, 100), T, P, crops);
  assert.equal(small.feasible, false);
  assert.equal(small.need, 160);
  assert.equal(small.span, 120);
  const wide = pairFeasibility(one(200, 100), T, P, crops);
  assert.equal(wide.feasible, true);
  assert.ok(wide.reach >= 120, `reach ${wide.reach}`);
  assert.equal(wide.best.axis, 'x');
  // along the length when the bed is long and narrow: tomato rows 80 deep, potato 70, gap 45
  const long = pairFeasibility(one(50, 300), T, P, crops);
  assert.equal(long.feasible, true);
  assert.equal(long.best.axis, 'y');
});

test('automatic separation: a band move changes only the two crops', () => {
  const w = 200;
  const l = 100;
  const list = [at(T, 80, 50, w, l), at(P, 120, 50, w, l), at(K, 100, 90, w, l)];
  const r = autoSeparateList({ w, l, list, hasPositions: true }, T, P, crops, relIds);
  assert.equal(r.ok, true);
  assert.equal(r.method, 'band');
  assert.ok(nearest(r.list, T, P, w, l) >= 119.5, `distance ${nearest(r.list, T, P, w, l)}`);
  assert.deepEqual(r.list[2], list[2]);
  // the tomato stays left of the potato, as it stood
  assert.ok(r.list[0].fx < r.list[1].fx);
  assert.equal(groupSide(r.list, T, 'x', w, l).side, 'left');
  assert.equal(groupSide(r.list, P, 'x', w, l).side, 'right');
  // the given list is left as it was
  assert.equal(list[0].fx, 80 / w);
  // too small a bed changes nothing and says how much it would need
  const no = autoSeparateList({ w: 120, l: 100, list: [at(T, 50, 50, 120, 100), at(P, 70, 50, 120, 100)] }, T, P, crops, relIds);
  assert.deepEqual([no.ok, no.reason, no.feasibility.need, no.feasibility.span], [false, 'infeasible', 160, 120]);
});

test('automatic separation: a full grid is reflowed over its own slots', () => {
  // 12 slots 10 cm apart in a 120 × 30 bed: lettuce at 5 and 65, parsley at 15 and 75, carrots
  // in the rest; every band placement would stand on a carrot, so the plants trade slots.
  const w = 120;
  const l = 30;
  const ids = [L, S, K, K, K, K, L, S, K, K, K, K];
  const list = ids.map((id, i) => at(id, 5 + 10 * i, 15, w, l));
  assert.equal(isGridLike(list), true);
  const r = autoSeparateList({ w, l, list }, L, S, crops, relIds);
  assert.equal(r.ok, true);
  assert.equal(r.method, 'reflow');
  const slots = (xs) => xs.map((p) => Math.round(p.fx * w)).sort((a, b) => a - b);
  assert.deepEqual(slots(r.list), slots(list));
  assert.ok(nearest(r.list, L, S, w, l) >= 60);
  // each crop of the pair ends together at one end
  const xs = (id) => slots(r.list.filter((p) => p.id === id));
  const ends = [xs(L), xs(S)].sort((a, b) => a[0] - b[0]);
  assert.deepEqual(ends, [[5, 15], [105, 115]]);
  // scattered plants are not a grid: nothing is moved
  const scattered = [L, S, K, K, K, K, L, S].map((id, i) => at(id, 3 + 14.7 * i, 4 + ((i * 7) % 23), w, l));
  assert.equal(isGridLike(scattered), false);
});

test('best free spot: the crop grid cell farthest from every plant, then scattered points, then the centre', () => {
  const lettuce = findCrop(L); // 25 × 25: a 100 × 50 area has 4 × 2 cells
  assert.deepEqual(bestFreeSpot([], lettuce, 100, 50), { fx: 0.125, fy: 0.25 });
  // a plant in the first cell: the farthest cell is the opposite corner
  assert.deepEqual(bestFreeSpot([{ id: L, fx: 0.125, fy: 0.25 }], lettuce, 100, 50), { fx: 0.875, fy: 0.75 });
  // a tomato (45 × 80) in 40 × 40 has one cell, taken: one of the scattered points
  // fx = 0.04 + 0.92 · frac(k · 0.618…), fy = 0.04 + 0.92 · frac(k · 0.382…), k = i + 1
  const frac = (x) => x - Math.floor(x);
  const spot = bestFreeSpot([{ id: L, fx: 0.5, fy: 0.5 }], findCrop(T), 40, 40, 1);
  const onScatter = Array.from({ length: 100 }, (_, i) => i + 1).some((k) => Math.abs(spot.fx - (0.04 + 0.92 * frac(k * 0.61803398875))) < 1e-12
    && Math.abs(spot.fy - (0.04 + 0.92 * frac(k * 0.38196601125))) < 1e-12);
  assert.ok(onScatter, JSON.stringify(spot));
  // the corner-most scattered points are farther from the centre than the first one
  assert.ok(Math.hypot(spot.fx - 0.5, spot.fy - 0.5) > Math.hypot(0.04 + 0.92 * frac(0.61803398875) - 0.5, 0.04 + 0.92 * frac(0.38196601125) - 0.5));
});

test('moving plants: the last ones of the crop, tagged, each at the best free spot', () => {
  const src = [
    { id: L, fx: 0.1, fy: 0.1, slot: 'a' }, { id: K, fx: 0.2, fy: 0.2 }, { id: L, fx: 0.3, fy: 0.3, slot: 'b' },
    { id: L, fx: 0.5, fy: 0.5, slot: 'c' }, { id: L, fx: 0.7, fy: 0.7, slot: 'd' }, { id: L, fx: 0.9, fy: 0.9, slot: 'e' },
  ];
  const r = movePlants(src, { w: 100, l: 50, list: [] }, L, findCrop(L), 3, 'k1');
  assert.equal(r.moved, 3);
  assert.deepEqual(r.source.map((p) => p.slot ?? p.id), ['a', K, 'b']);
  assert.deepEqual(r.target.map((p) => p.slot), [`${L}@movek1-0`, `${L}@movek1-1`, `${L}@movek1-2`]);
  // first into the first cell, the next into the farthest cell from it
  assert.deepEqual([r.target[0].fx, r.target[0].fy], [0.125, 0.25]);
  assert.deepEqual([r.target[1].fx, r.target[1].fy], [0.875, 0.75]);
  assert.equal(src.length, 6);
});

test('density figures of the dialog', () => {
  // four tomatoes (45 × 80 = 0.36 m² each) in 1 m²: 1.44 m² needed, 0.44 over, 44 %, room for 2
  const f = densityFigures({ area: 1, used: 1.44, total: 4, crops: [{ count: 4 }] });
  assert.equal(f.over, true);
  assert.ok(Math.abs(f.shortage - 0.44) < 1e-9);
  assert.deepEqual([f.overPct, f.pct, f.cap, f.excess], [44, 144, 2, 2]);
  assert.equal(signedArea(f.diff), '-0.44');
  assert.equal(signedArea(0), '+0.00');
  // two pumpkins over the edge (0.55 m² each) in 1 m²: 1.1 m², 0.1 over
  const g = densityFigures({ area: 1, used: 1.1, total: 2, crops: [{ count: 2 }] });
  assert.equal(signedArea(g.diff), '-0.10');
  // two crops: no per-crop capacity
  assert.equal(densityFigures({ area: 1, used: 2, total: 4, crops: [{ count: 2 }, { count: 2 }] }).cap, null);
});

// The guided space check: room per plant, capacity of beds and pots, candidate
// areas, allocation, problems and suggestions. Figures worked out by hand from
// the rules and the catalogue (bazilika pot step 18 cm, depth 20; solata pot
// step 22 cm; paradiznik pot step 50 cm).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BUILTIN_CROPS } from '../../app/js/catalogue/crops-data.js';
import {
  fieldArea, potStep, requiredArea, roundPotCapacity, areaCapacity, candidateAreas, allocate,
  spaceCheck, capacitySuggestion, guidedSpacing, allocationBases,
} from '../../app/js/guided/capacity.js';
import { guidedModel } from '../../app/js/guided/geometry.js';

// A test crop of 50 × 60 cm: field area 0.30 m², no row in the spacing table.
const WIDE = { id: 'custom_wide', sp: 50, rows: 60, depth: 30 };
const DEEP = { id: 'custom_deep', sp: 20, rows: 20, depth: 45 };
const byId = new Map([...BUILTIN_CROPS, WIDE, DEEP].map((c) => [c.id, c]));
const cropOf = (id) => byId.get(id) || null;
const close = (a, b, msg) => assert.ok(Math.abs(a - b) < 1e-9, `${msg}: ${a} ≠ ${b}`);

const pot = (shape, w, l, h) => ({ source: 'pot0', zoneId: 'z1', type: 'pot', shape, w, l, h, area: shape === 'round' ? Math.PI * (w / 2) ** 2 : w * l });

test('room per plant and spacing', () => {
  close(fieldArea(WIDE), 0.3, 'field area');
  close(fieldArea({ id: 'x' }), 0.25, 'missing spacing');
  close(fieldArea({ id: 'x', sp: 1, rows: 1 }), 0.01, 'at least 0.01');
  close(potStep(cropOf('bazilika')), 0.18, 'pot step from the table');
  close(potStep(WIDE), 0.6, 'pot step max(sp, rows)');
  close(requiredArea(cropOf('bazilika'), 'pot'), 0.18 * 0.18 * 0.78, 'pot room');
  close(requiredArea(cropOf('buca'), 'raised', { externalSpread: true }), 0.55, 'outside growth');
  close(requiredArea(cropOf('paradiznik'), 'ground', { externalSpread: true }), 0.45 * 0.8, 'not eligible: field area');
  assert.deepEqual(guidedSpacing({ id: 'custom_x', sp: 12 }), { plant: 12, row: 12, pot: 35 });
});

test('pot capacity on the round and square lattice', () => {
  const cases = [
    // container, crop → capacity
    [pot('round', 0.35, 0.35, 30), 'bazilika', 4], // u = 0.13, 2 × 2 positions at ±0.09
    [pot('round', 0.15, 0.15, 30), 'paradiznik', 0], // u = 0 and 0.50 > 0.82 × 0.15
    [pot('rect', 0.45, 0.8, 30), 'solata', 6], // 2 × 3
    [pot('rect', 0.45, 0.8, 30), 'custom_deep', 0], // 30 < 0.75 × 45
    [pot('rect', 0.45, 0.8, 0), 'custom_deep', 8], // depth unknown: 2 × 4 at 20 cm
  ];
  for (const [c, id, want] of cases) assert.equal(areaCapacity(c, cropOf(id)), want, `${c.shape} ${c.w} ${id}`);
  // u = 0, step small enough for one plant: d = 0.1, s = 0.08 → u = max(0, 0.05 − 0.02) = 0.03 > 0,
  // n = floor(0.06 / 0.08) + 1 = 1 → the centre only.
  assert.equal(roundPotCapacity(0.1, 0.08), 1);
  // Pumpkin growing out of a pot: roots need a 0.55 m side and 40 cm depth.
  assert.equal(areaCapacity(pot('rect', 0.6, 0.8, 45), cropOf('buca'), { externalSpread: true }), 2); // 0.48 / 0.24
  assert.equal(areaCapacity(pot('rect', 0.5, 0.8, 45), cropOf('buca'), { externalSpread: true }), 0);
  // Beds: floor(area / room), suitability not checked.
  assert.equal(areaCapacity({ type: 'raised', area: 2.88 }, WIDE), 9);
});

const draft = (over) => ({
  ground: { enabled: false, w: 4, l: 5 }, raised: { enabled: false, items: [] }, pots: { enabled: false, items: [] }, ...over,
});
const GROUND = { enabled: true, w: 4, l: 5, bedMode: 'auto', autoCount: 0, pathXcm: 35, pathYcm: 35 };
const row = (id, qty, area = 'auto', place = 'auto', extra = {}) => ({ id, qty, area, place, ...extra });

test('automatic basil goes to a pot with room, else to the ground beds', () => {
  const withPots = guidedModel(draft({ ground: GROUND, pots: { enabled: true, items: [{ count: 2, shape: 'round', d: 35, h: 30 }] } }));
  assert.deepEqual(candidateAreas(row('bazilika', 3), withPots.containers, cropOf('bazilika')).map((c) => c.type).slice(0, 3), ['pot', 'pot', 'ground']);
  // The fullest area that still has room takes each plant: pot0 three times.
  assert.deepEqual({ ...allocate([row('bazilika', 3)], withPots, cropOf).maps.pot0 }, { bazilika: 3 });
  const noPots = guidedModel(draft({ ground: GROUND }));
  const a = allocate([row('bazilika', 3)], noPots, cropOf);
  assert.deepEqual({ ...a.maps.ground1 }, { bazilika: 3 });
  assert.deepEqual({ ...a.zMaps.z2 }, { bazilika: 3 });
  // Tomatoes are not compact: ground first even with pots.
  assert.equal(candidateAreas(row('paradiznik', 1), withPots.containers, cropOf('paradiznik'))[0].type, 'ground');
});

test('ten wide plants in a raised bed of 120 × 240: a capacity problem and a move', () => {
  const m = guidedModel(draft({
    raised: { enabled: true, items: [{ count: 1, w: 120, l: 240, h: 40 }, { count: 1, w: 200, l: 200, h: 40 }] },
  }));
  const rows = [row('custom_wide', 10, 'raised0', 'raised')];
  const report = spaceCheck(rows, m, cropOf);
  const r0 = report.areas.find((x) => x.source === 'raised0');
  // 2.88 / 0.30 → 9; the tenth plant overflows: used 3.00 > 2.88 by 0.12.
  assert.deepEqual(r0.problems.map((p) => [p.code, p.qty, p.cap]), [['crop_capacity', 10, 9], ['area_over', undefined, undefined]]);
  close(r0.problems[1].shortage, 0.12, 'shortage');
  assert.deepEqual(report.blocking.map((b) => b.key), ['cropCapacityExact', 'areaOverExact']);
  // raised1 (4 m², 13 plants) takes all ten.
  assert.deepEqual(r0.items[0].suggestion, {
    mode: 'move', requested: 10, qty: 10, reduction: 0, target: 'raised1', plan: [{ area: 'raised1', type: 'raised', qty: 10 }],
  });
  // Without the second bed the largest number that fits anywhere is 9, here: reduce.
  const alone = guidedModel(draft({ raised: { enabled: true, items: [{ count: 1, w: 120, l: 240, h: 40 }] } }));
  const s = capacitySuggestion(rows, alone, cropOf, 'raised0', 'custom_wide');
  assert.deepEqual([s.mode, s.qty, s.reduction, s.target], ['reduce', 9, 1, 'raised0']);
});

test('automatic rows: fit, partial fit, nothing; missing areas are unplaced', () => {
  // Two raised beds of 1 m² (100 × 100): 3 wide plants each.
  const m = guidedModel(draft({ raised: { enabled: true, items: [{ count: 2, w: 100, l: 100, h: 40 }] } }));
  const fit = capacitySuggestion([row('custom_wide', 5)], m, cropOf, 'auto', 'custom_wide');
  assert.deepEqual([fit.mode, fit.qty, fit.reduction, fit.plan.map((p) => p.qty)], ['auto_fit', 5, 0, [3, 2]]);
  const part = capacitySuggestion([row('custom_wide', 8)], m, cropOf, 'auto', 'custom_wide');
  assert.deepEqual([part.mode, part.qty, part.reduction], ['auto_reduce', 6, 2]);
  const report = spaceCheck([row('custom_wide', 8)], m, cropOf);
  // Plants 7 and 8 find no room: each goes to the roomiest bed (0.1 m² left in both; raised0 on the
  // tie, then raised1), so both beds report the crop and their overuse.
  assert.deepEqual(report.areas.map((a) => a.problems.map((p) => p.code)), [['crop_remaining', 'area_over'], ['crop_remaining', 'area_over']]);
  // Pots only, tomato: no pot suits it → every plant incompatible, suggestion none.
  const pots = guidedModel(draft({ pots: { enabled: true, items: [{ count: 1, shape: 'round', d: 15, h: 30 }] } }));
  const rep2 = spaceCheck([row('paradiznik', 2)], pots, cropOf);
  assert.deepEqual(rep2.areas[0].problems.map((p) => [p.code, p.allocated]), [['crop_capacity', 2], ['area_over', undefined]]);
  assert.equal(rep2.areas[0].items[0].suggestion.mode, 'none');
  // A row tied to an area that no longer exists, and a place type without areas.
  const rep3 = spaceCheck([row('solata', 4, 'ground3', 'ground'), row('solata', 2, 'auto', 'ground')], pots, cropOf);
  assert.equal(rep3.unplaced.length, 2);
  assert.deepEqual(rep3.blocking.map((b) => [b.key, b.params.type || b.params.crop]), [
    ['unplacedCrop', 'solata'], ['spaceNoContainer', 'specificArea'], ['spaceNoContainer', 'ground'],
  ]);
});

test('allocation order: larger plants first, then list order', () => {
  // One raised bed of 1 m²: the wide crop (0.30) goes first though listed last; lettuce (25 × 25 → 0.0625)
  // fills what is left: floor(0.10 / 0.0625) = 1 fits, the second overflows.
  const m = guidedModel(draft({ raised: { enabled: true, items: [{ count: 1, w: 100, l: 100, h: 40 }] } }));
  const a = allocate([row('solata', 2), row('custom_wide', 3)], m, cropOf);
  assert.deepEqual({ ...a.maps.raised0 }, { custom_wide: 3, solata: 2 });
  assert.deepEqual(a.overflow.map((o) => [o.row.id, o.reason]), [['solata', 'packing']]);
});

// The allocation rule written plant by plant, as stated: the suitable candidate with the least
// remaining area that still has room, else the roomiest (suitable, else any) as overflow.
function allocateByPlant(rows, model) {
  const used = {}; const maps = {};
  for (const c of model.containers) { used[c.source] = 0; maps[c.source] = {}; }
  const list = rows.map((row, i) => ({ row, i, crop: cropOf(row.id) }))
    .map((e) => ({ ...e, key: requiredArea(e.crop, e.row.place === 'pot' ? 'pot' : 'ground', e.row) }))
    .sort((a, b) => b.key - a.key || a.i - b.i);
  const over = {};
  for (const { row, crop } of list) {
    const cands = candidateAreas(row, model.containers, crop);
    const suitable = cands.filter((c) => areaCapacity(c, crop, row) > 0);
    for (let p = 0; p < row.qty; p += 1) {
      let pick = null;
      for (const c of suitable) {
        const rem = c.area - used[c.source];
        if ((maps[c.source][crop.id] || 0) < areaCapacity(c, crop, row) && rem >= requiredArea(crop, c.type, row) - 1e-9 && (!pick || rem < pick.rem)) pick = { c, rem };
      }
      if (!pick) {
        for (const c of suitable.length ? suitable : cands) {
          const rem = c.area - used[c.source];
          if (!pick || rem > pick.rem) pick = { c, rem };
        }
        const k = `${pick.c.source}|${row.id}|${suitable.length ? 'packing' : 'incompatible'}`;
        over[k] = (over[k] || 0) + 1;
      }
      used[pick.c.source] += requiredArea(crop, pick.c.type, row);
      maps[pick.c.source][crop.id] = (maps[pick.c.source][crop.id] || 0) + 1;
    }
  }
  return { maps, over };
}

test('allocation in runs gives the same result as plant by plant; shared suggestion bases too', () => {
  let seed = 7;
  const rnd = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
  const ids = ['paradiznik', 'solata', 'bazilika', 'korenje', 'buca', 'kumare', 'custom_wide', 'jagode'];
  for (let round = 0; round < 25; round += 1) {
    const m = guidedModel(draft({
      ground: { ...GROUND, w: 1 + Math.floor(rnd() * 6), l: 1 + Math.floor(rnd() * 6) },
      raised: { enabled: rnd() < 0.7, items: [{ count: 1 + Math.floor(rnd() * 3), w: 60 + Math.floor(rnd() * 100), l: 80 + Math.floor(rnd() * 150), h: 40 }] },
      pots: { enabled: rnd() < 0.7, items: [{ count: 1 + Math.floor(rnd() * 4), shape: rnd() < 0.5 ? 'round' : 'rect', d: 20 + Math.floor(rnd() * 40), w: 30, l: 60, h: 20 + Math.floor(rnd() * 30) }] },
    }));
    const keys = m.containers.map((c) => c.source);
    const rows = ids.filter(() => rnd() < 0.6).map((id) => row(id, 1 + Math.floor(rnd() * 60), rnd() < 0.3 && keys.length ? keys[Math.floor(rnd() * keys.length)] : 'auto', 'auto', { externalSpread: rnd() < 0.3 }));
    const fast = allocate(rows, m, cropOf);
    const slow = allocateByPlant(rows, m);
    const overFast = {};
    for (const o of fast.overflow) if (o.area) overFast[`${o.area}|${o.row.id}|${o.reason}`] = (overFast[`${o.area}|${o.row.id}|${o.reason}`] || 0) + o.count;
    assert.deepEqual(JSON.parse(JSON.stringify(fast.maps)), slow.maps, `round ${round}`);
    assert.deepEqual(overFast, slow.over, `round ${round}`);
    // the shared bases of the suggestions equal allocating the other rows afresh
    const baseOf = allocationBases(rows, m, cropOf);
    rows.forEach((r) => {
      const area = r.area === 'auto' ? 'auto' : r.area;
      assert.deepEqual(capacitySuggestion(rows, m, cropOf, area, r.id, undefined, baseOf), capacitySuggestion(rows, m, cropOf, area, r.id), `round ${round} ${r.id}`);
    });
  }
});

test('applying a suggestion: move, merge, reduce, distribute', async () => {
  const { applySuggestion } = await import('../../app/js/guided/capacity.js');
  const m = guidedModel(draft({
    raised: { enabled: true, items: [{ count: 1, w: 120, l: 240, h: 40 }, { count: 1, w: 200, l: 200, h: 40 }] },
  }));
  const rows = [row('custom_wide', 10, 'raised0', 'raised')];
  const moved = applySuggestion(rows, 'raised0', 'custom_wide', capacitySuggestion(rows, m, cropOf, 'raised0', 'custom_wide'));
  assert.equal(moved.key, 'movedPlantExact');
  assert.deepEqual(moved.rows.map((r) => [r.id, r.qty, r.area, r.place]), [['custom_wide', 10, 'raised1', 'raised']]);
  assert.equal(spaceCheck(moved.rows, m, cropOf).blocking.length, 0);
  // raised1 holds 5 already: 13 − 5 = 8 more fit there (area: (4 − 1.5) / 0.3 → 8), not 10; raised0 takes 9.
  const two = [row('custom_wide', 10, 'raised0', 'raised'), row('custom_wide', 5, 'raised1', 'raised')];
  const s = capacitySuggestion(two, m, cropOf, 'raised0', 'custom_wide');
  assert.deepEqual([s.mode, s.qty, s.target], ['reduce', 9, 'raised0']);
  const reduced = applySuggestion(two, 'raised0', 'custom_wide', s);
  assert.deepEqual([reduced.key, reduced.rows[0].qty, reduced.params.fromQty, reduced.params.toQty], ['reducedPlantExact', 9, 10, 9]);
  // An automatic row spread over the beds, merged with a row already in raised1.
  const auto = [row('custom_wide', 14), row('custom_wide', 2, 'raised1', 'raised')];
  const sa = capacitySuggestion(auto, m, cropOf, 'auto', 'custom_wide');
  assert.deepEqual([sa.mode, sa.plan.map((p) => [p.area, p.qty])], ['auto_fit', [['raised1', 11], ['raised0', 3]]]);
  const dist = applySuggestion(auto, 'auto', 'custom_wide', sa);
  assert.deepEqual(dist.rows.map((r) => [r.area, r.qty]), [['raised1', 13], ['raised0', 3]]);
  assert.equal(applySuggestion(auto, 'auto', 'custom_wide', { mode: 'none', qty: 0, plan: [] }), null);
});

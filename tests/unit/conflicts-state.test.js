import test from 'node:test';
import assert from 'node:assert/strict';
import { setStorageBackend } from '../../app/js/core/store.js';
import { setLastPlan } from '../../app/js/core/state.js';
import { assembleCatalogue, findCrop } from '../../app/js/catalogue/index.js';
import { getPlacement, setPlacementMaps, _resetPlannerStateForTests } from '../../app/js/planner/state.js';
import { analyzeKey, confirmedPairs, gardenPlaces } from '../../app/js/planner/conflicts/state.js';
import { setPairIgnored } from '../../app/js/planner/conflicts/marks/spatial-store.js';
import { WARNING_KEY, SPATIAL_KEY } from '../../app/js/planner/conflicts/marks/stored.js';

const mem = new Map();
setStorageBackend({ getItem: (k) => mem.get(k) ?? null, setItem: (k, v) => mem.set(k, String(v)), removeItem: (k) => mem.delete(k) });
assembleCatalogue();
const T = findCrop('paradiznik');
const P = findCrop('krompir');

// bed0: 200 × 100 cm, one tomato and one potato placed automatically; bed1 without a size
const plan = () => ({
  inp: {},
  layout: {
    containers: [
      { key: 'bed0', type: 'Greda', tkey: 'raised_one', tidx: 1, w: 200, l: 100, area: 2, assign: [{ crop: T, count: 1 }, { crop: P, count: 1 }] },
      { key: 'bed1', type: 'Greda', tkey: 'raised_one', tidx: 2, w: 0, l: 0, area: 0, assign: [{ crop: T, count: 1 }, { crop: P, count: 1 }] },
    ],
    potAssign: [],
  },
});

test('an area never drawn has notes only; drawn positions confirm; accepted pairs leave the panel', () => {
  _resetPlannerStateForTests();
  setLastPlan(plan());
  assert.deepEqual(gardenPlaces(undefined, 'en').map((p) => [p.key, p.label, p.ids]), [
    ['bed0', 'High bed 1', ['paradiznik', 'krompir']], ['bed1', 'High bed 2', ['paradiznik', 'krompir']],
  ]);
  let [pair] = analyzeKey('bed0').pairs;
  assert.deepEqual([pair.confirmed, pair.hasPositions, pair.threshold], [false, false, 120]);
  assert.deepEqual(confirmedPairs('bed0'), []);
  // drawn 40 cm apart (positions remembered for render index 0)
  const st = getPlacement();
  st.positions['0'] = [{ fx: 0.4, fy: 0.5 }, { fx: 0.6, fy: 0.5 }];
  st.ciKey['0'] = 'bed0';
  [pair] = analyzeKey('bed0').pairs;
  assert.deepEqual([pair.confirmed, Math.round(pair.nearest)], [true, 40]);
  // remembered for another area: not this one's positions
  st.ciKey['0'] = 'bed7';
  assert.equal(analyzeKey('bed0').pairs[0].confirmed, false);
  st.ciKey['0'] = 'bed0';
  setPairIgnored('bed0', 'krompir', 'paradiznik', true, 5);
  assert.deepEqual(confirmedPairs('bed0'), []);
  assert.deepEqual(JSON.parse(mem.get(SPATIAL_KEY)).ignoredPairs, { 'bed0|krompir|paradiznik': { at: 5 } });
  assert.equal(mem.has(WARNING_KEY), false);
  // no size: no marks
  st.positions['1'] = [{ fx: 0.5, fy: 0.5 }, { fx: 0.5, fy: 0.5 }];
  assert.deepEqual(analyzeKey('bed1').pairs, []);
});

test('a free list with unknown crops and bad values neither throws nor marks anything', () => {
  _resetPlannerStateForTests();
  setLastPlan(plan());
  setPlacementMaps({ placed: { bed0: [{ id: 'no-such-crop', fx: 0.5, fy: 0.5 }, { id: 'paradiznik', fx: 'x', fy: null }] } });
  assert.deepEqual(analyzeKey('bed0').pairs.filter((p) => p.confirmed), []);
  assert.deepEqual(analyzeKey('nowhere'), { record: null, pairs: [] });
  setLastPlan(null);
  assert.deepEqual(gardenPlaces(), []);
});

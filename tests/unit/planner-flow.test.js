// What each reset of the planting side clears, which areas count as arranged by
// hand, and the planner action's two steps.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  resetAreaModel, resetClearsKey, resetWouldChange, handArrangedKeys, actionStatus, RESET_KINDS,
} from '../../app/js/planner/flow/reset.js';

// A garden with one of everything: a grid of two ground beds, a separate ground
// bed, two raised beds, a pot group of two pots and a site-plan zone z1, each with
// a record in every map.
function garden() {
  const rec = { sivka: 2 };
  const keys = ['ground1', 'ground2', 'bed0', 'bed1', 'bed2', 'pot0', 'pot0#1', 'z1'];
  const map = (v) => Object.fromEntries(keys.map((k) => [k, v]));
  return {
    groundW: 4, groundL: 3, groundMode: 'grid', groundCols: 2, groundRows: 1, groundPathX: 30, groundPathY: 50,
    bedTypes: [{ w: 100, l: 200, c: 1 }],
    beds: [
      { key: 'bed0', kind: 'raised', w: 120, l: 200, h: 40 },
      { key: 'bed1', kind: 'raised', w: 100, l: 100, h: 40 },
      { key: 'bed2', kind: 'ground', w: 150, l: 400, h: 60 },
    ],
    pots: [{ key: 'pot0', shape: 'round', c: 2 }],
    bedSeq: 3, potSeq: 1, raisedSel: 'bed1', potSel: 'pot0', groundBedSel: 'ground2',
    manual: map(rec),
    arrange: map({ mode: 'rows', segs: [{ crop: 'sivka', n: 1 }] }),
    placed: map([{ id: 'sivka', fx: 0.5, fy: 0.5 }]),
  };
}

const keptKeys = (m) => ['manual', 'arrange', 'placed'].map((f) => Object.keys(m[f]).sort().join(','));

test('each reset drops the records of its own areas only; site-plan zones keep theirs', () => {
  const cases = [
    // kind, keys left in manual / arrange / placed
    ['ground', 'bed0,bed1,pot0,pot0#1,z1'],
    ['raised', 'bed2,ground1,ground2,pot0,pot0#1,z1'],
    ['pots', 'bed0,bed1,bed2,ground1,ground2,z1'],
    ['plants', 'z1'],
    ['all', 'z1'],
  ];
  for (const [kind, left] of cases) {
    const { model } = resetAreaModel(garden(), kind);
    assert.deepEqual(keptKeys(model), [left, left, left], kind);
  }
});

test('each reset empties its own lists and controls and says what else to do', () => {
  const ground = resetAreaModel(garden(), 'ground');
  assert.deepEqual(
    [ground.model.groundW, ground.model.groundL, ground.model.groundMode, ground.model.groundCols,
      ground.model.groundRows, ground.model.groundPathX, ground.model.groundPathY, ground.model.bedTypes, ground.model.groundBedSel],
    [0, 0, 'none', 1, 1, 40, 40, [], null],
  );
  assert.deepEqual(ground.model.beds.map((b) => b.key), ['bed0', 'bed1'], 'the separate ground bed goes with the ground');
  assert.deepEqual([ground.clearSelection, ground.linkOff], [false, false]);
  assert.equal(ground.renumber, true, 'bed0 and bed1 stay; the counter follows them (2)');

  const raised = resetAreaModel(garden(), 'raised');
  assert.deepEqual(raised.model.beds.map((b) => b.key), ['bed2']);
  assert.equal(raised.model.raisedSel, null);
  assert.equal(raised.model.groundW, 4, 'the ground garden stays');
  assert.equal(raised.renumber, true, 'bed2 must become bed0');

  const pots = resetAreaModel(garden(), 'pots');
  assert.deepEqual([pots.model.pots, pots.model.potSeq, pots.model.potSel, pots.model.beds.length], [[], 0, null, 3]);

  const plants = resetAreaModel(garden(), 'plants');
  assert.deepEqual([plants.model.beds.length, plants.model.pots.length, plants.model.groundW], [3, 1, 4]);
  assert.deepEqual([plants.clearSelection, plants.linkOff], [true, false]);

  const all = resetAreaModel(garden(), 'all');
  assert.deepEqual([all.model.beds, all.model.bedSeq, all.model.pots, all.model.potSeq, all.model.groundW, all.model.bedTypes],
    [[], 0, [], 0, 0, []]);
  assert.deepEqual([all.clearSelection, all.linkOff, all.renumber], [true, true, false]);
});

test('with only raised beds, the raised reset starts the counter at 0 again', () => {
  const m = { ...garden(), beds: garden().beds.slice(0, 2) };
  const out = resetAreaModel(m, 'raised');
  assert.deepEqual([out.model.beds, out.model.bedSeq, out.renumber], [[], 0, false]);
});

test('an unknown kind or a broken model changes nothing and never throws', () => {
  const g = garden();
  assert.equal(resetAreaModel(g, 'everything').model.manual, g.manual);
  assert.deepEqual(RESET_KINDS, ['all', 'ground', 'raised', 'pots', 'plants']);
  const out = resetAreaModel(null, 'all');
  assert.deepEqual([out.model.beds, out.model.pots, out.model.manual], [[], [], {}]);
  assert.equal(resetClearsKey('raised', 'bed7', { beds: 'junk' }), true, 'a bed key nobody owns goes with the raised beds');
  assert.equal(resetClearsKey('plants', 'dz12', garden()), false);
});

test('hand-arranged areas: a free list (even emptied), counts or an arrangement, in the given order', () => {
  const m = {
    placed: { ground1: [], pot0: [{ id: 'sivka', fx: 0.5, fy: 0.5 }] },
    manual: { bed0: { sivka: 3 }, bed1: {} },
    arrange: { bed1: { mode: 'rows', segs: [] }, ground2: { mode: 'rows', segs: [{ crop: 'sivka', n: 1 }] } },
  };
  assert.deepEqual(handArrangedKeys(m, ['pot0', 'ground1', 'ground2', 'bed0', 'bed1', 'bed9']), ['pot0', 'ground1', 'ground2', 'bed0']);
});

test('the planner action needs an area and a plant', () => {
  const ground = { area: 0 };
  const cases = [
    [{ ground, beds: [], pots: [], crops: [] }, {}, [false, false, false]],
    [{ ground: { area: 2 }, beds: [], pots: [], crops: [] }, {}, [true, false, false]],
    [{ ground, beds: [], pots: [{}], crops: [{ id: 'sivka' }] }, {}, [true, true, true]],
    [{ ground, beds: [], pots: [], crops: [{ id: 'sivka' }] }, { designToPlanner: true, designZones: [{ type: 'veg' }] }, [true, true, true]],
    [{ ground, beds: [], pots: [], crops: [{ id: 'sivka' }] }, { designToPlanner: false, designZones: [{ type: 'veg' }] }, [false, true, false]],
  ];
  for (const [inp, link, want] of cases) {
    const s = actionStatus(inp, link);
    assert.deepEqual([s.areas, s.plants, s.ready], want);
  }
});

test('a reset with nothing of its kind has nothing to do', () => {
  const empty = { groundW: '0', groundL: '0', groundMode: 'none', bedTypes: [], beds: [], pots: [], manual: {}, arrange: {}, placed: {} };
  const cases = [
    // model, options, [all, ground, raised, pots, plants]
    [empty, {}, [false, false, false, false, false]],
    [empty, { linked: true }, [true, false, false, false, false]],
    [empty, { selected: { sivka: 0 } }, [true, false, false, false, true]],
    [{ ...empty, manual: { z1: { sivka: 1 } } }, {}, [false, false, false, false, false]],
    [{ ...empty, groundW: '4,5' }, {}, [true, true, false, false, false]],
    [{ ...empty, placed: { bed3: [] } }, {}, [true, false, true, false, true]],
    [{ ...empty, beds: [{ key: 'bed0', kind: 'ground' }] }, {}, [true, true, false, false, false]],
    [{ ...empty, pots: [{ key: 'pot0' }] }, {}, [true, false, false, true, false]],
  ];
  for (const [model, opts, want] of cases) {
    assert.deepEqual(RESET_KINDS.map((k) => resetWouldChange(model, k, opts)), want, JSON.stringify([model, opts]));
  }
});

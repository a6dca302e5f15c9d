import test from 'node:test';
import assert from 'node:assert/strict';
import { assembleCatalogue, findCrop } from '../../app/js/catalogue/index.js';
import { createPlacementState } from '../../app/js/planner/placement/records.js';
import { captureRecords } from '../../app/js/planner/history.js';
import { CONFLICT_EDITS, snapshotAreas, ciOf } from '../../app/js/planner/conflicts/edits.js';

assembleCatalogue();
const L = findCrop('solata');
const K = findCrop('korenje');
const env = { crops: new Map([['solata', L], ['korenje', K]]) };
// bed0 50 × 50 with 5 lettuces filled automatically, bed1 120 × 100 with 4 carrots by hand
const layout = {
  containers: [
    { key: 'bed0', type: 'Greda 1', w: 50, l: 50, area: 0.25, assign: [{ crop: L, count: 5 }] },
    { key: 'bed1', type: 'Greda 2', w: 120, l: 100, area: 1.2, assign: [{ crop: K, count: 4 }], manual: true },
  ],
  potAssign: [],
};
const fresh = () => {
  const st = createPlacementState();
  st.manual.bed1 = { korenje: 4 };
  return st;
};
const run = (st, action) => {
  const def = CONFLICT_EDITS[action.type];
  const addresses = def.touches(action, { layout, env });
  const before = captureRecords(st, addresses);
  const res = def.apply(st, action, { layout, env });
  return { res, before, after: captureRecords(st, addresses) };
};

test('quantity: the area becomes a manual-count area; removing its last crop leaves it empty', () => {
  const st = fresh();
  st.placed.bed0 = [{ id: 'solata', fx: 0.5, fy: 0.5 }];
  run(st, { type: 'conflictQuantity', key: 'bed0', ci: 0, cropId: 'solata', qty: 3, counts: { solata: 5 } });
  assert.deepEqual([st.manual.bed0, st.placed.bed0], [{ solata: 3 }, undefined]);
  // 0 without `remove` drops the record and the area fills itself again
  run(st, { type: 'conflictQuantity', key: 'bed0', ci: 0, cropId: 'solata', qty: 0, counts: {} });
  assert.deepEqual([st.manual.bed0, st.placed.bed0], [undefined, undefined]);
  run(st, { type: 'conflictQuantity', key: 'bed0', ci: 0, cropId: 'solata', qty: 0, counts: { solata: 5 }, remove: true });
  assert.deepEqual([st.manual.bed0, st.placed.bed0], [undefined, []]);
  // another crop stays when one is removed
  run(st, { type: 'conflictQuantity', key: 'bed1', ci: 1, cropId: 'korenje', qty: 2.6, counts: {} });
  assert.deepEqual(st.manual.bed1, { korenje: 3 });
});

test('a move takes the last plants of the crop to the other area; the saved records put both back', () => {
  const st = fresh();
  assert.deepEqual([ciOf(layout, 'bed0'), ciOf(layout, 'bed1'), ciOf(layout, 'nope')], [0, 1, -1]);
  const saved = snapshotAreas(st, ['bed0', 'bed1']);
  const { res } = run(st, { type: 'conflictMove', from: 'bed0', fromCi: 0, to: 'bed1', toCi: 1, cropId: 'solata', qty: 3, stamp: 'x' });
  assert.equal(res.moved, 3);
  assert.deepEqual(st.placed.bed0.map((p) => p.id), ['solata', 'solata']);
  assert.deepEqual(st.manual, { bed0: { solata: 2 }, bed1: { korenje: 4, solata: 3 } });
  assert.deepEqual(st.placed.bed1.slice(4).map((p) => p.slot), ['solata@movex-0', 'solata@movex-1', 'solata@movex-2']);
  assert.equal(st.positions['1'].length, 7);
  run(st, { type: 'conflictRestore', stores: saved, cis: [0, 1] });
  assert.deepEqual([st.placed, st.manual, st.arrange], [{}, { bed1: { korenje: 4 } }, {}]);
  assert.deepEqual(st.positions, {});
});

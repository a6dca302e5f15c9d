// The quick-planting step stack: the base stays, equal snapshots are not steps,
// undo walks back to the base and no further, and at most 60 entries are kept
// (the base and the 59 most recent steps). Also the library's activity records.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createStepStack, QUICK_LIMIT } from '../../app/js/library/quick-session.js';
import { cardActivity, guidedActivity } from '../../app/js/library/activity.js';

test('steps, undo and the base', () => {
  const s = createStepStack();
  s.reset({ n: 0 });
  assert.equal(s.changes, 0);
  assert.equal(s.undo(), null, 'nothing to undo before the first change');
  assert.equal(s.push({ n: 0 }), false, 'the same state is no step');
  assert.equal(s.push({ n: 1 }), true);
  assert.equal(s.push({ n: 2 }), true);
  assert.equal(s.push({ n: 2 }), false);
  assert.equal(s.changes, 2);
  assert.deepEqual(s.undo(), { n: 1 });
  assert.deepEqual(s.undo(), { n: 0 });
  assert.equal(s.undo(), null);
  assert.deepEqual(s.top(), { n: 0 });
  // after an undo, the restored state saved again is no new step
  s.push({ n: 5 });
  s.undo();
  assert.equal(s.push({ n: 0 }), false);
});

test('beyond 60 entries the oldest step after the base goes', () => {
  assert.equal(QUICK_LIMIT, 60);
  const s = createStepStack();
  s.reset({ n: 0 });
  for (let i = 1; i <= 100; i++) s.push({ n: i });
  assert.equal(s.size, 60);
  assert.equal(s.changes, 59);
  const seen = [];
  for (let snap = s.top(); snap; snap = s.undo()) seen.push(snap.n);
  // 100 … 42 (59 steps), then the base
  assert.deepEqual(seen, [...Array.from({ length: 59 }, (_, i) => 100 - i), 0]);
});

test('snapshots are compared by their key', () => {
  const s = createStepStack({ keyOf: (x) => String(x.k) });
  s.reset({ k: 'a', positions: 1 });
  assert.equal(s.push({ k: 'a', positions: 2 }), false, 'only the keyed parts make a step');
  assert.equal(s.push({ k: 'b' }), true);
});

// ---------------------------------------------------------------------------
// Activity records of the card list and the guided setup's crop rows.

test('card list records: a tick adds or removes, a count change says by how much', () => {
  const texts = { configArea: 'Izbira rastlin', added: 'dodano', removed: 'odstranjeno' };
  const tom = { id: 'paradiznik', name: 'Paradižnik' };
  const pick = (r) => r && [r.action, r.qty, r.areaKey, r.areaName, r.method, r.details];
  const cases = [
    [['toggle', tom, false, true], ['add', 1, 'configArea', 'Izbira rastlin', 'visual-library', 'dodano']],
    [['toggle', tom, true, false], ['remove', 0, 'configArea', 'Izbira rastlin', 'visual-library', 'odstranjeno']],
    [['qty', tom, 3, 7], ['change', 4, 'configArea', 'Izbira rastlin', 'visual-library', '3 → 7']],
    [['qty', tom, 7, 0], ['change', 7, 'configArea', 'Izbira rastlin', 'visual-library', '7 → 0']],
    [['qty', tom, 2, 2], null],
    [['toggle', tom, true, true], null],
  ];
  for (const [args, want] of cases) assert.deepEqual(pick(cardActivity(...args, texts)), want, JSON.stringify(args.slice(2)));
});

test('guided rows: decreases and increases of a crop in different areas pair into moves', () => {
  const r = (cropId, area, qty) => ({ cropId, area, qty });
  const pick = (list) => list.map((x) => [x.action, x.cropId, x.qty, x.areaKey, x.from, x.to, x.details]);
  // 5 tomatoes bed1 → 2 (−3), bed2 0 → 2 (+2): a move of 2 and a change of 1 in bed1
  assert.deepEqual(pick(guidedActivity([r('t', 'bed1', 5)], [r('t', 'bed1', 2), r('t', 'bed2', 2)])), [
    ['move', 't', 2, 'bed2', 'bed1', 'bed2', 'bed1 → bed2'],
    ['change', 't', 1, 'bed1', null, null, '5 → 2'],
  ]);
  // everything moved, with one more planted: a move of 4 and a change of +1 in the target
  assert.deepEqual(pick(guidedActivity([r('t', 'bed1', 4), r('t', 'bed2', 1)], [r('t', 'bed2', 6)])), [
    ['move', 't', 4, 'bed2', 'bed1', 'bed2', 'bed1 → bed2'],
    ['change', 't', 1, 'bed2', null, null, '1 → 6'],
  ]);
  // different crops never pair; gone is a remove, new is an add
  assert.deepEqual(pick(guidedActivity([r('a', 'bed1', 2)], [r('b', 'bed2', 3)])), [
    ['remove', 'a', 2, 'bed1', null, null, '2 → 0'],
    ['add', 'b', 3, 'bed2', null, null, '0 → 3'],
  ]);
  assert.deepEqual(guidedActivity([r('a', 'bed1', 2)], [r('a', 'bed1', 2)]), []);
});

// The quick-planting step stack: the base stays, equal snapshots are not steps,
// undo walks back to the base and no further, and at most 60 entries are kept
// (the base and the 59 most recent steps).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createStepStack, QUICK_LIMIT } from '../../app/js/library/quick-session.js';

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

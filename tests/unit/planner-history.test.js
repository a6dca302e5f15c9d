// The edit history (snapshots of the records an edit touches, undo and redo stacks)
// and the planner's dispatch over it: every edit undone to exactly the records it
// started from and redone to those it made, a batch being one step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  HISTORY_LIMIT, captureRecords, restoreRecords, sameRecords, createHistory,
} from '../../app/js/planner/history.js';
import {
  getPlacement, dispatch, endBatch, undo, redo, canUndo, canRedo, historySize, clearPlants, registerEditAction,
  _resetPlannerStateForTests,
} from '../../app/js/planner/state.js';
import { PLANTING_EDITS } from '../../app/js/planner/planting/edit.js';
import { serializePlacementState } from '../../app/js/planner/placement/records.js';
import { replaceGarden, setStorageBackend, _resetStoreForTests } from '../../app/js/core/store.js';

for (const [type, def] of Object.entries(PLANTING_EDITS)) registerEditAction(type, def);

test('snapshots restore exactly the records they name, absent ones removed again', () => {
  const cases = [
    // [state, addresses, change, state after undo]
    [{ placed: { bed0: [{ id: 'a' }] } }, [{ field: 'placed', key: 'bed0' }], (s) => s.placed.bed0.push({ id: 'b' })],
    [{ placed: {} }, [{ field: 'placed', key: 'bed0' }], (s) => { s.placed.bed0 = []; }],
    [{ manual: { bed0: { a: 1 } } }, [{ field: 'manual', key: 'bed0' }], (s) => { delete s.manual.bed0; }],
    [{ positions: { 0: [{ fx: 0.5, fy: 0.5 }] } }, [{ field: 'positions' }], (s) => { s.positions = {}; }],
  ];
  for (const [state, addresses, change] of cases) {
    const original = JSON.parse(JSON.stringify(state));
    const before = captureRecords(state, addresses);
    change(state);
    const after = captureRecords(state, addresses);
    assert.equal(sameRecords(before, after), false);
    const changed = JSON.parse(JSON.stringify(state));
    restoreRecords(state, before, { reverse: true });
    assert.deepEqual(state, original);
    restoreRecords(state, after);
    assert.deepEqual(state, changed);
  }
  // records outside the addresses are left alone, and the snapshot is a copy
  const st = { placed: { bed0: [{ id: 'a' }], bed1: [{ id: 'x' }] } };
  const snap = captureRecords(st, [{ field: 'placed', key: 'bed0' }]);
  st.placed.bed0[0].id = 'changed';
  st.placed.bed1 = [];
  restoreRecords(st, snap);
  assert.deepEqual(st, { placed: { bed0: [{ id: 'a' }], bed1: [] } });
});

test('a whole field and one of its records in one step: the earliest capture wins on undo', () => {
  const st = { positions: { 0: ['a'], 1: ['b'] } };
  const first = captureRecords(st, [{ field: 'positions', key: '0' }]);
  st.positions[0] = ['a2'];
  const second = captureRecords(st, [{ field: 'positions' }]);
  st.positions = {};
  restoreRecords(st, [...first, ...second], { reverse: true });
  assert.deepEqual(st, { positions: { 0: ['a'], 1: ['b'] } });
});

test('the stacks keep the last 100 steps; a new step empties redo', () => {
  assert.equal(HISTORY_LIMIT, 100);
  const h = createHistory();
  for (let i = 0; i < 105; i += 1) h.record({ n: i, before: [], after: [] });
  assert.deepEqual(h.size(), { undo: 100, redo: 0 });
  assert.equal(h.undo().n, 104);
  assert.equal(h.undo().n, 103);
  assert.equal(h.redo().n, 103);
  assert.deepEqual([h.canUndo(), h.canRedo()], [true, true]);
  h.record({ n: 'new', before: [], after: [] });
  assert.equal(h.canRedo(), false);
  for (let i = 0; i < 100; i += 1) h.undo();
  assert.equal(h.undo(), null, 'the five oldest were forgotten');
});

// A 100 × 100 cm bed with four automatic lettuces (a 2 × 2 grid) and an emptied pot.
const SOLATA = { id: 'solata', n: 'Solata', col: '#8bc34a', sp: 25, rows: 25 };
const BAZILIKA = { id: 'bazilika', n: 'Bazilika', col: '#4caf50', sp: 25, rows: 32 };
const env = { crops: new Map([[SOLATA.id, SOLATA], [BAZILIKA.id, BAZILIKA]]), selected: { solata: 0, bazilika: 0 } };
const layout = {
  containers: [{ key: 'bed0', w: 100, l: 100, assign: [{ crop: SOLATA, count: 4 }] }],
  potAssign: [{ key: 'pot0#0', pot: { key: 'pot0', shape: 'round', d: 30 }, crops: [] }],
};
const ctx = { layout, env };
const meta = { ci: 0, key: 'bed0', cropId: 'bazilika', cols: 4, rows: 4, W: 200, H: 200 };
const stored = () => JSON.parse(JSON.stringify(serializePlacementState(getPlacement())));

function fresh() {
  _resetPlannerStateForTests();
  const st = getPlacement();
  st.placed['pot0#0'] = [];
  st.positions = { 0: [{ fx: 0.25, fy: 0.25 }, { fx: 0.75, fy: 0.25 }, { fx: 0.25, fy: 0.75 }, { fx: 0.75, fy: 0.75 }] };
  st.manual.bed1 = { solata: 2 };
}

const EDITS = [
  // [name, action, what the edit leaves in the stored records]
  ['a brush cell', { type: 'brushCells', key: 'bed0', ci: 0, meta, cells: [{ gx: 1, gy: 1 }], brush: { mode: 'plant', cropId: 'bazilika' } },
    (s) => s.placed.bed0.length === 5 && s.placed.bed0[4].slot === 'bazilika@1:1' && s.manual.bed0.bazilika === 1],
  ['erasing a cell', { type: 'brushCells', key: 'bed0', ci: 0, meta, cells: [{ gx: 0, gy: 0 }], brush: { mode: 'erase', cropId: null } },
    (s) => s.placed.bed0.length === 3 && s.manual.bed0.solata === 3],
  ['a drag', { type: 'movePlant', key: 'bed0', ci: 0, pi: 2, fx: 0.5, fy: 0.5 },
    (s) => s.placed.bed0[2].fx === 0.5 && s.positions[0][2].fx === 0.5],
  ['a click that fixes an automatic bed', { type: 'movePlant', key: 'bed0', ci: 0, pi: 0 },
    (s) => s.placed.bed0.length === 4 && s.manual.bed0.solata === 4],
  ['one plant deleted', { type: 'removePlant', key: 'bed0', ci: 0, pi: 3 }, (s) => s.placed.bed0.length === 3],
  ['a chip dropped on the pot', { type: 'dropPlant', key: 'pot0#0', ci: 1, cropId: 'bazilika', fx: 0.2, fy: 0.3 },
    (s) => s.placed['pot0#0'].length === 1 && s.manual['pot0#0'].bazilika === 1],
  ['a count in the editor', { type: 'setManual', key: 'bed1', cropId: 'solata', value: '5' }, (s) => s.manual.bed1.solata === 5],
  ['an arrangement mode', { type: 'setArrMode', key: 'bed1', mode: 'rows' },
    (s) => s.arrange.bed1.mode === 'rows' && s.arrange.bed1.segs[0].crop === 'solata' && s.arrange.bed1.segs[0].n === 2],
  ['remembered positions reset', { type: 'resetPositions' }, (s) => Object.keys(s.positions).length === 0],
];

test('every edit is undone to the records it started from and redone to those it made', () => {
  for (const [name, action, made] of EDITS) {
    fresh();
    const before = stored();
    const r = dispatch(action, { ctx });
    assert.equal(r.changed, true, name);
    const after = stored();
    assert.ok(made(after), `${name}: ${JSON.stringify(after)}`);
    assert.deepEqual([canUndo(), canRedo()], [true, false], name);
    assert.equal(undo(), true, name);
    assert.deepEqual(stored(), before, `${name}: undone`);
    assert.equal(redo(), true, name);
    assert.deepEqual(stored(), after, `${name}: redone`);
  }
});

test('a batch is one step; an edit that changes nothing is none; clearing plants forgets the history', () => {
  fresh();
  const before = stored();
  const brush = { mode: 'plant', cropId: 'bazilika' };
  for (const gx of [0, 1, 2, 3]) {
    dispatch({ type: 'brushCells', key: 'bed0', ci: 0, meta, cells: [{ gx, gy: 3 }], brush }, { batch: 's1', ctx });
  }
  assert.equal(canUndo(), false, 'nothing to undo while the stroke goes on');
  assert.equal(endBatch('s1'), true);
  assert.equal(stored().placed.bed0.length, 8);
  assert.deepEqual(historySize(), { undo: 1, redo: 0 });
  undo();
  assert.deepEqual(stored(), before);

  // planting where the crop already stands, or a count set to what it is
  redo();
  const same = dispatch({ type: 'brushCells', key: 'bed0', ci: 0, meta, cells: [{ gx: 0, gy: 3 }], brush }, { ctx });
  assert.equal(same.changed, false);
  assert.equal(dispatch({ type: 'setManual', key: 'bed1', cropId: 'solata', value: 2 }, { ctx }).changed, false);
  assert.deepEqual(historySize(), { undo: 1, redo: 0 });

  clearPlants();
  assert.deepEqual([canUndo(), canRedo()], [false, false]);
});

test('replacing the garden forgets the history', () => {
  fresh();
  dispatch({ type: 'removePlant', key: 'bed0', ci: 0, pi: 0 }, { ctx });
  assert.equal(canUndo(), true);
  const mem = new Map();
  setStorageBackend({ getItem: (k) => mem.get(k) ?? null, setItem: (k, v) => mem.set(k, String(v)), removeItem: (k) => mem.delete(k) });
  try {
    assert.equal(replaceGarden({ vrtniPlaner_v1: { groundW: '1' } }, { reload: () => {} }).ok, true);
    assert.deepEqual([canUndo(), canRedo()], [false, false]);
  } finally {
    setStorageBackend(null);
    _resetStoreForTests();
  }
});

test('records an edit keeps outside the placement state are undone and redone with it', () => {
  fresh();
  let layout = { beds: { ground1: { x: 0 } } };
  const commits = [];
  registerEditAction('outsideEdit', {
    touches: () => [{ field: 'manual', key: 'bed1' }],
    apply: (st, a) => {
      layout = a.layout;
      if (a.count) st.manual.bed1 = { solata: a.count };
      return { changed: true };
    },
    outside: { capture: () => layout, restore: (v) => { layout = v; } },
    commit: () => commits.push('done'),
  });
  const size = historySize().undo;
  assert.equal(dispatch({ type: 'outsideEdit', layout: { beds: { ground1: { x: 40 } } } }).changed, true);
  assert.equal(dispatch({ type: 'outsideEdit', layout: { beds: { ground1: { x: 40 } } } }).changed, false, 'the same layout again is no step');
  assert.equal(dispatch({ type: 'outsideEdit', layout: { beds: { ground1: { x: 80 } } }, count: 7 }).changed, true);
  assert.equal(historySize().undo, size + 2);
  undo();
  assert.deepEqual([layout, getPlacement().manual.bed1], [{ beds: { ground1: { x: 40 } } }, { solata: 2 }]);
  undo();
  assert.deepEqual(layout, { beds: { ground1: { x: 0 } } });
  redo();
  redo();
  assert.deepEqual([layout, getPlacement().manual.bed1], [{ beds: { ground1: { x: 80 } } }, { solata: 7 }]);
  assert.equal(commits.length, 6, 'the edit\'s own commit ends every step, undo and redo');
});

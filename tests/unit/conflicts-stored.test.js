import test from 'node:test';
import assert from 'node:assert/strict';
import {
  parseWarningState, parseSpatialState, renameWarningState, renameSpatialState, seasonExternal, guidedAreaKey,
} from '../../app/js/planner/conflicts/marks/stored.js';

const EMPTY_W = { ignored: {}, external: {} };
const EMPTY_S = { ignoredPairs: {}, editing: null, pendingMove: null };
const list = [{ id: 'solata', fx: 0.2, fy: 0.3 }];

test('the warning store is repaired on read', () => {
  const cases = [
    [null, EMPTY_W],
    ['text', EMPTY_W],
    [[1, 2], EMPTY_W],
    [{ ignored: [], external: 'x' }, EMPTY_W],
    [JSON.parse('{"ignored":{"__proto__|density":{"at":1},"bed0|density":{"at":5},"bed0|colour":{"at":1},"|spacing":{}},'
      + '"external":{"bed0|buca":true,"bed1|buca":false,"bed2|buca":"yes","constructor":true}}'),
    { ignored: { 'bed0|density': { at: 5 } }, external: { 'bed0|buca': true, 'bed1|buca': false } }],
    [{ ignored: { 'pot0#1|spacing': { at: -3 } } }, { ignored: { 'pot0#1|spacing': { at: 0 } }, external: {} }],
  ];
  for (const [raw, want] of cases) {
    const got = parseWarningState(raw);
    assert.deepEqual(got, want, JSON.stringify(raw));
    assert.equal(Object.getPrototypeOf(got.ignored), Object.prototype);
  }
});

test('the spatial store is repaired on read: editing and pending moves need their saved lists', () => {
  const editing = { key: 'bed0', a: 'solata', b: 'petersilj', label: 'Greda 1', ck: 'bed0', before: list };
  const pendingBefore = { kind: 'automatic', key: 'bed0', returnKey: 'bed0', at: 9, ck: 'bed0', before: list, a: 'solata', b: 'petersilj' };
  const pendingStores = { kind: 'cross-area', key: 'bed1', returnKey: 'bed0', at: 9, stores: { placed: { bed0: list, bed1: null }, manual: { bed0: { solata: 1 }, bed1: null }, arrange: {} } };
  const cases = [
    ['not an object', 'x', EMPTY_S],
    ['editing without before', { editing: { ...editing, before: undefined } }, EMPTY_S],
    ['editing with a string before', { editing: { ...editing, before: 'x' } }, EMPTY_S],
    ['editing kept', { editing }, { ...EMPTY_S, editing: { ...editing, scrolled: false } }],
    ['pending without before nor stores', { pendingMove: { kind: 'manual', key: 'bed0' } }, EMPTY_S],
    ['pending of an unknown kind', { pendingMove: { ...pendingBefore, kind: 'teleport' } }, EMPTY_S],
    ['pending with its list', { pendingMove: pendingBefore }, { ...EMPTY_S, pendingMove: pendingBefore }],
    ['pending with stores', { pendingMove: pendingStores }, { ...EMPTY_S, pendingMove: pendingStores }],
    ['pairs', JSON.parse('{"ignoredPairs":{"bed0|krompir|paradiznik":{"at":3},"bed0":{},"__proto__|a|b":{}}}'),
      { ...EMPTY_S, ignoredPairs: { 'bed0|krompir|paradiznik': { at: 3 } } }],
  ];
  for (const [name, raw, want] of cases) assert.deepEqual(parseSpatialState(raw), want, name);
});

test('marks follow renumbered areas; marks of removed areas go', () => {
  const change = { renames: [['bed2', 'bed1'], ['pot3', 'pot2']], removed: ['bed1'] };
  const w = renameWarningState({
    ignored: { 'bed1|density': { at: 1 }, 'bed2|spacing': { at: 2 }, 'pot3#0|density': { at: 3 }, 'ground1|density': { at: 4 } },
    external: { 'bed2|buca': true },
  }, change);
  assert.deepEqual(w, {
    ignored: { 'bed1|spacing': { at: 2 }, 'pot2#0|density': { at: 3 }, 'ground1|density': { at: 4 } },
    external: { 'bed1|buca': true },
  });
  const s = renameSpatialState({
    ignoredPairs: { 'bed2|a|b': { at: 1 } },
    editing: { key: 'bed1', ck: 'bed1', before: list },
    pendingMove: { kind: 'cross-area', key: 'bed2', returnKey: 'ground1', stores: { placed: { bed2: list, ground1: [] }, manual: {}, arrange: {} } },
  }, change);
  assert.deepEqual(s.ignoredPairs, { 'bed1|a|b': { at: 1 } });
  assert.equal(s.editing, null);
  assert.deepEqual(s.pendingMove.stores.placed, { bed1: list, ground1: [] });
  assert.equal(s.pendingMove.key, 'bed1');
});

test('the season context marks only concrete areas of crops with a reduced footprint', () => {
  const footprints = { buca: 0.55, kumare: 0.32 };
  const ctx = {
    crops: [
      { id: 'buca', externalSpread: true, area: 'raised1' },
      { id: 'kumare', externalSpread: true, area: 'pot2' },
      { id: 'buca', externalSpread: true, area: 'auto' },
      { id: 'paradiznik', externalSpread: true, area: 'ground1' },
      { id: 'kumare', externalSpread: false, area: 'ground2' },
      { id: 'kumare', externalSpread: true, area: 'ground3' },
    ],
  };
  assert.deepEqual(seasonExternal(ctx, footprints, ['pot0#0', 'pot0#1', 'pot1#0']), {
    'bed1|buca': true, 'pot1#0|kumare': true, 'ground3|kumare': true,
  });
  assert.deepEqual(seasonExternal('junk', footprints), {});
  assert.equal(guidedAreaKey('pot7', ['pot0#0']), null);
});

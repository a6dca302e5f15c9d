// The planner's fields of the plan document: each stored value repaired once by the
// field's own normaliser, applied as it comes out, and written back by the next save.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { setStorageBackend, _resetStoreForTests } from '../../app/js/core/store.js';
import {
  loadState, gatherState, settleStart, takeLoadNotices, _resetDocumentForTests, LS_KEY,
} from '../../app/js/core/document.js';
import {
  registerPlannerFields, getAreaModel, getPlacement, getSelected, currentInputs, PLANNER_NORMALIZERS,
  _resetPlannerStateForTests,
} from '../../app/js/planner/state.js';
import { MAX_STORED_BEDS } from '../../app/js/planner/areas/stored.js';

const map = new Map();
setStorageBackend({ getItem: (k) => (map.has(k) ? map.get(k) : null), setItem: (k, v) => map.set(k, String(v)), removeItem: (k) => map.delete(k) });
registerPlannerFields();

beforeEach(() => {
  map.clear();
  _resetStoreForTests();
  _resetDocumentForTests();
  _resetPlannerStateForTests();
});

function load(doc) {
  map.set(LS_KEY, JSON.stringify(doc));
  assert.equal(loadState(), true);
  settleStart();
  return gatherState();
}

const long = `c${'x'.repeat(200)}`; // 201 characters: no catalogue id

test('each planner field repaired by its own normaliser', () => {
  // [field, stored value, repaired value]
  const cases = [
    ['groundW', '4,5', '4,5'], ['groundW', '4,5,6', '4'], ['groundW', ' 6 ', '6'], ['groundW', -1, '4'],
    ['groundCols', '2,7', '2'], ['groundCols', '500', '1'], ['groundPathX', 'wide', '40'],
    ['crops', { solata: '12000', ghost: 3, [long]: 1, korenje: '2,5' }, { solata: 9999, ghost: 3, korenje: 2 }],
    ['bedTypes', [{ w: '120,5', l: 300, count: 12000 }], [{ w: 120.5, l: 300, count: 9999 }]],
    ['beds', [{ w: '90,5', l: 'x', h: 30, content: { solata: 12000, [long]: 2, korenje: 0 } }],
      [{ kind: 'raised', w: 90.5, l: 200, h: 30, content: { solata: 9999 }, arr: null }]],
    ['pots', [{ shape: 'rect', w: '40,5', c: 5000, contents: { 0: { solata: 2 }, 999: { korenje: 1 }, 1000: { bazilika: 1 } } }],
      [{ shape: 'rect', material: 'plastika', c: 1000, content: null, d: 30, a: 30, w: 40.5, l: 80, h: 30,
        contents: { 0: { solata: 2 }, 999: { korenje: 1 } } }]],
    ['groundContent', { ground1: { solata: 3, [long]: 1 }, z2: { korenje: 1 }, bed0: { solata: 1 } }, { ground1: { solata: 3 }, z2: { korenje: 1 } }],
    ['placed', { bed0: [{ id: 'solata', fx: 0.5, fy: 0.5 }, { id: long, fx: 0.2, fy: 0.2 }] }, { bed0: [{ id: 'solata', fx: 0.5, fy: 0.5 }] }],
    ['positionsSig', 'x'.repeat(200001), ''],
  ];
  for (const [field, stored, want] of cases) {
    assert.deepEqual(PLANNER_NORMALIZERS[field](stored, { [field]: stored }), want, `${field} ${JSON.stringify(stored).slice(0, 60)}`);
  }
});

test('a stored garden comes back field for field; unknown crops stay selected, unplanned', () => {
  const doc = {
    groundW: '4,5', groundL: '3', groundMode: 'none', groundCols: '1', groundRows: '1', groundPathX: '40', groundPathY: '40',
    bedTypes: [],
    beds: [{ kind: 'raised', w: 120, l: 200, h: 40, content: { solata: 2 }, arr: null }],
    pots: [{ shape: 'round', material: 'les', d: 30, h: 30, c: 3, content: null, contents: { 2: { bazilika: 1 } } }],
    crops: { solata: 0, 'later-plant': 12 },
  };
  const back = load(doc);
  for (const k of Object.keys(doc)) assert.deepEqual(back[k], doc[k], k);
  assert.deepEqual(getSelected(), { solata: 0, 'later-plant': 12 });
  const inp = currentInputs();
  assert.deepEqual(inp.crops.map((c) => c.id), ['solata']);
  assert.equal(inp.ground.w, 450, '4,5 m is planned as 450 cm');
  assert.deepEqual(getAreaModel().beds.map((b) => b.key), ['bed0']);
  assert.deepEqual(getPlacement().manual, { bed0: { solata: 2 }, 'pot0#2': { bazilika: 1 } });
  assert.deepEqual(takeLoadNotices(), []);
});

test('more items than the planner keeps open with a notice, not silently', () => {
  const bed = { kind: 'raised', w: 100, l: 200, h: 40 };
  load({
    beds: Array.from({ length: MAX_STORED_BEDS + 5 }, () => bed),
    pots: [{ shape: 'round', d: 30, h: 30, c: 2500 }],
    bedTypes: Array.from({ length: 120 }, () => ({ w: 100, l: 100, count: 1 })),
  });
  assert.equal(getAreaModel().beds.length, MAX_STORED_BEDS);
  assert.equal(getAreaModel().beds.at(-1).key, `bed${MAX_STORED_BEDS - 1}`);
  assert.deepEqual(takeLoadNotices().map((n) => [n.field, n.stored, n.kept]), [
    ['bedTypes', 120, 100], ['beds', MAX_STORED_BEDS + 5, MAX_STORED_BEDS], ['pots.c', 2500, 1000],
  ]);
});

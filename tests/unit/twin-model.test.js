import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import {
  normalizeEntry, indexEntries, plantStatus, planCount, seriesRuns, statusQuotas, assignGroupStatuses,
  findDuplicate, planFigures, plannedLocations,
} from '../../app/js/twin/twin-model.js';
import { createTwin } from '../../app/js/twin/twin-engine.js';
import { mergeFutureRecord, normalizeFutureStore, withProfile } from '../../app/js/twin/future-model.js';

const DAY = '2026-05-01';
const PHOTO = `data:image/jpeg;base64,${'A'.repeat(40)}`;

// A twin over a plan with fixed planned counts ({'bed0|solata': 6}) and a store that
// can be told to refuse writes.
function twinWith({ planned = {}, selected = {}, record, target = () => null } = {}) {
  const store = { writes: 0, refuse: false, last: null };
  const byArea = new Map();
  const totals = new Map();
  for (const [k, n] of Object.entries(planned)) {
    const [key, crop] = k.split('|');
    if (!byArea.has(key)) byArea.set(key, new Map());
    byArea.get(key).set(crop, n);
    totals.set(crop, (totals.get(crop) || 0) + n);
  }
  const figures = { byArea, totals, areas: [...byArea.keys()].map((key) => ({ key, label: key })), labels: new Map([...byArea.keys()].map((k) => [k, k])) };
  let changes = 0;
  let seq = 0;
  const twin = createTwin({
    record,
    save: (rec) => {
      if (store.refuse) return { ok: false, quota: true };
      store.writes += 1;
      store.last = rec;
      return { ok: true };
    },
    plan: () => ({ figures, selected, target }),
    knownCrop: (id) => id !== 'unknown',
    changed: () => { changes += 1; },
    now: () => 1_700_000_000_000 + (seq += 1),
    today: () => DAY,
  });
  return { twin, store, changes: () => changes };
}

const planted = (qty, purpose = 'initial', extra = {}) => ({ type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: qty, plantingPurpose: purpose, ...extra });
const failed = (qty, extra = {}) => ({ type: 'failed', cropId: 'solata', bedKey: 'bed0', quantity: qty, ...extra });
const harvested = (qty, unit = 'pcs', extra = {}) => ({ type: 'harvested', cropId: 'solata', bedKey: 'bed0', quantity: qty, unit, ...extra });

describe('area-crop state and validation', () => {
  test('planted 5, failed 2, replaced 2, harvested 3: current 2, plan-counted 5; limits follow', () => {
    const { twin } = twinWith({ planned: { 'bed0|solata': 5 } });
    for (const p of [planted(5), failed(2), planted(2, 'replacement'), harvested(3)]) assert.equal(twin.commit(p).ok, true);
    const s = twin.stateFor('bed0', 'solata');
    assert.equal(s.current, 2);
    assert.equal(s.rawCurrent, 2);
    assert.equal(s.outstandingFailures, 0);
    assert.equal(s.consistent, true);
    assert.equal(twin.actualFor('solata').planFulfilled, 5);
    assert.equal(twin.actualFor('solata').current, 2);

    const cases = [
      [failed(3), 'failed_limit', 2],
      [planted(1, 'replacement'), 'replacement_limit', 0],
      [harvested(3, 'pcs', { date: '2026-05-02' }), 'harvest_limit', 2],
      [{ ...planted(2), plantSlot: 'solata@add1:0' }, 'plant_slot_limit', 1],
      [planted(0), 'planting_needs_qty', undefined],
      [{ ...planted(1), bedKey: '__all__' }, 'need_crop_area', undefined],
      [{ ...planted(1), cropId: '' }, 'need_crop_area', undefined],
    ];
    for (const [payload, code, max] of cases) {
      const r = twin.commit(payload);
      assert.equal(r.ok, false, code);
      assert.equal(r.code, code);
      assert.equal(r.max, max, code);
    }
    // harvests in kg change no count, and a kg harvest above current is accepted
    assert.equal(twin.commit(harvested(2.5, 'kg')).ok, true);
    assert.equal(twin.commit(harvested(40, 'kg')).ok, true);
    assert.equal(twin.stateFor('bed0', 'solata').current, 2);
  });

  test('replacing 3 after 2 failures and failing 6 of 5 are refused with their maxima', () => {
    const { twin } = twinWith();
    twin.commit(planted(5));
    assert.deepEqual([twin.commit(failed(6)).code, twin.commit(failed(6)).max], ['failed_limit', 5]);
    twin.commit(failed(2));
    const r = twin.commit(planted(3, 'replacement'));
    assert.deepEqual([r.code, r.max], ['replacement_limit', 2]);
    // initial plantings are never limited by the planned count (planned 0 here)
    assert.equal(twin.commit(planted(50, 'initial', { date: '2026-05-02' })).ok, true);
  });

  test('the same planting twice on one day is a duplicate unless allowed; an edited entry is not its own duplicate', () => {
    const { twin } = twinWith();
    const first = twin.commit(planted(4));
    assert.equal(twin.commit(planted(4)).code, 'duplicate_entry');
    assert.equal(twin.commit({ ...planted(4), allowDuplicate: true }).ok, true);
    assert.equal(twin.entries().length, 2);
    assert.equal(twin.commit({ ...planted(4), note: 'moved', editingId: first.entry.id }).code, 'duplicate_entry');
    // other purpose, other date or other quantity: not the same action
    assert.equal(twin.commit(planted(4, 'supplemental')).ok, true);
    assert.equal(twin.commit(planted(3)).ok, true);
    // an action id repeats any entry of that action on the same crop, area and slot
    const entries = [{ ...normalizeEntry(planted(1, 'initial', { date: DAY, sourceActionId: 'a1' })) }];
    assert.ok(findDuplicate(entries, normalizeEntry(planted(7, 'initial', { date: '2026-06-01', sourceActionId: 'a1' }))));
    assert.equal(findDuplicate(entries, normalizeEntry(planted(1, 'initial', { date: DAY, sourceActionId: 'a2', bedKey: 'bed1' }))), null);
  });

  test('stored entries that contradict each other are listed, with planned pairs that have no entries checked too', () => {
    const stored = [
      { id: 'a', date: DAY, type: 'failed', cropId: 'solata', bedKey: 'bed0', quantity: 3, unit: 'pcs' },
      { id: 'b', date: DAY, type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: 2, unit: 'pcs', plantingPurpose: 'initial' },
      { id: 'c', date: DAY, type: 'planted', cropId: 'por', bedKey: 'bed1', quantity: 2, unit: 'pcs', plantingPurpose: 'replacement' },
    ];
    const { twin } = twinWith({ planned: { 'bed0|solata': 2, 'bed2|korenje': 5 }, record: { twin: { entries: stored } } });
    assert.deepEqual(twin.consistencyIssues().map((i) => [i.key, i.cropId, i.state.rawCurrent, i.state.overReplacement]),
      [['bed0', 'solata', -1, 0], ['bed1', 'por', 2, 2]]);
    // nothing that keeps a pair unsound is accepted, but mending it is
    assert.equal(twin.commit(harvested(1)).code, 'harvest_limit');
    assert.equal(twin.commit(planted(1, 'supplemental')).ok, true);
    assert.deepEqual(twin.consistencyIssues().map((i) => i.key), ['bed1']);
  });

  test('deleting the planting a later failure depends on is refused; deleting the failure is not', () => {
    const { twin } = twinWith({ planned: { 'bed0|solata': 4 } });
    const p = twin.commit(planted(4)).entry;
    const f = twin.commit(failed(3)).entry;
    assert.equal(twin.remove(p.id).code, 'inconsistent_state');
    assert.equal(twin.entries().length, 2);
    assert.equal(twin.remove(f.id).ok, true);
    assert.equal(twin.remove(p.id).ok, true);
    assert.equal(twin.entries().length, 0);
  });
});

describe('recording paths', () => {
  test('a batch is all or nothing, each entry checked against the ones before it', () => {
    const { twin, store, changes } = twinWith();
    twin.commit(planted(2, 'initial', { bedKey: 'bed1' }));
    const writes = store.writes;
    // the second harvest exceeds what the first planting of the batch leaves growing
    const r = twin.batch([planted(3), harvested(2), harvested(2, 'pcs', { date: '2026-05-02' })], 'Whole bed');
    assert.deepEqual([r.ok, r.code, r.batchIndex, r.max], [false, 'harvest_limit', 2, 1]);
    assert.equal(twin.entries().length, 1);
    assert.equal(store.writes, writes);
    const ok = twin.batch([planted(3), harvested(2)]);
    assert.deepEqual([ok.ok, ok.count], [true, 2]);
    assert.equal(twin.stateFor('bed0', 'solata').current, 1);
    assert.equal(twin.batch([], 'x').code, 'planting_needs_qty');
    assert.equal(changes(), 2);
  });

  test('plantings: auto purpose, sums per area, a repeated action id or an unknown crop records 0', () => {
    const { twin } = twinWith({ planned: { 'bed0|solata': 4, 'bed1|solata': 6 }, selected: { solata: 10 } });
    const r = twin.plantings({ cropId: 'solata', actionId: 'classic-1', locations: [{ bedKey: 'bed0', quantity: 3 }, { key: 'bed0', count: 1.2 }, { key: 'bed1', count: 6 }] });
    assert.deepEqual([r.ok, r.count], [true, 10]);
    assert.deepEqual(twin.entries().map((e) => [e.bedKey, e.quantity, e.plantingPurpose]).sort(), [['bed0', 4, 'initial'], ['bed1', 6, 'initial']]);
    assert.equal(twin.plantings({ cropId: 'solata', actionId: 'classic-1', locations: [{ key: 'bed0', count: 1 }] }).count, 0);
    assert.equal(twin.plantings({ cropId: 'unknown', locations: [{ key: 'bed0', count: 1 }] }).count, 0);
    assert.equal(twin.plantings({ cropId: 'solata', locations: [] }).count, 0);
    // the plan count (10) is reached: auto now means supplemental
    twin.plantings({ cropId: 'solata', actionId: 'classic-2', locations: [{ key: 'bed1', count: 2 }] });
    assert.equal(twin.entries()[0].plantingPurpose, 'supplemental');
    assert.equal(twin.entries().length, 3);
  });

  test('a refused save records nothing, keeps the undo step and fires no change', () => {
    const { twin, store, changes } = twinWith({ planned: { 'bed0|solata': 4 } });
    twin.commit(planted(4));
    store.refuse = true;
    const cases = [
      () => twin.commit(failed(1)),
      () => twin.batch([failed(1)]),
      () => twin.plantings({ cropId: 'solata', actionId: 'x', locations: [{ key: 'bed0', count: 2 }] }),
      () => twin.remove(twin.entries()[0].id),
    ];
    for (const run of cases) {
      const r = run();
      assert.equal(r.ok, false);
      assert.equal(r.code, 'storage_full');
      assert.equal(twin.entries().length, 1);
    }
    assert.equal(changes(), 1);
    assert.equal(twin.canUndo(), true);
    store.refuse = false;
    assert.equal(twin.undo().ok, true);
    assert.equal(twin.entries().length, 0);
  });

  test('one-level undo restores the entries and hands a linked plan change back', () => {
    const { twin } = twinWith();
    assert.equal(twin.undo().code, 'nothing_to_undo');
    twin.commit(planted(2));
    twin.plantings({ cropId: 'solata', actionId: 'a', locations: [{ key: 'bed0', count: 3 }], linkedGardenUndo: { step: 7 } });
    const linked = [];
    assert.equal(twin.undo((l) => linked.push(l)).ok, true);
    assert.deepEqual(linked, [{ step: 7 }]);
    assert.equal(twin.entries().length, 1);
    assert.equal(twin.undo().code, 'nothing_to_undo');
  });

  test('entries follow renumbered areas; a removed area keeps its history under a retired key', () => {
    const { twin } = twinWith();
    twin.commit(planted(2, 'initial', { bedKey: 'bed1' }));
    twin.commit(planted(3, 'initial', { bedKey: 'bed2' }));
    twin.commit(planted(1, 'initial', { bedKey: 'pot2#4', cropId: 'bazilika' }));
    twin.moveKeys({ removed: ['bed1'], renames: [['bed2', 'bed1'], ['pot2', 'pot1']] });
    assert.equal(twin.stateFor('bed1', 'solata').current, 3);
    assert.equal(twin.stateFor('pot1#4', 'bazilika').current, 1);
    assert.equal(twin.entries().filter((e) => e.bedKey.startsWith('retired-')).length, 1);
  });
});

describe('plant status and drawn-plant quotas', () => {
  test('status of one plant by its slot', () => {
    const slot = 'solata@add1:0';
    const cases = [
      [[], 'planned'],
      [[planted(1)], 'growing'],
      [[planted(1), failed(1)], 'failed'],
      [[planted(1), failed(1), planted(1, 'replacement')], 'growing'],
      [[planted(1), harvested(1)], 'harvested'],
      [[planted(1), harvested(0.4, 'kg')], 'growing'],
    ];
    for (const [list, status] of cases) {
      const entries = list.map((p, i) => normalizeEntry({ ...p, plantSlot: slot, date: `2026-05-0${i + 1}` }));
      assert.equal(plantStatus(indexEntries(entries), 'bed0', 'solata', slot).status, status, JSON.stringify(list));
    }
    assert.equal(plantStatus(indexEntries([]), 'bed0', 'solata', '').hasEvents, false);
  });

  test('6 lettuces: 1 harvested, 2 failed, 3 growing in drawing order; a slot-failed plant keeps its badge', () => {
    const state = { harvested: 1, outstandingFailures: 2, current: 3 };
    assert.deepEqual(statusQuotas(6, state), { harvested: 1, failed: 2, growing: 3 });
    const none = () => ({ hasEvents: false, status: 'planned' });
    assert.deepEqual(assignGroupStatuses(6, state, none), ['harvested', 'failed', 'failed', 'growing', 'growing', 'growing']);
    const own = (i) => (i === 5 ? { hasEvents: true, status: 'failed' } : none());
    assert.deepEqual(assignGroupStatuses(6, state, own), ['harvested', 'failed', 'growing', 'growing', 'growing', 'failed']);
    // fewer drawn plants than the state: quotas are cut in order harvested, failed, growing
    assert.deepEqual(assignGroupStatuses(2, { harvested: 0, outstandingFailures: 1, current: 5 }, none), ['failed', 'growing']);
  });
});

describe('plan figures', () => {
  test('plan count: a guided target wins, else the larger of selection and plan, rounded', () => {
    const cases = [
      [{ target: 7, selected: { solata: 20 }, planTotal: 30 }, 7],
      [{ target: 0, selected: { solata: 20 }, planTotal: 30 }, 0],
      [{ selected: { solata: 20 }, planTotal: 12 }, 20],
      [{ selected: { solata: 0 }, planTotal: 12.6 }, 13],
      [{ selected: {}, planTotal: 0 }, 0],
    ];
    for (const [opts, want] of cases) assert.equal(planCount('solata', opts), want, JSON.stringify(opts));
  });

  test('planned locations: two beds (4 and 6), 4 recorded in the first', () => {
    const layout = {
      containers: [
        { key: 'bed1', type: 'B', assign: [{ crop: { id: 'solata' }, count: 6 }] },
        { key: 'bed0', type: 'A', assign: [{ crop: { id: 'solata' }, count: 4 }, { crop: { id: 'por' }, count: 2 }] },
      ],
      potAssign: [{ key: 'pot0#0', crops: [{ crop: { id: 'bazilika' }, count: 1 }] }],
    };
    const fig = planFigures(layout, (c) => c.type || c.key);
    assert.equal(fig.totals.get('solata'), 10);
    const idx = indexEntries([normalizeEntry({ ...planted(4), date: DAY })]);
    assert.deepEqual(plannedLocations(fig, idx, 'solata').map((l) => [l.key, l.label, l.count, l.remaining]), [['bed0', 'A', 4, 0], ['bed1', 'B', 6, 6]]);
  });

  test('series runs every interval weeks from the start', () => {
    assert.deepEqual(seriesRuns({ id: 's', start: '2026-04-01', interval: 2, runs: 3 }).map((r) => r.date), ['2026-04-01', '2026-04-15', '2026-04-29']);
    // across the change to summer time and a month end; interval and runs at least 1
    assert.deepEqual(seriesRuns({ id: 's', start: '2026-03-25', interval: 0, runs: 2 }).map((r) => r.date), ['2026-03-25', '2026-04-01']);
    assert.deepEqual(seriesRuns({ id: 's', start: 'yesterday', interval: 1, runs: 2 }), []);
  });
});

describe('stored input', () => {
  test('entries are repaired or dropped', () => {
    const cases = [
      [{ type: 'watered', cropId: 'solata', bedKey: 'bed0', quantity: 1, date: DAY }, null],
      [{ type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: 'NaN', date: DAY }, null],
      [{ type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: -2, date: DAY }, null],
      [{ type: 'failed', bedKey: 'bed0', quantity: 1, date: DAY }, null],
      [{ type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: 1, date: '2026-02-30' }, null],
      [{ type: 'observation', quantity: -1, date: DAY, note: 'snails' }, { quantity: 0, note: 'snails' }],
      [{ type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: 2.6, unit: 'kg', plantingPurpose: 'x', date: DAY }, { quantity: 3, unit: 'pcs', plantingPurpose: 'initial' }],
      [{ type: 'harvested', cropId: 'solata', bedKey: 'bed0', quantity: '1,25', unit: 'kg', date: DAY, photo: 'javascript:alert(1)' }, { quantity: 1.25, photo: '' }],
      [{ type: 'problem', date: DAY, photo: PHOTO, note: '<b>x</b>' }, { photo: PHOTO, note: '<b>x</b>' }],
    ];
    for (const [raw, want] of cases) {
      const e = normalizeEntry(raw, { now: 1000, random: () => 0.5 });
      if (want === null) assert.equal(e, null, JSON.stringify(raw));
      else for (const [k, v] of Object.entries(want)) assert.equal(e[k], v, `${JSON.stringify(raw)} ${k}`);
    }
    assert.match(normalizeEntry({ type: 'observation', date: DAY }, { now: 36 ** 3, random: () => 0 }).id, /^evt-1000-00000$/);
  });

  test('the store merges over the defaults and keeps what other features own', () => {
    const stored = {
      profiles: {
        main: {
          version: 'old',
          smart: { north: 90, layers: { paths: false }, exposure: { bed0: { level: 'shade' } }, obstacles: 'x', extra: 1 },
          needs: { people: 2, costs: { seeds: 5 } },
          twin: { section: 'nowhere', entries: [{ type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: 3, date: DAY, id: 'evt-a' }, { type: 'bad' }], soil: { type: 'clay', drainage: 'swamp' }, biodiversity: { hedgehog: true, pond: 'yes' } },
        },
        'garden-2': { twin: { entries: 'untouched' } },
      },
      updatedAt: '2026-01-01T00:00:00.000Z',
      other: 'kept',
    };
    const s = normalizeFutureStore(stored, 'main');
    const rec = s.profiles.main;
    assert.equal(rec.version, '1.10.50 Pro');
    assert.equal(rec.smart.north, 90);
    assert.equal(rec.smart.extra, 1);
    assert.deepEqual(rec.smart.layers, { productive: true, paths: false, water: true, objects: true, landscape: true, obstacles: true });
    assert.deepEqual(rec.smart.exposure, { bed0: { level: 'shade' } });
    assert.deepEqual(rec.smart.obstacles, []);
    assert.equal(rec.needs.people, 2);
    assert.equal(rec.needs.goal, 'balanced');
    assert.deepEqual(rec.needs.costs, { seeds: 5, seedlings: 0, soil: 0, water: 0, other: 0 });
    assert.equal(rec.needs.valuePerKg, 3.5);
    assert.equal(rec.twin.section, 'overview');
    assert.deepEqual(rec.twin.entries.map((e) => e.id), ['evt-a']);
    assert.deepEqual(rec.twin.soil, { type: 'clay', ph: '', drainage: 'normal', organic: 'medium_org', note: '' });
    assert.deepEqual(rec.twin.biodiversity, { hedgehog: true });
    assert.deepEqual(s.profiles['garden-2'], { twin: { entries: 'untouched' } });
    assert.equal(s.other, 'kept');
    const written = withProfile(s, 'main', { ...rec, twin: { ...rec.twin, section: 'soil' } }, new Date('2026-05-01T10:00:00Z'));
    assert.equal(written.updatedAt, '2026-05-01T10:00:00.000Z');
    assert.equal(written.profiles.main.twin.section, 'soil');
    assert.deepEqual(mergeFutureRecord(null).twin.entries, []);
  });
});

// The garden tabs' pure rules (advanced store record, bed list, series dates,
// Today's crop sets and windows, rotation successors, irrigation figures,
// re-keying) and the advanced store's write-through. Expected values are worked
// out by hand from the rules and the catalogue's month lists.

import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import { setStorageBackend, _resetStoreForTests } from '../../app/js/core/store.js';
import { BUILTIN_CROPS } from '../../app/js/catalogue/index.js';
import {
  mergeAdvanced, parseInterval, parseRuns, rekeyAdvanced, DEFAULT_SOURCE,
} from '../../app/js/garden/advanced-model.js';
import { createAdvancedStore } from '../../app/js/garden/advanced-store.js';
import { bedList, currentCrops, selectedCrops, irrigationBeds, areaText } from '../../app/js/garden/beds.js';
import { seriesDates, makeSeries, nextCandidates, withSeriesReminders } from '../../app/js/garden/succession.js';
import { cropSets, dueReminders, upcomingSowings, taskText, withTodayReminder } from '../../app/js/garden/today.js';
import { recommendedNext, editorChecked, cleanYear, withRecord, bedYears } from '../../app/js/garden/rotation.js';
import { zoneFigures, makeSource, makeZone, withoutSource } from '../../app/js/garden/irrigation.js';
import { GARDEN_MESSAGES } from '../../app/js/garden/messages.js';

const crop = (id) => BUILTIN_CROPS.find((c) => c.id === id);
const fill = (text, values) => Object.entries(values || {}).reduce((s, [k, v]) => s.split(`{${k}}`).join(String(v)), text);
const tfIn = (lang) => (key, values) => fill(GARDEN_MESSAGES[lang][key], values);
const tf = tfIn('en');

describe('advanced store record', () => {
  const DEFAULTS = {
    version: 'v1.10.50',
    succession: [],
    rotation: { history: {} },
    irrigation: { sources: [DEFAULT_SOURCE], zones: [] },
    diagnostics: [],
    growth: [],
    ui: { proSection: 'diagnostics' },
  };

  test('missing, unreadable and wrongly typed stores give the defaults', () => {
    const wrong = { succession: {}, rotation: [], irrigation: 'x', ui: 3, diagnostics: {} };
    for (const raw of [undefined, null, '{broken', 42, [], wrong, { irrigation: { sources: ['x', null], zones: {} } }]) {
      assert.deepEqual(mergeAdvanced(raw), DEFAULTS, JSON.stringify(raw));
    }
  });

  test('kept sections, repaired items, other fields dropped', () => {
    const diag = [{ id: 'd1', date: '2026-05-01', cropId: 'paradiznik', photo: '' }, 'odd'];
    const out = mergeAdvanced({
      version: 'v0.9',
      extra: 1,
      succession: [
        { id: 'suc-1', cropId: 'solata', bedKey: 'bed0', bedLabel: 'Raised bed 1', start: '2026-03-01', interval: 40, runs: -2, note: 'x' },
        'not a series',
      ],
      rotation: { history: { bed0: { 2025: [{ id: 'fizol', label: 'Fižol', family: 'Fabaceae' }, 'grah', 7], '25': ['x'] }, bad: 3 } },
      irrigation: { sources: [], zones: [{ id: 'z', name: 'Z', sourceId: 'src-tap', method: 'jet', beds: ['bed0', 'bed0', 5], days: [6, 1, 9, '1'] }] },
      diagnostics: diag,
      growth: [],
      ui: { proSection: 'growth', rotationBed: 'bed0' },
    });
    assert.deepEqual(out.succession, [
      { id: 'suc-1', cropId: 'solata', bedKey: 'bed0', bedLabel: 'Raised bed 1', start: '2026-03-01', interval: 12, runs: 1, note: 'x' },
    ]);
    assert.deepEqual(out.rotation.history, { bed0: { 2025: [{ id: 'fizol', label: 'Fižol', family: 'Fabaceae' }, 'grah'] } });
    assert.deepEqual(out.irrigation.sources, [DEFAULT_SOURCE], 'an empty source list brings the mains back');
    assert.deepEqual(out.irrigation.zones, [{ id: 'z', name: 'Z', sourceId: 'src-tap', method: 'drip', beds: ['bed0'], days: [1, 6] }]);
    assert.equal(out.diagnostics, diag, 'the Pro tab\'s lists are kept as stored');
    assert.deepEqual(out.ui, { proSection: 'growth', rotationBed: 'bed0' });
    assert.equal(out.version, 'v1.10.50');
    assert.equal('extra' in out, false);
  });
});

describe('successive sowing', () => {
  test('interval and runs from the form', () => {
    const cases = [
      // typed, interval, runs
      ['0', 2, 4], ['', 2, 4], ['-3', 1, 1], ['3', 3, 3], ['40', 12, 20], ['2,6', 3, 3], ['abc', 2, 4],
    ];
    for (const [typed, interval, runs] of cases) {
      assert.deepEqual([parseInterval(typed), parseRuns(typed)], [interval, runs], typed);
    }
  });

  test('series dates step on the calendar, in a zone with clock changes', (t) => {
    // a step of 14 × 24 hours from 18 October would land on 31 October here
    const zone = process.env.TZ;
    process.env.TZ = 'Europe/Ljubljana';
    t.after(() => {
      if (zone === undefined) delete process.env.TZ;
      else process.env.TZ = zone;
    });
    assert.equal(Intl.DateTimeFormat().resolvedOptions().timeZone, 'Europe/Ljubljana');
    const cases = [
      [{ start: '2026-03-01', interval: 2, runs: 4 }, ['2026-03-01', '2026-03-15', '2026-03-29', '2026-04-12']],
      [{ start: '2026-01-31', interval: 4, runs: 3 }, ['2026-01-31', '2026-02-28', '2026-03-28']],
      // the autumn clock change (25 October in Europe) moves no date
      [{ start: '2026-10-18', interval: 2, runs: 2 }, ['2026-10-18', '2026-11-01']],
      [{ start: '2026-03-22', interval: 1, runs: 2 }, ['2026-03-22', '2026-03-29']],
      [{ start: 'soon', interval: 1, runs: 2 }, []],
    ];
    for (const [series, dates] of cases) assert.deepEqual(seriesDates(series), dates, series.start);
  });

  test('a series needs a crop and a bed of the list; it keeps the bed label and clamps its numbers', () => {
    const beds = [{ key: 'bed0', label: 'Raised bed 1', area: 2.4 }];
    assert.deepEqual(makeSeries({ cropId: '', bedKey: 'bed0' }, { beds, today: '2026-04-10' }), { ok: false, reason: 'crop' });
    assert.deepEqual(makeSeries({ cropId: 'solata', bedKey: 'bed9' }, { beds, today: '2026-04-10' }), { ok: false, reason: 'bed' });
    const r = makeSeries({ cropId: 'solata', bedKey: 'bed0', start: '', interval: '0', runs: '' }, { beds, today: '2026-04-10', now: 36 ** 3 });
    assert.deepEqual(r.series, {
      id: 'suc-1000', cropId: 'solata', bedKey: 'bed0', bedLabel: 'Raised bed 1', start: '2026-04-10', interval: 2, runs: 4,
    });
  });

  test('reminders of a series: only dates without an open reminder of the same text', () => {
    const text = 'Sow / plant: Lettuce';
    const stored = [
      { date: '2026-03-01', text, done: false },
      { date: '2026-03-15', text, done: true },
    ];
    let n = 0;
    const r = withSeriesReminders(stored, ['2026-03-01', '2026-03-15', '2026-03-29'], text, { makeId: () => `rem-${(n += 1)}` });
    assert.equal(r.added, 2);
    assert.deepEqual(r.list.slice(2), [
      { id: 'rem-1', date: '2026-03-15', text, done: false, source: 'succession' },
      { id: 'rem-2', date: '2026-03-29', text, done: false, source: 'succession' },
    ]);
    assert.equal(withSeriesReminders(r.list, ['2026-03-01', '2026-03-15', '2026-03-29'], text, { makeId: () => 'x' }).added, 0);
  });

  test('next candidates: sown from this month up to three months on, never past December', () => {
    const chosen = ['paradiznik', 'fizol', 'grah', 'solata', 'cebula'].map(crop);
    // October: solata (sow 8, 9) no, nothing sown 10 … 12 among these
    assert.deepEqual(nextCandidates(chosen, 10, 0).map((c) => c.id), []);
    // April, no offset: paradiznik (sow 5), fizol (5), grah (4), solata (4), cebula (4)
    assert.deepEqual(nextCandidates(chosen, 4, 0).map((c) => c.id), ['paradiznik', 'fizol', 'grah', 'solata', 'cebula']);
    // July, no offset: fizol (6) no; solata (8, 9) yes
    assert.deepEqual(nextCandidates(chosen, 7, 0).map((c) => c.id), ['solata']);
  });
});

describe('today', () => {
  test('crop sets of the coast (offset −1) and of the centre in April', () => {
    const chosen = ['paradiznik', 'fizol', 'grah', 'solata', 'bucke'].map(crop);
    const ids = (sets) => Object.fromEntries(Object.entries(sets).map(([k, list]) => [k, list.map((c) => c.id)]));
    assert.deepEqual(ids(cropSets(chosen, 4, -1)), {
      sow: ['paradiznik', 'fizol', 'bucke'],
      harvest: ['solata'],
      water: ['paradiznik', 'bucke'],
      care: ['paradiznik', 'fizol', 'grah'],
    });
    assert.deepEqual(ids(cropSets(chosen, 4, 0)).sow, ['grah', 'solata', 'bucke']);
  });

  test('the reminder window: overdue and up to 14 days ahead, open only, by date', () => {
    const list = [
      { date: '2026-04-25', text: '15 ahead', done: false },
      { date: '2026-04-24', text: '14 ahead', done: false },
      { date: '2026-04-09', text: 'yesterday', done: false },
      { date: '2026-04-10', text: 'done', done: true },
      { date: '', text: 'no date', done: false },
      { date: '2026-04-10', text: 'today', done: false },
    ];
    assert.deepEqual(dueReminders(list, '2026-04-10').map(({ r, index }) => [r.text, index]),
      [['yesterday', 2], ['today', 5], ['14 ahead', 1]]);
  });

  test('series dates from today to today + 14', () => {
    const s = { cropId: 'solata', bedLabel: 'B', start: '2026-03-27', interval: 1, runs: 5 };
    // 03-27, 04-03, 04-10, 04-17, 04-24
    assert.deepEqual(upcomingSowings([s], '2026-04-10').map((x) => x.date), ['2026-04-10', '2026-04-17', '2026-04-24']);
  });

  test('reminders for today: one text for several crops, no second open copy', () => {
    const text = taskText('water', ['Tomato', 'Courgette'], tf);
    assert.equal(text, 'Check moisture and water: Tomato, Courgette');
    const first = withTodayReminder([], { today: '2026-04-10', text, id: 'rem-a' });
    assert.deepEqual(first, { list: [{ id: 'rem-a', date: '2026-04-10', text, done: false, source: 'today' }], added: true });
    assert.equal(withTodayReminder(first.list, { today: '2026-04-10', text, id: 'rem-b' }).added, false);
    const done = [{ ...first.list[0], done: true }];
    assert.equal(withTodayReminder(done, { today: '2026-04-10', text, id: 'rem-c' }).added, true);
  });
});

describe('beds', () => {
  test('the bed list: ground division, bed items, linked zones; labels and areas', () => {
    const list = bedList({
      groundBeds: [{ key: 'ground1', w: 150, l: 380 }, { key: 'ground2', w: 150, l: 380 }],
      beds: [{ key: 'bed1', kind: 'ground', idx: 1, w: 150, l: 400 }, { key: 'bed0', kind: 'raised', idx: 1, w: 120, l: 200 }],
      zones: [{ id: 'dz1', type: 'raised', label: '', area: 1.5 }, { id: 'dz2', type: 'veg', label: 'Herbs <b>', area: 2 }, { id: 'dz1', type: 'veg', area: 9 }],
      tf,
    });
    assert.deepEqual(list.map((b) => [b.key, b.label, areaText(b.area)]), [
      ['ground1', 'Ground bed 1', '5.70'],
      ['ground2', 'Ground bed 2', '5.70'],
      ['bed1', 'Ground bed 1', '6.00'],
      ['bed0', 'Raised bed 1', '2.40'],
      ['dz1', '🪵 Raised bed 1', '1.50'],
      ['dz2', 'Herbs <b>', '2.00'],
    ]);
    assert.deepEqual(bedList({ groundBeds: [{ key: 'ground1', w: 500, l: 300 }], tf: tfIn('si') }).map((b) => b.label), ['Vrt na zemlji']);
    assert.deepEqual(bedList({ tf }), []);
  });

  test('current crops: hand-set counts, else placed plants, else the plan', () => {
    const plan = { layout: { containers: [{ key: 'bed0', assign: [{ crop: { id: 'korenje' }, count: 8 }, { crop: { id: 'solata' }, count: 0 }] }] } };
    const cases = [
      [{ manual: { bed0: { paradiznik: 2, bazilika: 0 } }, placed: { bed0: [{ id: 'solata' }] }, plan }, ['paradiznik']],
      [{ manual: { bed0: { bazilika: 0 } }, placed: { bed0: [{ id: 'solata' }, { id: 'solata' }, { id: 'grah' }] }, plan }, ['solata', 'grah']],
      [{ manual: {}, placed: {}, plan }, ['korenje']],
      [{}, []],
    ];
    for (const [records, want] of cases) assert.deepEqual(currentCrops('bed0', records), want);
  });

  test('selected crops: not false, in order, else the plan\'s', () => {
    assert.deepEqual(selectedCrops({ solata: 0, grah: false, fizol: 3 }), ['solata', 'fizol']);
    assert.deepEqual(selectedCrops({}, { inp: { crops: [{ id: 'cebula' }] } }), ['cebula']);
  });

  test('irrigation beds: plan containers, else raised beds and linked zones', () => {
    const plan = { layout: { containers: [{ key: 'ground1', type: 'Vrt na zemlji', area: 15 }, { key: 'ground1', area: 1 }] } };
    assert.deepEqual(irrigationBeds({ plan, labelOf: (c) => c.type, tf }), [{ key: 'ground1', label: 'Vrt na zemlji', area: 15 }]);
    assert.deepEqual(irrigationBeds({ plan: null, labelOf: null, raised: [{ key: 'bed0', w: 120, l: 200 }], zones: [{ id: 'z1', type: 'veg', area: 3 }], tf }), [
      { key: 'bed0', label: 'Bed 1', area: 2.4 },
      { key: 'z1', label: '🥕 Ground bed 1', area: 3 },
    ]);
  });
});

describe('rotation', () => {
  const history = {
    bed0: {
      2024: [{ id: 'korenje' }],
      2025: [{ id: 'fizol', label: 'Fižol', family: 'Fabaceae' }, { id: 'paradiznik', label: 'Paradižnik', family: 'Solanaceae' }],
    },
    bed1: { 2025: ['cebula', 'solata'] },
    bed2: { 2025: ['neznano'] },
  };

  test('recommended successors of the newest year, families in recorded order, five at most', () => {
    assert.deepEqual(recommendedNext(history, 'bed0'), ['paradiznik', 'paprika', 'zelje', 'brokoli', 'buca']);
    // Alliaceae then Asteraceae: fizol grah solata korenje rdecapesa
    assert.deepEqual(recommendedNext(history, 'bed1'), ['fizol', 'grah', 'solata', 'korenje', 'rdecapesa']);
    assert.deepEqual(recommendedNext(history, 'bed2'), ['fizol', 'grah', 'solata', 'korenje', 'cebula']);
    assert.deepEqual(recommendedNext(history, 'bed9'), []);
    assert.deepEqual(bedYears(history, 'bed0').map((y) => y.year), ['2025', '2024']);
  });

  test('the editor: the record of that bed and year, else the bed\'s current crops', () => {
    assert.deepEqual(editorChecked(history, 'bed0', 2025, ['grah']), ['fizol', 'paradiznik']);
    assert.deepEqual(editorChecked(history, 'bed0', 2026, ['grah']), ['grah']);
  });

  test('years are clamped to 2000 … 2100', () => {
    const cases = [['2026', 2026], ['1999', 2000], ['3000', 2100], ['', 2031], ['x', 2031], [2050.4, 2050]];
    for (const [typed, year] of cases) assert.equal(cleanYear(typed, 2031), year, String(typed));
  });

  test('saving replaces that year with items {id, label, family} and remembers bed and year', () => {
    const adv = mergeAdvanced({ rotation: { history } });
    const next = withRecord(adv, { key: 'bed0', year: 2025, ids: ['grah'], labelOf: (id) => `<${id}>` });
    assert.deepEqual(next.rotation.history.bed0, { 2024: [{ id: 'korenje', label: '', family: '' }], 2025: [{ id: 'grah', label: '<grah>', family: 'Fabaceae' }] });
    assert.deepEqual([next.ui.rotationBed, next.ui.rotationYear], ['bed0', '2025']);
    assert.deepEqual(adv.rotation.history.bed0['2025'].length, 2, 'the record it was given is untouched');
  });
});

describe('irrigation', () => {
  const areas = { bed0: 2.4, bed1: 1.2, bed2: 2 };
  const areaOf = (k) => areas[k] ?? 0;

  test('zone figures', () => {
    const cases = [
      // [beds, crops per bed, chosen crops, flow, need, minutes]
      [['bed0', 'bed1'], {}, [], 12, 43.2, 4],
      // bed2 holds two crops: the mean of their rates
      [['bed2'], { bed2: [{ waterRate: 25 }, { waterRate: 15 }] }, [], 10, 40, 4],
      // a bed without crops takes the mean of the chosen crops
      [['bed1'], {}, [{ waterRate: 28 }, { waterRate: 12 }], 0.1, 24, 240],
      // a crop without a rate counts 12
      [['bed1'], { bed1: [{}] }, [], 12, 14.4, 2],
      [['gone'], {}, [], 12, 0, null],
    ];
    for (const [beds, crops, chosen, flow, need, minutes] of cases) {
      const r = zoneFigures({ beds }, { areaOf, cropsOf: (k) => crops[k] || [], chosen, source: { flow } });
      assert.ok(Math.abs(r.need - need) < 1e-9, `${beds}: ${r.need}`);
      assert.equal(r.minutes, minutes, beds.join());
    }
    assert.equal(zoneFigures({ beds: ['bed0'] }, { areaOf, cropsOf: () => [], source: null }).minutes, null);
  });

  test('sources and zones from their forms', () => {
    const ids = { now: 35, random: () => 0 };
    assert.deepEqual(makeSource({ name: '  ', flow: 3 }), { ok: false, reason: 'name' });
    assert.deepEqual(makeSource({ name: ' Sod ', type: 'rain', capacity: '-5', flow: '' }, ids).source,
      { id: 'src-z-00000', name: 'Sod', type: 'rain', capacity: 0, flow: 0.1 });
    assert.deepEqual(makeSource({ name: 'W', type: 'lake', capacity: '300', flow: '0,05' }, ids).source,
      { id: 'src-z-00000', name: 'W', type: 'tap', capacity: 300, flow: 0.1 });
    const sources = [{ id: 'src-tap' }];
    assert.deepEqual(makeZone({ name: 'Z', sourceId: 'src-x' }, sources), { ok: false, reason: 'source' });
    assert.deepEqual(makeZone({ name: 'Z', sourceId: 'src-tap', method: 'hose', beds: ['bed0'], days: ['1', '4'] }, sources, ids).zone,
      { id: 'zone-z-00000', name: 'Z', sourceId: 'src-tap', method: 'hose', beds: ['bed0'], days: [1, 4] });
  });

  test('deleting a source takes its zones', () => {
    const adv = mergeAdvanced({
      irrigation: {
        sources: [{ id: 'a', name: 'A', flow: 1 }, { id: 'b', name: 'B', flow: 1 }],
        zones: [{ id: 'z1', sourceId: 'a' }, { id: 'z2', sourceId: 'b' }, { id: 'z3', sourceId: 'a' }],
      },
    });
    const r = withoutSource(adv, 0);
    assert.equal(r.zones, 2);
    assert.deepEqual(r.adv.irrigation.zones.map((z) => z.id), ['z2']);
    assert.deepEqual(withoutSource(r.adv, 0).adv.irrigation.sources, []);
    assert.deepEqual(mergeAdvanced(withoutSource(r.adv, 0).adv).irrigation.sources, [DEFAULT_SOURCE]);
  });
});

describe('re-keying', () => {
  test('records follow their bed; a removed bed\'s history and zone places go, its series keeps the label', () => {
    const adv = mergeAdvanced({
      succession: [
        { id: 's1', cropId: 'solata', bedKey: 'bed1', bedLabel: 'Raised bed 2', start: '2026-03-01' },
        { id: 's2', cropId: 'grah', bedKey: 'bed2', bedLabel: 'Raised bed 3', start: '2026-03-01' },
        { id: 's3', cropId: 'grah', bedKey: 'ground1', bedLabel: 'Ground garden', start: '2026-03-01' },
      ],
      rotation: { history: { bed1: { 2025: ['grah'] }, bed2: { 2025: ['fizol'] }, ground1: { 2025: ['cebula'] } } },
      irrigation: { zones: [{ id: 'z', sourceId: 'src-tap', beds: ['bed0', 'bed1', 'bed2', 'ground1'] }] },
      ui: { rotationBed: 'bed2', rotationYear: '2025' },
    });
    // bed1 removed; bed2 becomes bed1
    const out = rekeyAdvanced(adv, { renames: [['bed2', 'bed1']], removed: ['bed1'] });
    assert.deepEqual(out.rotation.history, { bed1: { 2025: ['fizol'] }, ground1: { 2025: ['cebula'] } });
    assert.deepEqual(out.succession.map((s) => [s.bedKey, s.bedLabel]), [['', 'Raised bed 2'], ['bed1', 'Raised bed 3'], ['ground1', 'Ground garden']]);
    assert.deepEqual(out.irrigation.zones[0].beds, ['bed0', 'bed1', 'ground1']);
    assert.deepEqual(out.ui, { proSection: 'diagnostics', rotationBed: 'bed1', rotationYear: '2025' });
    assert.equal(rekeyAdvanced(adv, { renames: [], removed: ['bed2'] }).ui.rotationBed, undefined);
    assert.equal(rekeyAdvanced(adv, { renames: [], removed: ['pot3'] }), adv, 'nothing of ours moved: the same record');
  });
});

describe('advanced store', () => {
  function memoryStorage({ limit = Infinity, initial = {} } = {}) {
    const data = new Map(Object.entries(initial));
    return {
      data,
      getItem: (k) => (data.has(k) ? data.get(k) : null),
      setItem(k, v) {
        if (String(v).length > limit) {
          const e = new Error('full');
          e.name = 'QuotaExceededError';
          throw e;
        }
        data.set(k, String(v));
      },
      removeItem: (k) => data.delete(k),
      get length() { return data.size; },
      key: (i) => [...data.keys()][i] ?? null,
    };
  }

  test('read once, written whole; a refused write keeps the record and the stored text', () => {
    const stored = JSON.stringify({ succession: [], diagnostics: [{ id: 'd' }], ui: { proSection: 'gardens' }, odd: 1 });
    const mem = memoryStorage({ limit: 700, initial: { brinel_advanced_v130: stored } });
    setStorageBackend(mem);
    _resetStoreForTests();
    try {
      const store = createAdvancedStore();
      const heard = [];
      store.subscribe((r) => heard.push(r));
      assert.equal(mem.data.get('brinel_advanced_v130'), stored, 'loading writes nothing');
      const series = { id: 's', cropId: 'grah', bedKey: 'bed0', bedLabel: 'B', start: '2026-03-01', interval: 2, runs: 4 };
      const ok = store.update((adv) => ({ ...adv, succession: [...adv.succession, series] }));
      assert.deepEqual(ok, { ok: true, changed: true });
      const written = JSON.parse(mem.data.get('brinel_advanced_v130'));
      assert.deepEqual(written.diagnostics, [{ id: 'd' }]);
      assert.equal(written.ui.proSection, 'gardens');
      assert.equal('odd' in written, false);
      const before = store.get();
      const full = store.update((adv) => ({ ...adv, succession: [...adv.succession, { ...series, bedLabel: 'x'.repeat(800) }] }));
      assert.equal(full.ok, false);
      assert.equal(full.quota, true);
      assert.equal(store.get(), before);
      assert.equal(mem.data.get('brinel_advanced_v130'), JSON.stringify(before));
      assert.deepEqual(heard, ['change']);
    } finally {
      setStorageBackend(null);
    }
  });
});

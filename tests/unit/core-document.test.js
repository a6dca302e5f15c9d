import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { setStorageBackend, replaceGarden, savesBlocked, _resetStoreForTests } from '../../app/js/core/store.js';
import {
  gatherState, saveState, loadState, startEmpty, clearSaved, registerDocField, savedTagText, saveStatus, writeField,
  settleStart, takeLoadNotices, unreadableCopyKeys, _resetDocumentForTests, LS_KEY, DOC_TEXT,
} from '../../app/js/core/document.js';
import { missingKeys } from '../../app/js/core/i18n.js';
import { AREAS_MESSAGES } from '../../app/js/planner/areas/messages.js';
import { normalizeDocument, emptyStartDocument, loadOrder, BASE_FIELDS } from '../../app/js/core/document-model.js';
import { PLANNER_NORMALIZERS } from '../../app/js/planner/state.js';
import { LOCATION_NORMALIZERS } from '../../app/js/location/model.js';
import { normalizeDiary, normalizeReminders, normalizeTips } from '../../app/js/journal/journal-model.js';

// The repairs the garden's features register for their fields, all together.
const GARDEN = {
  ...PLANNER_NORMALIZERS, ...LOCATION_NORMALIZERS,
  diary: normalizeDiary, reminders: normalizeReminders, tips: normalizeTips,
};

// Registers a plain owner with the feature's repair for every field of `map`
// (as the features do); returns a remover.
function registerRepairs(map) {
  const removers = Object.entries(map).map(([key, normalize]) => {
    let value;
    return registerDocField(key, { owner: 'test', normalize, gather: () => value, apply: (v) => { value = v; } });
  });
  return () => removers.forEach((r) => r());
}
import { registerAfterSave, beforeClear } from '../../app/js/core/hooks.js';
import { beginRestore, finishRestore } from '../../app/js/core/state.js';
import { currentLang, setCurrentLang } from '../../app/js/core/lang.js';

// localStorage stand-in with a size limit, like the browser's.
class MemoryStorage {
  constructor(quota = Infinity) {
    this.map = new Map();
    this.quota = quota;
  }
  getItem(k) { return this.map.has(k) ? this.map.get(k) : null; }
  setItem(k, v) {
    const text = String(v);
    let used = k.length + text.length;
    for (const [key, val] of this.map) if (key !== k) used += key.length + val.length;
    if (used > this.quota) {
      const e = new Error('The quota has been exceeded.');
      e.name = 'QuotaExceededError';
      throw e;
    }
    this.map.set(k, text);
  }
  removeItem(k) { this.map.delete(k); }
  key(i) { return [...this.map.keys()][i] ?? null; }
  get length() { return this.map.size; }
  snapshot() { return Object.fromEntries(this.map); }
}

let store;
beforeEach(() => {
  store = new MemoryStorage();
  setStorageBackend(store);
  _resetStoreForTests();
  _resetDocumentForTests();
  setCurrentLang('si');
});

// A document as the program writes it: every field valid.
function sampleDocument() {
  return {
    version: '1.10.50',
    lang: 'si',
    postal: '4000',
    region: '4',
    regionState: { si: '4', generic: 'mount' },
    groundW: '6.5', groundL: '8', groundMode: 'auto', groundCols: '2', groundRows: '3',
    groundPathX: '40', groundPathY: '60',
    bedTypes: [{ w: 120, l: 300, count: 2 }, { w: 80, l: 200, count: 0 }],
    groundContent: { ground1: { paradiznik: 4 }, z2: { solata: 6 } },
    groundArr: { ground1: { mode: 'rows', rows: [{ main: 'paradiznik' }] } },
    beds: [{ kind: 'raised', w: 120, l: 200, h: 40, content: { bazilika: 3 }, arr: null }],
    pots: [{
      shape: 'rect', material: 'terakota', d: 30, a: 30, w: 40, l: 80, h: 30, c: 3,
      content: null, contents: { 1: { jagode: 2 } },
    }],
    crops: { paradiznik: 0, solata: 12, bazilika: 3 },
    customCrops: [{ id: 'c_chili', n: 'Čili', sp: 30, rows: 40 }],
    diary: [{ date: '2024-05-01', cat: 'sow', text: 'Posejal <b>solato</b>', crop: 'solata', qty: 0, unit: 'kg', photo: null, wx: '', temp: null }],
    reminders: [{ date: '2024-05-10', text: 'Zalij', done: false, id: 'r1', source: 'twin' }],
    tips: [{ title: 'KIS', text: 'setveni koledar', url: 'https://www.kis.si/' }],
    positions: { 0: [{ fx: 0.25, fy: 0.5 }] },
    positionsSig: 'sig-123',
    placed: { bed0: [{ id: 'bazilika', fx: 0.2, fy: 0.3, visualRadius: 9, slot: 'brush' }] },
    avGroundSpatial: { owner: 'planner-layout-editor-v1631', active: true, signature: 's', beds: { ground1: { x: 1 } } },
    layoutZoom: 1.4,
    plannerBrush: { mode: 'plant', cropId: 'solata' },
    designPlot: { w: 12, l: 9.5 },
    designZones: [{ id: 'z2', type: 'veg', x: 1, y: 1, w: 3, l: 2 }],
    dzSeq: 3,
    designObjects: [{ id: 'o1', kind: 'tree', x: 5, y: 5 }],
    doSeq: 2,
    designToPlanner: true,
    designZoom: 0.8,
    myTemplateLibrary: null,
    avRaisedSpatial: { bed0: { x: 10, y: 20, w: 120, l: 200, rot: 90 } },
    avPlannerFixVersion: '1.6.3.2',
    cropSpacingOverrides: { solata: { sp: 25, rows: 30 } },
    cropSpacingRecommendations: { c_chili: { sp: 30, rows: 40 } },
    cropLibraryGroups: { solata: ['leafy', 'quick'] },
  };
}

test('a stored document survives load and gather unchanged, field for field', () => {
  const doc = sampleDocument();
  store.setItem(LS_KEY, JSON.stringify(doc));
  assert.equal(loadState(), true);
  assert.deepEqual(gatherState(), doc);
  settleStart();
  // saving writes the same document back, compactly
  assert.equal(saveState().ok, true);
  assert.equal(store.getItem(LS_KEY), JSON.stringify(doc));
});

test('a missing or unusable field loads with its default', () => {
  const d = normalizeDocument({}, GARDEN);
  const want = {
    groundW: '4', groundL: '5', groundMode: 'grid', groundCols: '1', groundRows: '1',
    groundPathX: '40', groundPathY: '40',
    bedTypes: [{ w: 120, l: 300, count: 2 }, { w: 80, l: 200, count: 2 }],
    groundContent: {}, groundArr: {}, beds: [], pots: [], crops: {}, customCrops: [],
    diary: [], reminders: [], tips: [], positions: {}, positionsSig: '', placed: {},
    avGroundSpatial: { active: false, beds: {} }, layoutZoom: 1, plannerBrush: { mode: 'off', cropId: null },
    designPlot: { w: 8, l: 6 }, designZones: [], dzSeq: 1, designObjects: [], doSeq: 1,
    designToPlanner: false, designZoom: 1, regionState: { si: '1', generic: 'cont' }, postal: null,
    myTemplateLibrary: null,
  };
  for (const [k, v] of Object.entries(want)) assert.deepEqual(d[k], v, k);

  const cases = [
    ['layoutZoom', 3, 1], ['layoutZoom', '1.2', 1], ['layoutZoom', 0.6, 0.6], ['layoutZoom', 2.6, 2.6],
    ['designZoom', 0.4, 1], ['designZoom', 2.5, 2.5], ['designZoom', null, 1],
    ['groundMode', 'spiral', 'grid'], ['groundW', -2, '4'], ['groundW', 7, '7'], ['groundW', '0.5', '0.5'],
    ['groundW', '1'.repeat(400), '4'], ['groundCols', '2.7', '2'], ['groundCols', 0, '1'],
    ['groundPathY', 'wide', '40'], ['postal', '10000', null], ['postal', ' 2000 ', '2000'],
    ['avGroundSpatial', 'x', { active: false, beds: {} }], ['avGroundSpatial', { active: 'yes', beds: [] }, { active: false, beds: {} }],
    ['plannerBrush', { mode: 'paint', cropId: 5, extra: 1 }, { mode: 'off', cropId: null }],
    ['designPlot', { w: '10', l: -1 }, { w: 10, l: 6 }],
    ['designToPlanner', 'true', false], ['dzSeq', 7, 7], ['dzSeq', '7', 1], ['doSeq', 0, 1],
    ['crops', { solata: 'abc', korenje: -3, paradiznik: 5.9, bucke: 1e9 }, { solata: 0, korenje: 0, paradiznik: 5, bucke: 9999 }],
    ['crops', { solata: '12000', korenje: '4,5', [`x${'y'.repeat(200)}`]: 3, [`x${'y'.repeat(199)}`]: 2 }, { solata: 9999, korenje: 4, [`x${'y'.repeat(199)}`]: 2 }],
    ['groundW', '4,5', '4,5'], ['groundW', '4,5,6', '4'], ['groundL', ' 2,5 ', '2,5'],
    ['crops', [1, 2], {}],
    ['diary', [null, 3, 'x', { text: 'a' }], [{ date: '', cat: 'other', text: 'a', crop: '', qty: 0, unit: 'kg', photo: '', wx: '', temp: null }]],
    ['groundContent', { ground1: { a: 1 }, bed0: { b: 1 }, z4: 'x' }, { ground1: { a: 1 } }],
    ['myTemplateLibrary', [], null],
  ];
  for (const [field, stored, want] of cases) {
    assert.deepEqual(normalizeDocument({ [field]: stored }, GARDEN)[field], want, `${field} ${JSON.stringify(stored)?.slice(0, 40)}`);
  }
});

test('documents of the older formats load as the program always read them', () => {
  const cases = [
    [{ bedW: 100, bedL: 250 }, 'bedTypes', [{ w: 100, l: 250, count: 0 }]],
    [{ bedW: '100', bedL: '250', bedCount: '3' }, 'bedTypes', [{ w: 100, l: 250, count: 3 }]],
    [{ bedTypes: [], bedW: 90 }, 'bedTypes', [{ w: 90, l: 300, count: 0 }]],
    [{ bedTypes: [{ w: 150 }, 'junk'] }, 'bedTypes', [{ w: 150, l: 300, count: 0 }]],
    // the user's own empty list stays empty
    [{ bedTypes: [] }, 'bedTypes', []],
    [{ groundPath: 30 }, 'groundPathX', '30'],
    [{ groundPath: 30 }, 'groundPathY', '30'],
    [{ groundPath: 30, groundPathY: '55' }, 'groundPathY', '55'],
    [{ beds: [{ kind: 'ground', w: 150 }, { kind: 'raised', w: 90 }, { w: 100 }] }, 'beds', [
      { kind: 'raised', w: 90, l: 200, h: 40, content: null, arr: null },
      { kind: 'raised', w: 100, l: 200, h: 40, content: null, arr: null },
    ]],
    [{ pots: [{ shape: 'square', a: 50 }] }, 'pots', [
      { shape: 'square', material: 'plastika', a: 50, d: 30, w: 40, l: 80, h: 30, c: 1, content: null, contents: null },
    ]],
    [{ region: '5' }, 'regionState', { si: '5', generic: 'coast' }],
    [{ region: 'mount' }, 'regionState', { si: '1', generic: 'mount' }],
    [{ region: '7', regionState: { si: '9', generic: 'arctic' } }, 'regionState', { si: '9', generic: 'cont' }],
  ];
  for (const [stored, field, want] of cases) {
    assert.deepEqual(normalizeDocument(stored, GARDEN)[field], want, JSON.stringify(stored));
  }
  // legacy fields are read, never written back
  const remove = registerRepairs(GARDEN);
  try {
    store.setItem(LS_KEY, JSON.stringify({ bedW: 100, bedL: 250, groundPath: 30 }));
    loadState();
    const doc = gatherState();
    for (const legacy of ['bedW', 'bedL', 'bedCount', 'groundPath']) assert.equal(legacy in doc, false, legacy);
    assert.deepEqual(doc.bedTypes, [{ w: 100, l: 250, count: 0 }]);
  } finally {
    remove();
  }
});

test('the empty start has postal 1000, an empty undivided plot and nothing else', () => {
  const d = emptyStartDocument(GARDEN);
  assert.deepEqual(
    [d.postal, d.groundW, d.groundL, d.groundMode, d.groundCols, d.groundRows, d.groundPathX, d.groundPathY],
    ['1000', '0', '0', 'none', '1', '1', '40', '40'],
  );
  assert.deepEqual([d.bedTypes, d.beds, d.pots, d.crops], [[], [], [], {}]);
  startEmpty();
  assert.equal(gatherState().groundMode, 'none');
});

test('damaged stored values never throw: junk is treated as absent, bad fields default', () => {
  const huge = 'x'.repeat(3_000_000);
  for (const text of ['{bad json', '[]', '5', '"text"', 'null', 'true']) {
    store.setItem(LS_KEY, text);
    assert.equal(loadState(), false, text);
    assert.equal(store.getItem(LS_KEY), text, 'left as it was');
  }
  const junk = {
    version: 7, lang: { x: 1 }, postal: huge, region: huge, regionState: [huge],
    groundW: { valueOf: 1 }, groundMode: huge, bedTypes: { 0: 1 }, beds: 'x', pots: [[], null, { c: 'many', contents: 5 }],
    crops: { PROTO: { polluted: 1 }, solata: 'many' }, customCrops: [{ id: 5 }], diary: huge,
    placed: { bed0: [{ fx: 'a', fy: 1 }, { fx: 0.1, fy: 0.2 }], bed1: 'no' }, positionsSig: huge,
    designZones: [[[[[]]]]], layoutZoom: NaN, cropLibraryGroups: { a: [1, 'g', { x: 1 }] },
  };
  store.setItem(LS_KEY, JSON.stringify(junk).replace('"PROTO"', '"__proto__"'));
  const remove = registerRepairs(GARDEN);
  assert.equal(loadState(), true);
  const doc = gatherState();
  remove();
  assert.equal(doc.postal, null); // no usable postal code: the control keeps its value
  assert.deepEqual(doc.crops, { solata: 0 });
  assert.equal(doc.version, '1.10.50', 'a version that is no version text is not kept');
  assert.deepEqual(doc.regionState, { si: '1', generic: 'cont' });
  assert.equal(doc.groundMode, 'grid');
  assert.equal(doc.bedTypes.length, 2);
  assert.deepEqual(doc.pots.map((p) => p.c), [1]);
  assert.deepEqual(doc.placed, { bed0: [] }, 'a placed plant without a crop id is no plant');
  assert.equal(doc.positionsSig, '');
  assert.deepEqual(doc.customCrops, []);
  assert.deepEqual(doc.cropLibraryGroups, { a: ['g'] });
  assert.equal(Object.prototype.polluted, undefined);
  assert.equal({}.polluted, undefined);
});

test('a full store keeps the previous document and shows the storage-full warning', () => {
  const doc = sampleDocument();
  store.setItem(LS_KEY, JSON.stringify(doc));
  loadState();
  settleStart();
  const before = store.getItem(LS_KEY);
  store.quota = before.length + LS_KEY.length + 200;
  const statuses = [];
  const stop = saveStatus.add((s) => statuses.push(s));
  registerDocField('diary', { gather: () => [{ date: '2024-06-01', text: 'photo', photo: `data:image/jpeg;base64,${'A'.repeat(5000)}` }] });
  const result = saveState();
  stop();
  assert.equal(result.ok, false);
  assert.equal(result.quota, true);
  assert.equal(store.getItem(LS_KEY), before);
  // what is stored holds no photo (the refused one was never stored): only the figure
  assert.equal(statuses.at(-1).text, '⚠️ Ni shranjeno — shramba podatkov je polna (0 %).');
  const when = new Date(2024, 4, 1, 9, 5);
  assert.deepEqual(
    ['si', 'mat', 'en', 'sq'].map((l) => savedTagText({ ok: false, quota: true }, when, l)),
    ['⚠️ Ni shranjeno — shramba podatkov je polna (0 %).', '⚠️ Nije spremljeno — memorija za podatke je puna (0 %).',
      '⚠️ Not saved — the data storage is full (0 %).', '⚠️ Nuk u ruajt — hapësira e të dhënave është plot (0 %).'],
  );
  assert.equal(savedTagText({ ok: false }, when), '⚠️');
  assert.equal(savedTagText({ ok: true }, when), '✓ 09:05');
});

test('after-save hooks run in their fixed order; the draft touch only after a real write', () => {
  const calls = [];
  const order = ['configurationSync', 'quickPlantUndo', 'activityLog', 'restorePointGuard', 'manualDraftTouch'];
  const stops = order.map((slot) => registerAfterSave(slot, (ctx) => calls.push([slot, ctx.ok, ctx.previousText])));
  stops.push(registerAfterSave('activityLog', () => { throw new Error('feature failure'); }));
  const errors = [];
  const origError = console.error;
  console.error = (...a) => errors.push(a);
  try {
    store.setItem(LS_KEY, '{"groundW":"3"}');
    saveState();
    assert.deepEqual(calls.map((c) => c[0]), ['manualDraftTouch', 'restorePointGuard', 'activityLog', 'quickPlantUndo', 'configurationSync']);
    assert.equal(calls[1][2], '{"groundW":"3"}', 'the guard sees the document stored before this save');
    calls.length = 0;
    store.quota = 10;
    saveState();
    assert.deepEqual(calls.map((c) => c[0]), ['restorePointGuard', 'activityLog', 'quickPlantUndo', 'configurationSync']);
  } finally {
    console.error = origError;
    stops.forEach((s) => s());
  }
  assert.equal(errors.length, 2, 'the failing hook was logged, the save went on');
});

test('restoring writes nothing; the language rule and template copy apply afterwards', () => {
  const cases = [
    // [stored preference, document language, expected]
    ['en', 'sq', 'en'],
    [null, 'sq', 'sq'],
    [null, 'xx', 'si'],
    ['de', 'mat', 'mat'],
  ];
  for (const [pref, docLang, want] of cases) {
    store = new MemoryStorage();
    setStorageBackend(store);
    _resetDocumentForTests();
    if (pref) store.setItem('brinel_ui_language', pref);
    store.setItem(LS_KEY, JSON.stringify({ ...sampleDocument(), lang: docLang, myTemplateLibrary: { templates: [1] } }));
    const before = JSON.stringify(store.snapshot());
    beginRestore();
    loadState();
    assert.equal(saveState().skipped, 'restoring');
    assert.equal(JSON.stringify(store.snapshot()), before, 'nothing written while restoring');
    finishRestore();
    assert.equal(currentLang(), want, `${pref}/${docLang}`);
    assert.equal(store.getItem('brinel_ui_language'), want);
    assert.equal(store.getItem('brinel_my_templates_v1647'), '{"templates":[1]}');
  }
  // an existing template store is never rolled back by an older copy
  store.setItem('brinel_my_templates_v1647', '{"templates":[1,2,3]}');
  store.setItem(LS_KEY, JSON.stringify({ myTemplateLibrary: { templates: [1] } }));
  loadState();
  assert.equal(store.getItem('brinel_my_templates_v1647'), '{"templates":[1,2,3]}');
  assert.deepEqual(gatherState().myTemplateLibrary, { templates: [1, 2, 3] });
});

test('a feature taking a field over starts from the loaded value, also when it registers late', () => {
  store.setItem(LS_KEY, JSON.stringify(sampleDocument()));
  let selected = null;
  registerDocField('crops', { gather: () => ({ ...selected }), apply: (v) => { selected = { ...v }; } });
  loadState();
  assert.deepEqual(selected, { paradiznik: 0, solata: 12, bazilika: 3 });
  let zones = null;
  registerDocField('designZones', { gather: () => zones, apply: (v) => { zones = v; } });
  assert.deepEqual(zones, sampleDocument().designZones);
  // a late owner's repair is applied to the value held for it, once
  let beds = null;
  registerDocField('beds', {
    gather: () => beds,
    normalize: (v) => v.map((b) => ({ ...b, w: Math.min(b.w, 100) })),
    apply: (v) => { beds = v; },
  });
  assert.deepEqual(beds.map((b) => b.w), [100]);
  selected.korenje = 0;
  assert.deepEqual(gatherState().crops, { paradiznik: 0, solata: 12, bazilika: 3, korenje: 0 });
  // a gather that throws keeps the loaded value instead of losing the field
  const orig = console.error;
  console.error = () => {};
  registerDocField('tips', { gather: () => { throw new Error('broken view'); } });
  assert.deepEqual(gatherState().tips, sampleDocument().tips);
  console.error = orig;
});

test('writeField gives a field a value through its owner, repaired first; an unknown field is refused', () => {
  store.setItem(LS_KEY, JSON.stringify({ ...sampleDocument(), designToPlanner: true }));
  loadState();
  // a field core still holds
  assert.equal(writeField('designToPlanner', 'yes'), true);
  assert.equal(gatherState().designToPlanner, false, 'core repairs anything but true to false');
  // a field a feature owns: its apply gets the value its own repair made
  const seen = [];
  registerDocField('designZoom', { gather: () => seen.at(-1), normalize: (v) => (v > 2 ? 2 : v), apply: (v) => seen.push(v) });
  assert.equal(writeField('designZoom', 9), true);
  assert.equal(gatherState().designZoom, 2);
  assert.equal(writeField('noSuchField', 1), false);
});

test('fields are applied in the load order of the document', () => {
  const order = loadOrder([...BASE_FIELDS].reverse());
  const at = (k) => order.indexOf(k);
  assert.ok(at('myTemplateLibrary') < at('lang'));
  assert.ok(at('lang') < at('regionState'));
  assert.ok(at('regionState') < at('layoutZoom'));
  assert.ok(at('layoutZoom') < at('groundW') && at('groundW') < at('bedTypes'));
  assert.ok(at('bedTypes') < at('customCrops') && at('customCrops') < at('diary'));
  assert.ok(at('diary') < at('beds') && at('beds') < at('groundContent') && at('groundContent') < at('pots'));
  assert.ok(at('pots') < at('crops') && at('crops') < at('postal') && at('postal') < at('positions'));
  assert.ok(at('positions') < at('designPlot'));
});

test('replacing a garden writes every key or none, then blocks saves and reloads', () => {
  store.setItem(LS_KEY, 'old-plan');
  store.setItem('brinel_advanced_v130', 'old-adv');
  store.quota = 'old-plan'.length + 'old-adv'.length + 60 + LS_KEY.length + 'brinel_advanced_v130'.length;
  let reloads = 0;
  const failed = replaceGarden(
    { brinel_advanced_v130: 'new', [LS_KEY]: 'x'.repeat(500), brinel_future_v160: null },
    { reload: () => { reloads += 1; } },
  );
  assert.equal(failed.ok, false);
  assert.equal(failed.quota, true);
  assert.deepEqual([store.getItem(LS_KEY), store.getItem('brinel_advanced_v130')], ['old-plan', 'old-adv']);
  assert.equal(savesBlocked(), false);
  assert.equal(reloads, 0);

  store.quota = Infinity;
  const ok = replaceGarden({ [LS_KEY]: { groundW: '2' }, brinel_advanced_v130: null }, { reload: () => { reloads += 1; } });
  assert.equal(ok.ok, true);
  assert.deepEqual([store.getItem(LS_KEY), store.getItem('brinel_advanced_v130')], ['{"groundW":"2"}', null]);
  assert.equal(reloads, 1);
  assert.equal(saveState().skipped, 'blocked');
  assert.equal(store.getItem(LS_KEY), '{"groundW":"2"}');
});

test('clear asks first; it removes the plan and the advanced store but keeps the gardens', () => {
  const seed = { [LS_KEY]: '{}', brinel_advanced_v130: '{"a":1}', brinel_profiles_v130: '{"p":1}', brinel_ui_language: 'en' };
  for (const [k, v] of Object.entries(seed)) store.setItem(k, v);
  let points = 0;
  const stop = beforeClear.add(() => { points += 1; });
  let asked = null;
  let reloads = 0;
  assert.equal(clearSaved({ ask: (q) => { asked = q; return false; }, reload: () => { reloads += 1; } }), false);
  assert.equal(asked, 'Pobrišem shranjeni načrt iz brskalnika in ponastavim na privzeto?');
  assert.deepEqual(store.snapshot(), seed);
  assert.equal(clearSaved({ ask: () => true, reload: () => { reloads += 1; } }), true);
  stop();
  assert.deepEqual(store.snapshot(), { brinel_profiles_v130: '{"p":1}', brinel_ui_language: 'en' });
  assert.deepEqual([points, reloads], [2, 1]);
});

test('an unreadable stored document is kept under a copy key before anything is written', () => {
  const good = JSON.stringify({ groundW: '6', diary: [{ text: 'years of notes' }] });
  const cut = good.slice(0, -1);
  const other = good.slice(0, -2);
  const [first, second] = unreadableCopyKeys();
  assert.deepEqual([first, second], ['vrtniPlaner_v1_unreadable', 'vrtniPlaner_v1_unreadable_2']);

  store.setItem(LS_KEY, cut);
  assert.equal(loadState(), false);
  const copy = JSON.parse(store.getItem(first));
  assert.equal(copy.text, cut);
  assert.ok(!Number.isNaN(Date.parse(copy.savedAt)), 'savedAt is a time');
  assert.deepEqual(takeLoadNotices().map((n) => [n.kind, n.copied, n.key]), [['unreadable', true, first]]);
  startEmpty();
  settleStart();
  registerDocField('groundW', { gather: () => '7' });
  assert.equal(saveState().ok, true, 'with the copy kept, saves go on');
  assert.equal(JSON.parse(store.getItem(LS_KEY)).groundW, '7');

  // the same text again makes no second copy; another unreadable text never
  // replaces the first copy
  for (const [text, want] of [[cut, [first, null]], [other, [first, second]]]) {
    _resetDocumentForTests();
    store.setItem(LS_KEY, text);
    loadState();
    assert.deepEqual(unreadableCopyKeys().slice(0, 2).map((k) => (store.getItem(k) ? k : null)), want);
  }
  assert.equal(JSON.parse(store.getItem(first)).text, cut);
  assert.equal(JSON.parse(store.getItem(second)).text, other);
});

test('when no copy can be kept, saving stays off so the only copy is never replaced', () => {
  const text = `{"diary":[{"text":"${'n'.repeat(2000)}"}]`; // cut short
  store.setItem(LS_KEY, text);
  store.quota = LS_KEY.length + text.length + 100; // no room for a copy
  assert.equal(loadState(), false);
  assert.deepEqual(takeLoadNotices().map((n) => [n.kind, n.copied]), [['unreadable', false]]);
  startEmpty();
  settleStart();
  registerDocField('groundW', { gather: () => '7' });
  const statuses = [];
  const stop = saveStatus.add((s) => statuses.push(s.text));
  const r = saveState();
  stop();
  assert.equal(r.ok, false);
  assert.equal(store.getItem(LS_KEY), text);
  assert.deepEqual(statuses, ['⚠️ ni shranjeno']);

  // every copy key taken by other texts: the same
  _resetDocumentForTests();
  store.quota = Infinity;
  for (const [i, k] of unreadableCopyKeys().entries()) store.setItem(k, JSON.stringify({ savedAt: '', text: `old ${i}` }));
  loadState();
  assert.equal(takeLoadNotices()[0].copied, false);
  settleStart();
  assert.equal(saveState().skipped, 'unreadable');
  assert.equal(store.getItem(LS_KEY), text);
});

test('start-up writes nothing; fields it does not know and a newer version are kept', () => {
  const cases = [
    // [stored text, what a save after an edit keeps]
    ['\uFEFF{"groundW":"6","postal":"4000"}', { version: '1.10.50' }],
    ['{"version":"9.0.1","groundW":"6","twinNotes":{"a":[1,2]},"zeta":"z"}', { version: '9.0.1', twinNotes: { a: [1, 2] }, zeta: 'z' }],
    ['{"version":"1.2.0","groundW":"6","bedW":100}', { version: '1.10.50' }],
  ];
  for (const [text, kept] of cases) {
    _resetDocumentForTests();
    store.map.clear();
    store.setItem(LS_KEY, text);
    let groundW = null;
    const remove = registerDocField('groundW', { gather: () => groundW, apply: (v) => { groundW = v; } });
    assert.equal(loadState(), true, text);
    assert.equal(groundW, '6', 'read with a byte-order mark too');
    assert.equal(saveState().skipped, 'starting');
    settleStart();
    assert.equal(saveState().ok, true);
    assert.equal(store.getItem(LS_KEY), text, 'nothing changed: the stored text stays as it was');
    groundW = '7';
    assert.equal(saveState().ok, true);
    const saved = JSON.parse(store.getItem(LS_KEY));
    assert.equal(saved.groundW, '7');
    for (const [k, v] of Object.entries(kept)) assert.deepEqual(saved[k], v, `${text}: ${k}`);
    assert.equal('bedW' in saved, false, 'legacy fields are not written');
    const notes = takeLoadNotices().map((n) => n.kind);
    assert.deepEqual(notes, kept.version === '9.0.1' ? ['newer'] : []);
    remove();
  }
});

test('the stored-document and areas messages exist in all four languages', () => {
  assert.deepEqual(missingKeys(DOC_TEXT.tables), []);
  assert.deepEqual(missingKeys(AREAS_MESSAGES), []);
  assert.equal(DOC_TEXT.t('unreadable', 'en'), 'The saved plan could not be read; a copy was kept.');
  assert.equal(DOC_TEXT.t('unreadable', 'si'), 'Shranjenega načrta ni bilo mogoče prebrati; kopija je shranjena.');
});

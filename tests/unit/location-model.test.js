import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  shiftMonth, createLocationModel, restoreLocationModel, gatherLocation, setLocationLang,
  fillRegionSelect, applyRegion, onPostal, onRegionSelect, regionInfo, regionOptions, zoneRecord,
  reduceLocation, initialManualLocation, commitManualLocation, manualPostalInput,
  syncPlannerFromProfile, NO_EFFECTS,
} from '../../app/js/location/model.js';

const si = () => createLocationModel({ lang: 'si' });
const run = (model, ...actions) => actions.reduce((m, a) => reduceLocation(m, a).model, model);

test('month shift per zone wraps into 1…12', () => {
  const cases = [
    // [month, off, expected]
    [1, -1, 12], [4, -1, 3], [12, -1, 11],
    [1, 0, 1], [4, 0, 4], [12, 0, 12],
    [1, 1, 2], [4, 1, 5], [12, 1, 1],
    [6, 12, 6], [2, -14, 12], ['4', -1, 3],
  ];
  for (const [m, off, want] of cases) assert.equal(shiftMonth(m, off), want, `${m} ${off}`);
  for (const key of ['cont', 'coast', 'mount']) {
    const { off } = zoneRecord(key, 'en');
    for (let m = 1; m <= 12; m++) {
      const s = shiftMonth(m, off);
      assert.ok(s >= 1 && s <= 12 && (s - m - off) % 12 === 0, `${key} ${m}`);
    }
  }
  // unusable month → null, unusable offset → no shift
  for (const bad of [null, undefined, 'x', 4.5, NaN, {}, '']) assert.equal(shiftMonth(bad, 1), null, String(bad));
  for (const bad of [NaN, null, 'x', undefined]) assert.equal(shiftMonth(7, bad), 7);
});

test('fresh start: postal 1000, region 1, no shift', () => {
  const m = si();
  assert.equal(m.postal, '1000');
  assert.equal(m.selected, '1');
  assert.deepEqual(m.regionSelection, { si: '1', generic: 'cont' });
  assert.deepEqual(m.currentRegion, { off: 0, name: 'Osrednjeslovenska (Ljubljana)', warm: 'po 15. maju' });
  const en = createLocationModel({ lang: 'en' });
  assert.equal(en.selected, 'cont');
  assert.deepEqual(en.currentRegion, { off: 0, name: 'Continental / inland', warm: 'after mid-May' });
});

test('typing 6320 selects Obalno-kraška, offset −1 shifts April to March and January to December', () => {
  const { model, effects } = reduceLocation(si(), { type: 'postalInput', text: '6320' });
  assert.equal(effects.apply, true);
  assert.equal(model.selected, '6');
  assert.equal(model.currentRegion.name, 'Obalno-kraška (Koper)');
  assert.equal(model.currentRegion.off, -1);
  assert.equal(shiftMonth(4, model.currentRegion.off), 3);
  assert.equal(shiftMonth(1, model.currentRegion.off), 12);
  assert.deepEqual(model.regionSelection, { si: '6', generic: 'coast' });
  assert.deepEqual(regionInfo(model), {
    kind: 'region', name: 'Obalno-kraška (Koper)', lastFrost: 'začetek aprila (~5.4.)',
    firstFrost: 'sredina novembra (~15.11.)', warm: 'po 5. aprilu',
  });
});

test('postal input that names no region changes nothing but the field text, which is stored on its own', () => {
  const start = onPostal(si(), '4000');
  // [typed text, the field text changed and is stored]
  for (const [text, save] of [['7000', true], ['A', true], ['', true], ['   ', true], ['0', true], ['x4000', true], [null, true]]) {
    const { model, effects } = reduceLocation(start, { type: 'postalInput', text });
    assert.equal(effects.apply, false, String(text));
    assert.equal(effects.save, save, `save ${text}`);
    assert.deepEqual(model.regionSelection, start.regionSelection);
    assert.equal(model.selected, '4');
    assert.deepEqual(model.currentRegion, start.currentRegion);
  }
});

test('the same postal text again stores nothing', () => {
  const typed = onPostal(onPostal(si(), '4000'), '7000');
  assert.deepEqual(reduceLocation(typed, { type: 'postalInput', text: '7000' }).effects, NO_EFFECTS);
});

test('choosing Gorenjska in the selector puts 4000 into the postal field', () => {
  const m = onRegionSelect(si(), '4');
  assert.equal(m.postal, '4000');
  assert.equal(m.currentRegion.name, 'Gorenjska — alpsko (Kranj)');
  assert.equal(m.currentRegion.off, 1);
  assert.deepEqual(m.regionSelection, { si: '4', generic: 'mount' });
});

test('remembered region and zone survive language round trips', () => {
  let m = run(si(), { type: 'regionSelect', value: '5' });
  m = run(m, { type: 'language', lang: 'en' });
  assert.equal(m.selected, 'coast');
  assert.equal(regionInfo(m).kind, 'zone');
  assert.equal(m.currentRegion.name, 'Coastal / Mediterranean');
  assert.equal(m.currentRegion.off, -1);

  m = run(m, { type: 'regionSelect', value: 'mount' });
  assert.equal(m.currentRegion.name, 'Mountain / highland');

  m = run(m, { type: 'language', lang: 'si' });
  assert.equal(m.selected, '5');
  assert.equal(m.currentRegion.name, 'Goriška — submediteransko');
  assert.equal(m.postal, '5000', 'the language switch leaves the postal field alone');

  // …and the zone chosen in English is still there after visiting Slovenian
  for (const lang of ['mat', 'sq', 'en']) {
    m = run(m, { type: 'language', lang });
    assert.equal(m.selected, 'mount', lang);
    assert.equal(m.currentRegion.off, 1, lang);
  }
  assert.deepEqual(gatherLocation(m), { postal: '5000', region: 'mount', regionState: { si: '5', generic: 'mount' } });
});

test('selector fill falls back to the previous value, then to the default', () => {
  const base = si();
  const cases = [
    // [lang, regionSelection, previous selected, expected selected]
    ['si', { si: '7', generic: 'cont' }, '3', '3'],
    ['si', { si: '7', generic: 'cont' }, 'coast', '1'],
    ['si', { si: '9', generic: 'cont' }, '3', '9'],
    ['en', { si: '5', generic: 'bad' }, 'mount', 'mount'],
    ['en', { si: '5', generic: 'bad' }, '5', 'coast'],
    ['en', { si: 'x', generic: undefined }, '', 'cont'],
  ];
  for (const [lang, regionSelection, selected, want] of cases) {
    const m = fillRegionSelect({ ...base, lang, regionSelection, selected });
    assert.equal(m.selected, want, JSON.stringify([lang, regionSelection, selected]));
    assert.equal(lang === 'si' ? m.regionSelection.si : m.regionSelection.generic, want);
  }
});

test('applying an unknown value applies the continental zone', () => {
  const m = applyRegion(si(), 'nonsense');
  assert.deepEqual(m.applied, { kind: 'zone', key: 'cont' });
  assert.equal(m.currentRegion.name, 'Celinsko / kontinentalno');
  assert.equal(regionInfo(m).kind, 'zone');
});

test('restoring the plan document fields', () => {
  const cases = [
    // [doc, lang, expected selection, expected selected]
    [{ regionState: { si: '5', generic: 'mount' } }, 'si', { si: '5', generic: 'mount' }, '5'],
    [{ regionState: { si: '5', generic: 'mount' } }, 'en', { si: '5', generic: 'mount' }, 'mount'],
    [{ region: '4' }, 'si', { si: '4', generic: 'mount' }, '4'],
    [{ region: 'coast' }, 'mat', { si: '1', generic: 'coast' }, 'coast'],
    [{ regionState: { si: '7', generic: 'x' }, region: '9' }, 'si', { si: '9', generic: 'cont' }, '9'],
    [{ regionState: 'junk', region: 42 }, 'sq', { si: '1', generic: 'cont' }, 'cont'],
    [null, 'si', { si: '1', generic: 'cont' }, '1'],
  ];
  for (const [doc, lang, selection, selected] of cases) {
    const m = restoreLocationModel(doc, { lang });
    assert.deepEqual(m.regionSelection, selection, JSON.stringify(doc));
    assert.equal(m.selected, selected, JSON.stringify(doc));
  }
  const prev = onPostal(si(), '8000');
  assert.equal(restoreLocationModel({ postal: '' }, { lang: 'si', previous: prev }).postal, '8000');
  assert.equal(restoreLocationModel({ postal: '9220' }, { lang: 'si', previous: prev }).postal, '9220');
  assert.equal(restoreLocationModel({}, { lang: 'si' }).postal, '1000');

  // gather → restore gives back the same location in either language
  const m = run(si(), { type: 'postalInput', text: '4260' }, { type: 'language', lang: 'en' },
    { type: 'regionSelect', value: 'coast' });
  const doc = JSON.parse(JSON.stringify(gatherLocation(m)));
  const back = restoreLocationModel(doc, { lang: 'en' });
  assert.deepEqual([back.postal, back.selected, back.regionSelection], [m.postal, m.selected, m.regionSelection]);
  assert.equal(setLocationLang(back, 'si').selected, '4');
});

test('zone options and records follow the language', () => {
  assert.deepEqual(regionOptions('si').map((o) => o.value), ['1', '2', '3', '4', '5', '6', '8', '9']);
  assert.deepEqual(regionOptions('en').map((o) => o.label), ['Continental / inland', 'Coastal / Mediterranean', 'Mountain / highland']);
  assert.equal(regionOptions('xx')[0].value, '1');
  assert.deepEqual(zoneRecord('coast', 'si'), { off: -1, name: 'Obalno / sredozemsko', warm: 'konec marca / začetek aprila' });
  assert.deepEqual(zoneRecord('mount', 'en'), { off: 1, name: 'Mountain / highland', warm: 'late May' });
});

test('manual editor: initial values', () => {
  const card = onPostal(si(), '6320');
  const cases = [
    [null, { country: 'SI', postal: '6320', locality: 'Portorož', climate: 'coast' }],
    ['{bad json', { country: 'SI', postal: '6320', locality: 'Portorož', climate: 'coast' }],
    [{ country: 'HR', postal: '21000 - Split', climate: 'weird' },
      { country: 'HR', postal: '21000 - Split', locality: 'Split', climate: 'coast' }],
    [{ country: 'AT', postal: '2000' }, { country: 'AT', postal: '2000', locality: '', climate: 'coast' }],
    [JSON.stringify({ country: 'SI', postal: '4260', locality: 'Bled', climate: 'mountain' }),
      { country: 'SI', postal: '4260', locality: 'Bled', climate: 'mountain' }],
    [{ postal: '', locality: '  ' }, { country: 'SI', postal: '6320', locality: 'Portorož', climate: 'coast' }],
  ];
  for (const [stored, want] of cases) {
    assert.deepEqual(initialManualLocation(stored, card), { ...want, status: '' }, JSON.stringify(stored));
  }
  const en = run(card, { type: 'language', lang: 'en' }, { type: 'regionSelect', value: 'mount' });
  assert.equal(initialManualLocation(null, en).climate, 'mountain');
});

test('manual Slovenian location 4260 — Bled: code, town, mountain, region 4', () => {
  let m = run(si(), { type: 'manualOpen', profile: null });
  assert.deepEqual(m.manual, { country: 'SI', postal: '1000', locality: 'Ljubljana', climate: 'cont', status: '' });
  m = run(m, { type: 'manualPostalInput', text: '4260' });
  assert.equal(m.manual.locality, 'Ljubljana', 'typing keeps a town already there');
  m = run(m, { type: 'manualLocalityInput', text: '' }, { type: 'manualPostalInput', text: '4260 — Bled' });
  assert.equal(m.manual.climate, 'mountain', 'typing infers the climate');
  assert.equal(m.manual.locality, 'Bled', 'typing fills the empty town');
  assert.equal(m.selected, '1', 'typing stores nothing');
  const { model, effects } = reduceLocation(m, { type: 'manualCommit', field: 'postal', value: '4260 — Bled' });
  assert.deepEqual(effects, {
    apply: true, touchManualDraft: true,
    storeProfile: { country: 'SI', postal: '4260', locality: 'Bled', climate: 'mountain' },
  });
  assert.deepEqual(model.manual, { country: 'SI', postal: '4260', locality: 'Bled', climate: 'mountain', status: 'synced' });
  assert.equal(model.postal, '4260');
  assert.equal(model.selected, '4');
  assert.deepEqual(model.regionSelection, { si: '4', generic: 'mount' });
  assert.equal(model.currentRegion.off, 1);
  assert.equal(regionInfo(model).kind, 'region');
});

test('manual Croatian coastal location in Slovenian: zone applied, selector empty until rebuilt', () => {
  let m = run(onPostal(si(), '2000'), { type: 'manualOpen', profile: null });
  m = run(m, { type: 'manualCommit', field: 'country', value: 'HR' },
    { type: 'manualCommit', field: 'postal', value: '21000 - Split' },
    { type: 'manualCommit', field: 'climate', value: 'coast' });
  assert.deepEqual(m.manual, { country: 'HR', postal: '21000', locality: 'Split', climate: 'coast', status: 'synced' });
  assert.equal(m.selected, '');
  assert.equal(m.currentRegion.off, -1);
  assert.deepEqual(regionInfo(m), { kind: 'zone', key: 'coast', name: 'Obalno / sredozemsko', warm: 'konec marca / začetek aprila' });
  assert.deepEqual(m.regionSelection, { si: '2', generic: 'coast' }, 'the Slovenian region is not touched');
  assert.equal(gatherLocation(m).region, '');

  // the next rebuild brings the remembered Slovenian region back, the zone stays remembered
  m = run(m, { type: 'language', lang: 'si' });
  assert.equal(m.selected, '2');
  assert.equal(m.currentRegion.name, 'Podravska/Štajerska (Maribor)');
  assert.equal(run(m, { type: 'language', lang: 'en' }).selected, 'coast');
});

test('manual Slovenian location in English selects the zone', () => {
  const m = syncPlannerFromProfile(createLocationModel({ lang: 'en' }), { country: 'SI', postal: '5000', climate: 'coast' });
  assert.equal(m.selected, 'coast');
  assert.deepEqual(m.regionSelection, { si: '5', generic: 'coast' });
  assert.equal(setLocationLang(m, 'si').selected, '5');
});

test('manual editor commits: leaving a field, hand-picked climate, country change', () => {
  const open = { country: 'SI', postal: '6000', locality: 'Koper', climate: 'cont', status: '' };
  // leaving the postal field keeps a climate chosen by hand and shows no status
  const left = commitManualLocation(open, 'postal', '6000', { left: true });
  assert.equal(left.manual.climate, 'cont');
  assert.equal(left.manual.status, '');
  assert.equal(commitManualLocation(open, 'locality', '  Koper ').manual.locality, 'Koper');
  // the table wins over an older town when the code is known
  assert.equal(commitManualLocation(open, 'postal', '6330').manual.locality, 'Piran');
  // an unknown code keeps the town already entered
  assert.equal(commitManualLocation(open, 'postal', '6999').manual.locality, 'Koper');
  // country change: Slovenia re-infers, other countries keep the profile
  assert.equal(commitManualLocation(open, 'country', 'SI').manual.climate, 'coast');
  assert.equal(commitManualLocation({ ...open, climate: 'mountain' }, 'country', 'IT').manual.climate, 'mountain');
  assert.equal(commitManualLocation(open, 'country', 'ZZ').manual.country, 'OTHER');
  assert.equal(commitManualLocation(open, 'climate', 'tropical').manual.climate, 'cont');
  // typing outside Slovenia only changes the text
  assert.deepEqual(manualPostalInput({ ...open, country: 'HR', locality: '' }, '51000'),
    { ...open, country: 'HR', locality: '', postal: '51000' });
});

test('editor actions without an open editor do nothing', () => {
  const m = si();
  for (const type of ['manualPostalInput', 'manualLocalityInput', 'manualCommit']) {
    const r = reduceLocation(m, { type, field: 'postal', value: '4260', text: '4260' });
    assert.equal(r.model, m, type);
    assert.equal(r.effects, NO_EFFECTS);
  }
  assert.equal(run(run(m, { type: 'manualOpen' }), { type: 'manualClose' }).manual, null);
});

test('bad input never throws', () => {
  const junk = [undefined, null, '', '   ', 0, NaN, -1, 1e308, {}, [], ['4'], '\u0000', '—', '-',
    'x'.repeat(10000), '9'.repeat(10000), { si: '4' }, Symbol.iterator.description, true];
  const actions = ['postalInput', 'regionSelect', 'language', 'manualOpen', 'manualClose',
    'manualPostalInput', 'manualLocalityInput', 'manualCommit', 'nope', undefined];
  const fields = ['postal', 'locality', 'climate', 'country', 'other', undefined];
  for (const v of junk) {
    for (const lang of ['si', 'en', v]) {
      let m = createLocationModel({ lang, postal: v, regionSelection: v });
      m = run(m, { type: 'manualOpen', profile: v });
      for (const type of actions) {
        for (const field of fields) {
          const r = reduceLocation(m, { type, text: v, value: v, lang: v, profile: v, field, left: v });
          assert.ok(r.model && r.effects);
          assert.ok(regionInfo(r.model).kind);
          assert.equal(typeof r.model.currentRegion.off, 'number');
        }
      }
      restoreLocationModel(v, { lang: v, previous: v });
      restoreLocationModel({ postal: v, region: v, regionState: v }, { lang });
      onPostal(v, v); onRegionSelect(v, v); applyRegion(v, v); fillRegionSelect(v);
      setLocationLang(v, v); gatherLocation(v); regionInfo(v); regionOptions(v); shiftMonth(v, v);
      initialManualLocation(v, v); commitManualLocation(v, v, v, v || undefined); manualPostalInput(v, v);
      syncPlannerFromProfile(v, v);
    }
    for (const a of [v, { type: v }]) reduceLocation(v, a);
  }
});

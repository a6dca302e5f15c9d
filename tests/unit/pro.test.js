// The Pro tab's records, advice, garden profiles and the printed report.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeDiagnosis, makeGrowth, shownRecords, advice, withoutIndex, proSection } from '../../app/js/pro/records.js';
import { ADVICE } from '../../app/js/pro/messages.js';
import { mergeProfiles, defaultProfiles, withNewProfile, switchedProfiles } from '../../app/js/pro/profiles.js';
import { reportDocument, esc } from '../../app/js/pro/report.js';

const JPEG = 'data:image/jpeg;base64,/9j/AAAA';

test('diagnosis advice follows the soil for yellow leaves and wilting, in the shown language', () => {
  const cases = [
    ['en', 'yellow', 'moist', 'Nutrient shortage, uneven watering or natural ageing of lower leaves.'],
    ['en', 'yellow', 'wet', 'Too much water, poor root aeration or root stress.'],
    ['en', 'wilt', 'dry', 'Lack of water, heat stress or disrupted flow within the plant.'],
    ['si', 'wilt', 'wet', 'Stres korenin zaradi preveč mokrih tal, bolezni korenin ali poškodovanih korenin.'],
    ['en', 'spots', 'wet', 'A fungal or bacterial disease, sun scorch, or water damage on leaves.'],
    ['en', 'unknown', 'moist', 'Cold soil, insufficient light, compacted soil, restricted root space or nutrient shortage.'],
  ];
  for (const [lang, symptom, soil, cause] of cases) {
    const a = advice(ADVICE[lang], symptom, soil);
    assert.equal(a.cause, cause, `${lang} ${symptom} ${soil}`);
    assert.equal(a.steps.length, 3);
  }
  for (const lang of ['si', 'en', 'mat', 'sq']) {
    for (const s of ['yellow', 'wilt']) assert.notEqual(ADVICE[lang][s].wet, ADVICE[lang][s].other, `${lang} ${s}`);
  }
});

test('new records: defaults, trimmed texts, height never below 0, only safe photos', () => {
  const d = makeDiagnosis({ id: 'diag-1', date: '2026-06-01', cropId: 'tomato', symptom: 'x', soil: '', note: '  leaves  ', photo: 'javascript:1' });
  assert.deepEqual(d, { id: 'diag-1', date: '2026-06-01', cropId: 'tomato', symptom: 'slow', soil: 'moist', note: 'leaves', photo: '' });
  for (const [typed, want] of [['-3', 0], ['12,5', 12.5], ['abc', 0], ['40', 40]]) {
    assert.equal(makeGrowth({ height: typed }).height, want, typed);
  }
  const g = makeGrowth({ id: 'grow-1', date: '2026-06-01', cropId: 'bean', bedKey: 'bed1', height: '7', stage: ' cvetenje ', note: '', photo: JPEG });
  assert.deepEqual([g.stage, g.photo, g.bedKey], ['cvetenje', JPEG, 'bed1']);
  // stored records: a photo that is not an image data URL shows no picture; non-records are skipped
  const shown = shownRecords([{ photo: 'https://x/y.jpg', symptom: 'curl' }, 4, { photo: JPEG }]);
  assert.deepEqual(shown.map((r) => [r.index, r.photo, r.symptom]), [[0, '', 'curl'], [2, JPEG, 'slow']]);
  assert.deepEqual(withoutIndex(['a', 'b', 'c'], 1), ['a', 'c']);
  assert.equal(withoutIndex(['a'], 3), null);
  assert.deepEqual([proSection({ proSection: 'growth' }), proSection({ proSection: 'x' }), proSection(null)], ['growth', 'diagnostics', 'diagnostics']);
});

test('profiles: the default garden, repair of a stored value, new and copied gardens', () => {
  const def = defaultProfiles({ name: 'Moj vrt', type: 'Dom', today: '2026-12-16' });
  assert.deepEqual(def, {
    activeId: 'main',
    profiles: [{ id: 'main', name: 'Moj vrt', type: 'Dom', base: null, pro: null, createdAt: '2026-12-16', updatedAt: '2026-12-16' }],
  });
  for (const bad of [null, 5, [], {}, { profiles: [] }, { profiles: [1, { name: 'x' }] }]) assert.equal(mergeProfiles(bad), null);
  const m = mergeProfiles({ activeId: 'gone', profiles: [{ id: 'a', name: ' A ', base: [1] }, { id: 'a' }, { id: 'b', pro: { x: 1 } }] });
  assert.deepEqual([m.activeId, m.profiles.map((p) => p.id), m.profiles[0].name, m.profiles[0].base, m.profiles[1].pro], ['a', ['a', 'b'], 'A', null, { x: 1 }]);
  const added = withNewProfile(def, { id: 'garden-x', name: '  ', type: ' Vikend ', fallbackName: 'Dom', base: { groundW: '3' }, pro: null, today: '2026-12-16' });
  assert.deepEqual(added.profiles[1], { id: 'garden-x', name: 'Dom', type: 'Vikend', base: { groundW: '3' }, pro: null, createdAt: '2026-12-16', updatedAt: '2026-12-16' });
});

test('switching gardens snapshots the open one and clears the target', () => {
  const store = {
    activeId: 'main',
    profiles: [{ id: 'main', name: 'A', base: null, pro: null }, { id: 'g2', name: 'B', base: { groundW: '9' }, pro: { growth: [] } }],
  };
  assert.equal(switchedProfiles(store, 'main', { base: {}, pro: {}, today: 'd' }), null);
  assert.equal(switchedProfiles(store, 'nope', { base: {}, pro: {}, today: 'd' }), null);
  const r = switchedProfiles(store, 'g2', { base: { groundW: '1' }, pro: { diagnostics: [] }, today: '2026-12-16' });
  assert.deepEqual(r.target.base, { groundW: '9' });
  assert.equal(r.store.activeId, 'g2');
  assert.deepEqual(r.store.profiles.map((p) => [p.id, p.base, p.pro]), [['main', { groundW: '1' }, { diagnostics: [] }], ['g2', null, null]]);
  assert.equal(r.store.profiles[0].updatedAt, '2026-12-16');
});

test('the report escapes every text it is given', () => {
  assert.equal(esc(`<a href="x">'&'</a>`), '&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;');
  const doc = reportDocument({
    lang: 'en', garden: '<img src=x onerror=alert(1)>', date: '16/12/2026', stylesheet: 'css/print-doc.css',
    texts: { report_sections: 'Plan & more', report_date: 'Date', report_garden: 'Garden' },
    sections: [{ icon: '🗺️', title: '<b>Plan</b>', html: '<p>drawn</p>', pageBreak: false }, { icon: '✅', title: 'Today', html: '', pageBreak: true }],
  });
  assert.ok(!doc.includes('<img'));
  assert.match(doc, /<title>Brinel Pro — &lt;img src=x onerror=alert\(1\)&gt;<\/title>/);
  assert.match(doc, /&lt;b&gt;Plan&lt;\/b&gt;/);
  assert.match(doc, /Plan &amp; more/);
  assert.match(doc, /<section class="rp-section rp-break"><h2>✅ Today<\/h2>/);
});

test('the profile store: written once at the first start, an unusable value is kept, the twin reads the open garden', async () => {
  const { setStorageBackend } = await import('../../app/js/core/store.js');
  const { ensureProfiles, activeProfileId, _resetProfilesForTests, PROFILES_KEY } = await import('../../app/js/pro/profile-store.js');
  const { activeProfileId: twinProfile } = await import('../../app/js/twin/sources.js');
  const { setCurrentLang } = await import('../../app/js/core/lang.js');
  const mem = new Map();
  setStorageBackend({ getItem: (k) => mem.get(k) ?? null, setItem: (k, v) => mem.set(k, String(v)), removeItem: (k) => mem.delete(k) });
  setCurrentLang('si');
  _resetProfilesForTests();
  assert.equal(ensureProfiles().ok, true);
  const written = JSON.parse(mem.get(PROFILES_KEY));
  assert.equal(written.activeId, 'main');
  assert.deepEqual([written.profiles[0].name, written.profiles[0].type, written.profiles[0].base], ['Moj vrt', 'Dom', null]);

  mem.set(PROFILES_KEY, '{"active":"a","gardens":[]}');
  _resetProfilesForTests();
  ensureProfiles();
  assert.equal(mem.get(PROFILES_KEY), '{"active":"a","gardens":[]}');
  assert.equal(activeProfileId(), 'main');

  mem.set(PROFILES_KEY, JSON.stringify({ activeId: 'garden-2', profiles: [{ id: 'main', name: 'A' }, { id: 'garden-2', name: 'B' }] }));
  _resetProfilesForTests();
  assert.deepEqual([activeProfileId(), twinProfile()], ['garden-2', 'garden-2']);
  setStorageBackend(null);
});

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { MESSAGES, locationText, locationLang } from '../../app/js/location/messages.js';
import { COUNTRIES, CLIMATE_PROFILES, ZONE_KEYS } from '../../app/js/location/data.js';

test('the table names every zone, country and climate profile', () => {
  const keys = Object.keys(MESSAGES.si);
  for (const k of ['sec_location', 'postal', 'region', 'frost_last', 'frost_first', 'warm_crops',
    'climate_warn', 'ml_help', 'ml_synced', 'ml_locality_ph',
    ...ZONE_KEYS.flatMap((z) => [`zone_${z}`, `warm_${z}`]),
    ...COUNTRIES.map((c) => `country_${c}`),
    ...CLIMATE_PROFILES.flatMap((c) => [`climate_${c}`, `ml_sum_${c}`])]) {
    assert.ok(keys.includes(k), k);
  }
});

test('quoted texts are used as they stand', () => {
  const cases = [
    ['si', 'postal', 'Poštna št.'], ['en', 'region', 'Region / climate'],
    ['si', 'zone_coast', 'Obalno / sredozemsko'], ['en', 'warm_coast', 'late March / early April'],
    ['si', 'warm_crops', 'Tople kulture (paradižnik, paprika, bučke) sadi'],
    ['en', 'climate_warn', 'The calendar is based on a Central-European continental model (zone 6–7). For a coastal/Mediterranean climate sow 2–4 weeks earlier; for mountains 1–2 weeks later. Check the local sowing calendar for your area.'],
    ['si', 'ml_synced', 'Lokacijski profil je usklajen z vodeno in ročno konfiguracijo.'],
    ['en', 'ml_sum_mountain', 'Mountain / cooler profile · sowing and transplanting are often 1–2 weeks later; frost protection matters more.'],
    ['si', 'country_OTHER', 'Druga država / ročni vnos'], ['si', 'sec_location', '1 · Lokacija'],
  ];
  for (const [lang, key, text] of cases) assert.equal(locationText(key, lang), text, `${lang}.${key}`);
});

test('lookup falls back to Slovenian, then to the key', () => {
  assert.equal(locationLang('de'), 'si');
  assert.equal(locationLang(undefined), 'si');
  assert.equal(locationText('postal', 'de'), 'Poštna št.');
  assert.equal(locationText('no_such_key', 'en'), 'no_such_key');
  assert.equal(locationText('toString', 'en'), 'toString');
  assert.equal(locationText(null, 'en'), 'null');
  assert.equal(locationText('{x}', 'en', { x: 'a<b' }), 'a<b');
  assert.equal(locationText('{x}-{y}', 'en', { x: 1 }), '1-');
});

import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  ZONES, REGIONS, REGION_CODES, POSTAL_TABLE, COUNTRIES, GUIDED_PROFILE_KEY, GUIDED_DRAFT_KEYS,
} from '../../app/js/location/data.js';
import {
  genericZoneForRegion, regionForPostal, parsePostalCode, localityFromPostalText, inferClimate,
  regionForProfile, climateToZone, zoneToClimate, parseGuidedProfile, normalizeGuidedProfile,
  serializeGuidedProfile, withDraftLocation, townForPostalCode,
} from '../../app/js/location/profile.js';

test('tables: zones, regions and the postal table', () => {
  assert.deepEqual(ZONES, { cont: 0, coast: -1, mount: 1 });
  assert.deepEqual(REGION_CODES, ['1', '2', '3', '4', '5', '6', '8', '9']);
  assert.deepEqual(Object.keys(REGIONS), REGION_CODES);
  assert.equal(POSTAL_TABLE.length, 44);
  assert.equal(new Set(POSTAL_TABLE.map((e) => e.code)).size, 44);
  // every table code belongs to a region, so a suggestion never leads nowhere
  for (const { code } of POSTAL_TABLE) assert.ok(REGION_CODES.includes(code[0]), code);
  assert.equal(COUNTRIES.length, 10);
  assert.equal(GUIDED_PROFILE_KEY, 'brinel_guided_setup_profile_v172');
  assert.deepEqual(GUIDED_DRAFT_KEYS, ['brinel_guided_setup_draft_v172', 'brinel_guided_setup_draft_v171']);
});

test('zone derived from a region code', () => {
  const cases = [
    ['1', 'cont'], ['2', 'cont'], ['3', 'cont'], ['4', 'mount'], ['5', 'coast'], ['6', 'coast'],
    ['8', 'cont'], ['9', 'cont'], ['7', 'cont'], ['0', 'cont'], ['', 'cont'], [null, 'cont'],
    [4, 'cont'], ['toString', 'cont'], ['__proto__', 'cont'],
  ];
  for (const [code, zone] of cases) assert.equal(genericZoneForRegion(code), zone, String(code));
});

test('card postal field: first character picks the region', () => {
  const cases = [
    ['1000', '1'], ['6320', '6'], ['  4260 ', '4'], ['9', '9'], // one digit already selects
    ['8000 Novo mesto', '8'], ['5a', '5'],
    ['7000', null], ['0123', null], ['A100', null], ['ab', null], ['', null], ['   ', null],
    [' - 1000', null], [null, null], [undefined, null], [{}, null],
  ];
  for (const [text, code] of cases) assert.equal(regionForPostal(text), code, JSON.stringify(text));
});

test('postal code inside a free text', () => {
  const cases = [
    ['4260 — Bled', '4260'], ['SI-1000 Ljubljana', '1000'], [' 1000 ', '1000'],
    ['abc 21000 Split', '21000'], ['A-6020 Innsbruck', '6020'], ['123456', '123456'],
    ['1234567', '1234567'], // no standalone group of 4 to 6 digits: the trimmed text
    ['123', '123'], ['  Bled ', 'Bled'], ['10 00', '10 00'], ['', ''], [null, ''], [4260, '4260'],
  ];
  for (const [text, code] of cases) assert.equal(parsePostalCode(text), code, JSON.stringify(text));
});

test('town from a postal text', () => {
  const cases = [
    ['4260 — Bled', 'SI', 'Bled'],
    ['1000 - Ljubljana', 'SI', 'Ljubljana'],
    ['1260 — Ljubljana-Polje', 'SI', 'Ljubljana-Polje'],
    ['6320', 'SI', 'Portorož'],
    ['6320 — ', 'SI', 'Portorož'],
    ['7000', 'SI', ''],
    ['21000 - Split', 'HR', 'Split'],
    // the table is Slovenian: an Austrian or Croatian code never becomes a Slovenian town
    ['2000', 'AT', ''],
    ['1000', 'HR', ''],
    [null, 'SI', ''],
  ];
  for (const [text, country, town] of cases) {
    assert.equal(localityFromPostalText(text, country), town, `${text} ${country}`);
  }
  assert.equal(townForPostalCode(' 9231 '), 'Beltinci');
});

test('climate inference from country and postal code', () => {
  const cases = [
    ['SI', '5000', 'coast'], ['SI', '6320', 'coast'], ['SI', '4260 — Bled', 'mountain'],
    ['SI', '4', 'mountain'], ['SI', '1000', 'cont'], ['SI', '9000', 'cont'], ['SI', '7000', 'cont'],
    ['SI', '', 'cont'], ['SI', 'Koper', 'cont'], ['SI', null, 'cont'],
    ['HR', '51000', 'cont'], ['AT', '6020', 'cont'], ['OTHER', '5000', 'cont'], [undefined, '5000', 'cont'],
  ];
  for (const [country, postal, climate] of cases) {
    assert.equal(inferClimate(country, postal), climate, `${country} ${postal}`);
  }
});

test('profile climate ↔ zone and the Slovenian region of a profile', () => {
  assert.deepEqual(['cont', 'coast', 'mountain', 'mount', null].map(climateToZone), ['cont', 'coast', 'mount', 'cont', 'cont']);
  assert.deepEqual(['cont', 'coast', 'mount', 'mountain', 7].map(zoneToClimate), ['cont', 'coast', 'mountain', 'cont', 'cont']);
  const cases = [
    [{ climate: 'coast', postal: '5000' }, '5'], [{ climate: 'coast', postal: '6000' }, '6'],
    [{ climate: 'coast', postal: '1000' }, '6'], [{ climate: 'coast', postal: '' }, '6'],
    [{ climate: 'mountain', postal: '1000' }, '4'], [{ climate: 'cont', postal: '2250' }, '2'],
    [{ climate: 'cont', postal: '' }, '1'], [{ climate: 'cont', postal: '7000' }, '7'], [null, '1'],
  ];
  for (const [profile, region] of cases) assert.equal(regionForProfile(profile), region, JSON.stringify(profile));
});

test('stored profile: parse, normalise, serialise', () => {
  assert.equal(parseGuidedProfile('{broken'), null);
  assert.equal(parseGuidedProfile('[1,2]'), null);
  assert.equal(parseGuidedProfile(null), null);
  assert.equal(parseGuidedProfile('null'), null);
  assert.deepEqual(
    parseGuidedProfile('{"country":"HR","postal":"21000","locality":"Split","climate":"coast","x":1}'),
    { country: 'HR', postal: '21000', locality: 'Split', climate: 'coast' },
  );
  // unusable fields are dropped so the reader fills them
  assert.deepEqual(parseGuidedProfile({ country: '', postal: 1000, locality: null, climate: 'mount' }), {});
  assert.deepEqual(normalizeGuidedProfile(undefined), { country: 'SI', postal: '', locality: '', climate: 'cont' });
  const p = { country: 'SI', postal: '4260', locality: 'Bled', climate: 'mountain' };
  assert.deepEqual(parseGuidedProfile(serializeGuidedProfile(p)), p);
});

test('guided draft gets the profile as its location', () => {
  const draft = { version: '1.10.50', step: 3, location: { country: 'SI', postal: '1000' }, updatedAt: 1 };
  const out = withDraftLocation(draft, { country: 'HR', postal: '21000', locality: 'Split', climate: 'coast' }, 5000);
  assert.deepEqual(out, {
    version: '1.10.50', step: 3, updatedAt: 5000,
    location: { country: 'HR', postal: '21000', locality: 'Split', climate: 'coast' },
  });
  assert.equal(draft.updatedAt, 1, 'the input draft is not changed');
  for (const bad of [null, undefined, 'text', [], 3]) assert.equal(withDraftLocation(bad, {}, 1), null);
});

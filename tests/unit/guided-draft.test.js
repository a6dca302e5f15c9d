// The guided draft: repair of stored values, the migration of older drafts and
// planting rows. Expected values follow the stored-draft table by hand.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { normalizeDraft, newDraft, readQuantity, draftInfo, draftForStore, setPath, draftFromPlanner } from '../../app/js/guided/draft.js';
import { inferClimate } from '../../app/js/location/profile.js';

const KNOWN = new Set(['paradiznik', 'buca', 'kumare', 'solata', 'fizol', 'grah', 'custom_x']);
const opts = { cropExists: (id) => KNOWN.has(id), today: '2026-12-16', inferClimate };
const norm = (raw) => normalizeDraft(raw, opts);

test('anything that is no object is no draft; an empty object is the defaults', () => {
  for (const v of [null, 'x', 3, [], true]) assert.equal(norm(v), null);
  const d = norm({});
  assert.deepEqual(d.location, { country: 'SI', postal: '', locality: '', climate: 'cont' });
  assert.deepEqual(d.timing, { startDate: '2026-12-16', environment: 'outdoor', createTasks: true });
  assert.deepEqual(d.ground, { enabled: true, w: 4, l: 5, bedMode: 'auto', bedCount: 3, autoCount: 0, layoutRows: 0, pathXcm: 35, pathYcm: 35, pathCm: 35 });
  assert.deepEqual(d.raised, { enabled: false, items: [{ count: 1, w: 120, l: 240, h: 40 }], count: 1, w: 120, l: 240, h: 40 });
  assert.deepEqual(d.pots.items, [{ count: 1, shape: 'round', d: 35, w: 45, l: 80, h: 30 }]);
  assert.deepEqual([d.version, d.schema, d.step, d.crops, d.plantingUi], ['1.10.50', 'language-neutral', 0, [], { area: 'auto', tab: 'successors' }]);
});

test('fields are clamped and repaired as stored', () => {
  const d = norm({
    version: '1.10.50', step: 99, lang: 'en',
    location: { country: 'AT', postal: ' 6320 ', climate: 'desert' },
    timing: { startDate: '2026-02-30', environment: 'greenhouse', createTasks: 'no' },
    ground: { enabled: 'yes', w: -3, l: 'NaN', bedMode: 'free', bedCount: 40, autoCount: -2, layoutRows: 7.6, pathCm: 500, pathYcm: 10 },
    raised: { enabled: true, items: [{ count: 20, w: 10, l: 1e308, h: null }, 'bad', { count: 5 }] },
    pots: { enabled: true, count: 4, shape: 'square', d: 5 },
    plantingUi: { area: '__proto__', tab: 'other' },
    previousByArea: { ground1: 'fizol', __proto__: 'x', raised0: 'gone' },
    previousMixByArea: [],
  });
  assert.equal(d.step, 7);
  assert.ok(!('lang' in d));
  assert.deepEqual(d.location, { country: 'AT', postal: '6320', locality: '', climate: 'cont' });
  assert.deepEqual(d.timing, { startDate: '2026-12-16', environment: 'outdoor', createTasks: true });
  assert.deepEqual(d.ground, { enabled: true, w: 1, l: 5, bedMode: 'auto', bedCount: 12, autoCount: 0, layoutRows: 8, pathXcm: 120, pathYcm: 20, pathCm: 120 });
  assert.deepEqual(d.raised.items, [{ count: 12, w: 40, l: 2000, h: 40 }, { count: 5, w: 120, l: 240, h: 40 }]);
  assert.equal(d.raised.count, 12);
  // No pot list: one group from the older single fields.
  assert.deepEqual(d.pots.items, [{ count: 4, shape: 'round', d: 15, w: 45, l: 80, h: 30 }]);
  assert.deepEqual(d.plantingUi, { area: 'auto', tab: 'successors' });
  assert.deepEqual(d.previousByArea, { ground1: 'fizol', raised0: 'unset' });
  assert.deepEqual(d.previousMixByArea.ground1, [{ id: 'fizol', share: 100 }]);
  // Slovenian postal codes give the climate when none is stored.
  assert.equal(norm({ location: { country: 'SI', postal: '4260' } }).location.climate, 'mountain');
});

test('planting rows: unknown crops, duplicates, quantities and growth beyond the edge', () => {
  const d = norm({
    crops: [
      { id: 'paradiznik', qty: '1e3', place: 'moon', area: 'ground1' },
      { id: 'paradiznik', qty: 5, area: 'ground1' },
      { id: 'paradiznik', qty: -1 },
      { id: 'gone', qty: 3 },
      { id: 'buca', externalSpread: true },
      { id: 'kumare', externalSpread: false, externalSpreadDecision: 'no' },
      { id: 'solata', qty: 12.4, externalSpread: true, externalSpreadDecision: 'yes' },
      { id: 'grah', qty: 'abc' },
      'x', null,
    ],
  });
  assert.deepEqual(d.crops.map((r) => [r.id, r.qty, r.place, r.area, r.externalSpread, r.externalSpreadDecision]), [
    ['paradiznik', 999, 'auto', 'ground1', false, ''],
    ['paradiznik', 1, 'auto', 'auto', false, ''],
    ['buca', 1, 'auto', 'auto', true, 'yes'],
    ['kumare', 3, 'auto', 'auto', false, 'no'],
    ['solata', 12, 'auto', 'auto', false, ''],
    ['grah', 24, 'auto', 'auto', false, ''],
  ]);
  const typed = ['12', ' 7 ', '999', '1e3', '-1', '12a', '0', '1000', '', '3.5'];
  assert.deepEqual(typed.map(readQuantity), [12, 7, 999, null, null, null, null, null, null, null]);
});

test('older drafts move past the steps added since, and keep their single previous crop', () => {
  const cases = [
    // version, stored step → step
    ['1.8.0', 2, 3],
    ['1.8.0', 4, 6],
    ['1.8.0', 0, 0],
    ['1.8.8', 5, 6], // had the timing step, not the history step
    ['1.8.8', 4, 4],
    ['1.8.8', 3, 3],
    ['1.10.50', 6, 6],
    ['1.10.33', 5, 7], // not in either list
    [undefined, 6, 7],
  ];
  for (const [version, step, want] of cases) assert.equal(norm({ version, step }).step, want, `${version} step ${step}`);
  const old = norm({ version: '1.8.9', timing: { previousCrop: 'fizol' } });
  assert.deepEqual([old.historyMigrationPending, old.historyMigrationCrop, 'previousCrop' in old.timing], [true, 'fizol', false]);
  assert.ok(!('historyMigrationPending' in norm({ version: '1.8.9', timing: { previousCrop: 'none' } })));
  assert.ok(!('historyMigrationPending' in norm({ version: '1.9.5', timing: { previousCrop: 'fizol' } })));
  assert.ok(!('historyMigrationPending' in norm({ version: '1.8.9', previousByArea: { ground1: 'grah' }, timing: { previousCrop: 'fizol' } })));
  assert.deepEqual(norm({ version: '1.9.0', previousByArea: { ground1: 'none' } }).previousByArea, { ground1: 'unset' });
  assert.deepEqual(norm({ version: '1.9.1', previousByArea: { ground1: 'none' } }).previousByArea, { ground1: 'none' });
});

test('a new draft, its stored form and its summary', () => {
  const d = newDraft({ profile: null, postal: ' 6320 ', today: '2026-12-16', now: 5, inferClimate });
  assert.deepEqual(d.location, { country: 'SI', postal: '6320', locality: '', climate: 'coast' });
  assert.deepEqual(d.raised.items, [{ count: 2, w: 120, l: 240, h: 40 }]);
  const fromProfile = newDraft({ profile: { country: 'AT', postal: '1010', locality: 'Wien', climate: 'mountain' }, today: '2026-12-16', inferClimate });
  assert.deepEqual(fromProfile.location, { country: 'AT', postal: '1010', locality: 'Wien', climate: 'mountain' });
  const stored = draftForStore({ ...d, lang: 'en', language: 'en', version: 'x' }, 42);
  assert.deepEqual([stored.version, stored.updatedAt, 'lang' in stored, 'language' in stored], ['1.10.50', 42, false, false]);
  assert.deepEqual(draftInfo({ ...d, step: 7, crops: [{}, {}] }), { step: 8, total: 8, updatedAt: 5, crops: 2 });
  const t = {};
  assert.equal(setPath(t, 'a.b.c', 1), true);
  assert.deepEqual(t, { a: { b: { c: 1 } } });
  assert.equal(setPath(t, '__proto__.x', 1), false);
  assert.equal({}.x, undefined);
});

test('a draft of the planner\'s garden, for editing it again', () => {
  const areas = {
    groundW: '6', groundL: 4, groundMode: 'grid', groundCols: 3, groundRows: 2, groundPathX: 40, groundPathY: '',
    beds: [{ key: 'bed0', kind: 'raised', w: 100, l: 200, h: 50 }, { key: 'bed1', kind: 'ground', w: 150, l: 400 }],
    pots: [{ key: 'pot0', shape: 'square', a: 30, c: 4, h: 25 }, { key: 'pot1', shape: 'hanging', d: 28, c: 1 }],
  };
  const raw = draftFromPlanner({ areas, groundBeds: 6, selected: { paradiznik: 3, solata: 0 }, postal: '4260', zone: 'mount', step: 'plants', today: '2026-12-16' });
  const d = norm(raw);
  assert.equal(d.step, 6);
  assert.deepEqual(d.location, { country: 'SI', postal: '4260', locality: '', climate: 'mountain' });
  assert.deepEqual([d.ground.enabled, d.ground.w, d.ground.l, d.ground.bedMode, d.ground.bedCount, d.ground.autoCount, d.ground.layoutRows, d.ground.pathXcm, d.ground.pathYcm],
    [true, 6, 4, 'manual', 6, 6, 2, 40, 35]);
  assert.deepEqual(d.raised.items, [{ count: 1, w: 100, l: 200, h: 50 }]);
  assert.deepEqual(d.pots.items, [{ count: 4, shape: 'rect', d: 30, w: 30, l: 30, h: 25 }, { count: 1, shape: 'round', d: 28, w: 45, l: 80, h: 30 }]);
  // solata with 0 (fill the space) takes its default quantity.
  assert.deepEqual(d.crops.map((r) => [r.id, r.qty, r.place, r.area]), [['paradiznik', 3, 'auto', 'auto'], ['solata', 8, 'auto', 'auto']]);
  const empty = norm(draftFromPlanner({ areas: { groundW: 0, groundL: 0, groundMode: 'none', beds: [], pots: [] }, today: '2026-12-16' }));
  assert.deepEqual([empty.ground.enabled, empty.ground.w, empty.ground.l, empty.step, empty.raised.enabled], [false, 4, 5, 2, false]);
});

// Restore points and backup files: the fingerprint, which points are kept when the
// store is full, the file name, what an import accepts, the figures and sizes; the
// reset and the save path's use of them in core.

import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { setStorageBackend, _resetStoreForTests } from '../../app/js/core/store.js';
import {
  fingerprint, keepCandidates, backupFileName, parseBackup, gardenFigures, sizeText, mergeFutureStores, readPointList,
  POINTS_KEY, MAX_IMPORT_DEPTH,
} from '../../app/js/backup/points.js';
import {
  takePoint, listPoints, dropAutomaticPoints, setPointSources, _resetPointsForTests,
} from '../../app/js/backup/point-store.js';
import {
  LS_KEY, saveState, gatherState, clearSaved, setSaveQuotaRelief, _resetDocumentForTests,
} from '../../app/js/core/document.js';
import { beforeClear } from '../../app/js/core/hooks.js';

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
}

let store;
beforeEach(() => {
  store = new MemoryStorage();
  setStorageBackend(store);
  _resetStoreForTests();
  _resetDocumentForTests();
  _resetPointsForTests();
  setPointSources({ advancedKey: 'adv', futureKey: 'fut', profileId: () => 'main' });
});

const stored = () => JSON.parse(store.getItem(POINTS_KEY) || '[]');
const garden = (n) => JSON.stringify({ version: '1.10.50', groundW: String(n) });

test('fingerprint: 32-bit FNV-1a over UTF-16 code units, base 36', () => {
  // worked out by hand from the offset basis 0x811c9dc5 and the prime 0x01000193
  for (const [text, want] of [['abc', '7aigaz'], ['', 'ztntfp'], ['č', '28bxlk'], ['🌱', '1hbodfi']]) {
    assert.equal(fingerprint(text), want, JSON.stringify(text));
  }
});

test('automatic points: one per 12 s, none equal to the newest, at most five kept', () => {
  let t0 = 1_000_000;
  assert.equal(takePoint({ gardenText: garden(1), reason: 'auto', now: t0 }).ok, true);
  assert.equal(takePoint({ gardenText: garden(2), reason: 'auto', now: t0 + 11_999 }).why, 'gap');
  assert.equal(takePoint({ gardenText: garden(1), reason: 'auto', now: t0 + 12_000 }).why, 'same');
  // a forced point ignores both
  assert.equal(takePoint({ gardenText: garden(1), reason: 'Ročna', kind: 'manual', force: true, now: t0 + 12_001 }).ok, true);
  t0 += 12_001;
  for (let i = 2; i <= 6; i += 1) {
    t0 += 20_000;
    assert.equal(takePoint({ gardenText: garden(i), reason: 'auto', now: t0 }).ok, true);
  }
  const list = stored();
  assert.equal(list.length, 5);
  assert.deepEqual(list.map((p) => JSON.parse(JSON.stringify(p.garden)).groundW), ['6', '5', '4', '3', '2']);
  assert.match(list[0].id, /^rp_\d+_[0-9a-z]{6}$/);
  assert.equal(list[0].hash, fingerprint(garden(6)));
  assert.equal(list[0].size, garden(6).length);
  assert.equal(list[0].appVersion, '1.10.50');
  assert.equal(list[0].profileId, 'main');
  // empty or unreadable gardens give none
  for (const bad of ['', '{}', '[1]', 'not json']) assert.equal(takePoint({ gardenText: bad, force: true }).why, 'empty');
});

test('a point carries the advanced and twin stores unless the three together pass 1,300,000 characters', () => {
  store.setItem('adv', '{"diagnostics":[]}');
  store.setItem('fut', '{"profiles":{}}');
  assert.equal(takePoint({ gardenText: garden(1), force: true, kind: 'manual' }).ok, true);
  assert.deepEqual([stored()[0].advanced, stored()[0].future, stored()[0].advancedOmitted], [{ diagnostics: [] }, { profiles: {} }, false]);
  const big = JSON.stringify({ note: 'x'.repeat(1_300_000) });
  store.setItem('adv', big);
  const r = takePoint({ gardenText: garden(2), force: true, kind: 'manual' });
  assert.deepEqual(r.lost, { advanced: true, future: true });
  assert.deepEqual([stored()[0].advanced, stored()[0].future, stored()[0].advancedOmitted], [null, null, true]);
});

test('a full store: automatic points give way one by one, never a forced one for an automatic', () => {
  let now = 0;
  const take = (n, kind) => {
    now += 20_000;
    return takePoint({ gardenText: garden(n), reason: kind, kind, force: kind !== 'recentChange', now });
  };
  const kept = () => stored().map((p) => p.garden.groundW);
  const used = () => POINTS_KEY.length + store.getItem(POINTS_KEY).length;
  take(1, 'recentChange');
  take(2, 'manual');
  take(3, 'recentChange');
  take(4, 'manual');
  const one = used() / 4;
  // room for four points, not five: the oldest automatic one goes
  store.quota = used() + one * 0.5;
  assert.equal(take(5, 'manual').ok, true);
  assert.deepEqual(kept(), ['5', '4', '3', '2']);
  // an automatic point pushes out the older automatic one
  store.quota = used() + 20;
  assert.equal(take(6, 'recentChange').ok, true);
  assert.deepEqual(kept(), ['6', '5', '4', '2']);
  // room for three: an automatic point would have to push out a forced one, so it is refused
  store.quota = used() - one * 0.5;
  const r = take(7, 'recentChange');
  assert.deepEqual([r.ok, r.why], [false, 'quota']);
  assert.deepEqual(kept(), ['6', '5', '4', '2']);
  // a forced point pushes out the automatic one, then the oldest forced one
  assert.equal(take(8, 'beforeClear').ok, true);
  assert.deepEqual(kept(), ['8', '5', '4']);
});

test('automatic points keep the list within half of the store', () => {
  const big = (n) => JSON.stringify({ n, pad: 'x'.repeat(500_000) });
  let now = 0;
  const auto = (n) => {
    now += 20_000;
    return takePoint({ gardenText: big(n), reason: 'a', now });
  };
  assert.equal(auto(1).ok, true);
  assert.equal(auto(2).ok, true);
  // a third would pass 1,310,720 characters: the oldest automatic one goes
  assert.equal(auto(3).ok, true);
  assert.deepEqual(stored().map((p) => p.garden.n), [3, 2]);
  // forced points are not held to it, and an automatic one never pushes them out
  assert.equal(takePoint({ gardenText: big(4), reason: 'm', kind: 'manual', force: true, now: now + 1 }).ok, true);
  assert.equal(takePoint({ gardenText: big(5), reason: 'm', kind: 'manual', force: true, now: now + 2 }).ok, true);
  assert.equal(takePoint({ gardenText: big(6), reason: 'm', kind: 'manual', force: true, now: now + 3 }).ok, true);
  assert.deepEqual(auto(7).why, 'budget');
  assert.deepEqual(stored().map((p) => p.garden.n), [6, 5, 4, 3, 2]);
});

test('keepCandidates drops the oldest automatic entries first', () => {
  const a = (id) => ({ id, kind: 'recentChange' });
  const f = (id) => ({ id, kind: 'manual' });
  const ids = (lists) => lists.map((l) => l.map((e) => e.id).join(''));
  assert.deepEqual(ids(keepCandidates([a('1'), f('2'), a('3'), f('4'), a('5')], 'recentChange')), ['1234', '124', '24']);
  assert.deepEqual(ids(keepCandidates([a('1'), f('2')], 'manual')), ['12', '2', '']);
});

test('the stored list is repaired: entries without an object garden are ignored', () => {
  const list = readPointList(JSON.stringify([{ id: 'a', garden: {} }, { id: 'b' }, { id: 'c', garden: [1] }, 5, { id: 'd', garden: { x: 1 } }]));
  assert.deepEqual(list.map((p) => p.id), ['a', 'd']);
  assert.deepEqual(readPointList('{"x":1}'), []);
  assert.deepEqual(readPointList('nope'), []);
});

test('backup file names are the UTC time of the export', () => {
  assert.equal(backupFileName(new Date('2026-12-14T16:51:27.123Z')), 'brinel-v1.10.50-20261214-165127.json');
  assert.equal(backupFileName(new Date('2027-01-02T03:04:05Z')), 'brinel-v1.10.50-20270102-030405.json');
});

test('import accepts any JSON object and refuses everything else before writing', () => {
  const cases = [
    ['[1,2]', false], ['42', false], ['not json', false], ['"text"', false], ['null', false],
    ['{"garden":[1]}', false], ['{"garden":"x"}', false],
    [`${'['.repeat(MAX_IMPORT_DEPTH + 1)}${']'.repeat(MAX_IMPORT_DEPTH + 1)}`, false],
    ['{"groundW":"5","datum":"2026-05-01"}', true],
    ['\uFEFF{"groundW":"5"}', true],
  ];
  for (const [text, ok] of cases) assert.equal(parseBackup(text).ok, ok, text.slice(0, 30));
  assert.equal(parseBackup(`{"note":"${'x'.repeat(8 * 1024 * 1024)}"}`).ok, false);

  const bare = parseBackup('{"groundW":"5","version":"1.9.0","datum":"2026-05-01"}');
  assert.deepEqual([bare.garden.groundW, bare.advanced, bare.future, bare.info], ['5', null, null, { version: '1.9.0', created: '2026-05-01' }]);

  const older = parseBackup(JSON.stringify({
    format: 'BrinelBackup', version: '1.8.0', createdAt: '2026-03-01T10:00:00Z',
    garden: { crops: { tomato: 0 }, myTemplateLibrary: { profiles: {} } }, advanced: { growth: [] }, future: [1],
  }));
  assert.deepEqual([older.garden.crops, older.advanced, older.future, older.templates], [{ tomato: 0 }, { growth: [] }, null, { profiles: {} }]);
  assert.deepEqual(older.info, { version: '1.8.0', created: '2026-03-01T10:00:00Z' });
});

test('figures and sizes of a point', () => {
  const g = {
    designZones: [{}, {}], designObjects: [{}], beds: [{}, {}, {}],
    pots: [{ c: 4 }, { c: 1 }, {}], crops: { tomato: 0, bean: 12, x: false, y: 'a' },
  };
  // crops: numeric values only (0 is a chosen crop filled automatically)
  assert.deepEqual(gardenFigures(g), { zones: 2, objects: 1, beds: 3, pots: 6, crops: 2 });
  assert.deepEqual(gardenFigures(null), { zones: 0, objects: 0, beds: 0, pots: 0, crops: 0 });
  for (const [n, want] of [[0, '—'], [1, '1 B'], [1023, '1023 B'], [1024, '1.0 KB'], [1536, '1.5 KB'], [1048576, '1.0 MB'], [1363149, '1.3 MB']]) {
    assert.equal(sizeText(n), want, String(n));
  }
});

test('an imported twin store is laid over the stored one by garden', () => {
  const storedFuture = { profiles: { main: { twin: 1 }, other: { twin: 2 } }, updatedAt: 'a' };
  const imported = { profiles: { main: { twin: 9 } }, updatedAt: 'b' };
  assert.deepEqual(mergeFutureStores(storedFuture, imported), { profiles: { main: { twin: 9 }, other: { twin: 2 } }, updatedAt: 'b' });
  assert.equal(mergeFutureStores(null, imported), imported);
});

test('reset: the "before clearing" point comes first, a listener that could not keep it stops the clear', () => {
  store.setItem(LS_KEY, '{"groundW":"6"}');
  store.setItem('brinel_advanced_v130', '{"a":1}');
  const stop = beforeClear.add((request) => { request.stop = true; });
  let asked = 0;
  assert.equal(clearSaved({ ask: () => { asked += 1; return true; }, reload: () => {} }), false);
  stop();
  assert.equal(asked, 0);
  assert.equal(store.getItem(LS_KEY), '{"groundW":"6"}');
  // once the garden was kept another way, the clear asks and goes on
  assert.equal(clearSaved({ ask: () => { asked += 1; return true; }, reload: () => {}, guarded: true }), true);
  assert.deepEqual([asked, store.getItem(LS_KEY), store.getItem('brinel_advanced_v130')], [1, null, null]);
});

test('a plan save refused for a full store drops automatic points and tries once more', () => {
  takePoint({ gardenText: JSON.stringify({ pad: 'x'.repeat(2000) }), reason: 'auto', now: 1 });
  takePoint({ gardenText: garden(1), reason: 'm', kind: 'manual', force: true, now: 2 });
  const docLength = JSON.stringify(gatherState()).length;
  // room for the points but not for the document beside them
  store.quota = [...store.map].reduce((n, [k, v]) => n + k.length + v.length, 0) + LS_KEY.length + docLength - 1;
  setSaveQuotaRelief(() => dropAutomaticPoints());
  const r = saveState();
  setSaveQuotaRelief(null);
  assert.equal(r.ok, true);
  assert.deepEqual(listPoints().map((p) => p.kind), ['manual']);
  assert.ok(store.getItem(LS_KEY));
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  STORAGE_BUDGET_BYTES, STORAGE_WARN_PCT, storageBytes, photoBytes, storagePercent, nextWarning, storageFullMessage,
} from '../../app/js/core/storage-meter.js';
import { setStorageBackend, storedEntries } from '../../app/js/core/store.js';
import { storageUsage, storageMeterText, storageWarnText, storageFullText } from '../../app/js/core/storage-status.js';

class ListedStorage {
  constructor(entries = {}) { this.map = new Map(Object.entries(entries)); }
  getItem(k) { return this.map.has(k) ? this.map.get(k) : null; }
  setItem(k, v) { this.map.set(k, String(v)); }
  removeItem(k) { this.map.delete(k); }
  key(i) { return [...this.map.keys()][i] ?? null; }
  get length() { return this.map.size; }
}

test('the budget is 5 MiB and the warning starts at 80 %', () => {
  assert.equal(STORAGE_BUDGET_BYTES, 5242880);
  assert.equal(STORAGE_WARN_PCT, 80);
});

test('bytes: two per character of every key and value', () => {
  const cases = [
    [[], 0],
    [[['a', 'bc']], 6],
    [[['vrtniPlaner_v1', '{}']], 32],
    [[['a', 'bc'], ['č', 'ž€']], 12],
    [[['k', null]], 2],
    [null, 0],
  ];
  for (const [entries, want] of cases) assert.equal(storageBytes(entries), want, JSON.stringify(entries));
});

test('photo bytes: the data URLs inside the stored JSON', () => {
  const url = 'data:image/jpeg;base64,AAAA'; // 27 characters
  const cases = [
    [[['doc', JSON.stringify({ diary: [{ photo: url }] })]], 54],
    [[['doc', JSON.stringify([url, 'x', url])]], 108],
    [[['doc', JSON.stringify({ diary: [{ photo: '' }] })], ['other', 'data:image/png;base64,QQ==']], 52],
    [[['doc', '{"text":"no photos here"}']], 0],
  ];
  for (const [entries, want] of cases) assert.equal(photoBytes(entries), want, JSON.stringify(entries));
});

test('per cent of the budget, whole, never above 100', () => {
  const cases = [[0, 0], [52428, 0], [52429, 1], [3774874, 72], [4194303, 79], [4194304, 80], [5242880, 100], [6e6, 100], [NaN, 0], [-5, 0]];
  for (const [bytes, want] of cases) assert.equal(storagePercent(bytes), want, String(bytes));
});

test('the warning comes once per crossing of 80 %', () => {
  let state = { warned: false };
  const seen = [];
  for (const pct of [50, 79, 80, 85, 100, 79, 81, 90, 12, 80]) {
    const r = nextWarning(state, pct);
    state = r;
    seen.push(r.warn);
  }
  assert.deepEqual(seen, [false, false, true, false, false, false, true, false, false, true]);
});

test('a refused save names photos only when they take at least half of the store', () => {
  const cases = [
    [{ bytes: 4194304, photos: 0 }, { key: 'storage_full', values: { pct: 80 } }],
    [{ bytes: 4194304, photos: 2097152 }, { key: 'storage_full_photos', values: { pct: 80, photos: 50 } }],
    [{ bytes: 4194304, photos: 2000000 }, { key: 'storage_full', values: { pct: 80 } }],
    [{ bytes: 5242880, photos: 4718592 }, { key: 'storage_full_photos', values: { pct: 100, photos: 90 } }],
    [{}, { key: 'storage_full', values: { pct: 0 } }],
  ];
  for (const [usage, want] of cases) assert.deepEqual(storageFullMessage(usage), want, JSON.stringify(usage));
});

test('the page texts read the store as it is', () => {
  // 2,097,152 characters in all = 4,194,304 bytes = 80 %; the photo is 1,572,890 of them (75.0 %)
  const photo = `data:image/jpeg;base64,${'A'.repeat(1572864 - 23 + 26)}`;
  const doc = JSON.stringify({ diary: [{ photo }] });
  const store = new ListedStorage({ vrtniPlaner_v1: doc });
  store.setItem('pad', 'x'.repeat(2097152 - 14 - doc.length - 3));
  setStorageBackend(store);
  try {
    assert.equal(storedEntries().length, 2);
    assert.deepEqual(storageUsage(), { bytes: 4194304, pct: 80 });
    const cases = [
      ['si', 'Shramba: 80 %', 'Ni shranjeno — shramba podatkov je polna (80 %, fotografije zasedajo 75 %).'],
      ['en', 'Storage: 80 %', 'Not saved — the data storage is full (80 %, photos take 75 %).'],
      ['mat', 'Memorija: 80 %', 'Nije spremljeno — memorija za podatke je puna (80 %, fotografije zauzimaju 75 %).'],
      ['sq', 'Hapësira: 80 %', 'Nuk u ruajt — hapësira e të dhënave është plot (80 %, fotot zënë 75 %).'],
    ];
    for (const [lang, meter, full] of cases) {
      assert.equal(storageMeterText(undefined, lang), meter, lang);
      assert.equal(storageFullText(lang), full, lang);
    }
    assert.match(storageWarnText(80, 'en'), /^Storage is 80 % full\. /);
    // without photos the message names none: 'pad' holds 3 + 524,221 characters
    // (the document was 24 + 1,572,890), 1,048,448 bytes = 19.99 %
    store.removeItem('vrtniPlaner_v1');
    assert.equal(storageFullText('en'), 'Not saved — the data storage is full (19 %).');
  } finally {
    setStorageBackend(null);
  }
});

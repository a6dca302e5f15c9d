import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';

import { setStorageBackend } from '../../app/js/core/store.js';
import {
  loadFutureStore, futureRecord, updateSection, futureUnreadable, _resetFutureStoreForTests, FUTURE_KEY, FUTURE_UNREADABLE_KEY,
} from '../../app/js/twin/future-store.js';

// A store that can refuse writes of one key (a full store).
function memoryStore(initial = {}) {
  const data = new Map(Object.entries(initial));
  const s = {
    refuse: null,
    getItem: (k) => (data.has(k) ? data.get(k) : null),
    setItem(k, v) {
      if (s.refuse === k || s.refuse === '*') throw Object.assign(new Error('full'), { name: 'QuotaExceededError' });
      data.set(k, String(v));
    },
    removeItem: (k) => data.delete(k),
    key: (i) => [...data.keys()][i] ?? null,
    get length() { return data.size; },
    data,
  };
  return s;
}

describe('future store', () => {
  beforeEach(() => _resetFutureStoreForTests());

  test('a section is replaced without touching the others or other profiles; a refused write changes nothing', () => {
    const other = { twin: { entries: 'kept as stored' } };
    const s = memoryStore({ [FUTURE_KEY]: JSON.stringify({ profiles: { 'garden-2': other, main: { needs: { people: 2 } } } }) });
    setStorageBackend(s);
    loadFutureStore({ profileId: 'main' });
    assert.equal(futureRecord().needs.people, 2);
    const twin = { ...futureRecord().twin, section: 'soil' };
    assert.deepEqual(updateSection('twin', twin), { ok: true });
    const stored = JSON.parse(s.getItem(FUTURE_KEY));
    assert.equal(stored.profiles.main.twin.section, 'soil');
    assert.equal(stored.profiles.main.needs.people, 2);
    assert.deepEqual(stored.profiles['garden-2'], other);
    assert.match(stored.updatedAt, /^\d{4}-\d{2}-\d{2}T/);
    const text = s.getItem(FUTURE_KEY);
    s.refuse = FUTURE_KEY;
    const r = updateSection('twin', { ...twin, section: 'bio' });
    assert.deepEqual([r.ok, r.quota], [false, true]);
    assert.equal(s.getItem(FUTURE_KEY), text);
    assert.equal(futureRecord().twin.section, 'soil');
    assert.throws(() => updateSection('other', {}));
  });

  test('an unreadable store is kept before anything is written over it; without a copy nothing is written', () => {
    for (const bad of ['{"profiles": ', '[1, 2]']) {
      _resetFutureStoreForTests();
      const s = memoryStore({ [FUTURE_KEY]: bad });
      setStorageBackend(s);
      loadFutureStore();
      assert.deepEqual(futureUnreadable(), { text: bad, copied: true });
      assert.equal(JSON.parse(s.getItem(FUTURE_UNREADABLE_KEY)).text, bad);
      assert.equal(futureRecord().twin.entries.length, 0);
      assert.equal(updateSection('twin', futureRecord().twin).ok, true);
    }
    _resetFutureStoreForTests();
    const full = memoryStore({ [FUTURE_KEY]: '{oops' });
    full.refuse = '*';
    setStorageBackend(full);
    loadFutureStore();
    assert.deepEqual(futureUnreadable(), { text: '{oops', copied: false });
    full.refuse = null;
    const r = updateSection('twin', futureRecord().twin);
    assert.deepEqual([r.ok, r.blocked], [false, true]);
    assert.equal(full.getItem(FUTURE_KEY), '{oops');
  });
});

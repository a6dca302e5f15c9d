// The guided draft's storage: the older key read only without the new one and
// then copied, unreadable text as no draft, both keys removed together, a full
// store reported.

import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { setStorageBackend } from '../../app/js/core/store.js';
import {
  loadDraft, storeDraft, removeDrafts, GUIDED_DRAFT_KEY, GUIDED_DRAFT_KEY_OLD, GUIDED_PROFILE_KEY,
} from '../../app/js/guided/draft-store.js';

const map = new Map();
let full = false;
setStorageBackend({
  getItem: (k) => (map.has(k) ? map.get(k) : null),
  setItem: (k, v) => {
    if (full) { const e = new Error('full'); e.name = 'QuotaExceededError'; throw e; }
    map.set(k, String(v));
  },
  removeItem: (k) => map.delete(k),
});
const opts = { cropExists: (id) => id === 'solata', today: '2026-12-16' };
beforeEach(() => { map.clear(); full = false; });

test('the older draft is read only without the new one, and copied under the new key', () => {
  map.set(GUIDED_DRAFT_KEY_OLD, JSON.stringify({ version: '1.8.0', step: 4, crops: [{ id: 'solata', qty: 3 }, { id: 'gone' }] }));
  const d = loadDraft(opts);
  assert.equal(d.step, 6);
  assert.deepEqual(d.crops.map((r) => [r.id, r.qty]), [['solata', 3]]);
  const copied = JSON.parse(map.get(GUIDED_DRAFT_KEY));
  assert.deepEqual([copied.version, copied.step, copied.crops.length], ['1.10.50', 6, 1]);
  // From now on the new key wins over whatever the old one says.
  map.set(GUIDED_DRAFT_KEY_OLD, JSON.stringify({ version: '1.10.50', step: 1 }));
  assert.equal(loadDraft(opts).step, 6);
  removeDrafts();
  assert.deepEqual([map.has(GUIDED_DRAFT_KEY), map.has(GUIDED_DRAFT_KEY_OLD)], [false, false]);
  assert.equal(loadDraft(opts), null);
});

test('unreadable or wrong-typed stored drafts are no draft', () => {
  for (const text of ['{not json', '[]', '"text"', 'null']) {
    map.clear();
    map.set(GUIDED_DRAFT_KEY, text);
    assert.equal(loadDraft(opts), null, text);
  }
});

test('storing writes the draft and its location profile; a full store is reported', () => {
  map.set(GUIDED_DRAFT_KEY, JSON.stringify({ location: { country: 'AT', postal: '1010', climate: 'mountain' }, lang: 'en' }));
  const draft = loadDraft(opts);
  assert.equal(storeDraft(draft, 99).ok, true);
  const stored = JSON.parse(map.get(GUIDED_DRAFT_KEY));
  assert.deepEqual([stored.updatedAt, 'lang' in stored], [99, false]);
  assert.deepEqual(JSON.parse(map.get(GUIDED_PROFILE_KEY)), { country: 'AT', postal: '1010', locality: '', climate: 'mountain' });
  full = true;
  const before = map.get(GUIDED_DRAFT_KEY);
  const r = storeDraft({ ...draft, step: 5 }, 100);
  assert.deepEqual([r.ok, r.quota], [false, true]);
  assert.equal(map.get(GUIDED_DRAFT_KEY), before);
});

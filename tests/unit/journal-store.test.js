import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import { createJournalStore } from '../../app/js/journal/journal-store.js';
import { appendItem, makeEntry, removeAt } from '../../app/js/journal/journal-model.js';

const PHOTO = `data:image/jpeg;base64,${'A'.repeat(4000)}`;

// A plan document store with a size limit, written through the field owners
// the way the document's save does (gather every field, stringify, write).
function documentStore(journal, limit = Infinity) {
  const storage = { text: null };
  const save = () => {
    const doc = {};
    for (const f of journal.docFields) doc[f.name] = f.gather();
    const text = JSON.stringify(doc);
    if (text.length > limit) return { ok: false, quota: true, error: new Error('QuotaExceededError') };
    storage.text = text;
    return { ok: true };
  };
  return { storage, save };
}

describe('journal store', () => {
  test('a photo that does not fit is not kept: the lists roll back, the stored document stays', () => {
    const journal = createJournalStore();
    const { storage, save } = documentStore(journal, 2000);
    const heard = [];
    journal.subscribe((reason) => heard.push(reason));

    const first = makeEntry({ text: 'sown carrots' }, { today: '2024-05-01' }).entry;
    assert.deepEqual(journal.update((s) => ({ diary: appendItem(s.diary, first) }), save), { ok: true, changed: true });
    const storedBefore = storage.text;
    const diaryBefore = journal.diary;

    const big = makeEntry({ text: 'with photo' }, { today: '2024-05-02', photo: PHOTO }).entry;
    const res = journal.update((s) => ({ diary: appendItem(s.diary, big) }), save);
    assert.equal(res.ok, false);
    assert.equal(res.quota, true);
    assert.equal(journal.diary, diaryBefore);
    assert.equal(storage.text, storedBefore);
    assert.deepEqual(JSON.parse(storage.text).diary.map((e) => e.text), ['sown carrots']);
    assert.deepEqual(heard, ['change']);

    // the next save of anything else does not carry the refused entry along
    journal.update((s) => ({ reminders: appendItem(s.reminders, { date: '2024-05-03', text: 'water', done: false }) }), save);
    assert.deepEqual(JSON.parse(storage.text).diary.map((e) => e.text), ['sown carrots']);
  });

  test('the save sees the new lists; a throwing or skipped save rolls back too', () => {
    const journal = createJournalStore();
    let seen = null;
    const ok = journal.update((s) => ({ tips: appendItem(s.tips, { title: 't', text: '', url: '' }) }), () => {
      seen = journal.docFields.find((f) => f.name === 'tips').gather();
      return { ok: true };
    });
    assert.equal(ok.ok, true);
    assert.deepEqual(seen, [{ title: 't', text: '', url: '' }]);

    for (const save of [() => { throw new Error('boom'); }, () => ({ ok: false, skipped: 'blocked' }), () => undefined]) {
      const before = journal.tips;
      const res = journal.update((s) => ({ tips: removeAt(s.tips, 0) }), save);
      assert.equal(res.ok, false);
      assert.equal(journal.tips, before);
    }
    // no change: nothing is saved
    let saves = 0;
    assert.deepEqual(journal.update((s) => ({ tips: removeAt(s.tips, 5) }), () => { saves += 1; return { ok: true }; }), { ok: true, changed: false });
    assert.equal(saves, 0);
    assert.throws(() => journal.update(() => null), TypeError);
  });

  test('document fields: loading repairs junk, resets the filter, and round-trips', () => {
    const journal = createJournalStore();
    const field = (name) => journal.docFields.find((f) => f.name === name);
    journal.setFilter('week');
    const load = (name, value) => field(name).apply(field(name).normalize(value));
    load('diary', [{ date: '2024-05-01', cat: 'harvest', crop: 'solata', qty: '3', unit: 'pcs', text: 'x' }, 'junk', null]);
    load('reminders', { not: 'a list' });
    load('tips', [{ title: 'T', url: 'javascript:alert(1)' }]);
    assert.equal(journal.filter, 'all');
    assert.equal(journal.diary.length, 1);
    assert.deepEqual(journal.reminders, []);
    assert.equal(journal.tips[0].url, '');

    const doc = JSON.parse(JSON.stringify(Object.fromEntries(journal.docFields.map((f) => [f.name, f.gather()]))));
    const again = createJournalStore();
    for (const f of again.docFields) f.apply(f.normalize(doc[f.name]));
    assert.deepEqual(again.snapshot(), journal.snapshot());
    assert.deepEqual(Object.keys(doc.diary[0]), ['date', 'cat', 'text', 'crop', 'qty', 'unit', 'photo', 'wx', 'temp']);
  });
});

// The journal's live records and their place in the plan document.
//
// The journal has no store key of its own: entries, reminders and tips are
// the plan document fields "diary", "reminders" and "tips". This module holds
// their live values and offers them to the document as field owners:
//
//   for (const f of journalDocFields) registerDocField(f.name, f);
//
// Each field is { name, owner, gather() → stored list, normalize(stored) →
// repaired list, apply(repaired list) }: the document repairs a stored value
// once, through normalize, and apply takes the result as it is.
//
// Changes go through update(mutate, save): the new lists are put in place,
// save() writes the plan document and must return { ok, quota?, error? }
// (saveState's result); when the write fails the previous lists come back, so
// nothing that was not stored stays in memory as if it were, and the caller
// reports the failure. Listeners hear about every applied or stored change.
//
// Pure of DOM and storage (Node imports it); the lists are never changed in
// place — callers treat them as read-only.

import {
  normalizeDiary, normalizeReminders, normalizeTips, serializeDiary, serializeReminders, serializeTips,
  cleanFilter,
} from './journal-model.js';

export const JOURNAL_FIELDS = Object.freeze(['diary', 'reminders', 'tips']);

const NORMALIZE = { diary: normalizeDiary, reminders: normalizeReminders, tips: normalizeTips };
const SERIALIZE = { diary: serializeDiary, reminders: serializeReminders, tips: serializeTips };

export function createJournalStore() {
  let lists = { diary: [], reminders: [], tips: [] };
  let filter = 'all';
  const listeners = new Set();

  function emit(reason) {
    for (const fn of [...listeners]) {
      try {
        fn(reason);
      } catch (err) {
        console.error('[journal] listener failed', err);
      }
    }
  }

  const store = {
    get diary() { return lists.diary; },
    get reminders() { return lists.reminders; },
    get tips() { return lists.tips; },
    // The journal filter ("all", "day", "week", "month"); view state, not stored.
    get filter() { return filter; },

    setFilter(value) {
      const next = cleanFilter(value);
      if (next === filter) return false;
      filter = next;
      emit('filter');
      return true;
    },

    // { diary, reminders, tips } as they are now.
    snapshot() {
      return { ...lists };
    },

    // Replaces one list from a loaded value (repaired here). A loaded diary
    // brings the filter back to "all".
    apply(name, value) {
      if (!JOURNAL_FIELDS.includes(name)) return;
      store.applyRepaired(name, NORMALIZE[name](value));
    },

    // As apply, for a list the document has already repaired with normalize.
    applyRepaired(name, list) {
      if (!JOURNAL_FIELDS.includes(name)) return;
      lists = { ...lists, [name]: Array.isArray(list) ? list : [] };
      if (name === 'diary') filter = 'all';
      emit('load');
    },

    // mutate(lists) returns the changed lists ({ diary?, reminders?, tips? }),
    // or null/undefined for no change. Then save() writes the document.
    // → { ok: true, changed } or { ok: false, quota, error, skipped } with the
    //   previous lists restored.
    update(mutate, save) {
      if (typeof save !== 'function') throw new TypeError('journal update: save() required');
      const before = lists;
      let patch;
      try {
        patch = mutate(before);
      } catch (error) {
        return { ok: false, quota: false, error };
      }
      if (!patch) return { ok: true, changed: false };
      const next = { ...before };
      let changed = false;
      for (const name of JOURNAL_FIELDS) {
        if (Array.isArray(patch[name]) && patch[name] !== before[name]) {
          next[name] = patch[name];
          changed = true;
        }
      }
      if (!changed) return { ok: true, changed: false };
      lists = next;
      let result;
      try {
        result = save();
      } catch (error) {
        result = { ok: false, quota: false, error };
      }
      if (!result || result.ok !== true) {
        lists = before;
        return {
          ok: false,
          quota: !!(result && result.quota),
          error: result && result.error,
          skipped: result && result.skipped,
        };
      }
      emit('change');
      return { ok: true, changed: true };
    },

    // fn(reason) after every change ('load', 'change', 'filter'); returns a remover.
    subscribe(fn) {
      listeners.add(fn);
      return () => listeners.delete(fn);
    },

    docFields: JOURNAL_FIELDS.map((name) => Object.freeze({
      name,
      owner: 'journal',
      gather: () => SERIALIZE[name](lists[name]),
      normalize: (value) => NORMALIZE[name](value),
      apply: (list) => store.applyRepaired(name, list),
    })),
  };
  return store;
}

// The one journal of the page.
export const journalStore = createJournalStore();
export const journalDocFields = journalStore.docFields;

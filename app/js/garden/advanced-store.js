// The one owner of the advanced store ("brinel_advanced_v130"): successive sowing,
// rotation history, irrigation, and the Pro tab's diagnostics, growth and ui.
//
//   advancedStore.get()            the repaired record (read once, on first use);
//                                  treat it as read-only
//   advancedStore.update(mutate)   mutate(record) → the new record (or null: no
//                                  change); the whole record is written at once.
//                                  → { ok: true, changed } or { ok: false, quota,
//                                  error, skipped } with the record as it was
//   advancedStore.subscribe(fn)    fn(reason) after 'change' and 'reload'; → remover
//   advancedStore.reload()         forgets the record (read again on next use)
//
// Nothing is written on load: the record is repaired in memory and stored with the
// first change. While a whole garden is being replaced (savesBlocked) nothing is
// written. Other features keep their sections through update(), never a second copy.

import { keyStore, savesBlocked } from '../core/store.js';
import { ADVANCED_KEY } from '../core/document.js';
import { mergeAdvanced } from './advanced-model.js';

export { ADVANCED_KEY };

export function createAdvancedStore(access = keyStore(ADVANCED_KEY, { fallback: () => undefined, parse: (v) => v })) {
  let value = null;
  const listeners = new Set();

  function emit(reason) {
    for (const fn of [...listeners]) {
      try {
        fn(reason);
      } catch (err) {
        console.error('[garden] listener failed', err);
      }
    }
  }

  const store = {
    key: ADVANCED_KEY,
    get() {
      if (!value) value = mergeAdvanced(access.read());
      return value;
    },
    update(mutate) {
      const before = store.get();
      let next;
      try {
        next = mutate(before);
      } catch (error) {
        return { ok: false, quota: false, error };
      }
      if (!next || next === before) return { ok: true, changed: false };
      if (savesBlocked()) return { ok: false, quota: false, skipped: 'blocked' };
      const result = access.write(next);
      if (!result || result.ok !== true) {
        return { ok: false, quota: !!result?.quota, error: result?.error };
      }
      value = next;
      emit('change');
      return { ok: true, changed: true };
    },
    reload() {
      value = null;
      emit('reload');
    },
    subscribe(fn) {
      listeners.add(fn);
      return () => listeners.delete(fn);
    },
  };
  return store;
}

// The page's one advanced store.
export const advancedStore = createAdvancedStore();

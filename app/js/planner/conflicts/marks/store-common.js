// What both conflict stores share: one stored JSON record, repaired when read, kept
// in memory and written through on every change. A refused write is reported with
// the storage-full text (the change stays for the session); after a whole garden was
// written over the running one nothing is written any more.

import { readJSON, writeJSON, savesBlocked } from '../../../core/store.js';
import { showToast } from '../../../core/toast.js';
import { reportError } from '../../../core/errors.js';
import { storageFullText } from '../../../core/storage-status.js';

export function createStoredRecord(key, parse, empty) {
  let value = null;
  const load = () => {
    const r = readJSON(key);
    try {
      return r.ok && r.value !== undefined ? parse(r.value) : empty();
    } catch {
      return empty();
    }
  };
  return {
    key,
    get() {
      if (!value) value = load();
      return value;
    },
    /** fn(current) → next (a repaired copy is kept); written at once. Returns the write's result. */
    update(fn) {
      const next = parse(fn(this.get()));
      value = next;
      if (savesBlocked()) return { ok: false, blocked: true };
      const res = writeJSON(key, next);
      if (!res.ok) {
        if (res.quota) showToast(`⚠️ ${storageFullText()}`, 'err');
        else reportError(key, res.error);
      }
      return res;
    },
    /** Forgets the kept copy (the next get() reads the store again). */
    reload() {
      value = null;
    },
  };
}

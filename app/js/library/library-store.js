// The plant library's own records in the local store, one accessor per key:
//   brinel_v1102_visual_library   filter, view, relations, favourites, recent
//   brinel_v1103_hybrid_library   adding mode of the card list
//   brinel_v11014_library_ui      the dialog's and the guided section's search and filter
//   brinel_v11024_library_groups  extra library groups per crop (also in the plan document)
// Reads repair what they find (an unreadable record gives the defaults); a write
// that fails is reported with the storage-full text and the library goes on with
// what it holds in memory.

import { keyStore } from '../core/store.js';
import { showToast } from '../core/toast.js';
import { reportError } from '../core/errors.js';
import { storageFullText } from '../core/storage-status.js';
import {
  normaliseLibraryRecord, normaliseModeRecord, normaliseUiRecord, normaliseGroups,
} from './model.js';

export const LIBRARY_KEY = 'brinel_v1102_visual_library';
export const MODE_KEY = 'brinel_v1103_hybrid_library';
export const UI_KEY = 'brinel_v11014_library_ui';
export const GROUPS_KEY = 'brinel_v11024_library_groups';

const stores = {
  library: keyStore(LIBRARY_KEY, { fallback: () => normaliseLibraryRecord(null), parse: normaliseLibraryRecord }),
  mode: keyStore(MODE_KEY, { fallback: () => normaliseModeRecord(null), parse: normaliseModeRecord }),
  ui: keyStore(UI_KEY, { fallback: () => normaliseUiRecord(null), parse: normaliseUiRecord }),
  // ids are checked only once the whole catalogue is assembled (see feature.js)
  groups: keyStore(GROUPS_KEY, { fallback: () => ({}), parse: (v) => normaliseGroups(v) }),
};

export function readRecord(name) {
  return stores[name].read();
}

let warned = false;

/** Writes a record; a refused write shows the storage-full text (once until a write succeeds). */
export function writeRecord(name, value) {
  const r = stores[name].write(value);
  if (r.ok) {
    warned = false;
    return true;
  }
  if (r.quota) {
    if (!warned) showToast(storageFullText(), 'err');
    warned = true;
  } else {
    reportError(`library:${name}`, r.error);
  }
  return false;
}

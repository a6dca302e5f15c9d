// The one owner of the future store (brinel_future_v160): read once, merged
// over the defaults (future-model.js), written through on every change with
// the record merged again and updatedAt stamped. The garden twin, the growing
// targets and the sun-exposure layers each change their own section through
// updateSection(), so none of them writes over another's data.
//
//   loadFutureStore({profileId})  reads the key (again only after a reset)
//   futureProfileId()             the profile whose record is in use
//   futureRecord()                that profile's merged record (read-only)
//   updateSection(name, value)    'smart' | 'needs' | 'twin': the section replaced
//                                 → { ok } or { ok: false, quota, error, blocked }
//   futureUnreadable()            null, or { text, copied } when the stored text could
//                                 not be read: it was kept (copied) under
//                                 brinel_future_v160_unreadable (…_2 … _5) before
//                                 anything else is written; when no copy could be
//                                 kept, saving stays off for the session
//
// A failed write leaves the stored text and the in-memory record as they were.

import { readJSON, readText, writeJSON, writeText } from '../core/store.js';
import {
  FUTURE_KEY, DEFAULT_PROFILE, normalizeFutureStore, withProfile, isUsableStore,
} from './future-model.js';

export { FUTURE_KEY };
export const FUTURE_UNREADABLE_KEY = `${FUTURE_KEY}_unreadable`;
export const MAX_UNREADABLE_COPIES = 5;
export const FUTURE_SECTIONS = Object.freeze(['smart', 'needs', 'twin']);

let store = null;
let profile = DEFAULT_PROFILE;
let unreadable = null;
let blocked = false;

function copyKeys() {
  const keys = [FUTURE_UNREADABLE_KEY];
  for (let i = 2; i <= MAX_UNREADABLE_COPIES; i += 1) keys.push(`${FUTURE_UNREADABLE_KEY}_${i}`);
  return keys;
}

// Keeps an unreadable text once: true when it is (now or already) kept.
function keepCopy(text, now = new Date()) {
  let free = null;
  for (const key of copyKeys()) {
    const r = readJSON(key);
    if (r.ok && r.present) {
      if (r.value && r.value.text === text) return true;
      continue;
    }
    if (r.ok && !r.present && free === null) free = key;
    if (!r.ok && r.corrupt) continue;
  }
  if (free === null) return false;
  return writeJSON(free, { savedAt: now.toISOString(), text }).ok === true;
}

export function loadFutureStore({ profileId } = {}) {
  if (store) return store;
  profile = typeof profileId === 'string' && profileId ? profileId : DEFAULT_PROFILE;
  const r = readJSON(FUTURE_KEY);
  let value;
  if (r.ok) value = r.value;
  if ((!r.ok && r.corrupt) || (r.ok && !isUsableStore(r.value))) {
    const text = r.ok ? readText(FUTURE_KEY).value ?? '' : r.text;
    const copied = keepCopy(text);
    unreadable = { text, copied };
    blocked = !copied;
    value = undefined;
  }
  store = normalizeFutureStore(value, profile);
  return store;
}

export function futureProfileId() {
  return profile;
}

export function futureRecord() {
  return (store || loadFutureStore()).profiles[profile];
}

export function futureUnreadable() {
  return unreadable;
}

/** Replaces one section of the profile in use and writes the whole store. */
export function updateSection(name, value) {
  if (!FUTURE_SECTIONS.includes(name)) throw new Error(`unknown future-store section: ${name}`);
  const current = store || loadFutureStore();
  if (blocked) return { ok: false, quota: false, blocked: true, error: new Error('the stored record could not be kept') };
  const next = withProfile(current, profile, { ...current.profiles[profile], [name]: value });
  let text;
  try {
    text = JSON.stringify(next);
  } catch (error) {
    return { ok: false, quota: false, error };
  }
  const w = writeText(FUTURE_KEY, text);
  if (!w.ok) return w;
  store = next;
  return { ok: true };
}

/** For tests: forget what was read. */
export function _resetFutureStoreForTests() {
  store = null;
  profile = DEFAULT_PROFILE;
  unreadable = null;
  blocked = false;
}

// The one owner of the garden profiles ("brinel_profiles_v130").
//
//   profiles()            the repaired store (the default garden when the key is
//                         missing, unreadable or empty)
//   activeProfileId()     the open garden's id ("main" by default)
//   ensureProfiles()      writes the default store at the first start (key missing)
//   writeProfiles(store)  → store result; the record is kept only when written
//   profilesEntry(store)  { key: JSON text } for replaceGarden (written with the
//                         garden in one step)

import { readJSON, writeJSON } from '../core/store.js';
import { localDateISO } from '../core/helpers.js';
import { PROFILES_KEY, MAIN_PROFILE, mergeProfiles, defaultProfiles, activeProfile } from './profiles.js';
import { proText } from './messages.js';

export { PROFILES_KEY, MAIN_PROFILE };

let cached = null;
let present = false; // the stored value is usable
let absent = false; // nothing is stored under the key

function fallback() {
  return defaultProfiles({ name: proText.t('default_garden'), type: proText.t('profile_home'), today: localDateISO() });
}

export function profiles() {
  if (cached) return cached;
  const r = readJSON(PROFILES_KEY);
  const merged = r.ok ? mergeProfiles(r.value) : null;
  present = !!merged;
  absent = r.ok && !r.present;
  cached = merged || fallback();
  return cached;
}

export function activeProfileId() {
  try {
    return profiles().activeId || MAIN_PROFILE;
  } catch {
    return MAIN_PROFILE;
  }
}

export function openProfile() {
  return activeProfile(profiles());
}

// Only a missing key is written: a stored value this program cannot use stays as it
// is (the default garden is used in memory) until the user changes the gardens.
export function ensureProfiles() {
  const store = profiles();
  if (present || !absent) return { ok: true, changed: false };
  const r = writeJSON(PROFILES_KEY, store);
  if (r.ok) present = true;
  return r;
}

export function writeProfiles(store) {
  const r = writeJSON(PROFILES_KEY, store);
  if (r.ok) {
    cached = store;
    present = true;
  }
  return r;
}

export function profilesEntry(store) {
  return { [PROFILES_KEY]: JSON.stringify(store) };
}

// For tests only.
export function _resetProfilesForTests() {
  cached = null;
  present = false;
  absent = false;
}

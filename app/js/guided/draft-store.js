// The guided setup's stored records: the draft (with the older key read once),
// the location profile, the introduction flag and the session's skip mark. Every
// read is guarded (an unreadable draft is no draft); every write returns its
// result so the caller can report a full store.

import { readJSON, writeJSON, writeText, readText, removeKey } from '../core/store.js';
import {
  GUIDED_DRAFT_KEY, GUIDED_DRAFT_KEY_OLD, GUIDED_PROFILE_KEY,
} from '../location/data.js';
import { parseGuidedProfile } from '../location/profile.js';
import { normalizeDraft, draftForStore } from './draft.js';

export { GUIDED_DRAFT_KEY, GUIDED_DRAFT_KEY_OLD, GUIDED_PROFILE_KEY };
export const GUIDED_INTRO_KEY = 'brinel_guided_setup_intro_v172';
export const SKIP_STARTUP_KEY = 'brinel_v11034_skip_startup_once';
export const SEASON_CONTEXT_KEY = 'brinel_guided_season_context_v188';

/**
 * The stored draft, normalised, or null. Without a v172 draft the older v171 one is read and,
 * normalised, written under the v172 key (a failed write leaves it to the next read).
 * options: see normalizeDraft.
 */
export function loadDraft(options) {
  const r = readJSON(GUIDED_DRAFT_KEY);
  if (r.ok && r.present) return normalizeDraft(r.value, options);
  if (!r.ok) return null;
  const old = readJSON(GUIDED_DRAFT_KEY_OLD);
  if (!old.ok || !old.present) return null;
  const draft = normalizeDraft(old.value, options);
  if (draft) {
    const w = writeJSON(GUIDED_DRAFT_KEY, draftForStore(draft, draft.updatedAt || 0));
    if (!w.ok) console.warn('guided: the older draft was not copied to its new key', w.error);
  }
  return draft;
}

/** Whether a draft is stored (under either key) and readable. */
export function hasStoredDraft(options) {
  return loadDraft(options) !== null;
}

/** Stores the draft and its location as the profile. → {ok, quota} of the draft's write. */
export function storeDraft(draft, now = Date.now()) {
  const record = draftForStore(draft, now);
  const w = writeJSON(GUIDED_DRAFT_KEY, record);
  if (!w.ok) return w;
  draft.updatedAt = record.updatedAt;
  const p = writeJSON(GUIDED_PROFILE_KEY, record.location);
  if (!p.ok) console.warn('guided: the location profile was not stored', p.error);
  return w;
}

/** Removes both draft keys together. */
export function removeDrafts() {
  const a = removeKey(GUIDED_DRAFT_KEY);
  const b = removeKey(GUIDED_DRAFT_KEY_OLD);
  return { ok: a.ok && b.ok };
}

export function readProfile() {
  const r = readJSON(GUIDED_PROFILE_KEY);
  return r.ok && r.present ? parseGuidedProfile(r.value) : null;
}

export function storeProfile(location) {
  return writeJSON(GUIDED_PROFILE_KEY, location);
}

export const introSeen = () => {
  const r = readText(GUIDED_INTRO_KEY);
  return r.ok && r.value === '1';
};
export const markIntroSeen = () => writeText(GUIDED_INTRO_KEY, '1');

/** The session's one-shot mark set by a configuration switch: "1" suppresses the auto-opening. */
export function skipStartupOnce() {
  try {
    return globalThis.sessionStorage?.getItem(SKIP_STARTUP_KEY) === '1';
  } catch {
    return false;
  }
}

export function storeSeasonContext(record) {
  return writeJSON(SEASON_CONTEXT_KEY, record);
}

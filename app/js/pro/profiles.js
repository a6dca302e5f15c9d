// Garden profiles ("brinel_profiles_v130") as plain records. Pure.
//
//   { activeId, profiles: [{ id, name, type, base, pro, createdAt, updatedAt }] }
//
// The open garden lives in the normal stores (plan document, advanced store) and its
// entry holds no snapshot; every other garden keeps its plan in `base` and its
// advanced store in `pro` (null: an empty garden).

import { isPlainObject } from '../core/helpers.js';

export const PROFILES_KEY = 'brinel_profiles_v130';
export const MAIN_PROFILE = 'main';
const MAX_PROFILES = 50;
const MAX_TEXT = 120;

const text = (v) => (typeof v === 'string' ? v.trim().slice(0, MAX_TEXT) : '');
const day = (v) => (typeof v === 'string' && /^\d{4}-\d{2}-\d{2}/.test(v) ? v.slice(0, 10) : '');

/** The value of a missing or empty store (names in the interface language). */
export function defaultProfiles({ name, type, today }) {
  return {
    activeId: MAIN_PROFILE,
    profiles: [{ id: MAIN_PROFILE, name, type, base: null, pro: null, createdAt: today, updatedAt: today }],
  };
}

/** A stored value repaired: bad entries dropped, ids unique, the active id one of them. null when nothing usable. */
export function mergeProfiles(raw) {
  if (!isPlainObject(raw) || !Array.isArray(raw.profiles)) return null;
  const seen = new Set();
  const profiles = [];
  for (const p of raw.profiles) {
    if (!isPlainObject(p)) continue;
    const id = text(p.id);
    if (!id || seen.has(id)) continue;
    seen.add(id);
    profiles.push({
      ...p,
      id,
      name: text(p.name) || id,
      type: text(p.type),
      base: isPlainObject(p.base) ? p.base : null,
      pro: isPlainObject(p.pro) ? p.pro : null,
      createdAt: day(p.createdAt),
      updatedAt: day(p.updatedAt) || day(p.createdAt),
    });
    if (profiles.length >= MAX_PROFILES) break;
  }
  if (!profiles.length) return null;
  const activeId = seen.has(raw.activeId) ? raw.activeId : profiles[0].id;
  return { ...raw, activeId, profiles };
}

export function newProfileId(now = Date.now(), random = Math.random) {
  return `garden-${now.toString(36)}-${Math.floor(random() * 36 ** 5).toString(36).padStart(5, '0')}`;
}

/** A new profile appended: name (else `fallbackName`), type; a copy carries base and pro. */
export function withNewProfile(store, { name, type, fallbackName, base = null, pro = null, today, id }) {
  const profile = {
    id,
    name: text(name) || fallbackName,
    type: text(type),
    base: isPlainObject(base) ? base : null,
    pro: isPlainObject(pro) ? pro : null,
    createdAt: today,
    updatedAt: today,
  };
  return { ...store, profiles: [...store.profiles, profile] };
}

/**
 * Switching to `targetId`: the open garden's snapshot goes into its own entry, the
 * target's snapshots are cleared and it becomes the open one. → { store, target }
 * (target: the entry as it was, with its snapshots), or null when there is nothing
 * to switch (the open garden, or an unknown id).
 */
export function switchedProfiles(store, targetId, { base, pro, today }) {
  if (targetId === store.activeId) return null;
  const target = store.profiles.find((p) => p.id === targetId);
  if (!target) return null;
  const profiles = store.profiles.map((p) => {
    if (p.id === store.activeId) return { ...p, base: isPlainObject(base) ? base : null, pro: isPlainObject(pro) ? pro : null, updatedAt: today };
    if (p.id === targetId) return { ...p, base: null, pro: null };
    return p;
  });
  return { store: { ...store, activeId: targetId, profiles }, target };
}

export function activeProfile(store) {
  return store.profiles.find((p) => p.id === store.activeId) || store.profiles[0];
}

// The future store's record (brinel_future_v160): one record per garden
// profile with three sections, `smart` (site-plan sun exposure and layers),
// `needs` (growing targets) and `twin` (the record of what really happened).
// This module holds the defaults and the merge that repairs whatever is
// stored; it is applied on load and again before every save. Pure.
//
//   mergeFutureRecord(stored)        → a complete profile record
//   normalizeFutureStore(stored)     → { profiles, updatedAt } with every
//                                      profile record merged
//   withProfile(store, id, record, now) → the store with one profile replaced
//                                      (re-merged) and updatedAt stamped
//
// Stored objects are laid over the defaults section by section: `smart`,
// `needs` and `twin` shallowly (keys this program does not know are kept),
// `smart.layers`, `needs.costs` and `twin.soil` key by key, `smart.exposure`
// and `twin.biodiversity` copied, the lists taken only when they are lists.
// Twin entries are repaired one by one (twin-model.js normalizeEntry); an
// entry that cannot be repaired is dropped.

import { isPlainObject } from '../core/helpers.js';
import { normalizeEntry } from './twin-model.js';

export const FUTURE_KEY = 'brinel_future_v160';
export const FUTURE_VERSION = '1.10.50 Pro';
export const DEFAULT_PROFILE = 'main';
export const TWIN_SECTIONS = Object.freeze(['overview', 'timeline', 'soil', 'bio', 'report']);
export const SOIL_TYPES = Object.freeze(['clay', 'loam', 'sandy', 'mixed']);
export const DRAINAGE = Object.freeze(['poor', 'normal', 'good']);
export const ORGANIC = Object.freeze(['low_org', 'medium_org', 'high_org']);
export const HABITATS = Object.freeze([
  'flower_strip', 'pollinators', 'insect_hotel', 'hedgehog', 'bird_bath', 'mini_pond', 'compost_corner',
]);
// Entries kept at most (anything beyond is damaged data, not a garden's history).
export const MAX_ENTRIES = 20000;
// Longest free text kept in the soil note.
const MAX_NOTE = 2000;

export function defaultFutureRecord() {
  return {
    version: FUTURE_VERSION,
    smart: {
      north: 0,
      layers: { productive: true, paths: true, water: true, objects: true, landscape: true, obstacles: true },
      exposure: {},
      obstacles: [],
    },
    needs: {
      people: 4,
      goal: 'balanced',
      effort: 'medium',
      cropIds: [],
      costs: { seeds: 0, seedlings: 0, soil: 0, water: 0, other: 0 },
      valuePerKg: 3.5,
      variants: [],
    },
    twin: {
      section: 'overview',
      entries: [],
      soil: { type: 'loam', ph: '', drainage: 'normal', organic: 'medium_org', note: '' },
      biodiversity: {},
    },
  };
}

const obj = (v) => (isPlainObject(v) ? v : {});
const list = (v) => (Array.isArray(v) ? v : []);
const oneOf = (v, allowed, fallback) => (allowed.includes(v) ? v : fallback);

function mergeSoil(stored) {
  const d = defaultFutureRecord().twin.soil;
  const s = { ...d, ...obj(stored) };
  return {
    ...s,
    type: oneOf(s.type, SOIL_TYPES, d.type),
    ph: typeof s.ph === 'string' || typeof s.ph === 'number' ? String(s.ph).slice(0, 8) : '',
    drainage: oneOf(s.drainage, DRAINAGE, d.drainage),
    organic: oneOf(s.organic, ORGANIC, d.organic),
    note: typeof s.note === 'string' ? s.note.slice(0, MAX_NOTE) : '',
  };
}

function mergeBio(stored) {
  const out = {};
  for (const [k, v] of Object.entries(obj(stored))) if (typeof v === 'boolean') out[k] = v;
  return out;
}

/** Repaired twin entries; ids made unique (a repeated id gets a fresh one). */
export function mergeEntries(stored, { now, random } = {}) {
  const out = [];
  const ids = new Set();
  for (const raw of list(stored).slice(0, MAX_ENTRIES)) {
    const e = normalizeEntry(raw, { now, random });
    if (!e) continue;
    if (ids.has(e.id)) {
      const again = normalizeEntry({ ...e, id: '' }, { now, random });
      if (!again || ids.has(again.id)) continue;
      ids.add(again.id);
      out.push(again);
      continue;
    }
    ids.add(e.id);
    out.push(e);
  }
  return out;
}

/** A complete profile record from whatever is stored (anything unusable gives the defaults). */
export function mergeFutureRecord(stored, opts = {}) {
  const d = defaultFutureRecord();
  const s = obj(stored);
  const smart = { ...d.smart, ...obj(s.smart) };
  smart.layers = { ...d.smart.layers, ...obj(obj(s.smart).layers) };
  smart.exposure = { ...obj(obj(s.smart).exposure) };
  smart.obstacles = [...list(obj(s.smart).obstacles)];
  const needs = { ...d.needs, ...obj(s.needs) };
  needs.costs = { ...d.needs.costs, ...obj(obj(s.needs).costs) };
  needs.cropIds = [...list(obj(s.needs).cropIds)];
  needs.variants = [...list(obj(s.needs).variants)];
  const twin = { ...d.twin, ...obj(s.twin) };
  twin.section = oneOf(twin.section, TWIN_SECTIONS, 'overview');
  twin.entries = mergeEntries(obj(s.twin).entries, opts);
  twin.soil = mergeSoil(obj(s.twin).soil);
  twin.biodiversity = mergeBio(obj(s.twin).biodiversity);
  return { ...s, version: FUTURE_VERSION, smart, needs, twin };
}

/**
 * The whole store from a parsed stored value: { profiles, updatedAt }. Only the
 * profile in use is merged (`active`); the others are kept as they were stored,
 * so a profile this session never opens is written back unchanged.
 */
export function normalizeFutureStore(stored, active = DEFAULT_PROFILE, opts = {}) {
  const s = obj(stored);
  const profiles = {};
  for (const [id, rec] of Object.entries(obj(s.profiles))) {
    if (isPlainObject(rec)) profiles[id] = rec;
  }
  profiles[active] = mergeFutureRecord(profiles[active], opts);
  return { ...s, profiles, updatedAt: typeof s.updatedAt === 'string' ? s.updatedAt : '' };
}

/** The store with `record` as the profile `id`, merged again, and updatedAt = now (ISO). */
export function withProfile(store, id, record, now = new Date()) {
  const s = obj(store);
  return {
    ...s,
    profiles: { ...obj(s.profiles), [id]: mergeFutureRecord(record) },
    updatedAt: now.toISOString(),
  };
}

/** True when a parsed stored value can be used as the store (an object; anything else is unreadable). */
export function isUsableStore(value) {
  return value === undefined || value === null || isPlainObject(value);
}

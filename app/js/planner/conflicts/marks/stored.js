// The stored forms of the two conflict stores, repaired on read. Pure.
//
// Warning state (brinel_v1100_warning_state):
//   { ignored: {"<area>|<type>": {at}}, external: {"<area>|<crop>": true | false} }
//   type ∈ density, spacing, companions; external false is the user's "keep the
//   full growth inside", which the season context never overrides.
// Spatial conflicts (brinel_v1101_spatial_conflicts):
//   { ignoredPairs: {"<area>|<a>|<b>": {at}} (a, b sorted),
//     editing: {key, a, b, label, scrolled, ck, before: [plants]} | null,
//     pendingMove: {kind: automatic | manual | cross-area, key, returnKey, at,
//                   ck + before | stores: {placed, manual, arrange} by area, a, b} | null }
//
// Area keys are container keys (a single pot: pot0#1). Anything of the wrong shape
// is dropped: a store that is not an object starts empty, an editing or pending
// move without its saved list is forgotten.

import { sanitizePlacedList, sanitizeManualRecord, sanitizeArrangement } from '../../placement/records.js';

export const WARNING_KEY = 'brinel_v1100_warning_state';
export const SPATIAL_KEY = 'brinel_v1101_spatial_conflicts';
export const WARNING_TYPES = Object.freeze(['density', 'spacing', 'companions']);
export const MOVE_KINDS = Object.freeze(['automatic', 'manual', 'cross-area']);

const BAD = new Set(['__proto__', 'constructor', 'prototype']);
const MAX_KEY = 300;
const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const okKey = (k) => typeof k === 'string' && k !== '' && k.length <= MAX_KEY && !BAD.has(k) && !k.split('|').some((p) => BAD.has(p));
const okId = (v) => (typeof v === 'string' && v && v.length <= 64 && !BAD.has(v) ? v : null);
const okTime = (v) => (Number.isFinite(Number(v)) && Number(v) >= 0 ? Math.floor(Number(v)) : 0);
const text = (v, max = 300) => (typeof v === 'string' ? v.slice(0, max) : '');

function marks(raw, keep) {
  const out = {};
  if (!isObj(raw)) return out;
  for (const [k, v] of Object.entries(raw)) {
    if (!okKey(k)) continue;
    const m = keep(k, v);
    if (m !== undefined) out[k] = m;
  }
  return out;
}

export function emptyWarningState() {
  return { ignored: {}, external: {} };
}

export function emptySpatialState() {
  return { ignoredPairs: {}, editing: null, pendingMove: null };
}

/** The warning store repaired. */
export function parseWarningState(raw) {
  const r = isObj(raw) ? raw : {};
  return {
    ignored: marks(r.ignored, (k, v) => {
      const type = k.slice(k.lastIndexOf('|') + 1);
      if (!WARNING_TYPES.includes(type) || k.lastIndexOf('|') < 1) return undefined;
      return { at: okTime(isObj(v) ? v.at : v) };
    }),
    external: marks(r.external, (k, v) => (k.indexOf('|') > 0 && typeof v === 'boolean' ? v : undefined)),
  };
}

function storesOf(raw) {
  if (!isObj(raw)) return null;
  const out = { placed: {}, manual: {}, arrange: {} };
  for (const [k, list] of Object.entries(isObj(raw.placed) ? raw.placed : {})) {
    if (!okKey(k)) continue;
    const l = list === null ? null : sanitizePlacedList(list);
    if (l || list === null) out.placed[k] = l;
  }
  for (const [k, rec] of Object.entries(isObj(raw.manual) ? raw.manual : {})) {
    if (okKey(k)) out.manual[k] = rec === null ? null : sanitizeManualRecord(rec);
  }
  for (const [k, arr] of Object.entries(isObj(raw.arrange) ? raw.arrange : {})) {
    if (okKey(k)) out.arrange[k] = arr === null ? null : sanitizeArrangement(arr);
  }
  return Object.keys(out.placed).length || Object.keys(out.manual).length ? out : null;
}

function editingOf(raw) {
  if (!isObj(raw) || !okKey(raw.key)) return null;
  const before = sanitizePlacedList(raw.before);
  const a = okId(raw.a);
  const b = okId(raw.b);
  if (!before || !a || !b) return null;
  return {
    key: raw.key, a, b, label: text(raw.label), scrolled: raw.scrolled === true,
    ck: okKey(raw.ck) ? raw.ck : raw.key, before,
  };
}

function pendingOf(raw) {
  if (!isObj(raw) || !MOVE_KINDS.includes(raw.kind) || !okKey(raw.key)) return null;
  const out = { kind: raw.kind, key: raw.key, returnKey: okKey(raw.returnKey) ? raw.returnKey : raw.key, at: okTime(raw.at) };
  const before = sanitizePlacedList(raw.before);
  if (before && okKey(raw.ck)) {
    out.ck = raw.ck;
    out.before = before;
  } else {
    const stores = storesOf(raw.stores);
    if (!stores) return null;
    out.stores = stores;
  }
  if (raw.kind !== 'cross-area') {
    const a = okId(raw.a);
    const b = okId(raw.b);
    if (a && b) {
      out.a = a;
      out.b = b;
    }
  }
  return out;
}

/** The spatial conflict store repaired. */
export function parseSpatialState(raw) {
  const r = isObj(raw) ? raw : {};
  return {
    ignoredPairs: marks(r.ignoredPairs, (k, v) => (k.split('|').length >= 3 ? { at: okTime(isObj(v) ? v.at : v) } : undefined)),
    editing: editingOf(r.editing),
    pendingMove: pendingOf(r.pendingMove),
  };
}

// ---------------------------------------------------------------- renamed areas

function renameKey(key, renames, removed) {
  for (const k of removed) if (key === k || key.startsWith(`${k}#`)) return null;
  for (const [from, to] of renames) {
    if (key === from || key.startsWith(`${from}#`)) return to + key.slice(from.length);
  }
  return key;
}

function renameMarks(map, renames, removed) {
  const out = {};
  for (const [k, v] of Object.entries(map)) {
    const i = k.indexOf('|');
    const area = renameKey(k.slice(0, i), renames, removed);
    if (area !== null) out[area + k.slice(i)] = v;
  }
  return out;
}

/** Marks follow renumbered areas; marks of removed areas go. Renames apply at once (not in sequence). */
export function renameWarningState(state, { renames = [], removed = [] } = {}) {
  return {
    ignored: renameMarks(state.ignored, renames, removed),
    external: renameMarks(state.external, renames, removed),
  };
}

export function renameSpatialState(state, { renames = [], removed = [] } = {}) {
  const out = { ignoredPairs: renameMarks(state.ignoredPairs, renames, removed), editing: null, pendingMove: null };
  if (state.editing) {
    const key = renameKey(state.editing.key, renames, removed);
    if (key !== null) out.editing = { ...state.editing, key, ck: key };
  }
  const p = state.pendingMove;
  if (p) {
    const key = renameKey(p.key, renames, removed);
    const ret = renameKey(p.returnKey, renames, removed);
    if (key !== null && ret !== null) {
      if (p.before) {
        const ck = renameKey(p.ck, renames, removed);
        if (ck !== null) out.pendingMove = { ...p, key, returnKey: ret, ck };
      } else {
        const stores = {};
        let lost = false;
        for (const f of ['placed', 'manual', 'arrange']) {
          stores[f] = {};
          for (const [k, v] of Object.entries(p.stores[f] || {})) {
            const nk = renameKey(k, renames, removed);
            if (nk === null) lost = true;
            else stores[f][nk] = v;
          }
        }
        if (!lost) out.pendingMove = { ...p, key, returnKey: ret, stores };
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- the season context

/**
 * Container keys of the guided setup's area names: groundN stays, raisedN is the
 * N-th raised bed (bedN), potN the N-th pot counted across the pot groups
 * (potKeys: the single pots' keys in order). Unknown names give null.
 */
export function guidedAreaKey(name, potKeys = []) {
  const s = String(name ?? '');
  let m = /^ground(\d+)$/.exec(s);
  if (m) return `ground${Number(m[1])}`;
  m = /^raised(\d+)$/.exec(s);
  if (m) return `bed${Number(m[1])}`;
  m = /^pot(\d+)$/.exec(s);
  if (m) return potKeys[Number(m[1])] ?? null;
  return null;
}

/**
 * Marks of the season context's crops that spread over the edge: {"key|crop": true}
 * for entries with externalSpread, a concrete area and a crop with a reduced footprint.
 */
export function seasonExternal(context, footprints, potKeys = []) {
  const out = {};
  const crops = isObj(context) && Array.isArray(context.crops) ? context.crops : [];
  for (const c of crops) {
    if (!isObj(c) || !c.externalSpread) continue;
    const id = okId(c.id ?? c.cropId ?? c.crop);
    if (!id || !Object.prototype.hasOwnProperty.call(footprints, id)) continue;
    if (typeof c.area !== 'string' || !c.area || c.area === 'auto') continue;
    const key = guidedAreaKey(c.area, potKeys);
    if (key) out[`${key}|${id}`] = true;
  }
  return out;
}

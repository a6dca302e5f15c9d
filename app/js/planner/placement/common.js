// Plant placement within one growing area: what its modules share.
//
//   records.js      slot tags and the stored records (parse, sanitise, serialise)
//   arrangement.js  area sizes, capacity, marker sizes and the arrangement of plants
//   cells.js        render order, drawn plants, free placement and the brush grid
//   editors.js      the content and arrangement editors of an area
//
// Per-area records, all keyed by container key:
//   manual[key]  {cropId: count}                 hand-set counts (integers >= 1)
//   arrange[key] {mode, segs}                      rows or zones of a bed
//   placed[key]  [{id, fx, fy, visualRadius, slot}] free placement list
// and, keyed by render index, positions[ci] = [{fx, fy}] (the positions last drawn)
// with positionsSig, the plan signature they belong to.
//
// Every position is a fraction 0..1 of the area's planting rectangle: fx across the
// width from the left edge, fy along the length from the top edge.
//
// This module is pure: it works on a placement state object (createPlacementState)
// and on plain records (container records and pot assignments of the plan, crop
// records, the input record). Operations that edit the state change it in place and
// tell the caller what happened; redrawing, saving and scheduling the preview are
// the caller's business.
//
// Many functions take an `env` with whatever of these they need:
//   crops     the crop catalogue: an array of crop records or a Map id -> record
//   selected  the crop selection {cropId: wanted count}
//   inp       the input record ({beds, pots, ...})
//   bedDims   ground-bed sizes {key: {w, l}} in cm
//   lang      interface language (default: the current one)
//   cropName  (crop) -> display name (default: the record's `n`)
//   relIds    (crop, 'companion' | 'avoid') -> crop ids (default: resolved here
//             from the Slovenian names of the catalogue)

// ---------------------------------------------------------------- constants

export const ARRANGE_MODES = Object.freeze(['rows', 'zones-len', 'zones-wid']);
export const NEUTRAL_COLOR = '#5aa84a';
export const DEFAULT_SPACING = 25;
/** Upper bound of one count (manual count, plants of a zone, intercrop plants). */
export const MAX_COUNT = 9999;
/** Upper bound of the rows of one rows segment. */
export const MAX_ROWS = 500;
/** Upper bound of the entries of one free placement list. */
export const MAX_PLACED = 20000;
/** Most cells the planting grid of the brush shows. */
export const BRUSH_MAX_CELLS = 480;
/** Two plants of one crop closer than this share of their spacing are too close. */
export const SPACING_TOLERANCE = 0.94;

export const EPS = 1e-9;
export const FIT_EPS = 0.000001;
export const MAX_NAME = 200;
export const MAX_SLOT = 200;
const BAD_KEYS = new Set(['__proto__', 'constructor', 'prototype']);

// ---------------------------------------------------------------- small helpers

/** Floor that does not lose a whole unit to floating-point error (2.9999999999 -> 3). */
export function floorCount(x) {
  return Math.floor(x + EPS);
}

export function clamp01(v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

export function clamp(v, lo, hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

export function isObj(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

export function okKey(k) {
  return typeof k === 'string' && k !== '' && !BAD_KEYS.has(k);
}

export function hasOwn(o, k) {
  return Object.prototype.hasOwnProperty.call(o, k);
}

/** An integer read from user or stored input, or NaN. */
export function toInt(v) {
  if (typeof v === 'boolean' || v === null || v === undefined) return NaN;
  let n = typeof v === 'number' ? v : Number(String(v).trim());
  if (!Number.isFinite(n)) n = parseInt(String(v), 10);
  if (!Number.isFinite(n)) return NaN;
  return floorCount(n);
}

/** Integer from `v`, at least `min` (NaN gives `min`), at most `max`. */
export function intAtLeast(v, min, max) {
  const n = toInt(v);
  if (!Number.isFinite(n)) return min;
  return clamp(n, min, max);
}

export function positive(v) {
  const n = Number(v);
  return Number.isFinite(n) && n > 0 ? n : 0;
}

export function fmt2(x) {
  return (Math.round(x * 100 + (x >= 0 ? 1e-7 : -1e-7)) / 100).toFixed(2);
}

export function cropMap(crops) {
  if (crops instanceof Map) return crops;
  const m = new Map();
  if (Array.isArray(crops)) for (const c of crops) if (c && typeof c.id === 'string') m.set(c.id, c);
  return m;
}

/** In-row spacing of a crop in cm (25 when missing). */
export function cropSp(crop) {
  return positive(crop && crop.sp) || DEFAULT_SPACING;
}

/** Between-row spacing of a crop in cm (25 when missing). */
export function cropRows(crop) {
  return positive(crop && crop.rows) || DEFAULT_SPACING;
}

/** Standard footprint of one plant in m². */
export function plantArea(crop) {
  return (cropSp(crop) * cropRows(crop)) / 10000;
}

export function nameOf(env, crop, id) {
  if (!crop) return id;
  if (env && typeof env.cropName === 'function') {
    const s = env.cropName(crop);
    if (typeof s === 'string' && s) return s;
  }
  return crop.n || crop.id || id;
}

export function relationIds(env, cmap, crop, field) {
  if (env && typeof env.relIds === 'function') return env.relIds(crop, field) || [];
  const raw = typeof crop[field] === 'string' ? crop[field] : '';
  if (!raw) return [];
  const index = new Map();
  for (const c of cmap.values()) {
    index.set(String(c.id).toLowerCase(), c.id);
    const n = String(c.n || '').toLowerCase().trim();
    if (n) {
      index.set(n, c.id);
      const base = n.split('(')[0].trim();
      if (base && !index.has(base)) index.set(base, c.id);
    }
  }
  const out = [];
  for (const part of raw.split(',')) {
    const s = part.trim().toLowerCase();
    if (!s || s === '-') continue;
    const id = index.get(s);
    if (id) out.push(id);
  }
  return out;
}

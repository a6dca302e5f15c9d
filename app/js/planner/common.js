// Small shared helpers of the planner's pure modules: number reading, counting,
// catalogue access, the per-plant footprint and message lookup. No DOM, no storage.

import { parseNumber, toCount } from '../core/numbers.js';

/** Tolerance added before flooring a quotient, so that 9.45 / 0.315 counts 30, not 29. */
export const COUNT_EPSILON = 1e-9;

/** Smallest footprint (m²) used as a divisor, so that a zero spacing never yields infinite counts. */
export const MIN_PLANT_AREA = 0.0001;

/** Spacing (cm) assumed when a crop record has none. */
export const DEFAULT_SPACING = 25;

/** Root depth (cm) assumed when a crop record has none. */
export const DEFAULT_CROP_DEPTH = 20;

/** Floor of a quotient that is meant to be a whole count; 0 for anything not finite. */
export function floorCount(x) {
  return Number.isFinite(x) ? Math.floor(x + COUNT_EPSILON) : 0;
}

/**
 * Reads a number as every reader of the planner does (core/numbers.js): numbers as
 * they are, text as one plain decimal with a point or a comma ("4,5" is 4.5).
 * Anything else, and anything not finite, gives NaN.
 */
export function parseDecimal(value) {
  return parseNumber(value);
}

/** A length or size: finite and ≥ 0, else 0 (negative sizes are treated as not given). */
export function dimension(value) {
  const n = parseDecimal(value);
  return n > 0 ? n : 0;
}

/** A finite number clamped to ≥ 0; NaN gives 0. */
export function nonNegative(value) {
  const n = parseDecimal(value);
  return n > 0 ? n : 0;
}

/** The whole part of a number read as above (toward zero); NaN when it does not read. */
export function parseInteger(value) {
  const n = parseDecimal(value);
  return Number.isFinite(n) ? Math.trunc(n) : NaN;
}

/** Integer ≥ 1; invalid or smaller values give 1; optionally capped. */
export function countAtLeastOne(value, max = Infinity) {
  const n = parseInteger(value);
  return n >= 1 ? Math.min(n, max) : 1;
}

/** Wanted quantity of a crop: whole part, 0 … 9999 (larger clamped), 0 when not a number. */
export function quantity(value) {
  return toCount(value);
}

/** Positive finite number or 0. */
export function positive(value) {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0;
}

/** Standard footprint of one plant in m²: sp · rows / 10 000 (25 cm for a missing spacing). */
export function pa(crop) {
  return ((positive(crop?.sp) || DEFAULT_SPACING) * (positive(crop?.rows) || DEFAULT_SPACING)) / 10000;
}

/** Footprint used as a divisor: never below MIN_PLANT_AREA. */
export function areaPer(crop) {
  return Math.max(MIN_PLANT_AREA, pa(crop));
}

/** Root depth of a crop in cm (20 when missing). */
export function cropDepth(crop) {
  return positive(crop?.depth) || DEFAULT_CROP_DEPTH;
}

/**
 * Turns the catalogue argument into a lookup id → crop record. Accepted: an array of
 * records, a Map, a plain object keyed by id, or a function (id → record).
 */
export function toLookup(catalogue) {
  if (typeof catalogue === 'function') {
    return (id) => {
      try {
        const c = catalogue(id);
        return c && typeof c === 'object' ? c : undefined;
      } catch {
        return undefined;
      }
    };
  }
  if (catalogue instanceof Map) {
    return (id) => {
      const c = catalogue.get(id);
      return c && typeof c === 'object' ? c : undefined;
    };
  }
  if (Array.isArray(catalogue)) {
    const byId = new Map();
    for (const c of catalogue) {
      if (c && typeof c === 'object' && typeof c.id === 'string' && !byId.has(c.id)) byId.set(c.id, c);
    }
    return (id) => byId.get(id);
  }
  if (catalogue && typeof catalogue === 'object') {
    return (id) => {
      if (typeof id !== 'string' || !Object.prototype.hasOwnProperty.call(catalogue, id)) return undefined;
      const c = catalogue[id];
      return c && typeof c === 'object' ? c : undefined;
    };
  }
  return () => undefined;
}

/**
 * The crop selection as [id, wanted count] pairs in selection order. Accepts a plain
 * object (id → count), a Map, or an array of [id, count] pairs; duplicates keep the first.
 */
export function selectionEntries(selected) {
  let pairs = [];
  if (selected instanceof Map) pairs = [...selected.entries()];
  else if (Array.isArray(selected)) pairs = selected.filter((p) => Array.isArray(p));
  else if (selected && typeof selected === 'object') pairs = Object.entries(selected);
  const seen = new Set();
  const out = [];
  for (const [id, q] of pairs) {
    if (typeof id !== 'string' || !id || seen.has(id)) continue;
    seen.add(id);
    out.push([id, quantity(q)]);
  }
  return out;
}

/** True when a record of counts (crop id → count) has at least one count above 0. */
export function hasPositiveCount(record) {
  if (!record || typeof record !== 'object' || Array.isArray(record)) return false;
  return Object.values(record).some((v) => parseDecimal(v) > 0);
}

/** Looks a message up: the language, then Slovenian, then the key; fills {name} placeholders. */
export function formatMessage(table, lang, key, params) {
  const text = table?.[lang]?.[key] ?? table?.si?.[key] ?? key;
  if (!params) return text;
  return text.replace(/\{(\w+)\}/g, (whole, name) =>
    Object.prototype.hasOwnProperty.call(params, name) ? String(params[name]) : whole,
  );
}

/** Planting rectangle of one pot (cm): rect w × l, square/pyramid a × a, else d × d; each ≥ 1. */
export function basicPotPlantDims(pot) {
  const p = pot || {};
  let w;
  let l;
  if (p.shape === 'rect') {
    w = dimension(p.w);
    l = dimension(p.l);
  } else if (p.shape === 'square' || p.shape === 'pyramid') {
    w = l = dimension(p.a);
  } else {
    w = l = dimension(p.d);
  }
  return { w: Math.max(1, w), l: Math.max(1, l) };
}

/**
 * Marker radius of a plant: a positive preferred radius (clamped 8.5 … 18), else the
 * crop's own visualRadius or iconRadius (same clamp), else 8.5 + 0.10 · √(sp · rows)
 * clamped 9 … 16.
 */
export function basicPlantVisualRadius(crop, preferred) {
  const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
  if (positive(preferred)) return clamp(preferred, 8.5, 18);
  const own = positive(crop?.visualRadius) || positive(crop?.iconRadius);
  if (own) return clamp(own, 8.5, 18);
  const sp = Math.max(2, positive(crop?.sp) || DEFAULT_SPACING);
  const r = Math.max(2, positive(crop?.rows) || sp);
  return clamp(8.5 + 0.1 * Math.sqrt(sp * r), 9, 16);
}

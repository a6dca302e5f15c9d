// The crop selection: crop id → wanted count (0 = the crop fills the free
// space). Every function returns a new map and never changes its argument.

import { currentLang } from '../core/lang.js';
import { toCount } from '../core/numbers.js';
import { cropNameRaw } from './catalogue.js';

export const STARTER_SET = Object.freeze([
  'paradiznik', 'solata', 'korenje', 'redkvica', 'bazilika', 'cebula', 'bucke', 'fizol', 'spinaca', 'jagode',
]);

const isMap = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const validId = (id) => typeof id === 'string' && id !== '';

/**
 * A wanted count: the integer part of a number (or of numeric text, decimal comma
 * too), never below 0 and at most 9999 (a larger count is clamped, as loading
 * does); anything that is not a finite number (NaN, "abc", "", null, Infinity,
 * booleans, objects) is 0.
 */
export function normaliseQty(value) {
  return toCount(value);
}

/**
 * Ticks or unticks a crop. on = true selects it with count 0 (automatic, also
 * when it had a count before), on = false removes it, no `on` flips it.
 */
export function toggleCrop(selected, id, on) {
  const base = isMap(selected) ? selected : {};
  if (!validId(id)) return { ...base };
  const want = on === undefined ? !Object.hasOwn(base, id) : Boolean(on);
  if (want) return { ...base, [id]: 0 };
  const next = { ...base };
  delete next[id];
  return next;
}

/** Sets a crop's wanted count (normalised as normaliseQty); this also selects it. */
export function setQty(selected, id, value) {
  const base = isMap(selected) ? selected : {};
  if (!validId(id)) return { ...base };
  return { ...base, [id]: normaliseQty(value) };
}

/** The empty selection. */
export function clearCrops() {
  return {};
}

/** The starter set, all automatic, in its fixed order; it replaces any previous selection. */
export function suggestCrops() {
  return Object.fromEntries(STARTER_SET.map((id) => [id, 0]));
}

/** A stored selection (`crops` of the plan document) as a valid map: counts normalised, non-text keys dropped. */
export function normaliseSelection(raw) {
  if (!isMap(raw)) return {};
  return Object.fromEntries(Object.entries(raw).filter(([id]) => validId(id)).map(([id, qty]) => [id, normaliseQty(qty)]));
}

/** Drops the ids for which isKnown(id) is false; returns { selected, removed }. */
export function pruneSelection(selected, isKnown) {
  const base = isMap(selected) ? selected : {};
  const kept = [];
  const removed = [];
  for (const [id, qty] of Object.entries(base)) {
    if (isKnown(id)) kept.push([id, qty]);
    else removed.push(id);
  }
  return { selected: Object.fromEntries(kept), removed };
}

/** Lower case without accents (č → c, ë → e, đ → d), for searching. */
export function foldText(value) {
  return String(value ?? '')
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/đ/g, 'd')
    .replace(/ł/g, 'l');
}

/**
 * The crops whose name in `lang` or whose Slovenian name contains the search
 * text; case and accents are ignored, blanks around the text too. An empty
 * search keeps every crop. Order is kept.
 */
export function filterCrops(crops, query, lang = currentLang()) {
  const list = Array.isArray(crops) ? crops : [];
  const q = foldText(query).trim();
  if (!q) return list.slice();
  return list.filter((c) => foldText(cropNameRaw(c, lang)).includes(q) || foldText(c?.n).includes(q));
}

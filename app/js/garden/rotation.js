// Crop rotation: families, recommended successors, a bed's history and the
// editor's records. Pure.

import { isPlainObject } from '../core/helpers.js';

export const FAMILY_CROPS = Object.freeze({
  Solanaceae: ['paradiznik', 'paprika', 'krompir'],
  Cucurbitaceae: ['kumare', 'bucke', 'buca'],
  Brassicaceae: ['zelje', 'brokoli', 'cvetaca', 'rukola', 'redkvica'],
  Fabaceae: ['fizol', 'grah'],
  Apiaceae: ['korenje', 'petersilj', 'kopr', 'zelena'],
  Alliaceae: ['cebula', 'cesen', 'por', 'drobnjak'],
  Asteraceae: ['solata', 'cikorija'],
  Amaranthaceae: ['rdecapesa', 'spinaca', 'blitva'],
  Rosaceae: ['jagode'],
  Lamiaceae: ['bazilika', 'sivka'],
});

export const FAMILIES = Object.freeze([...Object.keys(FAMILY_CROPS), 'Other']);

const DEFAULT_NEXT = Object.freeze(['fizol', 'grah', 'solata', 'korenje', 'cebula']);

export const SUCCESSORS = Object.freeze({
  Solanaceae: ['fizol', 'grah', 'solata', 'korenje', 'cebula'],
  Cucurbitaceae: ['fizol', 'grah', 'solata', 'rdecapesa', 'cebula'],
  Brassicaceae: ['fizol', 'grah', 'korenje', 'cebula', 'solata'],
  Fabaceae: ['paradiznik', 'paprika', 'zelje', 'brokoli', 'buca'],
  Apiaceae: ['fizol', 'grah', 'zelje', 'solata', 'bucke'],
  Alliaceae: ['fizol', 'grah', 'solata', 'korenje', 'rdecapesa'],
  Asteraceae: ['fizol', 'grah', 'paradiznik', 'zelje', 'korenje'],
  Amaranthaceae: ['fizol', 'grah', 'zelje', 'paradiznik', 'cebula'],
});

const BY_CROP = new Map(Object.entries(FAMILY_CROPS).flatMap(([fam, ids]) => ids.map((id) => [id, fam])));

/** The family key of a crop id ("Other" for every crop not in the table). */
export const familyOf = (id) => BY_CROP.get(id) || 'Other';

/** The successors recommended after a crop of this family. */
export const successorsOf = (family) => (Object.prototype.hasOwnProperty.call(SUCCESSORS, family) ? SUCCESSORS[family] : DEFAULT_NEXT);

/** The crop id of a history item ({id, …} or an older record's plain id). */
export const itemId = (item) => (typeof item === 'string' ? item : isPlainObject(item) && typeof item.id === 'string' ? item.id : '');

/** A bed's recorded years, newest first: [{year, ids}]. */
export function bedYears(history, key) {
  const rec = isPlainObject(history) && isPlainObject(history[key]) ? history[key] : {};
  return Object.keys(rec)
    .filter((y) => /^\d{4}$/.test(y) && Array.isArray(rec[y]))
    .sort((a, b) => Number(b) - Number(a))
    .map((year) => ({ year, ids: rec[year].map(itemId).filter(Boolean) }));
}

/**
 * Up to five crops for the next season: the successor lists of the families of the
 * newest year's crops (in their recorded order), joined without repeats.
 */
export function recommendedNext(history, key, limit = 5) {
  const newest = bedYears(history, key)[0];
  if (!newest) return [];
  const out = [];
  for (const id of newest.ids) {
    for (const next of successorsOf(familyOf(id))) {
      if (!out.includes(next)) out.push(next);
      if (out.length >= limit) return out;
    }
  }
  return out;
}

/** The crops the editor shows checked: the stored record of that bed and year, else the bed's current crops. */
export function editorChecked(history, key, year, current = []) {
  const rec = isPlainObject(history) && isPlainObject(history[key]) ? history[key][String(year)] : undefined;
  if (Array.isArray(rec)) return rec.map(itemId).filter(Boolean);
  return [...current];
}

/** A year from the editor's field: a whole number in 2000 … 2100; unreadable gives `fallback`. */
export function cleanYear(value, fallback) {
  const n = typeof value === 'number' ? value : Number(String(value ?? '').trim());
  if (String(value ?? '').trim() === '' || !Number.isFinite(n)) return fallback;
  return Math.min(2100, Math.max(2000, Math.round(n)));
}

/**
 * The record with the history of `key` and `year` replaced by `ids` (in the given
 * order) as items {id, label, family}. labelOf(id) gives the display name.
 */
export function withRecord(adv, { key, year, ids, labelOf }) {
  const history = { ...adv.rotation.history };
  history[key] = {
    ...(isPlainObject(history[key]) ? history[key] : {}),
    [String(year)]: ids.map((id) => ({ id, label: labelOf(id), family: familyOf(id) })),
  };
  return {
    ...adv,
    rotation: { ...adv.rotation, history },
    ui: { ...adv.ui, rotationBed: key, rotationYear: String(year) },
  };
}

// The user's own plant as the own-plant form makes it: the record of the
// catalogue with `custom` true, built from what was entered. Pure.
//
// Spacing, row spacing and depth must be whole centimetres within 1 … 500 after
// rounding (an empty field takes its default): anything else would give plant
// counts that are negative or endless, so the plant is refused.

import { validCm } from '../catalogue/spacing.js';
import { DEFAULT_CROP_COLOR, safeColor } from '../catalogue/crop-art.js';

export const OWN_DEFAULTS = Object.freeze({
  col: DEFAULT_CROP_COLOR, icon: '🌿', sp: 25, rows: 30, depth: 25, water: 2, fert: 'medium', sun: 'polno',
});
export const WATER_RATES = Object.freeze({ 1: 10, 2: 14, 3: 22 });
export const FERT_TEXTS = Object.freeze({
  low: 'nizke — kompost zadošča',
  medium: 'srednje — kompost + občasno dognojevanje',
  high: 'visoke — kompost + redno tekoče gnojilo',
});
export const DEFAULT_CARE = 'Po splošnih priporočilih.';

const months = (v) => [...new Set((Array.isArray(v) ? v : []).map(Number).filter((m) => Number.isInteger(m) && m >= 1 && m <= 12))]
  .sort((a, b) => a - b);
const trimmed = (v) => (typeof v === 'string' ? v.trim() : '');

function cm(value, fallback) {
  if (value === undefined || value === null || String(value).trim() === '') return fallback;
  return validCm(String(value).replace(',', '.'));
}

/** "custom_" + the time in base 36, moved on by 1 ms while taken(id) says the id is in use. */
export function ownPlantId(now, taken = () => false) {
  let ms = Math.floor(Number(now) || 0);
  while (taken(`custom_${ms.toString(36)}`)) ms += 1;
  return `custom_${ms.toString(36)}`;
}

/** The first at most two characters (whole characters, not halves of one). */
export function iconText(value) {
  const t = trimmed(value);
  return t ? [...t].slice(0, 2).join('') : '';
}

/**
 * input: { name, icon, col, sun ('polno' | 'delna senca'), start, sow, harvest (month
 * lists), sp, rows, depth (text or numbers; empty = default), water (1-3), fert ('low' |
 * 'medium' | 'high'), frost, heat (booleans), care, companion, avoid }.
 * Returns { ok: true, record } or { ok: false, error: 'name' | 'sp' | 'rows' | 'depth' }.
 */
export function buildOwnPlant(input, { now = Date.now(), taken = () => false } = {}) {
  const i = input && typeof input === 'object' ? input : {};
  const n = trimmed(i.name);
  if (!n) return { ok: false, error: 'name' };
  const sp = cm(i.sp, OWN_DEFAULTS.sp);
  if (sp === null) return { ok: false, error: 'sp' };
  const rows = cm(i.rows, OWN_DEFAULTS.rows);
  if (rows === null) return { ok: false, error: 'rows' };
  const depth = cm(i.depth, OWN_DEFAULTS.depth);
  if (depth === null) return { ok: false, error: 'depth' };
  const water = [1, 2, 3].includes(Number(i.water)) ? Number(i.water) : OWN_DEFAULTS.water;
  const fert = Object.prototype.hasOwnProperty.call(FERT_TEXTS, i.fert) ? i.fert : OWN_DEFAULTS.fert;
  const start = months(i.start);
  const record = {
    id: ownPlantId(now, taken),
    n,
    col: safeColor(i.col),
    icon: iconText(i.icon) || '🌱',
    start,
    sow: months(i.sow),
    harvest: months(i.harvest),
    sp,
    rows,
    depth,
    water,
    waterRate: WATER_RATES[water],
    sun: i.sun === 'delna senca' ? 'delna senca' : 'polno',
    transplant: start.length > 0,
    fert: FERT_TEXTS[fert],
    care: trimmed(i.care) || DEFAULT_CARE,
    warm: Boolean(i.frost),
    cool: Boolean(i.heat),
    companion: trimmed(i.companion) || '-',
    avoid: trimmed(i.avoid) || '-',
    custom: true,
  };
  return { ok: true, record };
}

const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

/** The addresses of the records that hold a crop: manual contents and free placement lists. */
export function addressesWithCrop(st, cropId) {
  const out = [];
  for (const [key, rec] of Object.entries(isObj(st?.manual) ? st.manual : {})) {
    if (isObj(rec) && Object.prototype.hasOwnProperty.call(rec, cropId)) out.push({ field: 'manual', key });
  }
  for (const [key, list] of Object.entries(isObj(st?.placed) ? st.placed : {})) {
    if (Array.isArray(list) && list.some((p) => p && p.id === cropId)) out.push({ field: 'placed', key });
  }
  return out;
}

/**
 * Takes a crop out of every area's manual contents (an entry left empty goes) and
 * out of every free placement list. Changes `st` in place; → { changed }.
 */
export function removeCropFromAreas(st, cropId) {
  let changed = false;
  for (const { field, key } of addressesWithCrop(st, cropId)) {
    if (field === 'manual') {
      const rec = { ...st.manual[key] };
      delete rec[cropId];
      if (Object.keys(rec).length) st.manual[key] = rec;
      else delete st.manual[key];
    } else {
      st.placed[key] = st.placed[key].filter((p) => !(p && p.id === cropId));
    }
    changed = true;
  }
  return { changed };
}

// The garden areas and the crop selection as the plan document stores them, and
// how a stored value is repaired into the one loading uses. Each function takes
// (storedValue, wholeStoredDocument), never throws and never trusts the stored
// type; the planner registers them as the normalisers of its document fields, so
// each stored field is repaired once, here, and applied as it comes out.
// Pure: no DOM, no storage.
//
// Numbers are read with core's parseNumber (a decimal comma as well as a point).
// Ground fields stay the text the user typed ("4,5"), so the field shows what was
// typed and every reader plans the same 4.5 m.

import { isPlainObject } from '../../core/helpers.js';
import { entries, isStoredId, recordList } from '../../core/document-model.js';
import { parseNumber, toCount, numberIn, intIn } from '../../core/numbers.js';
import { MAX_GRID_AXIS, MAX_POTS_PER_GROUP } from '../layout/layout.js';

/** Raised beds and pot groups a stored document may hold; more are not opened. */
export const MAX_STORED_BEDS = 10000;
export const MAX_STORED_POT_GROUPS = 10000;
/** Bed types kept: as many as a loaded document may carry; more are cut off. */
export const MAX_BED_TYPES = 100;

// Sizes no garden reaches; anything beyond is treated as damaged data.
const MAX_GROUND_M = 10000;
const MAX_CM = 100000;
const MAX_SHORT_TEXT = 64;

const POT_DEFAULTS = Object.freeze({ d: 30, a: 30, w: 40, l: 80, h: 30 });

// Value of a ground control: stored as the control's text, read back as text.
function controlText(value, min, max, fallback, integer = false) {
  const n = parseNumber(value);
  if (!Number.isFinite(n) || n < min || n > max) return fallback;
  if (integer) return String(Math.floor(n));
  return typeof value === 'string' ? value.trim() : String(n);
}

function shortText(value, fallback) {
  return typeof value === 'string' && value && value.length <= MAX_SHORT_TEXT ? value : fallback;
}

/** Contents of one area: crop id → count (whole, 0 … 9999; larger counts clamped); null when empty. */
export function normalizeContents(value) {
  if (!isPlainObject(value)) return null;
  const out = {};
  for (const [id, n] of entries(value)) {
    if (!isStoredId(id) || !Number.isFinite(parseNumber(n))) continue;
    out[id] = toCount(n);
  }
  return Object.keys(out).length ? out : null;
}

/** The crop selection: crop id → wanted count. Ids the catalogue does not know are kept. */
export function normalizeCrops(value) {
  const out = {};
  if (!isPlainObject(value)) return out;
  for (const [id, n] of entries(value)) if (isStoredId(id)) out[id] = toCount(n);
  return out;
}

function normalizeBedTypes(value, raw) {
  const row = (w, l, count) => ({
    w: numberIn(w, 1, MAX_CM, 120),
    l: numberIn(l, 1, MAX_CM, 300),
    count: toCount(count),
  });
  if (Array.isArray(value) && value.length) {
    return recordList(value, MAX_BED_TYPES).map((b) => row(b.w, b.l, b.count));
  }
  if (raw && raw.bedW !== undefined && raw.bedW !== null) return [row(raw.bedW, raw.bedL, raw.bedCount)];
  // An empty list is the user's own choice and stays empty; only a document
  // without the field gets the two starting bed types.
  if (Array.isArray(value)) return [];
  return [{ w: 120, l: 300, count: 2 }, { w: 80, l: 200, count: 2 }];
}

function normalizeBed(b) {
  return {
    kind: 'raised',
    w: numberIn(b.w, 1, MAX_CM, 120),
    l: numberIn(b.l, 1, MAX_CM, 200),
    h: numberIn(b.h, 1, MAX_CM, 40),
    content: normalizeContents(b.content),
    arr: isPlainObject(b.arr) ? b.arr : null,
  };
}

function normalizePot(p) {
  const c = Math.min(MAX_POTS_PER_GROUP, intIn(p.c, 1, Infinity, 1));
  let contents = null;
  if (isPlainObject(p.contents)) {
    contents = {};
    for (const [i, v] of entries(p.contents)) {
      const idx = intIn(i, 0, c - 1, NaN);
      const box = normalizeContents(v);
      if (Number.isFinite(idx) && String(idx) === i && box) contents[i] = box;
    }
    if (!Object.keys(contents).length) contents = null;
  }
  const out = {
    shape: shortText(p.shape, 'round'),
    material: shortText(p.material, 'plastika'),
    c,
    content: normalizeContents(p.content),
    contents,
  };
  for (const [k, def] of Object.entries(POT_DEFAULTS)) out[k] = numberIn(p[k], 1, MAX_CM, def);
  return out;
}

const onlyKeys = (re, repair) => (v) => {
  const out = {};
  if (!isPlainObject(v)) return out;
  for (const [k, box] of entries(v)) {
    const c = re.test(k) ? repair(box) : null;
    if (c) out[k] = c;
  }
  return out;
};

/** How many items a stored list holds beyond what loading opens: { stored, kept } or null. */
export function overLimit(value, max) {
  return Array.isArray(value) && value.length > max ? { stored: value.length, kept: max } : null;
}

/** field → normaliser(storedValue, wholeStoredDocument) of the planner's area fields. */
export const AREA_NORMALIZERS = Object.freeze({
  groundW: (v) => controlText(v, 0, MAX_GROUND_M, '4'),
  groundL: (v) => controlText(v, 0, MAX_GROUND_M, '5'),
  groundMode: (v) => (['none', 'grid', 'auto'].includes(v) ? v : 'grid'),
  groundCols: (v) => controlText(v, 1, MAX_GRID_AXIS, '1', true),
  groundRows: (v) => controlText(v, 1, MAX_GRID_AXIS, '1', true),
  groundPathX: (v, raw) => controlText(v, 0, MAX_CM, controlText(raw?.groundPath, 0, MAX_CM, '40')),
  groundPathY: (v, raw) => controlText(v, 0, MAX_CM, controlText(raw?.groundPath, 0, MAX_CM, '40')),
  bedTypes: normalizeBedTypes,
  groundContent: onlyKeys(/^(ground|z)\d+$/, normalizeContents),
  groundArr: onlyKeys(/^(ground|z)\d+$/, (arr) => (isPlainObject(arr) ? arr : null)),
  beds: (v) => recordList(v, MAX_STORED_BEDS).filter((b) => b.kind !== 'ground').map(normalizeBed),
  pots: (v) => recordList(v, MAX_STORED_POT_GROUPS).map(normalizePot),
  crops: normalizeCrops,
});

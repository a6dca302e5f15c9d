// The plan document: its fields, their load order and how a stored value is
// repaired into a usable one. Pure (no DOM, no storage): loading, the defaults
// table and the older formats are tested in Node from here.
//
// Every normaliser takes (storedValue, wholeStoredDocument) and returns the
// value loading uses; it never throws and never trusts the stored type.

import { isPlainObject } from './helpers.js';
import { isSupportedLang } from './lang.js';
import { parseNumber, numberIn, intIn } from './numbers.js';
import { VERSION } from './version.js';

export const LS_KEY = 'vrtniPlaner_v1';
export const APP_VERSION = VERSION;
export const TEMPLATE_LIBRARY_KEY = 'brinel_my_templates_v1647';
export const PLANNER_FIX_VERSION = '1.6.3.2';

// Base fields in the order the gathered document lists them.
export const BASE_FIELDS = Object.freeze([
  'version', 'lang', 'postal', 'region', 'regionState',
  'groundW', 'groundL', 'groundMode', 'groundCols', 'groundRows', 'groundPathX', 'groundPathY',
  'bedTypes', 'groundContent', 'groundArr', 'beds', 'pots',
  'crops', 'customCrops', 'diary', 'reminders', 'tips',
  'positions', 'positionsSig', 'placed', 'avGroundSpatial', 'layoutZoom', 'plannerBrush',
  'designPlot', 'designZones', 'dzSeq', 'designObjects', 'doSeq', 'designToPlanner', 'designZoom',
  'myTemplateLibrary',
]);

// Fields of later features, gathered after the base fields in this order.
export const EXTENSION_FIELDS = Object.freeze([
  'avRaisedSpatial', 'avPlannerFixVersion',
  'cropSpacingOverrides', 'cropSpacingRecommendations',
  'cropLibraryGroups',
]);

// Read on load, never written.
export const LEGACY_FIELDS = Object.freeze(['bedW', 'bedL', 'bedCount', 'groundPath']);

// Step of the load sequence in which each field is applied. Fields of one step
// are applied in BASE_FIELDS order; a field without a step is applied last.
export const LOAD_STEP = Object.freeze({
  myTemplateLibrary: 2,
  lang: 3,
  region: 4, regionState: 4,
  layoutZoom: 5,
  groundW: 6, groundL: 6, groundMode: 6, groundCols: 6, groundRows: 6, groundPathX: 6, groundPathY: 6,
  bedTypes: 8,
  customCrops: 10,
  diary: 11, reminders: 11, tips: 11,
  beds: 12,
  groundContent: 13, groundArr: 13,
  pots: 14,
  crops: 15,
  postal: 16,
  positions: 18, positionsSig: 18, placed: 18, avGroundSpatial: 18, plannerBrush: 18,
  designPlot: 19, designZones: 19, dzSeq: 19, designObjects: 19, doSeq: 19, designToPlanner: 19, designZoom: 19,
  avRaisedSpatial: 21, avPlannerFixVersion: 21, cropSpacingOverrides: 21, cropSpacingRecommendations: 21,
  cropLibraryGroups: 21,
  version: 99,
});

// ---------------------------------------------------------------------------
// Value repair
//
// Core repairs only the fields that have no feature of their own yet (zoom,
// brush, extension records; the site plan's repair here serves a program
// without the designer, which owns those fields). The garden's own fields — location,
// areas, selection, placement, journal — are repaired by their owners through
// registerDocField(key, { normalize }). A field with no repair at all is
// passed through as it was stored.

// Sizes no garden reaches; anything beyond is treated as damaged data.
const MAX_GROUND_M = 10000;
const MAX_LIST = 10000;
const MAX_SHORT_TEXT = 64;

/** Longest id (crop, plant, record) accepted from a stored document. */
export const MAX_ID = 200;

export const FORBIDDEN_KEYS = new Set(['__proto__', 'prototype', 'constructor']);

/** A usable stored id: non-empty text of at most MAX_ID characters, not a prototype key. */
export function isStoredId(id) {
  return typeof id === 'string' && id.length > 0 && id.length <= MAX_ID && !FORBIDDEN_KEYS.has(id);
}

// A number given as a number or as the text of an input control; NaN otherwise.
export function toNumber(value) {
  return parseNumber(value);
}

/** [key, value] pairs of a stored map, prototype keys left out. */
export function entries(obj) {
  return Object.keys(obj).filter((k) => !FORBIDDEN_KEYS.has(k)).map((k) => [k, obj[k]]);
}

// A list of plain records, other items dropped.
export function recordList(value, max = MAX_LIST) {
  if (!Array.isArray(value)) return [];
  return value.slice(0, max).filter(isPlainObject);
}

// A map of plain records (id → record), other entries and unusable ids dropped.
function recordMap(value, valueOk = isPlainObject) {
  if (!isPlainObject(value)) return {};
  const out = {};
  for (const [k, v] of entries(value)) if (isStoredId(k) && valueOk(v)) out[k] = v;
  return out;
}

const finite = (v) => typeof v === 'number' && Number.isFinite(v);

// Version texts compared part by part as numbers ("1.10.50" > "1.9.2").
// → negative, 0 or positive; text that is no version counts as older.
export function compareVersions(a, b) {
  const parts = (v) => (typeof v === 'string' && /^\d+(\.\d+){0,5}$/.test(v) ? v.split('.').map(Number) : null);
  const pa = parts(a);
  const pb = parts(b);
  if (!pa || !pb) return pa ? 1 : pb ? -1 : 0;
  for (let i = 0; i < Math.max(pa.length, pb.length); i += 1) {
    const d = (pa[i] || 0) - (pb[i] || 0);
    if (d) return d;
  }
  return 0;
}

// field → normaliser(storedValue, wholeStoredDocument)
export const NORMALIZERS = Object.freeze({
  // The version of a document written by a newer program is kept, so that an
  // older program never claims it; anything else is this program's.
  version: (v) => (compareVersions(v, APP_VERSION) > 0 ? v : APP_VERSION),
  lang: (v) => (isSupportedLang(v) ? v : null),
  customCrops: (v) => recordList(v).filter((c) => isStoredId(c.id)),
  avGroundSpatial: (v) =>
    isPlainObject(v)
      ? { ...v, active: v.active === true, beds: isPlainObject(v.beds) ? v.beds : {} }
      : { active: false, beds: {} },
  layoutZoom: (v) => (finite(v) && v >= 0.6 && v <= 2.6 ? v : 1),
  plannerBrush: (v) => {
    const b = isPlainObject(v) ? v : {};
    return {
      mode: ['off', 'plant', 'erase'].includes(b.mode) ? b.mode : 'off',
      cropId: typeof b.cropId === 'string' && b.cropId.length <= MAX_SHORT_TEXT ? b.cropId : null,
    };
  },
  designPlot: (v) => {
    const p = isPlainObject(v) ? v : {};
    return { w: numberIn(p.w, 0.1, MAX_GROUND_M, 8), l: numberIn(p.l, 0.1, MAX_GROUND_M, 6) };
  },
  designZones: (v) => recordList(v),
  dzSeq: (v) => (finite(v) ? intIn(v, 1, 1e9, 1) : 1),
  designObjects: (v) => recordList(v),
  doSeq: (v) => (finite(v) ? intIn(v, 1, 1e9, 1) : 1),
  designToPlanner: (v) => v === true,
  designZoom: (v) => (finite(v) && v >= 0.5 && v <= 2.5 ? v : 1),
  myTemplateLibrary: (v) => (isPlainObject(v) ? v : null),
  avRaisedSpatial: (v) => recordMap(v),
  avPlannerFixVersion: () => PLANNER_FIX_VERSION,
  cropSpacingOverrides: (v) => recordMap(v),
  cropSpacingRecommendations: (v) => recordMap(v),
  cropLibraryGroups: (v) => {
    const out = {};
    if (!isPlainObject(v)) return out;
    for (const [id, list] of entries(v)) {
      if (isStoredId(id) && Array.isArray(list)) out[id] = list.filter((g) => typeof g === 'string' && g.length <= MAX_SHORT_TEXT);
    }
    return out;
  },
});

// The stored document as loading uses it: every known field repaired (by its
// owner's normaliser, else core's) or passed through as stored.
export function normalizeDocument(raw, normalizers = NORMALIZERS) {
  const src = isPlainObject(raw) ? raw : {};
  const out = {};
  for (const key of [...BASE_FIELDS, ...EXTENSION_FIELDS, ...Object.keys(normalizers)]) {
    if (Object.prototype.hasOwnProperty.call(out, key)) continue;
    const fn = normalizers[key] || NORMALIZERS[key];
    const stored = Object.prototype.hasOwnProperty.call(src, key) ? src[key] : undefined;
    if (!fn) {
      out[key] = stored;
      continue;
    }
    try {
      out[key] = fn(stored, src);
    } catch {
      try {
        out[key] = fn(undefined, {});
      } catch {
        out[key] = undefined;
      }
    }
  }
  return out;
}

// What a start without a stored document shows: postal 1000, an empty ground
// garden without division, paths of 40 cm, no bed types, areas or crops.
export const EMPTY_START = Object.freeze({
  postal: '1000',
  groundW: '0',
  groundL: '0',
  groundMode: 'none',
  groundCols: '1',
  groundRows: '1',
  groundPathX: '40',
  groundPathY: '40',
  bedTypes: [],
});

export function emptyStartDocument(normalizers = NORMALIZERS) {
  const doc = normalizeDocument({}, normalizers);
  for (const [k, v] of Object.entries(EMPTY_START)) doc[k] = Array.isArray(v) ? [...v] : v;
  return doc;
}

// Fields in load order: by step, then by their place in the document.
export function loadOrder(keys) {
  const place = new Map([...BASE_FIELDS, ...EXTENSION_FIELDS].map((k, i) => [k, i]));
  return [...keys].sort((a, b) => {
    const sa = LOAD_STEP[a] ?? 50;
    const sb = LOAD_STEP[b] ?? 50;
    if (sa !== sb) return sa - sb;
    return (place.get(a) ?? 1e6) - (place.get(b) ?? 1e6);
  });
}

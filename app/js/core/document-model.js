// The plan document: its fields, their load order and how a stored value is
// repaired into a usable one. Pure (no DOM, no storage): loading, the defaults
// table and the older formats are tested in Node from here.
//
// Every normaliser takes (storedValue, wholeStoredDocument) and returns the
// value loading uses; it never throws and never trusts the stored type.

import { isPlainObject } from './helpers.js';
import { isSupportedLang } from './lang.js';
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

// Longest text accepted where a number is expected ("12.5", "0.75").
const MAX_NUMBER_TEXT = 32;
// Sizes no garden reaches; anything beyond is treated as damaged data.
const MAX_GROUND_M = 10000;
const MAX_GRID = 200;
const MAX_CM = 100000;
const MAX_COUNT = 9999;
const MAX_POTS_PER_GROUP = 1000;
const MAX_LIST = 10000;
const MAX_SHORT_TEXT = 64;
const MAX_SIGNATURE = 200000;

const FORBIDDEN_KEYS = new Set(['__proto__', 'prototype', 'constructor']);

// A number given as a number or as the text of an input control; NaN otherwise.
export function toNumber(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? value : NaN;
  if (typeof value !== 'string') return NaN;
  const s = value.trim();
  if (!s || s.length > MAX_NUMBER_TEXT) return NaN;
  const n = Number(s.replace(',', '.'));
  return Number.isFinite(n) ? n : NaN;
}

function numberIn(value, min, max, fallback) {
  const n = toNumber(value);
  return Number.isFinite(n) && n >= min && n <= max ? n : fallback;
}

function intIn(value, min, max, fallback) {
  const n = toNumber(value);
  return Number.isFinite(n) && n >= min && n <= max ? Math.floor(n) : fallback;
}

// Value of an input control: stored as the control's text, read back as text.
function controlText(value, min, max, fallback, integer = false) {
  const n = toNumber(value);
  if (!Number.isFinite(n) || n < min || n > max) return fallback;
  if (integer) return String(Math.floor(n));
  return typeof value === 'string' ? value.trim() : String(n);
}

function shortText(value, fallback) {
  return typeof value === 'string' && value.length <= MAX_SHORT_TEXT ? value : fallback;
}

function entries(obj) {
  return Object.keys(obj).filter((k) => !FORBIDDEN_KEYS.has(k)).map((k) => [k, obj[k]]);
}

// A list of plain records, other items dropped.
function recordList(value) {
  if (!Array.isArray(value)) return [];
  return value.slice(0, MAX_LIST).filter(isPlainObject);
}

// A map of plain records (key → record), other entries dropped.
function recordMap(value, valueOk = isPlainObject) {
  if (!isPlainObject(value)) return {};
  const out = {};
  for (const [k, v] of entries(value)) if (valueOk(v)) out[k] = v;
  return out;
}

// Contents of one area: crop id → count (whole number ≥ 0).
export function normalizeContents(value) {
  if (!isPlainObject(value)) return null;
  const out = {};
  for (const [id, n] of entries(value)) {
    const count = intIn(n, 0, MAX_COUNT, NaN);
    if (id && Number.isFinite(count)) out[id] = count;
  }
  return Object.keys(out).length ? out : null;
}

// Region codes of the Slovenian region table and the zone each one falls in
// (by its month offset); the location feature takes these fields over.
const DEFAULT_REGION_ZONES = Object.freeze({ 1: 'cont', 2: 'cont', 3: 'cont', 4: 'mount', 5: 'coast', 6: 'coast', 8: 'cont', 9: 'cont' });
const ZONE_KEYS = ['cont', 'coast', 'mount'];
const isRegionCode = (v) => typeof v === 'string' && Object.prototype.hasOwnProperty.call(DEFAULT_REGION_ZONES, v);
const isZoneKey = (v) => typeof v === 'string' && ZONE_KEYS.includes(v);

const POT_DEFAULTS = Object.freeze({ d: 30, a: 30, w: 40, l: 80, h: 30 });

function normalizeBedTypes(value, raw) {
  const row = (w, l, count) => ({
    w: numberIn(w, 1, MAX_CM, 120),
    l: numberIn(l, 1, MAX_CM, 300),
    count: intIn(count, 0, MAX_COUNT, 0),
  });
  if (Array.isArray(value) && value.length) {
    return value.slice(0, 100).filter(isPlainObject).map((b) => row(b.w, b.l, b.count));
  }
  if (raw && raw.bedW !== undefined && raw.bedW !== null) return [row(raw.bedW, raw.bedL, raw.bedCount)];
  // An empty list is the user's own choice and stays empty; only a document
  // without the field gets the two starting bed types.
  if (Array.isArray(value)) return [];
  return [{ w: 120, l: 300, count: 2 }, { w: 80, l: 200, count: 2 }];
}

function normalizeBed(b) {
  return {
    ...b,
    kind: 'raised',
    w: numberIn(b.w, 1, MAX_CM, 120),
    l: numberIn(b.l, 1, MAX_CM, 200),
    h: numberIn(b.h, 1, MAX_CM, 40),
    content: normalizeContents(b.content),
    arr: isPlainObject(b.arr) ? b.arr : null,
  };
}

function normalizePot(p) {
  const c = intIn(p.c, 1, MAX_POTS_PER_GROUP, 1);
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
    ...p,
    shape: shortText(p.shape, 'round') || 'round',
    material: shortText(p.material, 'plastika') || 'plastika',
    c,
    content: normalizeContents(p.content),
    contents,
  };
  for (const [k, def] of Object.entries(POT_DEFAULTS)) out[k] = numberIn(p[k], 1, MAX_CM, def);
  return out;
}

const finite = (v) => typeof v === 'number' && Number.isFinite(v);

// field → normaliser(storedValue, wholeStoredDocument)
export const NORMALIZERS = Object.freeze({
  version: () => APP_VERSION,
  lang: (v) => (isSupportedLang(v) ? v : null),
  // null: the postal control keeps its value
  postal: (v) => (typeof v === 'string' && v.trim() && v.trim().length <= 4 ? v.trim() : null),
  region: (v) => (typeof v === 'string' && v.length <= 16 ? v : ''),
  regionState: (v, raw) => {
    const state = isPlainObject(v) ? v : {};
    const region = raw?.region;
    const si = isRegionCode(state.si) ? state.si : isRegionCode(region) ? region : '1';
    const generic = isZoneKey(state.generic) ? state.generic : isZoneKey(region) ? region : DEFAULT_REGION_ZONES[si];
    return { si, generic };
  },
  groundW: (v) => controlText(v, 0, MAX_GROUND_M, '4'),
  groundL: (v) => controlText(v, 0, MAX_GROUND_M, '5'),
  groundMode: (v) => (['none', 'grid', 'auto'].includes(v) ? v : 'grid'),
  groundCols: (v) => controlText(v, 1, MAX_GRID, '1', true),
  groundRows: (v) => controlText(v, 1, MAX_GRID, '1', true),
  groundPathX: (v, raw) => controlText(v, 0, MAX_CM, controlText(raw?.groundPath, 0, MAX_CM, '40')),
  groundPathY: (v, raw) => controlText(v, 0, MAX_CM, controlText(raw?.groundPath, 0, MAX_CM, '40')),
  bedTypes: normalizeBedTypes,
  groundContent: (v) => {
    const out = {};
    if (!isPlainObject(v)) return out;
    for (const [k, box] of entries(v)) {
      const c = /^(ground|z)\d+$/.test(k) ? normalizeContents(box) : null;
      if (c) out[k] = c;
    }
    return out;
  },
  groundArr: (v) => {
    const out = {};
    if (!isPlainObject(v)) return out;
    for (const [k, arr] of entries(v)) if (/^ground\d+$/.test(k) && isPlainObject(arr)) out[k] = arr;
    return out;
  },
  beds: (v) => recordList(v).filter((b) => b.kind !== 'ground').map(normalizeBed),
  pots: (v) => recordList(v).map(normalizePot),
  crops: (v) => {
    const out = {};
    if (!isPlainObject(v)) return out;
    for (const [id, n] of entries(v)) if (id) out[id] = intIn(n, 0, MAX_COUNT, 0);
    return out;
  },
  customCrops: (v) => recordList(v).filter((c) => typeof c.id === 'string' && c.id),
  diary: recordList,
  reminders: recordList,
  tips: recordList,
  positions: (v) => recordMap(v, Array.isArray),
  positionsSig: (v) => (typeof v === 'string' && v.length <= MAX_SIGNATURE ? v : ''),
  placed: (v) => {
    const out = {};
    if (!isPlainObject(v)) return out;
    for (const [k, list] of entries(v)) {
      if (!Array.isArray(list)) continue;
      out[k] = list.slice(0, MAX_LIST).filter((p) => isPlainObject(p) && finite(p.fx) && finite(p.fy));
    }
    return out;
  },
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
  designZones: recordList,
  dzSeq: (v) => (finite(v) ? intIn(v, 1, 1e9, 1) : 1),
  designObjects: recordList,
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
      if (Array.isArray(list)) out[id] = list.filter((g) => typeof g === 'string' && g.length <= MAX_SHORT_TEXT);
    }
    return out;
  },
});

// The stored document as loading uses it: every known field repaired or
// defaulted. `normalizers` lets a feature replace the repair of its own fields.
export function normalizeDocument(raw, normalizers = NORMALIZERS) {
  const src = isPlainObject(raw) ? raw : {};
  const out = {};
  for (const key of [...BASE_FIELDS, ...EXTENSION_FIELDS, ...Object.keys(normalizers)]) {
    if (Object.prototype.hasOwnProperty.call(out, key)) continue;
    const fn = normalizers[key] || NORMALIZERS[key];
    if (!fn) continue;
    const stored = Object.prototype.hasOwnProperty.call(src, key) ? src[key] : undefined;
    try {
      out[key] = fn(stored, src);
    } catch {
      out[key] = (NORMALIZERS[key] || (() => undefined))(undefined, {});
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

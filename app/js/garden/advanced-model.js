// The advanced store's record (storage key "brinel_advanced_v130"): its repair on
// load and its re-keying when the planner renumbers its beds. Pure.
//
//   {
//     version        "v" + the program version, set on every load
//     succession     [{id, cropId, bedKey, bedLabel, start, interval, runs}]  sowing series
//     rotation       {history: {bedKey: {"2026": [{id, label, family} | "cropId"]}}}
//     irrigation     {sources: [{id, name, type, capacity, flow}],
//                     zones: [{id, name, sourceId, method, beds, days}]}
//     diagnostics    [...]   owned by the Pro tab; kept as stored
//     growth         [...]   owned by the Pro tab; kept as stored
//     ui             {proSection, rotationBed?, rotationYear?, ...}   stored values win
//   }
//
// Other top-level fields are not kept. Lists and records are repaired element by
// element: what cannot be a record is dropped, fields of the wrong kind take their
// defaults, numbers are brought into their ranges.

import { isPlainObject, parseLocalDate } from '../core/helpers.js';
import { parseNumber } from '../core/numbers.js';
import { VERSION } from '../core/version.js';

export const ADVANCED_VERSION = `v${VERSION}`;
export const SOURCE_TYPES = Object.freeze(['tap', 'well', 'rain']);
export const METHODS = Object.freeze(['drip', 'hose', 'manual']);
export const DEFAULT_SOURCE = Object.freeze({ id: 'src-tap', name: 'Vodovod', type: 'tap', capacity: 0, flow: 12 });

// The ranges the forms offer; stored and typed values are brought into them.
export const INTERVAL = Object.freeze({ min: 1, max: 12, fallback: 2 });
export const RUNS = Object.freeze({ min: 1, max: 20, fallback: 4 });
export const MIN_FLOW = 0.1;

// Longest text kept in a name, label or id field (longer text is cut).
const MAX_TEXT = 200;

const text = (v) => (typeof v === 'string' ? v.slice(0, MAX_TEXT) : typeof v === 'number' && Number.isFinite(v) ? String(v) : '');
const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

/**
 * A whole number from a typed or stored value in [min, max]: unreadable or 0 gives
 * `fallback`, anything else is rounded and clamped (−3 → min, 40 → max).
 */
export function clampedCount(value, { min, max, fallback }) {
  const n = parseNumber(value);
  if (!Number.isFinite(n) || n === 0) return fallback;
  return Math.min(max, Math.max(min, Math.round(n)));
}

export const parseInterval = (v) => clampedCount(v, INTERVAL);
export const parseRuns = (v) => clampedCount(v, RUNS);

/** 'YYYY-MM-DD' of a real calendar date, else ''. */
export function cleanDay(value) {
  if (typeof value !== 'string') return '';
  const s = value.trim().slice(0, 10);
  return /^\d{4}-\d{2}-\d{2}$/.test(s) && parseLocalDate(s) ? s : '';
}

export function normalizeSeries(raw) {
  if (!isPlainObject(raw)) return null;
  return {
    ...raw,
    id: text(raw.id),
    cropId: text(raw.cropId),
    bedKey: text(raw.bedKey),
    bedLabel: text(raw.bedLabel),
    start: cleanDay(raw.start),
    interval: parseInterval(raw.interval),
    runs: parseRuns(raw.runs),
  };
}

// A history item: {id, label, family}, or an older record's plain crop id.
function normalizeItem(raw) {
  if (typeof raw === 'string') return raw ? raw.slice(0, MAX_TEXT) : null;
  if (!isPlainObject(raw) || typeof raw.id !== 'string' || !raw.id) return null;
  return { id: raw.id.slice(0, MAX_TEXT), label: text(raw.label), family: text(raw.family) };
}

export function normalizeHistory(raw) {
  const out = {};
  if (!isPlainObject(raw)) return out;
  for (const key of Object.keys(raw)) {
    const years = raw[key];
    if (!key || !isPlainObject(years)) continue;
    const rec = {};
    for (const year of Object.keys(years)) {
      if (!/^\d{4}$/.test(year) || !Array.isArray(years[year])) continue;
      rec[year] = years[year].map(normalizeItem).filter(Boolean);
    }
    out[key] = rec;
  }
  return out;
}

function number(v, fallback) {
  const n = parseNumber(v);
  return Number.isFinite(n) ? n : fallback;
}

export function normalizeSource(raw, index = 0) {
  if (!isPlainObject(raw)) return null;
  return {
    id: text(raw.id) || `src-${index}`,
    name: text(raw.name),
    type: SOURCE_TYPES.includes(raw.type) ? raw.type : 'tap',
    capacity: Math.max(0, number(raw.capacity, 0)),
    flow: Math.max(MIN_FLOW, number(raw.flow, MIN_FLOW)),
  };
}

/** Weekday indices 0 (Monday) … 6 (Sunday), each once, in week order. */
export function cleanDays(list) {
  const set = new Set();
  for (const d of Array.isArray(list) ? list : []) {
    const n = parseNumber(d);
    if (Number.isInteger(n) && n >= 0 && n <= 6) set.add(n);
  }
  return [...set].sort((a, b) => a - b);
}

/** Bed keys, each once, in the given order. */
export function cleanKeys(list) {
  const out = [];
  for (const k of Array.isArray(list) ? list : []) if (typeof k === 'string' && k && !out.includes(k)) out.push(k);
  return out;
}

export function normalizeZone(raw, index = 0) {
  if (!isPlainObject(raw)) return null;
  return {
    id: text(raw.id) || `zone-${index}`,
    name: text(raw.name),
    sourceId: text(raw.sourceId),
    method: METHODS.includes(raw.method) ? raw.method : 'drip',
    beds: cleanKeys(raw.beds),
    days: cleanDays(raw.days),
  };
}

const listOf = (v, fn) => (Array.isArray(v) ? v.map((x, i) => fn(x, i)).filter(Boolean) : []);

/** The record of a fresh start. */
export function defaultAdvanced() {
  return mergeAdvanced(undefined);
}

/**
 * The repaired record of whatever was stored (missing, unreadable or of the wrong
 * kind counts as {}). Never throws.
 */
export function mergeAdvanced(raw) {
  const s = isPlainObject(raw) ? raw : {};
  const rotation = isPlainObject(s.rotation) ? s.rotation : {};
  const irrigation = isPlainObject(s.irrigation) ? s.irrigation : {};
  let sources = listOf(irrigation.sources, normalizeSource);
  if (!sources.length) sources = [{ ...DEFAULT_SOURCE }];
  const ui = { proSection: 'diagnostics' };
  if (isPlainObject(s.ui)) for (const k of Object.keys(s.ui)) ui[k] = s.ui[k];
  return {
    version: ADVANCED_VERSION,
    succession: listOf(s.succession, normalizeSeries),
    rotation: { history: normalizeHistory(rotation.history) },
    irrigation: { sources, zones: listOf(irrigation.zones, normalizeZone) },
    diagnostics: Array.isArray(s.diagnostics) ? s.diagnostics : [],
    growth: Array.isArray(s.growth) ? s.growth : [],
    ui,
  };
}

// ---------------------------------------------------------------------------
// Re-keying

/**
 * A key mapper for a renumbering ({renames: [[old, new]], removed: [old]}): an old
 * key → its new key, or null when its bed was removed. Keys of single pots follow
 * their group ("pot2#1" → "pot1#1").
 */
export function keyMapper({ renames = [], removed = [] } = {}) {
  const gone = new Set(Array.isArray(removed) ? removed : []);
  const map = new Map(Array.isArray(renames) ? renames.filter((r) => Array.isArray(r) && r.length === 2) : []);
  return (key) => {
    const k = String(key);
    const hash = k.indexOf('#');
    const base = hash > 0 ? k.slice(0, hash) : k;
    if (gone.has(base)) return null;
    return map.has(base) ? map.get(base) + k.slice(base.length) : k;
  };
}

/**
 * The record with every bed key renamed: rotation history and zone beds follow
 * their bed, those of a removed bed go; a series of a removed bed keeps its label
 * and gets bedKey "". The rotation editor's remembered bed follows too (forgotten
 * when removed). Returns the same record when nothing changed.
 */
export function rekeyAdvanced(adv, change) {
  const to = keyMapper(change);
  let changed = false;
  const history = {};
  const oldHistory = adv.rotation.history;
  // renamed keys first win over a stale key of the same name
  for (const key of Object.keys(oldHistory)) {
    const next = to(key);
    if (next !== key) changed = true;
    if (next === null) continue;
    if (!own(history, next) || next !== key) history[next] = oldHistory[key];
  }
  const succession = adv.succession.map((s) => {
    if (!s.bedKey) return s;
    const next = to(s.bedKey);
    if (next === s.bedKey) return s;
    changed = true;
    return { ...s, bedKey: next ?? '' };
  });
  const zones = adv.irrigation.zones.map((z) => {
    const beds = cleanKeys(z.beds.map(to).filter((k) => k !== null));
    if (beds.length === z.beds.length && beds.every((k, i) => k === z.beds[i])) return z;
    changed = true;
    return { ...z, beds };
  });
  let ui = adv.ui;
  if (typeof ui.rotationBed === 'string' && ui.rotationBed) {
    const next = to(ui.rotationBed);
    if (next !== ui.rotationBed) {
      changed = true;
      ui = { ...ui };
      if (next === null) delete ui.rotationBed;
      else ui.rotationBed = next;
    }
  }
  if (!changed) return adv;
  return {
    ...adv,
    ui,
    succession,
    rotation: { ...adv.rotation, history },
    irrigation: { ...adv.irrigation, zones },
  };
}

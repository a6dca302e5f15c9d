// Sun exposure and layers of the site plan: where north is, which layer groups
// are shown, the observed sun per planting zone and what it means for the
// zone's crops, the path access check, shade-casting obstacles, the overlay's
// geometry and three small site-plan templates. Sun exposure is what the user
// observed; nothing here simulates shade. Pure: the `smart` section of the
// future record, the site plan's zones and the catalogue come in as arguments.
//
//   normalizeNorth(deg, fallback)   whole degrees 0 … 359
//   cleanSmart(raw)                 a stored section repaired
//   layerOf(zone) / zoneShown(zone, layers) / objectsShown(layers)
//   exposureOf(smart, id) / setExposure(smart, id, field, value)
//   plantingZones(zones, areaWord)  [{id, label, area, zone}]
//   sunStatus(entry, cropIds, findCrop)   {key, tone}
//   accessCheck(zones)              {state: 'none' | 'no_paths' | 'ok' | 'warn', far}
//   makeObstacle(input, {plot, now, random})  → {obstacle, adjusted}
//   northMarker(width) / obstacleBox(o, S)
//   templatePlan(name, labels) / clearExposure(smart) / rekeyExposure(smart, change)

import { isPlainObject } from '../core/helpers.js';
import { parseNumber } from '../core/numbers.js';

export const LAYER_KEYS = Object.freeze(['productive', 'paths', 'water', 'objects', 'landscape', 'obstacles']);
export const LEVELS = Object.freeze(['full', 'part', 'shade']);
export const TIMES = Object.freeze(['morning', 'midday', 'afternoon']);
export const OBSTACLE_TYPES = Object.freeze(['house', 'wall', 'fence']);
export const OBSTACLE_FILL = Object.freeze({ house: '#d9d5cc', wall: '#c9c5bd', fence: '#d7d8c8' });
export const OBSTACLE_DEFAULTS = Object.freeze({ h: 2.5, w: 2, l: 0.25 });
export const OBSTACLE_MIN = Object.freeze({ w: 0.2, l: 0.1, h: 0.2 });
export const MAX_OBSTACLES = 500;
const MAX_SIZE = 10000;
const MAX_NAME = 120;
const PLANTING = new Set(['veg', 'raised']);
const ZONE_ICON = Object.freeze({ raised: '🪵', veg: '🥕' });

const num = (v) => (typeof v === 'number' ? (Number.isFinite(v) ? v : NaN) : parseNumber(v));
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

/** Degrees as whole degrees 0 … 359 (−30 → 330, 360 → 0); unreadable → fallback. */
export function normalizeNorth(deg, fallback = 0) {
  const n = num(deg);
  if (!Number.isFinite(n)) return fallback;
  const d = ((Math.round(n) % 360) + 360) % 360;
  return d === 360 ? 0 : d;
}

/** The layer group of a zone by its type. */
export function layerOf(zone) {
  const type = zone?.type;
  if (PLANTING.has(type)) return 'productive';
  if (type === 'path') return 'paths';
  if (type === 'water') return 'water';
  return 'landscape';
}

export const zoneShown = (zone, layers) => layers?.[layerOf(zone)] !== false;
export const objectsShown = (layers) => layers?.objects !== false;

// ---------------------------------------------------------------- exposure

export function defaultExposure() {
  return { level: 'part', times: { morning: true, midday: true, afternoon: true } };
}

function cleanExposureEntry(raw) {
  if (!isPlainObject(raw)) return null;
  const d = defaultExposure();
  const times = isPlainObject(raw.times) ? raw.times : {};
  return {
    level: LEVELS.includes(raw.level) ? raw.level : d.level,
    times: Object.fromEntries(TIMES.map((k) => [k, typeof times[k] === 'boolean' ? times[k] : d.times[k]])),
  };
}

/** The stored entry of a zone, or null. */
export function storedExposure(smart, id) {
  const map = smart?.exposure;
  return isPlainObject(map) && Object.prototype.hasOwnProperty.call(map, id) ? cleanExposureEntry(map[id]) : null;
}

/** A zone's exposure as the table shows it (a zone without an entry: part, all three times). */
export function exposureOf(smart, id) {
  return storedExposure(smart, id) || defaultExposure();
}

/** The section with one field of a zone's exposure set ('level' or a time). */
export function setExposure(smart, id, field, value) {
  const s = cleanSmart(smart);
  if (typeof id !== 'string' || !id) return { smart: s, ok: false };
  const entry = exposureOf(s, id);
  if (field === 'level') {
    if (!LEVELS.includes(value)) return { smart: s, ok: false };
    entry.level = value;
  } else if (TIMES.includes(field)) {
    entry.times = { ...entry.times, [field]: value === true || value === 'true' || value === 'on' };
  } else {
    return { smart: s, ok: false };
  }
  return { smart: { ...s, exposure: { ...s.exposure, [id]: entry } }, ok: true };
}

// ---------------------------------------------------------------- the stored section

function cleanObstacle(raw) {
  if (!isPlainObject(raw)) return null;
  const type = OBSTACLE_TYPES.includes(raw.type) ? raw.type : 'house';
  const size = (v, min, fallback) => {
    const n = num(v);
    return Number.isFinite(n) ? clamp(n, min, MAX_SIZE) : fallback;
  };
  const id = typeof raw.id === 'string' && raw.id ? raw.id.slice(0, 80) : '';
  if (!id) return null;
  return {
    ...raw,
    id,
    name: typeof raw.name === 'string' ? raw.name.slice(0, MAX_NAME) : '',
    type,
    x: size(raw.x, -MAX_SIZE, 0),
    y: size(raw.y, -MAX_SIZE, 0),
    w: size(raw.w, OBSTACLE_MIN.w, OBSTACLE_DEFAULTS.w),
    l: size(raw.l, OBSTACLE_MIN.l, OBSTACLE_DEFAULTS.l),
    h: size(raw.h, OBSTACLE_MIN.h, OBSTACLE_DEFAULTS.h),
  };
}

/** A stored `smart` section repaired (unknown keys kept); never throws. */
export function cleanSmart(raw) {
  const s = isPlainObject(raw) ? raw : {};
  const layers = isPlainObject(s.layers) ? s.layers : {};
  const exposure = {};
  for (const [id, v] of Object.entries(isPlainObject(s.exposure) ? s.exposure : {})) {
    const e = cleanExposureEntry(v);
    if (e && id !== '__proto__') exposure[id] = e;
  }
  const ids = new Set();
  const obstacles = [];
  for (const raw2 of Array.isArray(s.obstacles) ? s.obstacles.slice(0, MAX_OBSTACLES) : []) {
    const o = cleanObstacle(raw2);
    if (!o || ids.has(o.id)) continue;
    ids.add(o.id);
    obstacles.push(o);
  }
  return {
    ...s,
    north: normalizeNorth(s.north, 0),
    layers: { ...layers, ...Object.fromEntries(LAYER_KEYS.map((k) => [k, layers[k] !== false])) },
    exposure,
    obstacles,
  };
}

export function setNorth(smart, deg) {
  const s = cleanSmart(smart);
  return { smart: { ...s, north: normalizeNorth(deg, s.north) }, ok: Number.isFinite(num(deg)) };
}

export function setLayer(smart, key, on) {
  const s = cleanSmart(smart);
  if (!LAYER_KEYS.includes(key)) return { smart: s, ok: false };
  return { smart: { ...s, layers: { ...s.layers, [key]: on === true } }, ok: true };
}

export function setAllLayers(smart, on) {
  const s = cleanSmart(smart);
  return { smart: { ...s, layers: { ...s.layers, ...Object.fromEntries(LAYER_KEYS.map((k) => [k, on === true])) } }, ok: true };
}

// ---------------------------------------------------------------- planting zones and status

/**
 * The planting zones (veg, raised) in zone-list order: {id, label, area, zone}.
 * A zone without a label is named by its type icon, "Area" and its 1-based place
 * in the whole zone list. area(zone) measures it (the site plan's dzArea).
 */
export function plantingZones(zones, { areaWord = 'Območje', area = () => 0 } = {}) {
  const out = [];
  (Array.isArray(zones) ? zones : []).forEach((z, i) => {
    if (!z || !PLANTING.has(z.type)) return;
    const own = typeof z.label === 'string' ? z.label.trim() : '';
    const a = Number(area(z));
    out.push({ id: z.id, label: own || `${ZONE_ICON[z.type]} ${areaWord} ${i + 1}`, area: Number.isFinite(a) && a > 0 ? a : 0, zone: z });
  });
  return out;
}

/** True when a crop needs full sun (its `sun` text holds "polno"). */
export const needsFullSun = (crop) => typeof crop?.sun === 'string' && crop.sun.toLowerCase().includes('polno');

/**
 * The tag of a zone: key 'none' (no stored exposure), a level key (no crops),
 * 'sun_warn' (full-sun crops in part shade or shade), 'sun_shade' (part shade with
 * other crops) or 'sun_ok'; tone 'bad', 'warn', 'ok' or ''.
 */
export function sunStatus(entry, cropIds, findCrop = () => null) {
  if (!entry) return { key: 'none', tone: '' };
  const crops = [...new Set(cropIds || [])].map((id) => findCrop(id)).filter(Boolean);
  if (!crops.length) return { key: entry.level, tone: '' };
  const fullSun = crops.some(needsFullSun);
  if (entry.level === 'shade' && fullSun) return { key: 'sun_warn', tone: 'bad' };
  if (entry.level === 'part' && fullSun) return { key: 'sun_warn', tone: 'warn' };
  if (entry.level === 'part') return { key: 'sun_shade', tone: 'ok' };
  return { key: 'sun_ok', tone: 'ok' };
}

const centre = (z) => [(Number(z.x) || 0) + (Number(z.w) || 0) / 2, (Number(z.y) || 0) + (Number(z.l) || 0) / 2];

/** Farthest a planting zone's centre may be from a path centre: 1.45 + max(w, l)/3 m. */
export const accessLimit = (z) => 1.45 + Math.max(Number(z.w) || 0, Number(z.l) || 0) / 3;

/**
 * The path access check over the site plan's zones: state 'none' (no planting
 * zones), 'no_paths', 'ok' or 'warn' with far [{id, zone, distance}] in zone order.
 */
export function accessCheck(zones) {
  const list = Array.isArray(zones) ? zones.filter(Boolean) : [];
  const planting = list.filter((z) => PLANTING.has(z.type));
  if (!planting.length) return { state: 'none', far: [] };
  const paths = list.filter((z) => z.type === 'path').map(centre);
  if (!paths.length) return { state: 'no_paths', far: [] };
  const far = [];
  for (const z of planting) {
    const [cx, cy] = centre(z);
    let best = Infinity;
    for (const [px, py] of paths) best = Math.min(best, Math.hypot(px - cx, py - cy));
    if (best > accessLimit(z)) far.push({ id: z.id, zone: z, distance: best });
  }
  return { state: far.length ? 'warn' : 'ok', far };
}

// ---------------------------------------------------------------- obstacles

function randomChars(n, random) {
  let out = '';
  for (let i = 0; i < n; i += 1) out += Math.floor(random() * 36).toString(36);
  return out;
}

/** The form's defaults: x and y at the plot centre to one decimal. */
export function obstacleDefaults(plot) {
  const w = Number(plot?.w) || 0;
  const l = Number(plot?.l) || 0;
  return { name: '', type: 'house', h: OBSTACLE_DEFAULTS.h, x: Math.round((w / 2) * 10) / 10, y: Math.round((l / 2) * 10) / 10, w: OBSTACLE_DEFAULTS.w, l: OBSTACLE_DEFAULTS.l };
}

/**
 * A new obstacle from the form: sizes at least their minimum (unreadable or
 * empty sizes take it), x and y at the plot centre when unreadable. adjusted
 * names the fields that were not taken as typed. typeName(type) names an
 * obstacle left without a name.
 */
export function makeObstacle(input, { plot, now = Date.now(), random = Math.random, typeName = (t) => t } = {}) {
  const d = obstacleDefaults(plot);
  const adjusted = [];
  const type = OBSTACLE_TYPES.includes(input?.type) ? input.type : 'house';
  const size = (field) => {
    const n = num(input?.[field]);
    const min = OBSTACLE_MIN[field];
    if (!Number.isFinite(n) || n < min) {
      adjusted.push(field);
      return min;
    }
    return Math.min(MAX_SIZE, n);
  };
  const place = (field) => {
    const n = num(input?.[field]);
    if (!Number.isFinite(n)) {
      adjusted.push(field);
      return d[field];
    }
    return clamp(n, -MAX_SIZE, MAX_SIZE);
  };
  const name = typeof input?.name === 'string' ? input.name.trim().slice(0, MAX_NAME) : '';
  const obstacle = {
    id: `obs-${Math.floor(now).toString(36)}-${randomChars(5, random)}`,
    name: name || String(typeName(type)),
    type,
    x: place('x'),
    y: place('y'),
    w: size('w'),
    l: size('l'),
    h: size('h'),
  };
  return { obstacle, adjusted };
}

export function addObstacle(smart, obstacle) {
  const s = cleanSmart(smart);
  if (s.obstacles.length >= MAX_OBSTACLES) return { smart: s, ok: false };
  return { smart: { ...s, obstacles: [...s.obstacles, obstacle] }, ok: true };
}

export function deleteObstacle(smart, index) {
  const s = cleanSmart(smart);
  if (!s.obstacles[index]) return { smart: s, ok: false };
  return { smart: { ...s, obstacles: s.obstacles.filter((_, i) => i !== index) }, ok: true };
}

// ---------------------------------------------------------------- overlay geometry

/** The north marker's place in a canvas `width` units wide: 28 from the right (at least 25), 29 from the top. */
export function northMarker(width) {
  return { x: Math.max(25, (Number(width) || 0) - 28), y: 29 };
}

/** An obstacle's drawn rectangle at S pixels per metre: centred at (x, y), w ≥ 0.2, l ≥ 0.12. */
export function obstacleBox(o, S) {
  const w = Math.max(0.2, Number(o.w) || 0) * S;
  const l = Math.max(0.12, Number(o.l) || 0) * S;
  return { x: (Number(o.x) || 0) * S - w / 2, y: (Number(o.y) || 0) * S - l / 2, w, h: l, cx: (Number(o.x) || 0) * S, cy: (Number(o.y) || 0) * S };
}

// ---------------------------------------------------------------- templates

const rect = (id, type, x, y, w, l, label) => ({ id, type, shape: type === 'water' ? 'circle' : 'rect', x, y, w, l, rot: 0, label });

export const TEMPLATE_NAMES = Object.freeze(['urban', 'raised', 'balcony']);

/**
 * The three site-plan templates. labels: {herb_planter, access_label, water_label}
 * (the balcony's labels follow the language; the others are names).
 */
export function templatePlan(name, labels = {}) {
  const L = { herb_planter: 'Zeliščno korito', access_label: 'Dostop', water_label: 'Voda', ...labels };
  switch (name) {
    case 'urban':
      return {
        plot: { w: 4, l: 5 },
        zones: [
          rect('z1', 'raised', 0.35, 0.45, 1.05, 3.55, 'Greda A'),
          rect('z2', 'veg', 2.25, 0.45, 1.05, 3.55, 'Greda B'),
          rect('z3', 'path', 1.55, 0.15, 0.5, 4.2, 'Pot'),
          rect('z4', 'water', 3.2, 4.15, 0.65, 0.65, 'Voda'),
        ],
        objects: [{ id: 'o1', kind: 'pergola', x: 2, y: 4.45, size: 3, w: 1.9, l: 0.7, rot: 0 }],
        dzSeq: 5,
        doSeq: 2,
      };
    case 'raised':
      return {
        plot: { w: 4.5, l: 5 },
        zones: [
          rect('z1', 'raised', 0.35, 0.45, 1.05, 3.9, 'Visoka greda 1'),
          rect('z2', 'raised', 1.75, 0.45, 1.05, 3.9, 'Visoka greda 2'),
          rect('z3', 'raised', 3.15, 0.45, 1.05, 3.9, 'Visoka greda 3'),
          rect('z4', 'path', 1.45, 0.15, 0.22, 4.45, 'Pot'),
          rect('z5', 'path', 2.85, 0.15, 0.22, 4.45, 'Pot'),
          rect('z6', 'water', 3.65, 4.45, 0.55, 0.55, 'Cisterna'),
        ],
        objects: [],
        dzSeq: 7,
        doSeq: 1,
      };
    case 'balcony':
      return {
        plot: { w: 3, l: 2 },
        zones: [
          rect('z1', 'raised', 0.2, 0.2, 2.55, 0.48, L.herb_planter),
          rect('z2', 'path', 0.2, 0.92, 2.55, 0.62, L.access_label),
          rect('z3', 'water', 2.35, 1.7, 0.42, 0.42, L.water_label),
        ],
        objects: [{ id: 'o1', kind: 'parasol', x: 1.35, y: 1.2, size: 0.9, rot: 0 }],
        dzSeq: 4,
        doSeq: 2,
      };
    default:
      return null;
  }
}

/**
 * Observations follow renamed zone keys ({renames: [[old, new]], removed: [key]});
 * those of removed zones go, so a later zone with the same id starts afresh.
 * {smart, changed}.
 */
export function rekeyExposure(smart, { renames = [], removed = [] } = {}) {
  const s = cleanSmart(smart);
  const exposure = { ...s.exposure };
  let changed = false;
  for (const key of removed) {
    if (Object.prototype.hasOwnProperty.call(exposure, key)) {
      delete exposure[key];
      changed = true;
    }
  }
  const moved = {};
  for (const [from, to] of renames) {
    if (!Object.prototype.hasOwnProperty.call(exposure, from)) continue;
    moved[to] = exposure[from];
    delete exposure[from];
    changed = true;
  }
  return { smart: { ...s, exposure: { ...exposure, ...moved } }, changed };
}

/** The section with every sun observation removed (a template replaced the zones). */
export function clearExposure(smart) {
  return { ...cleanSmart(smart), exposure: {} };
}

// The site plan: a rectangular plot in metres with typed zones, decor objects
// and shaped paths. Pure: plain records in, plain records out (no DOM, no
// storage). The live copy is held by state.js; views draw from it.
//
// A site is { designPlot: {w, l}, designZones, dzSeq, designObjects, doSeq,
// designToPlanner, designZoom } — exactly the stored fields of the plan
// document. Plot coordinates start at the plot's top-left corner, x to the
// right, y downwards; angles are degrees, clockwise on screen. A zone's x, y is
// the top-left corner of its unrotated box; an object's x, y is its centre.
//
// Every operation below takes the site (and the session's selection where it
// edits "the selected" item), changes it in place and returns what it did, so
// the caller can wrap it in one undoable edit.

import { isPlainObject } from '../core/helpers.js';
import { parseNumber } from '../core/numbers.js';

export const MAX_PLOT_M = 10000;
export const MAX_ITEMS = 10000;
export const MAX_LABEL = 200;
export const MAX_ZONE_COUNT = 9999;

export const DZ_TYPES = Object.freeze(['veg', 'raised', 'grass', 'trees', 'path', 'stones', 'water']);
export const DZ_META = Object.freeze({
  veg: Object.freeze({ icon: '🥕', fill: '#cfe3b8', stroke: '#7fae5a' }),
  raised: Object.freeze({ icon: '🪵', fill: '#e7d2ac', stroke: '#b58c52' }),
  grass: Object.freeze({ icon: '🌿', fill: '#b9e29a', stroke: '#7cba55' }),
  trees: Object.freeze({ icon: '🌳', fill: '#9fce97', stroke: '#5a9e57' }),
  path: Object.freeze({ icon: '🟫', fill: '#e4d7bd', stroke: '#c2a878' }),
  stones: Object.freeze({ icon: '🪨', fill: '#d9d9d3', stroke: '#a8a89e' }),
  water: Object.freeze({ icon: '💧', fill: '#bfe0ee', stroke: '#6fb6d6' }),
});
/** Zone types that hold plants. */
export const PLANT_TYPES = Object.freeze(['veg', 'raised']);

export const DZ_SHAPES = Object.freeze(['rect', 'square', 'circle', 'triangle', 'L', 'free']);
const SQUARE_LIKE = new Set(['square', 'circle']);

/** The default outline of a free shape, in unit coordinates of its box. */
export const FREE_SHAPE_POINTS = Object.freeze([
  [0.12, 0.18], [0.38, 0.06], [0.82, 0.12], [0.94, 0.48], [0.82, 0.9], [0.3, 0.82], [0.08, 0.52],
].map((p) => Object.freeze(p)));
export const L_SHAPE_POINTS = Object.freeze([[0, 0], [0.55, 0], [0.55, 0.45], [1, 0.45], [1, 1], [0, 1]]);

export const DECOR = Object.freeze({
  house: Object.freeze({ icon: '🏠', size: 3.2, w: 3.2, l: 2.4 }),
  greenhouse: Object.freeze({ icon: '🌱', size: 2.8, w: 2.8, l: 1.8 }),
  tree: Object.freeze({ icon: '🌳', size: 2.4 }),
  conifer: Object.freeze({ icon: '🌲', size: 1.8 }),
  shrub: Object.freeze({ icon: '🌿', size: 1 }),
  flower: Object.freeze({ icon: '🌸', size: 0.5 }),
  stone: Object.freeze({ icon: '🪨', size: 0.5 }),
  bench: Object.freeze({ icon: '🪑', size: 1.2 }),
  table: Object.freeze({ icon: '🍽️', size: 1.2 }),
  grill: Object.freeze({ icon: '🍖', size: 0.8 }),
  pergola: Object.freeze({ icon: '🏛️', size: 3, w: 3, l: 2 }),
  well: Object.freeze({ icon: '⛲', size: 1.2 }),
  tent: Object.freeze({ icon: '⛺', size: 2.5 }),
  parasol: Object.freeze({ icon: '⛱️', size: 2 }),
});
export const DECOR_KINDS = Object.freeze([
  'house', 'greenhouse', 'tree', 'conifer', 'shrub', 'flower', 'stone', 'bench', 'table', 'grill', 'pergola', 'well', 'tent', 'parasol',
]);
export const UNKNOWN_DECOR_ICON = '❔';

export const PATH_FORMS = Object.freeze(['straight', 'right', 'left', 'u', 's', 'arc', 'custom']);
export const PATH_META = Object.freeze({
  straight: Object.freeze({ icon: '━', points: [[0.1, 0.5], [0.9, 0.5]] }),
  right: Object.freeze({ icon: '┐', points: [[0.12, 0.18], [0.82, 0.18], [0.82, 0.86]] }),
  left: Object.freeze({ icon: '┌', points: [[0.12, 0.82], [0.82, 0.82], [0.82, 0.14]] }),
  u: Object.freeze({ icon: '∪', points: [[0.16, 0.12], [0.16, 0.86], [0.84, 0.86], [0.84, 0.12]] }),
  s: Object.freeze({ icon: 'S', points: [[0.12, 0.16], [0.78, 0.16], [0.32, 0.84], [0.88, 0.84]] }),
  arc: Object.freeze({ icon: '◡', points: [[0.12, 0.82], [0.88, 0.82]] }),
  custom: Object.freeze({ icon: '✦', points: [[0.1, 0.5], [0.55, 0.5], [0.9, 0.5]] }),
});
const WIDE_FORMS = new Set(['right', 'left', 'u', 's', 'arc']);
export const DEFAULT_PATH_WIDTH = 0.55;

export const ZOOM_MIN = 0.5;
export const ZOOM_MAX = 2.5;

// ---------------------------------------------------------------- numbers

const num = (v) => parseNumber(v);
const finite = (v) => Number.isFinite(v);
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
export const round2 = (v) => Math.round(v * 100) / 100;
// Sizes and places a rule computes are kept free of binary noise (0.6 × 3 is 1.8).
const fix = (v) => Math.round(v * 1e9) / 1e9;

/** Degrees into [0, 360). */
export function mod360(deg) {
  const d = ((deg % 360) + 360) % 360;
  return d === 360 || Object.is(d, -0) ? 0 : d;
}

/** An area or length as the plan shows it: 2 decimals, trailing zeros dropped. */
export function fmtM(v) {
  return String(round2(Number(v) || 0));
}

function text(v) {
  if (typeof v === 'number' && finite(v)) return String(v);
  return typeof v === 'string' ? v.slice(0, MAX_LABEL) : '';
}

const copyPoints = (pts) => pts.map((p) => [p[0], p[1]]);

// ---------------------------------------------------------------- shapes and areas

function shoelace(points) {
  let s = 0;
  for (let i = 0; i < points.length; i++) {
    const a = points[i];
    const b = points[(i + 1) % points.length];
    s += a[0] * b[1] - b[0] * a[1];
  }
  return Math.abs(s) / 2;
}

/** A zone's area in m² by its shape. */
export function dzArea(zone) {
  const w = Math.max(0, num(zone?.w) || 0);
  const l = Math.max(0, num(zone?.l) || 0);
  switch (zone?.shape) {
    case 'circle': return Math.PI * (w / 2) * (l / 2);
    case 'triangle': return 0.5 * w * l;
    case 'L': return 0.8 * w * l;
    case 'free': return shoelace(unitPoints(zone?.points, FREE_SHAPE_POINTS, 3)) * w * l;
    default: return w * l;
  }
}

/** Pixels per metre of the 2D plan (the zoom does not enter). */
export function dzScale(plot) {
  const w = Math.max(1, num(plot?.w) || 8);
  const l = Math.max(1, num(plot?.l) || 6);
  return Math.max(20, Math.min(760 / w, 520 / l));
}

// Unit points: each pair of finite numbers clamped into [0, 1]; fewer than `min`
// usable points give a copy of the fallback.
function unitPoints(list, fallback, min) {
  const out = [];
  if (Array.isArray(list)) {
    for (const p of list.slice(0, 500)) {
      if (!Array.isArray(p)) continue;
      const u = num(p[0]);
      const v = num(p[1]);
      if (finite(u) && finite(v)) out.push([clamp(u, 0, 1), clamp(v, 0, 1)]);
    }
  }
  return out.length >= min ? out : copyPoints(fallback);
}

export function decorHasRectFootprint(objOrKind) {
  const kind = typeof objOrKind === 'string' ? objOrKind : objOrKind?.kind;
  const d = Object.hasOwn(DECOR, kind) ? DECOR[kind] : null;
  return !!(d && d.w && d.l);
}

/** An object's footprint {w, l} in metres. */
export function decorDims(obj) {
  const kind = obj?.kind;
  const d = Object.hasOwn(DECOR, kind) ? DECOR[kind] : null;
  const size = num(obj?.size);
  const pos = (v) => (finite(v) && v > 0 ? v : 0);
  if (decorHasRectFootprint(kind)) {
    const w = Math.max(0.4, pos(num(obj?.w)) || d.w || pos(size) || 2);
    const l = Math.max(0.4, pos(num(obj?.l)) || d.l || Math.max(0.8, 0.7 * (pos(size) || d.size)));
    return { w, l };
  }
  const s = Math.max(0.2, pos(size) || d?.size || 0.8);
  return { w: s, l: s };
}

/** The drawn width of a path zone: [0.12, m] with m = max(0.12, min(w, l)). */
export function clampPathWidth(value, zone) {
  const v = num(value);
  const width = finite(v) ? v : DEFAULT_PATH_WIDTH;
  const m = Math.max(0.12, Math.min(Math.max(0.12, num(zone?.w) || 0), Math.max(0.12, num(zone?.l) || 0)));
  return clamp(width, 0.12, m);
}

/**
 * The polyline of a path zone in unit coordinates of its box. A straight path in a
 * box longer than wide runs along its length (the form turned a quarter).
 */
export function pathUnitPoints(zone) {
  const form = PATH_FORMS.includes(zone?.pathForm) ? zone.pathForm : 'straight';
  if (form === 'custom') return unitPoints(zone.pathPoints, PATH_META.custom.points, 2);
  if (form === 'straight' && (num(zone?.l) || 0) > (num(zone?.w) || 0)) return [[0.5, 0.1], [0.5, 0.9]];
  return copyPoints(PATH_META[form].points);
}

// ---------------------------------------------------------------- stored fields

function zoneNumber(v, lo, hi, fallback) {
  const n = num(v);
  return finite(n) ? clamp(n, lo, hi) : fallback;
}

/** The stored plot: each side at least 1 m and at most MAX_PLOT_M. */
export function normalizePlot(v) {
  const p = isPlainObject(v) ? v : {};
  return { w: zoneNumber(p.w, 1, MAX_PLOT_M, 8), l: zoneNumber(p.l, 1, MAX_PLOT_M, 6) };
}

const storedId = (v) => (typeof v === 'number' && Number.isInteger(v) ? String(v) : v);
const usableId = (id) => typeof id === 'string' && id.length > 0 && id.length <= 200 && id !== '__proto__' && id !== 'constructor' && id !== 'prototype';

/**
 * A stored zone list repaired: records with a usable id (numbers become text; a
 * repeated id is dropped), a known type (else "grass": an unknown area never holds
 * plants) and shape (else "rect"), finite box numbers; every other field is kept.
 */
export function normalizeZones(v) {
  const out = [];
  const seen = new Set();
  for (const raw of Array.isArray(v) ? v.slice(0, MAX_ITEMS) : []) {
    if (!isPlainObject(raw)) continue;
    const id = storedId(raw.id);
    if (!usableId(id) || seen.has(id)) continue;
    seen.add(id);
    const z = { ...raw, id };
    if (!DZ_TYPES.includes(z.type)) z.type = 'grass';
    if (!DZ_SHAPES.includes(z.shape)) z.shape = 'rect';
    z.x = zoneNumber(z.x, -MAX_PLOT_M, MAX_PLOT_M, 0);
    z.y = zoneNumber(z.y, -MAX_PLOT_M, MAX_PLOT_M, 0);
    z.w = zoneNumber(z.w, 0.05, MAX_PLOT_M, 1);
    z.l = zoneNumber(z.l, 0.05, MAX_PLOT_M, 1);
    if (Object.hasOwn(z, 'rot')) z.rot = mod360(zoneNumber(z.rot, -1e9, 1e9, 0));
    if (Object.hasOwn(z, 'label')) z.label = text(z.label);
    if (Object.hasOwn(z, 'points')) z.points = unitPoints(z.points, FREE_SHAPE_POINTS, 3);
    out.push(z);
  }
  return out;
}

/** A stored object list repaired (unknown kinds stay: they are drawn as ❔). */
export function normalizeObjects(v) {
  const out = [];
  const seen = new Set();
  for (const raw of Array.isArray(v) ? v.slice(0, MAX_ITEMS) : []) {
    if (!isPlainObject(raw)) continue;
    const id = storedId(raw.id);
    if (!usableId(id) || seen.has(id)) continue;
    seen.add(id);
    const o = { ...raw, id, kind: typeof raw.kind === 'string' ? raw.kind.slice(0, 40) : '' };
    o.x = zoneNumber(o.x, -MAX_PLOT_M, MAX_PLOT_M, 0);
    o.y = zoneNumber(o.y, -MAX_PLOT_M, MAX_PLOT_M, 0);
    for (const f of ['size', 'w', 'l']) if (Object.hasOwn(o, f)) o[f] = zoneNumber(o[f], 0.05, MAX_PLOT_M, undefined);
    for (const f of ['size', 'w', 'l']) if (o[f] === undefined) delete o[f];
    if (Object.hasOwn(o, 'rot')) o.rot = mod360(zoneNumber(o.rot, -1e9, 1e9, 0));
    if (Object.hasOwn(o, 'label')) o.label = text(o.label);
    out.push(o);
  }
  return out;
}

const counter = (v) => {
  const n = num(v);
  return finite(n) ? clamp(Math.floor(n), 1, 1e9) : 1;
};

/** The stored fields' repairs, by field name (also used for imported documents). */
export const SITE_NORMALIZERS = Object.freeze({
  designPlot: normalizePlot,
  designZones: normalizeZones,
  dzSeq: counter,
  designObjects: normalizeObjects,
  doSeq: counter,
  designToPlanner: (v) => v === true,
  designZoom: (v) => (typeof v === 'number' && v >= ZOOM_MIN && v <= ZOOM_MAX ? v : 1),
});

export const SITE_FIELDS = Object.freeze(Object.keys(SITE_NORMALIZERS));

/** An empty site (the defaults). */
export function createSite() {
  return { designPlot: { w: 8, l: 6 }, designZones: [], dzSeq: 1, designObjects: [], doSeq: 1, designToPlanner: false, designZoom: 1 };
}

/** A site from stored (or imported) fields, each repaired. */
export function siteFromStored(doc) {
  const src = isPlainObject(doc) ? doc : {};
  const site = {};
  for (const key of SITE_FIELDS) site[key] = SITE_NORMALIZERS[key](src[key]);
  normalizeDesignState(site);
  return site;
}

// ---------------------------------------------------------------- normalisation

const GUIDED_SOURCE = /^(ground|raised|pot)\d+$/i;

/**
 * The repairs run before every redraw and after loading (in place): rotation 0
 * where missing; guided-setup zones marked; free shapes without an outline given
 * the default one; path forms, widths and custom points; objects with rotation,
 * label and (rectangular kinds) their footprint written back. Returns the site.
 */
export function normalizeDesignState(site) {
  for (const z of site.designZones) {
    if (!finite(z.rot)) z.rot = 0;
    const src = typeof z.source === 'string' ? z.source : '';
    if (z.avGuidedLabel || z.pot || GUIDED_SOURCE.test(src)) {
      z.avGuidedSource = true;
      if (!z.avGuidedRole) {
        const s = src.toLowerCase();
        z.avGuidedRole = z.pot || s.startsWith('pot') ? 'pot' : s.startsWith('raised') ? 'raisedBed' : s.startsWith('ground') ? 'groundBed' : 'guided';
      }
    }
    if (z.shape === 'free' && !(Array.isArray(z.points) && z.points.length >= 3)) z.points = copyPoints(FREE_SHAPE_POINTS);
    if (z.type === 'path') {
      if (!PATH_FORMS.includes(z.pathForm)) z.pathForm = 'straight';
      z.pathWidth = clampPathWidth(z.pathWidth, z);
      if (z.pathForm === 'custom' && !(Array.isArray(z.pathPoints) && z.pathPoints.length >= 2)) {
        z.pathPoints = copyPoints(PATH_META.custom.points);
      }
    }
  }
  for (const o of site.designObjects) {
    if (!finite(o.rot)) o.rot = 0;
    if (typeof o.label !== 'string') o.label = '';
    if (decorHasRectFootprint(o.kind)) {
      const d = decorDims(o);
      o.w = d.w;
      o.l = d.l;
    }
  }
  return site;
}

// ---------------------------------------------------------------- ids

function nextId(list, prefix, seq) {
  const used = new Set(list.map((x) => x.id));
  let n = Math.max(1, Math.floor(seq) || 1);
  while (used.has(`${prefix}${n}`)) n += 1;
  return { id: `${prefix}${n}`, seq: n + 1 };
}

export const findZone = (site, id) => (id == null ? null : site.designZones.find((z) => z.id === id) || null);
export const findObject = (site, id) => (id == null ? null : site.designObjects.find((o) => o.id === id) || null);

// ---------------------------------------------------------------- creating

function zoneSize(site, shape, w0, l0, share) {
  const W = site.designPlot.w;
  const L = site.designPlot.l;
  const rw = num(w0);
  const rl = num(l0);
  const w = Math.min(finite(rw) && rw > 0 ? rw : SQUARE_LIKE.has(shape) || shape === 'free' ? 2 : 3, share * W);
  let l = Math.min(finite(rl) && rl > 0 ? rl : 2, share * L);
  if (SQUARE_LIKE.has(shape)) l = w;
  return { w: fix(w), l: fix(l) };
}

function newZone(site, shape, type, box) {
  const { id, seq } = nextId(site.designZones, 'z', site.dzSeq);
  site.dzSeq = seq;
  const zone = { id, shape, type, x: fix(box.x), y: fix(box.y), w: box.w, l: box.l, label: '', rot: 0 };
  if (shape === 'free') zone.points = copyPoints(FREE_SHAPE_POINTS);
  site.designZones.push(zone);
  return zone;
}

const okShape = (s) => (DZ_SHAPES.includes(s) ? s : 'rect');
const okType = (t) => (DZ_TYPES.includes(t) ? t : 'veg');

/** A zone centred on the plot (60 % of the plot at most). Returns it. */
export function addTypedZone(site, shape, type = 'veg', w0 = null, l0 = null) {
  const s = okShape(shape);
  const { w, l } = zoneSize(site, s, w0, l0, 0.6);
  const x = Math.max(0, (site.designPlot.w - w) / 2);
  const y = Math.max(0, (site.designPlot.l - l) / 2);
  return newZone(site, s, okType(type), { x, y, w, l });
}

export function addZone(site, shape) {
  return addTypedZone(site, shape, 'veg');
}

function makePath(zone, form) {
  const f = PATH_FORMS.includes(form) ? form : 'straight';
  zone.pathForm = f;
  zone.pathWidth = clampPathWidth(DEFAULT_PATH_WIDTH, zone);
  if (f === 'custom') zone.pathPoints = copyPoints(PATH_META.custom.points);
  return zone;
}

/** A path zone of the given form. */
export function addSpatialPath(site, form) {
  const wide = WIDE_FORMS.has(form);
  const zone = addTypedZone(site, 'rect', 'path', wide ? 3.2 : 3, wide ? 2.2 : 0.8);
  return makePath(zone, form);
}

/** An object of a known kind at the plot centre; null for an unknown kind. */
export function addDecor(site, kind) {
  if (!Object.hasOwn(DECOR, kind)) return null;
  const d = DECOR[kind];
  const { id, seq } = nextId(site.designObjects, 'o', site.doSeq);
  site.doSeq = seq;
  const obj = { id, kind, x: site.designPlot.w / 2, y: site.designPlot.l / 2, size: d.size, rot: 0, label: '' };
  if (decorHasRectFootprint(kind)) {
    obj.w = d.w || d.size;
    obj.l = d.l || Math.max(0.8, 0.7 * d.size);
  }
  site.designObjects.push(obj);
  return obj;
}

/**
 * A zone from the toolbar: 75 % of the plot at most, its box centred on `target`
 * ({x, y} in metres; null: the plot centre) and kept on the plot.
 */
export function placeZoneAt(site, shape, type = 'veg', w0 = null, l0 = null, target = null) {
  const s = okShape(shape);
  const { w, l } = zoneSize(site, s, w0, l0, 0.75);
  const W = site.designPlot.w;
  const L = site.designPlot.l;
  const t = target || { x: W / 2, y: L / 2 };
  const x = clamp(t.x - w / 2, 0, Math.max(0, W - w));
  const y = clamp(t.y - l / 2, 0, Math.max(0, L - l));
  const zone = newZone(site, s, okType(type), { x, y, w, l });
  if (zone.type === 'path') makePath(zone, 'straight');
  return zone;
}

/** An object from the toolbar, its centre at `target` (null: the plot centre), kept on the plot. */
export function placeObjectAt(site, kind, target = null) {
  if (!Object.hasOwn(DECOR, kind)) return null;
  const d = DECOR[kind];
  const W = site.designPlot.w;
  const L = site.designPlot.l;
  const size = d.size || 1;
  const rect = decorHasRectFootprint(kind);
  const w = rect ? Math.max(0.4, d.w || size || 2) : 0;
  const l = rect ? Math.max(0.4, d.l || Math.max(0.8, 0.7 * size)) : 0;
  const t = target || { x: W / 2, y: L / 2 };
  const { id, seq } = nextId(site.designObjects, 'o', site.doSeq);
  site.doSeq = seq;
  const obj = {
    id, kind, x: fix(clamp(t.x, w / 2, Math.max(w / 2, W - w / 2))), y: fix(clamp(t.y, l / 2, Math.max(l / 2, L - l / 2))), size, rot: 0, label: '',
  };
  if (rect) {
    obj.w = w;
    obj.l = l;
  }
  site.designObjects.push(obj);
  return obj;
}

/** The three quick additions of the Objects menu. */
export const QUICK_ADDS = Object.freeze([
  Object.freeze({ id: 'path', icon: '+', key: 'dz_path', zone: Object.freeze({ shape: 'rect', type: 'path', w: 2.6, l: 0.8 }) }),
  Object.freeze({ id: 'water', icon: '+', key: 'dz_water', zone: Object.freeze({ shape: 'circle', type: 'water', w: 1.8, l: 1.8 }) }),
  Object.freeze({ id: 'well', icon: '⛲', key: 'do_well', kind: 'well' }),
]);

/** Adds a toolbar item ({shape, type, w, l} zone or {kind} object) at target; → {zone} or {object}. */
export function placeToolbarItem(site, item, target = null) {
  if (item?.kind) {
    const object = placeObjectAt(site, item.kind, target);
    return object ? { object } : null;
  }
  const z = item?.zone || item || {};
  return { zone: placeZoneAt(site, z.shape, z.type || 'veg', z.w ?? null, z.l ?? null, target) };
}

/** A copy of an object, 0.35 m down and right (kept 0.2 m inside the plot); null without one. */
export function duplicateObject(site, id) {
  const src = findObject(site, id);
  if (!src) return null;
  const copy = JSON.parse(JSON.stringify(src));
  const { id: newId, seq } = nextId(site.designObjects, 'o', site.doSeq);
  site.doSeq = seq;
  copy.id = newId;
  const W = site.designPlot.w;
  const L = site.designPlot.l;
  copy.x = fix(clamp((num(src.x) || 0) + 0.35, 0.2, Math.max(0.2, W - 0.2)));
  copy.y = fix(clamp((num(src.y) || 0) + 0.35, 0.2, Math.max(0.2, L - 0.2)));
  copy.label = typeof src.label === 'string' && src.label ? `${src.label} 2`.slice(0, MAX_LABEL) : '';
  site.designObjects.push(copy);
  return copy;
}

// ---------------------------------------------------------------- editing

/**
 * An inspector edit of a zone: "w"/"l" → max(0.3, number; 0.3 if none); "rot" → into
 * [0, 360) (0 if none); "type" (a known type); "label" (text); "pathForm", "pathWidth".
 * Returns whether the zone changed.
 */
export function dzSet(zone, field, value) {
  if (!zone) return false;
  const before = JSON.stringify(zone);
  const n = num(value);
  if (field === 'w' || field === 'l') {
    zone[field] = Math.min(MAX_PLOT_M, Math.max(0.3, finite(n) ? n : 0.3));
    if (zone.type === 'path') zone.pathWidth = clampPathWidth(zone.pathWidth, zone);
  } else if (field === 'rot') {
    zone.rot = mod360(finite(n) ? n : 0);
  } else if (field === 'type') {
    if (!DZ_TYPES.includes(value)) return false;
    zone.type = value;
    if (value === 'path') makePathFields(zone);
  } else if (field === 'label') {
    zone.label = text(value);
  } else if (field === 'pathForm') {
    if (!PATH_FORMS.includes(value)) return false;
    zone.pathForm = value;
    if (value === 'custom' && !(Array.isArray(zone.pathPoints) && zone.pathPoints.length >= 2)) {
      zone.pathPoints = copyPoints(PATH_META.custom.points);
    }
  } else if (field === 'pathWidth') {
    zone.pathWidth = clampPathWidth(value, zone);
  } else {
    return false;
  }
  return JSON.stringify(zone) !== before;
}

function makePathFields(zone) {
  if (!PATH_FORMS.includes(zone.pathForm)) zone.pathForm = 'straight';
  zone.pathWidth = clampPathWidth(zone.pathWidth, zone);
}

export function dzRot(zone, delta) {
  if (!zone) return false;
  const n = num(delta);
  if (!finite(n)) return false;
  zone.rot = mod360((num(zone.rot) || 0) + n);
  return true;
}

/**
 * An inspector edit of an object: "size" → max(0.2, number; 0.5 if none); "w"/"l" →
 * max(0.4, number; 0.4 if none); "label" (text); "rot" (into [0, 360)). Others are ignored.
 */
export function dzoSet(obj, field, value) {
  if (!obj) return false;
  const before = JSON.stringify(obj);
  const n = num(value);
  if (field === 'size') obj.size = Math.min(MAX_PLOT_M, Math.max(0.2, finite(n) ? n : 0.5));
  else if (field === 'w' || field === 'l') obj[field] = Math.min(MAX_PLOT_M, Math.max(0.4, finite(n) ? n : 0.4));
  else if (field === 'label') obj.label = text(value);
  else if (field === 'rot') obj.rot = mod360(finite(n) ? n : 0);
  else return false;
  return JSON.stringify(obj) !== before;
}

export function dzoRot(obj, delta) {
  if (!obj) return false;
  const n = num(delta);
  if (!finite(n)) return false;
  obj.rot = mod360((num(obj.rot) || 0) + n);
  return true;
}

/** Removes a zone ("z") or object ("o") by id; → the removed record or null. */
export function removeItem(site, kind, id) {
  const list = kind === 'o' ? site.designObjects : site.designZones;
  const i = list.findIndex((x) => x.id === id);
  if (i < 0) return null;
  return list.splice(i, 1)[0];
}

/** A plot side: max(1, number; 1 if none), at most MAX_PLOT_M. */
export function dzPlot(site, field, value) {
  if (field !== 'w' && field !== 'l') return false;
  const n = num(value);
  const v = Math.min(MAX_PLOT_M, Math.max(1, finite(n) ? n : 1));
  if (site.designPlot[field] === v) return false;
  site.designPlot = { ...site.designPlot, [field]: v };
  return true;
}

/** The zoom after a step: 0 → 1; else zoom + 0.2 × step (2 decimals) within [0.5, 2.5]. */
export function zoomStep(zoom, step) {
  const s = num(step);
  if (!finite(s) || s === 0) return 1;
  const z = finite(num(zoom)) ? num(zoom) : 1;
  return clamp(round2(z + 0.2 * s), ZOOM_MIN, ZOOM_MAX);
}

/** The zoom step of a wheel event: only with Ctrl or Meta; up 0.5, down −0.5; else null. */
export function wheelStep(e) {
  if (!e || !(e.ctrlKey || e.metaKey)) return null;
  const dy = Number(e.deltaY) || 0;
  if (dy === 0) return null;
  return dy < 0 ? 0.5 : -0.5;
}

/** "+ Dodaj točko": (0.5, 0.5) before the last point of a custom path. */
export function addPathPoint(zone) {
  if (!zone || zone.pathForm !== 'custom') return false;
  const pts = unitPoints(zone.pathPoints, PATH_META.custom.points, 2);
  pts.splice(pts.length - 1, 0, [0.5, 0.5]);
  zone.pathPoints = pts;
  return true;
}

/** "− Odstrani točko": the second-to-last point, only while more than 2 remain. */
export function removePathPoint(zone) {
  if (!zone || zone.pathForm !== 'custom' || !Array.isArray(zone.pathPoints) || zone.pathPoints.length <= 2) return false;
  zone.pathPoints.splice(zone.pathPoints.length - 2, 1);
  return true;
}

// ---------------------------------------------------------------- zone contents

/** One more plant of a crop (count capped at MAX_ZONE_COUNT). */
export function contentsAdd(rec, cropId) {
  const out = { ...(isPlainObject(rec) ? rec : {}) };
  if (!usableId(cropId)) return out;
  out[cropId] = Math.min(MAX_ZONE_COUNT, (Math.floor(num(out[cropId])) || 0) + 1);
  return out;
}

/** A crop's count set to max(0, integer) (capped); 0 removes the crop. */
export function contentsSet(rec, cropId, value) {
  const out = { ...(isPlainObject(rec) ? rec : {}) };
  if (!usableId(cropId)) return out;
  const n = Math.floor(num(value));
  const c = finite(n) ? clamp(n, 0, MAX_ZONE_COUNT) : 0;
  if (c === 0) delete out[cropId];
  else out[cropId] = c;
  return out;
}

// ---------------------------------------------------------------- summary and captions

/**
 * The summary line's data: the plot area (1 decimal) and, per zone type in order of
 * first appearance, the summed area (2 decimals, trailing zeros dropped).
 */
export function siteSummary(site) {
  const byType = new Map();
  for (const z of site.designZones) byType.set(z.type, (byType.get(z.type) || 0) + dzArea(z));
  return {
    plotArea: (site.designPlot.w * site.designPlot.l).toFixed(1),
    types: [...byType].map(([type, area]) => ({ type, area: fmtM(area) })),
  };
}

/**
 * The density line of a zone's contents: n plants, the room they need (Σ count ×
 * row spacing × plant spacing / 10,000 m²), the zone's area and the share.
 * `crop(id)` gives {sp, rows} (cm) or null.
 */
export function contentsDensity(zone, rec, crop) {
  let n = 0;
  let used = 0;
  for (const [id, c] of Object.entries(rec || {})) {
    const count = Math.floor(num(c)) || 0;
    if (count <= 0) continue;
    n += count;
    const cr = crop(id);
    const sp = num(cr?.sp);
    const rows = num(cr?.rows);
    if (finite(sp) && finite(rows)) used += count * ((rows * sp) / 10000);
  }
  const area = dzArea(zone);
  return { n, used: used.toFixed(2), area: area.toFixed(2), pct: area > 0 ? Math.round((used / area) * 100) : 0 };
}

/** Pairs of crops in a zone where either avoids the other. `avoid(id)` → ids it avoids. */
export function badPairs(ids, avoid) {
  const out = [];
  for (let i = 0; i < ids.length; i++) {
    for (let j = i + 1; j < ids.length; j++) {
      const a = ids[i];
      const b = ids[j];
      if ((avoid(a) || []).includes(b) || (avoid(b) || []).includes(a)) out.push([a, b]);
    }
  }
  return out;
}

// ---------------------------------------------------------------- replacing the whole plan

/**
 * A whole site plan for templates, suggestions and the guided setup: the plot, zones,
 * objects and counters repaired like stored fields. Zones whose id the plan document
 * cannot keep contents under ("z" and digits) get fresh ids; `contents` and
 * `arrangements` (by the given zone ids) follow their zones. Returns
 * {site, contents, arrangements, renames}.
 */
export function prepareSitePlan({ plot, zones, objects, contents = {}, arrangements = {}, dzSeq, doSeq, designToPlanner, designZoom } = {}, current = createSite()) {
  const site = {
    designPlot: normalizePlot(plot ?? current.designPlot),
    designZones: normalizeZones(zones ?? []),
    // new ids never repeat one the running plan has given out
    dzSeq: Math.max(counter(dzSeq ?? 1), counter(current.dzSeq)),
    designObjects: normalizeObjects(objects ?? []),
    doSeq: Math.max(counter(doSeq ?? 1), counter(current.doSeq)),
    designToPlanner: designToPlanner === undefined ? current.designToPlanner === true : designToPlanner === true,
    designZoom: SITE_NORMALIZERS.designZoom(designZoom ?? current.designZoom),
  };
  const renames = [];
  const kept = [];
  for (const z of site.designZones) {
    if (/^z\d+$/.test(z.id)) kept.push(z.id);
  }
  for (const id of kept) {
    const n = Number(id.slice(1));
    if (n >= site.dzSeq) site.dzSeq = Math.min(1e9, n + 1);
  }
  for (const z of site.designZones) {
    if (/^z\d+$/.test(z.id)) continue;
    const { id, seq } = nextId(site.designZones, 'z', site.dzSeq);
    site.dzSeq = seq;
    renames.push([z.id, id]);
    z.id = id;
  }
  for (const o of site.designObjects) {
    const m = /^o(\d+)$/.exec(o.id);
    if (m && Number(m[1]) >= site.doSeq) site.doSeq = Math.min(1e9, Number(m[1]) + 1);
  }
  const rename = (id) => renames.find(([a]) => a === id)?.[1] ?? id;
  const ids = new Set(site.designZones.map((z) => z.id));
  const pick = (map, clean) => {
    const out = {};
    for (const [k, v] of Object.entries(isPlainObject(map) ? map : {})) {
      const id = rename(k);
      if (!ids.has(id)) continue;
      const c = clean(v);
      if (c) out[id] = c;
    }
    return out;
  };
  const cleanContents = (rec) => {
    let out = {};
    for (const [cropId, c] of Object.entries(isPlainObject(rec) ? rec : {})) out = contentsSet(out, cropId, c);
    return Object.keys(out).length ? out : null;
  };
  normalizeDesignState(site);
  return {
    site,
    contents: pick(contents, cleanContents),
    arrangements: pick(arrangements, (a) => (isPlainObject(a) ? JSON.parse(JSON.stringify(a)) : null)),
    renames,
  };
}

// Plant placement within one growing area.
//
// Per-area records, all keyed by container key:
//   manual[key]  {cropId: count}                 hand-set counts (integers >= 1)
//   arrange[key] {mode, segs}                      rows or zones of a bed
//   placed[key]  [{id, fx, fy, visualRadius, slot}] free placement list
// and, keyed by render index, positions[ci] = [{fx, fy}] (the positions last drawn)
// with positionsSig, the plan signature they belong to.
//
// Every position is a fraction 0..1 of the area's planting rectangle: fx across the
// width from the left edge, fy along the length from the top edge.
//
// This module is pure: it works on a placement state object (createPlacementState)
// and on plain records (container records and pot assignments of the plan, crop
// records, the input record). Operations that edit the state change it in place and
// tell the caller what happened; redrawing, saving and scheduling the preview are
// the caller's business.
//
// Many functions take an `env` with whatever of these they need:
//   crops     the crop catalogue: an array of crop records or a Map id -> record
//   selected  the crop selection {cropId: wanted count}
//   inp       the input record ({beds, pots, ...})
//   bedDims   ground-bed sizes {key: {w, l}} in cm
//   lang      interface language (default: the current one)
//   cropName  (crop) -> display name (default: the record's `n`)
//   relIds    (crop, 'companion' | 'avoid') -> crop ids (default: resolved here
//             from the Slovenian names of the catalogue)

import { placementText } from './placement-messages.js';

// ---------------------------------------------------------------- constants

export const ARRANGE_MODES = Object.freeze(['rows', 'zones-len', 'zones-wid']);
export const NEUTRAL_COLOR = '#5aa84a';
export const DEFAULT_SPACING = 25;
/** Upper bound of one count (manual count, plants of a zone, intercrop plants). */
export const MAX_COUNT = 9999;
/** Upper bound of the rows of one rows segment. */
export const MAX_ROWS = 500;
/** Upper bound of the entries of one free placement list. */
export const MAX_PLACED = 20000;
/** Most cells the planting grid of the brush shows. */
export const BRUSH_MAX_CELLS = 480;
/** Two plants of one crop closer than this share of their spacing are too close. */
export const SPACING_TOLERANCE = 0.94;

const EPS = 1e-9;
const FIT_EPS = 0.000001;
const MAX_NAME = 200;
const MAX_SLOT = 200;
const BAD_KEYS = new Set(['__proto__', 'constructor', 'prototype']);

// ---------------------------------------------------------------- small helpers

/** Floor that does not lose a whole unit to floating-point error (2.9999999999 -> 3). */
export function floorCount(x) {
  return Math.floor(x + EPS);
}

export function clamp01(v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

function clamp(v, lo, hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

function isObj(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

function okKey(k) {
  return typeof k === 'string' && k !== '' && !BAD_KEYS.has(k);
}

function hasOwn(o, k) {
  return Object.prototype.hasOwnProperty.call(o, k);
}

/** An integer read from user or stored input, or NaN. */
function toInt(v) {
  if (typeof v === 'boolean' || v === null || v === undefined) return NaN;
  let n = typeof v === 'number' ? v : Number(String(v).trim());
  if (!Number.isFinite(n)) n = parseInt(String(v), 10);
  if (!Number.isFinite(n)) return NaN;
  return floorCount(n);
}

/** Integer from `v`, at least `min` (NaN gives `min`), at most `max`. */
function intAtLeast(v, min, max) {
  const n = toInt(v);
  if (!Number.isFinite(n)) return min;
  return clamp(n, min, max);
}

function positive(v) {
  const n = Number(v);
  return Number.isFinite(n) && n > 0 ? n : 0;
}

function fmt2(x) {
  return (Math.round(x * 100 + (x >= 0 ? 1e-7 : -1e-7)) / 100).toFixed(2);
}

function cropMap(crops) {
  if (crops instanceof Map) return crops;
  const m = new Map();
  if (Array.isArray(crops)) for (const c of crops) if (c && typeof c.id === 'string') m.set(c.id, c);
  return m;
}

/** In-row spacing of a crop in cm (25 when missing). */
export function cropSp(crop) {
  return positive(crop && crop.sp) || DEFAULT_SPACING;
}

/** Between-row spacing of a crop in cm (25 when missing). */
export function cropRows(crop) {
  return positive(crop && crop.rows) || DEFAULT_SPACING;
}

/** Standard footprint of one plant in m². */
export function plantArea(crop) {
  return (cropSp(crop) * cropRows(crop)) / 10000;
}

function nameOf(env, crop, id) {
  if (!crop) return id;
  if (env && typeof env.cropName === 'function') {
    const s = env.cropName(crop);
    if (typeof s === 'string' && s) return s;
  }
  return crop.n || crop.id || id;
}

function relationIds(env, cmap, crop, field) {
  if (env && typeof env.relIds === 'function') return env.relIds(crop, field) || [];
  const raw = typeof crop[field] === 'string' ? crop[field] : '';
  if (!raw) return [];
  const index = new Map();
  for (const c of cmap.values()) {
    index.set(String(c.id).toLowerCase(), c.id);
    const n = String(c.n || '').toLowerCase().trim();
    if (n) {
      index.set(n, c.id);
      const base = n.split('(')[0].trim();
      if (base && !index.has(base)) index.set(base, c.id);
    }
  }
  const out = [];
  for (const part of raw.split(',')) {
    const s = part.trim().toLowerCase();
    if (!s || s === '-') continue;
    const id = index.get(s);
    if (id) out.push(id);
  }
  return out;
}

// ---------------------------------------------------------------- slot tags

/** Tag of a plant painted into brush cell (col, row). */
export function brushSlot(cropId, col, row) {
  return `${cropId}@${col}:${row}`;
}

/** Tag of a plant added by the quantity reconciliation, `i` its index in the batch. */
export function autoSlot(cropId, i) {
  return `${cropId}@auto${i}`;
}

export function isAutoSlot(slot) {
  return typeof slot === 'string' && slot.includes('@auto');
}

/** Plants without a tag or with an automatic tag go first when a quantity is lowered. */
export function isRemovableFirst(entry) {
  return !entry || !entry.slot || isAutoSlot(entry.slot);
}

/**
 * Reads a slot tag: {kind: 'none'} | {kind: 'auto', cropId, index} |
 * {kind: 'brush', cropId, col, row} | {kind: 'other', tag}.
 */
export function parseSlot(slot) {
  if (typeof slot !== 'string' || !slot) return { kind: 'none' };
  let m = /^(.*)@auto(\d+)$/.exec(slot);
  if (m) return { kind: 'auto', cropId: m[1], index: Number(m[2]) };
  m = /^(.*)@(\d+):(\d+)$/.exec(slot);
  if (m) return { kind: 'brush', cropId: m[1], col: Number(m[2]), row: Number(m[3]) };
  return { kind: 'other', tag: slot };
}

// ---------------------------------------------------------------- stored forms

/** One manual record: positive integer counts per crop id; null when nothing is left. */
export function sanitizeManualRecord(rec) {
  if (!isObj(rec)) return null;
  const out = {};
  for (const [id, v] of Object.entries(rec)) {
    if (!okKey(id)) continue;
    const n = toInt(v);
    if (!Number.isFinite(n) || n < 1) continue;
    out[id] = Math.min(n, MAX_COUNT);
  }
  return Object.keys(out).length ? out : null;
}

export function parseManual(raw) {
  const out = {};
  if (!isObj(raw)) return out;
  for (const [key, rec] of Object.entries(raw)) {
    if (!okKey(key)) continue;
    const r = sanitizeManualRecord(rec);
    if (r) out[key] = r;
  }
  return out;
}

/** True for the areas that may carry an arrangement: beds `bedN` and ground beds `groundN`. */
export function canHaveArrangement(key) {
  return typeof key === 'string' && /^(bed|ground)\d+$/.test(key);
}

function sanitizeSeg(seg, mode) {
  if (!isObj(seg)) return null;
  const nMax = mode === 'rows' ? MAX_ROWS : MAX_COUNT;
  const out = {
    name: typeof seg.name === 'string' ? seg.name.slice(0, MAX_NAME) : '',
    crop: typeof seg.crop === 'string' ? seg.crop : '',
    n: intAtLeast(seg.n, 1, nMax),
    inter: typeof seg.inter === 'string' ? seg.inter : '',
    interN: intAtLeast(seg.interN, 0, MAX_COUNT),
  };
  return out;
}

/** One arrangement record; null when its mode is unknown or it has no segment. */
export function sanitizeArrangement(arr) {
  if (!isObj(arr) || !ARRANGE_MODES.includes(arr.mode) || !Array.isArray(arr.segs)) return null;
  const segs = [];
  for (const s of arr.segs) {
    const seg = sanitizeSeg(s, arr.mode);
    if (seg) segs.push(seg);
  }
  return segs.length ? { mode: arr.mode, segs } : null;
}

export function parseArrange(raw) {
  const out = {};
  if (!isObj(raw)) return out;
  for (const [key, arr] of Object.entries(raw)) {
    if (!okKey(key) || !canHaveArrangement(key)) continue;
    const a = sanitizeArrangement(arr);
    if (a) out[key] = a;
  }
  return out;
}

function coord(v) {
  if (v === null || v === undefined || v === '' || typeof v === 'boolean') return NaN;
  const n = Number(v);
  return Number.isFinite(n) ? clamp01(n) : NaN;
}

/**
 * One free placement list: entries with a crop id and a finite position (clamped
 * into 0..1); others are dropped. An empty list stays an (emptied) list.
 */
export function sanitizePlacedList(list) {
  if (!Array.isArray(list)) return null;
  const out = [];
  for (const e of list) {
    if (out.length >= MAX_PLACED) break;
    if (!isObj(e) || typeof e.id !== 'string' || !e.id) continue;
    const fx = coord(e.fx);
    const fy = coord(e.fy);
    if (!Number.isFinite(fx) || !Number.isFinite(fy)) continue;
    const p = { id: e.id, fx, fy };
    const vr = positive(e.visualRadius);
    if (vr) p.visualRadius = vr;
    if (typeof e.slot === 'string' && e.slot) p.slot = e.slot.slice(0, MAX_SLOT);
    out.push(p);
  }
  return out;
}

export function parsePlaced(raw) {
  const out = {};
  if (!isObj(raw)) return out;
  for (const [key, list] of Object.entries(raw)) {
    if (!okKey(key)) continue;
    const l = sanitizePlacedList(list);
    if (l) out[key] = l;
  }
  return out;
}

/** Remembered positions: render index -> [{fx, fy}], each inside 0..1 (0.5 for a bad value). */
export function parsePositions(raw) {
  const out = {};
  if (!isObj(raw)) return out;
  for (const [k, list] of Object.entries(raw)) {
    if (!/^\d{1,6}$/.test(k) || !Array.isArray(list)) continue;
    out[String(Number(k))] = list.slice(0, MAX_PLACED).map((p) => {
      const fx = isObj(p) ? coord(p.fx) : NaN;
      const fy = isObj(p) ? coord(p.fy) : NaN;
      return { fx: Number.isFinite(fx) ? fx : 0.5, fy: Number.isFinite(fy) ? fy : 0.5 };
    });
  }
  return out;
}

/**
 * A placement state from the stored fields {manual, arrange, placed, positions,
 * positionsSig} (any of them may be missing or malformed).
 * Besides the stored maps it holds what lives only for the run: `optMsg` (last
 * optimisation message per key), `open` (content editors shown), and, per drawing,
 * `ciKey`, `ciItems` and `brushGridMeta` keyed by render index.
 */
export function createPlacementState(doc) {
  const d = isObj(doc) ? doc : {};
  return {
    manual: parseManual(d.manual),
    arrange: parseArrange(d.arrange),
    placed: parsePlaced(d.placed),
    positions: parsePositions(d.positions),
    positionsSig: typeof d.positionsSig === 'string' ? d.positionsSig : '',
    optMsg: {},
    open: {},
    ciKey: {},
    ciItems: {},
    brushGridMeta: {},
  };
}

/** The stored fields of a placement state, as plain sanitised JSON values. */
export function serializePlacementState(st) {
  return {
    manual: parseManual(st.manual),
    arrange: parseArrange(st.arrange),
    placed: parsePlaced(st.placed),
    positions: parsePositions(st.positions),
    positionsSig: typeof st.positionsSig === 'string' ? st.positionsSig : '',
  };
}

// ---------------------------------------------------------------- positions and signature

/**
 * Tells the state which plan signature the current plan has. A new signature from
 * plan generation or a preview discards all remembered positions; after an edit in
 * the layout (`afterEdit`) the positions are kept. Returns true when they were discarded.
 */
export function applyPlanSignature(st, sig, { afterEdit = false } = {}) {
  const s = typeof sig === 'string' ? sig : String(sig ?? '');
  if (s === st.positionsSig) return false;
  st.positionsSig = s;
  if (afterEdit) return false;
  st.positions = {};
  return true;
}

/** Forgets every remembered position (the caller redraws and saves). */
export function resetPositions(st) {
  st.positions = {};
}

// ---------------------------------------------------------------- area sizes

/** Planting rectangle of one pot in cm: rect w × l, square and pyramid a × a, others d × d. */
export function potPlantDims(pot) {
  const p = isObj(pot) ? pot : {};
  const side = (v) => Math.max(1, positive(v));
  if (p.shape === 'rect') return { w: side(p.w), l: side(p.l) };
  if (p.shape === 'square' || p.shape === 'pyramid') return { w: side(p.a), l: side(p.a) };
  return { w: side(p.d), l: side(p.d) };
}

/** Planting rectangle (cm) of a container record or a pot assignment. */
export function areaDims(rec) {
  if (rec && rec.pot) return potPlantDims(rec.pot);
  return { w: positive(rec && rec.w), l: positive(rec && rec.l) };
}

function potAreaFallback(p) {
  const d = positive(p.d);
  const a = positive(p.a);
  switch (p.shape) {
    case 'square': return (a * a) / 10000;
    case 'rect': return (positive(p.w) * positive(p.l)) / 10000;
    case 'hex': return ((3 * Math.sqrt(3)) / 8) * d * d / 10000;
    case 'spiral': return (Math.PI * (d / 2) ** 2 * 1.5) / 10000;
    case 'pyramid': return (a * a * 1.6) / 10000;
    default: return (Math.PI * (d / 2) ** 2) / 10000;
  }
}

function potDimsLabel(p) {
  if (p.shape === 'rect') return `${Math.round(positive(p.w))}×${Math.round(positive(p.l))} cm`;
  if (p.shape === 'square' || p.shape === 'pyramid') {
    const a = Math.round(positive(p.a));
    return `${a}×${a} cm`;
  }
  return `⌀${Math.round(positive(p.d))} cm`;
}

/** The pot group key of a pot key (`pot0#2` -> `pot0`). */
export function potGroupKey(key) {
  return String(key).split('#')[0];
}

/**
 * Room of an area for the content editor: {area (m²), label, found}.
 * A bed item: width × length; a pot key (with or without #i): one pot's area; a
 * ground bed: its size from bedDims; anything else 0 (found false when the key
 * names no area at all).
 */
export function containerCapacity(key, env = {}) {
  const inp = isObj(env.inp) ? env.inp : {};
  const k = String(key ?? '');
  const bed = Array.isArray(inp.beds) ? inp.beds.find((b) => b && b.key === k) : null;
  if (bed) {
    const w = positive(bed.w);
    const l = positive(bed.l);
    return { area: (w * l) / 10000, label: `${Math.round(w)}×${Math.round(l)} cm`, found: true };
  }
  const group = potGroupKey(k);
  const pot = Array.isArray(inp.pots) ? inp.pots.find((p) => p && p.key === group) : null;
  if (pot) {
    const a = Number(pot.area);
    return { area: Number.isFinite(a) && a >= 0 ? a : potAreaFallback(pot), label: potDimsLabel(pot), found: true };
  }
  const dims = isObj(env.bedDims) && hasOwn(env.bedDims, k) ? env.bedDims[k] : null;
  if (isObj(dims)) {
    const w = positive(dims.w);
    const l = positive(dims.l);
    return { area: (w * l) / 10000, label: `${Math.round(w)}×${Math.round(l)} cm`, found: true };
  }
  return { area: 0, label: '', found: false };
}

// ---------------------------------------------------------------- marker size and spacing test

/**
 * Marker radius of a plant in drawing units. A positive preferred radius (stored
 * with a free placement entry) or the crop's own `visualRadius` / `iconRadius` is
 * used, clamped to 8.5..18; otherwise 8.5 + 0.10·√(sp·rows), clamped to 9..16.
 */
export function plantVisualRadius(crop, preferred) {
  const pref = positive(preferred);
  if (pref) return clamp(pref, 8.5, 18);
  const own = positive(crop && crop.visualRadius) || positive(crop && crop.iconRadius);
  if (own) return clamp(own, 8.5, 18);
  const sp = Math.max(2, positive(crop && crop.sp) || DEFAULT_SPACING);
  const r = Math.max(2, positive(crop && crop.rows) || sp);
  return clamp(8.5 + 0.1 * Math.sqrt(sp * r), 9, 16);
}
export { plantVisualRadius as avPlantVisualRadius };

/**
 * Occupancy and the spacing test of a free placement list in a w × l cm area of
 * `area` m²: {used, free, over, spacingIssues}. Only plants of known crops count;
 * two plants of the same crop are too close when both |Δfx|·w < 0.94·sp and
 * |Δfy|·l < 0.94·rows.
 */
export function placementMetrics(list, w, l, area, crops) {
  const cmap = cropMap(crops);
  const W = positive(w);
  const L = positive(l);
  let used = 0;
  const byCrop = new Map();
  for (const p of Array.isArray(list) ? list : []) {
    const crop = p && cmap.get(p.id);
    if (!crop) continue;
    used += plantArea(crop);
    let g = byCrop.get(crop.id);
    if (!g) byCrop.set(crop.id, (g = { crop, pts: [] }));
    g.pts.push({ fx: clamp01(Number(p.fx) || 0), fy: clamp01(Number(p.fy) || 0) });
  }
  let spacingIssues = 0;
  for (const { crop, pts } of byCrop.values()) {
    const dx = SPACING_TOLERANCE * cropSp(crop);
    const dy = SPACING_TOLERANCE * cropRows(crop);
    pts.sort((a, b) => a.fx - b.fx);
    for (let i = 0; i < pts.length; i++) {
      for (let j = i + 1; j < pts.length; j++) {
        if ((pts[j].fx - pts[i].fx) * W >= dx) break;
        if (Math.abs(pts[j].fy - pts[i].fy) * L < dy) spacingIssues++;
      }
    }
  }
  const A = positive(area);
  return { used, free: Math.max(0, A - used), over: used > A * 1.001, spacingIssues };
}

// ---------------------------------------------------------------- arrangements

function validSegs(arrangement, cmap) {
  if (!isObj(arrangement) || !ARRANGE_MODES.includes(arrangement.mode) || !Array.isArray(arrangement.segs)) return [];
  const out = [];
  for (const s of arrangement.segs) {
    if (!isObj(s)) continue;
    const main = cmap.get(s.crop);
    const n = Number(s.n);
    if (!main || !(n > 0)) continue;
    const inter = s.inter ? cmap.get(s.inter) || null : null;
    const interN = inter ? Math.max(0, Math.min(MAX_COUNT, Math.round(Number(s.interN) || 0))) : 0;
    out.push({ name: typeof s.name === 'string' ? s.name.trim() : '', main, n, inter, interN });
  }
  return out;
}

/**
 * Plants of a bed with an arrangement: {assign: [{cropId, crop, count}], plants:
 * [{cropId, fx, fy}], zones: [{name, ax, start, end}]}, or null when the
 * arrangement has no segment with a known main crop and n > 0.
 * `rec` supplies the bed's width `w` and length `l` in cm.
 */
export function arrangePlants(rec, arrangement, crops) {
  const cmap = cropMap(crops);
  const segs = validSegs(arrangement, cmap);
  if (!segs.length) return null;
  const W = positive(rec && rec.w);
  const L = positive(rec && rec.l);
  const plants = [];
  const zones = [];
  const mode = arrangement.mode;

  if (mode === 'rows') {
    const rowsOf = segs.map((s) => Math.min(MAX_ROWS, Math.max(1, Math.round(s.n))));
    const T = rowsOf.reduce((a, b) => a + b, 0);
    let rowIndex = 0;
    segs.forEach((s, si) => {
      const rows = rowsOf[si];
      if (s.name) zones.push({ name: s.name, ax: 'y', start: rowIndex / T, end: (rowIndex + rows) / T });
      const m = Math.max(1, floorCount(W / cropSp(s.main)));
      const I = s.interN;
      let given = 0;
      for (let k = 1; k <= rows; k++) {
        const i = Math.max(0, Math.round((I * k) / rows) - given);
        given += i;
        const total = m + i;
        const interAt = new Set();
        for (let q = 0; q < i; q++) interAt.add(floorCount(((q + 0.5) * total) / i));
        const fy = (rowIndex + 0.5) / T;
        for (let j = 0; j < total; j++) {
          const crop = interAt.has(j) ? s.inter : s.main;
          plants.push({ cropId: crop.id, fx: (j + 0.5) / total, fy });
        }
        rowIndex++;
      }
    });
  } else {
    const alongY = mode === 'zones-len';
    const axisLen = alongY ? L : W;
    const crossLen = alongY ? W : L;
    const weights = segs.map((s) => Math.max(1, s.n) * plantArea(s.main) + (s.inter ? s.interN * plantArea(s.inter) : 0));
    const totalW = weights.reduce((a, b) => a + b, 0);
    let start = 0;
    segs.forEach((s, si) => {
      const f = totalW > 0 ? weights[si] / totalW : 1 / segs.length;
      if (s.name) zones.push({ name: s.name, ax: alongY ? 'y' : 'x', start, end: start + f });
      const n = Math.min(MAX_COUNT, Math.max(1, Math.round(s.n)));
      const along = Math.max(1, f * axisLen);
      const c = Math.min(n, Math.max(1, Math.round(Math.sqrt((n * crossLen) / along))));
      const rowsN = Math.ceil(n / c);
      const put = (cropId, a, x) => plants.push(alongY ? { cropId, fx: x, fy: a } : { cropId, fx: a, fy: x });
      for (let q = 0; q < n; q++) {
        const col = q % c;
        const row = Math.floor(q / c);
        put(s.main.id, start + (f * (row + 0.5)) / rowsN, (col + 0.5) / c);
      }
      // Intercrop plants sit at the lower-right corner of the same cells, kept
      // inside the segment's own band.
      for (let q = 0; q < (s.inter ? s.interN : 0); q++) {
        const col = q % c;
        const row = Math.floor(q / c);
        put(s.inter.id, start + f * Math.min(0.97, (row + 1) / rowsN), Math.min(0.97, (col + 1) / c));
      }
      start += f;
    });
  }

  for (const p of plants) {
    p.fx = clamp01(p.fx);
    p.fy = clamp01(p.fy);
  }
  const tally = new Map();
  for (const p of plants) tally.set(p.cropId, (tally.get(p.cropId) || 0) + 1);
  const assign = [...tally].map(([cropId, count]) => ({ cropId, crop: cmap.get(cropId), count }));
  return { assign, plants, zones };
}

// ---------------------------------------------------------------- render order and drawn plants

/**
 * Render indices of a plan record: its containers get 0 … n − 1 in plan order,
 * the individual pots n, n + 1, … in potAssign order.
 * Returns [{ci, key, rec, pot}].
 */
export function renderOrder(layout) {
  const out = [];
  const conts = layout && Array.isArray(layout.containers) ? layout.containers : [];
  const pots = layout && Array.isArray(layout.potAssign) ? layout.potAssign : [];
  conts.forEach((rec) => out.push({ ci: out.length, key: rec && rec.key, rec, pot: false }));
  pots.forEach((rec) => out.push({ ci: out.length, key: rec && rec.key, rec, pot: true }));
  return out;
}

function assignmentsOf(rec) {
  if (!rec) return [];
  const list = Array.isArray(rec.assign) ? rec.assign : Array.isArray(rec.crops) ? rec.crops : [];
  return list.filter((a) => a && a.crop);
}

/**
 * The plants of one area in drawing order, with their source:
 * {items: [{id, slot?, visualRadius?}], source: 'placed' | 'arranged' | 'grid',
 *  sourcePos: [{fx, fy}] | null, free}.
 */
function drawnItems(st, rec) {
  const key = rec && rec.key;
  const list = key != null && hasOwn(st.placed, key) ? st.placed[key] : null;
  if (Array.isArray(list) && list.length) {
    return {
      items: list.map((p) => ({ id: p.id, slot: p.slot, visualRadius: p.visualRadius })),
      source: 'placed',
      sourcePos: list.map((p) => ({ fx: clamp01(Number(p.fx) || 0), fy: clamp01(Number(p.fy) || 0) })),
      free: true,
    };
  }
  const arr = rec && Array.isArray(rec.arrPlants) ? rec.arrPlants : null;
  if (arr && arr.length) {
    return {
      items: arr.map((p) => ({ id: p.cropId })),
      source: 'arranged',
      sourcePos: arr.map((p) => ({ fx: clamp01(Number(p.fx) || 0), fy: clamp01(Number(p.fy) || 0) })),
      free: false,
    };
  }
  const items = [];
  if (!Array.isArray(list)) {
    for (const a of assignmentsOf(rec)) {
      const n = Math.min(MAX_COUNT, Math.max(0, floorCount(Number(a.count) || 0)));
      for (let i = 0; i < n; i++) items.push({ id: String(a.crop.id ?? '') });
    }
  }
  return { items, source: 'grid', sourcePos: null, free: false };
}

function gridShape(N, W, H) {
  const ratio = W > 0 && H > 0 ? W / H : 1;
  const cols = Math.max(1, Math.ceil(Math.sqrt(N * ratio) - EPS));
  const rows = Math.max(1, Math.ceil(N / cols - EPS));
  return { cols, rows };
}

/** Grid positions of N plants in a W × H rectangle (row by row, cell centres). */
export function gridPositions(N, W, H) {
  const { cols, rows } = gridShape(N, W, H);
  const out = [];
  for (let i = 0; i < N; i++) out.push({ fx: ((i % cols) + 0.5) / cols, fy: (Math.floor(i / cols) + 0.5) / rows });
  return out;
}

function samePositions(a, b) {
  if (!Array.isArray(a) || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    if (!a[i] || Math.abs(a[i].fx - b[i].fx) > 1e-9 || Math.abs(a[i].fy - b[i].fy) > 1e-9) return false;
  }
  return true;
}

/** Works out (and remembers) the positions of the plants of render index ci. */
function resolvePositions(st, rec, ci, W, H) {
  const key = rec && rec.key;
  const idx = String(ci);
  if (hasOwn(st.ciKey, idx) && st.ciKey[idx] !== key) delete st.positions[idx];
  st.ciKey[idx] = key;
  const drawn = drawnItems(st, rec);
  const N = drawn.items.length;
  const remembered = hasOwn(st.positions, idx) ? st.positions[idx] : null;
  if (drawn.sourcePos) {
    if (!samePositions(remembered, drawn.sourcePos)) st.positions[idx] = drawn.sourcePos.map((p) => ({ ...p }));
  } else if (!Array.isArray(remembered) || remembered.length !== N) {
    st.positions[idx] = gridPositions(N, W, H);
  }
  const pos = st.positions[idx].map((p) => ({
    fx: Number.isFinite(Number(p && p.fx)) ? clamp01(Number(p.fx)) : 0.5,
    fy: Number.isFinite(Number(p && p.fy)) ? clamp01(Number(p.fy)) : 0.5,
  }));
  st.ciItems[idx] = drawn.items.map((it) => it.id);
  return { drawn, pos };
}

function neutralCrop(id) {
  return { id, n: id, col: NEUTRAL_COLOR, sp: DEFAULT_SPACING, rows: DEFAULT_SPACING, neutral: true };
}

function safeColor(c) {
  return typeof c === 'string' && /^#[0-9a-fA-F]{6}$/.test(c) ? c : NEUTRAL_COLOR;
}

/**
 * The drawing of the plants of one area (container record or pot assignment) at
 * render index `ci`, W × H being the drawn size of its planting rectangle:
 * {key, ci, total, r, free, cols, rows, grid, bands, cells}.
 * - r: nominal marker radius (sizes the conflict rings);
 * - grid: the planting grid of the brush (plannerBrushGrid) when env.brush is given;
 * - bands: named arrangement bands {name, ax, start, end, separator, x1, y1, x2, y2, lx, ly};
 * - cells: one per plant {index, id, known, name, color, crop, fx, fy, x, y, vr,
 *   pickR, iconScale, slot, ring: null | {kind: 'avoid' | 'good', r, title},
 *   remove: null | {dx, dy, r}} (remove marks only in a freely placed area).
 * Remembers the positions under positions[ci] and the crop ids under ciItems[ci].
 */
export function plantCells(st, rec, ci, W, H, env = {}) {
  const cmap = cropMap(env.crops);
  const key = rec && rec.key;
  const Wd = positive(W);
  const Hd = positive(H);
  const { drawn, pos } = resolvePositions(st, rec, ci, Wd, Hd);
  const N = drawn.items.length;
  const { cols, rows } = gridShape(N, Wd, Hd);
  const hasSource = !!drawn.sourcePos;
  const r = Math.max(6, Math.min(Wd / cols, Hd / rows) * (hasSource ? 0.34 : 0.38));

  const grid = env.brush ? plannerBrushGrid(st, rec, ci, Wd, Hd, env.brush, env) : null;

  const bands = [];
  for (const z of Array.isArray(rec && rec.arrZones) ? rec.arrZones : []) {
    if (!z || !z.name) continue;
    const start = clamp01(Number(z.start) || 0);
    const alongY = z.ax !== 'x';
    bands.push({
      name: String(z.name), ax: alongY ? 'y' : 'x', start, end: clamp01(Number(z.end) || 0),
      separator: start > 0.001,
      x1: alongY ? 0 : start * Wd, y1: alongY ? start * Hd : 0,
      x2: alongY ? Wd : start * Wd, y2: alongY ? start * Hd : Hd,
      lx: alongY ? 4 : start * Wd + 4, ly: alongY ? start * Hd + 11 : 11,
    });
  }

  const present = new Set(drawn.items.map((it) => it.id));
  const rings = new Map();
  for (const id of present) {
    const crop = cmap.get(id);
    if (!crop) continue;
    const others = (list) => list.some((o) => o !== id && present.has(o));
    const name = nameOf(env, crop, id);
    if (others(relationIds(env, cmap, crop, 'avoid'))) rings.set(id, { kind: 'avoid', title: placementText('pc_neighbor', { x: name }, env.lang) });
    else if (others(relationIds(env, cmap, crop, 'companion'))) rings.set(id, { kind: 'good', title: placementText('pc_good', { x: name }, env.lang) });
  }

  const cells = drawn.items.map((it, i) => {
    const known = cmap.get(it.id);
    const crop = known || neutralCrop(it.id);
    const vr = plantVisualRadius(crop, it.visualRadius);
    const pickR = Math.max(vr, 13);
    const ring = rings.get(it.id);
    const cell = {
      index: i, id: it.id, known: !!known, name: nameOf(env, known, it.id), color: safeColor(crop.col), crop,
      fx: pos[i].fx, fy: pos[i].fy, x: pos[i].fx * Wd, y: pos[i].fy * Hd,
      vr, pickR, iconScale: (1.85 * vr) / 24,
      ring: ring ? { ...ring, r: vr + 1.8 } : null,
      remove: drawn.free ? { dx: 0.78 * pickR, dy: -0.78 * pickR, r: Math.max(4.5, Math.min(7, 0.42 * pickR)) } : null,
    };
    if (it.slot) cell.slot = it.slot;
    return cell;
  });

  return { key, ci, total: N, r, free: drawn.free, cols, rows, grid, bands, cells };
}

// ---------------------------------------------------------------- free placement

/**
 * Rebuilds manual[key] from the free placement list (count per known crop, in order
 * of first appearance; none -> the record is removed) and drops the area's
 * arrangement and optimisation message.
 */
export function syncManualFromPlaced(st, key, crops) {
  const cmap = cropMap(crops);
  const list = hasOwn(st.placed, key) && Array.isArray(st.placed[key]) ? st.placed[key] : [];
  const rec = {};
  for (const p of list) {
    if (!p || !cmap.has(p.id)) continue;
    rec[p.id] = (rec[p.id] || 0) + 1;
  }
  if (Object.keys(rec).length) st.manual[key] = rec;
  else delete st.manual[key];
  delete st.arrange[key];
  delete st.optMsg[key];
}

/**
 * The free placement list of render index ci of `layout`, created when missing from
 * the plants the plan puts there (free list, arrangement or assignments) at their
 * remembered positions, each with its marker radius. Existing entries without a
 * valid radius get their crop's one. Then the manual counts are rebuilt from the
 * list. Returns the list, or null when ci names no area of the plan.
 */
export function ensurePlacedForContainer(st, layout, ci, env = {}) {
  const cmap = cropMap(env.crops);
  const entry = renderOrder(layout)[ci];
  if (!entry || entry.key == null) return null;
  const { rec, key } = entry;
  let list = hasOwn(st.placed, key) && Array.isArray(st.placed[key]) ? st.placed[key] : null;
  if (list) {
    for (const p of list) {
      if (!positive(p.visualRadius)) p.visualRadius = plantVisualRadius(cmap.get(p.id) || neutralCrop(p.id));
      p.fx = Number.isFinite(Number(p.fx)) ? clamp01(Number(p.fx)) : 0.5;
      p.fy = Number.isFinite(Number(p.fy)) ? clamp01(Number(p.fy)) : 0.5;
    }
  } else {
    const { w, l } = areaDims(rec);
    const { drawn, pos } = resolvePositions(st, rec, ci, w, l);
    list = drawn.items.map((it, i) => {
      const crop = cmap.get(it.id) || neutralCrop(it.id);
      const p = { id: it.id, fx: pos[i] ? pos[i].fx : 0.5, fy: pos[i] ? pos[i].fy : 0.5, visualRadius: plantVisualRadius(crop, it.visualRadius) };
      if (it.slot) p.slot = it.slot;
      return p;
    });
    st.placed[key] = list;
  }
  syncManualFromPlaced(st, key, cmap);
  return list;
}

// ---------------------------------------------------------------- planting grid of the brush

/**
 * The planting grid of the brush over the planting rectangle of one area, or null
 * when the area has no size or there is nothing to paint or erase.
 * brush = {cropId, erase, dense}.
 * Returns {cols, rows, cellW, cellH, caption, outline, W, H, cells: [{col, row, x,
 * y, w, h, cx, cy, occupied}]} (cells inset by 0.6 drawing units) and records
 * st.brushGridMeta[ci] = {key, ci, cropId, cols, rows, W, H, w, l}.
 */
export function plannerBrushGrid(st, rec, ci, W, H, brush, env = {}) {
  const cmap = cropMap(env.crops);
  const { w, l } = areaDims(rec);
  const Wd = positive(W);
  const Hd = positive(H);
  const b = isObj(brush) ? brush : {};
  const cropId = typeof b.cropId === 'string' && b.cropId ? b.cropId : '';
  if (!(w > 0 && l > 0 && Wd > 0 && Hd > 0)) return null;
  let cols;
  let rows;
  let caption;
  let outline;
  if (cropId) {
    const crop = cmap.get(cropId);
    const sp = positive(crop && crop.sp) || DEFAULT_SPACING;
    const rs = positive(crop && crop.rows) || DEFAULT_SPACING;
    cols = Math.max(1, floorCount(w / Math.max(1, sp)));
    rows = Math.max(1, floorCount(l / Math.max(1, rs)));
    const spacing = `${Math.round(sp)}×${Math.round(rs)} cm`;
    if (b.dense) {
      cols *= 2;
      rows *= 2;
      caption = placementText('bg_dense', null, env.lang) + spacing;
    } else {
      caption = placementText('bg_grid', null, env.lang) + spacing;
    }
    outline = crop ? safeColor(crop.col) : '#4c8a4d';
  } else if (b.erase) {
    cols = clamp(Math.round(w / 35), 4, 18);
    rows = clamp(Math.round(l / 35), 4, 18);
    caption = placementText('bg_erase', null, env.lang);
    outline = '#b86a40';
  } else {
    return null;
  }
  if (cols * rows > BRUSH_MAX_CELLS) {
    const f = Math.sqrt((cols * rows) / BRUSH_MAX_CELLS);
    cols = Math.max(1, floorCount(cols / f));
    rows = Math.max(1, floorCount(rows / f));
  }

  // Plants that can occupy a cell: the free list if the area has one, else the plants as drawn.
  const key = rec && rec.key;
  const idx = String(ci);
  let pts;
  if (hasOwn(st.placed, key) && Array.isArray(st.placed[key])) {
    pts = st.placed[key].map((p) => ({ id: p.id, fx: Number(p.fx), fy: Number(p.fy) }));
  } else {
    const ids = st.ciItems[idx] || [];
    const pos = st.positions[idx] || [];
    pts = ids.map((id, i) => ({ id, fx: pos[i] ? Number(pos[i].fx) : NaN, fy: pos[i] ? Number(pos[i].fy) : NaN }));
  }
  const onlyCrop = cropId && !b.erase ? cropId : '';
  pts = pts.filter((p) => Number.isFinite(p.fx) && Number.isFinite(p.fy) && (!onlyCrop || p.id === onlyCrop));

  const cellW = Wd / cols;
  const cellH = Hd / rows;
  const cells = [];
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const cx = (col + 0.5) / cols;
      const cy = (row + 0.5) / rows;
      const occupied = pts.some((p) => Math.abs(p.fx - cx) < 0.43 / cols && Math.abs(p.fy - cy) < 0.43 / rows);
      cells.push({
        col, row, cx, cy, occupied,
        x: col * cellW + 0.6, y: row * cellH + 0.6,
        w: Math.max(0, cellW - 1.2), h: Math.max(0, cellH - 1.2),
      });
    }
  }
  st.brushGridMeta[idx] = { key, ci, cropId, cols, rows, W: Wd, H: Hd, w, l };
  return { cols, rows, cellW, cellH, caption, outline, W: Wd, H: Hd, cells };
}

// ---------------------------------------------------------------- content editor

/** Shows or hides the content editor of `key`; returns true when it is now shown. */
export function toggleContent(st, key) {
  st.open[key] = !st.open[key];
  if (!st.open[key]) delete st.open[key];
  return !!st.open[key];
}

/** The key the editor of a pot group edits: group#i with i clamped to the group's pots. */
export function potEditKey(groupKey, index, count) {
  const n = Math.max(1, floorCount(Number(count) || 1));
  const i = clamp(Number.isFinite(toInt(index)) ? toInt(index) : 0, 0, n - 1);
  return `${groupKey}#${i}`;
}

function selectedIds(env, cmap) {
  const sel = isObj(env.selected) ? env.selected : {};
  return Object.keys(sel).filter((id) => cmap.has(id));
}

/** Sets a crop's manual count (integer, at least 0; 0 removes it). Clears the optimisation message. */
export function setManual(st, key, cropId, value) {
  if (!okKey(key) || !okKey(cropId)) return false;
  const n = intAtLeast(value, 0, MAX_COUNT);
  const rec = hasOwn(st.manual, key) ? st.manual[key] : (st.manual[key] = {});
  if (n === 0) delete rec[cropId];
  else rec[cropId] = n;
  if (!Object.keys(rec).length) delete st.manual[key];
  delete st.optMsg[key];
  return true;
}

/** Sets the chosen crop's count to the number typed (at least 1; it replaces). */
export function addContentRow(st, key, cropId, value) {
  if (!okKey(key) || !okKey(cropId)) return false;
  const n = intAtLeast(value, 1, MAX_COUNT);
  if (!hasOwn(st.manual, key)) st.manual[key] = {};
  st.manual[key][cropId] = n;
  return true;
}

/** Moves the old crop's count onto the new crop (added to any count it had). */
export function changeContentCrop(st, key, oldId, newId) {
  if (!okKey(key) || !okKey(newId) || oldId === newId || !hasOwn(st.manual, key)) return false;
  const rec = st.manual[key];
  if (!hasOwn(rec, oldId)) return false;
  const moved = rec[oldId];
  const out = {};
  for (const [id, n] of Object.entries(rec)) {
    if (id === oldId) {
      if (!hasOwn(rec, newId)) out[newId] = moved;
    } else if (id === newId) {
      out[id] = Math.min(MAX_COUNT, n + moved);
    } else {
      out[id] = n;
    }
  }
  st.manual[key] = out;
  return true;
}

/** Removes the manual record and the optimisation message of `key`. */
export function clearContent(st, key) {
  delete st.manual[key];
  delete st.optMsg[key];
  return true;
}

/**
 * Checks the manual counts of `key` against its room and lowers them when they do
 * not fit. Stores and returns the message record:
 * {kind: 'need' | 'invalid' | 'fits' | 'scaled', text, required?, capacity?, used?,
 *  rest?, crops?: [{id, name, want, got}]}.
 * Returns {message, changed (counts were lowered), save (the document should be saved)},
 * or null when `key` names no area.
 */
export function optimizeContent(st, key, env = {}) {
  const cmap = cropMap(env.crops);
  const cap = containerCapacity(key, env);
  if (!cap.found) return null;
  const done = (message, changed, save) => {
    st.optMsg[key] = message;
    return { message, changed, save };
  };
  const rec = hasOwn(st.manual, key) ? st.manual[key] : null;
  if (!rec || !Object.keys(rec).length) return done({ kind: 'need', text: placementText('opt_need', null, 'si') }, false, false);
  const items = [];
  for (const [id, v] of Object.entries(rec)) {
    const crop = cmap.get(id);
    const want = toInt(v);
    if (crop && want > 0) items.push({ id, crop, want, a: plantArea(crop), got: 0 });
  }
  if (!items.length) return done({ kind: 'invalid', text: placementText('opt_invalid', null, 'si') }, false, false);

  const C = cap.area;
  const R = items.reduce((s, it) => s + it.want * it.a, 0);
  if (R <= C + FIT_EPS) {
    const text = placementText('opt_fits', { used: fmt2(R), cap: fmt2(C), rest: fmt2(C - R) }, 'si');
    return done({ kind: 'fits', text, required: R, capacity: C, used: R, rest: C - R }, false, true);
  }

  let U = 0;
  for (const it of items) {
    it.got = Math.min(it.want, floorCount((it.want * C) / R));
    U += it.got * it.a;
  }
  const order = items.map((it, i) => ({ it, i })).sort((x, y) => x.it.a - y.it.a || x.i - y.i).map((x) => x.it);
  for (let pass = 0, added = true; added && pass < 2000; pass++) {
    added = false;
    for (const it of order) {
      if (it.got < it.want && U + it.a <= C + FIT_EPS) {
        it.got++;
        U += it.a;
        added = true;
      }
    }
  }

  for (const it of items) {
    if (it.got > 0) rec[it.id] = it.got;
    else delete rec[it.id];
  }
  if (!Object.keys(rec).length) delete st.manual[key];

  const crops = items.map((it) => ({ id: it.id, name: nameOf(env, it.crop, it.id), want: it.want, got: it.got }));
  const list = crops.map((c) => `${c.name} ${c.want}→${c.got}`).join(', ');
  const text = placementText('opt_scaled', { want: fmt2(R), cap: fmt2(C), list, used: fmt2(U) }, 'si');
  return done({ kind: 'scaled', text, required: R, capacity: C, used: U, crops }, true, true);
}

/**
 * What the content editor of `key` shows (a bed key, a ground-bed key or a pot
 * group key; for a pot group `potIndex` picks the pot). Null when the area no
 * longer exists. Shape:
 * {key (edited key), areaKey, kind: 'bed' | 'pot', needPlants, pots, mode, modes,
 *  arrangement, rows, addChoices, capacity, message}
 */
export function contentEditorModel(st, key, env = {}, potIndex = 0) {
  const cmap = cropMap(env.crops);
  const inp = isObj(env.inp) ? env.inp : {};
  const lang = env.lang;
  const pot = Array.isArray(inp.pots) ? inp.pots.find((p) => p && p.key === potGroupKey(key)) : null;
  const capProbe = containerCapacity(key, env);
  if (!capProbe.found) return null;
  const sel = selectedIds(env, cmap);
  const base = { areaKey: key, kind: pot ? 'pot' : 'bed' };
  if (!sel.length) return { ...base, key, needPlants: true, text: placementText('ce_need_plants', null, lang) };

  let editKey = key;
  let pots = null;
  if (pot) {
    const count = Math.max(1, floorCount(Number(pot.count) || 1));
    const requested = String(key).includes('#') ? String(key).split('#')[1] : potIndex;
    editKey = potEditKey(pot.key, requested, count);
    if (count > 1) {
      pots = [];
      for (let i = 0; i < count; i++) {
        const k = `${pot.key}#${i}`;
        const own = hasOwn(st.manual, k) && Object.keys(st.manual[k]).length > 0;
        pots.push({ index: i, key: k, label: `${i + 1} / ${count}${own ? ' ✏️' : ''}`, own, current: k === editKey });
      }
    }
  }

  const model = { ...base, key: editKey, needPlants: false, pots, potLabel: placementText('pot_label', null, lang) };
  if (!pot) {
    const arr = hasOwn(st.arrange, editKey) ? st.arrange[editKey] : null;
    model.mode = arr ? arr.mode : 'counts';
    model.modes = [
      { value: 'counts', label: placementText('arr_counts', null, lang) },
      { value: 'rows', label: placementText('arr_rows', null, lang) },
      { value: 'zones-len', label: placementText('arr_zlen', null, lang) },
      { value: 'zones-wid', label: placementText('arr_zwid', null, lang) },
    ];
    if (model.mode !== 'counts') {
      model.arrangement = arrEditorModel(st, editKey, env);
      return model;
    }
  }

  const rec = hasOwn(st.manual, editKey) ? st.manual[editKey] : null;
  const rows = [];
  let used = 0;
  for (const [id, n] of Object.entries(rec || {})) {
    const crop = cmap.get(id);
    if (!crop || !(n > 0)) continue;
    used += (n * cropSp(crop) * cropRows(crop)) / 10000;
    rows.push({ id, count: n, color: safeColor(crop.col), crop, name: nameOf(env, crop, id), choices: sel });
  }
  const cap = containerCapacity(editKey, env);
  const hasRecord = !!rec;
  const over = used > cap.area * 1.02;
  model.rows = rows;
  model.addChoices = sel.filter((id) => !(rec && hasOwn(rec, id)));
  model.capacity = {
    hasRecord, used, capacity: cap.area, label: cap.label, over,
    text: hasRecord
      ? `${placementText('ce_used', null, lang)} ≈ ${fmt2(used)} m² / ${fmt2(cap.area)} m²${over ? ` ${placementText('ce_over', null, lang)}` : ''}`
      : `${placementText('ce_free', null, lang)} ≈ ${fmt2(cap.area)} m² · ${placementText('ce_auto_hint', null, lang)}`,
  };
  model.message = hasOwn(st.optMsg, editKey) ? st.optMsg[editKey] : null;
  return model;
}

// ---------------------------------------------------------------- arrangement editor

/** Sets the arrangement mode of a bed; `counts` removes the arrangement. */
export function setArrMode(st, key, mode, env = {}) {
  if (mode === 'counts') {
    const had = hasOwn(st.arrange, key);
    delete st.arrange[key];
    return had;
  }
  if (!ARRANGE_MODES.includes(mode) || !canHaveArrangement(key)) return false;
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : (st.arrange[key] = { mode, segs: [] });
  arr.mode = mode;
  if (!Array.isArray(arr.segs)) arr.segs = [];
  if (!arr.segs.length) {
    const first = selectedIds(env, cropMap(env.crops))[0] || '';
    arr.segs.push({ name: '', crop: first, n: mode === 'rows' ? 2 : 4, inter: '', interN: 0 });
  }
  return true;
}

/** Appends a segment with the first selected crop and n = 2 (rows) or 3 (zones). */
export function addArrSeg(st, key, env = {}) {
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : null;
  if (!arr) return false;
  const first = selectedIds(env, cropMap(env.crops))[0] || '';
  arr.segs.push({ name: '', crop: first, n: arr.mode === 'rows' ? 2 : 3, inter: '', interN: 0 });
  return true;
}

export function delArrSeg(st, key, index) {
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : null;
  const i = toInt(index);
  if (!arr || !(i >= 0 && i < arr.segs.length)) return false;
  arr.segs.splice(i, 1);
  return true;
}

/**
 * Changes one field of a segment: n an integer >= 1, interN an integer >= 0, other
 * fields as text. Choosing an intercrop while interN is not above 0 sets interN to n.
 * Returns {changed, redraw} (redraw: the editor must be drawn again).
 */
export function setArrSeg(st, key, index, field, value) {
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : null;
  const i = toInt(index);
  if (!arr || !(i >= 0 && i < arr.segs.length)) return { changed: false, redraw: false };
  const seg = arr.segs[i];
  let redraw = false;
  if (field === 'n') seg.n = intAtLeast(value, 1, arr.mode === 'rows' ? MAX_ROWS : MAX_COUNT);
  else if (field === 'interN') seg.interN = intAtLeast(value, 0, MAX_COUNT);
  else if (field === 'name') seg.name = String(value ?? '').slice(0, MAX_NAME);
  else if (field === 'crop' || field === 'inter') {
    seg[field] = typeof value === 'string' ? value : '';
    if (field === 'inter' && seg.inter && !(seg.interN > 0)) {
      seg.interN = Math.max(1, seg.n);
      redraw = true;
    }
  } else return { changed: false, redraw: false };
  return { changed: true, redraw };
}

/**
 * What the arrangement editor of `key` shows:
 * {mode, hint, unit, segs: [{index, name, crop, n, inter, interN, interFaded}],
 *  choices (selected crop ids), labels: {name, main, inter, add}} or null.
 */
export function arrEditorModel(st, key, env = {}) {
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : null;
  if (!arr) return null;
  const lang = env.lang;
  const rows = arr.mode === 'rows';
  return {
    mode: arr.mode,
    hint: placementText(rows ? 'arr_hint_rows' : 'arr_hint_zones', null, lang),
    unit: placementText(rows ? 'arr_rows_u' : 'ce_kom', null, lang),
    choices: selectedIds(env, cropMap(env.crops)),
    segs: arr.segs.map((s, index) => ({ index, name: s.name || '', crop: s.crop || '', n: s.n, inter: s.inter || '', interN: s.interN, interFaded: !s.inter })),
    labels: {
      name: placementText('arr_name', null, lang),
      main: placementText('arr_main', null, lang),
      inter: placementText('arr_inter', null, lang),
      add: placementText('arr_add', null, lang),
    },
  };
}

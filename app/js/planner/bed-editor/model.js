// The bed layout editor's model: the editor state built from a plan, snapping,
// moving, rotating and resizing a bed in its own frame, the limits, the zoom, the
// stored records and the plural word for plants. Pure: plain records in and out.
//
// Plan coordinates are centimetres: the ground plot has its corner at the origin;
// a bed is {x, y, w, l, rot}, (x, y) its corner before rotation, rot in degrees
// 0 … 359 clockwise about its own centre.
//
//   buildEditorState(layout, {ground, raised})   the beds, the plot and the world
//   snapSize(v) / normRot(deg) / snapRotation(deg)
//   moveBed(bed0, dx, dy) / rotateBed(bed0, pointer) / resizeBed(bed0, handle, pointer)
//   limitBed(bed, state)                the limits of a ground or another bed
//   clampZoom(z) / stepZoom(z, step) / fitZoom(viewW, viewH, W, H) / keepCentre(...)
//   editorRecords(state, signature)     → {ground, raised, sizes} to store
//   normalizeGroundSpatial(v) / normalizeRaisedSpatial(v)   repair of stored values
//   avBedEditorPlantWord(n, lang)       "rastlina", "rastlini", "rastline", "rastlin" …

import { GROUND_LAYOUT_OWNER } from '../layout/layout.js';

export const EDITOR_OWNER = GROUND_LAYOUT_OWNER;
/** Least size of a bed in the editor, and the step sizes snap to. */
export const MIN_SIZE = 25;
export const SIZE_STEP = 5;
/** Least size read from storage. */
export const STORED_FLOOR = 20;
/** No garden reaches this far (cm); stored values beyond are limited to it. */
export const MAX_COORD = 100000;
export const ROT_STEP = 15;
export const ZOOM_MIN = 0.6;
export const ZOOM_MAX = 2.4;
export const ZOOM_STEP = 0.2;
export const WHEEL_STEP = 0.1;
export const FIT_MAX = 1.4;
export const FIT_MARGIN = 128;
/** Handles of a selected bed: the rotation handle and the eight resize handles. */
export const HANDLES = Object.freeze(['rot', 'nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w']);

const GROUND_KEY = /^ground\d+$/;
const BED_KEY = /^bed\d+$/;
const MAX_TEXT = 4000;

const isObj = (v) => !!v && typeof v === 'object' && !Array.isArray(v);
const finite = (v) => typeof v === 'number' && Number.isFinite(v);
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
const r1 = (v) => Math.round(v * 10) / 10;

// ---------------------------------------------------------------- snapping

/** A size as the editor keeps it: at least 25, on the 5 cm step. */
export function snapSize(v) {
  const n = finite(v) ? v : MIN_SIZE;
  return Math.max(MIN_SIZE, Math.round(Math.max(MIN_SIZE, n) / SIZE_STEP) * SIZE_STEP);
}

/** Degrees normalised into 0 … 359 (a full turn is 0). */
export function normRot(deg) {
  const d = finite(deg) ? Math.round(deg) : 0;
  return ((d % 360) + 360) % 360;
}

/** An angle on the 15° step, normalised. */
export function snapRotation(deg) {
  return normRot(Math.round((finite(deg) ? deg : 0) / ROT_STEP) * ROT_STEP);
}

// ---------------------------------------------------------------- geometry

export function centreOf(bed) {
  return { x: bed.x + bed.w / 2, y: bed.y + bed.l / 2 };
}

function rotate(px, py, deg) {
  const a = (deg * Math.PI) / 180;
  const c = Math.cos(a);
  const s = Math.sin(a);
  return { x: px * c - py * s, y: px * s + py * c };
}

/** A plan point in the bed's own unrotated frame (origin at its corner). */
export function toLocal(bed, p) {
  const c = centreOf(bed);
  const d = rotate(p.x - c.x, p.y - c.y, -(bed.rot || 0));
  return { x: d.x + bed.w / 2, y: d.y + bed.l / 2 };
}

/** The half extents of a bed's rotated rectangle along the plan's axes. */
function halfExtents(bed) {
  const a = ((bed.rot || 0) * Math.PI) / 180;
  const c = Math.abs(Math.cos(a));
  const s = Math.abs(Math.sin(a));
  return { x: (bed.w / 2) * c + (bed.l / 2) * s, y: (bed.w / 2) * s + (bed.l / 2) * c };
}

// ---------------------------------------------------------------- limits

/**
 * The limits of the editor: sizes at least 25; a ground bed at most the plot's size
 * with its unrotated rectangle inside the plot; another bed inside the world and
 * never at negative coordinates; rotation normalised.
 */
export function limitBed(bed, state) {
  const out = { ...bed };
  out.w = Math.max(MIN_SIZE, finite(out.w) ? out.w : MIN_SIZE);
  out.l = Math.max(MIN_SIZE, finite(out.l) ? out.l : MIN_SIZE);
  out.rot = normRot(out.rot);
  const x = finite(out.x) ? out.x : 0;
  const y = finite(out.y) ? out.y : 0;
  if (out.kind === 'ground') {
    const pw = Math.max(MIN_SIZE, state.plotW || 0);
    const pl = Math.max(MIN_SIZE, state.plotL || 0);
    out.w = Math.min(out.w, pw);
    out.l = Math.min(out.l, pl);
    out.x = clamp(x, 0, Math.max(0, (state.plotW || 0) - out.w));
    out.y = clamp(y, 0, Math.max(0, (state.plotL || 0) - out.l));
  } else {
    out.x = clamp(x, 0, Math.max(0, state.W - out.w));
    out.y = clamp(y, 0, Math.max(0, state.H - out.l));
  }
  return out;
}

// ---------------------------------------------------------------- editing

/** The bed moved by the pointer's displacement since the press. */
export function moveBed(bed0, dx, dy) {
  return { ...bed0, x: bed0.x + (finite(dx) ? dx : 0), y: bed0.y + (finite(dy) ? dy : 0) };
}

/** The angle of the pointer seen from the bed's centre (at the press) plus 90°, on the 15° step. */
export function rotateBed(bed0, p) {
  const c = centreOf(bed0);
  const deg = (Math.atan2(p.y - c.y, p.x - c.x) * 180) / Math.PI + 90;
  return { ...bed0, rot: snapRotation(deg) };
}

/**
 * Resizing by a handle, measured in the bed's own frame: the east side sets w, the
 * south side l, the west and north sides move the opposite way and shift the corner
 * by the local offset turned back into the plan.
 */
export function resizeBed(bed0, handle, p) {
  const local = toLocal(bed0, p);
  let { w, l } = bed0;
  let dx = 0;
  let dy = 0;
  if (handle.includes('e')) w = snapSize(local.x);
  if (handle.includes('s')) l = snapSize(local.y);
  if (handle.includes('w')) {
    w = snapSize(bed0.w - local.x);
    dx = bed0.w - w;
  }
  if (handle.includes('n')) {
    l = snapSize(bed0.l - local.y);
    dy = bed0.l - l;
  }
  const shift = rotate(dx, dy, bed0.rot || 0);
  return { ...bed0, w, l, x: bed0.x + shift.x, y: bed0.y + shift.y };
}

// ---------------------------------------------------------------- the editor state

function storedRect(v) {
  if (!isObj(v)) return null;
  const num = (x) => (finite(x) ? x : NaN);
  const w = num(v.w);
  const l = num(v.l);
  if (!Number.isFinite(w) || !Number.isFinite(l)) return null;
  return { x: finite(v.x) ? v.x : 0, y: finite(v.y) ? v.y : 0, w, l, rot: normRot(v.rot) };
}

function trailingNumber(text) {
  const m = /(\d+)\s*$/.exec(String(text ?? ''));
  return m ? Number(m[1]) : null;
}

/** Rounded up to a multiple of 50. */
const up50 = (v) => Math.ceil(v / 50) * 50;

/**
 * The editor state of a plan: the ground beds (every container with a grid record,
 * from the stored ground layout where it has the key, else where the plan put
 * them), the other beds (raised and separate ground beds, in their planned size, at
 * their stored places, else in two columns right of the plot), the plot and the
 * world W × H.
 * Every bed is limited at once, so a layout stored for a larger plot is clamped
 * into the current one. Site-plan zones and pots are not beds of the editor.
 * @param {object} layout the plan record ({containers})
 * @param {object} [stored] {ground: avGroundSpatial, raised: avRaisedSpatial}
 */
export function buildEditorState(layout, stored = {}) {
  const containers = Array.isArray(layout?.containers) ? layout.containers.filter(isObj) : [];
  const groundMap = isObj(stored.ground) && isObj(stored.ground.beds) ? stored.ground.beds : {};
  const raisedMap = isObj(stored.raised) ? stored.raised : {};
  const first = containers.find((c) => isObj(c.grid));
  const plotW = first ? Math.max(0, Number(first.grid.plotW) || 0) : 0;
  const plotL = first ? Math.max(0, Number(first.grid.plotL) || 0) : 0;
  const beds = [];
  for (const c of containers) {
    if (!isObj(c.grid) || typeof c.key !== 'string') continue;
    const s = storedRect(groundMap[c.key]);
    const g = c.grid;
    const base = s || { x: Number(g.x) || 0, y: Number(g.y) || 0, w: Number(g.w) || 0, l: Number(g.l) || 0, rot: normRot(g.rot) };
    beds.push({
      key: c.key, kind: 'ground', num: Number(g.idx) || beds.length + 1, rec: c,
      x: base.x, y: base.y, w: Math.max(STORED_FLOOR, base.w), l: Math.max(STORED_FLOOR, base.l), rot: base.rot,
    });
  }
  let slot = 0;
  for (const c of containers) {
    if (isObj(c.grid) || c.designZone || typeof c.key !== 'string') continue;
    const w = Math.max(STORED_FLOOR, Number(c.w) || 0);
    const l = Math.max(STORED_FLOOR, Number(c.l) || 0);
    const s = storedRect(raisedMap[c.key]);
    const col = slot % 2;
    const row = Math.floor(slot / 2);
    // the place is the editor's own; the size is the bed's (its inputs), which the
    // editor writes back on every save
    const base = s || {
      x: plotW + 80 + col * (Math.max(150, w) + 70),
      y: 40 + row * (Math.max(150, l) + 70),
      rot: 0,
    };
    beds.push({
      key: c.key, kind: 'raised', num: trailingNumber(c.type) ?? slot + 1, rec: c,
      x: base.x, y: base.y, w, l, rot: base.rot,
    });
    slot += 1;
  }
  let W = Math.max(650, plotW + 420);
  let H = Math.max(430, plotL + 100);
  const state = { plotW, plotL, W, H, beds: [], selected: null, zoom: 1 };
  for (const b of beds) {
    const lim = b.kind === 'ground' ? limitBed(b, state) : b;
    const c = centreOf(lim);
    const e = halfExtents(lim);
    W = Math.max(W, c.x + e.x + 100, lim.x + lim.w + 100);
    H = Math.max(H, c.y + e.y + 100, lim.y + lim.l + 100);
  }
  state.W = up50(Math.min(W, MAX_COORD));
  state.H = up50(Math.min(H, MAX_COORD));
  state.beds = beds.map((b) => limitBed(b, state));
  return state;
}

// ---------------------------------------------------------------- zoom

export function clampZoom(z) {
  const n = finite(z) ? Math.round(z * 100) / 100 : 1;
  return clamp(n, ZOOM_MIN, ZOOM_MAX);
}

export function stepZoom(z, step) {
  return clampZoom((finite(z) ? z : 1) + (finite(step) ? step : 0));
}

/** The zoom that shows the whole world in a view of viewW × viewH pixels. */
export function fitZoom(viewW, viewH, W, H) {
  const z = Math.min((viewW - FIT_MARGIN) / W, (viewH - FIT_MARGIN) / H);
  return clampZoom(Math.min(FIT_MAX, Math.max(ZOOM_MIN, finite(z) ? z : 1)));
}

/** The scroll position that keeps the view's centre when the zoom changes. */
export function keepCentre(scroll, view, oldZoom, newZoom) {
  return Math.max(0, ((scroll + view / 2) * newZoom) / oldZoom - view / 2);
}

// ---------------------------------------------------------------- stored records

function rect(b) {
  return { x: r1(b.x), y: r1(b.y), w: r1(b.w), l: r1(b.l), rot: normRot(b.rot) };
}

/**
 * What a save of the editor stores: the ground layout (owner, active, the current
 * ground signature, the map), the positions of the other beds and the sizes to
 * write into the raised beds' inputs (rounded w and l).
 */
export function editorRecords(state, signature) {
  const ground = { owner: EDITOR_OWNER, active: true, signature: String(signature ?? ''), beds: {} };
  const raised = {};
  const sizes = [];
  for (const b of state.beds) {
    if (b.kind === 'ground') ground.beds[b.key] = rect(b);
    else {
      raised[b.key] = rect(b);
      sizes.push({ key: b.key, w: Math.round(b.w), l: Math.round(b.l) });
    }
  }
  return { ground, raised, sizes };
}

/** The ground layout of the reset button: automatic division, nothing stored. */
export function emptyGroundLayout() {
  return { owner: EDITOR_OWNER, active: false, signature: '', beds: {} };
}

function repairRect(v) {
  if (!isObj(v)) return null;
  const w = v.w;
  const l = v.l;
  if (!finite(w) || !finite(l)) return null;
  const pos = (x) => (finite(x) ? clamp(x, 0, MAX_COORD) : 0);
  return {
    x: pos(v.x),
    y: pos(v.y),
    w: clamp(w, STORED_FLOOR, MAX_COORD),
    l: clamp(l, STORED_FLOOR, MAX_COORD),
    rot: normRot(v.rot),
  };
}

function repairMap(v, keyOk) {
  const out = {};
  if (!isObj(v)) return out;
  for (const [k, rec] of Object.entries(v)) {
    if (!keyOk.test(k)) continue;
    const r = repairRect(rec);
    if (r) out[k] = r;
  }
  return out;
}

/** The stored ground layout repaired: beds of ground keys only, sizes at least 20, positions limited. */
export function normalizeGroundSpatial(v) {
  if (!isObj(v)) return { active: false, beds: {} };
  const out = {
    active: v.active === true,
    beds: repairMap(v.beds, GROUND_KEY),
  };
  if (typeof v.owner === 'string' && v.owner.length <= 200) out.owner = v.owner;
  if (typeof v.signature === 'string' && v.signature.length <= MAX_TEXT) out.signature = v.signature;
  return out;
}

/** The stored positions of the other beds repaired (bed keys only). */
export function normalizeRaisedSpatial(v) {
  return repairMap(v, BED_KEY);
}

/** The stored positions after beds were renumbered: [[old, new]] renames, removed keys dropped. */
export function renameRaisedSpatial(map, { renames = [], removed = [] } = {}) {
  const src = isObj(map) ? map : {};
  const out = {};
  const renamed = new Map(renames);
  for (const [k, v] of Object.entries(src)) {
    if (removed.includes(k)) continue;
    if (renamed.has(k)) continue;
    out[k] = v;
  }
  for (const [from, to] of renamed) if (Object.prototype.hasOwnProperty.call(src, from) && !removed.includes(from)) out[to] = src[from];
  return out;
}

// ---------------------------------------------------------------- the plant word

/**
 * The word for n plants. Slovenian follows the last two digits (1 rastlina,
 * 2 rastlini, 3–4 rastline, else rastlin: 21 rastlin, 101 rastlina); mat the last
 * digit outside the teens; English one/other; Albanian one word.
 */
export function avBedEditorPlantWord(n, lang = 'si') {
  const a = Math.abs(Math.trunc(Number(n) || 0));
  const h = a % 100;
  const d = a % 10;
  switch (lang) {
    case 'en':
      return a === 1 ? 'plant' : 'plants';
    case 'sq':
      return 'bimë';
    case 'mat':
      if (d === 1 && h !== 11) return 'biljka';
      if (d >= 2 && d <= 4 && !(h >= 12 && h <= 14)) return 'biljke';
      return 'biljaka';
    default:
      if (h === 1) return 'rastlina';
      if (h === 2) return 'rastlini';
      if (h === 3 || h === 4) return 'rastline';
      return 'rastlin';
  }
}

// ---------------------------------------------------------------- drawing data

/** Dots drawn at most per bed. */
export const MAX_DOTS = 28;

/**
 * Where a bed's plant dots go (bed frame, cm): a grid of cols × rows cells below
 * the label band (beds at least 86 cm long keep the top band free), at most 28 dots.
 */
export function dotLayout(w, l, count) {
  const n = Math.min(MAX_DOTS, Math.max(0, Math.trunc(Number(count) || 0)));
  if (!n) return { r: 0, dots: [] };
  const cols = Math.max(1, Math.ceil(Math.sqrt((Math.max(1, n) * w) / Math.max(1, l))));
  const rows = Math.ceil(n / cols);
  const band = l >= 86 ? Math.min(76, Math.max(48, 0.38 * l)) : 0;
  const free = Math.max(1, l - band);
  const cw = w / cols;
  const ch = free / rows;
  const r = Math.max(5, 0.14 * Math.min(cw, ch));
  const dots = [];
  for (let i = 0; i < n; i++) dots.push({ x: r1(((i % cols) + 0.5) * cw), y: r1(band + (Math.floor(i / cols) + 0.5) * ch) });
  return { r: r1(r), dots };
}

/** The label card's size: 'tiny' (w < 54 or l < 44), 'compact' (w < 112 or l < 92) or ''. */
export function cardSize(w, l) {
  if (w < 54 || l < 44) return 'tiny';
  if (w < 112 || l < 92) return 'compact';
  return '';
}

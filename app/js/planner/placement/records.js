import {
  ARRANGE_MODES, MAX_COUNT, MAX_NAME, MAX_PLACED, MAX_ROWS, MAX_SLOT, clamp01, intAtLeast, isObj, okKey, positive, toInt,
} from './common.js';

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
 * The stored records (manual, arrange, placed, positions, positionsSig) are the
 * model: edits change them through the planner's dispatch, the plan computation
 * through the reconciliation and rememberPositions, and drawing only reads them.
 * Besides them it holds what lives only for the run and is never stored nor
 * undone: `optMsg` (last optimisation message per key), `open` (content editors
 * shown) and `ciKey` (render index → the area whose positions it remembers, kept
 * by rememberPositions). What one drawing needs for the pointer (the brush
 * grids) belongs to the drawing.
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

// ---------------------------------------------------------------- what an edit touches

/**
 * The stored records an edit of one area may change, as history addresses: its
 * free list, manual counts and arrangement, and (given its render index) its
 * remembered positions.
 */
export function areaAddresses(key, ci = null) {
  const k = String(key);
  const out = [{ field: 'placed', key: k }, { field: 'manual', key: k }, { field: 'arrange', key: k }];
  if (ci !== null && ci !== undefined && Number.isInteger(Number(ci))) out.push({ field: 'positions', key: String(Number(ci)) });
  return out;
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

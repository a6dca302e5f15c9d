// The geometry of the plan's pointer gestures, pure: snapping, rotated
// half-extents, moving, rotating and resizing zones and objects, dragging
// outline and path points, inserting a bend into a custom path, and the grid
// of a zone's drawn plants. All lengths in metres, angles in degrees
// (clockwise on screen, y downwards).

import { mod360 } from './model.js';

export const SNAP_M = 0.05;
export const OBJECT_MIN_SIDE = 0.35;
export const ZONE_MIN_SIDE = 0.3;
export const ROTATE_STEP = 5;
export const BEND_MS = 420;
export const BEND_PX = 18;
/** Plants drawn in one zone at most (captions and panels keep the true count). */
export const MAX_DRAWN_PLANTS = 400;

const rad = (deg) => (deg * Math.PI) / 180;
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
const fix = (v) => Math.round(v * 1e9) / 1e9;

/** The nearest multiple of 0.05 m. */
export function snap(v) {
  return fix(Math.round(v / SNAP_M) * SNAP_M);
}

/** Half-extents of a w × l box turned by `rot` degrees. */
export function halfExtents(w, l, rot) {
  const c = Math.abs(Math.cos(rad(rot)));
  const s = Math.abs(Math.sin(rad(rot)));
  return { ex: (c * w + s * l) / 2, ey: (s * w + c * l) / 2 };
}

/** A centre kept on the plot: [ex, max(ex, W − ex)] and [ey, max(ey, L − ey)]. */
export function clampCentre(cx, cy, ex, ey, plot) {
  return {
    x: clamp(cx, ex, Math.max(ex, plot.w - ex)),
    y: clamp(cy, ey, Math.max(ey, plot.l - ey)),
  };
}

// A world offset turned into the item's own frame (by −rot) and back.
export function toLocal(dx, dy, rot) {
  const c = Math.cos(rad(rot));
  const s = Math.sin(rad(rot));
  return { x: dx * c + dy * s, y: -dx * s + dy * c };
}
export function toWorld(lx, ly, rot) {
  const c = Math.cos(rad(rot));
  const s = Math.sin(rad(rot));
  return { x: lx * c - ly * s, y: lx * s + ly * c };
}

/** An object's centre after the pointer travelled (dx, dy). start: {x, y, w, l, rot}. */
export function moveObject(start, dx, dy, plot) {
  const { ex, ey } = halfExtents(start.w, start.l, start.rot);
  return clampCentre(start.x + dx, start.y + dy, ex, ey, plot);
}

/** A zone's box corner after the pointer travelled. start: {x, y, w, l, rot}. */
export function moveZone(start, dx, dy, plot) {
  const { ex, ey } = halfExtents(start.w, start.l, start.rot);
  const c = clampCentre(start.x + dx + start.w / 2, start.y + dy + start.l / 2, ex, ey, plot);
  return { x: fix(c.x - start.w / 2), y: fix(c.y - start.l / 2) };
}

/** The angle of a rotation handle dragged to (px, py) around (cx, cy): 0 straight up, steps of 5°. */
export function rotateAngle(cx, cy, px, py) {
  const deg = (Math.atan2(py - cy, px - cx) * 180) / Math.PI + 90;
  return mod360(Math.round(deg / ROTATE_STEP) * ROTATE_STEP);
}

/**
 * A box resized from one of its handles (nw, n, ne, e, se, s, sw, w). start: {cx, cy,
 * w, l, rot}; (px, py) the pointer in metres. The sides the edge does not name stay
 * where they were; a side is never shorter than `min`; lengths snap to 0.05 m.
 * → {cx, cy, w, l} (centre not yet kept on the plot).
 */
export function resizeBox(start, edge, px, py, min) {
  const p = toLocal(px - start.cx, py - start.cy, start.rot);
  let left = -start.w / 2;
  let right = start.w / 2;
  let top = -start.l / 2;
  let bottom = start.l / 2;
  const e = String(edge || '');
  if (e.includes('e')) right = Math.max(left + min, p.x);
  if (e.includes('w')) left = Math.min(right - min, p.x);
  if (e.includes('s')) bottom = Math.max(top + min, p.y);
  if (e.includes('n')) top = Math.min(bottom - min, p.y);
  const w = Math.max(min, snap(right - left));
  const l = Math.max(min, snap(bottom - top));
  // the moving side follows the snapped length, so the opposite side stays put
  if (e.includes('w')) left = right - w;
  else right = left + w;
  if (e.includes('n')) top = bottom - l;
  else bottom = top + l;
  const m = toWorld((left + right) / 2, (top + bottom) / 2, start.rot);
  return { cx: fix(start.cx + m.x), cy: fix(start.cy + m.y), w, l };
}

/** A rectangular object resized: start {x, y, w, l, rot} → {x, y, w, l} kept on the plot. */
export function resizeRectObject(start, edge, px, py, plot) {
  const r = resizeBox({ cx: start.x, cy: start.y, w: start.w, l: start.l, rot: start.rot }, edge, px, py, OBJECT_MIN_SIDE);
  const { ex, ey } = halfExtents(r.w, r.l, start.rot);
  const c = clampCentre(r.cx, r.cy, ex, ey, plot);
  return { x: c.x, y: c.y, w: r.w, l: r.l };
}

/** A round object's new size: twice the pointer's distance from its centre, snapped, at least 0.2. */
export function resizeRoundObject(start, px, py) {
  return Math.max(0.2, snap(2 * Math.hypot(px - start.x, py - start.y)));
}

/** A zone resized: start {x, y, w, l, rot} (box corner) → {x, y, w, l} kept on the plot. */
export function resizeZone(start, edge, px, py, plot) {
  const r = resizeBox({ cx: start.x + start.w / 2, cy: start.y + start.l / 2, w: start.w, l: start.l, rot: start.rot }, edge, px, py, ZONE_MIN_SIDE);
  const { ex, ey } = halfExtents(r.w, r.l, start.rot);
  const c = clampCentre(r.cx, r.cy, ex, ey, plot);
  return { x: fix(c.x - r.w / 2), y: fix(c.y - r.l / 2), w: r.w, l: r.l };
}

/** A plot point turned into the unit frame of a zone's box (not clamped). */
export function toUnit(zone, px, py) {
  const cx = zone.x + zone.w / 2;
  const cy = zone.y + zone.l / 2;
  const p = toLocal(px - cx, py - cy, zone.rot || 0);
  return { u: (p.x + zone.w / 2) / zone.w, v: (p.y + zone.l / 2) / zone.l };
}

/** Where a dragged outline or path point goes: the pointer in the zone's unit frame, within [0, 1]. */
export function nodePoint(zone, px, py) {
  const { u, v } = toUnit(zone, px, py);
  return [fix(clamp(u, 0, 1)), fix(clamp(v, 0, 1))];
}

/**
 * The points of a custom path with a bend at q ([u, v], unit frame): q goes after the
 * first point of the nearest segment (the first of equally near ones).
 */
export function insertBend(points, q) {
  if (!Array.isArray(points) || points.length < 2) return points;
  let best = -1;
  let bestD = Infinity;
  for (let i = 0; i < points.length - 1; i++) {
    const a = points[i];
    const b = points[i + 1];
    const ex = b[0] - a[0];
    const ey = b[1] - a[1];
    const len2 = ex * ex + ey * ey || 1;
    const t = clamp(((q[0] - a[0]) * ex + (q[1] - a[1]) * ey) / len2, 0, 1);
    const dx = q[0] - (a[0] + t * ex);
    const dy = q[1] - (a[1] + t * ey);
    const d = dx * dx + dy * dy;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  const out = points.map((p) => [p[0], p[1]]);
  out.splice(best + 1, 0, [q[0], q[1]]);
  return out;
}

/** Whether a second press on a custom path makes a bend: same path, within 420 ms and 18 px. */
export function isBendPress(last, press) {
  if (!last || !press || last.id !== press.id) return false;
  const dt = press.time - last.time;
  return dt >= 0 && dt <= BEND_MS && Math.hypot(press.x - last.x, press.y - last.y) < BEND_PX;
}

/**
 * The drawn plants of a zone: contents expanded one item per plant (crops in key
 * order), at most MAX_DRAWN_PLANTS (taken evenly), on a grid in a w × h pixel box
 * with 5 px padding. → {items: [{id, cx, cy}], r, total}.
 */
export function plantGrid(contents, w, h, max = MAX_DRAWN_PLANTS) {
  const ids = [];
  let total = 0;
  for (const [id, c] of Object.entries(contents || {})) {
    const n = Math.max(0, Math.floor(Number(c)) || 0);
    total += n;
    for (let i = 0; i < n && ids.length < 20000; i++) ids.push(id);
  }
  let list = ids;
  if (ids.length > max) {
    list = [];
    for (let k = 0; k < max; k++) list.push(ids[Math.floor((k * ids.length) / max)]);
  }
  const n = list.length;
  if (!n) return { items: [], r: 0, total };
  const aw = Math.max(8, w - 10);
  const ah = Math.max(8, h - 10);
  const cols = Math.max(1, Math.round(Math.sqrt((n * aw) / ah)));
  const rows = Math.ceil(n / cols);
  const cw = aw / cols;
  const ch = ah / rows;
  const r = Math.max(3.5, 0.38 * Math.min(cw, ch));
  const items = list.map((id, i) => ({ id, cx: 5 + ((i % cols) + 0.5) * cw, cy: 5 + (Math.floor(i / cols) + 0.5) * ch }));
  return { items, r, total };
}

// Pointer arithmetic of the planting view. Pure: numbers in, numbers out; the
// view hands in the inverse screen matrix of an area's drawing and the pointer's
// client coordinates.
//
// An area is drawn as a W × H rectangle of drawing units (its planting rectangle);
// the planting grid of the brush divides it into cols × rows cells (the grid's
// `meta` from placement/'s plannerBrushGrid). Zoom, scrolling and a ground bed's
// rotation are all in the screen matrix, so nothing here needs to know about them.
//
//   toLocalPoint(inv, clientX, clientY)   client point → drawing units of the area
//   cellAt(meta, x, y)                    grid cell under a local point, or null
//   brushCellAt(meta, gx, gy)             the cell record of column gx, row gy
//   strokeCells(last, next)               cells on the straight line last → next
//   nextZoom(zoom, d)                     the zoom after a step d (0 resets)
//   dragFraction(x, y, W, H)              a dragged plant's position (clamped 0..1)
//   dropFraction(x, y, W, H)              a dropped plant's position (0.04..0.96)
//   pastThreshold(start, x, y)            the pointer travelled more than 3 px
//   edgeScroll(clientY, viewHeight)       page scroll step while dragging a chip

export const ZOOM_MIN = 0.6;
export const ZOOM_MAX = 2.6;
export const ZOOM_STEP = 0.2;
/** Pointer travel (px) after which a press on a plant becomes a drag. */
export const DRAG_THRESHOLD = 3;
/** A dropped plant keeps this far from the area's edges (fraction of its side). */
export const DROP_MARGIN = 0.04;
/** Distance (px) from the window's top or bottom edge in which a chip drag scrolls. */
export const EDGE_SCROLL_ZONE = 90;
/** Page scroll (px) per pointer move inside that zone. */
export const EDGE_SCROLL_STEP = 22;

const finite = (v) => typeof v === 'number' && Number.isFinite(v);
const clamp = (v, lo, hi) => (v < lo ? lo : v > hi ? hi : v);

/**
 * Applies a 2D affine matrix {a, b, c, d, e, f} (as an SVGMatrix or DOMMatrix has
 * them) to a client point: the inverse screen matrix of a drawing gives the point
 * in that drawing's units. Null when anything is not a finite number.
 */
export function toLocalPoint(inv, clientX, clientY) {
  if (!inv || ![inv.a, inv.b, inv.c, inv.d, inv.e, inv.f, clientX, clientY].every(finite)) return null;
  return {
    x: inv.a * clientX + inv.c * clientY + inv.e,
    y: inv.b * clientX + inv.d * clientY + inv.f,
  };
}

function validMeta(meta) {
  return !!meta && meta.cols >= 1 && meta.rows >= 1 && meta.W > 0 && meta.H > 0
    && [meta.cols, meta.rows, meta.W, meta.H].every(finite);
}

/** The cell record of column gx, row gy (clamped to the grid) of a planting grid. */
export function brushCellAt(meta, gx, gy) {
  if (!validMeta(meta) || !finite(gx) || !finite(gy)) return null;
  const cols = Math.floor(meta.cols);
  const rows = Math.floor(meta.rows);
  const x = clamp(Math.round(gx), 0, cols - 1);
  const y = clamp(Math.round(gy), 0, rows - 1);
  return {
    ci: meta.ci, key: meta.key, cropId: meta.cropId ?? '',
    gx: x, gy: y, fx: (x + 0.5) / cols, fy: (y + 0.5) / rows, meta,
  };
}

/**
 * The grid cell under a local point of a W × H area: null outside the rectangle;
 * inside, gx = floor(x / (W / cols)) and gy = floor(y / (H / rows)) clamped to the
 * grid, with the cell centre as fx, fy.
 */
export function cellAt(meta, x, y) {
  if (!validMeta(meta) || !finite(x) || !finite(y)) return null;
  if (x < 0 || y < 0 || x > meta.W || y > meta.H) return null;
  const gx = Math.floor(x / (meta.W / meta.cols));
  const gy = Math.floor(y / (meta.H / meta.rows));
  return brushCellAt(meta, gx, gy);
}

/**
 * The cells a pointer move paints, from the last cell to the new one: with
 * n = max(|Δgx|, |Δgy|, 1), the cells round(last + Δ · i / n) for i = 0 … n.
 * Without a last cell, just the new one. Consecutive repeats are dropped.
 */
export function strokeCells(last, next) {
  if (!next || !finite(next.gx) || !finite(next.gy)) return [];
  if (!last || !finite(last.gx) || !finite(last.gy)) return [{ gx: next.gx, gy: next.gy }];
  const dx = next.gx - last.gx;
  const dy = next.gy - last.gy;
  const n = Math.max(Math.abs(dx), Math.abs(dy), 1);
  const out = [];
  for (let i = 0; i <= n; i++) {
    const gx = Math.round(last.gx + (dx * i) / n);
    const gy = Math.round(last.gy + (dy * i) / n);
    const prev = out[out.length - 1];
    if (!prev || prev.gx !== gx || prev.gy !== gy) out.push({ gx, gy });
  }
  return out;
}

/** The zoom after a step: d = 0 resets to 1; otherwise ±0.2 per step, kept in 0.6 … 2.6, two decimals. */
export function nextZoom(zoom, d) {
  const step = Number(d);
  if (!finite(step) || step === 0) return 1;
  const z = finite(zoom) ? clamp(zoom, ZOOM_MIN, ZOOM_MAX) : 1;
  return Math.round(clamp(z + ZOOM_STEP * step, ZOOM_MIN, ZOOM_MAX) * 100) / 100;
}

/** A stored or typed zoom that is usable: a number in 0.6 … 2.6, otherwise 1. */
export function validZoom(v) {
  return finite(v) && v >= ZOOM_MIN && v <= ZOOM_MAX ? v : 1;
}

/** Position of a dragged plant: the pointer's point clamped into the W × H area. */
export function dragFraction(x, y, W, H) {
  if (![x, y, W, H].every(finite) || !(W > 0) || !(H > 0)) return null;
  return { fx: clamp(x / W, 0, 1), fy: clamp(y / H, 0, 1) };
}

/** Position of a plant dropped from the palette: the pointer's point, kept 4 % inside the edges. */
export function dropFraction(x, y, W, H) {
  if (![x, y, W, H].every(finite) || !(W > 0) || !(H > 0)) return null;
  return {
    fx: clamp(x / W, DROP_MARGIN, 1 - DROP_MARGIN),
    fy: clamp(y / H, DROP_MARGIN, 1 - DROP_MARGIN),
  };
}

/** True once the pointer is more than 3 px away from where the press started. */
export function pastThreshold(start, x, y) {
  if (!start || ![start.x, start.y, x, y].every(finite)) return false;
  return Math.hypot(x - start.x, y - start.y) > DRAG_THRESHOLD;
}

/** Page scroll while a chip is dragged: −22 near the top edge, +22 near the bottom, else 0. */
export function edgeScroll(clientY, viewHeight) {
  if (!finite(clientY) || !finite(viewHeight)) return 0;
  if (clientY < EDGE_SCROLL_ZONE) return -EDGE_SCROLL_STEP;
  if (clientY > viewHeight - EDGE_SCROLL_ZONE) return EDGE_SCROLL_STEP;
  return 0;
}

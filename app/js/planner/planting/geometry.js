// Geometry and figures of the planting view. Pure: sizes of the drawings, the
// outlines of pot shapes, the five figures above the drawing and the captions'
// numbers; the view turns them into markup.
//
// Every area is drawn scaled to fit a box; `layoutZoom` multiplies the outer size
// of each drawing afterwards (the view does that). While the workspace is active
// the boxes are larger:
//
//   drawing            box (workspace)          box (otherwise)
//   ground garden      1280 × 760, ≤ 2.4 px/cm  700 × 600, ≤ 1.8 px/cm
//   other container    1040 × 680, ≤ 2.35       700 × 460, ≤ 1.6
//   pot                k = min(120 / largest side, 2.2) px/cm, with minimum sizes

export const BOXES = Object.freeze({
  workspace: Object.freeze({
    ground: Object.freeze({ w: 1280, h: 760, max: 2.4 }),
    other: Object.freeze({ w: 1040, h: 680, max: 2.35 }),
  }),
  inline: Object.freeze({
    ground: Object.freeze({ w: 700, h: 600, max: 1.8 }),
    other: Object.freeze({ w: 700, h: 460, max: 1.6 }),
  }),
});

/** Smallest drawn size of a container other than the ground garden. */
export const MIN_CONTAINER = Object.freeze({ w: 120, h: 80 });
/** Largest pot side (cm) assumed when a pot has no size. */
export const POT_FALLBACK_CM = 30;

const pos = (v) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0);
const boxes = (workspace) => (workspace ? BOXES.workspace : BOXES.inline);

/** Scale (px per cm) and drawn size of a plot of plotW × plotL cm. */
export function groundDrawing(plotW, plotL, workspace = true) {
  const box = boxes(workspace).ground;
  const w = Math.max(1, pos(plotW));
  const l = Math.max(1, pos(plotL));
  const scale = Math.min(box.w / w, box.h / l, box.max);
  return { scale, W: w * scale, H: l * scale };
}

/** Scale and drawn size (at least 120 × 80) of a container of w × l cm. */
export function containerDrawing(w, l, workspace = true) {
  const box = boxes(workspace).other;
  const cw = Math.max(1, pos(w));
  const cl = Math.max(1, pos(l));
  const scale = Math.min(box.w / cw, box.h / cl, box.max);
  return { scale, W: Math.max(MIN_CONTAINER.w, cw * scale), H: Math.max(MIN_CONTAINER.h, cl * scale) };
}

/** The pot's largest dimension in cm: side, the longer of width and length, or diameter (30 when 0). */
export function potLargest(pot) {
  const p = pot && typeof pot === 'object' ? pot : {};
  let m;
  if (p.shape === 'rect') m = Math.max(pos(p.w), pos(p.l));
  else if (p.shape === 'square' || p.shape === 'pyramid') m = pos(p.a);
  else m = pos(p.d);
  return m || POT_FALLBACK_CM;
}

/**
 * Drawn size of one pot: k = min(120 / m, 2.2) px per cm; a rect pot is
 * max(54, w·k) × max(34, l·k), square and pyramid max(44, a·k) square, every other
 * shape max(44, d·k) square.
 */
export function potDrawing(pot) {
  const p = pot && typeof pot === 'object' ? pot : {};
  const k = Math.min(120 / potLargest(p), 2.2);
  if (p.shape === 'rect') return { k, W: Math.max(54, pos(p.w) * k), H: Math.max(34, pos(p.l) * k) };
  const side = p.shape === 'square' || p.shape === 'pyramid' ? pos(p.a) : pos(p.d);
  const s = Math.max(44, side * k);
  return { k, W: s, H: s };
}

const r2 = (x) => Math.round(x * 100) / 100;

/** Corners of a hexagon of radius r around (cx, cy), at −30°, 30°, 90° …, as an SVG points list. */
export function hexPoints(cx, cy, r) {
  const out = [];
  for (let i = 0; i < 6; i++) {
    const a = ((-30 + 60 * i) * Math.PI) / 180;
    out.push(`${r2(cx + r * Math.cos(a))},${r2(cy + r * Math.sin(a))}`);
  }
  return out.join(' ');
}

/** A spiral of `turns` turns in `steps` steps from (cx, cy) out to radius r, as an SVG points list. */
export function spiralPoints(cx, cy, r, turns = 3, steps = 90) {
  const out = [];
  for (let i = 0; i <= steps; i++) {
    const t = i / steps;
    const a = t * turns * 2 * Math.PI;
    out.push(`${r2(cx + r * t * Math.cos(a))},${r2(cy + r * t * Math.sin(a))}`);
  }
  return out.join(' ');
}

/** m² with at most two decimals, trailing zeros dropped (2.40 → "2.4", 3.00 → "3"). */
export function areaText(x) {
  const n = Number.isFinite(x) ? Math.round(x * 100) / 100 : 0;
  return String(n);
}

/** One decimal, as the figures show it. */
export function oneDecimal(x) {
  return (Number.isFinite(x) ? Math.round(x * 10) / 10 : 0).toFixed(1);
}

function plantsOf(list) {
  return (Array.isArray(list) ? list : []).reduce((s, a) => s + (Number(a && a.count) || 0), 0);
}

/** Plants in a container record (its assignments) or a pot assignment (its crops). */
export function areaPlants(rec) {
  if (!rec) return 0;
  return plantsOf(rec.pot ? rec.crops : rec.assign);
}

/**
 * The five figures above the drawing: area (m² of the containers that are not
 * site-plan zones), beds (their number), pots (summed pot counts of the input),
 * plants (over every container and pot) and kinds (distinct crop ids with a count).
 */
export function summaryFigures(plan) {
  const layout = plan && plan.layout;
  const containers = Array.isArray(layout && layout.containers) ? layout.containers : [];
  const potAssign = Array.isArray(layout && layout.potAssign) ? layout.potAssign : [];
  let area = 0;
  let beds = 0;
  let plants = 0;
  const kinds = new Set();
  const count = (list) => {
    for (const a of Array.isArray(list) ? list : []) {
      const n = Number(a && a.count) || 0;
      if (n > 0) {
        plants += n;
        if (a.crop && a.crop.id != null) kinds.add(a.crop.id);
      }
    }
  };
  for (const c of containers) {
    if (!c) continue;
    if (!c.designZone) {
      area += Number(c.area) || 0;
      beds += 1;
    }
    count(c.assign);
  }
  for (const p of potAssign) if (p) count(p.crops);
  const inpPots = Array.isArray(plan && plan.inp && plan.inp.pots) ? plan.inp.pots : [];
  const pots = inpPots.reduce((s, p) => s + (Number(p && p.count) || 0), 0);
  return { area, beds, pots, plants, kinds: kinds.size };
}

/** Ground-bed sizes as [{count, w, l}] (whole cm) in order of first appearance. */
export function bedSizeGroups(beds) {
  const groups = [];
  for (const b of Array.isArray(beds) ? beds : []) {
    if (!b) continue;
    const w = Math.round(pos(b.w));
    const l = Math.round(pos(b.l));
    const g = groups.find((x) => x.w === w && x.l === l);
    if (g) g.count += 1;
    else groups.push({ count: 1, w, l });
  }
  return groups;
}

/** The ground garden's drawing of a plan: scale and size from its first ground bed's plot, or null. */
export function groundGeometry(layout, workspace = true) {
  const first = (layout && Array.isArray(layout.containers) ? layout.containers : []).find((c) => c && c.grid);
  if (!first) return null;
  return { ...groundDrawing(first.grid.plotW, first.grid.plotL, workspace), plotW: first.grid.plotW, plotL: first.grid.plotL };
}

/**
 * Kind and drawn size {kind, W, H} of the planting rectangle of one render entry
 * ({rec, pot} of renderOrder): a pot by its shape, a ground bed at the ground
 * garden's scale (`ground` from groundGeometry), any other container fitted to its box.
 */
export function areaDrawSize(entry, ground, workspace = true) {
  const rec = entry && entry.rec;
  if (entry && entry.pot) {
    const { W, H } = potDrawing(rec && rec.pot);
    return { kind: 'pot', W, H };
  }
  if (rec && rec.grid && ground) {
    return { kind: 'ground', W: Math.max(1, rec.grid.w * ground.scale), H: Math.max(1, rec.grid.l * ground.scale) };
  }
  const { W, H } = containerDrawing(rec && rec.w, rec && rec.l, workspace);
  return { kind: 'bed', W, H };
}

/** Plants drawn at most in one drawing of the plan; areas beyond show their count only. */
export const MAX_DRAWN_PLANTS = 12000;
/** Plants drawn at most in one area. */
export const MAX_AREA_PLANTS = 5000;
/** Areas drawn at most (beds, ground beds and pots together); the rest are counted in a note. */
export const MAX_DRAWN_AREAS = 1500;

/**
 * Which render entries get their plants drawn, in render order: at most
 * MAX_DRAWN_AREAS areas, each with at most MAX_AREA_PLANTS plants, while the
 * plants drawn stay within MAX_DRAWN_PLANTS. count(entry) → the area's plants.
 * Returns [{entry, draw}] for the areas drawn at all.
 */
export function drawPlan(order, count) {
  let budget = MAX_DRAWN_PLANTS;
  return order.slice(0, MAX_DRAWN_AREAS).map((entry) => {
    const n = count(entry);
    const draw = n <= budget && n <= MAX_AREA_PLANTS;
    if (draw) budget -= n;
    return { entry, draw, n };
  });
}

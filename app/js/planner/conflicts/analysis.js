// Companion conflicts inside one growing area: which crops are bad neighbours, how
// close their plants really stand, whether the two can be separated inside the area
// and how. Pure: plain records in, plain records out.
//
// An area record is {w, l, list: [{id, fx, fy, ...}], hasPositions}: the planting
// rectangle in cm and the plants with their positions as fractions of it (fx across
// the width from the left, fy along the length from the top). `hasPositions` is
// false for a fallback grid of an area that was never drawn: its pairs are notes only.
//
// `crops` is a Map id → crop record; `relIds(crop, 'avoid')` gives the ids a crop
// lists as bad neighbours.
//
//   thresholdCm(a, b)                     warning separation of two crops (cm)
//   badPairs(ids, crops, relIds)          [[a, b]] in order of discovery
//   analyzeInstances(record, pairs, crops, {ignored})  one analysis per pair
//   pairFeasibility(record, a, b, crops)  two bands across the area, or not
//   autoSeparateList(record, a, b, crops, relIds)  a new list, or why not
//   bestFreeSpot / movePlants              plants moved into another area
//   densityFigures(data)                   the dialog's occupancy figures

export const MAX_MEASUREMENTS = 40000;
export const MAX_VIOLATIONS = 30;
/** Pairs drawn over one area at most. */
export const OVERLAY_PAIRS = 6;
const DEFAULT_C = 25;
/** Distances within this of the threshold (cm, rounding of fractions) count as at the threshold. */
const DIST_EPS = 1e-6;
/** Same-crop plants closer than this share of their spacing (both ways) are too close. */
const SPACING_SHARE = 0.94;

const num = (v) => {
  const n = Number(v);
  return Number.isFinite(n) && n > 0 ? n : 0;
};
const clamp = (v, lo, hi) => (v < lo ? lo : v > hi ? hi : v);
const spOf = (crop) => Math.max(2, num(crop && crop.sp) || DEFAULT_C);
const rowsOf = (crop) => Math.max(2, num(crop && crop.rows) || spOf(crop));

/** The two crop ids sorted and joined by "|". */
export function pairKey(a, b) {
  const x = String(a);
  const y = String(b);
  return x < y ? `${x}|${y}` : `${y}|${x}`;
}

/**
 * Warning separation of a bad pair, centre to centre (cm): with c = max(sp, rows)
 * of each crop (25 when missing), round(max(60, min(120, 0.85 · (c₁ + c₂)))).
 */
export function thresholdCm(a, b) {
  const c = (crop) => Math.max(num(crop && crop.sp), num(crop && crop.rows)) || DEFAULT_C;
  return Math.round(Math.max(60, Math.min(120, 0.85 * (c(a) + c(b)))));
}

/** Bad pairs among `ids`: either crop lists the other as avoid; each unordered pair once. */
export function badPairs(ids, crops, relIds) {
  const present = new Set((Array.isArray(ids) ? ids : []).map(String));
  const seen = new Set();
  const out = [];
  for (const id of present) {
    const crop = crops.get(id);
    if (!crop) continue;
    let list = [];
    try {
      list = relIds(crop, 'avoid') || [];
    } catch {
      list = [];
    }
    for (const other of list) {
      if (other === id || !present.has(other) || !crops.has(other)) continue;
      const k = pairKey(id, other);
      if (seen.has(k)) continue;
      seen.add(k);
      out.push([id, other]);
    }
  }
  return out;
}

function plantsOf(list, id) {
  const out = [];
  for (let i = 0; i < list.length; i++) if (list[i] && list[i].id === id) out.push(i);
  return out;
}

const fxOf = (p) => clamp(Number(p.fx) || 0, 0, 1);
const fyOf = (p) => clamp(Number(p.fy) || 0, 0, 1);

/**
 * Distances between the plants of a and b (cm over w × l): at most MAX_MEASUREMENTS
 * measurements (the violation count is then scaled up by total / measured and
 * rounded), at most MAX_VIOLATIONS violations kept (closest first).
 */
export function measurePair(record, a, b, threshold) {
  const { w, l, list } = record;
  const ia = plantsOf(list, a);
  const ib = plantsOf(list, b);
  const total = ia.length * ib.length;
  let measured = 0;
  let count = 0;
  let nearest = Infinity;
  let nearestPair = null;
  const violations = [];
  outer: for (const i of ia) {
    const p = list[i];
    const px = fxOf(p) * w;
    const py = fyOf(p) * l;
    for (const j of ib) {
      if (measured >= MAX_MEASUREMENTS) break outer;
      measured++;
      const q = list[j];
      const d = Math.hypot(px - fxOf(q) * w, py - fyOf(q) * l);
      if (d < nearest) {
        nearest = d;
        nearestPair = [i, j];
      }
      if (d < threshold - DIST_EPS) {
        count++;
        if (violations.length < MAX_VIOLATIONS) violations.push({ i, j, d });
      }
    }
  }
  if (measured < total && measured > 0) count = Math.round((count * total) / measured);
  violations.sort((x, y) => x.d - y.d);
  return {
    nearest: Number.isFinite(nearest) ? nearest : null, nearestPair, violations, violationCount: count, na: ia.length, nb: ib.length,
  };
}

/**
 * The pair analysis of one area: for each bad pair present,
 * {a, b, key, threshold, nearest, nearestPair, violations, violationCount,
 *  hasPositions, confirmed, ignored}; with opts.feasibility, confirmed pairs also
 * carry {feasible, reach, need, span}. opts.ignored(a, b) → accepted by the user.
 */
export function analyzeInstances(record, pairs, crops, { ignored = () => false, feasibility = false } = {}) {
  const out = [];
  const rec = normalRecord(record);
  for (const [a, b] of Array.isArray(pairs) ? pairs : []) {
    const threshold = thresholdCm(crops.get(a), crops.get(b));
    // without real positions only the presence of both crops matters
    const m = rec.hasPositions ? measurePair(rec, a, b, threshold) : { na: rec.list.some((p) => p.id === a), nb: rec.list.some((p) => p.id === b) };
    if (!m.na || !m.nb) continue;
    const confirmed = rec.hasPositions && m.violationCount > 0;
    const r = {
      a, b, key: pairKey(a, b), threshold,
      nearest: rec.hasPositions ? m.nearest : null,
      nearestPair: rec.hasPositions ? m.nearestPair : null,
      violations: rec.hasPositions ? m.violations : [],
      violationCount: rec.hasPositions ? m.violationCount : 0,
      hasPositions: rec.hasPositions,
      confirmed,
      ignored: !!ignored(a, b),
    };
    if (confirmed && feasibility) {
      const f = pairFeasibility(rec, a, b, crops, threshold);
      r.feasible = f.feasible;
      r.reach = f.reach;
      r.need = f.need;
      r.span = f.span;
    }
    out.push(r);
  }
  // confirmed first, closest first
  out.sort((x, y) => (y.confirmed - x.confirmed) || ((x.nearest ?? Infinity) - (y.nearest ?? Infinity)));
  return out;
}

function normalRecord(record) {
  const r = record && typeof record === 'object' ? record : {};
  return {
    w: num(r.w) || 100,
    l: num(r.l) || 100,
    list: Array.isArray(r.list) ? r.list.filter((p) => p && typeof p.id === 'string') : [],
    hasPositions: r.hasPositions !== false,
  };
}

// ---------------------------------------------------------------- feasibility

function band(crop, n, axis, cross) {
  const along = axis === 'x' ? spOf(crop) : rowsOf(crop);
  const across = axis === 'x' ? rowsOf(crop) : spOf(crop);
  const perRow = Math.max(1, Math.floor(cross / across + 1e-9));
  const rows = Math.ceil(n / perRow);
  return { along, across, perRow, rows, depth: rows * along, n };
}

/** Targets of a band starting at s along the axis: [{fx, fy}] (fractions clamped to 0.001 … 0.999). */
function bandTargets(bd, s, axis, span, cross) {
  const out = [];
  let left = bd.n;
  for (let r = 0; left > 0; r++) {
    const count = Math.min(bd.perRow, left);
    const offset = Math.max(0, (cross - count * bd.across) / 2);
    const al = s + (r + 0.5) * bd.along;
    for (let j = 0; j < count; j++) {
      const ac = offset + (j + 0.5) * bd.across;
      const fa = clamp(al / span, 0.001, 0.999);
      const fc = clamp(ac / cross, 0.001, 0.999);
      out.push(axis === 'x' ? { fx: fa, fy: fc } : { fx: fc, fy: fa });
    }
    left -= count;
  }
  return out;
}

function centroidAlong(list, idx, axis, span) {
  if (!idx.length) return span / 2;
  let s = 0;
  for (const i of idx) s += (axis === 'x' ? fxOf(list[i]) : fyOf(list[i])) * span;
  return s / idx.length;
}

/** Other crops' plants in buckets of `cell` cm (with their crop's smaller spacing), for the collision test. */
function bucketsOf(list, skip, w, l, cell, crops) {
  const map = new Map();
  list.forEach((p) => {
    if (skip.has(p.id)) return;
    const x = fxOf(p) * w;
    const y = fyOf(p) * l;
    const k = Math.floor(x / cell) * 65536 + Math.floor(y / cell);
    if (!map.has(k)) map.set(k, []);
    map.get(k).push({ x, y, side: minSide(crops.get(p.id)) });
  });
  return map;
}

function minSide(crop) {
  return Math.min(num(crop && crop.sp) || DEFAULT_C, num(crop && crop.rows) || num(crop && crop.sp) || DEFAULT_C);
}

function collisions(targets, crop, ctx) {
  const { w, l, buckets } = ctx;
  let count = 0;
  let pen = 0;
  const own = minSide(crop);
  for (const t of targets) {
    const x = t.fx * w;
    const y = t.fy * l;
    const cx = Math.floor(x / 13);
    const cy = Math.floor(y / 13);
    for (let gx = cx - 1; gx <= cx + 1; gx++) {
      for (let gy = cy - 1; gy <= cy + 1; gy++) {
        const cell = buckets.get(gx * 65536 + gy);
        if (!cell) continue;
        for (const q of cell) {
          const safe = Math.max(4, Math.min(13, 0.22 * (own + q.side)));
          const d = Math.hypot(x - q.x, y - q.y);
          if (d < safe) {
            count++;
            pen += (safe - d) ** 2;
          }
        }
      }
    }
  }
  return { count, pen };
}

function nearestBetween(t1, t2, w, l) {
  let best = Infinity;
  for (const p of t1) {
    for (const q of t2) {
      const d = Math.hypot((p.fx - q.fx) * w, (p.fy - q.fy) * l);
      if (d < best) best = d;
    }
  }
  return best;
}

/**
 * Whether the plants of a and b can stand in two bands across the area at least
 * `threshold` apart (both crops' own spacing kept), and the best such placement:
 * {feasible, need, span, reach, best: {axis, order, targets: {[id]: [{fx, fy}]},
 * collisionFree, score, reach} | null}. need and span are those of the axis with
 * the smaller need.
 */
export function pairFeasibility(record, a, b, crops, threshold = thresholdCm(crops.get(a), crops.get(b))) {
  const rec = normalRecord(record);
  const { w, l, list } = rec;
  const ia = plantsOf(list, a);
  const ib = plantsOf(list, b);
  const skip = new Set([a, b]);
  const ctx = { w, l, buckets: bucketsOf(list, skip, w, l, 13, crops) };
  let best = null;
  let report = null;
  for (const axis of ['x', 'y']) {
    const span = axis === 'x' ? w : l;
    const cross = axis === 'x' ? l : w;
    let axisNeed = Infinity;
    for (const [first, second, i1, i2] of [[a, b, ia, ib], [b, a, ib, ia]]) {
      const c1 = crops.get(first);
      const c2 = crops.get(second);
      const b1 = band(c1, i1.length, axis, cross);
      const b2 = band(c2, i2.length, axis, cross);
      const gap = Math.max(0, threshold - (b1.along + b2.along) / 2);
      const need = b1.depth + gap + b2.depth;
      axisNeed = Math.min(axisNeed, need);
      if (need > span + 0.001) continue;
      const room = Math.max(0, span - need);
      const cen1 = centroidAlong(list, i1, axis, span);
      const cen2 = centroidAlong(list, i2, axis, span);
      const starts = [0, room, clamp(cen1 - b1.depth / 2, 0, room)];
      const step = Math.max(0.5, span / 220);
      for (let s = step; s <= room + 1e-9; s += step) starts.push(s);
      const margin = Math.min(10, Math.max(3, room / 5));
      const orientation = (axis === 'x' && w >= l) || (axis === 'y' && w < l) ? 0 : (w - l) ** 2 * (i1.length + i2.length) * 35;
      let orderBest = null;
      let orderBestFree = null;
      for (const s1 of starts) {
        const s2 = clamp(cen2 - b2.depth / 2, s1 + b1.depth + gap, span - b2.depth);
        const t1 = bandTargets(b1, s1, axis, span, cross);
        const t2 = bandTargets(b2, s2, axis, span, cross);
        // bands nearer than their rows allow are checked plant by plant
        const alongGap = (s2 + 0.5 * b2.along) - (s1 + b1.depth - 0.5 * b1.along);
        const reach = alongGap >= threshold - 0.5 ? null : nearestBetween(t1, t2, w, l);
        if (reach !== null && reach < threshold - 0.5) continue;
        const k1 = collisions(t1, c1, ctx);
        const k2 = collisions(t2, c2, ctx);
        const edge = Math.max(0, margin - s1) ** 2 + Math.max(0, margin - (span - s2 - b2.depth)) ** 2;
        const score = i1.length * ((s1 + b1.depth / 2) - cen1) ** 2 + i2.length * ((s2 + b2.depth / 2) - cen2) ** 2
          + 650 * (k1.pen + k2.pen) + 1800 * (k1.count + k2.count) + 20 * edge + orientation;
        const cand = {
          axis, order: [first, second], s1, s2, score, collisionFree: k1.count + k2.count === 0,
          targets: { [first]: t1, [second]: t2 },
        };
        if (!orderBest || score < orderBest.score) orderBest = cand;
        if (cand.collisionFree && (!orderBestFree || score < orderBestFree.score)) orderBestFree = cand;
      }
      const pick = orderBestFree || orderBest;
      if (pick && (!best || pick.score < best.score)) best = pick;
    }
    if (!report || axisNeed < report.need) report = { need: axisNeed, span };
  }
  if (best) best.reach = Math.round(nearestBetween(best.targets[a], best.targets[b], w, l));
  return {
    feasible: !!best,
    need: Math.round(report.need),
    span: Math.round(report.span),
    reach: best ? best.reach : null,
    best,
  };
}

// ---------------------------------------------------------------- automatic separation

/** Same-crop plants closer than 0.94 of their spacing in both directions. */
export function spacingViolations(list, w, l, crops) {
  const byCrop = new Map();
  for (const p of list) {
    if (!byCrop.has(p.id)) byCrop.set(p.id, []);
    byCrop.get(p.id).push(p);
  }
  let n = 0;
  for (const [id, pts] of byCrop) {
    const crop = crops.get(id);
    const dx = SPACING_SHARE * (num(crop && crop.sp) || DEFAULT_C);
    const dy = SPACING_SHARE * (num(crop && crop.rows) || DEFAULT_C);
    const s = pts.map((p) => ({ x: fxOf(p) * w, y: fyOf(p) * l })).sort((p, q) => p.x - q.x);
    for (let i = 0; i < s.length; i++) {
      for (let j = i + 1; j < s.length; j++) {
        if (s[j].x - s[i].x >= dx) break;
        if (Math.abs(s[j].y - s[i].y) < dy) n++;
      }
    }
  }
  return n;
}

/** Fewer than 5 plants, or positions on a grid (few distinct x and y values). */
export function isGridLike(list) {
  const n = list.length;
  if (n < 5) return true;
  const ux = new Set(list.map((p) => fxOf(p).toFixed(4))).size;
  const uy = new Set(list.map((p) => fyOf(p).toFixed(4))).size;
  return ux * uy <= 2.25 * n && (ux <= 2.2 * Math.sqrt(n) || uy <= 2.2 * Math.sqrt(n));
}

// Greedy: each target in order gets the nearest plant of the crop not yet given one.
function assignNearest(list, idx, targets, w, l, out) {
  const n = idx.length;
  const xs = new Float64Array(n);
  const ys = new Float64Array(n);
  const used = new Uint8Array(n);
  for (let k = 0; k < n; k++) {
    xs[k] = fxOf(list[idx[k]]) * w;
    ys[k] = fyOf(list[idx[k]]) * l;
  }
  let left = n;
  for (const t of targets) {
    if (!left) break;
    const tx = t.fx * w;
    const ty = t.fy * l;
    let best = -1;
    let bestD = Infinity;
    for (let k = 0; k < n; k++) {
      if (used[k]) continue;
      const d = (xs[k] - tx) ** 2 + (ys[k] - ty) ** 2;
      if (d < bestD) {
        bestD = d;
        best = k;
      }
    }
    used[best] = 1;
    left--;
    const i = idx[best];
    out[i] = { ...list[i], fx: t.fx, fy: t.fy };
  }
}

function otherPairStats(record, pairs, crops, skipKey) {
  let confirmed = new Set();
  let violations = 0;
  for (const [x, y] of pairs) {
    const k = pairKey(x, y);
    if (k === skipKey) continue;
    const m = measurePair(record, x, y, thresholdCm(crops.get(x), crops.get(y)));
    if (m.violationCount > 0) confirmed.add(k);
    violations += m.violationCount;
  }
  return { confirmed, violations };
}

/**
 * Slot reflow: the plants trade places among the existing positions so that the
 * pair's crops end at opposite ends along an axis. Returns the cheapest acceptable
 * list, or null.
 */
function slotReflow(rec, a, b, crops, pairs) {
  const { w, l, list } = rec;
  const n = list.length;
  const threshold = thresholdCm(crops.get(a), crops.get(b));
  const skipKey = pairKey(a, b);
  const before = otherPairStats(rec, pairs, crops, skipKey);
  const ownBefore = spacingViolations(list, w, l, crops);
  const allow = Math.max(2, Math.round(0.015 * n));
  const pref = w >= l ? 'x' : 'y';
  const ids = [...new Set(list.map((p) => p.id))];
  const others = ids.filter((id) => id !== a && id !== b);
  let best = null;
  for (const axis of [pref, pref === 'x' ? 'y' : 'x']) {
    const span = axis === 'x' ? w : l;
    const slots = list.map((p) => ({ fx: fxOf(p), fy: fyOf(p) }))
      .sort((p, q) => (axis === 'x' ? p.fx - q.fx || p.fy - q.fy : p.fy - q.fy || p.fx - q.fx));
    const cen = new Map(others.map((id) => [id, centroidAlong(list, plantsOf(list, id), axis, span)]));
    for (const [first, second] of [[a, b], [b, a]]) {
      for (const dir of [1, -1]) {
        const order = [first, ...[...others].sort((p, q) => dir * (cen.get(p) - cen.get(q))), second];
        const out = new Array(n);
        let at = 0;
        for (const id of order) {
          const idx = plantsOf(list, id);
          assignNearest(list, idx, slots.slice(at, at + idx.length), w, l, out);
          at += idx.length;
        }
        const next = out.map((p, i) => p || list[i]);
        const cand = { w, l, list: next, hasPositions: true };
        const m = measurePair(cand, a, b, threshold);
        if (m.violationCount > 0 || (m.nearest !== null && m.nearest < threshold - 0.5)) continue;
        const after = otherPairStats(cand, pairs, crops, skipKey);
        if ([...after.confirmed].some((k) => !before.confirmed.has(k))) continue;
        if (after.violations - before.violations > allow) continue;
        const own = spacingViolations(next, w, l, crops);
        if (own - ownBefore > allow) continue;
        let disp = 0;
        for (let i = 0; i < n; i++) disp += ((next[i].fx - fxOf(list[i])) * w) ** 2 + ((next[i].fy - fyOf(list[i])) * l) ** 2;
        const cost = disp + (axis !== pref ? (w - l) ** 2 * n * 40 : 0) + 1000 * after.violations + 100 * own;
        if (!best || cost < best.cost) best = { cost, list: next, axis };
      }
    }
  }
  return best;
}

/**
 * Separates the plants of a and b inside the area: a band move when the best band
 * placement is collision-free (only a and b move), else a slot reflow when the
 * layout is grid-like. Returns {ok: true, method: 'band' | 'reflow', list, axis,
 * feasibility} or {ok: false, reason: 'infeasible' | 'untidy', feasibility}.
 * The given list is never changed.
 */
export function autoSeparateList(record, a, b, crops, relIds) {
  const rec = normalRecord(record);
  const f = pairFeasibility(rec, a, b, crops);
  if (!f.feasible) return { ok: false, reason: 'infeasible', feasibility: f };
  const { w, l, list } = rec;
  if (f.best.collisionFree) {
    const out = list.map((p) => ({ ...p }));
    for (const id of [a, b]) assignNearest(list, plantsOf(list, id), f.best.targets[id], w, l, out);
    return { ok: true, method: 'band', list: out, axis: f.best.axis, feasibility: f };
  }
  if (isGridLike(list)) {
    const ids = [...new Set(list.map((p) => p.id))];
    const pairs = typeof relIds === 'function' ? badPairs(ids, crops, relIds) : [[a, b]];
    const r = slotReflow(rec, a, b, crops, pairs);
    if (r) return { ok: true, method: 'reflow', list: r.list, axis: r.axis, feasibility: f };
  }
  return { ok: false, reason: 'untidy', feasibility: f };
}

/**
 * Where a crop's plants stand after a separation, for the report: {side, edge}
 * with side 'left' | 'right' (axis x) or 'top' | 'bottom' (axis y) and the
 * centroid's distance (cm, rounded) from that edge.
 */
export function groupSide(list, id, axis, w, l) {
  const idx = plantsOf(list, id);
  const span = axis === 'x' ? w : l;
  const c = centroidAlong(list, idx, axis, span);
  if (axis === 'x') return c <= span / 2 ? { side: 'left', edge: Math.round(c) } : { side: 'right', edge: Math.round(span - c) };
  return c <= span / 2 ? { side: 'top', edge: Math.round(c) } : { side: 'bottom', edge: Math.round(span - c) };
}

// ---------------------------------------------------------------- moving plants to another area

const frac = (x) => x - Math.floor(x);

/**
 * The best free spot for one plant of `crop` in a w × l area holding `list`: on the
 * crop's spacing grid, the cell farthest from every plant (skipping cells a plant
 * stands on); when every cell is taken, the same over 100 scattered points (k0 the
 * scatter's offset); else the centre.
 */
export function bestFreeSpot(list, crop, w, l, k0 = 0) {
  const W = num(w) || 100;
  const L = num(l) || 100;
  const cols = Math.max(1, Math.floor(W / spOf(crop) + 1e-9));
  const rows = Math.max(1, Math.floor(L / rowsOf(crop) + 1e-9));
  const pick = (cands) => {
    let best = null;
    let bestD = -1;
    for (const c of cands) {
      if (list.some((p) => Math.abs(fxOf(p) - c.fx) < 0.0001 && Math.abs(fyOf(p) - c.fy) < 0.0001)) continue;
      if (!list.length) return c;
      let d = Infinity;
      for (const p of list) d = Math.min(d, ((fxOf(p) - c.fx) * W) ** 2 + ((fyOf(p) - c.fy) * L) ** 2);
      if (d > bestD) {
        bestD = d;
        best = c;
      }
    }
    return best;
  };
  const cells = [];
  for (let r = 0; r < rows; r++) for (let c = 0; c < cols; c++) cells.push({ fx: (c + 0.5) / cols, fy: (r + 0.5) / rows });
  const onGrid = pick(cells);
  if (onGrid) return onGrid;
  const points = [];
  for (let i = 0; i < 100; i++) {
    const k = i + k0;
    points.push({ fx: 0.04 + 0.92 * frac(k * 0.61803398875), fy: 0.04 + 0.92 * frac(k * 0.38196601125) });
  }
  return pick(points) || { fx: 0.5, fy: 0.5 };
}

/**
 * Moves the last `qty` plants of crop `id` from one list to another (both new
 * lists returned; the given ones are not changed). Each goes to the best free spot
 * of the target and gets the slot tag `${id}@move${stamp}-${ordinal}`.
 * target = {w, l, list}; crop the crop record.
 */
export function movePlants(sourceList, target, id, crop, qty, stamp) {
  const src = sourceList.map((p) => ({ ...p }));
  const idx = plantsOf(src, id);
  const take = new Set(idx.slice(Math.max(0, idx.length - qty)));
  const moving = src.filter((_, i) => take.has(i));
  const rest = src.filter((_, i) => !take.has(i));
  const out = target.list.map((p) => ({ ...p }));
  moving.forEach((p, ordinal) => {
    const spot = bestFreeSpot(out, crop, target.w, target.l, out.length + ordinal + 1);
    out.push({ ...p, fx: spot.fx, fy: spot.fy, slot: `${id}@move${stamp}-${ordinal}` });
  });
  return { source: rest, target: out, moved: moving.length };
}

// ---------------------------------------------------------------- the dialog's figures

/**
 * Occupancy figures of an area ({area, used, total, crops: [{count}]}):
 * {area, used, diff, pct, over, shortage, overPct, cap, excess} where over is
 * used > area · 1.001 (or the plan's own flag), shortage = used − area,
 * overPct = round(100 · shortage / area); for a single crop cap = floor(area /
 * (used / total) + 1e-9) and excess = total − cap when total exceeds cap.
 */
export function densityFigures(data) {
  const area = Number(data && data.area) || 0;
  const used = Number(data && data.used) || 0;
  const total = Number(data && data.total) || 0;
  const over = !!(data && data.over) || used > area * 1.001;
  const shortage = used - area;
  const out = {
    area, used, diff: area - used, pct: area > 0 ? Math.round((100 * used) / area) : 0, over,
    shortage, overPct: area > 0 ? Math.round((100 * shortage) / area) : 0, cap: null, excess: 0,
  };
  const kinds = Array.isArray(data && data.crops) ? data.crops.filter((c) => c && c.count > 0).length : 0;
  if (kinds === 1 && total > 0 && used > 0) {
    const cap = Math.floor(area / (used / total) + 0.000000001);
    if (total > cap) {
      out.cap = cap;
      out.excess = total - cap;
    }
  }
  return out;
}

/** m² with two decimals and a plus sign when not negative. */
export function signedArea(x) {
  const v = Math.round((Number(x) || 0) * 100) / 100;
  return `${v >= 0 ? '+' : ''}${v.toFixed(2)}`;
}

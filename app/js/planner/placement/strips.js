// Crop strips: the automatic layout of an area that holds several crops.
//
// Each crop gets one contiguous strip across the area's shorter side, stacked along
// the longer side, its thickness in proportion to the room its plants need (count ×
// in-row spacing × row spacing). Inside its strip a crop stands on its own grid:
// rows run across the area at the in-row spacing, the rows are one row spacing
// apart, and the grid is centred in the strip, so that two plants of one crop are
// never closer than the crop's spacing and the rows of two neighbouring strips are
// at least the mean of their row spacings apart.
//
// A strip never gets less than its rows need: a strip whose proportional share is
// too thin gets what it needs and the others share the rest. When the rows of all
// strips do not fit at full spacing, the outer margins of the area shrink first,
// then every grid is tightened evenly (both spacings by one common factor, never
// below MIN_SCALE unless the area holds more plants than that allows). A strip
// tightened below DENSE_SCALE is dense: the spacing test counts its plants as too
// close.
//
// When whole strips could only be kept by tightening (or by moving the outer rows
// to the area's edge), the crops share rows instead: a crop's last, partial row
// takes the next crop beside it, so a crop that fills less than a row stands in a
// block beside its neighbours rather than in a band of its own. Every plant then
// owns a cell of its spacing and no two cells overlap (sharedRowLayout); the
// layout that keeps the looser spacing is drawn.
//
// The order of the strips puts companion crops side by side, never two crops that
// avoid each other when another order exists, and, where the strips run from the
// top of the drawing (north) down, taller crops north when that costs nothing else.
// Up to EXHAUSTIVE_MAX crops every order is tried; beyond, a greedy order improved
// by swaps.
//
// Pure: numbers and ids in, fractions of the area out.

import { SPACING_TOLERANCE } from './common.js';

export const MIN_SCALE = 0.85;
export const DENSE_SCALE = SPACING_TOLERANCE;
export const EXHAUSTIVE_MAX = 7;

const HEIGHT_RANK = Object.freeze({ low: 0, medium: 1, tall: 2 });
const EPS = 1e-9;

/** Height rank of a height class: low 0, medium 1 (also anything unknown), tall 2. */
export function heightRank(h) {
  return Object.prototype.hasOwnProperty.call(HEIGHT_RANK, h) ? HEIGHT_RANK[h] : 1;
}

/**
 * The order of the strips: an array of indices into `crops` ([{id, height}]).
 * Minimises avoid pairs side by side, then maximises companion pairs side by side,
 * then (northFirst) puts taller crops first; ties keep the given order.
 */
export function stripOrder(crops, companions = [], avoids = [], northFirst = true) {
  const k = crops.length;
  const idx = crops.map((_, i) => i);
  if (k < 2) return idx;
  const rank = crops.map((c) => heightRank(c && c.height));
  // Relation between i and j side by side: −1 000 000 for an avoid pair, +1 000 for companions.
  const rel = idx.map(() => new Array(k).fill(0));
  const at = new Map();
  crops.forEach((c, i) => {
    if (!at.has(c.id)) at.set(c.id, []);
    at.get(c.id).push(i);
  });
  const mark = (pairs, v) => {
    for (const p of Array.isArray(pairs) ? pairs : []) {
      if (!Array.isArray(p) || p[0] === p[1]) continue;
      for (const i of at.get(p[0]) || []) {
        for (const j of at.get(p[1]) || []) {
          if (v < 0 || rel[i][j] >= 0) {
            rel[i][j] = v;
            rel[j][i] = v;
          }
        }
      }
    }
  };
  mark(companions, 1000);
  mark(avoids, -1000000);
  // Height: −1 for each pair in which a lower crop stands north of a taller one
  // (at most 66 for 12 crops, so it never outweighs a companion pair).
  const score = (ord) => {
    let s = 0;
    for (let p = 1; p < ord.length; p++) s += rel[ord[p - 1]][ord[p]];
    if (northFirst) {
      const seen = [0, 0, 0];
      for (const i of ord) {
        for (let h = 0; h < rank[i]; h++) s -= seen[h];
        seen[rank[i]]++;
      }
    }
    return s;
  };

  if (k <= EXHAUSTIVE_MAX) {
    // Every order, scored as it grows (relation of the new neighbour, height pairs
    // it breaks with the crops already north of it); a branch is left as soon as
    // even all its remaining neighbours being companions could not beat the best.
    const hasComp = idx.map((i) => idx.some((j) => rel[i][j] > 0));
    let best = idx.slice();
    let bestScore = score(best);
    const cur = [];
    const used = new Array(k).fill(false);
    const lowerPlaced = [0, 0, 0]; // crops placed so far of each height rank
    const walk = (sofar, compLeft) => {
      const steps = k - cur.length;
      if (steps === 0) {
        if (sofar > bestScore) {
          bestScore = sofar;
          best = cur.slice();
        }
        return;
      }
      if (sofar + Math.min(steps, compLeft) * 1000 <= bestScore) return;
      for (let i = 0; i < k; i++) {
        if (used[i]) continue;
        let add = cur.length ? rel[cur[cur.length - 1]][i] : 0;
        if (northFirst) for (let h = 0; h < rank[i]; h++) add -= lowerPlaced[h];
        used[i] = true;
        cur.push(i);
        lowerPlaced[rank[i]]++;
        walk(sofar + add, compLeft - (hasComp[i] ? 1 : 0));
        lowerPlaced[rank[i]]--;
        cur.pop();
        used[i] = false;
      }
    };
    walk(0, hasComp.filter(Boolean).length);
    return best;
  }

  // Greedy: start with the tallest crop (the first of them), then always the crop
  // that sits best next to the last one; then swaps while they improve the score.
  const left = new Set(idx);
  let first = 0;
  for (const i of idx) if (northFirst && rank[i] > rank[first]) first = i;
  const ord = [first];
  left.delete(first);
  while (left.size) {
    const last = ord[ord.length - 1];
    let pick = -1;
    let pickScore = -Infinity;
    for (const i of left) {
      const s = rel[last][i] * 10 + (northFirst ? rank[i] : 0);
      if (s > pickScore) {
        pickScore = s;
        pick = i;
      }
    }
    ord.push(pick);
    left.delete(pick);
  }
  let s0 = score(ord);
  for (let pass = 0; pass < 4; pass++) {
    let better = false;
    for (let p = 0; p < k; p++) {
      for (let q = p + 1; q < k; q++) {
        [ord[p], ord[q]] = [ord[q], ord[p]];
        const s = score(ord);
        if (s > s0) {
          s0 = s;
          better = true;
        } else {
          [ord[p], ord[q]] = [ord[q], ord[p]];
        }
      }
    }
    if (!better) break;
  }
  return ord;
}

/**
 * The largest scale s (at most 1) at which n plants at s·sp × s·rs fit a strip of
 * thickness t and cross length C, with the number of rows: {scale, rows}.
 * With r rows each row holds ⌈n / r⌉ plants: s ≤ t / (r·rs), and for more than one
 * plant per row s ≤ C / (⌈n / r⌉·sp).
 */
export function fitScale(n, sp, rs, C, t) {
  let best = 0;
  let bestRows = 1;
  for (let r = 1; r <= n; r++) {
    const byThickness = t / (r * rs);
    if (byThickness <= best + EPS) break;
    const per = Math.ceil(n / r - EPS);
    const byCross = per > 1 ? C / (per * sp) : Infinity;
    const s = Math.min(1, byThickness, byCross);
    if (s > best + EPS) {
      best = s;
      bestRows = r;
    }
    if (best >= 1) break;
  }
  return { scale: best, rows: bestRows };
}

/** The least thickness at which n plants fit at scale s: rows × s·rs. */
function needAt(n, sp, rs, C, s) {
  const per = Math.max(1, Math.min(n, Math.floor(C / (s * sp) + EPS)));
  return Math.ceil(n / per - EPS) * s * rs;
}

/**
 * The strip layout of a w × l cm area.
 * crops: [{id, count, sp, rows, height}] (counts ≥ 1, spacings in cm);
 * companions, avoids: [[idA, idB]] pairs (either way round).
 * Returns {axis, order: [id], strips: [{id, start, end, scale, rows, dense}], positions}
 * where axis is the axis the strips are stacked along ('y' when l ≥ w), start/end
 * are fractions along it, and positions = [{id, fx, fy}]: the plants of crops[0],
 * then those of crops[1], … (the order of `crops`).
 */
export function stripLayout({ w, l, crops, companions = [], avoids = [] }) {
  const list = (Array.isArray(crops) ? crops : []).map((c) => ({
    id: String(c.id),
    count: Math.max(0, Math.floor(Number(c.count) || 0)),
    sp: Number(c.sp) > 0 ? Number(c.sp) : 25,
    rs: Number(c.rows) > 0 ? Number(c.rows) : 25,
    height: c.height,
  }));
  const W = Number(w) > 0 ? Number(w) : 1;
  const Lh = Number(l) > 0 ? Number(l) : 1;
  const axis = Lh >= W ? 'y' : 'x';
  const Lreal = axis === 'y' ? Lh : W; // along the stacking
  let L = Lreal;
  let shift = 0;
  const C = axis === 'y' ? W : Lh; // across a strip
  const live = list.map((c, i) => i).filter((i) => list[i].count > 0);
  const ord = stripOrder(live.map((i) => list[i]), companions, avoids, axis === 'y').map((p) => live[p]);

  const weight = (i) => list[i].count * list[i].sp * list[i].rs;
  const need = (i, sc) => needAt(list[i].count, list[i].sp, list[i].rs, C, sc);
  const sumNeed = (sc) => ord.reduce((acc, i) => acc + need(i, sc), 0);
  // Tightening: the loosest common scale sc (1, 0.99, … MIN_SCALE) at which every
  // strip fits. The outer rows of the first and last strip may stand closer to
  // the area's edge than half a row spacing (there is no neighbour on that side):
  // the strips are laid along L + f·sc·(rs_first + rs_last)/2, f (0..1) the least
  // share of those margins that lets them fit, then shifted back by
  // f·sc·rs_first/2. Below MIN_SCALE the area is overfull and the strips share it
  // in proportion to what they need at MIN_SCALE.
  let sc = 1;
  let E = 0;
  if (ord.length) E = (list[ord[0]].rs + list[ord[ord.length - 1]].rs) / 2;
  while (sc > MIN_SCALE + EPS && sumNeed(sc) > L + sc * E + EPS) sc = Math.round((sc - 0.01) * 100) / 100;
  if (ord.length) {
    const f = Math.min(1, Math.max(0, (sumNeed(sc) - L) / (sc * E)));
    L += f * sc * E;
    shift = (f * sc * list[ord[0]].rs) / 2;
  }
  const floorOf = new Map();
  const overfull = sumNeed(sc) > L + EPS;
  const total85 = sumNeed(MIN_SCALE);
  for (const i of ord) floorOf.set(i, overfull ? (L * need(i, MIN_SCALE)) / total85 : need(i, sc));

  // Thickness: in proportion to the plants' room, but never less than the strip
  // needs (those strips get exactly that, the others share the rest).
  const t = new Map();
  const fixed = new Set();
  for (let round = 0; round <= ord.length; round++) {
    const rest = ord.filter((i) => !fixed.has(i));
    const left = L - [...fixed].reduce((acc, i) => acc + floorOf.get(i), 0);
    const wsum = rest.reduce((acc, i) => acc + weight(i), 0);
    const alpha = wsum > 0 ? Math.max(0, left) / wsum : 0;
    let grew = false;
    for (const i of rest) {
      if (alpha * weight(i) < floorOf.get(i) - EPS) {
        fixed.add(i);
        grew = true;
      }
    }
    if (!grew) {
      for (const i of ord) t.set(i, fixed.has(i) ? floorOf.get(i) : alpha * weight(i));
      break;
    }
  }
  const fit = new Map();
  for (const i of ord) fit.set(i, fitScale(list[i].count, list[i].sp, list[i].rs, C, t.get(i)));

  const strips = [];
  const byCrop = new Map();
  let start = 0;
  for (const i of ord) {
    const c = list[i];
    const thick = t.get(i);
    const { scale, rows } = fit.get(i);
    const s = scale > 0 ? scale : MIN_SCALE;
    const ps = s * c.rs;
    const pc = s * c.sp;
    const pts = [];
    const base = Math.floor(c.count / rows);
    const extra = c.count - base * rows;
    const mid = start + thick / 2;
    for (let r = 0; r < rows; r++) {
      const along = mid + (r - (rows - 1) / 2) * ps;
      const m = base + (r < extra ? 1 : 0);
      for (let j = 0; j < m; j++) {
        const across = C / 2 + (j - (m - 1) / 2) * pc;
        const fa = Math.min(1, Math.max(0, (along - shift) / Lreal));
        const fc = Math.min(1, Math.max(0, across / C));
        pts.push(axis === 'y' ? { id: c.id, fx: fc, fy: fa } : { id: c.id, fx: fa, fy: fc });
      }
    }
    byCrop.set(i, pts);
    strips.push({
      id: c.id, start: Math.max(0, (start - shift) / Lreal), end: Math.min(1, (start + thick - shift) / Lreal), scale: s, rows, dense: s < DENSE_SCALE - EPS,
    });
    start += thick;
  }
  // Strips that could only be kept by tightening or by moving the outer rows to the
  // edge: rows shared between neighbouring crops may do better.
  const stripScale = overfull ? 0 : Math.min(...strips.map((x) => x.scale), 1);
  if (ord.length && (stripScale < 1 - EPS || shift > EPS)) {
    const shared = sharedRowLayout(list, ord, C, Lreal, axis);
    if (shared.scale > stripScale + EPS || (shared.scale >= stripScale - EPS && shift > EPS)) {
      return { axis, order: ord.map((i) => list[i].id), strips: shared.strips, positions: shared.positions, shared: true };
    }
  }
  const positions = [];
  list.forEach((_, i) => {
    if (byCrop.has(i)) positions.push(...byCrop.get(i));
  });
  return { axis, order: ord.map((i) => list[i].id), strips, positions };
}

/**
 * The bands of a shared-row layout at scale s: each band runs across the area (C
 * long) and holds pieces side by side, a piece being some plants of one crop on
 * that crop's grid. Crops are taken in order; a crop fills whole rows of its own
 * (one band) and leaves its last, partial row open; the next crop joins that band
 * beside it when the band's extra thickness costs no more room than the plants it
 * takes, else the band is closed. A crop with a smaller row spacing than the band
 * stands in several rows inside it. Every plant owns a cell of s·sp × s·rs and no
 * two cells overlap, so plants of one crop keep the scaled spacing and plants of
 * two crops are at least the mean of their spacings apart on one axis.
 * Returns [{T, pieces: [{i, n, sp, rs}]}] (thickness and spacings in cm).
 */
function sharedBands(list, ord, C, s) {
  const rowsIn = (T, rs) => Math.max(1, Math.floor(T / rs + EPS));
  const widthOf = (p, T) => Math.ceil(p.n / rowsIn(T, p.rs) - EPS) * p.sp;
  const bands = [];
  let open = null;
  for (const i of ord) {
    const sp = s * list[i].sp;
    const rs = s * list[i].rs;
    let left = list[i].count;
    if (open) {
      const T = Math.max(open.T, rs);
      const free = C - open.pieces.reduce((acc, p) => acc + widthOf(p, T), 0);
      const take = Math.min(left, rowsIn(T, rs) * Math.max(0, Math.floor(free / sp + EPS)));
      if (take >= 1 && (T - open.T) * C <= take * sp * rs + EPS) {
        open.T = T;
        open.pieces.push({ i, n: take, sp, rs });
        left -= take;
      }
      if (left > 0) {
        bands.push(open);
        open = null;
      }
    }
    if (left <= 0) continue;
    const perRow = Math.max(1, Math.floor(C / sp + EPS));
    const full = Math.floor(left / perRow);
    if (full >= 1) {
      bands.push({ T: full * rs, pieces: [{ i, n: full * perRow, sp, rs }] });
      left -= full * perRow;
    }
    if (left > 0) open = { T: rs, pieces: [{ i, n: left, sp, rs }] };
  }
  if (open) bands.push(open);
  return bands;
}

/**
 * Shared-row layout of the crops `ord` (indices into list) along Lreal: the
 * loosest scale (1, 0.99, … MIN_SCALE) at which the bands fit; room left over
 * widens every band and every piece in proportion, grids centred. Below MIN_SCALE
 * the bands are pressed together to fit (dense).
 * {scale, strips, positions} as stripLayout's.
 */
function sharedRowLayout(list, ord, C, Lreal, axis) {
  const height = (bs) => bs.reduce((acc, b) => acc + b.T, 0);
  const fits = (bs) => height(bs) <= Lreal + EPS;
  // The loosest scale in hundredths: 1 when it fits, else a bisection over
  // MIN_SCALE … 0.99 (the bands grow with the scale, nearly always monotonically;
  // where not, a slightly tighter scale that fits is taken).
  let s = 1;
  let bands = sharedBands(list, ord, C, s);
  if (!fits(bands)) {
    let lo = Math.round(MIN_SCALE * 100);
    let hi = 99;
    let best = null;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1;
      const bs = sharedBands(list, ord, C, mid / 100);
      if (fits(bs)) {
        best = { s: mid / 100, bs };
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (best) ({ s, bs: bands } = best);
    else {
      s = MIN_SCALE;
      bands = sharedBands(list, ord, C, s);
    }
  }
  const H = height(bands);
  const press = H > Lreal + EPS ? Lreal / H : 1; // below 1 only when overfull
  const grow = H > 0 && H < Lreal ? Lreal / H : 1;
  const byCrop = new Map();
  const extent = new Map();
  let at = 0;
  for (const b of bands) {
    const T = b.T * grow * press;
    const widths = b.pieces.map((p) => {
      const rows = Math.max(1, Math.floor(b.T / p.rs + EPS));
      return Math.ceil(p.n / rows - EPS) * p.sp;
    });
    const used = widths.reduce((acc, x) => acc + x, 0);
    const wide = used > 0 ? Math.max(1, C / used) : 1;
    let x0 = 0;
    b.pieces.forEach((p, k) => {
      const width = widths[k] * wide;
      const per = Math.max(1, Math.round(widths[k] / p.sp));
      const rows = Math.ceil(p.n / per - EPS);
      const base = Math.floor(p.n / rows);
      const extra = p.n - base * rows;
      const pitch = p.rs * press;
      const midA = at + T / 2;
      const midC = x0 + width / 2;
      const pts = byCrop.get(p.i) || [];
      for (let r = 0; r < rows; r++) {
        const along = midA + (r - (rows - 1) / 2) * pitch;
        const m = base + (r < extra ? 1 : 0);
        for (let j = 0; j < m; j++) {
          const fa = Math.min(1, Math.max(0, along / Lreal));
          const fc = Math.min(1, Math.max(0, (midC + (j - (m - 1) / 2) * p.sp) / C));
          pts.push(axis === 'y' ? { id: list[p.i].id, fx: fc, fy: fa } : { id: list[p.i].id, fx: fa, fy: fc });
        }
      }
      byCrop.set(p.i, pts);
      const e = extent.get(p.i) || { start: Infinity, end: -Infinity, rows: 0 };
      e.start = Math.min(e.start, at / Lreal);
      e.end = Math.max(e.end, (at + T) / Lreal);
      e.rows += rows;
      extent.set(p.i, e);
      x0 += width;
    });
    at += T;
  }
  const scale = s * press;
  const strips = ord.map((i) => {
    const e = extent.get(i);
    return { id: list[i].id, start: Math.max(0, e.start), end: Math.min(1, e.end), scale, rows: e.rows, dense: scale < DENSE_SCALE - EPS };
  });
  const positions = [];
  list.forEach((_, i) => {
    if (byCrop.has(i)) positions.push(...byCrop.get(i));
  });
  return { scale, strips, positions };
}

import {
  ARRANGE_MODES, DEFAULT_SPACING, MAX_COUNT, MAX_ROWS, SPACING_TOLERANCE, clamp, clamp01, cropMap, cropRows, cropSp, floorCount, hasOwn, isObj, plantArea, positive,
} from './common.js';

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

import { placementText } from './messages.js';
import {
  BRUSH_MAX_CELLS, DEFAULT_SPACING, EPS, MAX_COUNT, NEUTRAL_COLOR, clamp, clamp01, cropMap, floorCount, hasOwn, isObj, nameOf, positive, relationIds,
} from './common.js';
import {
  areaDims, plantVisualRadius,
} from './arrangement.js';
import { stripLayout } from './strips.js';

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

/**
 * The crop strips of an area whose plants are laid out automatically (a bed or a
 * ground area holding more than one crop, without a free placement list, hand-set
 * counts or an arrangement), or null: then its plants stand on one centred grid.
 * Crop records come from the area's assignments; relations through env.relIds
 * (or resolved among the area's own crops).
 */
export function areaStrips(st, rec, env = {}) {
  if (!rec || rec.pot) return null;
  const key = rec.key;
  if (key != null && ((st.placed && hasOwn(st.placed, key)) || (st.manual && hasOwn(st.manual, key)))) return null;
  if (Array.isArray(rec.arrPlants) && rec.arrPlants.length) return null;
  const { w, l } = areaDims(rec);
  if (!(w > 0 && l > 0)) return null;
  const crops = [];
  const byId = new Map();
  for (const a of assignmentsOf(rec)) {
    const id = String(a.crop.id ?? '');
    const n = Math.min(MAX_COUNT, Math.max(0, floorCount(Number(a.count) || 0)));
    if (!n) continue;
    const c = { id, count: n, sp: positive(a.crop.sp) || DEFAULT_SPACING, rows: positive(a.crop.rows) || DEFAULT_SPACING, height: a.crop.height };
    crops.push(c);
    byId.set(id, a.crop);
  }
  if (byId.size < 2 || byId.size !== crops.length) return null;
  const cmap = cropMap([...byId.values()]);
  const pairs = (field) => {
    const out = [];
    for (const [id, crop] of byId) {
      for (const o of relationIds(env, cmap, crop, field)) if (o !== id && byId.has(o)) out.push([id, o]);
    }
    return out;
  };
  return stripLayout({ w, l, crops, companions: pairs('companion'), avoids: pairs('avoid') });
}

/**
 * The positions of the plants of render index ci, read from the state without
 * changing it: the area's source (free list or arrangement) when it has one;
 * else the positions remembered for ci, when they belong to this area and hold
 * one per plant; else crop strips (areaStrips) or grid positions in W × H.
 * {drawn, pos, remembered}
 */
export function positionsFor(st, rec, ci, W, H, env = {}) {
  const key = rec && rec.key;
  const idx = String(ci);
  const drawn = drawnItems(st, rec);
  const N = drawn.items.length;
  const mine = !hasOwn(st.ciKey || {}, idx) || st.ciKey[idx] === key;
  const remembered = mine && hasOwn(st.positions, idx) ? st.positions[idx] : null;
  let src;
  if (drawn.sourcePos) src = drawn.sourcePos;
  else if (Array.isArray(remembered) && remembered.length === N) src = remembered;
  else {
    const strips = drawn.source === 'grid' ? areaStrips(st, rec, env) : null;
    src = strips && strips.positions.length === N ? strips.positions : gridPositions(N, W, H);
  }
  const pos = src.map((p) => ({
    fx: Number.isFinite(Number(p && p.fx)) ? clamp01(Number(p.fx)) : 0.5,
    fy: Number.isFinite(Number(p && p.fy)) ? clamp01(Number(p.fy)) : 0.5,
  }));
  return { drawn, pos, remembered: src === remembered };
}

/**
 * Remembers the positions of every area of a computed plan: part of the plan
 * computation, never of drawing. For each render index, the positions the area
 * is drawn with (positionsFor, at the drawn size sizeOf(entry) → {W, H}; null:
 * the area's plants are not drawn, it is left alone) become positions[ci] when
 * they differ, and ciKey[ci] records the area the index belongs to (env: the
 * relations of the crop strips, see areaStrips). Returns the number of areas
 * whose positions changed.
 */
export function rememberPositions(st, layout, sizeOf, env = {}) {
  let changed = 0;
  if (!st.ciKey || typeof st.ciKey !== 'object') st.ciKey = {};
  for (const entry of renderOrder(layout)) {
    const idx = String(entry.ci);
    let size = null;
    try {
      size = typeof sizeOf === 'function' ? sizeOf(entry) : undefined;
    } catch {
      size = undefined;
    }
    if (size === null) continue; // an area whose plants are not drawn keeps what it had
    const dims = size && positive(size.W) && positive(size.H) ? size : areaDims(entry.rec);
    const { pos } = positionsFor(st, entry.rec, entry.ci, positive(dims.W ?? dims.w), positive(dims.H ?? dims.l), env);
    if (!samePositions(st.positions[idx], pos)) {
      st.positions[idx] = pos;
      changed++;
    }
    st.ciKey[idx] = entry.key;
  }
  return changed;
}

function neutralCrop(id) {
  return { id, n: id, col: NEUTRAL_COLOR, sp: DEFAULT_SPACING, rows: DEFAULT_SPACING, neutral: true };
}

export function safeColor(c) {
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
 * Reads the state only: positions come from positionsFor (rememberPositions
 * keeps them when the plan is computed).
 */
export function plantCells(st, rec, ci, W, H, env = {}) {
  const cmap = cropMap(env.crops);
  const key = rec && rec.key;
  const Wd = positive(W);
  const Hd = positive(H);
  const { drawn, pos } = positionsFor(st, rec, ci, Wd, Hd, env);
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
    const { drawn, pos } = positionsFor(st, rec, ci, w, l, env);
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
 * y, w, h, cx, cy, occupied}], meta} (cells inset by 0.6 drawing units); meta =
 * {key, ci, cropId, cols, rows, W, H, w, l} maps the pointer to cells. Reads the
 * state only.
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
  let pts;
  if (hasOwn(st.placed, key) && Array.isArray(st.placed[key])) {
    pts = st.placed[key].map((p) => ({ id: p.id, fx: Number(p.fx), fy: Number(p.fy) }));
  } else {
    const { drawn, pos } = positionsFor(st, rec, ci, Wd, Hd, env);
    pts = drawn.items.map((it, i) => ({ id: it.id, fx: pos[i] ? pos[i].fx : NaN, fy: pos[i] ? pos[i].fy : NaN }));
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
  const meta = { key, ci, cropId, cols, rows, W: Wd, H: Hd, w, l };
  return { cols, rows, cellW, cellH, caption, outline, W: Wd, H: Hd, cells, meta };
}

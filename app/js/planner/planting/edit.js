// Edits of the free placement lists made in the planting view: a brush cell
// planted or erased, a stroke across cells, a plant removed, dragged or dropped
// from the palette. Pure: they work on the placement state of placement/ and
// the plan record the view drew (render indices as renderOrder gives them), and
// report what changed; recomputing, drawing and saving are the caller's.
//
// Every edit makes the area freely placed first (ensurePlacedForContainer) and,
// when it changed the list, rebuilds the area's manual counts from it
// (syncManualFromPlaced) and replaces its remembered positions by the list's, so
// the drawing of the area can be redone from the state alone.
//
// PLANTING_EDITS are these edits as the planner's edit actions (planner/state.js
// dispatch): brushCells, movePlant, removePlant and dropPlant, each naming the
// records it touches so that it can be undone.
//
// env: { crops: Map id → crop record (the crops in use), ... } as for placement/.

import { ensurePlacedForContainer, syncManualFromPlaced, renderOrder } from '../placement/cells.js';
import { plantVisualRadius } from '../placement/arrangement.js';
import { brushSlot, areaAddresses } from '../placement/records.js';
import { MAX_PLACED, NEUTRAL_COLOR } from '../placement/common.js';
import { strokeCells, brushCellAt } from './pointer.js';

/** A plant of the brush crop this close to a cell centre (share of a cell) stops planting there. */
export const PLANT_NEAR = 0.45;
/** Plants this close to a cell centre (share of a cell) are erased with it. */
export const ERASE_NEAR = 0.52;
/** Without a plant in the cell, the nearest one goes when its squared distance in cells is at most this. */
export const ERASE_NEAREST_SQ = 1.2;

const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

function cropsOf(env) {
  const c = env && env.crops;
  if (c instanceof Map) return c;
  const m = new Map();
  if (Array.isArray(c)) for (const r of c) if (r && typeof r.id === 'string') m.set(r.id, r);
  return m;
}

/** The render entry {ci, key, rec, pot} of render index ci, or null. */
export function areaAt(layout, ci) {
  const entry = renderOrder(layout)[ci];
  return entry && entry.key != null ? entry : null;
}

/** After a change of the list of `key` drawn at ci: manual counts and positions follow it. */
export function listChanged(st, key, ci, env = {}) {
  const list = hasOwn(st.placed, key) && Array.isArray(st.placed[key]) ? st.placed[key] : [];
  syncManualFromPlaced(st, key, cropsOf(env));
  const idx = String(ci);
  st.positions[idx] = list.map((p) => ({ fx: p.fx, fy: p.fy }));
  if (st.ciKey) st.ciKey[idx] = key;
}

function eraseAt(list, cell) {
  const { cols, rows } = cell.meta;
  const nearX = ERASE_NEAR / cols;
  const nearY = ERASE_NEAR / rows;
  let removed = 0;
  for (let i = list.length - 1; i >= 0; i--) {
    const p = list[i];
    if (Math.abs(p.fx - cell.fx) <= nearX && Math.abs(p.fy - cell.fy) <= nearY) {
      list.splice(i, 1);
      removed++;
    }
  }
  if (removed || !list.length) return removed;
  let best = -1;
  let bestD = Infinity;
  list.forEach((p, i) => {
    const d = ((p.fx - cell.fx) * cols) ** 2 + ((p.fy - cell.fy) * rows) ** 2;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  });
  if (best >= 0 && bestD <= ERASE_NEAREST_SQ) {
    list.splice(best, 1);
    return 1;
  }
  return 0;
}

function plantAt(list, cell, cropId, crops) {
  const { cols, rows } = cell.meta;
  const taken = list.some((p) => p.id === cropId
    && Math.abs(p.fx - cell.fx) <= PLANT_NEAR / cols && Math.abs(p.fy - cell.fy) <= PLANT_NEAR / rows);
  if (taken || list.length >= MAX_PLACED) return false;
  const crop = crops.get(cropId) || { id: cropId, col: NEUTRAL_COLOR };
  list.push({
    id: cropId, fx: cell.fx, fy: cell.fy,
    visualRadius: plantVisualRadius(crop), slot: brushSlot(cropId, cell.gx, cell.gy),
  });
  return true;
}

/**
 * Applies one brush cell ({ci, key, gx, gy, fx, fy, meta} as cellAt gives it):
 * brush = {mode: 'plant' | 'erase', cropId}. The area becomes freely placed; then
 * erase removes the plants of the cell (or the nearest one close enough), plant
 * adds one plant of the brush crop unless one already stands there.
 * Returns {changed, added, removed}.
 */
export function applyBrushCell(st, layout, cell, brush, env = {}) {
  const none = { changed: false, added: 0, removed: 0 };
  if (!cell || !cell.meta || !brush) return none;
  const mode = brush.mode;
  const cropId = typeof brush.cropId === 'string' ? brush.cropId : '';
  if (mode !== 'erase' && !(mode === 'plant' && cropId)) return none;
  const area = areaAt(layout, cell.ci);
  if (!area || area.key !== cell.key) return none;
  const crops = cropsOf(env);
  const list = ensurePlacedForContainer(st, layout, cell.ci, { ...env, crops });
  if (!list) return none;
  let added = 0;
  let removed = 0;
  if (mode === 'erase') removed = eraseAt(list, cell);
  else if (plantAt(list, cell, cropId, crops)) added = 1;
  const changed = added > 0 || removed > 0;
  if (changed) listChanged(st, area.key, cell.ci, { ...env, crops });
  return { changed, added, removed };
}

/**
 * A stroke: {ci, key, meta, last: the last cell or null, visited: Set of
 * "key|gx|gy", dirty}. The cells of the line from the last cell to `next` that
 * this stroke has not visited yet ([{gx, gy, fx, fy}]); they count as visited and
 * `next` becomes the last cell.
 */
export function strokeStep(stroke, next) {
  if (!stroke || !next) return [];
  const out = [];
  for (const c of strokeCells(stroke.last, next)) {
    const id = `${stroke.key}|${c.gx}|${c.gy}`;
    if (stroke.visited.has(id)) continue;
    stroke.visited.add(id);
    const cell = brushCellAt(stroke.meta, c.gx, c.gy);
    if (cell) out.push({ gx: cell.gx, gy: cell.gy, fx: cell.fx, fy: cell.fy });
  }
  stroke.last = { gx: next.gx, gy: next.gy };
  return out;
}

/**
 * Applies brush cells ({gx, gy} of the grid `meta`) one after the other; returns
 * [{gx, gy, changed}].
 */
export function applyBrushCells(st, layout, meta, cells, brush, env = {}) {
  const out = [];
  for (const c of Array.isArray(cells) ? cells : []) {
    const cell = brushCellAt(meta, c.gx, c.gy);
    if (!cell) continue;
    out.push({ gx: cell.gx, gy: cell.gy, changed: applyBrushCell(st, layout, cell, brush, env).changed });
  }
  return out;
}

/**
 * Paints the cells of one stroke step (strokeStep) at once. Returns the cells
 * applied ([{gx, gy, changed}]); the stroke's dirty flag tells whether anything
 * changed since it started.
 */
export function paintBrushStroke(st, layout, stroke, next, brush, env = {}) {
  const done = applyBrushCells(st, layout, stroke && stroke.meta, strokeStep(stroke, next), brush, env);
  if (done.some((c) => c.changed)) stroke.dirty = true;
  return done;
}

/** A new stroke over the area of a planting grid (meta: the grid's pointer mapping, plannerBrushGrid().meta). */
export function newStroke(meta) {
  return { ci: meta.ci, key: meta.key, meta, last: null, visited: new Set(), dirty: false };
}

/**
 * Removes plant `pi` of the area drawn at ci; only an area with a free placement
 * list has single plants to remove. An emptied list stays an (empty) list.
 */
export function removePlantAt(st, layout, ci, pi, env = {}) {
  const area = areaAt(layout, ci);
  if (!area) return false;
  const list = hasOwn(st.placed, area.key) ? st.placed[area.key] : null;
  const i = Number(pi);
  if (!Array.isArray(list) || !Number.isInteger(i) || i < 0 || i >= list.length) return false;
  list.splice(i, 1);
  listChanged(st, area.key, ci, env);
  return true;
}

/** Moves plant `pi` of the free list of the area drawn at ci to fx, fy (positions follow). */
export function movePlantTo(st, layout, ci, pi, fx, fy) {
  const area = areaAt(layout, ci);
  if (!area) return false;
  const list = hasOwn(st.placed, area.key) ? st.placed[area.key] : null;
  const i = Number(pi);
  if (!Array.isArray(list) || !list[i] || !Number.isFinite(fx) || !Number.isFinite(fy)) return false;
  list[i].fx = fx;
  list[i].fy = fy;
  const idx = String(ci);
  if (!Array.isArray(st.positions[idx])) st.positions[idx] = list.map((p) => ({ fx: p.fx, fy: p.fy }));
  st.positions[idx][i] = { fx, fy };
  return true;
}

/** Adds one plant of `cropId` at fx, fy to the area drawn at ci (made freely placed first). */
export function dropPlant(st, layout, ci, cropId, fx, fy, env = {}) {
  const area = areaAt(layout, ci);
  if (!area || typeof cropId !== 'string' || !cropId || !Number.isFinite(fx) || !Number.isFinite(fy)) return false;
  const crops = cropsOf(env);
  const list = ensurePlacedForContainer(st, layout, ci, { ...env, crops });
  if (!list || list.length >= MAX_PLACED) return false;
  const crop = crops.get(cropId) || { id: cropId, col: NEUTRAL_COLOR };
  list.push({ id: cropId, fx, fy, visualRadius: plantVisualRadius(crop) });
  listChanged(st, area.key, ci, { ...env, crops });
  return true;
}

/**
 * Makes the area drawn at ci freely placed (its plants as drawn become its list)
 * and moves plant `pi` to fx, fy when both are given. Returns whether anything changed.
 */
export function fixAndMovePlant(st, layout, ci, pi, fx, fy, env = {}) {
  const area = areaAt(layout, ci);
  if (!area) return false;
  const crops = cropsOf(env);
  const wasFree = hasOwn(st.placed, area.key) && Array.isArray(st.placed[area.key]);
  const list = ensurePlacedForContainer(st, layout, ci, { ...env, crops });
  if (!list || !list[Number(pi)]) return !wasFree && !!list;
  let moved = false;
  if (Number.isFinite(fx) && Number.isFinite(fy)) {
    const p = list[Number(pi)];
    moved = p.fx !== fx || p.fy !== fy;
    if (moved) movePlantTo(st, layout, ci, pi, fx, fy);
  }
  listChanged(st, area.key, ci, { ...env, crops });
  return moved || !wasFree;
}

// ---------------------------------------------------------------- as edit actions

function areaOf(layout, a) {
  const area = areaAt(layout, Number(a.ci));
  return area && area.key === a.key ? area : null;
}

const touchesArea = (a) => areaAddresses(a.key, a.ci);

/**
 * The planting view's edits as edit actions: {touches(action), apply(state,
 * action, {layout, env}) → {changed, ...}, commit: 'layout'}. Every action names
 * the area by its key and the render index it was drawn at (ci); an action whose
 * area is no longer drawn there changes nothing.
 *   brushCells  {key, ci, meta, cells: [{gx, gy}], brush: {mode, cropId}} → cells [{gx, gy, changed}]
 *   movePlant   {key, ci, pi, fx?, fy?}  the area becomes freely placed; the plant moves
 *   removePlant {key, ci, pi}            the area becomes freely placed; the plant goes
 *   dropPlant   {key, ci, cropId, fx, fy}
 */
export const PLANTING_EDITS = Object.freeze({
  brushCells: {
    touches: touchesArea,
    apply(st, a, { layout, env }) {
      if (!areaOf(layout, a) || !a.meta || a.meta.key !== a.key) return { changed: false, cells: [] };
      const cells = applyBrushCells(st, layout, a.meta, a.cells, a.brush, env);
      return { changed: cells.some((c) => c.changed), cells };
    },
    commit: 'layout',
  },
  movePlant: {
    touches: touchesArea,
    apply(st, a, { layout, env }) {
      if (!areaOf(layout, a)) return { changed: false };
      return { changed: fixAndMovePlant(st, layout, Number(a.ci), Number(a.pi), Number(a.fx ?? NaN), Number(a.fy ?? NaN), env) };
    },
    commit: 'layout',
  },
  removePlant: {
    touches: touchesArea,
    apply(st, a, { layout, env }) {
      if (!areaOf(layout, a)) return { changed: false };
      const crops = cropsOf(env);
      const list = ensurePlacedForContainer(st, layout, Number(a.ci), { ...env, crops });
      if (!list) return { changed: false };
      return { changed: removePlantAt(st, layout, Number(a.ci), Number(a.pi), { ...env, crops }) };
    },
    commit: 'layout',
  },
  dropPlant: {
    touches: touchesArea,
    apply(st, a, { layout, env }) {
      if (!areaOf(layout, a)) return { changed: false };
      return { changed: dropPlant(st, layout, Number(a.ci), a.cropId, Number(a.fx), Number(a.fy), env) };
    },
    commit: 'layout',
  },
});

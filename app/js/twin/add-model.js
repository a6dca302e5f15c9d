// Adding an exact number of plants of one crop to the plan: where they may go,
// how many go where, where crowded plants stand, and the edit itself. Pure:
// the plan record, the placement records and the catalogue come in.
//
//   addOptions(crop, layout, st, env)   destinations: [{key, ci, label, free, area, count,
//                                        cap, w, l}] in the reconciliation's order
//   allocate(n, options)                [{key, ci, recommended, crowded}] (same order)
//   crowdPositions(existing, w, l, need) up to `need` positions on a finer grid
//   regionOf(fx, fy)                    'ul' … 'lr': the ninth of the area
//   planTotals(layout)                  plants per crop in the plan
//   pinnedSelection(selected, cropId, baseline, added)
//   applyAdd(st, layout, action, env)   the edit: plants added per area → {changed,
//                                        added: [{key, ci, ids: [{fx, fy}], n}], total}
//   clampQuantity(q)                    1 … 999

import { reconcileTargets, freeSlots } from '../planner/layout/reconcile.js';
import { renderOrder, positionsFor, ensurePlacedForContainer } from '../planner/placement/cells.js';
import { areaDims, potPlantDims, plantVisualRadius } from '../planner/placement/arrangement.js';
import { listChanged } from '../planner/planting/edit.js';
import { MAX_PLACED } from '../planner/placement/common.js';

export const MIN_ADD = 1;
export const MAX_ADD = 999;
export const ADD_ACTION_KEY = 'brinel_classic_add_action_v11021';
// Crowded grid: aspect ratio bounds, passes and the distance below which a position is taken.
const ASPECT_MIN = 0.15;
const ASPECT_MAX = 6;
const CROWD_PASSES = 8;
const TAKEN_NEAR = 0.006;
// The thirds of an area.
export const REGION_SPLITS = Object.freeze([0.34, 0.66]);
export const REGIONS = Object.freeze(['ul', 'uc', 'ur', 'cl', 'cc', 'cr', 'll', 'lc', 'lr']);

export function clampQuantity(q) {
  const n = Math.round(Number(q));
  if (!Number.isFinite(n)) return MIN_ADD;
  return Math.min(MAX_ADD, Math.max(MIN_ADD, n));
}

/** "planted" or "plan" (anything else reads as "plan"). */
export function readAddAction(value) {
  return value === 'planted' ? 'planted' : 'plan';
}

export function planTotals(layout) {
  const out = new Map();
  const add = (id, n) => {
    if (id && n > 0) out.set(id, (out.get(id) || 0) + n);
  };
  for (const c of layout?.containers || []) for (const a of c?.assign || []) add(a?.crop?.id, Number(a?.count) || 0);
  for (const p of layout?.potAssign || []) for (const a of p?.crops || []) add(a?.crop?.id, Number(a?.count) || 0);
  return out;
}

/** Destinations of a crop: the reconciliation's targets with the room left on the crop's grid. */
export function addOptions(crop, layout, st, env = {}, labelOf = (rec) => String(rec?.key ?? '')) {
  if (!crop || !layout) return [];
  const order = renderOrder(layout);
  const ciOf = new Map(order.map((e) => [e.key, e.ci]));
  const out = [];
  for (const t of reconcileTargets(crop, layout, { potPlantDims })) {
    const ci = ciOf.get(t.key);
    if (ci === undefined) continue;
    const { rec } = order[ci];
    const { w, l } = areaDims(rec);
    const { pos } = positionsFor(st, rec, ci, w, l, env);
    const cap = freeSlots(crop, w, l, pos, MAX_ADD).length;
    out.push({ key: t.key, ci, label: labelOf(rec), free: Math.max(0, t.area - t.used), area: t.area, count: pos.length, cap, w, l });
  }
  return out;
}

/** n plants over the options: recommended places first, the rest one by one to the lowest load per m². */
export function allocate(n, options) {
  const out = (options || []).map((o) => ({ key: o.key, ci: o.ci, recommended: 0, crowded: 0 }));
  let left = Math.max(0, Math.round(Number(n) || 0));
  options.forEach((o, i) => {
    const k = Math.min(left, Math.max(0, o.cap || 0));
    out[i].recommended = k;
    left -= k;
  });
  while (left > 0 && out.length) {
    let best = 0;
    let bestLoad = Infinity;
    options.forEach((o, i) => {
      const load = ((o.count || 0) + out[i].crowded) / Math.max(1e-6, o.area || 0);
      if (load < bestLoad) {
        bestLoad = load;
        best = i;
      }
    });
    out[best].crowded += 1;
    left -= 1;
  }
  return out;
}

/**
 * Positions for `need` crowded plants among `existing` ({fx, fy}) in a w × l cm area:
 * a regular grid with the area's aspect ratio, enlarged by a row and a column per
 * pass until enough positions are free; free positions farthest from the existing
 * plants first (ties top to bottom, then left to right).
 */
export function crowdPositions(existing, w, l, need) {
  const W = Math.max(1, Number(w) || 1);
  const L = Math.max(1, Number(l) || 1);
  const plants = (existing || []).filter((p) => Number.isFinite(p?.fx) && Number.isFinite(p?.fy));
  const aspect = Math.min(ASPECT_MAX, Math.max(ASPECT_MIN, W / L));
  const total = plants.length + need;
  let cols = Math.max(1, Math.ceil(Math.sqrt(total * aspect)));
  let rows = Math.max(1, Math.ceil(total / cols));
  let free = [];
  for (let pass = 0; pass < CROWD_PASSES; pass += 1) {
    free = [];
    for (let r = 0; r < rows; r += 1) {
      for (let c = 0; c < cols; c += 1) {
        const fx = (c + 0.5) / cols;
        const fy = (r + 0.5) / rows;
        if (plants.some((p) => Math.abs(p.fx - fx) < TAKEN_NEAR && Math.abs(p.fy - fy) < TAKEN_NEAR)) continue;
        let d = Infinity;
        for (const p of plants) d = Math.min(d, ((p.fx - fx) * W) ** 2 + ((p.fy - fy) * L) ** 2);
        free.push({ fx, fy, d, r, c });
      }
    }
    if (free.length >= need) break;
    cols += 1;
    rows += 1;
  }
  free.sort((a, b) => b.d - a.d || a.r - b.r || a.c - b.c);
  return free.slice(0, need).map(({ fx, fy }) => ({ fx, fy }));
}

export function regionOf(fx, fy) {
  const [a, b] = REGION_SPLITS;
  const col = fx < a ? 'l' : fx < b ? 'c' : 'r';
  const row = fy < a ? 'u' : fy < b ? 'c' : 'l';
  return `${row}${col}`;
}

/**
 * The selection after an add: automatic crops (0) other than the added one are pinned
 * to their count in the plan (or leave the selection when they have none); the added
 * crop wants its baseline plus the plants added (at least 1).
 */
export function pinnedSelection(selected, cropId, baseline, added) {
  const out = {};
  for (const [id, q] of Object.entries(selected || {})) {
    if (id !== cropId && (Number(q) || 0) === 0) {
      const n = baseline.get(id) || 0;
      if (n > 0) out[id] = n;
    } else out[id] = q;
  }
  out[cropId] = Math.max(1, (baseline.get(cropId) || 0) + added);
  return out;
}

/**
 * The add itself on the placement records. action: {cropId, allocation: [{key, ci,
 * recommended, crowded}], time}. Every destination becomes freely placed; recommended
 * plants take free cells of the crop's grid (slot crop@add<time>:<i>), crowded ones
 * positions of crowdPositions (slot crop@crowd<time>:<i>).
 */
export function applyAdd(st, layout, action, env = {}) {
  const crops = env.crops instanceof Map ? env.crops : new Map();
  const crop = crops.get(action.cropId);
  const order = renderOrder(layout);
  const added = [];
  let total = 0;
  let slotIndex = 0;
  if (!crop) return { changed: false, added, total };
  for (const a of action.allocation || []) {
    const want = (a.recommended || 0) + (a.crowded || 0);
    const entry = order[a.ci];
    if (!want || !entry || entry.key !== a.key) continue;
    const list = ensurePlacedForContainer(st, layout, a.ci, { ...env, crops });
    if (!list) continue;
    const { w, l } = areaDims(entry.rec);
    const placedHere = [];
    const push = (p, tag) => {
      if (list.length >= MAX_PLACED) return;
      const plant = { id: crop.id, fx: p.fx, fy: p.fy, visualRadius: plantVisualRadius(crop), slot: `${crop.id}@${tag}${action.time}:${slotIndex}` };
      slotIndex += 1;
      list.push(plant);
      placedHere.push({ fx: p.fx, fy: p.fy });
    };
    let rest = want;
    if (a.recommended > 0) {
      for (const p of freeSlots(crop, w, l, list, a.recommended)) push(p, 'add');
      rest = want - placedHere.length;
    }
    if (rest > 0) for (const p of crowdPositions(list, w, l, rest)) push(p, 'crowd');
    if (placedHere.length) {
      listChanged(st, entry.key, a.ci, { ...env, crops });
      added.push({ key: entry.key, ci: a.ci, n: placedHere.length, at: placedHere, w, l });
      total += placedHere.length;
    }
  }
  return { changed: total > 0, added, total };
}

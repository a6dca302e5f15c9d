// The corrections of the area dialog as the planner's edit actions (planner/state.js
// dispatch): each names the records it touches, so it is one step of the history and
// Ctrl+Z undoes it. Pure: they change the placement state they are given.
//
//   conflictQuantity  {key, ci, cropId, qty, counts, remove}  the area becomes a
//                     manual-count area (counts: its current crops and counts when it
//                     has no record yet); qty 0 removes the crop; `remove` with the
//                     last crop gone leaves an emptied list, so the area stays empty
//   conflictMove      {from, fromCi, to, toCi, cropId, qty, stamp}  the last qty
//                     plants of the crop go to the best free spots of the other area
//   conflictList      {key, ci, list}  the area's free list replaced (a separation,
//                     the start of a manual one)
//   conflictRestore   {stores: {placed, manual, arrange}}  records put back as saved
//                     before a move (null: the record did not exist)
//
// Every action may carry `activity` ({action, method, ...}) for the activity log.

import { ensurePlacedForContainer, syncManualFromPlaced, renderOrder } from '../placement/cells.js';
import { areaAddresses } from '../placement/records.js';
import { areaDims } from '../placement/arrangement.js';
import { movePlants } from './analysis.js';

const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
const clone = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));

function cropsOf(env) {
  const c = env && env.crops;
  return c instanceof Map ? c : new Map();
}

function listChanged(st, key, ci, env) {
  const list = hasOwn(st.placed, key) && Array.isArray(st.placed[key]) ? st.placed[key] : [];
  syncManualFromPlaced(st, key, cropsOf(env));
  if (ci !== null && ci !== undefined && ci >= 0) {
    st.positions[String(ci)] = list.map((p) => ({ fx: p.fx, fy: p.fy }));
    if (st.ciKey) st.ciKey[String(ci)] = key;
  }
}

/** The render index of an area in a plan, or -1. */
export function ciOf(layout, key) {
  const e = renderOrder(layout).find((x) => x.key === key);
  return e ? e.ci : -1;
}

const quantity = {
  touches: (a) => areaAddresses(a.key, a.ci >= 0 ? a.ci : null),
  apply(st, a) {
    const key = a.key;
    const rec = hasOwn(st.manual, key) && st.manual[key] ? { ...st.manual[key] } : { ...(a.counts || {}) };
    if (a.qty > 0) rec[a.cropId] = Math.round(a.qty);
    else delete rec[a.cropId];
    delete st.placed[key];
    delete st.arrange[key];
    if (Object.keys(rec).length) st.manual[key] = rec;
    else {
      delete st.manual[key];
      // the last crop removed: the area stays empty instead of being filled again
      if (a.remove) st.placed[key] = [];
    }
    if (a.ci >= 0) delete st.positions[String(a.ci)];
    return { changed: true };
  },
  commit: 'layout',
};

const move = {
  touches: (a) => [...areaAddresses(a.from, a.fromCi >= 0 ? a.fromCi : null), ...areaAddresses(a.to, a.toCi >= 0 ? a.toCi : null)],
  apply(st, a, ctx) {
    const layout = ctx.layout;
    const env = ctx.env || {};
    const src = ensurePlacedForContainer(st, layout, a.fromCi, env);
    const dst = ensurePlacedForContainer(st, layout, a.toCi, env);
    if (!src || !dst) return { changed: false, moved: 0 };
    const entry = renderOrder(layout)[a.toCi];
    const { w, l } = areaDims(entry.rec);
    const crop = cropsOf(env).get(a.cropId) || { id: a.cropId };
    const r = movePlants(src, { w, l, list: dst }, a.cropId, crop, a.qty, a.stamp);
    st.placed[a.from] = r.source;
    st.placed[a.to] = r.target;
    listChanged(st, a.from, a.fromCi, env);
    listChanged(st, a.to, a.toCi, env);
    return { changed: r.moved > 0, moved: r.moved };
  },
  commit: 'layout',
};

const list = {
  touches: (a) => areaAddresses(a.key, a.ci >= 0 ? a.ci : null),
  apply(st, a, ctx) {
    if (Array.isArray(a.list)) st.placed[a.key] = a.list.map((p) => ({ ...p }));
    else if (!ensurePlacedForContainer(st, ctx.layout, a.ci, ctx.env || {})) return { changed: false };
    listChanged(st, a.key, a.ci, ctx.env);
    return { changed: true };
  },
  commit: 'layout',
};

const FIELDS = ['placed', 'manual', 'arrange'];

const restore = {
  touches: (a) => {
    const out = [];
    for (const f of FIELDS) for (const k of Object.keys(a.stores?.[f] || {})) out.push({ field: f, key: k });
    for (const ci of a.cis || []) out.push({ field: 'positions', key: String(ci) });
    return out;
  },
  apply(st, a) {
    for (const f of FIELDS) {
      for (const [k, v] of Object.entries(a.stores?.[f] || {})) {
        if (v === null || v === undefined) delete st[f][k];
        else st[f][k] = clone(v);
      }
    }
    for (const ci of a.cis || []) delete st.positions[String(ci)];
    return { changed: true };
  },
  commit: 'layout',
};

export const CONFLICT_EDITS = Object.freeze({
  conflictQuantity: quantity,
  conflictMove: move,
  conflictList: list,
  conflictRestore: restore,
});

/** The records of some areas as a restore record: {placed, manual, arrange} by key (null: absent). */
export function snapshotAreas(st, keys) {
  const out = { placed: {}, manual: {}, arrange: {} };
  for (const k of keys) {
    for (const f of FIELDS) out[f][k] = hasOwn(st[f], k) && st[f][k] != null ? clone(st[f][k]) : null;
  }
  return out;
}

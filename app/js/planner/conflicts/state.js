// Companion conflicts of the live plan: the places of the plan, the analysis of one
// area (cached: an area is measured again only when its plants moved), whether the
// overlay is shown, and when a pending move counts as accepted.
//
//   gardenPlaces()                  every container and single pot {key, ci, label, ids, kind}
//   areaRecord(key)                 what the analysis reads of one area, or null
//   analyzeKey(key, {feasibility})  {record, pairs} (pairs of analysis.js, with `ignored`)
//   confirmedPairs(key)             confirmed pairs not accepted, closest first
//   av1101Spatial                   {analyzeKey, analyzeMock, thresholdCm, autoSeparateList}
//   setConflictOverlayHidden(on) / conflictOverlayHidden()   the drawing's overlay
//   conflictMarksChanged            hook () after accepted marks or the overlay switch changed
//   conflictEdited                  hook (action, result) after a correction was dispatched;
//                                   action.activity = {action, method, ...} for the activity log
//   runEdit(action)                 dispatch of a correction (it never accepts its own pending move)

import { lastPlan } from '../../core/state.js';
import { currentLang } from '../../core/lang.js';
import { createHook } from '../../core/hooks.js';
import { t as baseText } from '../../core/i18n.js';
import { findCrop, relIds, catalogueVersion } from '../../catalogue/index.js';
import { renderOrder, positionsFor } from '../placement/cells.js';
import { areaDims } from '../placement/arrangement.js';
import { areaLabel } from '../areas/model.js';
import { getPlacement, dispatch, plannerChanged, historyChanged } from '../state.js';
import {
  badPairs, analyzeInstances, thresholdCm, autoSeparateList, pairKey,
} from './analysis.js';
import { isPairIgnored, setPendingMove, pendingMove } from './marks/spatial-store.js';

const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
const relations = (c, f) => relIds(c, f);

// ---------------------------------------------------------------- the overlay switch

let overlayHidden = false;
export const conflictMarksChanged = createHook('conflictMarksChanged');
export const conflictEdited = createHook('conflictEdited');

/** Hides (true) or shows the conflict overlay of the drawing; the layout is drawn again. */
export function setConflictOverlayHidden(hidden) {
  const next = !!hidden;
  if (next === overlayHidden) return false;
  overlayHidden = next;
  conflictMarksChanged.run();
  return true;
}

export function conflictOverlayHidden() {
  return overlayHidden;
}

// ---------------------------------------------------------------- places of the plan

function cropsOfEntry(rec) {
  const list = rec && (rec.pot ? rec.crops : rec.assign);
  const out = [];
  for (const a of Array.isArray(list) ? list : []) {
    if (a && a.crop && Number(a.count) > 0) out.push({ id: String(a.crop.id ?? ''), crop: a.crop, count: Number(a.count) });
  }
  return out;
}

function labelOf(entry, lang, groundBeds) {
  if (entry.pot) return `${baseText('pot_label', lang)} ${entry.rec.num}`;
  return areaLabel(entry.rec, lang, groundBeds);
}

/** Every container and every single pot of the plan with its label and crop ids. */
export function gardenPlaces(layout = lastPlan?.layout, lang = currentLang()) {
  if (!layout) return [];
  const order = renderOrder(layout).filter((e) => e.rec && e.key != null);
  const groundBeds = order.filter((e) => !e.pot && e.rec.grid).length;
  return order.map((e) => ({
    key: String(e.key), ci: e.ci, label: labelOf(e, lang, groundBeds), ids: cropsOfEntry(e.rec).map((c) => c.id),
    kind: e.pot ? 'pot' : e.rec.grid ? 'ground' : e.rec.designZone ? 'zone' : 'bed', rec: e.rec,
  }));
}

// Render entries of a plan by key, made once per plan.
const entries = new WeakMap();

function entryOf(key, layout = lastPlan?.layout) {
  if (!layout || typeof layout !== 'object' || typeof key !== 'string') return null;
  let byKey = entries.get(layout);
  if (!byKey) {
    byKey = new Map();
    for (const e of renderOrder(layout)) if (e.key != null && !byKey.has(String(e.key))) byKey.set(String(e.key), e);
    entries.set(layout, byKey);
  }
  return byKey.get(key) || null;
}

// ---------------------------------------------------------------- one area

/**
 * What the analysis reads of one area: {key, ci, rec, w, l, list, hasPositions,
 * ids, crops (Map)}. The plants: the free list, else the plants as last drawn,
 * else a grid without positions. Null when the plan has no such area.
 */
export function areaRecord(key, layout = lastPlan?.layout) {
  const entry = entryOf(key, layout);
  if (!entry) return null;
  const { rec, ci } = entry;
  const own = cropsOfEntry(rec);
  const crops = new Map();
  for (const c of own) crops.set(c.id, c.crop);
  let { w, l } = areaDims(rec);
  if (!(w > 0 && l > 0)) {
    const side = Math.sqrt(Math.max(0, Number(rec.area) || 0)) * 100;
    w = side;
    l = side;
  }
  const st = getPlacement();
  const env = { relIds: relations };
  let list;
  let hasPositions;
  if (hasOwn(st.placed, key) && Array.isArray(st.placed[key]) && st.placed[key].length) {
    list = st.placed[key];
    hasPositions = true;
  } else {
    // positions are known when the area is arranged or was drawn (remembered for its index);
    // otherwise nothing is worked out here (an undrawn area of a large garden costs nothing)
    const idx = String(ci);
    const mine = !hasOwn(st.ciKey || {}, idx) || st.ciKey[idx] === key;
    const rem = mine && hasOwn(st.positions, idx) ? st.positions[idx] : null;
    const total = own.reduce((s, c) => s + c.count, 0);
    const known = (Array.isArray(rec.arrPlants) && rec.arrPlants.length > 0) || (Array.isArray(rem) && rem.length === total);
    const { drawn, pos, remembered } = known ? positionsFor(st, rec, ci, w || 1, l || 1, env) : { drawn: { source: 'grid' } };
    hasPositions = known && (drawn.source !== 'grid' || remembered);
    if (hasPositions) {
      list = drawn.items.map((it, i) => {
        const p = { id: it.id, fx: pos[i].fx, fy: pos[i].fy };
        if (it.slot) p.slot = it.slot;
        return p;
      });
    } else {
      const cols = Math.max(1, Math.ceil(Math.sqrt(total)));
      const rows = Math.max(1, Math.ceil(total / cols));
      list = [];
      for (const c of own) for (let i = 0; i < c.count; i++) {
        const n = list.length;
        list.push({ id: c.id, fx: ((n % cols) + 0.5) / cols, fy: (Math.floor(n / cols) + 0.5) / rows });
      }
    }
  }
  for (const p of list) if (p && !crops.has(p.id)) {
    const c = findCrop(p.id);
    if (c) crops.set(p.id, c);
  }
  return { key, ci, rec, w, l, list, hasPositions, ids: [...crops.keys()], crops };
}

// Cache: an area is measured again only when its plan record, size or plants changed.
const cache = new Map();
const MAX_CACHE = 5000;
let planSeen = null;

function fingerprint(rec) {
  let h = 2166136261;
  const mix = (n) => {
    h ^= n;
    h = Math.imul(h, 16777619);
  };
  for (const p of rec.list) {
    const id = String(p.id);
    for (let i = 0; i < id.length; i++) mix(id.charCodeAt(i));
    mix(Math.round((Number(p.fx) || 0) * 1e6));
    mix(Math.round((Number(p.fy) || 0) * 1e6));
  }
  return `${rec.list.length}|${rec.w}|${rec.l}|${rec.hasPositions ? 1 : 0}|${h >>> 0}`;
}

// Bad pairs by the set of crops (many areas hold the same crops), per catalogue version.
const pairsByIds = new Map();
let pairsVersion = null;

/** The bad pairs of an area's crops (no positions needed). */
export function areaBadPairs(ids) {
  if (pairsVersion !== catalogueVersion()) {
    pairsVersion = catalogueVersion();
    pairsByIds.clear();
  }
  const k = ids.join('\u0000');
  let out = pairsByIds.get(k);
  if (!out) {
    const crops = new Map();
    for (const id of ids) {
      const c = findCrop(id);
      if (c) crops.set(id, c);
    }
    out = badPairs(ids, crops, relations);
    if (pairsByIds.size > MAX_CACHE) pairsByIds.clear();
    pairsByIds.set(k, out);
  }
  return out;
}

/** Whether an area's plants have positions: a free list, an arrangement or remembered drawn positions. */
function positionsKnown(key, entry) {
  const st = getPlacement();
  const list = hasOwn(st.placed, key) ? st.placed[key] : null;
  if (Array.isArray(list) && list.length) return true;
  if (Array.isArray(list)) return false;
  if (Array.isArray(entry.rec.arrPlants) && entry.rec.arrPlants.length) return true;
  const idx = String(entry.ci);
  if (hasOwn(st.ciKey || {}, idx) && st.ciKey[idx] !== key) return false;
  const rem = hasOwn(st.positions, idx) ? st.positions[idx] : null;
  return Array.isArray(rem) && rem.length === cropsOfEntry(entry.rec).reduce((n, c) => n + c.count, 0);
}

/**
 * The pair analysis of one area: {record, pairs}; pairs of analysis.js with
 * `ignored` from the accepted pairs. {feasibility: true} adds what the dialog needs.
 */
export function analyzeKey(key, { feasibility = false, notes = true } = {}) {
  const layout = lastPlan?.layout;
  if (layout !== planSeen) {
    planSeen = layout;
    if (cache.size > MAX_CACHE) cache.clear();
  }
  const entry = entryOf(key, layout);
  if (!entry) return { record: null, pairs: [] };
  const ids = cropsOfEntry(entry.rec).map((c) => c.id);
  const st = getPlacement();
  const free = hasOwn(st.placed, key) && Array.isArray(st.placed[key]) ? st.placed[key].map((p) => p.id) : [];
  const pairs = areaBadPairs([...new Set([...ids, ...free])]);
  if (!pairs.length) return { record: null, pairs: [] };
  if (!positionsKnown(key, entry)) {
    // never drawn: its pairs are notes, nothing to measure
    if (!notes) return { record: null, pairs: [] };
    return {
      record: null,
      pairs: pairs.map(([a, b]) => ({
        a, b, key: pairKey(a, b), threshold: thresholdCm(findCrop(a), findCrop(b)), nearest: null, nearestPair: null,
        violations: [], violationCount: 0, hasPositions: false, confirmed: false, ignored: isPairIgnored(key, a, b),
      })),
    };
  }
  const record = areaRecord(key, layout);
  // an area without a size draws no marks
  if (!(record.w > 0 && record.l > 0)) return { record, pairs: [] };
  const fp = fingerprint(record);
  const slot = feasibility ? `${key}\u0000f` : key;
  const hit = cache.get(slot);
  let found;
  if (hit && hit.fp === fp) found = hit.pairs;
  else {
    found = analyzeInstances(record, pairs, record.crops, { feasibility });
    cache.set(slot, { fp, pairs: found });
  }
  return { record, pairs: found.map((p) => ({ ...p, ignored: isPairIgnored(key, p.a, p.b) })) };
}

/** Confirmed pairs of an area not accepted by the user, closest first. */
export function confirmedPairs(key) {
  return analyzeKey(key, { notes: false }).pairs.filter((p) => p.confirmed && !p.ignored);
}

/** The analysis of a list that is not (yet) the plan's: {record, pairs}. */
export function analyzeMock(list, w, l, key = '') {
  const plants = (Array.isArray(list) ? list : []).filter((p) => p && typeof p.id === 'string');
  const ids = [...new Set(plants.map((p) => p.id))];
  const crops = new Map();
  for (const id of ids) {
    const c = findCrop(id);
    if (c) crops.set(id, c);
  }
  const record = { key, w: Number(w) || 0, l: Number(l) || 0, list: plants, hasPositions: true, ids, crops };
  const pairs = analyzeInstances(record, badPairs(ids, crops, relations), crops, {
    ignored: (a, b) => (key ? isPairIgnored(key, a, b) : false),
  });
  return { record, pairs };
}

export const av1101Spatial = Object.freeze({
  analyzeKey: (key) => analyzeKey(key, { feasibility: true }),
  analyzeMock,
  thresholdCm: (a, b) => thresholdCm(typeof a === 'string' ? findCrop(a) : a, typeof b === 'string' ? findCrop(b) : b),
  autoSeparateList: (list, a, b, record) => autoSeparateList({ ...(record || {}), list }, a, b, record?.crops || new Map(
    [a, b, ...(Array.isArray(list) ? list.map((p) => p && p.id) : [])].filter(Boolean).map((id) => [id, findCrop(id)]).filter(([, c]) => c),
  ), relations),
});

export { pairKey };

// ---------------------------------------------------------------- corrections and the pending move

let ownTurn = false;
let ownTimer = null;
let armed = false;

/**
 * Dispatches a correction: one step of the planner's history. The changes it makes
 * itself (the plan recomputed, wanted counts reconciled) never accept a pending move.
 */
export function runEdit(action, prepare = null) {
  ownTurn = true;
  clearTimeout(ownTimer);
  let result;
  try {
    if (typeof prepare === 'function') prepare();
    result = dispatch(action);
  } finally {
    ownTimer = setTimeout(() => {
      ownTurn = false;
    }, 0);
  }
  if (result && result.changed) conflictEdited.run(action, result);
  return result;
}

/** Changes made by the user (not by start-up) may accept a pending move from now on. */
export function armPendingMove() {
  armed = true;
}

/** A pending move is accepted by the next committed change of the garden that is not its own. */
export function followGardenChanges() {
  plannerChanged.add((parts) => {
    if (ownTurn || !armed || !pendingMove()) return;
    if (parts.includes('areas') || parts.includes('selection')) setPendingMove(null);
  });
  // another edit, an undo or a redo of the placement
  historyChanged.add(() => {
    if (!ownTurn && armed && pendingMove()) setPendingMove(null);
  });
}

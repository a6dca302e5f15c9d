// Quantity reconciliation: keeps the wanted counts of the crop list and the computed plan
// in agreement in both directions, and the placement tools it uses (free slots, targets,
// adding and removing plants). Every function here is pure: the maps it is given are
// never changed; new maps are returned for the caller to apply.

import { currentLang } from '../../core/lang.js';
import {
  DEFAULT_SPACING,
  areaPer,
  basicPlantVisualRadius,
  basicPotPlantDims,
  cropDepth,
  dimension,
  floorCount,
  formatMessage,
  hasPositiveCount,
  parseDecimal,
  positive,
  quantity,
  toLookup,
} from '../common.js';
import { LAYOUT_MESSAGES } from './messages.js';

/** At most this many plants are added or removed per crop in one reconciliation. */
export const MAX_RECONCILE_PLANTS = 400;
/** freeSlots returns at most this many cells unless asked for fewer. */
export const MAX_FREE_SLOTS = 5000;
/** Depth (cm) assumed for a container / a pot that has none. */
const DEFAULT_CONTAINER_DEPTH = 60;
const DEFAULT_POT_DEPTH = 30;
const DEPTH_MARGIN = 5;

function mapOf(value) {
  return value && typeof value === 'object' && !Array.isArray(value) ? value : {};
}

function isAutoSlot(plant) {
  return !plant.slot || String(plant.slot).includes('@auto');
}

/** The quantities of the input record as the reconciliation remembers them. */
export function primeQtySeen(inp) {
  const seen = {};
  for (const c of Array.isArray(inp?.crops) ? inp.crops : []) {
    if (c && typeof c.id === 'string' && !(c.id in seen)) seen[c.id] = quantity(c.qty);
  }
  return seen;
}

/**
 * Free cells for a crop in a w × l cm area: the crop's spacing grid, cell centres as
 * fractions, row by row, leaving out cells near any plant already in the list.
 * @returns {Array<{fx:number, fy:number}>} at most `limit` cells
 */
export function freeSlots(crop, w, l, list, limit = MAX_FREE_SLOTS) {
  const W = dimension(w);
  const L = dimension(l);
  const sp = positive(crop?.sp);
  const s = Math.max(2, sp || DEFAULT_SPACING);
  const r = Math.max(2, positive(crop?.rows) || sp || DEFAULT_SPACING);
  const cols = Math.max(1, floorCount(W / s));
  const rows = Math.max(1, floorCount(L / r));
  const max = Math.max(0, Math.min(MAX_FREE_SLOTS, Math.floor(parseDecimal(limit)) || 0));
  const plants = [];
  for (const p of Array.isArray(list) ? list : []) {
    const fx = parseDecimal(p?.fx);
    const fy = parseDecimal(p?.fy);
    if (Number.isFinite(fx) && Number.isFinite(fy)) plants.push([fx, fy]);
  }
  const out = [];
  // Every plant blocks at most a few cells, so the scan ends after about
  // limit + 4 · plants cells even on a very large grid.
  for (let gy = 0; gy < rows && out.length < max; gy++) {
    const fy = (gy + 0.5) / rows;
    for (let gx = 0; gx < cols && out.length < max; gx++) {
      const fx = (gx + 0.5) / cols;
      const taken = plants.some(([px, py]) => Math.abs(px - fx) * W < 0.6 * s && Math.abs(py - fy) * L < 0.6 * r);
      if (!taken) out.push({ fx, fy });
    }
  }
  return out;
}

/**
 * The areas that may receive or give up plants of a crop: every container and pot
 * without an arrangement whose depth allows the crop, sorted by free area (largest
 * first), ties in plan order.
 * @param {object} [options] {potPlantDims, usedDelta: key → m² already added}
 * @returns {Array<{key, kind: 'container'|'pot', group, w, l, area, used, order}>}
 */
export function reconcileTargets(crop, layout, options = {}) {
  const depth = cropDepth(crop);
  const delta = mapOf(options.usedDelta);
  const dims = typeof options.potPlantDims === 'function' ? options.potPlantDims : basicPotPlantDims;
  const out = [];
  let order = 0;
  for (const c of Array.isArray(layout?.containers) ? layout.containers : []) {
    if (!c || Array.isArray(c.arrPlants)) continue;
    const h = positive(c.h) || DEFAULT_CONTAINER_DEPTH;
    if (depth > h + DEPTH_MARGIN) continue;
    out.push({
      key: c.key,
      kind: 'container',
      group: null,
      w: dimension(c.w),
      l: dimension(c.l),
      area: dimension(c.area),
      used: (Number(c._used) || 0) + (delta[c.key] || 0),
      order: order++,
    });
  }
  for (const p of Array.isArray(layout?.potAssign) ? layout.potAssign : []) {
    if (!p || !p.pot) continue;
    const h = positive(p.pot.h) || DEFAULT_POT_DEPTH;
    if (depth > h + DEPTH_MARGIN) continue;
    let d;
    try {
      d = dims(p.pot) || basicPotPlantDims(p.pot);
    } catch {
      d = basicPotPlantDims(p.pot);
    }
    out.push({
      key: p.key,
      kind: 'pot',
      group: p.pot.key,
      w: dimension(d.w),
      l: dimension(d.l),
      area: dimension(p.pot.area),
      used: (Number(p.used) || 0) + (delta[p.key] || 0),
      order: order++,
    });
  }
  return out.sort((a, b) => b.area - b.used - (a.area - a.used) || a.order - b.order);
}

// Copy-on-write view of the per-area maps used while adding and removing plants.
function workOn(maps, catalogue, extraKnown) {
  const lookup = toLookup(catalogue);
  const known = (id) => typeof id === 'string' && (extraKnown.has(id) || !!lookup(id));
  return {
    manual: { ...mapOf(maps?.manual) },
    placed: { ...mapOf(maps?.placed) },
    arrange: maps?.arrange ? { ...mapOf(maps.arrange) } : undefined,
    usedDelta: {},
    known,
    // The manual counts of a freely placed area mirror its list.
    syncFromList(key) {
      const counts = {};
      for (const p of this.placed[key] || []) {
        if (p && known(p.id)) counts[p.id] = (counts[p.id] || 0) + 1;
      }
      if (Object.keys(counts).length) this.manual[key] = counts;
      else delete this.manual[key];
      if (this.arrange) delete this.arrange[key];
    },
    // The record of counts a target uses: its own, else (pots) the group's shared one.
    ownRecord(target) {
      const own = this.manual[target.key];
      if (hasPositiveCount(own)) return { record: own, shared: false };
      if (target.group && hasPositiveCount(this.manual[target.group])) {
        return { record: this.manual[target.group], shared: true };
      }
      return null;
    },
  };
}

function addInto(work, crop, n, targets, options) {
  const per = areaPer(crop);
  const radius = typeof options.plantVisualRadius === 'function' ? options.plantVisualRadius : basicPlantVisualRadius;
  let vr;
  try {
    vr = radius(crop);
  } catch {
    vr = basicPlantVisualRadius(crop);
  }
  if (!(vr > 0)) vr = basicPlantVisualRadius(crop);
  const sp = Math.max(2, positive(crop.sp) || DEFAULT_SPACING);
  const rows = Math.max(2, positive(crop.rows) || DEFAULT_SPACING);
  let rest = Math.min(MAX_RECONCILE_PLANTS, Math.max(0, Math.floor(parseDecimal(n)) || 0));
  let added = 0;
  let batch = 0;
  for (const target of targets) {
    if (rest <= 0) break;
    const byArea = floorCount((target.area - target.used) / per);
    if (byArea < 1) continue;
    let k = 0;
    const list = work.placed[target.key];
    if (Array.isArray(list)) {
      const slots = freeSlots(crop, target.w, target.l, list, Math.min(rest, byArea));
      k = slots.length;
      if (!k) continue;
      const fresh = slots.map((s) => ({ id: crop.id, fx: s.fx, fy: s.fy, visualRadius: vr, slot: `${crop.id}@auto${batch++}` }));
      work.placed[target.key] = list.concat(fresh);
      work.syncFromList(target.key);
    } else {
      const own = work.ownRecord(target);
      if (!own) continue; // an automatic area already had its share
      const current = Object.values(own.record).reduce((s, v) => s + Math.max(0, Math.floor(parseDecimal(v)) || 0), 0);
      const room = Math.max(1, floorCount(target.w / sp) * floorCount(target.l / rows)) - current;
      k = Math.min(rest, room, byArea);
      if (k < 1) continue;
      // A pot filled from its group's shared contents gets its own copy, so that the
      // other pots of the group do not change.
      const record = { ...own.record };
      record[crop.id] = (Math.floor(parseDecimal(record[crop.id])) || 0) + k;
      work.manual[target.key] = record;
    }
    work.usedDelta[target.key] = (work.usedDelta[target.key] || 0) + k * per;
    rest -= k;
    added += k;
  }
  return added;
}

function removeFrom(work, crop, n, targets) {
  const per = areaPer(crop);
  let rest = Math.min(MAX_RECONCILE_PLANTS, Math.max(0, Math.floor(parseDecimal(n)) || 0));
  let removed = 0;
  const visited = new Set();
  const note = (key, k) => {
    work.usedDelta[key] = (work.usedDelta[key] || 0) - k * per;
    rest -= k;
    removed += k;
  };
  const fromLists = (autoOnly) => {
    for (const target of targets) {
      if (rest <= 0) return;
      const list = work.placed[target.key];
      if (!Array.isArray(list)) continue;
      const next = list.slice();
      let k = 0;
      for (let i = next.length - 1; i >= 0 && k < rest; i--) {
        const p = next[i];
        if (p && p.id === crop.id && (!autoOnly || isAutoSlot(p))) {
          next.splice(i, 1);
          k++;
        }
      }
      if (k) {
        work.placed[target.key] = next;
        visited.add(target.key);
        note(target.key, k);
      }
    }
  };
  fromLists(true);
  for (const target of targets) {
    if (rest <= 0) break;
    if (Array.isArray(work.placed[target.key])) continue; // its counts mirror the list
    const own = work.ownRecord(target);
    if (!own) continue;
    const have = Math.floor(parseDecimal(own.record[crop.id])) || 0;
    if (have < 1) continue;
    const k = Math.min(rest, have);
    const record = { ...own.record };
    if (have - k > 0) record[crop.id] = have - k;
    else delete record[crop.id];
    if (Object.keys(record).length) work.manual[target.key] = record;
    else {
      delete work.manual[target.key];
      // A pot emptied of its copy of the shared contents must not fall back to them.
      if (own.shared) work.placed[target.key] = [];
    }
    note(target.key, k);
  }
  if (rest > 0) fromLists(false);
  for (const key of visited) work.syncFromList(key);
  return removed;
}

function publicResult(work, count, field) {
  const out = { manual: work.manual, placed: work.placed, usedDelta: work.usedDelta, [field]: count };
  if (work.arrange) out.arrange = work.arrange;
  return out;
}

/**
 * Adds up to n plants of a crop to the targets (free placement lists at free slots,
 * manual counts up to their standard room; automatic areas receive nothing).
 * @param {{manual, placed, arrange?}} maps the per-area maps (not changed)
 * @param {object} [options] {catalogue, plantVisualRadius}
 * @returns {{manual, placed, arrange?, added: number, usedDelta}}
 */
export function addPlants(maps, crop, n, targets, options = {}) {
  if (!crop || typeof crop.id !== 'string') return publicResult(workOn(maps, null, new Set()), 0, 'added');
  const work = workOn(maps, options.catalogue, new Set([crop.id]));
  const added = addInto(work, crop, n, Array.isArray(targets) ? targets : [], options);
  return publicResult(work, added, 'added');
}

/**
 * Removes up to n plants of a crop: automatic or untagged plants from free lists (from
 * the end), then manual counts, then hand-placed plants.
 * @returns {{manual, placed, arrange?, removed: number, usedDelta}}
 */
export function removePlants(maps, crop, n, targets, options = {}) {
  if (!crop || typeof crop.id !== 'string') return publicResult(workOn(maps, null, new Set()), 0, 'removed');
  const work = workOn(maps, options.catalogue, new Set([crop.id]));
  const removed = removeFrom(work, crop, n, Array.isArray(targets) ? targets : []);
  return publicResult(work, removed, 'removed');
}

/** The placement tools of the reconciliation, for the add-plants dialog. */
export const av1103Place = Object.freeze({
  freeSlots,
  targets: reconcileTargets,
  addPlants,
  removePlants,
  areaPer,
});

/** Plants of each crop in a plan record: crop id → count (containers and pots). */
export function plantedTotals(layout) {
  const have = new Map();
  const add = (crop, count) => {
    const id = crop?.id;
    const n = Number(count) || 0;
    if (typeof id === 'string' && n > 0) have.set(id, (have.get(id) || 0) + n);
  };
  for (const c of Array.isArray(layout?.containers) ? layout.containers : []) {
    for (const a of Array.isArray(c?.assign) ? c.assign : []) add(a.crop, a.count);
  }
  for (const p of Array.isArray(layout?.potAssign) ? layout.potAssign : []) {
    for (const a of Array.isArray(p?.crops) ? p.crops : []) add(a.crop, a.count);
  }
  return have;
}

function selectionCopy(selected, inp) {
  const out = {};
  if (selected instanceof Map) for (const [id, q] of selected) out[id] = q;
  else if (selected && typeof selected === 'object' && !Array.isArray(selected)) Object.assign(out, selected);
  else for (const c of Array.isArray(inp?.crops) ? inp.crops : []) if (c && typeof c.id === 'string') out[c.id] = quantity(c.qty);
  return out;
}

/**
 * Reconciles the wanted quantities with a computed plan. Pure: returns the proposed new
 * selection and per-area maps; nothing passed in is changed.
 *
 * @param {object} layout the plan record computed from `inp`
 * @param {object} inp the input record
 * @param {*} catalogue crop records or lookup
 * @param {object} state {selected, manual, placed, arrange, qtySeen, placement, cropName, lang,
 *   plantEdit, plantedBefore}
 *   qtySeen null/absent marks the first computation after start: it is only recorded.
 *   plantEdit true when the change edited plants themselves (the planting view, an
 *   area's contents); only then may a wanted count be lowered to what is planted, and
 *   only for a crop that has fewer plants than before the edit.
 *   plantedBefore the planted totals of the plan before the change (crop id → count, a
 *   Map or an object; see plantedTotals), when there was one. A change that is no plant
 *   edit (an area resized or removed, another crop ticked) never lowers a wanted count:
 *   when it leaves a crop with fewer plants than before and than wanted, the shortfall
 *   is reported and the wish stays.
 * @returns {{first, changed, selectionChanged, selected, manual, placed, arrange, qtySeen,
 *            messages: Array<{tone: 'ok'|'warn', key, cropId, params, text}>}}
 */
export function reconcileQuantities(layout, inp, catalogue, state = {}) {
  const st = state && typeof state === 'object' ? state : {};
  const lang = typeof st.lang === 'string' ? st.lang : currentLang();
  const crops = [];
  const ids = new Set();
  for (const c of Array.isArray(inp?.crops) ? inp.crops : []) {
    if (c && typeof c.id === 'string' && !ids.has(c.id)) {
      ids.add(c.id);
      crops.push(c);
    }
  }
  const selected = selectionCopy(st.selected, inp);
  const maps = { manual: st.manual, placed: st.placed, arrange: st.arrange };
  const result = (work, extra) => ({
    first: false,
    changed: false,
    selectionChanged: false,
    selected,
    manual: work ? work.manual : mapOf(st.manual),
    placed: work ? work.placed : mapOf(st.placed),
    arrange: work ? work.arrange : st.arrange,
    messages: [],
    ...extra,
  });

  const prior = st.qtySeen && typeof st.qtySeen === 'object' ? st.qtySeen : null;
  if (!prior) return result(null, { first: true, qtySeen: primeQtySeen(inp) });

  const placement = st.placement && typeof st.placement === 'object' ? st.placement : {};
  const work = workOn(maps, catalogue, ids);
  const seen = {};
  for (const id of ids) if (Object.prototype.hasOwnProperty.call(prior, id)) seen[id] = prior[id];
  const have = plantedTotals(layout);
  const earlier = st.plantedBefore instanceof Map
    ? st.plantedBefore
    : st.plantedBefore && typeof st.plantedBefore === 'object' ? new Map(Object.entries(st.plantedBefore)) : null;
  // The crop's plants before the change; `unknown` when there was no plan before.
  const before = (id, unknown) => (earlier ? Number(earlier.get(id)) || 0 : unknown);
  const messages = [];
  let changed = false;
  let selectionChanged = false;

  const name = (crop) => {
    if (typeof st.cropName === 'function') {
      try {
        const n = st.cropName(crop, lang);
        if (typeof n === 'string' && n) return n;
      } catch {
        /* fall back to the record's own name */
      }
    }
    return typeof crop.n === 'string' && crop.n ? crop.n : crop.id;
  };
  const say = (tone, key, crop, n) => {
    const params = { n, crop: name(crop) };
    messages.push({ tone, key, cropId: crop.id, params, text: formatMessage(LAYOUT_MESSAGES, lang, key, params) });
  };
  const targetsOf = (crop) =>
    reconcileTargets(crop, layout, { potPlantDims: placement.potPlantDims, usedDelta: work.usedDelta });
  const addOptions = { plantVisualRadius: placement.plantVisualRadius };

  for (const crop of crops) {
    const q = quantity(crop.qty);
    const planted = have.get(crop.id) || 0;
    const known = Object.prototype.hasOwnProperty.call(seen, crop.id);
    if (q > 0 && (!known || seen[crop.id] !== q)) {
      if (q > planted) {
        const want = q - planted;
        const added = addInto(work, crop, want, targetsOf(crop), addOptions);
        if (added > 0) {
          changed = true;
          say('ok', 'added', crop, added);
        }
        if (want - added > 0) say('warn', 'noRoom', crop, want - added);
      } else if (q < planted) {
        const removed = removeFrom(work, crop, planted - q, targetsOf(crop));
        if (removed > 0) {
          changed = true;
          say('ok', 'removed', crop, removed);
        }
      }
      seen[crop.id] = q;
    } else if (q === 0 && !known && planted === 0) {
      const targets = targetsOf(crop);
      const rivals = Math.max(
        1,
        crops.filter((c) => quantity(c.qty) === 0 && !(have.get(c.id) > 0)).length,
      );
      const freeArea = targets.reduce((s, tg) => s + Math.max(0, tg.area - tg.used), 0);
      const share = Math.min(MAX_RECONCILE_PLANTS, Math.max(1, floorCount(freeArea / rivals / areaPer(crop))));
      const added = addInto(work, crop, share, targets, addOptions);
      if (added > 0) {
        changed = true;
        say('ok', 'added', crop, added);
      } else {
        say('warn', 'noRoom', crop, 1);
      }
      seen[crop.id] = 0;
    } else if (q > 0 && planted > q) {
      // more plants than wanted can only come from explicit contents: the wish follows
      selected[crop.id] = planted;
      seen[crop.id] = planted;
      selectionChanged = true;
    } else if (q > 0 && planted > 0 && planted < q && st.plantEdit && planted < before(crop.id, Infinity)) {
      selected[crop.id] = planted;
      seen[crop.id] = planted;
      selectionChanged = true;
      say('ok', 'lowered', crop, planted);
    } else {
      if (q > 0 && planted < q && !st.plantEdit && planted < before(crop.id, 0)) say('warn', 'noRoom', crop, q - planted);
      seen[crop.id] = q;
    }
  }

  return result(work, { changed, selectionChanged, qtySeen: seen, messages });
}

// The guided setup's space check: the room one plant needs in an area, the
// capacity of an area for a crop (pots on a square or round lattice), which
// areas a planting row may use, the allocation of every row's plants to the
// guided areas, the problems of that allocation and the suggestion that mends a
// row. Square metres and plant counts; pure. Crops come in through `cropOf(id)`.

const EPS = 1e-9;

// Spacing used by the plant step, cm: [between plants, between rows, step in containers].
export const GUIDED_SPACING = Object.freeze({
  paradiznik: [45, 80, 50], paprika: [35, 55, 40], kumare: [35, 90, 40], bucke: [90, 135, 80],
  buca: [125, 175, 100], jajcevec: [40, 60, 45], fizol: [9, 45, 12], grah: [4, 45, 10],
  koruza: [28, 65, 30], solata: [28, 32, 22], spinaca: [7, 22, 12], blitva: [35, 45, 35],
  zelje: [45, 65, 50], brokoli: [40, 55, 45], cvetaca: [45, 65, 45], cikorija: [25, 30, 25],
  rukola: [10, 20, 10], cebula: [9, 28, 12], cesen: [10, 25, 12], por: [12, 35, 15],
  korenje: [4, 22, 10], redkvica: [4, 18, 8], rdecapesa: [10, 28, 15], krompir: [35, 70, 40],
  zelena: [30, 40, 30], bazilika: [25, 32, 18], petersilj: [4, 22, 15], kopr: [7, 22, 12],
  drobnjak: [15, 20, 15], jagode: [30, 40, 22], zametnica: [20, 25, 20], ognjic: [20, 25, 20],
  kapucinka: [25, 30, 25], soncnica: [40, 50, 45], sivka: [40, 50, 35],
});

// Crops that may grow beyond their area: m² charged per plant by area type, and
// the smallest pot (shorter side in m, depth in cm) their roots need.
export const OUTSIDE_GROWTH = Object.freeze({
  buca: Object.freeze({ ground: 0.55, raised: 0.55, pot: 0.24, side: 0.55, depth: 40 }),
  bucke: Object.freeze({ ground: 0.65, raised: 0.65, pot: 0.22, side: 0.5, depth: 35 }),
  kumare: Object.freeze({ ground: 0.16, raised: 0.16, pot: 0.11, side: 0.35, depth: 28 }),
  kapucinka: Object.freeze({ ground: 0.15, raised: 0.15, pot: 0.1, side: 0.28, depth: 18 }),
});
export const canGrowOutside = (id) => Object.prototype.hasOwnProperty.call(OUTSIDE_GROWTH, id);

// Crops that prefer pots under automatic placement.
export const COMPACT_CROPS = Object.freeze(['bazilika', 'petersilj', 'jagode', 'solata', 'spinaca', 'korenje', 'cebula', 'rdecapesa']);

const pos = (v) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : null);

/** The plant step's spacing of a crop in cm: {plant, row, pot}. */
export function guidedSpacing(crop) {
  const id = crop && crop.id;
  if (Object.prototype.hasOwnProperty.call(GUIDED_SPACING, id)) {
    const [plant, row, pot] = GUIDED_SPACING[id];
    return { plant, row, pot };
  }
  const sp = pos(crop && crop.sp); const rows = pos(crop && crop.rows);
  return {
    plant: Math.max(1, sp || 25),
    row: Math.max(1, rows || sp || 25),
    pot: Math.max(sp || 35, rows || 35),
  };
}

/** Field area of one plant, m²: sp × rows / 10 000 (0.25 when either is missing), at least 0.01. */
export function fieldArea(crop) {
  const sp = pos(crop && crop.sp); const rows = pos(crop && crop.rows);
  return Math.max(0.01, sp && rows ? (sp * rows) / 10000 : 0.25);
}

/** Planting step in a container, m: at least 0.08. */
export function potStep(crop) {
  return Math.max(0.08, guidedSpacing(crop).pot / 100);
}

const spreads = (row, crop) => !!(row && row.externalSpread && crop && canGrowOutside(crop.id));

/** Room one plant of a row needs in an area of a type ("ground", "raised", "pot"), m². */
export function requiredArea(crop, type, row = null) {
  if (spreads(row, crop)) {
    const t = OUTSIDE_GROWTH[crop.id];
    return Math.max(0.01, t[type] ?? t.ground);
  }
  if (type === 'pot') {
    const s = potStep(crop);
    return Math.max(0.008, s * s * 0.78);
  }
  return fieldArea(crop);
}

/** Whether a pot is wide and deep enough for the roots of a crop growing beyond it. */
export function rootFit(crop, pot) {
  const t = crop && OUTSIDE_GROWTH[crop.id];
  if (!t) return false;
  return Math.min(pot.w, pot.l) >= t.side - EPS && pot.h >= t.depth - EPS;
}

/** Plants of step s (m) in a round pot of diameter d (m), on a centred square lattice. */
export function roundPotCapacity(d, s) {
  const r = d / 2;
  const u = Math.max(0, r - Math.max(0.01, s * 0.25));
  if (u === 0) return s <= 0.82 * d ? 1 : 0;
  const n = Math.max(1, Math.floor((2 * u) / s + EPS) + 1);
  const off = ((n - 1) * s) / 2;
  let count = 0;
  for (let i = 0; i < n; i += 1) {
    const x = i * s - off;
    for (let j = 0; j < n; j += 1) {
      const y = j * s - off;
      if (x * x + y * y <= u * u + 1e-8) count += 1;
    }
  }
  return count;
}

/** Capacity of one area (a container of the guided model) for a crop, in plants; 0 when a pot
 *  is unsuitable. */
export function areaCapacity(container, crop, row = null) {
  if (!container || !crop) return 0;
  const spread = spreads(row, crop);
  if (container.type !== 'pot') return Math.floor((container.area + EPS) / requiredArea(crop, container.type, row));
  if (spread) return rootFit(crop, container) ? Math.floor((container.area + EPS) / OUTSIDE_GROWTH[crop.id].pot) : 0;
  const s = potStep(crop);
  const cap = container.shape === 'round'
    ? roundPotCapacity(Math.min(container.w, container.l), s)
    : Math.floor(container.w / s + EPS) * Math.floor(container.l / s + EPS);
  const depthNeed = 0.75 * (pos(crop.depth) ? Math.max(10, crop.depth) : 20);
  if (container.h > 0 && container.h < depthNeed) return 0;
  const fa = fieldArea(crop);
  if (fa > 0.18 && container.area < 0.45 * fa) return 0;
  return cap;
}

const TYPE_ORDER_DEFAULT = ['ground', 'raised', 'pot'];
const TYPE_ORDER_COMPACT = ['pot', 'raised', 'ground'];

/** Candidate areas of a planting row, in order. */
export function candidateAreas(row, containers, crop) {
  if (row.area && row.area !== 'auto') return containers.filter((c) => c.source === row.area);
  let types;
  if (row.place === 'ground' || row.place === 'raised' || row.place === 'pot') types = [row.place];
  else {
    const compact = crop && COMPACT_CROPS.includes(crop.id)
      && containers.some((c) => c.type === 'pot' && areaCapacity(c, crop, row) > 0);
    types = compact ? TYPE_ORDER_COMPACT : TYPE_ORDER_DEFAULT;
  }
  const out = [];
  for (const t of types) for (const c of containers) if (c.type === t) out.push(c);
  return out;
}

const rowSortArea = (row, crop) => requiredArea(crop, row.place === 'pot' ? 'pot' : 'ground', row);

/**
 * Allocates every row's plants to the areas of the model.
 * → { maps: {areaKey: {cropId: n}}, zMaps: {zoneId: {cropId: n}}, used: {areaKey: m²},
 *     overflow: [{row, area, type, reason: missing|incompatible|packing, count}] }
 * Each plant goes, in turn, to the fullest candidate that still has room for it; a plant that
 * finds none goes to the roomiest candidate and is counted as overflow. Plants are placed in
 * runs (an area that takes a plant stays the fullest with room, the roomiest stays roomiest
 * until another passes it), which gives the same result as plant by plant.
 */
export function allocate(rows, model, cropOf) {
  const list = allocationList(rows, model, cropOf);
  const state = emptyState(model.containers);
  runAllocation(list, state, { zones: true });
  return { maps: state.maps, zMaps: state.zMaps, used: state.used, overflow: state.overflow };
}

// The rows in allocation order, each with its candidates, their capacity and room per plant
// (worked out once, reused by every run over the same rows).
function allocationList(rows, model, cropOf) {
  const list = rows.map((row, i) => ({ row, i, crop: cropOf(row.id) })).filter((e) => e.crop);
  for (const e of list) {
    e.key = rowSortArea(e.row, e.crop);
    const cands = candidateAreas(e.row, model.containers, e.crop);
    e.info = cands.map((c, idx) => ({ c, idx, cap: areaCapacity(c, e.crop, e.row), req: requiredArea(e.crop, c.type, e.row) }));
    e.suitable = e.info.filter((x) => x.cap > 0);
  }
  list.sort((a, b) => b.key - a.key || a.i - b.i);
  return list;
}

function emptyState(containers) {
  const used = Object.create(null); const maps = Object.create(null);
  for (const c of containers) { used[c.source] = 0; maps[c.source] = Object.create(null); }
  return { used, maps, zMaps: Object.create(null), overflow: [] };
}

function copyState(state) {
  const maps = Object.create(null);
  for (const k of Object.keys(state.maps)) maps[k] = Object.assign(Object.create(null), state.maps[k]);
  return { used: Object.assign(Object.create(null), state.used), maps, zMaps: Object.create(null), overflow: [] };
}

// Runs the allocation over list[from…] (skipping list[skip]) into state. With `before`, the state
// before each row is handed to it (row index in the list, state).
function runAllocation(list, state, { from = 0, skip = -1, zones = false, before = null } = {}) {
  const { used, maps, zMaps, overflow } = state;
  const count = (x, cropId, n) => {
    maps[x.c.source][cropId] = (maps[x.c.source][cropId] || 0) + n;
    if (!zones) return;
    const z = zMaps[x.c.zoneId] || (zMaps[x.c.zoneId] = Object.create(null));
    z[cropId] = (z[cropId] || 0) + n;
  };
  for (let li = from; li < list.length; li += 1) {
    if (before) before(li, state);
    if (li === skip) continue;
    const { row, crop, info, suitable } = list[li];
    if (!info.length) {
      overflow.push({ row, area: '', type: row.area && row.area !== 'auto' ? 'specific' : row.place || 'auto', reason: 'missing', count: 1 });
      continue;
    }
    let left = Math.min(999, Math.max(1, Math.trunc(row.qty) || 1));
    while (left > 0) {
      let pick = null; let rem = 0;
      for (const x of suitable) {
        const r = x.c.area - used[x.c.source];
        if ((maps[x.c.source][crop.id] || 0) >= x.cap || r < x.req - EPS) continue;
        if (!pick || r < rem) { pick = x; rem = r; }
      }
      if (!pick) break;
      // it stays the fullest with room while it has room: fill it plant by plant
      let u = used[pick.c.source]; let n = 0;
      const had = maps[pick.c.source][crop.id] || 0;
      while (n < left && had + n < pick.cap && pick.c.area - u >= pick.req - EPS) { u += pick.req; n += 1; }
      used[pick.c.source] = u;
      count(pick, crop.id, n);
      left -= n;
    }
    if (left <= 0) continue;
    // No room anywhere: the rest go one by one to the roomiest candidate.
    const pool = suitable.length ? suitable : info;
    const reason = suitable.length ? 'packing' : 'incompatible';
    const heap = pool.map((x) => ({ x, rem: x.c.area - used[x.c.source], n: 0 }));
    const first = (a, b) => a.rem > b.rem || (a.rem === b.rem && a.x.idx < b.x.idx);
    const down = (i) => {
      for (;;) {
        const l = 2 * i + 1; const r = l + 1; let m = i;
        if (l < heap.length && first(heap[l], heap[m])) m = l;
        if (r < heap.length && first(heap[r], heap[m])) m = r;
        if (m === i) return;
        [heap[i], heap[m]] = [heap[m], heap[i]];
        i = m;
      }
    };
    for (let i = Math.floor(heap.length / 2) - 1; i >= 0; i -= 1) down(i);
    for (; left > 0; left -= 1) {
      const top = heap[0];
      used[top.x.c.source] += top.x.req;
      top.rem = top.x.c.area - used[top.x.c.source];
      top.n += 1;
      down(0);
    }
    for (const x of pool) {
      const h = heap.find((e) => e.x === x);
      if (!h.n) continue;
      count(x, crop.id, h.n);
      overflow.push({ row, area: x.c.source, type: x.c.type, reason, count: h.n });
    }
  }
}

/**
 * The allocation of all rows but one, for every row: → base(rowIndex) = {used, maps} of the rows
 * other than rows[rowIndex]. The rows before it in allocation order are shared: their state is
 * kept from one run over all rows.
 */
export function allocationBases(rows, model, cropOf) {
  const list = allocationList(rows, model, cropOf);
  const snaps = new Array(list.length);
  runAllocation(list, emptyState(model.containers), { before: (li, state) => { snaps[li] = copyState(state); } });
  const at = new Map(list.map((e, li) => [e.i, li]));
  const cache = new Map();
  return (rowIndex) => {
    if (cache.has(rowIndex)) return cache.get(rowIndex);
    let base;
    const li = at.get(rowIndex);
    if (li === undefined) {
      base = emptyState(model.containers);
      runAllocation(list, base);
    } else {
      base = copyState(snaps[li]);
      runAllocation(list, base, { from: li, skip: li });
    }
    cache.set(rowIndex, base);
    return base;
  };
}

const rowArea = (row) => (row.area && row.area !== 'auto' ? row.area : 'auto');

/**
 * Capacity suggestion for the row (rowArea, cropId) of `rows`:
 *   {mode: reduce|move|move_reduce|auto_fit|auto_reduce|none, requested, qty, reduction, target, plan: [{area, type, qty}]}
 * or null when there is no such row. `labelOf(container)` orders equal automatic maxima.
 */
export function capacitySuggestion(rows, model, cropOf, area, cropId, labelOf = (c) => c.source, baseOf = null) {
  const idx = rows.findIndex((r) => r.id === cropId && rowArea(r) === area);
  if (idx < 0) return null;
  const row = rows[idx]; const crop = cropOf(cropId);
  const requested = Math.min(999, Math.max(1, Math.trunc(row.qty) || 1));
  const none = { mode: 'none', requested, qty: 0, reduction: requested, target: '', plan: [] };
  if (!crop) return none;
  const base = baseOf ? baseOf(idx) : allocate(rows.filter((_, i) => i !== idx), model, cropOf);
  const room = new Map();
  for (const c of model.containers) {
    const cap = areaCapacity(c, crop, row);
    if (cap <= 0) continue;
    const req = requiredArea(crop, c.type, row);
    const free = c.area - base.used[c.source];
    const max = Math.max(0, Math.min(cap - (base.maps[c.source][crop.id] || 0), Math.floor((free + EPS) / req)));
    room.set(c.source, { c, max, free, req });
  }
  if (area === 'auto') {
    const list = candidateAreas(row, model.containers, crop).map((c) => room.get(c.source)).filter((x) => x && x.max > 0);
    list.sort((a, b) => b.max - a.max || String(labelOf(a.c)).localeCompare(String(labelOf(b.c))));
    if (!list.length) return none;
    const plan = []; let left = requested; let sum = 0;
    for (const x of list) {
      sum += x.max;
      if (left > 0) {
        const q = Math.min(left, x.max);
        plan.push({ area: x.c.source, type: x.c.type, qty: q });
        left -= q;
      }
    }
    const qty = Math.min(requested, sum);
    return { mode: sum >= requested ? 'auto_fit' : 'auto_reduce', requested, qty, reduction: Math.max(0, requested - sum), target: plan[0].area, plan };
  }
  let move = null;
  for (const x of room.values()) {
    if (x.c.source === area || x.max < requested) continue;
    const after = x.free - requested * x.req;
    if (!move || after < move.after) move = { x, after };
  }
  if (move) {
    return { mode: 'move', requested, qty: requested, reduction: 0, target: move.x.c.source, plan: [{ area: move.x.c.source, type: move.x.c.type, qty: requested }] };
  }
  let best = null;
  for (const x of room.values()) {
    if (x.max <= 0) continue;
    if (!best || x.max > best.max || (x.max === best.max && x.c.source === area)) best = x;
  }
  if (!best) return none;
  const qty = Math.min(requested, best.max);
  return {
    mode: best.c.source === area ? 'reduce' : 'move_reduce', requested, qty, reduction: Math.max(0, requested - best.max),
    target: best.c.source, plan: [{ area: best.c.source, type: best.c.type, qty }],
  };
}

/**
 * The space check of a draft's rows over a model:
 *   { allocation, types: {ground|raised|pot: {available, used}}, areas: [{source, container, used,
 *     problems, items}], unplaced: [{row, count, suggestion}], blocking: [{key, params}] }
 * Problems: {code: crop_capacity|crop_remaining|area_over, crop, area, rowArea, qty?, cap?,
 *   allocated?, need, available, shortage?}. Message keys and their params are returned, never text.
 */
export function spaceCheck(rows, model, cropOf, { withSuggestions = true, labelOf = (c) => c.source } = {}) {
  const allocation = allocate(rows, model, cropOf);
  const types = { ground: { available: 0, used: 0 }, raised: { available: 0, used: 0 }, pot: { available: 0, used: 0 } };
  for (const c of model.containers) {
    types[c.type].available += c.area;
    types[c.type].used += allocation.used[c.source];
  }
  const groups = new Map();
  for (const o of allocation.overflow) {
    const k = `${o.area}|${o.row.id}|${rowArea(o.row)}|${o.reason}`;
    const g = groups.get(k);
    if (g) g.count += o.count; else groups.set(k, { ...o });
  }
  const autoRow = new Map(rows.filter((r) => rowArea(r) === 'auto').map((r) => [r.id, r]));
  const areas = []; const blocking = []; const seen = new Set();
  const block = (key, params) => {
    const k = `${key}|${JSON.stringify(params)}`;
    if (!seen.has(k)) { seen.add(k); blocking.push({ key, params }); }
  };
  const suggestionCache = new Map();
  let baseOf = null;
  const suggest = (area, cropId) => {
    const k = `${area}|${cropId}`;
    baseOf = baseOf || allocationBases(rows, model, cropOf);
    if (!suggestionCache.has(k)) suggestionCache.set(k, capacitySuggestion(rows, model, cropOf, area, cropId, labelOf, baseOf));
    return suggestionCache.get(k);
  };
  for (const c of model.containers) {
    const used = allocation.used[c.source];
    const problems = [];
    const has = (code, cropId, ra) => problems.some((p) => p.code === code && p.crop === cropId && p.rowArea === ra);
    for (const r of rows) {
      if (r.area !== c.source) continue;
      const crop = cropOf(r.id);
      if (!crop) continue;
      const cap = areaCapacity(c, crop, r);
      if ((r.qty > cap || cap <= 0) && !has('crop_capacity', r.id, c.source)) {
        problems.push({ code: 'crop_capacity', crop: r.id, area: c.source, rowArea: c.source, qty: r.qty, cap, need: r.qty * requiredArea(crop, c.type, r), available: c.area });
      }
    }
    for (const g of groups.values()) {
      if (g.area !== c.source) continue;
      if (problems.some((p) => p.crop === g.row.id)) continue;
      const crop = cropOf(g.row.id);
      const ra = rowArea(g.row);
      const allocated = allocation.maps[c.source][g.row.id] || 0;
      problems.push({
        code: g.reason === 'incompatible' ? 'crop_capacity' : 'crop_remaining', crop: g.row.id, area: c.source, rowArea: ra,
        qty: g.row.qty, cap: areaCapacity(c, crop, g.row), allocated, need: allocated * requiredArea(crop, c.type, g.row), available: c.area,
      });
    }
    if (used > c.area + 1e-7) problems.push({ code: 'area_over', crop: '', area: c.source, rowArea: c.source, need: used, available: c.area, shortage: used - c.area });
    const items = [];
    for (const [cropId, count] of Object.entries(allocation.maps[c.source])) {
      const crop = cropOf(cropId);
      const own = rows.find((r) => r.id === cropId && r.area === c.source);
      const row = own || autoRow.get(cropId) || null;
      const cropProblems = problems.filter((p) => p.crop === cropId);
      const item = {
        crop: cropId, count, need: count * requiredArea(crop, c.type, row), cap: areaCapacity(c, crop, row),
        rowArea: row ? rowArea(row) : c.source, auto: !own, spread: spreads(row, crop), problems: cropProblems,
        suggestion: null,
      };
      if (cropProblems.length && withSuggestions && row) item.suggestion = suggest(item.rowArea, cropId);
      items.push(item);
    }
    items.sort((a, b) => b.problems.length - a.problems.length || b.need - a.need || (a.crop < b.crop ? -1 : a.crop > b.crop ? 1 : 0));
    areas.push({ source: c.source, container: c, used, problems, items });
    for (const p of problems) {
      if (p.code === 'area_over') block('areaOverExact', { area: c.source, need: p.need, avail: p.available, shortage: p.shortage });
      else if (p.code === 'crop_capacity') block('cropCapacityExact', { crop: p.crop, area: c.source, qty: p.qty, cap: p.cap });
      else block('cropRemainingExact', { crop: p.crop, area: c.source });
    }
  }
  const unplaced = [];
  for (const g of groups.values()) {
    if (g.area) continue;
    unplaced.push({ row: g.row, count: g.count, suggestion: withSuggestions ? suggest(rowArea(g.row), g.row.id) : null });
    block('unplacedCrop', { crop: g.row.id });
    if (rowArea(g.row) !== 'auto') block('spaceNoContainer', { type: 'specificArea' });
    else block('spaceNoContainer', { type: g.row.place || 'auto' });
  }
  return { allocation, types, areas, unplaced, blocking };
}

const MAX_ROW_QTY = 999;

function mergeInto(rows, row, area, type, qty) {
  const at = rows.findIndex((r) => r.id === row.id && (r.area || 'auto') === area);
  if (at >= 0) {
    const t = rows[at];
    rows[at] = { ...t, qty: Math.min(MAX_ROW_QTY, t.qty + qty), externalSpread: t.externalSpread || row.externalSpread,
      externalSpreadDecision: t.externalSpread || row.externalSpread ? 'yes' : t.externalSpreadDecision };
    return 'merged';
  }
  rows.push({ ...row, qty: Math.min(MAX_ROW_QTY, qty), area, place: type });
  return 'moved';
}

/**
 * Applies a capacity suggestion to the row (area, cropId): → {rows (a new list), key, params} with
 * the message key of what was done ({crop}, {to}, {from}, {area}, {fromQty}, {toQty}, {plan} as area
 * keys and counts for the caller to word), or null when there is nothing to apply.
 */
export function applySuggestion(rows, area, cropId, suggestion) {
  if (!suggestion || suggestion.mode === 'none' || !(suggestion.qty > 0)) return null;
  const idx = rows.findIndex((r) => r.id === cropId && (r.area || 'auto') === area);
  if (idx < 0) return null;
  const row = rows[idx];
  const next = rows.filter((_, i) => i !== idx);
  if (suggestion.mode === 'auto_fit' || suggestion.mode === 'auto_reduce') {
    for (const p of suggestion.plan) mergeInto(next, row, p.area, p.type, p.qty);
    return { rows: next, key: 'distributedPlantExact', params: { crop: cropId, plan: suggestion.plan.map((p) => ({ area: p.area, qty: p.qty })) } };
  }
  if (suggestion.target && suggestion.target !== area) {
    const type = suggestion.plan[0] ? suggestion.plan[0].type : row.place;
    const how = mergeInto(next, row, suggestion.target, type, suggestion.qty);
    return { rows: next, key: how === 'merged' ? 'mergedPlantExact' : 'movedPlantExact', params: { crop: cropId, from: area, to: suggestion.target } };
  }
  const out = rows.slice();
  out[idx] = { ...row, qty: suggestion.qty };
  return { rows: out, key: 'reducedPlantExact', params: { crop: cropId, area, fromQty: row.qty, toQty: suggestion.qty } };
}

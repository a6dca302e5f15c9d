// The garden twin's rules: what an entry is, what the entries say about an
// area and a crop, and which new entries are possible. Pure: entries, the
// plan's figures and the catalogue come in as arguments.
//
//   normalizeEntry(raw, {now, random})  → entry or null (repairs stored input)
//   entryId(now, random)                "evt-<time36>-<five base-36 chars>"
//   indexEntries(entries)               sums per area-crop and per plant slot,
//                                       built once per change of the entries
//   areaCropState(index, key, crop, planned, ignore)   the state of one area and crop
//   plantStatus(index, key, crop, slot) one physical plant's status
//   cropActual(index, crop)             per-crop figures over the garden
//   planFigures(layout, labelOf)        planned counts per area and crop
//   planCount(crop, {target, selected, planTotal})
//   plannedLocations(figures, index, crop)
//   findDuplicate(entries, entry, ignoreId)
//   validateEntry(entry, ctx)           the six checks, first failure wins
//   deleteAllowed(index, entry, planned)
//   consistencyIssues(index, figures)
//   seriesRuns(series)                  dates of a planned succession series
//   statusQuotas(n, state)              how the statuses of one group of drawn plants split

import { isPlainObject, parseLocalDate, localDateISO, isSafeImageDataUrl } from '../core/helpers.js';

export const EVENT_TYPES = Object.freeze(['planted', 'harvested', 'failed', 'observation', 'problem']);
export const POSITION_TYPES = Object.freeze(['planted', 'harvested', 'failed']);
export const PURPOSES = Object.freeze(['initial', 'replacement', 'supplemental', 'succession']);
export const UNITS = Object.freeze(['pcs', 'kg']);
export const ALL_AREAS = '__all__';
// Quantities above this are damaged data.
export const MAX_QUANTITY = 100000;
// Longest text fields kept.
const MAX_TEXT = 2000;
const MAX_KEY = 200;
// A stored photo above this many characters is dropped (about 3 MB).
export const MAX_PHOTO_CHARS = 4_000_000;

const isPosition = (type) => POSITION_TYPES.includes(type);
export { isPosition };

const text = (v, max = MAX_TEXT) => (typeof v === 'string' ? v.slice(0, max) : typeof v === 'number' && Number.isFinite(v) ? String(v) : '');

function randomChars(n, random = Math.random) {
  let out = '';
  for (let i = 0; i < n; i += 1) out += Math.floor(random() * 36).toString(36);
  return out;
}

/** "evt-" + time in base 36 + "-" + five random base-36 characters. */
export function entryId(now = Date.now(), random = Math.random) {
  return `evt-${Math.max(0, Math.floor(now)).toString(36)}-${randomChars(5, random)}`;
}

/** An action id: prefix + time in base 36 + "-" + n random characters. */
export function actionId(prefix, now = Date.now(), random = Math.random, n = 5) {
  return `${prefix}${Math.max(0, Math.floor(now)).toString(36)}-${randomChars(n, random)}`;
}

// Entries this module has repaired; they are never changed in place, so the merge
// before every save does not repair them again.
const repaired = new WeakSet();

/**
 * A stored or new entry repaired: unknown types, a position event without crop or
 * area, a quantity that is not a number ≥ 0 or a date that is not a calendar day
 * give null (dropped); pcs quantities are whole numbers; planted and failed are pcs;
 * an unsafe photo becomes ''; texts are texts.
 */
export function normalizeEntry(raw, { now = Date.now(), random = Math.random } = {}) {
  if (raw && typeof raw === 'object' && repaired.has(raw)) return raw;
  if (!isPlainObject(raw)) return null;
  const type = raw.type;
  if (!EVENT_TYPES.includes(type)) return null;
  const date = typeof raw.date === 'string' && parseLocalDate(raw.date) ? raw.date.slice(0, 10) : null;
  if (!date) return null;
  const cropId = text(raw.cropId, MAX_KEY);
  const bedKey = text(raw.bedKey, MAX_KEY);
  if (isPosition(type) && (!cropId || !bedKey || bedKey === ALL_AREAS)) return null;
  let unit = UNITS.includes(raw.unit) ? raw.unit : 'pcs';
  if (type === 'planted' || type === 'failed') unit = 'pcs';
  let quantity = typeof raw.quantity === 'string' ? Number(raw.quantity.replace(',', '.')) : Number(raw.quantity ?? 0);
  if (!Number.isFinite(quantity) || quantity < 0 || quantity > MAX_QUANTITY) {
    if (isPosition(type)) return null;
    quantity = 0;
  }
  quantity = unit === 'pcs' ? Math.round(quantity) : Math.round(quantity * 1000) / 1000;
  if (isPosition(type) && quantity <= 0) return null;
  const id = typeof raw.id === 'string' && /^[\w:.-]{1,80}$/.test(raw.id) ? raw.id : entryId(now, random);
  const photo = typeof raw.photo === 'string' && raw.photo.length <= MAX_PHOTO_CHARS && isSafeImageDataUrl(raw.photo)
    ? raw.photo : '';
  const out = {
    id,
    date,
    type,
    cropId,
    bedKey,
    plantSlot: text(raw.plantSlot, MAX_KEY),
    quantity,
    unit,
    plantingPurpose: type === 'planted' ? (PURPOSES.includes(raw.plantingPurpose) ? raw.plantingPurpose : 'initial') : '',
    note: text(raw.note),
    photo,
    source: text(raw.source, MAX_KEY),
    sourceActionId: text(raw.sourceActionId, MAX_KEY),
    configurationId: text(raw.configurationId, MAX_KEY),
  };
  if (type === 'planted' && out.plantingPurpose === 'succession' && typeof raw.successionId === 'string' && raw.successionId) {
    out.successionId = raw.successionId.slice(0, MAX_KEY);
    const run = Number(raw.successionRunIndex);
    out.successionRunIndex = Number.isInteger(run) && run >= 0 ? run : 0;
    out.successionPlannedDate = typeof raw.successionPlannedDate === 'string' && parseLocalDate(raw.successionPlannedDate)
      ? raw.successionPlannedDate.slice(0, 10) : '';
  }
  repaired.add(out);
  return out;
}

// ---------------------------------------------------------------------------
// Sums

const pairKey = (key, crop) => `${key}\u0000${crop}`;
const slotKey = (key, crop, slot) => `${key}\u0000${crop}\u0000${slot}`;

function blankSums() {
  return { initial: 0, replacement: 0, supplemental: 0, succession: 0, failed: 0, harvested: 0, harvestedKg: 0, events: 0 };
}

function addTo(sums, e, sign = 1) {
  sums.events += sign;
  if (e.type === 'planted') {
    if (e.unit === 'pcs') sums[e.plantingPurpose || 'initial'] += sign * e.quantity;
  } else if (e.type === 'failed') {
    if (e.unit === 'pcs') sums.failed += sign * e.quantity;
  } else if (e.type === 'harvested') {
    if (e.unit === 'pcs') sums.harvested += sign * e.quantity;
    else sums.harvestedKg += sign * e.quantity;
  }
}

/**
 * The entries indexed once: sums per area and crop, per plant slot and per crop, the
 * entries by id and action id, and the area-crop pairs with position events. Every
 * question below reads the index instead of scanning the entries.
 */
export function indexEntries(entries) {
  const pairs = new Map();
  const slots = new Map();
  const crops = new Map();
  const byId = new Map();
  const actions = new Set();
  const runs = new Set();
  let kg = 0;
  for (const e of Array.isArray(entries) ? entries : []) {
    byId.set(e.id, e);
    if (e.sourceActionId) actions.add(e.sourceActionId);
    if (e.successionId) runs.add(`${e.successionId}::${e.successionRunIndex}`);
    if (!isPosition(e.type)) continue;
    const pk = pairKey(e.bedKey, e.cropId);
    if (!pairs.has(pk)) pairs.set(pk, { key: e.bedKey, cropId: e.cropId, sums: blankSums() });
    addTo(pairs.get(pk).sums, e);
    if (!crops.has(e.cropId)) crops.set(e.cropId, blankSums());
    addTo(crops.get(e.cropId), e);
    if (e.type === 'harvested' && e.unit === 'kg') kg += e.quantity;
    if (e.plantSlot) {
      const sk = slotKey(e.bedKey, e.cropId, e.plantSlot);
      if (!slots.has(sk)) slots.set(sk, blankSums());
      addTo(slots.get(sk), e);
    }
  }
  return { entries: Array.isArray(entries) ? entries : [], pairs, slots, crops, byId, actions, runs, kg };
}

/** Sums of one area and crop, with one entry (being edited) left out. */
function pairSums(index, key, crop, ignoreId) {
  const found = index.pairs.get(pairKey(key, crop));
  const sums = found ? { ...found.sums } : blankSums();
  const skip = ignoreId ? index.byId.get(ignoreId) : null;
  if (skip && isPosition(skip.type) && skip.bedKey === key && skip.cropId === crop) addTo(sums, skip, -1);
  return sums;
}

/** The area-crop state from sums and the planned count. */
export function stateFromSums(sums, planned = 0) {
  const p = Number(planned) || 0;
  const plantings = sums.initial + sums.replacement + sums.supplemental + sums.succession;
  const rawCurrent = Math.round(plantings - sums.failed - sums.harvested);
  const overReplacement = Math.max(0, Math.round(sums.replacement - sums.failed));
  return {
    planned: p,
    initial: sums.initial,
    replacement: sums.replacement,
    supplemental: sums.supplemental,
    succession: sums.succession,
    failed: sums.failed,
    harvested: sums.harvested,
    harvestedKg: sums.harvestedKg,
    plantings,
    rawCurrent,
    current: Math.max(0, rawCurrent),
    overInitial: Math.max(0, Math.round(sums.initial - p)),
    overReplacement,
    remainingInitial: Math.max(0, Math.round(p - sums.initial)),
    outstandingFailures: Math.max(0, Math.round(sums.failed - sums.replacement)),
    consistent: rawCurrent >= 0 && overReplacement === 0,
  };
}

export function areaCropState(index, key, crop, planned = 0, ignoreId = '') {
  return stateFromSums(pairSums(index, key, crop, ignoreId), planned);
}

/** max(0, −rawCurrent) + overInitial + overReplacement: how far a state is from sound. */
export function badness(state) {
  return Math.max(0, -state.rawCurrent) + state.overInitial + state.overReplacement;
}

/** One physical plant: {status, hasEvents, planted, replacement, failed, harvested, outstanding, current}. */
export function plantStatus(index, key, crop, slot) {
  const none = { status: 'planned', hasEvents: false, planted: 0, replacement: 0, failed: 0, harvested: 0, outstanding: 0, current: 0 };
  if (!slot) return none;
  const s = index.slots.get(slotKey(key, crop, slot));
  if (!s || !s.events) return none;
  const planted = s.initial + s.replacement + s.supplemental + s.succession;
  const outstanding = Math.max(0, s.failed - s.replacement);
  const current = Math.max(0, planted - s.failed - s.harvested);
  let status = 'planned';
  if (outstanding > 0) status = 'failed';
  else if (current > 0 || (s.replacement > 0 && s.harvested <= 0)) status = 'growing';
  else if (s.harvested > 0) status = 'harvested';
  else if (planted > 0) status = 'growing';
  return { status, hasEvents: true, planted, replacement: s.replacement, failed: s.failed, harvested: s.harvested, outstanding, current };
}

/** Per-crop figures over the garden. */
export function cropActual(index, crop) {
  const s = index.crops.get(crop) || blankSums();
  const plantings = s.initial + s.replacement + s.supplemental + s.succession;
  return {
    initial: s.initial,
    supplemental: s.supplemental,
    succession: s.succession,
    replacement: s.replacement,
    failed: s.failed,
    harvested: s.harvested,
    harvestedKg: s.harvestedKg,
    planFulfilled: s.initial + s.supplemental + s.succession,
    current: Math.max(0, Math.round(plantings - s.harvested - s.failed)),
  };
}

// ---------------------------------------------------------------------------
// The plan's side

/**
 * Planned plants of a plan record: byArea key → Map crop → count, totals crop → count,
 * areas [{key, label}] in plan order (containers, then pots). labelOf(rec) names an area.
 */
export function planFigures(layout, labelOf = (rec) => String(rec?.key ?? '')) {
  const byArea = new Map();
  const totals = new Map();
  const areas = [];
  const add = (key, crop, count) => {
    const n = Number(count) || 0;
    if (!crop || n <= 0) return;
    if (!byArea.has(key)) byArea.set(key, new Map());
    const m = byArea.get(key);
    m.set(crop, (m.get(crop) || 0) + n);
    totals.set(crop, (totals.get(crop) || 0) + n);
  };
  for (const c of Array.isArray(layout?.containers) ? layout.containers : []) {
    if (!c || typeof c.key !== 'string') continue;
    areas.push({ key: c.key, label: String(labelOf(c) ?? c.key) });
    for (const a of Array.isArray(c.assign) ? c.assign : []) add(c.key, a?.crop?.id, a?.count);
  }
  for (const p of Array.isArray(layout?.potAssign) ? layout.potAssign : []) {
    if (!p || typeof p.key !== 'string') continue;
    areas.push({ key: p.key, label: String(labelOf(p) ?? p.key) });
    for (const a of Array.isArray(p.crops) ? p.crops : []) add(p.key, a?.crop?.id, a?.count);
  }
  const labels = new Map(areas.map((a) => [a.key, a.label]));
  return { byArea, totals, areas, labels };
}

export function plannedIn(figures, key, crop) {
  return figures?.byArea?.get(key)?.get(crop) || 0;
}

/**
 * The garden-wide target of a crop: a guided target ≥ 0 when one is given, else
 * max(the selection's quantity, the crop's total in the plan), rounded.
 */
export function planCount(crop, { target = null, selected = {}, planTotal = 0 } = {}) {
  if (typeof target === 'number' && Number.isFinite(target) && target >= 0) return Math.round(target);
  const q = Number(selected?.[crop]) || 0;
  return Math.round(Math.max(q > 0 ? q : 0, Number(planTotal) || 0));
}

/** Planned locations of a crop, sorted by label: [{key, label, count, initial, remaining}]. */
export function plannedLocations(figures, index, crop, compare = (a, b) => a.localeCompare(b)) {
  const out = [];
  for (const [key, m] of figures?.byArea || []) {
    const count = m.get(crop) || 0;
    if (count <= 0) continue;
    const initial = pairSums(index, key, crop).initial;
    out.push({ key, label: figures.labels.get(key) || key, count, initial, remaining: Math.max(0, count - initial) });
  }
  return out.sort((a, b) => compare(a.label, b.label));
}

// ---------------------------------------------------------------------------
// Checks

/** The entry that `entry` repeats, or null. */
export function findDuplicate(entries, entry, ignoreId = '') {
  for (const e of Array.isArray(entries) ? entries : []) {
    if (ignoreId && e.id === ignoreId) continue;
    if (entry.sourceActionId) {
      if (e.sourceActionId === entry.sourceActionId && e.cropId === entry.cropId && e.bedKey === entry.bedKey
        && e.plantSlot === entry.plantSlot) return e;
      continue;
    }
    if (!isPosition(entry.type)) continue;
    if (e.type !== entry.type || e.cropId !== entry.cropId || e.bedKey !== entry.bedKey || e.plantSlot !== entry.plantSlot) continue;
    if (entry.type === 'planted' && e.plantingPurpose !== entry.plantingPurpose) continue;
    if (e.date === entry.date && e.unit === entry.unit && e.quantity === entry.quantity) return e;
  }
  return null;
}

/**
 * The six checks of a new or edited entry; the first failure wins.
 * ctx: {index, entries, planned (key, crop) → count, ignoreId, allowDuplicate}
 * → {ok, code, max, state, projected}
 */
export function validateEntry(entry, ctx) {
  const { index, planned = () => 0, ignoreId = '', allowDuplicate = false } = ctx;
  const fail = (code, extra = {}) => ({ ok: false, code, ...extra });
  const position = isPosition(entry.type);
  if (position && (!entry.cropId || !entry.bedKey || entry.bedKey === ALL_AREAS)) return fail('need_crop_area');
  if (position && !(entry.quantity > 0)) return fail('planting_needs_qty');
  if (entry.plantSlot && entry.quantity > 1) return fail('plant_slot_limit', { max: 1 });
  if (!allowDuplicate && findDuplicate(ctx.entries ?? index.entries, entry, ignoreId)) return fail('duplicate_entry');
  if (!position) return { ok: true, code: '', state: null, projected: null };
  const p = planned(entry.bedKey, entry.cropId);
  const sums = pairSums(index, entry.bedKey, entry.cropId, ignoreId);
  const state = stateFromSums(sums, p);
  const pcs = entry.unit === 'pcs';
  if (entry.type === 'planted' && entry.plantingPurpose === 'replacement' && entry.quantity > state.outstandingFailures) {
    return fail('replacement_limit', { max: state.outstandingFailures, state });
  }
  if (entry.type === 'failed' && entry.quantity > state.current) return fail('failed_limit', { max: state.current, state });
  if (entry.type === 'harvested' && pcs && entry.quantity > state.current) return fail('harvest_limit', { max: state.current, state });
  const after = { ...sums };
  addTo(after, entry);
  const projected = stateFromSums(after, p);
  if (!projected.consistent) return fail('inconsistent_state', { state, projected });
  return { ok: true, code: '', state, projected };
}

/**
 * May this entry be deleted? Refused only for a position event whose removal leaves
 * an inconsistent state that is not better than before.
 */
export function deleteAllowed(index, entry, planned = 0) {
  if (!entry || !isPosition(entry.type)) return true;
  const before = stateFromSums(pairSums(index, entry.bedKey, entry.cropId), planned);
  const after = stateFromSums(pairSums(index, entry.bedKey, entry.cropId, entry.id), planned);
  if (after.consistent) return true;
  return badness(after) < badness(before);
}

/** Inconsistent area-crop states over every pair with events or planned plants. */
export function consistencyIssues(index, figures) {
  const seen = new Set();
  const out = [];
  const check = (key, crop) => {
    const k = pairKey(key, crop);
    if (seen.has(k)) return;
    seen.add(k);
    const s = areaCropState(index, key, crop, plannedIn(figures, key, crop));
    if (!s.consistent) out.push({ key, cropId: crop, state: s });
  };
  for (const { key, cropId } of index.pairs.values()) check(key, cropId);
  for (const [key, m] of figures?.byArea || []) for (const crop of m.keys()) check(key, crop);
  return out;
}

// ---------------------------------------------------------------------------
// Planned succession series

const MAX_RUNS = 200;

/** A series of the succession store, repaired, or null. */
export function normalizeSeries(raw) {
  if (!isPlainObject(raw) || typeof raw.id !== 'string' || !raw.id) return null;
  const start = typeof raw.start === 'string' ? parseLocalDate(raw.start) : null;
  if (!start) return null;
  const interval = Math.max(1, Math.floor(Number(raw.interval)) || 1);
  const runs = Math.min(MAX_RUNS, Math.max(1, Math.floor(Number(raw.runs)) || 1));
  return {
    id: raw.id.slice(0, MAX_KEY),
    cropId: text(raw.cropId, MAX_KEY),
    bedKey: text(raw.bedKey, MAX_KEY),
    bedLabel: text(raw.bedLabel, MAX_KEY),
    start: localDateISO(start),
    interval,
    runs,
  };
}

/** Run i (from 0) is on start + i · interval · 7 days: [{index, date}]. */
export function seriesRuns(series) {
  const s = normalizeSeries(series);
  if (!s) return [];
  const start = parseLocalDate(s.start);
  const out = [];
  for (let i = 0; i < s.runs; i += 1) {
    const d = new Date(start.getFullYear(), start.getMonth(), start.getDate() + i * s.interval * 7);
    out.push({ index: i, date: localDateISO(d) });
  }
  return out;
}

/** Is run `index` of `seriesId` recorded in the index? */
export function runRecorded(index, seriesId, run) {
  return index.runs.has(`${seriesId}::${run}`);
}

// ---------------------------------------------------------------------------
// Statuses of one group of drawn plants (one area, one crop)

/** Quotas of a group of n drawn plants from the area-crop state. */
export function statusQuotas(n, state) {
  const s = state || {};
  const harvested = Math.min(n, Math.max(0, Math.round(Number(s.harvested) || 0)));
  const failed = Math.min(n - harvested, Math.max(0, Math.round(Number(s.outstandingFailures) || 0)));
  const growing = Math.min(n - harvested - failed, Math.max(0, Math.round(Number(s.current) || 0)));
  return { harvested, failed, growing };
}

/**
 * Statuses of the plants of one group in drawing order. own(i) → the plant's own
 * status ({status, hasEvents}) by its slot. Plants with events keep their status while
 * its quota lasts; the rest of each quota goes, harvested first, then failed, then
 * growing, to released plants first, then to the others in order; the rest is planned.
 */
export function assignGroupStatuses(n, state, own) {
  const quota = statusQuotas(n, state);
  const out = new Array(n).fill(null);
  const released = [];
  for (let i = 0; i < n; i += 1) {
    const mine = own(i);
    if (!mine || !mine.hasEvents) continue;
    if (mine.status !== 'planned' && quota[mine.status] > 0) {
      out[i] = mine.status;
      quota[mine.status] -= 1;
    } else released.push(i);
  }
  const rest = [...released];
  const wasReleased = new Set(released);
  for (let i = 0; i < n; i += 1) if (out[i] === null && !wasReleased.has(i)) rest.push(i);
  let at = 0;
  for (const status of ['harvested', 'failed', 'growing']) {
    while (quota[status] > 0 && at < rest.length) {
      out[rest[at]] = status;
      at += 1;
      quota[status] -= 1;
    }
  }
  for (let i = 0; i < n; i += 1) if (out[i] === null) out[i] = 'planned';
  return out;
}

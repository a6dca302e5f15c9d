// The planner's live state: the growing areas, the crop selection, the per-area
// placement records and what the plan computation remembers between runs. Views read
// it and change it through the functions below. Nothing here touches the DOM.
//
//   getAreaModel()        the area model of areas/model.js, with the placement maps
//                         manual / arrange / placed attached (a fresh view object)
//   getPlacement()        the placement state of placement/: the stored records
//                         (manual, arrange, placed, positions, positionsSig), the
//                         session's editor state (optMsg, open) and ciKey; read it,
//                         change its records only through dispatch()
//   getSelected()         the crop selection {cropId: wanted count}, in selection order
//   lastPlan              the last computed plan { inp, layout } (core/state.js)
//
// Edits of the placement records: one path with undo.
//   dispatch(action, {batch, ctx})   applies an edit action of a registered type
//                         (registerEditAction); the records it names are captured
//                         before and after, so the edit is one step of the history;
//                         then it ends in its commit ('layout': recompute at once,
//                         draw, save; 'editor': commit({plants})). Edits with the same batch
//                         (a brush stroke) are one step, committed by endBatch().
//   undo() / redo()       restore a step's records and end in the same commit
//   canUndo() / canRedo() / clearHistory(); historyChanged after every change
//   lastEdit()            {type, data} of the step undo() would restore, or null
//   editGeneration()      a number that changes with every committed plan edit
// An edit may also name the crop selection ({field: 'selected'}): it is captured and
// restored with the placement records. Its apply changes it through ctx.setSelected.
// The history lives for the session (at most HISTORY_LIMIT steps); it is cleared
// when the garden is replaced, when items are renumbered and when plants are cleared.
//
// Other changes:
//   updateAreas(fn)       fn(areaModel) → new area model (a transition of areas/model.js)
//   setSelected(map)      replaces the selection
//   setPlacementMaps(m)   the reconciliation's new maps (part of the computation)
//   rememberDrawnPositions(layout, sizeOf)  positions of a computed plan
//   commit({plants})      a committed change: saved with the base preview, and the
//                         next plan computation may reconcile wanted counts; with
//                         plants (an edit of an area's plants) it may also lower them
//   save()                plain typing: saved with the next preview
//   commitLayoutEdit()    after an edit in the planting view: recompute at once
//                         (keeping remembered positions), draw, save
//
// Removing a raised bed or a pot group renumbers the remaining items to the keys a
// reload would give them (bed0, bed1 … and pot0, pot1 … in list order) and moves
// every per-area record with its item; containerKeysRenamed tells later features.

import { registerDocField, readField, requestSave, deferSave, addLoadNotice } from '../core/document.js';
import { isStoredId } from '../core/document-model.js';
import { parseNumber } from '../core/numbers.js';
import { currentLang } from '../core/lang.js';
import { findCrop, cropNameRaw, relIds } from '../catalogue/index.js';
import { createHook, gardenReplaced } from '../core/hooks.js';
import { commitChange, avRefreshPlannerPreview } from '../core/shell.js';
import { lastPlan } from '../core/state.js';
import {
  createAreaModel, potDimFields, bedKey, potKey, potItemKey, readInputs, groundBedOptions,
} from './areas/model.js';
import { MAX_POTS_PER_GROUP } from './layout/layout.js';
import {
  AREA_NORMALIZERS, MAX_BED_TYPES, MAX_STORED_BEDS, MAX_STORED_POT_GROUPS, overLimit,
} from './areas/stored.js';
import {
  createPlacementState, serializePlacementState, sanitizeManualRecord, sanitizeArrangement, parsePlaced, parsePositions,
  resetPositions,
} from './placement/records.js';
import { rememberPositions } from './placement/cells.js';
import { EDITOR_EDITS } from './placement/editors.js';
import {
  HISTORY_LIMIT, createHistory, captureRecords, restoreRecords, sameRecords,
} from './history.js';
import { dimension, quantity } from './common.js';

export { lastPlan, HISTORY_LIMIT };

export const GROUND_FIELDS = Object.freeze([
  'groundW', 'groundL', 'groundMode', 'groundCols', 'groundRows', 'groundPathX', 'groundPathY',
]);

const MAPS = ['manual', 'arrange', 'placed'];

export { MAX_BED_TYPES };

// Longest plan signature kept (it names every drawn area and plant count).
const MAX_SIGNATURE = 200000;

let areas = stripMaps(createAreaModel());
let placement = createPlacementState();
let selected = {};
let qtySeen = null;
let pendingCommit = false;
let pendingAfterEdit = false;
let pendingPlantEdit = false;

// (parts) => void after any change of the state; parts ⊂ {'areas', 'selection', 'placement'}.
export const plannerChanged = createHook('plannerChanged');
// ({ renames: [[oldKey, newKey]], removed: [key] }) => void after items were renumbered.
export const containerKeysRenamed = createHook('containerKeysRenamed');

function stripMaps(m) {
  const out = { ...m };
  for (const k of MAPS) delete out[k];
  return out;
}

let queued = null;
// Listeners run once per turn, however many changes the turn made.
export function notify(...parts) {
  if (!queued) {
    queued = new Set();
    queueMicrotask(() => {
      const list = [...queued];
      queued = null;
      plannerChanged.run(list);
    });
  }
  for (const p of parts.length ? parts : ['areas', 'selection', 'placement']) queued.add(p);
}

// ---------------------------------------------------------------- reading

export function getAreaModel() {
  return { ...areas, manual: placement.manual, arrange: placement.arrange, placed: placement.placed };
}

export function getPlacement() {
  return placement;
}

export function getSelected() {
  return selected;
}

export function getQtySeen() {
  return qtySeen;
}

export function setQtySeen(seen) {
  qtySeen = seen && typeof seen === 'object' ? seen : null;
}

/** The input record of the current state (selected ids unknown to the catalogue left out). */
export function currentInputs() {
  return readInputs(getAreaModel(), findCrop, selected);
}

/** The stored physical ground-bed layout (owned by the bed layout editor). */
export function groundSpatial() {
  return readField('avGroundSpatial');
}

/** Ground-bed sizes by key ({ground1: {w, l}, ...}) of the current division. */
export function currentBedDims(lang = currentLang()) {
  return groundBedOptions(getAreaModel(), { lang, spatial: groundSpatial() }).bedDims;
}

/**
 * What the placement operations and editors need (see placement/): the catalogue
 * lookup as a Map of the crops in use, the selection, the input record, ground-bed
 * sizes, the language and display names.
 */
export function plannerEnv(lang = currentLang()) {
  const inp = currentInputs();
  const crops = new Map();
  for (const c of inp.crops) crops.set(c.id, findCrop(c.id));
  const known = (id) => {
    const c = findCrop(id);
    if (c) crops.set(id, c);
  };
  for (const rec of Object.values(placement.manual)) for (const id of Object.keys(rec || {})) known(id);
  for (const arr of Object.values(placement.arrange)) {
    for (const seg of arr?.segs || []) {
      known(seg?.crop);
      known(seg?.inter);
    }
  }
  for (const list of Object.values(placement.placed)) for (const p of list || []) known(p?.id);
  let bedDims = null;
  return {
    crops,
    selected,
    inp,
    get bedDims() {
      if (!bedDims) bedDims = currentBedDims(lang);
      return bedDims;
    },
    lang,
    cropName: (c) => cropNameRaw(c, lang),
    relIds: (c, f) => relIds(c, f),
  };
}

// ---------------------------------------------------------------- changing

function takeModel(m) {
  for (const k of MAPS) if (m[k] && typeof m[k] === 'object') placement[k] = m[k];
  areas = stripMaps(m);
  if (Array.isArray(areas.bedTypes) && areas.bedTypes.length > MAX_BED_TYPES) {
    areas.bedTypes = areas.bedTypes.slice(0, MAX_BED_TYPES);
  }
}

/** Applies an area transition: fn(areaModel) → area model or { model }. */
export function updateAreas(fn) {
  const out = fn(getAreaModel());
  const m = out && out.model && typeof out.model === 'object' && 'beds' in out.model ? out.model : out;
  takeModel(m);
  notify('areas');
  return out;
}

/** Replaces the per-area maps (results of the quantity reconciliation). */
export function setPlacementMaps({ manual, arrange, placed } = {}) {
  if (manual && typeof manual === 'object') placement.manual = manual;
  if (arrange && typeof arrange === 'object') placement.arrange = arrange;
  if (placed && typeof placed === 'object') placement.placed = placed;
  notify('placement');
}

export function setSelected(next) {
  selected = next && typeof next === 'object' ? { ...next } : {};
  notify('selection');
}

/** The session's editor state changed (an editor opened, a pot chosen): listeners redraw. */
export function placementChanged() {
  notify('placement');
}

/** The positions of a computed plan are remembered (sizeOf(entry) → its drawn {W, H}). */
export function rememberDrawnPositions(layout, sizeOf) {
  if (rememberPositions(placement, layout, sizeOf, { relIds: (c, f) => relIds(c, f) })) notify('placement');
}

// ---------------------------------------------------------------- edit actions and history

const editActions = new Map();
let history = createHistory({ limit: HISTORY_LIMIT });
let generation = 0;

/** Changes with every committed plan edit (commit, layout edit, dispatch, undo, redo). */
export function editGeneration() {
  return generation;
}

// What the history captures and restores: the placement records, and the crop
// selection under the address {field: 'selected'}.
const hasOwnKey = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
const editRecords = new Proxy({}, {
  get: (_, k) => (k === 'selected' ? selected : placement[k]),
  set: (_, k, v) => {
    if (k === 'selected') {
      selected = v && typeof v === 'object' ? { ...v } : {};
      notify('selection');
    } else placement[k] = v;
    return true;
  },
  has: (_, k) => k === 'selected' || k in placement,
  deleteProperty: (_, k) => {
    if (k !== 'selected') delete placement[k];
    return true;
  },
  getOwnPropertyDescriptor: (_, k) => (k === 'selected' || hasOwnKey(placement, k)
    ? { value: k === 'selected' ? selected : placement[k], writable: true, enumerable: true, configurable: true }
    : undefined),
});

function setSelectedInEdit(next) {
  selected = next && typeof next === 'object' ? { ...next } : {};
  notify('selection');
}
let batch = null; // { id, type, commit, ids: Set, addresses, before, dirty } while a batch is open

// () => void after the history changed (a step recorded, undone, redone, cleared).
export const historyChanged = createHook('historyChanged');

/**
 * Registers an edit action type:
 *   touches(action, ctx) → the addresses of the records it may change ({field, key})
 *   apply(placement, action, ctx) → {changed, data?, ...}; changes the records in place
 *   commit 'layout' (recompute at once, draw, save) | 'editor' (commit()) | 'save'
 *          | a function run instead
 *   outside {capture() → value, restore(value)}: records of the edit kept outside the
 *          placement state (the bed layout and bed sizes of the layout editor),
 *          captured before and after and restored by undo and redo (not in batches)
 *   undone(data), redone(data)   optional: what the edit did outside the planner's
 *                         records follows an undo or redo of its step (data: what apply
 *                         returned as data); redone returning false takes the redo back
 * ctx = {layout (the plan drawn), env (plannerEnv), setSelected}. Returns a remover.
 */
export function registerEditAction(type, {
  touches, apply, commit = 'layout', outside = null, undone = null, redone = null,
} = {}) {
  if (typeof type !== 'string' || !type) throw new TypeError('registerEditAction: type required');
  if (typeof touches !== 'function' || typeof apply !== 'function') throw new TypeError(`registerEditAction(${type}): touches and apply required`);
  const def = {
    touches,
    apply,
    commit,
    outside: outside && typeof outside.capture === 'function' && typeof outside.restore === 'function' ? outside : null,
    undone,
    redone,
  };
  editActions.set(type, def);
  return () => {
    if (editActions.get(type) === def) editActions.delete(type);
  };
}

function finishEdit(kind) {
  generation += 1;
  if (typeof kind === 'function') return kind();
  if (kind === 'layout') return commitLayoutEdit();
  if (kind === 'editor') return commit({ plants: true });
  requestSave();
  return true;
}

function addressId(a) {
  return a.key === undefined || a.key === null ? a.field : `${a.field}\u0000${a.key}`;
}

/**
 * Applies an edit action through its registered type. With `batch`, the edit is
 * part of a larger one (a brush stroke): the records are captured once before the
 * first edit of the batch and the commit waits for endBatch(). `ctx` may supply
 * {layout, env} (the drawing's); by default the last plan and plannerEnv().
 * Returns the action's result ({changed, ...}).
 */
export function dispatch(action, { batch: batchId = null, ctx = null } = {}) {
  const def = action && editActions.get(action.type);
  if (!def) throw new Error(`unknown edit action: ${action && action.type}`);
  const context = { layout: lastPlan?.layout ?? null, env: null, setSelected: setSelectedInEdit, ...(ctx || {}) };
  if (!context.env) context.env = plannerEnv();
  const addresses = def.touches(action, context) || [];
  if (batchId !== null && batchId !== undefined) {
    if (batch && batch.id !== batchId) endBatch(batch.id);
    if (!batch) batch = { id: batchId, type: action.type, commit: def.commit, ids: new Set(), addresses: [], before: [], dirty: false };
    const fresh = addresses.filter((a) => !batch.ids.has(addressId(a)));
    for (const a of fresh) {
      batch.ids.add(addressId(a));
      batch.addresses.push(a);
    }
    batch.before.push(...captureRecords(editRecords, fresh));
    const result = def.apply(placement, action, context) || { changed: false };
    if (result.changed) {
      // listeners hear of the batch when it ends; until then only its own view redraws
      batch.dirty = true;
      deferSave();
    }
    return result;
  }
  if (batch) endBatch(batch.id);
  const before = captureRecords(editRecords, addresses);
  const outBefore = def.outside ? JSON.stringify(def.outside.capture() ?? null) : null;
  const result = def.apply(placement, action, context) || { changed: false };
  const after = captureRecords(editRecords, addresses);
  const outAfter = def.outside ? JSON.stringify(def.outside.capture() ?? null) : null;
  if (sameRecords(before, after) && outBefore === outAfter) return { ...result, changed: false };
  const outside = def.outside ? { restore: def.outside.restore, before: outBefore, after: outAfter } : null;
  history.record({ type: action.type, commit: def.commit, before, after, outside, data: result.data });
  notify('placement');
  historyChanged.run();
  finishEdit(def.commit);
  return { ...result, changed: true };
}

/**
 * Ends the open batch `id` (the open one without an id): when its edits changed
 * anything, one history step and its commit. Returns whether it committed.
 */
export function endBatch(id = batch?.id) {
  const b = batch;
  if (!b || b.id !== id) return false;
  batch = null;
  if (!b.dirty) return false;
  const after = captureRecords(editRecords, b.addresses);
  if (!sameRecords(b.before, after)) {
    history.record({ type: b.type, commit: b.commit, before: b.before, after });
    historyChanged.run();
  }
  notify('placement');
  finishEdit(b.commit);
  return true;
}

function restoreStep(snaps, reverse) {
  restoreRecords(editRecords, snaps, { reverse });
  // a message about counts that are no longer there would mislead
  for (const s of snaps) if (s.field === 'manual' && s.key !== undefined) delete placement.optMsg[s.key];
}

/** Undoes the last step (not while a batch is open); false when there is none. */
export function undo() {
  if (batch) return false;
  const step = history.undo();
  if (!step) return false;
  restoreStep(step.before, true);
  if (step.outside) step.outside.restore(JSON.parse(step.outside.before));
  const def = editActions.get(step.type);
  if (def?.undone) {
    try {
      def.undone(step.data);
    } catch (err) {
      console.error(`[planner] undo of ${step.type}`, err);
    }
  }
  notify('placement');
  historyChanged.run();
  finishEdit(step.commit);
  return true;
}

/** Redoes the last undone step; false when there is none. */
export function redo() {
  if (batch) return false;
  const step = history.redo();
  if (!step) return false;
  restoreStep(step.after, false);
  if (step.outside) step.outside.restore(JSON.parse(step.outside.after));
  const def = editActions.get(step.type);
  let kept = true;
  if (def?.redone) {
    try {
      kept = def.redone(step.data) !== false;
    } catch (err) {
      console.error(`[planner] redo of ${step.type}`, err);
      kept = false;
    }
  }
  if (!kept) {
    history.undo();
    restoreStep(step.before, true);
    if (step.outside) step.outside.restore(JSON.parse(step.outside.before));
  }
  notify('placement');
  historyChanged.run();
  finishEdit(step.commit);
  return true;
}

/** {type, data} of the step undo() would restore, or null. */
export function lastEdit() {
  const step = batch ? null : history.peek();
  return step ? { type: step.type, data: step.data } : null;
}

export function canUndo() {
  return !batch && history.canUndo();
}

export function canRedo() {
  return !batch && history.canRedo();
}

/** Steps available: {undo, redo}. */
export function historySize() {
  return history.size();
}

export function clearHistory() {
  const had = history.canUndo() || history.canRedo();
  history.clear();
  if (had) historyChanged.run();
}

gardenReplaced.add(() => clearHistory());

// The content and arrangement editors' edits and the reset of remembered positions.
for (const [type, def] of Object.entries(EDITOR_EDITS)) registerEditAction(type, def);
registerEditAction('resetPositions', {
  touches: () => [{ field: 'positions' }],
  apply: (st) => {
    const had = Object.keys(st.positions).length > 0;
    resetPositions(st);
    return { changed: had };
  },
  commit: 'layout',
});

// ---------------------------------------------------------------- commit semantics

/**
 * A committed change (a change event, a button, a dialog): save, schedule the base
 * preview, and let the next plan computation reconcile wanted counts with the plan.
 * `plants`: the change edited an area's plants, so a crop left with fewer plants than
 * before may have its wanted count lowered (a resized area never lowers one).
 */
export function commit({ plants = false } = {}) {
  generation += 1;
  pendingCommit = true;
  if (plants) pendingPlantEdit = true;
  return commitChange();
}

/** A change still being typed: saved with the base preview, nothing committed. */
export function saveAndPreview() {
  return commitChange();
}

/** Plain typing: the document is saved with the planner preview that follows the keystroke. */
export function save() {
  deferSave();
  avRefreshPlannerPreview();
}

/** Marks the change that just happened as committed (change events of the input column). */
export function markCommitted() {
  generation += 1;
  pendingCommit = true;
}

/** Typing started again: what was committed before has been computed or is moot. */
export function markTyping() {
  pendingCommit = false;
  pendingPlantEdit = false;
}

/** The commit flags for the plan computation that is about to run (consumed). */
export function takeCommit() {
  const out = { commit: pendingCommit, afterEdit: pendingAfterEdit, plantEdit: pendingPlantEdit || pendingAfterEdit };
  pendingCommit = false;
  pendingAfterEdit = false;
  pendingPlantEdit = false;
  return out;
}

/**
 * After the planting view changed the placement maps: recompute at once with the
 * edit committed, keep remembered positions, draw and save.
 */
export function commitLayoutEdit() {
  generation += 1;
  pendingCommit = true;
  pendingAfterEdit = true;
  notify('placement');
  const ran = avRefreshPlannerPreview(true);
  if (!ran) {
    pendingCommit = false;
    pendingAfterEdit = false;
    pendingPlantEdit = false;
    requestSave();
  }
  return ran;
}

// ---------------------------------------------------------------- renumbering

function moveKeys(renames) {
  if (!renames.length) return;
  for (const name of [...MAPS, 'optMsg', 'open']) {
    const map = placement[name];
    if (!map || typeof map !== 'object') continue;
    const moved = [];
    for (const [oldKey, newKey] of renames) {
      for (const k of Object.keys(map)) {
        if (k === oldKey || k.startsWith(`${oldKey}#`)) moved.push([k, newKey + k.slice(oldKey.length), map[k]]);
      }
    }
    for (const [k] of moved) delete map[k];
    for (const [, k, v] of moved) map[k] = v;
  }
}

/**
 * Gives raised beds and pot groups the keys a reload gives them (list order from 0)
 * and moves their records along. Returns the renames done.
 */
export function renumberItems(removed = []) {
  const renames = [];
  const beds = [...areas.beds.filter((b) => b && b.kind !== 'ground'), ...areas.beds.filter((b) => b && b.kind === 'ground')];
  const bedsOut = beds.map((b, i) => {
    const key = bedKey(i);
    if (b.key !== key) renames.push([b.key, key]);
    return { ...b, key };
  });
  const potsOut = areas.pots.filter(Boolean).map((p, i) => {
    const key = potKey(i);
    if (p.key !== key) renames.push([p.key, key]);
    return { ...p, key };
  });
  const rename = (k) => renames.find(([a]) => a === k)?.[1] ?? k;
  moveKeys(renames);
  areas = {
    ...areas,
    beds: bedsOut,
    pots: potsOut,
    bedSeq: bedsOut.length,
    potSeq: potsOut.length,
    raisedSel: areas.raisedSel == null ? areas.raisedSel : rename(areas.raisedSel),
    potSel: areas.potSel == null ? areas.potSel : rename(areas.potSel),
  };
  if (renames.length || removed.length) {
    // the history's records name areas by their old keys and render indices
    clearHistory();
    containerKeysRenamed.run({ renames, removed });
  }
  notify('areas', 'placement');
  return renames;
}

// ---------------------------------------------------------------- clearing plants

const PLANNER_AREA_KEY = /^(ground\d+|bed\d+|pot\d+(#\d+)?)$/;

/**
 * Empties the crop selection and the hand-set records of every planner area (site-plan
 * zones keep theirs); remembered positions and the reconciliation's memory go too.
 */
export function clearPlants() {
  selected = {};
  for (const name of [...MAPS, 'optMsg']) {
    const map = placement[name];
    for (const k of Object.keys(map)) if (PLANNER_AREA_KEY.test(k)) delete map[k];
  }
  placement.positions = {};
  placement.positionsSig = '';
  // nothing selected is remembered, so crops ticked next are reconciled as new ones
  qtySeen = {};
  clearHistory();
  notify('selection', 'placement');
}

// ---------------------------------------------------------------- document fields

const OWNER = 'planner';

// Contents of single pots by group key: group → [[index, record]], from one pass over
// the manual map (a group of 1,000 pots is not asked 1,000 times).
function potItemContents() {
  const byGroup = new Map();
  for (const k of Object.keys(placement.manual)) {
    const m = /^(pot\d+)#(\d+)$/.exec(k);
    if (!m) continue;
    if (!byGroup.has(m[1])) byGroup.set(m[1], []);
    byGroup.get(m[1]).push([Number(m[2]), placement.manual[k]]);
  }
  return byGroup;
}

function potRecord(p, items) {
  const out = { shape: p.shape || 'round', material: p.material || 'plastika' };
  for (const f of potDimFields(out.shape)) out[f.f] = dimension(p[f.f]);
  out.c = Math.min(MAX_POTS_PER_GROUP, Math.max(1, Math.floor(dimension(p.c)) || 1));
  out.content = sanitizeManualRecord(placement.manual[p.key]);
  const contents = {};
  for (const [i, rec] of (items.get(p.key) || []).sort((a, b) => a[0] - b[0])) {
    const r = i < out.c ? sanitizeManualRecord(rec) : null;
    if (r) contents[i] = r;
  }
  out.contents = Object.keys(contents).length ? contents : null;
  return out;
}

function bedRecord(b) {
  return {
    kind: 'raised',
    w: dimension(b.w),
    l: dimension(b.l),
    h: dimension(b.h),
    content: sanitizeManualRecord(placement.manual[b.key]),
    arr: sanitizeArrangement(placement.arrange[b.key]),
  };
}

function pickMap(map, re, clean) {
  const out = {};
  for (const [k, v] of Object.entries(map || {})) {
    if (!re.test(k)) continue;
    const c = clean(v);
    if (c) out[k] = c;
  }
  return out;
}

function field(key, gather, apply) {
  registerDocField(key, { owner: OWNER, gather, apply, normalize: PLANNER_NORMALIZERS[key] });
}

// Placement records of a stored document: repaired by placement/, ids that no
// catalogue could hold (longer than MAX_ID) refused.
const storedRecord = (rec) => {
  const r = sanitizeManualRecord(rec);
  if (!r) return null;
  for (const id of Object.keys(r)) if (!isStoredId(id)) delete r[id];
  return Object.keys(r).length ? r : null;
};
const storedArrangement = (arr) => sanitizeArrangement(arr);

/**
 * The repair of every planner field of a stored document: the area fields of
 * areas/stored.js, with the per-area records repaired by placement/ and ids longer
 * than MAX_ID refused.
 */
export const PLANNER_NORMALIZERS = Object.freeze({
  ...AREA_NORMALIZERS,
  beds: (v, raw) => AREA_NORMALIZERS.beds(v, raw).map((b) => ({
    ...b, content: storedRecord(b.content), arr: storedArrangement(b.arr),
  })),
  groundContent: (v, raw) => pickMap(AREA_NORMALIZERS.groundContent(v, raw), /^(ground|z)\d+$/, storedRecord),
  groundArr: (v, raw) => pickMap(AREA_NORMALIZERS.groundArr(v, raw), /^(ground|z)\d+$/, storedArrangement),
  pots: (v, raw) => AREA_NORMALIZERS.pots(v, raw).map((p) => {
    const contents = {};
    for (const [i, rec] of Object.entries(p.contents || {})) {
      const r = storedRecord(rec);
      if (r) contents[i] = r;
    }
    return { ...p, content: storedRecord(p.content), contents: Object.keys(contents).length ? contents : null };
  }),
  positions: (v) => parsePositions(v),
  positionsSig: (v) => (typeof v === 'string' && v.length <= MAX_SIGNATURE ? v : ''),
  placed: (v) => {
    const out = {};
    for (const [k, list] of Object.entries(parsePlaced(v))) out[k] = list.filter((p) => isStoredId(p.id));
    return out;
  },
});

function noteLimit(key, value, max) {
  const over = overLimit(value, max);
  if (over) addLoadNotice({ kind: 'limit', field: key, ...over });
}

/**
 * Registers the planner's plan-document fields. Each stored value is repaired once,
 * by the field's normaliser (areas/stored.js, placement/records.js); loading applies
 * the repaired values in the document's load order (ground controls, bed types,
 * raised beds, ground contents, pots, crops, placement) and writes nothing.
 */
export function registerPlannerFields() {
  for (const key of GROUND_FIELDS) {
    field(key, () => String(areas[key] ?? ''), (value) => {
      if (value !== undefined && value !== null) areas = { ...areas, [key]: String(value) };
    });
  }
  field('bedTypes',
    () => areas.bedTypes.map((bt) => ({ w: dimension(bt?.w), l: dimension(bt?.l), count: quantity(bt?.c) })),
    (value, { raw } = {}) => {
      noteLimit('bedTypes', raw?.bedTypes, MAX_BED_TYPES);
      const list = Array.isArray(value) ? value : [];
      areas = { ...areas, bedTypes: list.map((bt) => ({ w: bt.w, l: bt.l, c: bt.count })) };
    });
  field('beds',
    () => areas.beds.filter((b) => b && b.kind !== 'ground').map(bedRecord),
    (value, { raw } = {}) => {
      noteLimit('beds', raw?.beds, MAX_STORED_BEDS);
      // Loading starts the beds, their records and the counter afresh; the beds
      // are built in one pass (keys bed0, bed1 … in stored order).
      const manual = {};
      const arrange = {};
      const beds = [];
      for (const b of Array.isArray(value) ? value : []) {
        const key = bedKey(beds.length);
        beds.push({ key, kind: 'raised', w: b.w, l: b.l, h: b.h });
        if (b.content) manual[key] = b.content;
        if (b.arr && Array.isArray(b.arr.segs) && b.arr.segs.length) arrange[key] = b.arr;
      }
      placement.manual = manual;
      placement.arrange = arrange;
      areas = { ...areas, beds, bedSeq: beds.length, raisedSel: null };
    });
  field('groundContent',
    () => pickMap(placement.manual, /^(ground|z)\d+$/, sanitizeManualRecord),
    (value) => {
      for (const [k, rec] of Object.entries(value || {})) placement.manual[k] = rec;
    });
  field('groundArr',
    () => pickMap(placement.arrange, /^(ground|z)\d+$/, sanitizeArrangement),
    (value) => {
      for (const [k, arr] of Object.entries(value || {})) placement.arrange[k] = arr;
    });
  field('pots',
    () => {
      const items = potItemContents();
      return areas.pots.filter(Boolean).map((p) => potRecord(p, items));
    },
    (value, { raw } = {}) => {
      noteLimit('pots', raw?.pots, MAX_STORED_POT_GROUPS);
      const most = Math.max(0, ...(Array.isArray(raw?.pots) ? raw.pots.slice(0, MAX_STORED_POT_GROUPS) : [])
        .map((p) => Math.floor(parseNumber(p?.c)) || 0));
      if (most > MAX_POTS_PER_GROUP) addLoadNotice({ kind: 'limit', field: 'pots.c', stored: most, kept: MAX_POTS_PER_GROUP });
      // One pass, as for the beds: keys pot0, pot1 … and the per-pot contents.
      const pots = [];
      for (const p of Array.isArray(value) ? value : []) {
        const key = potKey(pots.length);
        const pot = { key, shape: p.shape, material: p.material, c: p.c };
        for (const f of potDimFields(p.shape)) pot[f.f] = p[f.f];
        pots.push(pot);
        if (p.content) placement.manual[key] = p.content;
        for (const [i, rec] of Object.entries(p.contents || {})) placement.manual[potItemKey(key, i)] = rec;
      }
      areas = { ...areas, pots, potSeq: pots.length, potSel: pots.length ? pots[pots.length - 1].key : null };
    });
  field('crops', () => ({ ...selected }), (value) => {
    selected = { ...(value || {}) };
    qtySeen = null;
  });
  field('positions', () => serializePlacementState(placement).positions, (value) => {
    placement.positions = value || {};
  });
  field('positionsSig', () => placement.positionsSig || '', (value) => {
    placement.positionsSig = value;
  });
  field('placed', () => parsePlaced(placement.placed), (value) => {
    placement.placed = value || {};
  });
}

/** For tests: a fresh state. */
export function _resetPlannerStateForTests() {
  areas = stripMaps(createAreaModel());
  placement = createPlacementState();
  selected = {};
  qtySeen = null;
  pendingCommit = false;
  pendingAfterEdit = false;
  pendingPlantEdit = false;
  history.clear();
  batch = null;
}

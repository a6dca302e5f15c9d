// The planner's live state: the growing areas, the crop selection, the per-area
// placement records and what the plan computation remembers between runs. Views read
// it, turn user events into changes through the functions below, then call commit()
// (or save() for plain typing). Nothing here touches the DOM.
//
//   getAreaModel()        the area model of areas/model.js, with the placement maps
//                         manual / arrange / placed attached (a fresh view object)
//   getPlacement()        the placement state of placement/ (manual, arrange, placed,
//                         positions, positionsSig, optMsg, open, ciKey, ciItems,
//                         brushGridMeta); operations of placement/ change it in place
//   getSelected()         the crop selection {cropId: wanted count}, in selection order
//   lastPlan              the last computed plan { inp, layout } (core/state.js)
//
// Changes:
//   updateAreas(fn)       fn(areaModel) → new area model (a transition of areas/model.js)
//   setSelected(map)      replaces the selection
//   commit({plants})      a committed change: save, then the base preview, and the
//                         next plan computation may reconcile wanted counts; with
//                         plants (an edit of an area's plants) it may also lower them
//   save()                plain typing: save only (the input column schedules previews)
//   commitLayoutEdit()    after an edit of the placement maps in the planting view:
//                         recompute at once (keeping remembered positions), draw, save
//
// Removing a raised bed or a pot group renumbers the remaining items to the keys a
// reload would give them (bed0, bed1 … and pot0, pot1 … in list order) and moves
// every per-area record with its item; containerKeysRenamed tells later features.

import { registerDocField, saveState, readField, addLoadNotice } from '../core/document.js';
import { isStoredId } from '../core/document-model.js';
import { parseNumber } from '../core/numbers.js';
import { currentLang } from '../core/lang.js';
import { findCrop, cropNameRaw, relIds } from '../catalogue/index.js';
import { createHook } from '../core/hooks.js';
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
} from './placement/records.js';
import { dimension, quantity } from './common.js';

export { lastPlan };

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

/** The placement records changed in place (editors, planting view). */
export function placementChanged() {
  notify('placement');
}

// ---------------------------------------------------------------- commit semantics

/**
 * A committed change (a change event, a button, a dialog): save, schedule the base
 * preview, and let the next plan computation reconcile wanted counts with the plan.
 * `plants`: the change edited an area's plants, so a crop left with fewer plants than
 * before may have its wanted count lowered (a resized area never lowers one).
 */
export function commit({ plants = false } = {}) {
  pendingCommit = true;
  if (plants) pendingPlantEdit = true;
  return commitChange();
}

/** A change still being typed: save and schedule the base preview, nothing committed. */
export function saveAndPreview() {
  return commitChange();
}

/** Plain typing: the document is saved; the input column schedules the previews. */
export function save() {
  return saveState();
}

/** Marks the change that just happened as committed (change events of the input column). */
export function markCommitted() {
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
  pendingCommit = true;
  pendingAfterEdit = true;
  notify('placement');
  const ran = avRefreshPlannerPreview(true);
  if (!ran) {
    pendingCommit = false;
    pendingAfterEdit = false;
    pendingPlantEdit = false;
    saveState();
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
  if (renames.length || removed.length) containerKeysRenamed.run({ renames, removed });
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
  groundArr: (v, raw) => pickMap(AREA_NORMALIZERS.groundArr(v, raw), /^ground\d+$/, storedArrangement),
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
    () => pickMap(placement.arrange, /^ground\d+$/, sanitizeArrangement),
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
}

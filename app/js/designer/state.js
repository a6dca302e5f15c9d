// The live site plan: its stored fields, the session's selection and every
// operation of the garden plan tab. Edits of the plan (zones, objects, plot,
// counters) and of zone contents go through the planner's one edit path
// (planner/state.js dispatch), so each is one step of the same undo history as
// the planting view's edits; a pointer gesture is one step. Each committed edit
// saves (coalesced), redraws the tab once, refreshes the planner when the link
// is on and fires sitePlanChanged.
//
//   getSite()             the site (model.js), read only outside this module
//   getSession()          { isoView, dzSel, dzoSel } (never saved)
//   editSite(run, opts)   one undoable edit: run(site) → false when nothing changed
//   replaceSitePlan(plan) a whole plan from a template, suggestion or the guided setup
//
// Zone contents live in the planner's manual map under the zone id (stored in
// groundContent); deleting a zone drops its records there and announces the key
// (containerKeysRenamed), so no later zone inherits its plants.

import { registerDocField, requestSave } from '../core/document.js';
import { documentLoaded, sitePlanChanged, gardenReplaced, planCleared } from '../core/hooks.js';
import { refreshPreview, previewReady } from '../core/shell.js';
import { lastPlan } from '../core/state.js';
import { reportError } from '../core/errors.js';
import {
  dispatch, registerEditAction, getPlacement, containerKeysRenamed, commit as plannerCommit,
} from '../planner/state.js';
import {
  SITE_FIELDS, SITE_NORMALIZERS, createSite, normalizeDesignState, findZone, findObject, contentsAdd, contentsSet,
  prepareSitePlan, zoomStep, wheelStep, PLANT_TYPES,
} from './model.js';

let site = createSite();
const session = { isoView: false, dzSel: null, dzoSel: null };
let redraw = () => {};

export const getSite = () => site;
export const getSession = () => session;

/** The tab's redraw (renderDesign), set by the feature. */
export function setRedraw(fn) {
  redraw = typeof fn === 'function' ? fn : () => {};
}

function safeRedraw() {
  try {
    redraw();
  } catch (err) {
    reportError('renderDesign', err);
  }
}

// ---------------------------------------------------------------- document fields

// The part of the site an undo step restores (the link and the zoom are settings, not edits).
const HISTORY_KEYS = ['designPlot', 'designZones', 'dzSeq', 'designObjects', 'doSeq'];

export function registerSiteFields() {
  for (const key of SITE_FIELDS) {
    registerDocField(key, {
      owner: 'designer',
      normalize: SITE_NORMALIZERS[key],
      gather: () => site[key],
      apply: (value, ctx = {}) => {
        site[key] = value === undefined ? createSite()[key] : value;
        // a field written by another feature (a reset switching the link off) is drawn
        if (ctx.written) {
          normalizeDesignState(site);
          safeRedraw();
          sitePlanChanged.run({ reason: key });
        }
      },
    });
  }
  documentLoaded.add(() => {
    normalizeDesignState(site);
    session.dzSel = null;
    session.dzoSel = null;
    session.isoView = false;
  });
  registerEditAction('sitePlanEdit', {
    touches: (a) => recordAddresses(a.keys || []),
    // the plan itself is kept outside the placement records: captured whole before
    // and after, and put back by undo and redo
    outside: {
      capture: () => Object.fromEntries(HISTORY_KEYS.map((k) => [k, site[k]])),
      restore: (v) => {
        if (!v || typeof v !== 'object') return;
        for (const k of HISTORY_KEYS) if (k in v) site[k] = v[k];
        if (!findZone(site, session.dzSel)) session.dzSel = null;
        if (!findObject(site, session.dzoSel)) session.dzoSel = null;
      },
    },
    apply: (st, a) => {
      const out = a.run(site, st);
      for (const key of a.drop || []) dropRecords(st, key);
      return { changed: out !== false };
    },
    commit: () => committed('plan'),
  });
  registerEditAction('zoneContents', {
    touches: (a) => [{ field: 'manual', key: String(a.key) }],
    apply: (st, a) => {
      const before = JSON.stringify(st.manual[a.key] || {});
      const next = a.next(st.manual[a.key]);
      if (Object.keys(next).length) st.manual[a.key] = next;
      else delete st.manual[a.key];
      return { changed: JSON.stringify(next) !== before };
    },
    commit: () => committed('contents'),
  });
  gardenReplaced.add(() => {
    session.dzSel = null;
    session.dzoSel = null;
  });
}

const RECORD_MAPS = ['manual', 'arrange', 'placed'];
function recordAddresses(keys) {
  return keys.flatMap((key) => RECORD_MAPS.map((field) => ({ field, key: String(key) })));
}

function dropRecords(st, key) {
  for (const name of [...RECORD_MAPS, 'optMsg', 'open', 'ciKey']) {
    if (st[name] && typeof st[name] === 'object') delete st[name][key];
  }
}

// The planner never shows areas that are gone: a new preview while it has an area
// (its own or a linked zone), else its plan is cleared (the planting tab's empty state).
function refreshPlanner() {
  if (previewReady()) refreshPreview();
  else if (lastPlan) planCleared.run();
}

// What every committed change ends in: saved, drawn once, the planner told.
function committed(reason) {
  normalizeDesignState(site);
  if (reason === 'contents' && site.designToPlanner) plannerCommit({ plants: true });
  else {
    requestSave();
    if (site.designToPlanner) refreshPlanner();
  }
  safeRedraw();
  sitePlanChanged.run({ reason });
  return true;
}

// ---------------------------------------------------------------- edits

/**
 * One undoable edit of the site plan: run(site) changes it in place (false: nothing
 * to do). `drop`: zone ids whose planner records go with the edit. Returns whether
 * anything changed (then it was saved and drawn).
 */
export function editSite(run, { drop = [], keys = drop } = {}) {
  const r = dispatch({ type: 'sitePlanEdit', run, drop, keys }, { ctx: { env: {} } });
  if (drop.length && r.changed) containerKeysRenamed.run({ renames: [], removed: [...drop] });
  return r.changed;
}

/** Selects a zone ("z"), an object ("o") or nothing; redraws unless told not to. */
export function select(kind, id, { draw = true } = {}) {
  session.dzSel = kind === 'z' ? id : null;
  session.dzoSel = kind === 'o' ? id : null;
  if (draw) safeRedraw();
}

export const selectedZone = () => findZone(site, session.dzSel);
export const selectedObject = () => findObject(site, session.dzoSel);

/** Creates an item with make(site) → {zone} | {object} | zone | null, selects it, saves, draws. */
export function createItem(make) {
  let made = null;
  editSite((s) => {
    made = make(s);
    if (!made) return false;
    const zone = made.zone || (made.shape ? made : null);
    const object = made.object || (made.kind && !made.shape ? made : null);
    if (zone) select('z', zone.id, { draw: false });
    else if (object) select('o', object.id, { draw: false });
    return true;
  });
  return made;
}

/** Edits the selected zone with fn(zone) → changed. */
export function editSelectedZone(fn) {
  const id = session.dzSel;
  if (!findZone(site, id)) return false;
  return editSite((s) => fn(findZone(s, id)) !== false);
}

/** Edits the selected object with fn(obj) → changed. */
export function editSelectedObject(fn) {
  const id = session.dzoSel;
  if (!findObject(site, id)) return false;
  return editSite((s) => fn(findObject(s, id)) !== false);
}

/** Removes a zone ("z", default) or an object ("o") by id; a zone's planner records go with it. */
export function dzDelId(kind, id) {
  const isObject = kind === 'o';
  const exists = isObject ? findObject(site, id) : findZone(site, id);
  if (!exists) return false;
  if (isObject && session.dzoSel === id) session.dzoSel = null;
  if (!isObject && session.dzSel === id) session.dzSel = null;
  return editSite((s) => {
    const list = isObject ? s.designObjects : s.designZones;
    const i = list.findIndex((x) => x.id === id);
    if (i < 0) return false;
    list.splice(i, 1);
    return true;
  }, { drop: isObject ? [] : [id] });
}

export function dzDelete() {
  return session.dzSel ? dzDelId('z', session.dzSel) : false;
}

export function dzoDelete() {
  return session.dzoSel ? dzDelId('o', session.dzoSel) : false;
}

/** The end of a pointer gesture: the site as it was at its start → one step, one save, one draw. */
export function commitGesture(start) {
  const final = JSON.parse(JSON.stringify(Object.fromEntries(HISTORY_KEYS.map((k) => [k, site[k]]))));
  for (const k of HISTORY_KEYS) site[k] = start[k];
  const changed = editSite((s) => {
    for (const k of HISTORY_KEYS) s[k] = final[k];
    return true;
  });
  if (!changed) safeRedraw();
  return changed;
}

/** The part of the site a gesture may change, copied (its start). */
export function gestureStart() {
  return JSON.parse(JSON.stringify(Object.fromEntries(HISTORY_KEYS.map((k) => [k, site[k]]))));
}

// ---------------------------------------------------------------- settings: zoom and link

/** Zoom step (0: 100 %); saved and drawn, not an undo step. */
export function dzZoom(step) {
  const z = zoomStep(site.designZoom, step);
  if (z !== site.designZoom) {
    site.designZoom = z;
    requestSave();
  }
  safeRedraw();
  return z;
}

/** Ctrl or Meta with the wheel zooms by 10 % a notch; the page's own zoom is suppressed. */
export function dzZoomWheel(e) {
  const step = wheelStep(e);
  if (step === null) return false;
  e.preventDefault?.();
  dzZoom(step);
  return true;
}

/** The link: productive zones feed the planner. */
export function toggleCombine(on) {
  const v = on === true;
  if (site.designToPlanner === v) return false;
  site.designToPlanner = v;
  requestSave();
  refreshPlanner();
  safeRedraw();
  sitePlanChanged.run({ reason: 'link' });
  return true;
}

export function setIsoView(on) {
  session.isoView = on === true;
  safeRedraw();
}

// ---------------------------------------------------------------- zone contents

const plantZone = (id) => {
  const z = findZone(site, id);
  return z && PLANT_TYPES.includes(z.type) ? z : null;
};

function editContents(zoneId, next) {
  if (!plantZone(zoneId)) return false;
  return dispatch({ type: 'zoneContents', key: zoneId, next }, { ctx: { env: {} } }).changed;
}

export const zoneContents = (id) => getPlacement().manual[id] || {};

/** One more plant of a crop in a vegetable or raised-bed zone. */
export function dzAddCrop(zoneId, cropId) {
  if (!cropId) return false;
  return editContents(zoneId, (rec) => contentsAdd(rec, cropId));
}

export function dzCropQty(zoneId, cropId, value) {
  return editContents(zoneId, (rec) => contentsSet(rec, cropId, value));
}

export function dzCropDel(zoneId, cropId) {
  return editContents(zoneId, (rec) => contentsSet(rec, cropId, 0));
}

// ---------------------------------------------------------------- whole plans

/**
 * Replaces the whole site plan with `plan` ({plot, zones, objects, contents and
 * arrangements by zone id, dzSeq, doSeq, designToPlanner?}) as one undoable step:
 * the old zones' planner records go, the new zones' contents and arrangements come.
 * Returns {renames} (zone ids the plan document could not keep, renamed).
 */
export function replaceSitePlan(plan = {}) {
  const prepared = prepareSitePlan(plan, site);
  const oldIds = site.designZones.map((z) => z.id);
  const newIds = prepared.site.designZones.map((z) => z.id);
  const keys = [...new Set([...oldIds, ...newIds])];
  session.dzSel = null;
  session.dzoSel = null;
  editSite((s, st) => {
    for (const id of oldIds) dropRecords(st, id);
    for (const k of HISTORY_KEYS) s[k] = prepared.site[k];
    for (const [id, rec] of Object.entries(prepared.contents)) st.manual[id] = rec;
    for (const [id, arr] of Object.entries(prepared.arrangements)) st.arrange[id] = arr;
    return true;
  }, { keys });
  const removed = oldIds.filter((id) => !newIds.includes(id));
  if (removed.length) containerKeysRenamed.run({ renames: [], removed });
  if (plan.designToPlanner !== undefined) toggleCombine(plan.designToPlanner === true);
  return { renames: prepared.renames };
}

/** For tests: a fresh site and session. */
export function _resetSiteForTests() {
  site = createSite();
  session.isoView = false;
  session.dzSel = null;
  session.dzoSel = null;
}

// Shell operations: committing a change, the two preview cycles, explicit
// plan generation and the output tabs.
//
// The plan engine and its views plug in through registerPlanner(); until
// they do, every cycle stops after reading the inputs.
//
//   registerPlanner({
//     readInputs()          → input record { ground, beds, pots, crops }
//     buildLayout(inp)      → plan record
//     renderLayout(plan)    draws lastPlan into #layoutOut
//     hasCrops(inp), hasArea(inp), hasPreviewArea(inp)   preconditions
//   })
//   registerOutput(slot, (plan) => void)   slots in OUTPUT_ORDER
//   registerDesigner({ renderDesign, zoneArea })   zoneArea(zone) → m²

import { switchTab } from './tabs.js';
import { requestSave, savePending, readField } from './document.js';
import { suppressUpdates, lastPlan, setLastPlan } from './state.js';
import { planComputed } from './hooks.js';
import { showToast } from './toast.js';
import { coreText } from './i18n.js';
import { reportError } from './errors.js';
import { hasCrops as defaultHasCrops, hasPlanArea, hasPreviewArea as defaultHasPreviewArea } from './inputs.js';

export const BASE_PREVIEW_MS = 350;
export const PLANNER_PREVIEW_MS = 90;

// The two messages of the prepare action, in the interface language.
export const needPlantText = (lang) => coreText.t('need_plant', lang);
export const needAreaText = (lang) => coreText.t('need_area', lang);

const zoneLink = () => ({ designToPlanner: readField('designToPlanner'), designZones: readField('designZones') });

const planner = {
  readInputs: () => null,
  hasCrops: defaultHasCrops,
  hasArea: (inp) => hasPlanArea(inp, zoneLink()),
  hasPreviewArea: (inp) => defaultHasPreviewArea(inp, zoneLink()),
  buildLayout: null,
  renderLayout: null,
};

export function registerPlanner(parts = {}) {
  for (const key of Object.keys(planner)) {
    if (typeof parts[key] === 'function') planner[key] = parts[key];
  }
}

// The current input record (the planner's readInputs).
export function readInputs() {
  return planner.readInputs();
}

// Crops and an area exist: generatePlan would compute (no messages).
export function planReady(inp = readInputs()) {
  return !!inp && planner.hasCrops(inp) && planner.hasArea(inp);
}

// An area of any kind exists: the planner preview would compute.
export function previewReady(inp = readInputs()) {
  return !!inp && planner.hasPreviewArea(inp);
}

export const OUTPUT_ORDER = Object.freeze(['calendar', 'water', 'fert', 'care', 'qty', 'diary', 'today']);
const outputs = new Map(OUTPUT_ORDER.map((s) => [s, []]));

export function registerOutput(slot, fn) {
  const list = outputs.get(slot);
  if (!list) throw new Error(`unknown output slot: ${slot}`);
  list.push(fn);
  return () => list.splice(list.indexOf(fn) >>> 0, 1);
}

let designer = null;
let zoneAreaOf = null;
export function registerDesigner({ renderDesign, zoneArea } = {}) {
  designer = typeof renderDesign === 'function' ? renderDesign : null;
  zoneAreaOf = typeof zoneArea === 'function' ? zoneArea : null;
}

/** Whether the site plan's drawing is registered (the status check). */
export function hasDesigner() {
  return !!designer;
}

/** The designer's area of a site-plan zone (m²), or null while no designer is registered. */
export function designZoneArea() {
  return zoneAreaOf;
}

// Redraws the output tabs from lastPlan: calendar, watering, fertilising,
// care, quantities, then the journal and the today dashboard.
export function regenerateOutputs() {
  if (!lastPlan) return false;
  for (const slot of OUTPUT_ORDER) {
    for (const fn of [...outputs.get(slot)]) {
      try {
        fn(lastPlan);
      } catch (err) {
        reportError(`output:${slot}`, err);
      }
    }
  }
  return true;
}

// Redraws the planting view and the outputs of the current plan (language change).
export function redrawPlanViews() {
  if (!lastPlan) return false;
  if (planner.renderLayout) {
    try {
      planner.renderLayout(lastPlan);
    } catch (err) {
      reportError('renderLayout', err);
    }
  }
  return regenerateOutputs();
}

// Computes the plan, stores lastPlan, lets planComputed listeners react
// (positions signature, warnings) and draws. false when no engine is registered.
function computeAndDraw(inp) {
  if (!planner.buildLayout) return false;
  const layout = planner.buildLayout(inp);
  const plan = setLastPlan({ inp, layout });
  planComputed.run(plan);
  if (planner.renderLayout) planner.renderLayout(plan);
  regenerateOutputs();
  return true;
}

function readSafely(where) {
  try {
    return planner.readInputs();
  } catch (err) {
    reportError(where, err);
    return null;
  }
}

// Base cycle: needs crops and an area; recomputes, draws, saves. The active
// tab does not change.
function runBasePreview() {
  const inp = readSafely('refreshPreview');
  if (!inp || !planner.hasCrops(inp) || !planner.hasArea(inp)) return savePendingOnly();
  try {
    if (!computeAndDraw(inp)) return savePendingOnly();
  } catch (err) {
    reportError('refreshPreview', err);
    return savePendingOnly();
  }
  requestSave();
  return true;
}

// A cycle that computed nothing still writes what the change before it left unsaved.
function savePendingOnly() {
  if (savePending()) requestSave();
  return false;
}

// Planner cycle: any area suffices (crops not required), so the beds are
// redrawn while the user is still describing them.
function runPlannerPreview() {
  const inp = readSafely('avRefreshPlannerPreview');
  if (!inp || !planner.hasPreviewArea(inp)) return savePendingOnly();
  try {
    if (!computeAndDraw(inp)) return savePendingOnly();
  } catch (err) {
    reportError('avRefreshPlannerPreview', err);
    return savePendingOnly();
  }
  requestSave();
  return true;
}

let refreshTimer = null;
let plannerTimer = null;

export function refreshPreview(immediate = false) {
  clearTimeout(refreshTimer);
  refreshTimer = null;
  if (immediate) return runBasePreview();
  refreshTimer = setTimeout(() => {
    refreshTimer = null;
    runBasePreview();
  }, BASE_PREVIEW_MS);
  return undefined;
}

export function avRefreshPlannerPreview(immediate = false) {
  clearTimeout(plannerTimer);
  plannerTimer = null;
  if (immediate) return runPlannerPreview();
  plannerTimer = setTimeout(() => {
    plannerTimer = null;
    runPlannerPreview();
  }, PLANNER_PREVIEW_MS);
  return undefined;
}

// After a structural edit of the input column: saved (with the next frame's
// save), then the live preview.
export function commitChange({ preview = true, immediate = false } = {}) {
  if (suppressUpdates) return false;
  requestSave();
  if (preview) refreshPreview(immediate);
  return true;
}

// Explicit generation with messages; switches to the planting tab and brings
// the output column into view. `scroll: false` leaves the page where it is (the
// plan computed at start-up: only the user's own request moves the page).
export function generatePlan({ scroll = true } = {}) {
  const inp = readSafely('generatePlan');
  if (!inp) return false;
  if (!planner.hasCrops(inp)) {
    showToast(needPlantText(), 'warn');
    return false;
  }
  if (!planner.hasArea(inp)) {
    showToast(needAreaText(), 'warn');
    return false;
  }
  try {
    if (!computeAndDraw(inp)) return false;
  } catch (err) {
    reportError('generatePlan', err);
    showToast(`⚠️ ${err?.message || err}`, 'err');
    return false;
  }
  switchTab('layout');
  requestSave();
  if (scroll) document.querySelector('.output-col')?.scrollIntoView({ behavior: 'smooth', block: 'start' });
  return true;
}

// The designer's drawing again (its model changed outside the tab: labels after a language change).
export function redrawDesign() {
  if (!designer) return false;
  try {
    designer();
  } catch (err) {
    reportError('renderDesign', err);
  }
  return true;
}

// The garden-plan tab, then the designer's drawing.
export function openDesigner() {
  switchTab('design');
  if (!designer) return false;
  try {
    designer();
  } catch (err) {
    reportError('renderDesign', err);
  }
  return true;
}

// planner: the growing areas card, the plan computation and its place in the shell.
//
// register(): the planner's document fields (state.js), the planner parts of the
// shell (readInputs, buildLayout, renderLayout) and the card's actions.
// start(): mounts the areas card and follows the input column to tell committed
// changes (change events) from typing (input events).
//
// buildLayout runs the distribution of layout/layout.js with the placement helpers and the
// per-area maps; wanted counts are reconciled with the plan only when the change that
// led to the computation was committed (see state.js), and lowered only after an edit of
// plants, never because an area shrank (layout/reconcile.js). The planting view replaces
// the plain drawing of areas/summary-view.js through setLayoutRenderer().
//
// Adding or removing an area is a click, not an input event of the column, so its
// action schedules the planner preview itself: empty areas are drawn at once, before
// any crop is chosen. Removing the last area clears the plan (planCleared): nothing is
// left to draw, and the drawing must not keep the removed areas.

import { registerPlanner, avRefreshPlannerPreview, previewReady, designZoneArea } from '../core/shell.js';
import { registerAction } from '../core/actions.js';
import { languageApplied, planCleared } from '../core/hooks.js';
import { readField } from '../core/document.js';
import { suppressUpdates, setLastPlan, lastPlan } from '../core/state.js';
import { showToast } from '../core/toast.js';
import { currentLang } from '../core/lang.js';
import { reportError } from '../core/errors.js';
import { findCrop, cropNameRaw } from '../catalogue/index.js';
import { computePlan, layoutSignature, plantedTotals } from './layout/layout.js';
import { arrangePlants, placementMetrics, potPlantDims, plantVisualRadius } from './placement/arrangement.js';
import { applyPlanSignature } from './placement/records.js';
import { toggleContent } from './placement/editors.js';
import {
  addBed, removeBed, addPot, removePot, addBedType, removeBedType, unknownSelection,
} from './areas/model.js';
import {
  registerPlannerFields, currentInputs, getPlacement, getSelected, setSelected, setPlacementMaps,
  getQtySeen, setQtySeen, takeCommit, markCommitted, markTyping, updateAreas, renumberItems,
  commit, placementChanged, plannerChanged, groundSpatial,
} from './state.js';
import { mountAreasCard } from './areas/card-view.js';
import { renderLayoutSummary, clearLayout } from './areas/summary-view.js';

/** The placement helpers handed to the plan computation. */
export const PLACEMENT_HELPERS = Object.freeze({ arrangePlants, placementMetrics, potPlantDims, plantVisualRadius });

let layoutRenderer = renderLayoutSummary;
let overEdgeSource = null;

/**
 * Growth over the edge as an input of the plan computation: fn() → {"key|cropId": true}
 * (or (key, cropId) → bool) of the crops counted with their reduced footprint.
 */
export function setOverEdgeSource(fn) {
  overEdgeSource = typeof fn === 'function' ? fn : null;
}

/** The planting view draws lastPlan through fn(plan) from now on (null: the plain drawing). */
export function setLayoutRenderer(fn) {
  layoutRenderer = typeof fn === 'function' ? fn : renderLayoutSummary;
}

// Selected crops unknown to the catalogue are looked for only once every catalogue
// layer is in place, that is after start-up has applied the stored document.
let catalogueComplete = false;
let unknownNamed = false;

/**
 * The input record. Selected ids without a catalogue record are kept (selection and
 * stored document) but planned for nothing; the first read that finds any names them
 * once per start.
 */
export function plannerReadInputs() {
  if (catalogueComplete && !suppressUpdates && !unknownNamed) {
    const { unknown, message } = unknownSelection(getSelected(), findCrop, currentLang());
    if (unknown.length) {
      unknownNamed = true;
      showToast(message, 'warn');
    }
  }
  return currentInputs();
}

// Plants per crop in the last plan computed for a committed change (or the first plan):
// what "before the change" means for the next committed one. Typing previews do not
// count, or a plot narrowed while typing would already be the state before the change.
let plantedBaseline = null;

/** The plan record of an input record (see the header for reconciliation). */
export function plannerBuildLayout(inp) {
  const { commit: committed, afterEdit, plantEdit } = takeCommit();
  const st = getPlacement();
  const lang = currentLang();
  const res = computePlan(inp, findCrop, {
    manual: st.manual,
    arrange: st.arrange,
    placed: st.placed,
    placement: PLACEMENT_HELPERS,
    designToPlanner: readField('designToPlanner') === true,
    designZones: readField('designZones'),
    zoneArea: designZoneArea() || undefined,
    groundSpatial: groundSpatial(),
    overEdge: overEdgeSource ? overEdgeSource() : null,
    lang,
    commit: committed,
    plantEdit,
    plantedBefore: committed ? plantedBaseline : null,
    selected: getSelected(),
    qtySeen: getQtySeen(),
    cropName: (c, l) => cropNameRaw(c, l),
  });
  setQtySeen(res.qtySeen);
  if (committed || !plantedBaseline) plantedBaseline = plantedTotals(res.layout);
  const rec = res.reconciliation;
  if (rec && (rec.changed || rec.selectionChanged)) {
    setPlacementMaps(rec);
    setSelected(rec.selected);
  }
  for (const m of rec?.messages || []) showToast(m.text, m.tone === 'warn' ? 'warn' : 'ok');
  if (res.error) reportError('reconcile', res.error);
  applyPlanSignature(st, layoutSignature(res.layout), { afterEdit });
  return res.layout;
}

function keyOf(el) {
  return el?.dataset?.key || '';
}

// An area added or removed: committed, and the planner preview draws it even before
// any crop is chosen; without any area left the plan is cleared.
function commitAreas() {
  commit();
  if (previewReady()) avRefreshPlannerPreview();
  else if (lastPlan) planCleared.run();
}

function registerActions() {
  registerAction('addBedType', () => {
    updateAreas((m) => addBedType(m));
    commitAreas();
  });
  registerAction('removeBedType', (el) => {
    const index = Number(el?.dataset.index);
    if (!Number.isInteger(index)) return;
    updateAreas((m) => removeBedType(m, index));
    commitAreas();
  });
  registerAction('addBed', () => {
    updateAreas((m) => addBed(m));
    commitAreas();
  });
  registerAction('removeBed', (el) => {
    const key = keyOf(el);
    if (!key) return;
    updateAreas((m) => removeBed(m, key));
    renumberItems([key]);
    commitAreas();
  });
  registerAction('addPot', () => {
    updateAreas((m) => addPot(m));
    commitAreas();
  });
  registerAction('removePot', (el) => {
    const key = keyOf(el);
    if (!key) return;
    updateAreas((m) => removePot(m, key));
    renumberItems([key]);
    commitAreas();
  });
  registerAction('toggleContent', (el) => {
    const key = keyOf(el);
    if (!key) return;
    toggleContent(getPlacement(), key);
    placementChanged();
  });
}

let card = null;

export const plannerFeature = {
  name: 'planner',
  register() {
    registerPlannerFields();
    registerPlanner({
      readInputs: plannerReadInputs,
      buildLayout: plannerBuildLayout,
      renderLayout: (plan) => layoutRenderer(plan),
    });
    registerActions();
    languageApplied.add(() => card?.update());
  },
  start() {
    catalogueComplete = true;
    const host = document.getElementById('areasHost');
    if (host) card = mountAreasCard(host);
    plannerChanged.add(() => card?.update());
    planCleared.add(() => {
      plantedBaseline = null;
      setLastPlan(null);
      clearLayout();
    });
    const col = document.querySelector('.input-col');
    col?.addEventListener('input', markTyping);
    col?.addEventListener('change', markCommitted);
  },
};

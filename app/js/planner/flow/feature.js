// planner-flow: the planner action under the crop card, the reset section at the top
// of the areas card and the way back to automatic filling of one area.
//
//   plannerRun()                the action button: says what is missing (and brings it
//                               into view) or prepares the overview; a listener of
//                               plannerRunRequested (core/hooks.js) may take it over
//   plannerFocusPlants() / plannerFocusAction()
//   plannerReset(kind, {ask})   asks, then clears what reset.js says for the kind,
//                               discards the plan and remembered positions, saves
//                               and tells plannerResetDone (the activity log)
//   plannerAutoFill(key, {ask}) asks, then drops the area's free list, counts,
//                               arrangement and remembered positions in one edit of
//                               the planner's edit path (undone by Ctrl+Z)
//
// The status and the list of hand-arranged areas follow plannerChanged, the plan
// drawing and languageApplied; nothing polls.

import { registerAction } from '../../core/actions.js';
import {
  languageApplied, planCleared, planComputed, designRendered, plannerResetDone, plannerRunRequested,
} from '../../core/hooks.js';
import { readField, writeField, saveState, savedTagText } from '../../core/document.js';
import { generatePlan, avRefreshPlannerPreview } from '../../core/shell.js';
import { switchTab } from '../../core/tabs.js';
import { showToast } from '../../core/toast.js';
import { currentLang } from '../../core/lang.js';
import { reportError } from '../../core/errors.js';
import { lastPlan } from '../../core/state.js';
import { areaLabel } from '../areas/model.js';
import { renderOrder } from '../placement/cells.js';
import { areaAddresses } from '../placement/records.js';
import {
  getAreaModel, getPlacement, getSelected, updateAreas, clearPlants, renumberItems, clearHistory, commit, currentInputs,
  plannerChanged, registerEditAction, dispatch,
} from '../state.js';
import { registerBedInfoSection } from '../planting/area-dialog-view.js';
import { av11041ToggleSetup } from '../planting/workspace-view.js';
import {
  RESET_KINDS, resetAreaModel, resetWouldChange, handArrangedKeys, isHandArranged, actionStatus,
} from './reset.js';
import { FLOW_TEXT, RESET_TEXT } from './messages.js';
import { renderActionStatus, renderResetSection, autoFillTemplate } from './flow-view.js';

/** How long the reset section's status line stays. */
export const RESET_STATUS_MS = 6000;
/** The focus follows the smooth scroll that brings a control into view. */
const FOCUS_DELAY_MS = 350;

const hasOwn = (o, k) => !!o && Object.prototype.hasOwnProperty.call(o, k);
const defaultAsk = (q) => globalThis.confirm?.(q);

function askSafely(ask, question, where) {
  try {
    return !!ask(question);
  } catch (err) {
    reportError(where, err);
    return false;
  }
}

const link = () => ({ designToPlanner: readField('designToPlanner') === true, designZones: readField('designZones') || [] });

// ---------------------------------------------------------------- status and section

let statusMessage = '';
let statusTimer = null;

/** The areas of the last plan in plan order, those of `keep` only: [{key, ci, label}]. */
function planAreas(keep = () => true) {
  const layout = lastPlan?.layout;
  if (!layout) return [];
  const lang = currentLang();
  const groundBeds = (layout.containers || []).filter((c) => c && c.grid).length;
  return renderOrder(layout).filter((e) => e.key && keep(e.key))
    .map((e) => ({ key: e.key, ci: e.ci, label: areaLabel(e.rec, lang, groundBeds) }));
}

// Labels only for the areas listed (a garden may have thousands of areas).
function handAreas() {
  const layout = lastPlan?.layout;
  if (!layout) return [];
  const keys = new Set(handArrangedKeys(getAreaModel(), renderOrder(layout).map((e) => e.key)));
  return keys.size ? planAreas((k) => keys.has(k)) : [];
}

export function refreshFlow() {
  const lang = currentLang();
  try {
    renderActionStatus(actionStatus(currentInputs(), link()), lang);
    renderResetSection({ hand: handAreas(), message: statusMessage }, lang);
  } catch (err) {
    reportError('plannerFlow', err);
  }
}

function showStatus(text) {
  statusMessage = text;
  clearTimeout(statusTimer);
  const mine = text;
  statusTimer = setTimeout(() => {
    if (statusMessage === mine) {
      statusMessage = '';
      refreshFlow();
    }
  }, RESET_STATUS_MS);
  refreshFlow();
}

// ---------------------------------------------------------------- focus

function focusLater(el) {
  if (!el) return false;
  if (typeof el.checkVisibility === 'function' && !el.checkVisibility()) av11041ToggleSetup();
  el.scrollIntoView({ behavior: 'smooth', block: 'center' });
  setTimeout(() => el.focus({ preventScroll: true }), FOCUS_DELAY_MS);
  return true;
}

export function plannerFocusPlants() {
  switchTab('layout');
  return focusLater(document.getElementById('cropSearch'));
}

export function plannerFocusAction() {
  return focusLater(document.getElementById('plannerActionButton'));
}

// ---------------------------------------------------------------- the action

export function plannerRun() {
  const request = { handled: false };
  plannerRunRequested.run(request);
  if (request.handled) return false;
  const status = actionStatus(currentInputs(), link());
  if (!status.areas) {
    showToast(FLOW_TEXT.t('needAreas'), 'warn');
    plannerFocusAction();
    return false;
  }
  if (!status.plants) {
    showToast(FLOW_TEXT.t('needPlants'), 'warn');
    plannerFocusPlants();
    return false;
  }
  if (!generatePlan()) return false;
  showToast(FLOW_TEXT.t('done'), 'ok');
  return true;
}

// ---------------------------------------------------------------- resets

/**
 * Asks, then empties the planting side of `kind` (see reset.js). A cancelled
 * question, an unknown kind or nothing to clear changes nothing (and asks nothing).
 * Returns whether it reset.
 */
export function plannerReset(kind, { ask = defaultAsk } = {}) {
  if (!RESET_KINDS.includes(kind)) return false;
  if (!resetWouldChange(getAreaModel(), kind, { selected: getSelected(), linked: link().designToPlanner })) return false;
  if (!askSafely(ask, RESET_TEXT.t(`${kind}Confirm`), 'plannerReset')) return false;
  const before = getAreaModel();
  const out = resetAreaModel(before, kind);
  updateAreas(() => out.model);
  if (out.renumber) renumberItems();
  if (out.clearSelection) clearPlants();
  const st = getPlacement();
  st.positions = {};
  st.positionsSig = '';
  for (const map of [st.optMsg, st.open]) {
    for (const k of Object.keys(map || {})) if (!hasOwn(st.manual, k) && !hasOwn(st.arrange, k)) delete map[k];
  }
  // the history names areas that may be gone and render indices that moved
  clearHistory();
  if (out.linkOff) writeField('designToPlanner', false);
  planCleared.run();
  commit();
  const result = saveState();
  avRefreshPlannerPreview();
  const saved = !!result?.ok;
  if (saved) {
    const done = RESET_TEXT.t(`${kind}Done`);
    showStatus(`✓ ${done}`);
    showToast(done, 'ok');
  } else {
    showStatus(savedTagText(result || { ok: false }));
  }
  plannerResetDone.run({ kind, saved });
  return true;
}

// ---------------------------------------------------------------- back to automatic filling

registerEditAction('autoFill', {
  touches: (a) => areaAddresses(a.key, a.ci),
  apply: (st, a) => {
    let changed = false;
    for (const f of ['placed', 'manual', 'arrange']) {
      if (hasOwn(st[f], a.key)) {
        delete st[f][a.key];
        changed = true;
      }
    }
    const ci = a.ci === null || a.ci === undefined ? null : String(a.ci);
    if (ci !== null && hasOwn(st.positions, ci)) {
      delete st.positions[ci];
      changed = true;
    }
    if (st.optMsg) delete st.optMsg[a.key];
    return { changed };
  },
  commit: 'layout',
});

/** Asks, then gives area `key` back to automatic filling (one undoable edit). */
export function plannerAutoFill(key, { ask = defaultAsk } = {}) {
  const area = planAreas((k) => k === key)[0];
  if (!area || !isHandArranged(getAreaModel(), key)) return false;
  if (!askSafely(ask, RESET_TEXT.tf('autoConfirm', { area: area.label }), 'plannerAutoFill')) return false;
  const r = dispatch({ type: 'autoFill', key, ci: area.ci });
  if (!r.changed) return false;
  showToast(RESET_TEXT.tf('autoDone', { area: area.label }), 'ok');
  return true;
}

// ---------------------------------------------------------------- feature

export const plannerFlowFeature = {
  name: 'planner-flow',
  register() {
    registerAction('plannerRun', () => plannerRun());
    registerAction('plannerReset', (el) => plannerReset(el?.dataset.kind));
    registerAction('plannerResetPlants', () => plannerReset('plants'));
    registerAction('plannerAutoFill', (el) => plannerAutoFill(el?.dataset.key));
    registerAction('plannerFocusPlants', () => plannerFocusPlants());
    registerAction('plannerFocusAction', () => plannerFocusAction());
    registerBedInfoSection('editor', (d, lang) => (d && isHandArranged(getAreaModel(), d.key) ? autoFillTemplate(d.key, lang) : null));
    languageApplied.add(() => refreshFlow());
  },
  start() {
    refreshFlow();
    plannerChanged.add(() => refreshFlow());
    planComputed.add(() => queueMicrotask(refreshFlow));
    planCleared.add(() => refreshFlow());
    designRendered.add(() => refreshFlow());
  },
};

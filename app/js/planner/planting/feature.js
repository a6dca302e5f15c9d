// planting-view: the drawing of the plan in the planting panel with its editing,
// the workspace form of the page and the area dialog.
//
// register(): the document fields `layoutZoom` and `plannerBrush`, the planting
// view as the planner's layout renderer, its edit actions (planting/edit.js), the
// remembering of positions when a plan is computed, and the actions its markup names.
// start(): the setup toggle, the pointer handling, Escape and the undo keys, and the
// redraws that follow the view's own state, the history, the language and the
// crop selection.

import { registerDocField } from '../../core/document.js';
import { registerAction } from '../../core/actions.js';
import { languageApplied, planComputed } from '../../core/hooks.js';
import { relationsVisibilityChanged } from '../../core/relations.js';
import { setLayoutRenderer } from '../feature.js';
import {
  plannerChanged, registerEditAction, rememberDrawnPositions, historyChanged, getPlacement,
} from '../state.js';
import { PLANTING_EDITS } from './edit.js';
import { groundGeometry, areaDrawSize, drawPlan } from './geometry.js';
import { renderOrder } from '../placement/cells.js';
import {
  getLayoutZoom, setLayoutZoom, getPlannerBrush, setPlannerBrush, normalizeBrush, viewStateChanged,
} from './state.js';
import { validZoom } from './pointer.js';
import {
  renderPlantingView, redrawView, plantingViewDrawn, plantCount,
} from './drawing-view.js';
import { initDrag } from './interact-view.js';
import { showBedInfo, refreshBedInfo } from './area-dialog-view.js';
import {
  enterWorkspace, isWorkspace, mountSetupToggle, refreshSetupToggle, refreshPicker, bindWorkspaceKeys,
  zoomLayout, resetPositions, avOpenPlantPicker, avClosePlantPicker, av187ToggleSingleDelete, avStartErase,
  avFinishBrush, avOpenSettings, avCloseSettings, av11041ToggleSetup, plannerUndo, plannerRedo, refreshUndoButtons,
} from './workspace-view.js';

const OWNER = 'planting-view';

/** The planner's layout renderer: the workspace form once a plan exists, then the drawing. */
export function renderLayout(plan) {
  if (plan && plan.layout) enterWorkspace();
  return renderPlantingView(plan, { workspace: isWorkspace() });
}

/**
 * Part of every plan computation: the positions each area is drawn with are
 * remembered (at the size the planting view draws it), so drawing only reads them.
 */
export function rememberPlanPositions(plan) {
  const layout = plan && plan.layout;
  if (!layout) return;
  const ground = groundGeometry(layout, true);
  const st = getPlacement();
  const drawn = new Set(drawPlan(renderOrder(layout), (e) => plantCount(e.rec, st)).filter((d) => d.draw).map((d) => d.entry.ci));
  rememberDrawnPositions(layout, (entry) => (drawn.has(entry.ci) ? areaDrawSize(entry, ground, true) : null));
}

function registerActions() {
  registerAction('plannerUndo', () => plannerUndo());
  registerAction('plannerRedo', () => plannerRedo());
  registerAction('zoomLayout', (el) => zoomLayout(Number(el?.dataset.d)));
  registerAction('resetPositions', () => resetPositions());
  registerAction('showBedInfo', (el) => showBedInfo(el?.dataset.key));
  registerAction('avOpenPlantPicker', (el) => avOpenPlantPicker(el?.dataset.mode || 'brush'));
  registerAction('avClosePlantPicker', () => avClosePlantPicker());
  registerAction('av187ToggleSingleDelete', () => av187ToggleSingleDelete());
  registerAction('avStartErase', () => avStartErase());
  registerAction('avFinishBrush', () => avFinishBrush());
  registerAction('avOpenSettings', () => avOpenSettings());
  registerAction('avCloseSettings', () => avCloseSettings());
  registerAction('av11041ToggleSetup', () => av11041ToggleSetup());
}

export const plantingViewFeature = {
  name: 'planting-view',
  register() {
    registerDocField('layoutZoom', { owner: OWNER, gather: () => getLayoutZoom(), apply: (v) => setLayoutZoom(validZoom(v)) });
    registerDocField('plannerBrush', {
      owner: OWNER,
      gather: () => getPlannerBrush(),
      apply: (v) => setPlannerBrush(normalizeBrush(v)),
    });
    setLayoutRenderer(renderLayout);
    for (const [type, def] of Object.entries(PLANTING_EDITS)) registerEditAction(type, def);
    planComputed.add(rememberPlanPositions);
    registerActions();
  },
  start() {
    mountSetupToggle();
    initDrag();
    bindWorkspaceKeys();
    viewStateChanged.add(() => redrawView());
    relationsVisibilityChanged.add(() => redrawView());
    historyChanged.add(() => refreshUndoButtons());
    plantingViewDrawn.add(() => refreshBedInfo());
    languageApplied.add(() => {
      refreshSetupToggle();
      refreshPicker();
    });
    plannerChanged.add((parts) => {
      if (parts.includes('selection')) refreshPicker();
    });
  },
};

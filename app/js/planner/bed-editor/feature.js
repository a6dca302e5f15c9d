// bed-editor: the physical bed layout editor, opened from the planting view's
// toolbar, drawn in place of the drawing stage.
//
// register(): the document fields `avGroundSpatial` (the ground-bed layout plan
// generation applies while its signature holds) and `avRaisedSpatial` (where the
// other beds stand), repaired by model.js; the toolbar buttons in the workspace
// slots `bedEditor` and `restoreGrid`; the stage renderer; the edit action
// 'bedLayout'; the actions av1633ToggleEditor, av1634EditorZoom, avPlannerResetLayout.
//
//   av1633ToggleEditor()      opens (needs a plan with an area) or closes: closing
//                             saves and recomputes the plan at once
//   av1634EditorZoom(step)    ±0.2, or 'fit'
//   avPlannerResetLayout()    the automatic division again, raised positions forgotten
//   av1633RefreshEditorLanguage()  redraws the open editor
//
// Every release of a drag is one dispatched edit ('bedLayout') of the planner's edit
// path: the ground layout, the raised positions and the raised beds' sizes (written
// into their inputs) are captured before and after, so Ctrl+Z undoes it. While the
// editor is open an edit is only saved; the plan follows when the editor closes (or,
// closed, at once).

import { html } from '../../../vendor/lit-html/lit-html.js';
import { registerDocField, requestSave } from '../../core/document.js';
import { registerAction } from '../../core/actions.js';
import { languageApplied, plannerResetDone } from '../../core/hooks.js';
import { avRefreshPlannerPreview } from '../../core/shell.js';
import { showToast } from '../../core/toast.js';
import { currentLang } from '../../core/lang.js';
import { reportError } from '../../core/errors.js';
import { lastPlan } from '../../core/state.js';
import { groundSignature } from '../layout/layout.js';
import { updateBed } from '../areas/model.js';
import {
  getAreaModel, getPlacement, updateAreas, currentInputs, registerEditAction, dispatch, commit, containerKeysRenamed,
} from '../state.js';
import { isBedEditorOpen, setBedEditorOpen } from '../planting/state.js';
import { setStageRenderer, plantingViewDrawn } from '../planting/drawing-view.js';
import { registerWorkspaceTool } from '../planting/workspace-view.js';
import {
  buildEditorState, editorRecords, emptyGroundLayout, normalizeGroundSpatial, normalizeRaisedSpatial,
  renameRaisedSpatial, stepZoom, fitZoom, keepCentre,
} from './model.js';
import { editorHostTemplate, drawEditor, bindEditor } from './editor-view.js';
import { BED_EDITOR_TEXT } from './messages.js';

const OWNER = 'bed-editor';
export const BODY_CLASS = 'av-planner-bed-edit';
const t = (k, lang) => BED_EDITOR_TEXT.t(k, lang);

let groundLayout = { active: false, beds: {} };
let raisedSpatial = {};
let ed = null; // {state, zoom, selected, drag, placed, touched} while open

export const getGroundLayout = () => groundLayout;
export const getRaisedSpatial = () => raisedSpatial;
export const editorSession = () => ed;

// ---------------------------------------------------------------- the edit

function bedSizes() {
  const out = {};
  for (const b of getAreaModel().beds || []) if (b && typeof b.key === 'string') out[b.key] = { w: b.w, l: b.l };
  return out;
}

function setSizes(sizes) {
  updateAreas((m) => {
    let next = m;
    for (const [key, s] of Object.entries(sizes || {})) {
      const bed = (next.beds || []).find((b) => b && b.key === key);
      if (bed && (String(bed.w) !== String(s.w) || String(bed.l) !== String(s.l))) next = updateBed(next, key, { w: s.w, l: s.l });
    }
    return next;
  });
}

function rebuild() {
  if (!ed || !lastPlan?.layout) return;
  ed.state = buildEditorState(lastPlan.layout, { ground: groundLayout, raised: raisedSpatial });
  ed.placed = getPlacement().placed;
  if (!ed.state.beds.some((b) => b.key === ed.selected)) ed.selected = null;
  redraw();
}

// Open: saved only (the plan follows on closing); closed: the plan follows now.
function afterLayoutEdit() {
  if (isBedEditorOpen()) {
    requestSave();
    return true;
  }
  return commit();
}

registerEditAction('bedLayout', {
  touches: () => [],
  apply: (_st, a) => {
    if (a.ground) groundLayout = a.ground;
    if (a.raised) raisedSpatial = a.raised;
    if (a.sizes) setSizes(a.sizes);
    return { changed: true };
  },
  outside: {
    capture: () => ({ ground: groundLayout, raised: raisedSpatial, sizes: bedSizes() }),
    restore: (v) => {
      groundLayout = v?.ground || { active: false, beds: {} };
      raisedSpatial = v?.raised || {};
      setSizes(v?.sizes);
      rebuild();
    },
  },
  commit: afterLayoutEdit,
});

const differs = (a, b) => Math.abs((Number(a) || 0) - (Number(b) || 0)) > 0.05;

// Whether a ground bed of the editor stands elsewhere than the plan put it.
function groundMoved(state) {
  return state.beds.some((b) => b.kind === 'ground' && b.rec?.grid
    && ['x', 'y', 'w', 'l', 'rot'].some((f) => differs(b[f], b.rec.grid[f])));
}

/**
 * Saves the editor state: one edit of the ground layout, the positions and the
 * raised beds' sizes. The ground layout is written when a ground bed was moved or
 * a layout was stored before (saving re-activates it under the current division);
 * a look at the editor without moving a ground bed leaves the automatic division.
 */
export function saveEditor() {
  if (!ed) return false;
  const recs = editorRecords(ed.state, groundSignature(currentInputs().ground));
  const sizes = {};
  for (const s of recs.sizes) sizes[s.key] = { w: s.w, l: s.l };
  // every bed that is not a ground bed is in the editor: positions of keys no bed has any more go
  const raised = recs.raised;
  const stored = Object.keys(groundLayout.beds || {}).length > 0;
  const writeGround = Object.keys(recs.ground.beds).length > 0 && (stored || groundMoved(ed.state));
  const ground = writeGround ? recs.ground : groundLayout;
  return dispatch({ type: 'bedLayout', ground, raised, sizes }).changed;
}

// ---------------------------------------------------------------- open, close, zoom

function redraw() {
  if (!ed) return;
  drawEditor(ed, currentLang());
  bindEditor({
    getEd: () => ed,
    redraw: () => drawEditor(ed, currentLang()),
    onRelease: (moved) => {
      if (moved) {
        ed.touched = true;
        saveEditor();
      }
      drawEditor(ed, currentLang());
    },
    onZoom: (step) => av1634EditorZoom(step),
  });
}

export function av1633ToggleEditor() {
  if (ed) return closeEditor();
  if (!lastPlan) avRefreshPlannerPreview(true);
  const layout = lastPlan?.layout;
  if (!layout) {
    showToast(t('noPlan'), 'warn');
    return false;
  }
  const state = buildEditorState(layout, { ground: groundLayout, raised: raisedSpatial });
  if (!state.beds.length) return false;
  ed = { state, zoom: 1, selected: null, drag: null, placed: getPlacement().placed };
  document.body.classList.add(BODY_CLASS);
  if (!setBedEditorOpen(true)) redraw();
  return true;
}

// Closing saves what was edited, and re-activates a stored ground layout under the
// current division; a look without a change records no step.
function closeEditor() {
  if (!ed) return false;
  ed.drag = null;
  if (ed.touched || Object.keys(groundLayout.beds || {}).length) saveEditor();
  ed = null;
  document.body.classList.remove(BODY_CLASS);
  setBedEditorOpen(false);
  avRefreshPlannerPreview(true);
  return true;
}

function discardEditor() {
  ed = null;
  document.body.classList.remove(BODY_CLASS);
  setBedEditorOpen(false);
}

export function av1634EditorZoom(step) {
  if (!ed) return false;
  const canvas = document.getElementById('avBedEditorCanvas');
  const old = ed.zoom;
  if (step === 'fit') {
    ed.zoom = fitZoom(canvas?.clientWidth || 800, canvas?.clientHeight || 500, ed.state.W, ed.state.H);
    redraw();
    return true;
  }
  ed.zoom = stepZoom(old, Number(step));
  if (ed.zoom === old) return false;
  const sx = canvas ? keepCentre(canvas.scrollLeft, canvas.clientWidth, old, ed.zoom) : 0;
  const sy = canvas ? keepCentre(canvas.scrollTop, canvas.clientHeight, old, ed.zoom) : 0;
  redraw();
  if (canvas) {
    canvas.scrollLeft = sx;
    canvas.scrollTop = sy;
  }
  return true;
}

export function avPlannerResetLayout() {
  if (ed) {
    ed.selected = null;
    ed.drag = null;
  }
  dispatch({ type: 'bedLayout', ground: emptyGroundLayout(), raised: {} });
  avRefreshPlannerPreview(true);
  rebuild();
  return true;
}

export function av1633RefreshEditorLanguage() {
  if (ed) redraw();
}

// ---------------------------------------------------------------- toolbar

function editorButton(lang) {
  const open = isBedEditorOpen();
  return html`<button type="button" class="av-tb-btn av-tb-bed-editor ${open ? 'on' : ''}" data-tool="bedEditor"
    data-action="av1633ToggleEditor" aria-pressed=${open ? 'true' : 'false'} title=${t('editTitle', lang)}>${open ? t('finish', lang) : t('edit', lang)}</button>`;
}

function resetButton(lang) {
  return html`<button type="button" class="av-tb-btn av-tb-restore-grid" data-tool="restoreGrid"
    data-action="avPlannerResetLayout" title=${t('resetTitle', lang)}>${t('reset', lang)}</button>`;
}

// ---------------------------------------------------------------- feature

export const bedEditorFeature = {
  name: 'bed-editor',
  register() {
    registerDocField('avGroundSpatial', {
      owner: OWNER,
      gather: () => groundLayout,
      apply: (v) => {
        groundLayout = normalizeGroundSpatial(v);
      },
      normalize: (v) => normalizeGroundSpatial(v),
    });
    registerDocField('avRaisedSpatial', {
      owner: OWNER,
      gather: () => raisedSpatial,
      apply: (v) => {
        raisedSpatial = normalizeRaisedSpatial(v);
      },
      normalize: (v) => normalizeRaisedSpatial(v),
    });
    registerWorkspaceTool('bedEditor', editorButton);
    registerWorkspaceTool('restoreGrid', resetButton);
    setStageRenderer(() => (ed ? editorHostTemplate() : null));
    registerAction('av1633ToggleEditor', () => av1633ToggleEditor());
    registerAction('av1634EditorZoom', (el) => av1634EditorZoom(el?.dataset.step === 'fit' ? 'fit' : Number(el?.dataset.step)));
    registerAction('avPlannerResetLayout', () => avPlannerResetLayout());
    languageApplied.add(() => av1633RefreshEditorLanguage());
  },
  start() {
    // a new plan (a bed added, resized or removed in the card, the division changed)
    // is shown at once: the editor state is built again from it and the stored places
    plantingViewDrawn.add(() => {
      if (!ed) return;
      if (ed.drag) redraw();
      else rebuild();
    });
    containerKeysRenamed.add((change) => {
      raisedSpatial = renameRaisedSpatial(raisedSpatial, change);
    });
    plannerResetDone.add(({ kind }) => {
      try {
        if (kind === 'ground' || kind === 'all') groundLayout = emptyGroundLayout();
        const keys = new Set((getAreaModel().beds || []).map((b) => b?.key));
        raisedSpatial = Object.fromEntries(Object.entries(raisedSpatial).filter(([k]) => keys.has(k)));
        // the editor showed beds the reset removed: it closes without saving them
        if (ed) discardEditor();
        requestSave();
      } catch (err) {
        reportError('bedEditor:reset', err);
      }
    });
  },
};

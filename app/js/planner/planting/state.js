// State of the planting view that outlives one drawing: the zoom and the brush
// (both stored in the plan document as `layoutZoom` and `plannerBrush`), and what
// lives only while in use: single-plant deletion, the bed-layout editor's open
// flag and the dense manual grid. No DOM here; the view redraws when told through
// viewStateChanged.
//
//   getLayoutZoom() / setLayoutZoom(z)         0.6 … 2.6 (anything else gives 1)
//   getPlannerBrush() / setPlannerBrush(b)     {mode: 'off' | 'plant' | 'erase', cropId}
//   brushActive()                              plant mode with a crop, or erase mode
//   brushSettings()                            what placement.plannerBrushGrid needs, or null
//   isSingleDelete() / setSingleDelete(on)
//   isBedEditorOpen() / setBedEditorOpen(on)   set by the bed-layout editor
//   setDenseGrid(on)                           doubled planting grid (add with quantity)
//
// Hooks: viewStateChanged (what) after any of these changed; brushFinished () when
// the user ends the brush (a pending planting of the add dialog completes on it).

import { createHook } from '../../core/hooks.js';
import { validZoom } from './pointer.js';

const BRUSH_MODES = Object.freeze(['off', 'plant', 'erase']);
const MAX_CROP_ID = 64;

let zoom = 1;
let brush = { mode: 'off', cropId: null };
let singleDelete = false;
let bedEditorOpen = false;
let denseGrid = false;

export const viewStateChanged = createHook('plantingViewState');
export const brushFinished = createHook('brushFinished');

export function getLayoutZoom() {
  return zoom;
}

export function setLayoutZoom(z) {
  const next = validZoom(z);
  if (next === zoom) return false;
  zoom = next;
  viewStateChanged.run('zoom');
  return true;
}

/** A brush record as loading keeps it: only mode and crop id; anything else gives off, null. */
export function normalizeBrush(v) {
  const b = v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  return {
    mode: BRUSH_MODES.includes(b.mode) ? b.mode : 'off',
    cropId: typeof b.cropId === 'string' && b.cropId && b.cropId.length <= MAX_CROP_ID ? b.cropId : null,
  };
}

export function getPlannerBrush() {
  return { ...brush };
}

export function setPlannerBrush(b) {
  const next = normalizeBrush(b);
  if (next.mode === brush.mode && next.cropId === brush.cropId) return false;
  brush = next;
  viewStateChanged.run('brush');
  return true;
}

export function brushActive(b = brush) {
  return (b.mode === 'plant' && !!b.cropId) || b.mode === 'erase';
}

/** {cropId, erase, dense} for the planting grid, or null while the brush is off. */
export function brushSettings(b = brush) {
  if (!brushActive(b)) return null;
  return { cropId: b.cropId || '', erase: b.mode === 'erase', dense: denseGrid };
}

export function isSingleDelete() {
  return singleDelete;
}

export function setSingleDelete(on) {
  const next = !!on;
  if (next === singleDelete) return false;
  singleDelete = next;
  viewStateChanged.run('singleDelete');
  return true;
}

export function isBedEditorOpen() {
  return bedEditorOpen;
}

export function setBedEditorOpen(on) {
  const next = !!on;
  if (next === bedEditorOpen) return false;
  bedEditorOpen = next;
  viewStateChanged.run('bedEditor');
  return true;
}

export function isDenseGrid() {
  return denseGrid;
}

export function setDenseGrid(on) {
  const next = !!on;
  if (next === denseGrid) return false;
  denseGrid = next;
  viewStateChanged.run('dense');
  return true;
}

/** For tests: the state of a fresh page. */
export function _resetPlantingStateForTests() {
  zoom = 1;
  brush = { mode: 'off', cropId: null };
  singleDelete = false;
  bedEditorOpen = false;
  denseGrid = false;
}

// Pointer handling of the planting view: brush strokes, dragging a plant, removing
// one (its × mark or single-plant deletion), and dragging a crop chip onto an area.
// Every edit is an edit action (planting/edit.js PLANTING_EDITS) sent through the
// planner's dispatch, so it can be undone; it ends in refreshPlacement():
// recomputed at once keeping remembered positions, drawn, saved.
//
// Strokes: a press inside an area while the brush is on captures the pointer on
// the area's <svg>; every move paints the cells on the line from the last cell,
// each at most once per stroke (one brushCells action per move, all of one batch),
// and redraws only that area. The batch ends when the stroke does: one step of
// the history, one computation of the plan and one save, if anything changed.
//
// Dragging: with the brush off, a press on a plant starts a drag; the plant follows
// the pointer after 3 px of travel (moved in the drawing only, clamped to the area)
// and the release sends one movePlant action. A click without movement on a plant
// of an automatic area sends it too: the area becomes freely placed.
//
// In a freely placed area the remove mark (×) follows the plant under the pointer;
// pressing it removes that plant.
//
//   initDrag()                          binds the listeners (once)
//   refreshPlacement()                  after an edit: recompute, draw, save
//   removePlacement(ci, pi, {fix})      removes plant pi of the area drawn at ci
//                                       (fix: an automatic area becomes free first)
//   brushCellFromPointer(event, area)   the grid cell under the pointer, or null
//   setPlantPressHandler(fn)            a press on a plant goes to fn first (status mode)

import { render } from '../../../vendor/lit-html/lit-html.js';
import { lastPlan } from '../../core/state.js';
import { requestSave } from '../../core/document.js';
import { showToast } from '../../core/toast.js';
import { reportError } from '../../core/errors.js';
import { runAction } from '../../core/actions.js';
import { findCrop } from '../../catalogue/index.js';
import { cropSvgTemplate } from '../../catalogue/crop-art-view.js';
import { commitLayoutEdit, dispatch, endBatch } from '../state.js';
import { toLocalPoint, cellAt, dragFraction, dropFraction, pastThreshold, edgeScroll } from './pointer.js';
import { strokeStep, newStroke } from './edit.js';
import { currentView, redrawArea, plantingViewDrawn, gridMeta } from './drawing-view.js';
import { getPlannerBrush, brushActive, isSingleDelete } from './state.js';
import { choosePickerCrop, avClosePlantPicker, pickerOpenMode, selectBrushCrop } from './workspace-view.js';
import { PLANTING_TEXT } from './messages.js';

let stroke = null;
let strokeSeq = 0;
let drag = null;
let palette = null;
let bound = false;

/** The drawing of the current plan, or null when there is none (or it is out of date). */
function liveView() {
  const v = currentView();
  return v && lastPlan && v.plan === lastPlan ? v : null;
}

function withCrop(v, id) {
  if (id && !v.env.crops.has(id)) {
    const c = findCrop(id);
    if (c) v.env.crops.set(id, c);
  }
  return v.env;
}

function capture(el, pointerId) {
  try {
    el?.setPointerCapture?.(pointerId);
  } catch {
    /* a pointer that is no longer active: the stroke goes on without capture */
  }
}

function inverseCtm(el) {
  try {
    const m = el.getScreenCTM();
    return m ? m.inverse() : null;
  } catch {
    return null;
  }
}

/** Index of a plant in its area's drawing: its place among the plants drawn there. */
function plantIndex(plantEl) {
  return Array.prototype.indexOf.call(plantEl.parentNode?.children ?? [], plantEl);
}

function areaOf(v, areaEl) {
  const ci = Number(areaEl?.dataset.ci);
  const a = Number.isInteger(ci) ? v.areas[ci] : null;
  return a && a.key === areaEl.dataset.key ? a : null;
}

/** After an edit in the drawing: recompute (keeping remembered positions), draw, save. */
export function refreshPlacement() {
  try {
    return commitLayoutEdit();
  } catch (err) {
    reportError('refreshPlacement', err);
    requestSave();
    return false;
  }
}

/** What an edit of the drawing works on: the plan drawn and the drawing's crops. */
function editCtx(v) {
  return { layout: v.plan.layout, env: v.env };
}

function send(v, action, options = {}) {
  try {
    return dispatch(action, { ...options, ctx: editCtx(v) });
  } catch (err) {
    reportError(`edit:${action.type}`, err);
    return { changed: false };
  }
}

/** The planting-grid cell under the pointer in an area group, or null. */
export function brushCellFromPointer(event, areaEl) {
  const v = liveView();
  const a = v && areaOf(v, areaEl);
  if (!a) return null;
  const meta = gridMeta(a.ci);
  if (!meta || meta.key !== a.key) return null;
  const p = toLocalPoint(inverseCtm(areaEl), event.clientX, event.clientY);
  return p ? cellAt(meta, p.x, p.y) : null;
}

/**
 * Removes plant pi of the area drawn at ci; only a freely placed area has single
 * plants, unless `fix` first makes the area freely placed. False when nothing went.
 */
export function removePlacement(ci, pi, { fix = false } = {}) {
  const v = liveView();
  const a = v && v.areas[Number(ci)];
  if (!a) return false;
  if (!fix && !a.pc.free) return false;
  return send(v, { type: 'removePlant', key: a.key, ci: a.ci, pi: Number(pi) }).changed;
}

// ---------------------------------------------------------------- strokes

function startStroke(e, areaEl) {
  const v = liveView();
  const a = v && areaOf(v, areaEl);
  const meta = a && gridMeta(a.ci);
  const svgEl = areaEl.ownerSVGElement;
  if (!meta || meta.key !== a.key || !svgEl) return;
  e.preventDefault();
  capture(svgEl, e.pointerId);
  stroke = {
    ...newStroke(meta), id: `stroke${++strokeSeq}`, pointerId: e.pointerId, svg: svgEl, areaEl, inv: inverseCtm(areaEl), marks: new Set(),
  };
  strokeTo(e);
}

function strokeTo(e) {
  const v = liveView();
  if (!v || !stroke) return;
  const p = toLocalPoint(stroke.inv, e.clientX, e.clientY);
  const cell = p && cellAt(stroke.meta, p.x, p.y);
  if (!cell) return;
  const cells = strokeStep(stroke, cell);
  if (!cells.length) return;
  const brush = getPlannerBrush();
  withCrop(v, brush.cropId);
  const r = send(v, { type: 'brushCells', key: stroke.key, ci: stroke.ci, meta: stroke.meta, cells, brush }, { batch: stroke.id });
  const done = r.cells || [];
  if (done.some((c) => c.changed)) stroke.dirty = true;
  const erase = brush.mode === 'erase';
  if (erase) for (const c of done) stroke.marks.add(`${c.gx}:${c.gy}`);
  if (erase || done.some((c) => c.changed)) redrawArea(stroke.ci, erase ? stroke.marks : null);
}

function endStroke() {
  const s = stroke;
  stroke = null;
  if (!s) return;
  if (s.svg.hasPointerCapture?.(s.pointerId)) s.svg.releasePointerCapture(s.pointerId);
  let committed = false;
  try {
    committed = endBatch(s.id);
  } catch (err) {
    reportError('endStroke', err);
  }
  if (!committed && s.marks.size) redrawArea(s.ci, null);
}

// ---------------------------------------------------------------- dragging and removing plants

let plantPressHandler = null;

/**
 * A press on a plant goes to fn({area, index, cell}) first (the actual-status mode);
 * when fn returns true the press does nothing else: no drag, stroke or free placement.
 */
export function setPlantPressHandler(fn) {
  plantPressHandler = typeof fn === 'function' ? fn : null;
}

function pressPlant(e, areaEl, plantEl) {
  const v = liveView();
  const a = v && areaOf(v, areaEl);
  const pi = plantIndex(plantEl);
  if (!a || !Number.isInteger(pi) || !a.pc.cells[pi]) return;
  e.preventDefault();
  if (plantPressHandler) {
    let taken = false;
    try {
      taken = plantPressHandler({ area: a, index: pi, cell: a.pc.cells[pi] }) === true;
    } catch (err) {
      reportError('plantPress', err);
    }
    if (taken) return;
  }
  if (isSingleDelete()) {
    if (removePlacement(a.ci, pi, { fix: true })) showToast(PLANTING_TEXT.t('single_removed'), 'ok');
    return;
  }
  const svgEl = areaEl.ownerSVGElement;
  capture(svgEl, e.pointerId);
  drag = {
    plantEl, svg: svgEl, pointerId: e.pointerId, ci: a.ci, key: a.key, pi, W: a.W, H: a.H,
    start: { x: e.clientX, y: e.clientY }, moved: false, to: null, inv: inverseCtm(areaEl),
  };
}

function dragTo(e) {
  const v = liveView();
  if (!v || !drag) return;
  if (!drag.moved) {
    if (!pastThreshold(drag.start, e.clientX, e.clientY)) return;
    drag.moved = true;
    drag.plantEl.classList.add('dragging');
  }
  const p = toLocalPoint(drag.inv, e.clientX, e.clientY);
  const f = p && dragFraction(p.x, p.y, drag.W, drag.H);
  if (!f) return;
  drag.to = f;
  drag.plantEl.setAttribute('transform', `translate(${Math.round(f.fx * drag.W * 10) / 10} ${Math.round(f.fy * drag.H * 10) / 10})`);
}

function endDrag() {
  const d = drag;
  drag = null;
  if (!d) return;
  if (d.svg?.hasPointerCapture?.(d.pointerId)) d.svg.releasePointerCapture(d.pointerId);
  d.plantEl.classList.remove('dragging');
  const v = liveView();
  if (!v) return;
  // a plain click on a plant of an automatic area leaves the area freely placed too
  const to = d.moved && d.to ? d.to : { fx: null, fy: null };
  send(v, { type: 'movePlant', key: d.key, ci: d.ci, pi: d.pi, fx: to.fx, fy: to.fy });
}

// ---------------------------------------------------------------- dragging a crop chip

function ghost() {
  let el = document.getElementById('pvGhost');
  if (!el) {
    el = document.createElement('div');
    el.id = 'pvGhost';
    el.className = 'pv-ghost';
    el.setAttribute('aria-hidden', 'true');
    document.body.append(el);
  }
  return el;
}

/** Pressing a crop chip (the placed crops or the plant picker): primary button only. */
export function paletteDown(e, cropId) {
  if (e.button !== 0 || !cropId) return;
  const fromPicker = !!e.target.closest?.('#avPlantPicker');
  const mode = fromPicker ? pickerOpenMode() : null;
  if (fromPicker) avClosePlantPicker();
  e.preventDefault();
  palette = { cropId, fromPicker, mode, start: { x: e.clientX, y: e.clientY }, moved: false };
  window.addEventListener('pointermove', paletteMove);
  window.addEventListener('pointerup', paletteUp);
  window.addEventListener('pointercancel', paletteCancel);
}

function paletteMove(e) {
  if (!palette) return;
  if (!palette.moved) {
    if (!pastThreshold(palette.start, e.clientX, e.clientY)) return;
    palette.moved = true;
    const g = ghost();
    render(cropSvgTemplate(findCrop(palette.cropId) || { id: palette.cropId }, 30), g);
    g.hidden = false;
  }
  const g = ghost();
  g.style.transform = `translate(${e.clientX - 17}px, ${e.clientY - 17}px)`;
  const dy = edgeScroll(e.clientY, window.innerHeight);
  if (dy) window.scrollBy(0, dy);
}

function paletteStop() {
  window.removeEventListener('pointermove', paletteMove);
  window.removeEventListener('pointerup', paletteUp);
  window.removeEventListener('pointercancel', paletteCancel);
  const g = document.getElementById('pvGhost');
  if (g) g.hidden = true;
  const p = palette;
  palette = null;
  return p;
}

function paletteCancel() {
  paletteStop();
}

/** Releasing a dragged chip: over an area, one plant there; without a drag, the chip was clicked. */
export function paletteUp(e) {
  const p = paletteStop();
  if (!p) return;
  if (!p.moved) {
    if (p.fromPicker) choosePickerCrop(p.cropId, p.mode);
    else selectBrushCrop(p.cropId);
    return;
  }
  const hit = document.elementFromPoint(e.clientX, e.clientY);
  const areaEl = hit instanceof Element ? hit.closest('#layoutOut .pv-area') : null;
  const v = liveView();
  const a = v && areaEl && areaOf(v, areaEl);
  if (!a) return;
  const pt = toLocalPoint(inverseCtm(areaEl), e.clientX, e.clientY);
  const f = pt && dropFraction(pt.x, pt.y, a.W, a.H);
  if (!f) return;
  withCrop(v, p.cropId);
  send(v, { type: 'dropPlant', key: a.key, ci: a.ci, cropId: p.cropId, fx: f.fx, fy: f.fy });
}

// ---------------------------------------------------------------- remove mark and tooltip

let mark = null; // { el, areaEl } while a remove mark is shown

function hideMark() {
  if (mark) mark.el.setAttribute('visibility', 'hidden');
  mark = null;
  const tip = document.getElementById('pvTip');
  if (tip) tip.hidden = true;
}

function showTip(e, text) {
  let tip = document.getElementById('pvTip');
  if (!tip) {
    tip = document.createElement('div');
    tip.id = 'pvTip';
    tip.className = 'pv-tip';
    tip.setAttribute('role', 'tooltip');
    document.body.append(tip);
  }
  tip.textContent = text;
  tip.hidden = false;
  tip.style.transform = `translate(${Math.round(e.clientX + 14)}px, ${Math.round(e.clientY + 18)}px)`;
}

// Over a plant: its name (and what its ring means) in the tooltip; in a freely
// placed area the remove mark (×) moves onto it.
function showPlant(e, areaEl, plantEl) {
  const v = liveView();
  const a = v && areaOf(v, areaEl);
  const i = plantIndex(plantEl);
  const cell = a && a.pc.cells[i];
  if (!cell) {
    hideMark();
    return;
  }
  showTip(e, cell.ring ? `${cell.name} — ${cell.ring.title}` : cell.name);
  const el = areaEl.querySelector(':scope > .pv-remove');
  if (mark && mark.el !== el) {
    mark.el.setAttribute('visibility', 'hidden');
    mark = null;
  }
  if (!el || !cell.remove || !areaEl.classList.contains('pv-free') || isSingleDelete()) return;
  const x = Math.round((cell.x + cell.remove.dx) * 10) / 10;
  const y = Math.round((cell.y + cell.remove.dy) * 10) / 10;
  el.setAttribute('transform', `translate(${x} ${y})`);
  el.querySelector('circle')?.setAttribute('r', String(Math.round(cell.remove.r * 10) / 10));
  el.dataset.i = String(i);
  el.setAttribute('visibility', 'visible');
  mark = { el, areaEl };
}

function onPointerOver(e) {
  const target = e.target instanceof Element ? e.target : null;
  const areaEl = target?.closest('.pv-area');
  if (!areaEl || stroke || drag || brushActive()) {
    hideMark();
    return;
  }
  if (target.closest('.pv-remove')) return;
  const plantEl = target.closest('.pv-plant');
  if (plantEl) showPlant(e, areaEl, plantEl);
  else hideMark();
}

// ---------------------------------------------------------------- binding

function onPointerDown(e) {
  const target = e.target instanceof Element ? e.target : null;
  if (!target || target.closest('[data-action]')) return;
  const areaEl = target.closest('.pv-area');
  if (!areaEl || (e.pointerType === 'mouse' && e.button !== 0)) return;
  if (stroke || drag || !liveView()) return;
  if (brushActive()) {
    startStroke(e, areaEl);
    return;
  }
  const removeEl = target.closest('.pv-remove');
  hideMark();
  if (removeEl && !isSingleDelete()) {
    e.preventDefault();
    removePlacement(Number(areaEl.dataset.ci), Number(removeEl.dataset.i));
    return;
  }
  const plantEl = target.closest('.pv-plant');
  if (plantEl) pressPlant(e, areaEl, plantEl);
}

function onPointerMove(e) {
  if (stroke && e.pointerId === stroke.pointerId) {
    const events = typeof e.getCoalescedEvents === 'function' ? e.getCoalescedEvents() : [];
    for (const ev of events.length ? events : [e]) strokeTo(ev);
  } else if (drag && e.pointerId === drag.pointerId) {
    dragTo(e);
  }
}

function onPointerUp(e) {
  if (stroke && e.pointerId === stroke.pointerId) endStroke();
  if (drag && e.pointerId === drag.pointerId) endDrag();
}

function onKeyDown(e) {
  if (e.key !== 'Enter' && e.key !== ' ') return;
  const el = e.target instanceof Element ? e.target.closest('[role="button"][data-action]') : null;
  if (!el || el.tagName === 'BUTTON') return;
  e.preventDefault();
  runAction(el.dataset.action, el, e);
}

/** Binds the pointer handling of the planting view and of the crop chips (once). */
export function initDrag() {
  if (bound) return;
  const host = document.getElementById('layoutOut');
  if (!host) return;
  bound = true;
  host.addEventListener('pointerdown', onPointerDown);
  host.addEventListener('pointerover', onPointerOver);
  host.addEventListener('pointerleave', hideMark);
  plantingViewDrawn.add(hideMark);
  host.addEventListener('pointermove', onPointerMove);
  host.addEventListener('pointerup', onPointerUp);
  host.addEventListener('pointercancel', onPointerUp);
  host.addEventListener('lostpointercapture', onPointerUp);
  host.addEventListener('keydown', onKeyDown);
  host.addEventListener('click', (e) => {
    // the keyboard's click on a chip (pointer clicks are palette presses)
    const chip = e.target instanceof Element ? e.target.closest('[data-palette]') : null;
    if (chip && e.detail === 0) selectBrushCrop(chip.dataset.palette);
  });
  document.addEventListener('pointerdown', (e) => {
    const chip = e.target instanceof Element ? e.target.closest('[data-palette]') : null;
    if (chip) paletteDown(e, chip.dataset.palette);
  });
  // scrolling during a stroke or drag moves the drawing under the pointer
  window.addEventListener('scroll', () => {
    if (stroke) stroke.inv = inverseCtm(stroke.areaEl);
    if (drag) drag.inv = inverseCtm(drag.plantEl.closest('.pv-area'));
  }, { passive: true, capture: true });
}

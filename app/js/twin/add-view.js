// The add-with-quantities dialog (#av1105Dialog) opened by the workspace's
// "🌱 Dodaj" and by av1105OpenAdd(cropId): a crop, a destination, "add to plan"
// or "plant today", a quantity, the destination preview, and the manual grid.
// The add is one edit of the planner ("addPlants" through dispatch, so Ctrl+Z
// undoes it); planting today also records the plants in the twin as one
// action, and the edit's undo and redo take those entries with them. The
// result panel's ↶ undoes the twin change and, while no other plan edit came
// after it, the plan edit too.
//
//   installAddDialog()            registers the edit action and the openers
//   av1105OpenAdd(cropId)         opens the dialog
//   av1105Add(cropId, qty, target, {recordAsPlanted, date}) → plants added

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { currentLang } from '../core/lang.js';
import { localDateISO } from '../core/helpers.js';
import { readText, writeText } from '../core/store.js';
import { showToast } from '../core/toast.js';
import { switchTab } from '../core/tabs.js';
import { lastPlan } from '../core/state.js';
import { languageApplied } from '../core/hooks.js';
import { CROPS, findCrop, cropNameRaw } from '../catalogue/index.js';
import { areaLabel } from '../planner/areas/model.js';
import { areaAddresses } from '../planner/placement/records.js';
import {
  dispatch, registerEditAction, getPlacement, plannerEnv, getSelected, undo as plannerUndo, lastEdit, editGeneration,
} from '../planner/state.js';
import { setAddDialogOpener, selectBrushCrop } from '../planner/planting/workspace-view.js';
import { setDenseGrid, brushFinished } from '../planner/planting/state.js';
import {
  addOptions, allocate, clampQuantity, readAddAction, planTotals, pinnedSelection, applyAdd, regionOf,
  ADD_ACTION_KEY, MAX_ADD,
} from './add-model.js';
import { actionId } from './twin-model.js';
import { recordPlantings, removeActionEntries, setLinkedRestorer, fxUndoTwinChange, failureText } from './twin-api.js';
import { ADD_TEXT } from './messages.js';

const t = (k) => ADD_TEXT.t(k, currentLang());
const tf = (k, v) => ADD_TEXT.tf(k, v, currentLang());
const cropName = (id) => {
  const c = findCrop(id);
  return c ? cropNameRaw(c, currentLang()) : id;
};
const MAX_POINTS = 3;

let state = { open: false, cropId: '', target: 'auto', action: 'plan', date: '', qty: 1 };
let host = null;
let resultHost = null;
let result = null; // { n, cropId, areas, linked }
let running = false;
let pendingManual = null;
let timelineOpener = null;

function labelsOf(layout) {
  const n = (layout?.containers || []).filter((c) => c && c.grid).length;
  return (rec) => areaLabel(rec, currentLang(), n);
}

function optionsFor(cropId) {
  const crop = findCrop(cropId);
  const layout = lastPlan?.layout;
  if (!crop || !layout) return [];
  const env = plannerEnv();
  env.crops.set(crop.id, crop);
  return addOptions(crop, layout, getPlacement(), env, labelsOf(layout));
}

function chosenOptions(options, target) {
  return target === 'auto' ? options : options.filter((o) => o.key === target);
}

// ------------------------------------------------------------ the edit

registerEditAction('addPlants', {
  touches: (a) => [...a.allocation.flatMap((x) => areaAddresses(x.key, x.ci)), { field: 'selected' }],
  apply(st, a, ctx) {
    const env = ctx.env;
    const crop = findCrop(a.cropId);
    if (crop) env.crops.set(crop.id, crop);
    const r = applyAdd(st, ctx.layout, a, env);
    if (r.changed) ctx.setSelected(pinnedSelection(getSelected(), a.cropId, a.baseline, r.total));
    return { changed: r.changed, added: r.added, total: r.total, data: { token: a.token, plantToday: a.plantToday, actionId: a.actionId, cropId: a.cropId, date: a.date, perArea: r.added.map((x) => ({ key: x.key, count: x.n })) } };
  },
  commit: 'layout',
  undone(data) {
    if (data?.plantToday) removeActionEntries(data.actionId);
    if (result && result.linked?.token === data?.token) hideResult();
  },
  redone(data) {
    if (!data?.plantToday) return true;
    const r = recordPlantings({ cropId: data.cropId, date: data.date, actionId: data.actionId, source: 'classic-add', locations: data.perArea });
    if (!r.ok) showToast(t('transactionFailed'), 'warn');
    return r.ok;
  },
});

// The twin's undo of a plant-today add: the plan edit goes too while it is still the
// last one and no other plan edit was committed after it.
function restoreLinked(linked) {
  if (!linked || linked.kind !== 'add') return;
  const top = lastEdit();
  if (top?.type === 'addPlants' && top.data?.token === linked.token && editGeneration() === linked.generation) plannerUndo();
  if (result && result.linked?.token === linked.token) hideResult();
}

/** Adds plants; → the number added (0 when nothing was added or the planting could not be recorded). */
export function av1105Add(cropId, quantity, target = 'auto', { recordAsPlanted = false, date = localDateISO(new Date()) } = {}) {
  if (running) return 0;
  running = true;
  try {
    const n = clampQuantity(quantity);
    const crop = findCrop(cropId);
    const options = chosenOptions(optionsFor(cropId), target);
    if (!crop || !options.length) {
      showToast(t('noArea'), 'warn');
      return 0;
    }
    const layout = lastPlan.layout;
    const allocation = allocate(n, options);
    const time = Date.now();
    const action = {
      type: 'addPlants', cropId, allocation, time, baseline: planTotals(layout), token: `add-${time.toString(36)}-${Math.random().toString(36).slice(2, 7)}`,
      plantToday: !!recordAsPlanted, actionId: recordAsPlanted ? actionId('classic-') : '', date,
    };
    const r = dispatch(action);
    if (!r.changed) {
      showToast(tf('partial', { n: 0, crop: crop && cropNameRaw(crop, currentLang()), rest: n }), 'warn');
      return 0;
    }
    const linked = { kind: 'add', token: action.token, generation: editGeneration() };
    const crowded = allocation.reduce((s, a) => s + a.crowded, 0) > 0;
    const summary = placementSummary(r.added);
    if (recordAsPlanted) {
      const rec = recordPlantings({
        cropId, date, actionId: action.actionId, source: 'classic-add', plantingPurpose: 'auto',
        locations: r.added.map((x) => ({ key: x.key, count: x.n })), linkedGardenUndo: linked,
      });
      if (!rec.ok || rec.count !== r.total) {
        if (rec.ok) removeActionEntries(action.actionId);
        plannerUndo();
        showToast(`${t('transactionFailed')}${rec.code === 'storage_full' ? ` ${failureText(rec)}` : ''}`, 'warn');
        return 0;
      }
    }
    const name = cropNameRaw(crop, currentLang());
    let head;
    let tone = 'ok';
    if (r.total < n) {
      head = tf('partial', { n: r.total, crop: name, rest: n - r.total });
      tone = 'warn';
    } else if (crowded) {
      head = tf('addedCrowded', { n: r.total, crop: name });
      tone = 'warn';
    } else head = tf('added', { n: r.total, crop: name });
    showToast([head, summary, recordAsPlanted ? t('timelineRecorded') : ''].filter(Boolean).join(' '), tone);
    if (recordAsPlanted) showResult({ n: r.total, cropId, areas: r.added, linked });
    return r.total;
  } finally {
    running = false;
  }
}

function placementSummary(added) {
  const layout = lastPlan?.layout;
  const labels = new Map();
  const lab = labelsOf(layout);
  for (const c of layout?.containers || []) labels.set(c.key, lab(c));
  for (const p of layout?.potAssign || []) labels.set(p.key, lab(p));
  const lines = added.map((a) => {
    const pts = a.at.slice(0, MAX_POINTS).map((p) => tf('point', {
      region: t(regionOf(p.fx, p.fy)), x: Math.round(p.fx * a.w), y: Math.round(p.fy * a.l),
    }));
    if (a.at.length > MAX_POINTS) pts.push(tf('more', { n: a.at.length - MAX_POINTS }));
    return tf('line', { area: labels.get(a.key) || a.key, n: a.n, points: pts.join('; ') });
  });
  return lines.length ? `${t('prefix')} ${lines.join(' · ')}` : '';
}

// ------------------------------------------------------------ the result panel

function areasText(areas) {
  const layout = lastPlan?.layout;
  const lab = labelsOf(layout);
  const labels = new Map();
  for (const c of layout?.containers || []) labels.set(c.key, lab(c));
  for (const p of layout?.potAssign || []) labels.set(p.key, lab(p));
  return areas.map((a) => tf('destinationLine', { area: labels.get(a.key) || a.key, n: a.n })).join(' · ');
}

function showResult(r) {
  result = r;
  drawResult();
}

function hideResult() {
  result = null;
  drawResult();
}

function drawResult() {
  if (!resultHost) {
    resultHost = document.createElement('div');
    resultHost.id = 'av11031Result';
    document.body.append(resultHost);
  }
  render(result ? html`<div class="av-result" role="status">
    <b>${t('plantToday')}</b>
    <p>${tf('plantedResult', { n: result.n, crop: cropName(result.cropId), areas: areasText(result.areas) })}</p>
    <div class="fx-row">
      <button type="button" class="fx-btn" data-add="timeline">${t('viewTimeline')}</button>
      <button type="button" class="fx-btn" data-add="undoPlanting">${t('undoPlanting')}</button>
      <button type="button" class="fx-del" data-add="hideResult" aria-label=${t('close')}>✕</button>
    </div></div>` : nothing, resultHost);
}

// ------------------------------------------------------------ the dialog

function hintFor(n, cap) {
  if (n <= cap) {
    if (cap === 0) return { text: t('noneRecommended'), crowded: false };
    return { text: cap === 1 ? t('fitsOne') : tf('fits', { cap }), crowded: false };
  }
  if (cap === 0) return { text: n === 1 ? t('crowdZeroOne') : tf('crowdZero', { n }), crowded: true };
  return { text: tf('crowd', { cap, n }), crowded: true };
}

function dialogTemplate() {
  const lang = currentLang();
  const options = state.cropId ? optionsFor(state.cropId) : [];
  if (state.target !== 'auto' && !options.some((o) => o.key === state.target)) state.target = 'auto';
  const chosen = chosenOptions(options, state.target);
  const cap = chosen.reduce((s, o) => s + o.cap, 0);
  const none = !!state.cropId && !options.length;
  const disabled = !state.cropId || none;
  const n = clampQuantity(state.qty);
  const sliderMax = Math.max(10, 2 * cap, n);
  const hint = hintFor(n, cap);
  const alloc = disabled ? [] : allocate(n, chosen);
  const labelOf = new Map(options.map((o) => [o.key, o.label]));
  const preview = alloc.filter((a) => a.recommended + a.crowded > 0)
    .map((a) => tf('destinationLine', { area: labelOf.get(a.key) || a.key, n: a.recommended + a.crowded })).join(' · ');
  const planted = state.action === 'planted';
  return html`<div class="av-add-backdrop" data-add="backdrop">
    <div class="av-add" id="av1105Dialog" role="dialog" aria-modal="true" aria-labelledby="av1105Title">
      <h2 id="av1105Title">${t('title')}</h2>
      <label>${t('plant')}<select id="av1105Crop" data-addf="cropId">
        <option value="" ?selected=${!state.cropId}>${t('selectPlant')}</option>
        ${CROPS.map((c) => html`<option value=${c.id} ?selected=${state.cropId === c.id}>${cropNameRaw(c, lang)}</option>`)}</select></label>
      <label>${t('where')}<select id="av1105Where" data-addf="target" ?disabled=${disabled}>
        <option value="auto" ?selected=${state.target === 'auto'}>${t('auto')}</option>
        ${options.map((o) => html`<option value=${o.key} ?selected=${state.target === o.key}>${o.label} · ${tf('free', { m: o.free.toFixed(2) })} · ${tf('recommended', { cap: o.cap })}</option>`)}</select></label>
      <fieldset class="av-add-action" ?disabled=${disabled}><legend>${t('action')}</legend>
        <label><input type="radio" name="av1105Action" value="plan" data-addf="action" .checked=${live(!planted)}> ${t('addPlan')}</label>
        <label><input type="radio" name="av1105Action" value="planted" data-addf="action" .checked=${live(planted)}> ${t('plantToday')}</label>
      </fieldset>
      ${planted ? html`<label>${t('plantingDate')}<input type="date" id="av1105Date" data-addf="date" .value=${live(state.date)} ?disabled=${disabled}></label>` : nothing}
      <label>${t('qty')}<span class="av-add-qty">
        <input type="range" id="av1105Slider" min="1" max=${sliderMax} step="1" data-addf="qty" .value=${live(String(n))} ?disabled=${disabled}>
        <input type="number" id="av1105Qty" min="1" max=${MAX_ADD} step="1" data-addf="qty" .value=${live(String(state.qty))} ?disabled=${disabled}></span></label>
      <div class="av-add-preview ${hint.crowded && !disabled ? 'crowded' : ''}" id="av1105Preview">
        <b>${t('destination')}</b>
        <p>${!state.cropId ? t('destinationEmpty') : none ? t('noArea') : preview}</p></div>
      ${!disabled ? html`<p class="av-add-hint" id="av1105Hint">${hint.text}</p>` : nothing}
      <div class="fx-row">
        <button type="button" class="fx-btn fx-primary ${hint.crowded && !disabled ? 'crowded' : ''}" id="av1105Main" data-add="add" ?disabled=${disabled}>
          ${planted ? tf('plantTodayN', { n }) : tf('addPlanN', { n })}</button>
        <button type="button" class="fx-btn" id="av1105Manual" data-add="manual" ?disabled=${disabled}>${tf('draw', { crop: state.cropId ? cropName(state.cropId) : '' })}</button>
        <button type="button" class="fx-btn" data-add="close">${t('close')}</button>
      </div>
      <p class="fx-muted">${t('manualHelp')}</p>
    </div></div>`;
}

function draw() {
  if (!host) return;
  render(state.open ? dialogTemplate() : nothing, host);
}

export function av1105OpenAdd(cropId = '') {
  setDenseGrid(false);
  const stored = readText(ADD_ACTION_KEY);
  state = {
    open: true, cropId: typeof cropId === 'string' && findCrop(cropId) ? cropId : '', target: 'auto',
    action: readAddAction(stored.ok ? stored.value : null), date: localDateISO(new Date()), qty: 1,
  };
  draw();
  host?.querySelector('#av1105Crop')?.focus();
  return true;
}

function closeDialog() {
  state = { ...state, open: false };
  draw();
}

function startManual() {
  const cropId = state.cropId;
  if (!cropId) return;
  if (state.action === 'planted') {
    const before = new Map();
    for (const c of lastPlan?.layout?.containers || []) before.set(c.key, countIn(c, cropId));
    for (const p of lastPlan?.layout?.potAssign || []) before.set(p.key, countIn(p, cropId));
    pendingManual = { cropId, date: state.date, before, actionId: actionId('manual-') };
  } else pendingManual = null;
  closeDialog();
  setDenseGrid(true);
  selectBrushCrop(cropId);
  showToast(tf('manualReady', { crop: cropName(cropId) }), 'ok');
  document.getElementById('layoutOut')?.scrollIntoView?.({ block: 'start' });
}

function countIn(rec, cropId) {
  const list = rec.assign || rec.crops || [];
  return list.filter((a) => a?.crop?.id === cropId).reduce((s, a) => s + (Number(a.count) || 0), 0);
}

// The brush finished: the plants painted since the dialog are recorded as planted today.
function finishManual() {
  setDenseGrid(false);
  const p = pendingManual;
  pendingManual = null;
  if (!p) return;
  const locations = [];
  const areas = [];
  const now = [...(lastPlan?.layout?.containers || []), ...(lastPlan?.layout?.potAssign || [])];
  for (const rec of now) {
    const more = countIn(rec, p.cropId) - (p.before.get(rec.key) || 0);
    if (more > 0) {
      locations.push({ key: rec.key, count: more });
      areas.push({ key: rec.key, n: more });
    }
  }
  if (!locations.length) return;
  const r = recordPlantings({ cropId: p.cropId, date: p.date, actionId: p.actionId, source: 'manual-grid', plantingPurpose: 'auto', locations });
  if (!r.ok) {
    showToast(`${t('transactionFailed')} ${failureText(r)}`, 'warn');
    return;
  }
  showToast(t('timelineRecorded'), 'ok');
  showResult({ n: r.count, cropId: p.cropId, areas, linked: null });
}

function onChange(ev) {
  const el = ev.target;
  const f = el?.dataset?.addf;
  if (!f) return;
  if (f === 'cropId') state = { ...state, cropId: el.value, qty: 1 };
  else if (f === 'qty') state = { ...state, qty: ev.type === 'change' ? clampQuantity(el.value) : el.value };
  else if (f === 'action') {
    state = { ...state, action: readAddAction(el.value) };
    writeText(ADD_ACTION_KEY, state.action);
  } else state = { ...state, [f]: el.value };
  draw();
}

function onClick(ev) {
  const el = ev.target instanceof Element ? ev.target.closest('[data-add]') : null;
  if (!el) return;
  const what = el.dataset.add;
  if (what === 'backdrop' && ev.target !== el) return;
  if (what === 'close' || what === 'backdrop') closeDialog();
  else if (what === 'manual') startManual();
  else if (what === 'add') {
    const { cropId, target, qty, action, date } = state;
    closeDialog();
    av1105Add(cropId, qty, target, { recordAsPlanted: action === 'planted', date });
  } else if (what === 'timeline') {
    hideResult();
    timelineOpener?.();
    switchTab('twin');
  } else if (what === 'undoPlanting') {
    const r = fxUndoTwinChange();
    if (!r.ok && r.code !== 'nothing_to_undo') showToast(failureText(r), 'warn');
    hideResult();
  } else if (what === 'hideResult') hideResult();
}

/** Registers the dialog as the workspace's add opener and follows the brush. */
export function installAddDialog({ openTimeline } = {}) {
  timelineOpener = openTimeline || null;
  host = document.createElement('div');
  host.id = 'av1105Host';
  document.body.append(host);
  host.addEventListener('change', onChange);
  host.addEventListener('input', (ev) => {
    if (ev.target?.dataset?.addf === 'qty') onChange(ev);
  });
  host.addEventListener('click', onClick);
  document.addEventListener('click', (ev) => {
    if (resultHost && resultHost.contains(ev.target)) onClick(ev);
  });
  document.addEventListener('keydown', (ev) => {
    if (ev.key === 'Escape' && state.open) closeDialog();
  });
  setAddDialogOpener(() => av1105OpenAdd());
  languageApplied.add(() => {
    draw();
    if (result) drawResult();
  });
  setLinkedRestorer(restoreLinked);
  brushFinished.add(finishManual);
}

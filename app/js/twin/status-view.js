// The actual status of the plants on the planting view: the mode bar under the
// layout summary (◎, five filters, "hide harvested", stored in
// brinel_v11025_status_view), the status of every drawn plant (data-av-status on
// each .pv-plant and a badge from its pick radius), the status dialog a press on a
// plant opens in status mode, and the area dialog's batch section. Every record
// goes through the twin's validated recording (twin-api.js).
//
//   installStatusView({openTimeline, editEntry})

import { html, svg, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { currentLang } from '../core/lang.js';
import { localDateISO } from '../core/helpers.js';
import { formatDate } from '../core/dates.js';
import { readJSON, writeJSON } from '../core/store.js';
import { registerAction } from '../core/actions.js';
import { showToast } from '../core/toast.js';
import { languageApplied } from '../core/hooks.js';
import { findCrop, cropNameRaw } from '../catalogue/index.js';
import { registerLayoutSection, registerAreaLayer, plantingViewDrawn, redrawView, currentView } from '../planner/planting/drawing-view.js';
import { registerBedInfoSection, bedInfoData, showBedInfo, refreshBedInfo } from '../planner/planting/area-dialog-view.js';
import { setPlantPressHandler } from '../planner/planting/interact-view.js';
import { avFinishBrush } from '../planner/planting/workspace-view.js';
import { twin, fxRecordTwinEvent, fxRecordTwinBatch, fxValidationMessage, areaLabelOf, TWIN_CHANGED } from './twin-api.js';
import { actionId } from './twin-model.js';
import {
  STATUS_VIEW_KEY, STATUS_MODE_CLASS, FILTERS, readStatusView, nextStatusView, areaStatuses, badgeOf, plantActions,
  areaActionMax,
} from './status-model.js';
import { STATUS_TEXT, TWIN_TEXT } from './messages.js';

const t = (k) => STATUS_TEXT.t(k, currentLang());
const tf = (k, v) => STATUS_TEXT.tf(k, v, currentLang());
const r1 = (x) => Math.round(x * 10) / 10;
const cropName = (id) => {
  const c = findCrop(id);
  return c ? cropNameRaw(c, currentLang()) : id;
};
const ACTION_TYPE = {
  plant: { type: 'planted', purpose: 'initial' },
  replace: { type: 'planted', purpose: 'replacement' },
  fail: { type: 'failed', purpose: '' },
  harvest: { type: 'harvested', purpose: '' },
};
const CLOSE_AFTER_MS = 450;
const REOPEN_AFTER_MS = 650;

let mode = false;
let view = readStatusView(null);
let statusesByArea = new Map(); // area key → [{status, slot}] of the last draw
let dialog = null; // { key, cropId, slot, status, preferred, qty, date, message }
let review = null; // { key, action, date, qty: {cropId: n}, max: {cropId: n} }
let dialogHost = null;
let ctx = {};

function loadView() {
  const r = readJSON(STATUS_VIEW_KEY);
  view = readStatusView(r.ok ? r.value : null);
}

function storeView() {
  const r = writeJSON(STATUS_VIEW_KEY, view);
  if (!r.ok) showToast(fxValidationMessage({ ok: false, code: r.quota ? 'storage_full' : 'save_failed' }), 'warn');
}

function applyBodyState() {
  const body = document.body;
  body.classList.toggle(STATUS_MODE_CLASS, mode);
  body.dataset.avFilter = view.filter;
  body.dataset.avHideHarvested = view.hideHarvested ? '1' : '0';
}

function setMode(on) {
  const next = !!on;
  if (next && !mode) avFinishBrush();
  mode = next;
  applyBodyState();
  redrawView();
}

// ------------------------------------------------------------ drawing

function barTemplate() {
  return html`<div class="av-status-bar" id="avStatusBar">
    <button type="button" class="av-status-toggle ${mode ? 'on' : ''}" aria-pressed=${mode ? 'true' : 'false'} data-action="avStatusMode">${t('mode')}</button>
    <span class="av-status-help">${t('mode_help')}</span>
    <span class="av-status-filters" role="group" aria-label=${t('filter')}>
      <span class="av-status-label">${t('filter')}:</span>
      ${FILTERS.map((f) => html`<button type="button" class="av-status-filter ${view.filter === f ? 'on' : ''}" aria-pressed=${view.filter === f ? 'true' : 'false'}
        data-action="avStatusFilter" data-filter=${f}>${t(f)}</button>`)}
      <label class="av-status-hide"><input type="checkbox" data-action="avStatusHide" .checked=${live(view.hideHarvested)}> ${t('hide_harvested')}</label>
    </span></div>`;
}

// The badges of one area as one path per status (a disc or a cross per plant), so a
// garden of thousands of plants costs four elements an area, not one per plant.
function badgePaths(cells, list) {
  const d = { planned: [], growing: [], harvested: [], failed: [] };
  cells.forEach((c, i) => {
    const status = list[i].status;
    const b = badgeOf(status, c.pickR);
    if (b.kind === 'cross') {
      const h = r1(b.half);
      const x = r1(c.x);
      const y = r1(c.y);
      d.failed.push(`M${r1(x - h)} ${r1(y - h)}L${r1(x + h)} ${r1(y + h)}M${r1(x + h)} ${r1(y - h)}L${r1(x - h)} ${r1(y + h)}`);
    } else {
      const cx = r1(c.x + b.cx);
      const cy = r1(c.y + b.cy);
      const r = r1(b.r);
      d[status].push(`M${r1(cx - r)} ${cy}a${r} ${r} 0 1 0 ${r1(2 * r)} 0a${r} ${r} 0 1 0 ${r1(-2 * r)} 0`);
    }
  });
  return d;
}

function areaLayer(area) {
  const cells = area?.pc?.cells || [];
  if (!cells.length) {
    statusesByArea.delete(area?.key);
    return nothing;
  }
  const list = areaStatuses(area.key, cells, twin());
  statusesByArea.set(area.key, list);
  // badges only in status mode: outside it they would only weigh on every draw
  if (!mode) return nothing;
  const d = badgePaths(cells, list);
  return svg`<g class="av-st-badges" pointer-events="none">${Object.keys(d).filter((k) => d[k].length).map((k) => svg`<path
    class="av-st-badge" data-av-status=${k} d=${d[k].join('')}></path>`)}</g>`;
}

// The statuses of the last draw onto the markers themselves.
function decorate() {
  const host = document.getElementById('layoutOut');
  if (!host) return;
  for (const areaEl of host.querySelectorAll('.pv-area')) {
    const list = statusesByArea.get(areaEl.dataset.key);
    const plants = areaEl.querySelector(':scope > .pv-plants')?.children || [];
    for (let i = 0; i < plants.length; i += 1) {
      const st = list?.[i]?.status || 'planned';
      if (plants[i].dataset.avStatus !== st) plants[i].dataset.avStatus = st;
    }
  }
}

// ------------------------------------------------------------ the status dialog

export function avV11022OpenStatus(key, cropId, preferred = '', qty = 1, slot = '', status = '') {
  review = null;
  dialog = { key, cropId, slot: slot || '', status: status || '', preferred, qty: Math.max(1, Math.round(Number(qty)) || 1), date: localDateISO(new Date()) };
  drawDialog();
  dialogHost?.querySelector('.av-st-dialog button')?.focus();
}

function closeDialog() {
  dialog = null;
  review = null;
  drawDialog();
}

function actionLimits(d) {
  const s = twin().stateFor(d.key, d.cropId);
  if (d.slot) {
    const a = plantActions(d.status);
    return { s, max: { plant: a.plant ? 1 : 0, fail: a.fail ? 1 : 0, replace: a.replace ? 1 : 0, harvest: a.harvest ? 1 : 0 } };
  }
  return { s, max: { plant: s.remainingInitial, fail: s.current, replace: s.outstandingFailures, harvest: s.current } };
}

function historyItem(e) {
  const purpose = e.type === 'planted' ? ` · ${t(`${e.plantingPurpose || 'initial'}_purpose`)}` : '';
  return html`<li>${formatDate(e.date, currentLang())} · ${t(`${e.type}_event`)}${purpose} · ${e.quantity} ${TWIN_TEXT.t(e.unit, currentLang())}
    ${e.note ? html` · ${e.note}` : nothing}
    <button type="button" class="fx-link" data-st="edit" data-id=${e.id}>${t('edit_entry')}</button></li>`;
}

function dialogTemplate(d) {
  const { s, max } = actionLimits(d);
  const history = twin().historyFor(d.key, d.cropId, d.slot);
  const own = d.slot ? history.filter((e) => e.plantSlot === d.slot) : [];
  const shared = history.filter((e) => !e.plantSlot || !d.slot);
  const areaMax = Math.max(s.remainingInitial, s.current, s.outstandingFailures, 1);
  const button = (action) => html`<button type="button" class="fx-btn" data-st="record" data-what=${action} ?disabled=${max[action] <= 0}
    aria-describedby="avStQty">${t(action)} · ${d.slot ? 1 : max[action]}</button>`;
  return html`<div class="av-add-backdrop" data-st="backdrop">
    <div class="av-add av-st-dialog" role="dialog" aria-modal="true" aria-labelledby="avStTitle">
      <h2 id="avStTitle">◎ ${t('status')}: ${cropName(d.cropId)}</h2>
      <p>${areaLabelOf(d.key, currentLang())}${d.slot ? html` · ${t('current_status')}: <b>${t(d.status || 'planned')}</b>` : nothing}</p>
      <p class="av-st-counts">${t('planned')}: ${s.planned} · ${t('remaining')}: ${s.remainingInitial} · ${t('growing')}: ${s.current}
        · ${t('open_failed')}: ${s.outstandingFailures} · ${t('harvested')}: ${s.harvested}</p>
      <div class="fx-row">
        <label>${t('date')}<input type="date" data-stf="date" .value=${live(d.date)}></label>
        <label>${t('quantity')}<input id="avStQty" type="number" min="1" max=${d.slot ? 1 : areaMax} step="1" data-stf="qty"
          .value=${live(String(d.slot ? 1 : d.qty))} ?readonly=${!!d.slot}></label>
      </div>
      <div class="fx-row">${['plant', 'fail', 'replace', 'harvest'].map(button)}
        <button type="button" class="fx-btn" data-st="timeline">${t('timeline')}</button></div>
      ${d.message ? html`<p class="av-st-msg" role="status">${d.message}</p>` : nothing}
      <h3>${t('history')}</h3>
      ${!history.length ? html`<p class="fx-muted">${t('no_history')}</p>` : html`
        ${own.length ? html`<h4>${t('individual_history')}</h4><ul>${own.map(historyItem)}</ul>` : nothing}
        ${shared.length ? html`<h4>${t('shared_history')}</h4><p class="fx-muted">${t('shared_note')}</p><ul>${shared.map(historyItem)}</ul>` : nothing}`}
      <div class="fx-row"><button type="button" class="fx-btn" data-st="close">${t('close')}</button></div>
    </div></div>`;
}

function drawDialog() {
  if (!dialogHost) return;
  render(dialog ? dialogTemplate(dialog) : nothing, dialogHost);
}

function recordFromDialog(action) {
  const d = dialog;
  if (!d) return;
  const { max } = actionLimits(d);
  const q = d.slot ? 1 : Math.round(Number(d.qty));
  if (!(q >= 1 && q <= max[action])) {
    dialog = { ...d, message: tf('no_action', { max: max[action] }) };
    drawDialog();
    return;
  }
  const a = ACTION_TYPE[action];
  const r = fxRecordTwinEvent({
    type: a.type, plantingPurpose: a.purpose || 'initial', cropId: d.cropId, bedKey: d.key, plantSlot: d.slot,
    quantity: q, unit: 'pcs', date: d.date, source: 'layout-status',
  });
  if (!r.ok) {
    dialog = { ...d, message: fxValidationMessage(r) };
    drawDialog();
    return;
  }
  showToast(t('done'), 'ok');
  dialog = { ...d, message: t('done'), status: twin().statusForPlant(d.key, d.cropId, d.slot).status };
  drawDialog();
  const shown = dialog;
  setTimeout(() => {
    if (dialog === shown) closeDialog();
  }, CLOSE_AFTER_MS);
}

// ------------------------------------------------------------ the area dialog's batch section

function bedCrops(data) {
  return (data?.cropIds || []).map((id) => ({ id, s: twin().stateFor(data.key, id) }));
}

function sectionTemplate(data) {
  if (!data || !data.cropIds?.length) return nothing;
  const crops = bedCrops(data);
  const total = (action) => crops.reduce((sum, c) => sum + areaActionMax(action, c.s), 0);
  const bedButton = (action, key) => html`<button type="button" class="fx-btn fx-small" data-st="review" data-key=${data.key} data-what=${action}
    ?disabled=${total(action) <= 0}>${t(key)} · ${total(action)}</button>`;
  const r = review && review.key === data.key ? review : null;
  return html`<section class="av-st-section"><h3>${t('bed_actions')}</h3>
    <p><b>${t('whole_bed')}</b></p>
    <div class="fx-row">${bedButton('plant', 'plant_bed')}${bedButton('harvest', 'harvest_bed')}${bedButton('replace', 'replace_bed')}</div>
    ${r ? reviewTemplate(r) : nothing}
    <ul class="av-st-crops">${crops.map(({ id, s }) => html`<li><b>${cropName(id)}</b>
      ${s.remainingInitial} ${t('remaining')} · ${s.current} ${t('growing')} · ${s.outstandingFailures} ${t('open_failed')}
      <span class="fx-row">
        <button type="button" class="fx-btn fx-small" data-st="open" data-key=${data.key} data-crop=${id} data-what="">${t('history')}</button>
        <button type="button" class="fx-btn fx-small" data-st="open" data-key=${data.key} data-crop=${id} data-what="plant" data-qty=${s.remainingInitial} ?disabled=${s.remainingInitial <= 0}>${t('all_remaining')}</button>
        <button type="button" class="fx-btn fx-small" data-st="open" data-key=${data.key} data-crop=${id} data-what="fail" data-qty="1" ?disabled=${s.current <= 0}>${t('one_failed')}</button>
        <button type="button" class="fx-btn fx-small" data-st="open" data-key=${data.key} data-crop=${id} data-what="harvest" data-qty="1" ?disabled=${s.current <= 0}>${t('one_harvest')}</button>
        <button type="button" class="fx-btn fx-small" data-st="open" data-key=${data.key} data-crop=${id} data-what="replace" data-qty=${s.outstandingFailures} ?disabled=${s.outstandingFailures <= 0}>${t('replace_failed')}</button>
      </span></li>`)}</ul></section>`;
}

function reviewTemplate(r) {
  const ids = Object.keys(r.max).filter((id) => r.max[id] > 0);
  return html`<div class="av-st-review" role="group" aria-label=${t('review')}>
    <p><b>${t('review')}</b> · ${areaLabelOf(r.key, currentLang())} · ${t(`${r.action}_bed`)}</p>
    <p class="fx-muted">${t('review_help')}</p>
    <label>${t('date')} <input type="date" data-review="date" .value=${live(r.date)}></label>
    ${ids.map((id) => html`<label class="av-st-review-row">${cropName(id)}
      <input type="number" min="0" max=${r.max[id]} step="1" data-review="qty" data-crop=${id} .value=${live(String(r.qty[id]))}> / ${r.max[id]}</label>`)}
    <div class="fx-row"><button type="button" class="fx-btn fx-primary" data-st="confirm">${t('confirm')}</button>
      <button type="button" class="fx-btn" data-st="cancelReview">${t('cancel')}</button></div></div>`;
}

function openReview(key, action) {
  const data = bedInfoData(key);
  const max = {};
  const qty = {};
  for (const { id, s } of bedCrops(data)) {
    const m = areaActionMax(action, s);
    if (m > 0) {
      max[id] = m;
      qty[id] = m;
    }
  }
  if (!Object.keys(max).length) {
    showToast(tf('no_action', { max: 0 }), 'warn');
    return;
  }
  review = { key, action, date: localDateISO(new Date()), qty, max };
  refreshBedInfo();
}

function confirmReview(allowDuplicate = false) {
  const r = review;
  if (!r) return;
  const stamp = actionId('layout-bed-', Date.now(), Math.random, 4);
  const payloads = Object.keys(r.max).map((id) => {
    const q = Math.round(Number(r.qty[id]) || 0);
    const a = ACTION_TYPE[r.action];
    return {
      type: a.type, plantingPurpose: a.purpose || 'initial', cropId: id, bedKey: r.key, quantity: Math.min(q, r.max[id]),
      unit: 'pcs', date: r.date, source: 'layout-bed-batch', sourceActionId: `${stamp}:${id}`, allowDuplicate,
    };
  }).filter((p) => p.quantity > 0);
  if (!payloads.length) {
    showToast(tf('no_action', { max: 0 }), 'warn');
    return;
  }
  const res = fxRecordTwinBatch(payloads, t('whole_bed'));
  if (!res.ok) {
    if (res.code === 'duplicate_entry' && !allowDuplicate) {
      if (window.confirm(TWIN_TEXT.t('duplicate_confirm', currentLang()))) confirmReview(true);
      return;
    }
    showToast(res.code ? fxValidationMessage(res) : t('partial'), 'warn');
    return;
  }
  showToast(t('saved'), 'ok');
  const key = r.key;
  setTimeout(() => {
    if (review === r) review = null;
    showBedInfo(key);
  }, REOPEN_AFTER_MS);
}

// ------------------------------------------------------------ events

function onDialogClick(ev) {
  const el = ev.target instanceof Element ? ev.target.closest('[data-st]') : null;
  if (!el) return;
  const what = el.dataset.st;
  if (what === 'backdrop' && ev.target !== el) return;
  if (what === 'close' || what === 'backdrop') closeDialog();
  else if (what === 'record') recordFromDialog(el.dataset.what);
  else if (what === 'timeline') {
    const d = dialog;
    closeDialog();
    const a = ACTION_TYPE[d.preferred] || ACTION_TYPE.plant;
    ctx.openTimeline?.({ type: a.type, purpose: a.purpose || 'initial', cropId: d.cropId, bedKey: d.key });
  } else if (what === 'edit') {
    closeDialog();
    ctx.editEntry?.(el.dataset.id);
  }
}

function onSectionClick(ev) {
  const el = ev.target instanceof Element ? ev.target.closest('#bedModal [data-st]') : null;
  if (!el) return;
  const what = el.dataset.st;
  if (what === 'review') openReview(el.dataset.key, el.dataset.what);
  else if (what === 'cancelReview') {
    review = null;
    refreshBedInfo();
  } else if (what === 'confirm') confirmReview();
  else if (what === 'open') avV11022OpenStatus(el.dataset.key, el.dataset.crop, el.dataset.what, Number(el.dataset.qty) || 1);
}

function onSectionInput(ev) {
  const el = ev.target;
  if (!(el instanceof HTMLInputElement) || !review || !el.closest('#bedModal')) return;
  if (el.dataset.review === 'date') review = { ...review, date: el.value };
  else if (el.dataset.review === 'qty') {
    const id = el.dataset.crop;
    const n = Math.max(0, Math.min(review.max[id] || 0, Math.round(Number(el.value)) || 0));
    review = { ...review, qty: { ...review.qty, [id]: n } };
  }
}

export function installStatusView(options = {}) {
  ctx = options;
  loadView();
  applyBodyState();
  registerLayoutSection('status', () => barTemplate());
  registerAreaLayer('status', (area) => areaLayer(area));
  plantingViewDrawn.add(() => decorate());
  registerBedInfoSection('status', (data) => sectionTemplate(data));
  setPlantPressHandler(({ area, index, cell }) => {
    if (!mode) return false;
    const st = statusesByArea.get(area.key)?.[index];
    avV11022OpenStatus(area.key, cell.id, '', 1, st?.slot || '', st?.status || 'planned');
    return true;
  });
  registerAction('avStatusMode', () => setMode(!mode));
  registerAction('avStatusFilter', (el) => {
    view = nextStatusView(view, { filter: el?.dataset.filter });
    storeView();
    setMode(true);
  });
  registerAction('avStatusHide', (el) => {
    view = nextStatusView(view, { hideHarvested: !!el?.checked });
    storeView();
    setMode(true);
  });
  dialogHost = document.createElement('div');
  dialogHost.id = 'avV11022Host';
  document.body.append(dialogHost);
  dialogHost.addEventListener('click', onDialogClick);
  dialogHost.addEventListener('input', (ev) => {
    const f = ev.target?.dataset?.stf;
    if (f && dialog) dialog = { ...dialog, [f]: ev.target.value };
  });
  document.addEventListener('click', onSectionClick);
  document.addEventListener('input', onSectionInput);
  document.addEventListener('keydown', (ev) => {
    if (ev.key === 'Escape' && dialog) closeDialog();
  });
  languageApplied.add(() => drawDialog());
  window.addEventListener(TWIN_CHANGED, () => {
    if (currentView()) redrawView();
    if (dialog) drawDialog();
    refreshBedInfo();
  });
}

// The rotation tab: the guide box, the editor (bed, year, crop check list with
// search, select all, clear, from the plan, save) and one card per bed with its
// current crops, history and recommended successors.
//
// vm = { t, empty: boolean, beds: [{key, label, area}], bed, year, filter, countText,
//        crops: [{id, icon, name, checked, hidden}],
//        cards (a new list only when a card changed): [{key, label, area, current: [chip], years: [{year, crops: [chip]}], next: [chip]}] }

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { guard } from '../../vendor/lit-html/directives/guard.js';
import { heading, chips } from './parts-view.js';
import { areaText } from './beds.js';

function editor(t, vm) {
  return html`<section class="gd-card gd-editor">
    <h4 class="gd-h">💾 ${t('record')}</h4>
    <p class="gd-muted">${t('rotation_steps')}</p>
    <div class="gd-form">
      <label class="gd-field"><span>${t('bed')}</span>
        <select id="avrRotBed" data-field="bed" .value=${live(vm.bed)}>
          ${guard([vm.beds, vm.bed], () => vm.beds.map((b) => html`<option value=${b.key} ?selected=${b.key === vm.bed}>${b.label}</option>`))}
        </select></label>
      <label class="gd-field gd-num"><span>${t('year')}</span>
        <input id="avrRotYear" type="number" min="2000" max="2100" step="1" data-field="year" .value=${live(vm.year)}></label>
    </div>
    <p class="gd-crops-head"><b>${t('crops')}</b> · <span>${t('catalogue')}</span> · <span class="gd-count">${vm.countText}</span></p>
    <div class="gd-row">
      <button type="button" class="gd-btn gd-small" data-action="brinelRotationAll" data-on="1">${t('select_all')}</button>
      <button type="button" class="gd-btn gd-small" data-action="brinelRotationAll" data-on="0">${t('clear')}</button>
      <button type="button" class="gd-btn gd-small" data-action="brinelRotationFromPlanner">↺ ${t('use_planner')}</button>
      <input type="search" class="gd-search" data-field="filter" .value=${live(vm.filter)} placeholder=${`🔍 ${t('search')}`} aria-label=${t('search')}>
    </div>
    <div id="avrcrops" class="gd-checks">
      ${vm.crops.map((c) => html`<label class="gd-check" ?hidden=${c.hidden}>
        <input type="checkbox" data-list="checked" value=${c.id} .checked=${live(c.checked)}>
        <span aria-hidden="true">${c.icon}</span> ${c.name}</label>`)}
    </div>
    <div class="gd-row"><button type="button" class="gd-btn gd-primary" data-action="brinelSaveRotation">💾 ${t('save')}</button></div>
  </section>`;
}

function bedCard(t, c) {
  return html`<li class="gd-card gd-bed" data-key=${c.key}>
    <h4 class="gd-h">${c.label}${c.area > 0 ? html` <span class="gd-muted">· ${areaText(c.area)} m²</span>` : nothing}</h4>
    <p class="gd-label">${t('current')}</p>
    ${chips(c.current, t('no_current'))}
    <p class="gd-label">${t('history')}</p>
    ${c.years.length ? html`<ul class="gd-years">${c.years.map((y) => html`<li><b>${y.year}</b> ${chips(y.crops, '—')}</li>`)}</ul>`
    : html`<p class="gd-muted">${t('no_history')}</p>`}
    <p class="gd-label">${t('recommended')}</p>
    ${chips(c.next, '—')}
  </li>`;
}

export function renderRotation(host, vm) {
  const { t } = vm;
  render(html`<div class="gd-view gd-rotation">
    ${heading('🔄', t('rotation_title'), t('rotation_intro'))}
    ${vm.empty ? html`<p class="gd-setup">${t('need_beds')}</p>` : html`
      <aside class="gd-guide"><b>ℹ️ ${t('rotation_title')}</b><p>${t('rotation_steps')}</p><p>${t('pots_note')}</p></aside>
      ${editor(t, vm)}
      <ul class="gd-list gd-beds">${guard([vm.cards], () => vm.cards.map((c) => bedCard(t, c)))}</ul>`}
  </div>`, host);
}

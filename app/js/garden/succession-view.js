// The successive-sowing tab: the form (crop, bed, first sowing, interval, runs),
// one card per series with its dates, and the crops worth sowing next.
//
// vm = { t, setup: 'crops' | 'beds' | null, crops: [{id, icon, name}], beds: [{key, label, area}],
//        form: {cropId, bedKey, start, interval, runs},
//        series: [{index, crop: {icon, name}, bedLabel, dates: [shown dates]}],
//        candidates: [{id, icon, name}] }

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { guard } from '../../vendor/lit-html/directives/guard.js';
import { heading, chips, cropChip } from './parts-view.js';
import { areaText } from './beds.js';

function setupPanel(t, setup) {
  if (setup === 'crops') {
    return html`<div class="gd-setup"><p>${t('need_crop')}</p>
      <button type="button" class="gd-btn gd-primary" data-action="brinelFocusPlants">🌱 ${t('choose_plants')}</button></div>`;
  }
  return html`<div class="gd-setup"><p>${t('need_bed')}</p>
    <button type="button" class="gd-btn gd-primary" data-action="brinelFocusPlanner">✓ ${t('prepare')}</button></div>`;
}

function form(t, vm) {
  const f = vm.form;
  return html`<section class="gd-card gd-form-card">
    <div class="gd-form">
      <label class="gd-field"><span>${t('crop')}</span>
        <select id="avrCrop" data-field="cropId" .value=${live(f.cropId)}>
          ${vm.crops.map((c) => html`<option value=${c.id} ?selected=${c.id === f.cropId}>${c.icon} ${c.name}</option>`)}
        </select></label>
      <label class="gd-field"><span>${t('bed')}</span>
        <select id="avrBed" data-field="bedKey" .value=${live(f.bedKey)}>
          ${guard([vm.beds, f.bedKey], () => vm.beds.map((b) => html`<option value=${b.key} ?selected=${b.key === f.bedKey}>${b.label}${b.area > 0 ? ` · ${areaText(b.area)} m²` : ''}</option>`))}
        </select></label>
      <label class="gd-field"><span>${t('start')}</span>
        <input id="avrStart" type="date" data-field="start" .value=${live(f.start)}></label>
      <label class="gd-field gd-num"><span>${t('interval')}</span>
        <input id="avrInterval" type="number" min="1" max="12" step="1" data-field="interval" .value=${live(f.interval)}></label>
      <label class="gd-field gd-num"><span>${t('runs')}</span>
        <input id="avrRuns" type="number" min="1" max="20" step="1" data-field="runs" .value=${live(f.runs)}></label>
    </div>
    <div class="gd-row"><button type="button" class="gd-btn gd-primary" data-action="brinelAddSuccession">＋ ${t('add_series')}</button></div>
  </section>`;
}

function seriesCard(t, s) {
  return html`<li class="gd-card gd-series">
    <div class="gd-series-head">
      <span>${cropChip(s.crop)} · ${s.bedLabel}</span>
      <span class="gd-actions">
        <button type="button" class="gd-btn gd-small" data-action="brinelSeriesReminders" data-index=${s.index}>🔔 ${t('create_reminders')}</button>
        <button type="button" class="gd-del" data-action="brinelDeleteSuccession" data-index=${s.index}
          title=${t('delete')} aria-label=${`${t('delete')}: ${s.crop.name} · ${s.bedLabel}`}>✕</button>
      </span>
    </div>
    <div class="gd-chips">${s.dates.map((d) => html`<span class="gd-chip gd-date">${d}</span>`)}</div>
  </li>`;
}

export function renderSuccession(host, vm) {
  const { t } = vm;
  render(html`<div class="gd-view gd-succession">
    ${heading('🔁', t('succession_title'), t('succession_intro'))}
    ${vm.setup ? setupPanel(t, vm.setup) : html`
      ${form(t, vm)}
      <h4 class="gd-h">📅 ${t('schedule')}</h4>
      ${vm.series.length ? html`<ul class="gd-list">${vm.series.map((s) => seriesCard(t, s))}</ul>` : html`<p class="gd-muted">${t('no_series')}</p>`}
      <h4 class="gd-h">🌱 ${t('next_candidates')}</h4>
      <div class="gd-candidates">${chips(vm.candidates, '—')}</div>`}
    ${vm.setup && vm.series.length ? html`<h4 class="gd-h">📅 ${t('schedule')}</h4>
      <ul class="gd-list">${vm.series.map((s) => seriesCard(t, s))}</ul>` : nothing}
  </div>`, host);
}

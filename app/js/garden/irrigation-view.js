// The irrigation tab: water sources with their form, irrigation zones with their
// figures and form.
//
// vm = { t, sources: [{index, name, details}], zones: [{index, name, details, beds: [label],
//        need, runtime, days}], bedOptions: [{key, label, area}], sourceOptions: [{id, name}],
//        weekdays: [7 names], sourceForm: {name, type, capacity, flow},
//        zoneForm: {name, sourceId, method, days: [text], beds: [key]} }

import { html, render } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { guard } from '../../vendor/lit-html/directives/guard.js';
import { heading } from './parts-view.js';
import { areaText } from './beds.js';
import { SOURCE_TYPES, METHODS } from './advanced-model.js';

function sourceSection(t, vm) {
  const f = vm.sourceForm;
  return html`<h4 class="gd-h">🚰 ${t('sources')}</h4>
    ${vm.sources.length ? html`<ul class="gd-list">${vm.sources.map((s) => html`<li class="gd-card gd-source">
      <div class="gd-series-head"><span><b>${s.name}</b> <span class="gd-muted">${s.details}</span></span>
        <button type="button" class="gd-del" data-action="avDeleteWaterSource" data-index=${s.index}
          title=${t('delete')} aria-label=${`${t('delete')}: ${s.name}`}>✕</button></div></li>`)}</ul>`
    : html`<p class="gd-muted">${t('no_sources')}</p>`}
    <section class="gd-card gd-form-card">
      <div class="gd-form">
        <label class="gd-field"><span>${t('source_name')}</span>
          <input id="avSrcName" type="text" maxlength="200" data-field="name" .value=${live(f.name)}></label>
        <label class="gd-field"><span>${t('source_type')}</span>
          <select id="avSrcType" data-field="type" .value=${live(f.type)}>
            ${SOURCE_TYPES.map((k) => html`<option value=${k} ?selected=${k === f.type}>${t(k)}</option>`)}
          </select></label>
        <label class="gd-field gd-num"><span>${t('capacity')}</span>
          <input id="avSrcCap" type="number" min="0" step="1" data-field="capacity" .value=${live(f.capacity)}></label>
        <label class="gd-field gd-num"><span>${t('flow')}</span>
          <input id="avSrcFlow" type="number" min="0.1" step="0.1" data-field="flow" .value=${live(f.flow)}></label>
      </div>
      <div class="gd-row"><button type="button" class="gd-btn gd-primary" data-action="avAddWaterSource">＋ ${t('add_source')}</button></div>
    </section>`;
}

function zoneForm(t, vm) {
  const f = vm.zoneForm;
  return html`<section class="gd-card gd-form-card">
    <div class="gd-form">
      <label class="gd-field"><span>${t('zone_name')}</span>
        <input id="avZoneName" type="text" maxlength="200" data-field="name" .value=${live(f.name)}></label>
      <label class="gd-field"><span>${t('source')}</span>
        <select id="avZoneSrc" data-field="sourceId" .value=${live(f.sourceId)}>
          ${vm.sourceOptions.map((s) => html`<option value=${s.id} ?selected=${s.id === f.sourceId}>${s.name}</option>`)}
        </select></label>
      <label class="gd-field"><span>${t('method')}</span>
        <select id="avZoneMethod" data-field="method" .value=${live(f.method)}>
          ${METHODS.map((k) => html`<option value=${k} ?selected=${k === f.method}>${t(k)}</option>`)}
        </select></label>
    </div>
    <fieldset class="gd-fieldset"><legend>${t('days')}</legend>
      ${vm.weekdays.map((d, i) => html`<label class="gd-check"><input type="checkbox" name="avZoneDay" data-list="days" value=${String(i)}
        .checked=${live(f.days.includes(String(i)))}> ${d}</label>`)}
    </fieldset>
    <fieldset class="gd-fieldset"><legend>${t('assigned_beds')}</legend>
      ${guard([vm.bedOptions, f.beds], () => (vm.bedOptions.length ? vm.bedOptions.map((b) => html`<label class="gd-check"><input type="checkbox"
        name="avZoneBed" data-list="beds" value=${b.key} .checked=${live(f.beds.includes(b.key))}> ${b.label} · ${areaText(b.area)} m²</label>`)
    : html`<p class="gd-muted">${t('no_bed_options')}</p>`))}
    </fieldset>
    <div class="gd-row"><button type="button" class="gd-btn gd-primary" data-action="avAddWaterZone">＋ ${t('add_zone')}</button></div>
  </section>`;
}

function zoneSection(t, vm) {
  return html`<h4 class="gd-h">💦 ${t('zones')}</h4>
    ${vm.zones.length ? html`<ul class="gd-list">${vm.zones.map((z) => html`<li class="gd-card gd-zone">
      <div class="gd-series-head"><span><b>${z.name}</b> <span class="gd-muted">${z.details}</span></span>
        <button type="button" class="gd-del" data-action="avDeleteWaterZone" data-index=${z.index}
          title=${t('delete')} aria-label=${`${t('delete')}: ${z.name}`}>✕</button></div>
      <div class="gd-chips">${z.beds.map((b) => html`<span class="gd-chip">${b}</span>`)}</div>
      <dl class="gd-figures">
        <div><dt>${t('weekly_need')}</dt><dd class="gd-need">${z.need}</dd></div>
        <div><dt>${t('runtime')}</dt><dd class="gd-runtime">${z.runtime}</dd></div>
        <div><dt>${t('days')}</dt><dd class="gd-days">${z.days}</dd></div>
      </dl></li>`)}</ul>`
    : html`<p class="gd-muted">${t('no_zones')}</p>`}
    ${vm.sourceOptions.length ? zoneForm(t, vm) : html`<p class="gd-muted gd-no-source">${t('no_sources')}</p>`}`;
}

export function renderIrrigation(host, vm) {
  const { t } = vm;
  render(html`<div class="gd-view gd-irrigation">
    ${heading('💧', t('irrigation_title'), t('irrigation_intro'))}
    ${sourceSection(t, vm)}
    ${zoneSection(t, vm)}
  </div>`, host);
}

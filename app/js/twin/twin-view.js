// The garden twin's tab (#fxTwinOut): the frame with its save mark and five
// sections (overview, timeline, soil, biodiversity, annual report), the
// timeline form with its photo, the entry list with edit and delete, the
// one-level undo and the photo lightbox. lit-html, one delegated listener set
// on the tab's own element; every stored or typed text is bound as text.
//
//   const view = mountTwinView(host, { toast, confirm, switchTab, printDoc, download })
//   view.render()                  draws the open section again
//   view.openTimeline(prefill)     the timeline with the form prefilled
//                                  ({type, purpose, cropId, bedKey, qty, slot})
//   view.editEntry(id) / view.cancelEdit()
//
// The form is the view's own state; what is recorded goes through twin-api.js.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { currentLang } from '../core/lang.js';
import { formatDate } from '../core/dates.js';
import { localDateISO, isSafeImageDataUrl } from '../core/helpers.js';
import { VERSION } from '../core/version.js';
import { reducePhoto } from '../core/photo-view.js';
import { CROPS, findCrop, cropNameRaw, cropIcon, escapeHtml } from '../catalogue/index.js';
import {
  twin, recordPlantings, fxRecordTwinEvent, fxUndoTwinChange, fxValidationMessage, areaLabelOf, planFiguresNow,
} from './twin-api.js';
import { futureUnreadable, FUTURE_KEY } from './future-store.js';
import { plannedSeries } from './sources.js';
import { blankForm, coherentForm, formEntry, parseSeriesValue, seriesOverview } from './twin-form.js';
import { ALL_AREAS, isPosition, actionId, PURPOSES, EVENT_TYPES } from './twin-model.js';
import { TWIN_SECTIONS, SOIL_TYPES, DRAINAGE, ORGANIC, HABITATS } from './future-model.js';
import { TWIN_TEXT, SOIL_GUIDANCE } from './messages.js';

export const FX_MAX_PHOTO = 960;
export const FX_PHOTO_QUALITY = 0.62;
const SAVED_MARK_MS = 1500;
const LIST_FIRST = 150;
const LIST_STEP = 300;
const MAX_ISSUES = 8;

const SECTION_KEY = { overview: 'overview', timeline: 'timeline', soil: 'soil', bio: 'biodiversity', report: 'annual_report' };
const PURPOSE_KEY = { initial: 'plant_initial', replacement: 'plant_replacement', supplemental: 'plant_supplemental', succession: 'plant_succession' };
const one = (x) => (Math.round(x * 10) / 10).toLocaleString(undefined, { minimumFractionDigits: 1, maximumFractionDigits: 1 });

export function mountTwinView(host, ctx = {}) {
  const root = document.createElement('div');
  root.className = 'fx-twin';
  host.replaceChildren(root);
  const lang = () => currentLang();
  const t = (k) => TWIN_TEXT.t(k, lang());
  const tf = (k, v) => TWIN_TEXT.tf(k, v, lang());
  const toast = ctx.toast || (() => {});
  const ask = ctx.confirm || ((q) => globalThis.confirm(q));
  const today = () => localDateISO(new Date());

  let form = blankForm(today());
  let savedUntil = 0;
  let savedTimer = null;
  let openLocations = '';
  let lightbox = '';
  // A long timeline is drawn in parts: the first rows at once, more each frame.
  let listLimit = LIST_FIRST;
  let listTimer = 0;

  const cropName = (id) => {
    const c = findCrop(id);
    return c ? cropNameRaw(c, lang()) : id;
  };
  const icon = (id) => {
    const c = findCrop(id);
    return c ? cropIcon(c) : '🌱';
  };

  function markSaved() {
    savedUntil = Date.now() + SAVED_MARK_MS;
    clearTimeout(savedTimer);
    savedTimer = setTimeout(() => draw(), SAVED_MARK_MS + 20);
  }

  function fail(result) {
    toast(fxValidationMessage(result, lang()), result?.code === 'storage_full' ? 'err' : 'warn', { storageFull: result?.code === 'storage_full' });
  }

  function formContext() {
    const f = planFiguresNow(lang());
    const areas = [...f.areas];
    for (const e of twin().entries()) if (e.bedKey && !f.labels.has(e.bedKey)) areas.push({ key: e.bedKey, label: areaLabelOf(e.bedKey, lang()) });
    return { twin: twin(), areas, series: plannedSeries(), labelOf: (k) => areaLabelOf(k, lang()), t, tf };
  }

  // ------------------------------------------------------------ sections

  function frame(body) {
    const rec = twin().record.twin;
    const broken = futureUnreadable();
    const savedShown = Date.now() < savedUntil;
    return html`
      <div class="fx-overline">${t('overline')}</div>
      <h2 class="fx-title">${t('twin_title')}</h2>
      <p class="fx-intro">${t('twin_intro')}</p>
      ${broken ? html`<div class="fx-warn" role="alert">⚠️ ${t(broken.copied ? 'unreadable' : 'unreadable_no_copy')}
        <button type="button" class="fx-btn" data-fx="saveCopy">${t('save_copy')}</button></div>` : nothing}
      <div class="fx-bar">
        <div class="fx-sections" role="group" aria-label=${t('sections')}>
          ${TWIN_SECTIONS.map((s) => html`<button type="button" class="fx-sec ${rec.section === s ? 'active' : ''}"
            aria-pressed=${rec.section === s ? 'true' : 'false'} data-fx="section" data-section=${s}>${t(SECTION_KEY[s])}</button>`)}
        </div>
        <span class="fx-saved" ?hidden=${!savedShown} aria-live="polite">${t('saved')}</span>
      </div>
      ${body}
      ${lightbox ? html`<div class="fx-lightbox" data-fx="closePhoto" role="dialog" aria-label=${t('photo')}>
        <img src=${lightbox} alt=${t('photo')}></div>` : nothing}`;
  }

  function harvestText(a) {
    if (a.harvestedKg > 0) return `${one(a.harvestedKg)} kg`;
    if (a.harvested > 0) return `${a.harvested} ${t('pcs')}`;
    return '—';
  }

  function overviewCrops() {
    const ids = new Set();
    const needs = twin().record.needs?.cropIds;
    for (const id of Array.isArray(needs) ? needs : []) ids.add(id);
    for (const id of Object.keys(ctx.selected?.() || {})) ids.add(id);
    for (const e of twin().entries()) if (e.cropId) ids.add(e.cropId);
    return [...ids].filter((id) => findCrop(id));
  }

  function overview() {
    const tw = twin();
    const issues = tw.consistencyIssues();
    const crops = overviewCrops();
    const rows = crops.map((id) => ({ id, a: tw.actualFor(id), plan: tw.planCountFor(id), locs: tw.locationsFor(id) }));
    const all = [...tw.index().crops.values()];
    const sum = (k) => all.reduce((s, x) => s + x[k], 0);
    const kg = tw.index().kg;
    const totalPlantings = sum('initial') + sum('replacement') + sum('supplemental') + sum('succession');
    const figures = [
      [t('entries'), tw.entries().length],
      [t('first_planted'), sum('initial')],
      [t('replaced'), sum('replacement')],
      [t('additional_planted'), sum('supplemental') + sum('succession')],
      [t('failed_seedlings'), sum('failed')],
      [t('current_growing'), rows.reduce((s, r) => s + r.a.current, 0)],
      [t('total_plantings'), totalPlantings],
      [t('actual_harvest'), kg > 0 ? `${one(kg)} kg` : `${sum('harvested')} ${t('pcs')}`],
    ];
    return html`
      ${issues.length ? html`<div class="fx-warn fx-issues" role="alert"><strong>${t('consistency_title')}</strong>
        <p>${t('consistency_help')}</p>
        <ul>${issues.slice(0, MAX_ISSUES).map((i) => html`<li>${cropName(i.cropId)} · ${areaLabelOf(i.key, lang())} · ${t('current_growing')}: ${i.state.rawCurrent}</li>`)}</ul></div>` : nothing}
      <div class="fx-figures">${figures.map(([label, value]) => html`<div class="fx-figure"><b>${value}</b><span>${label}</span></div>`)}</div>
      ${rows.length ? html`<div class="fx-table-wrap"><table class="fx-table">
        <thead><tr><th>${t('crop')}</th><th>${t('planned')}</th><th>${t('col_initial')}</th><th>${t('col_replacement')}</th>
          <th>${t('col_supplemental')}</th><th>${t('col_succession')}</th><th>${t('col_failed')}</th><th>${t('current_growing')}</th>
          <th>${t('col_harvested')}</th><th>${t('progress')}</th><th>${t('actions')}</th></tr></thead>
        <tbody>${rows.map((r) => cropRow(r))}</tbody></table></div>` : html`<p class="fx-muted">${t('no_data')}</p>`}
      <p class="fx-note">${t('current_formula')}</p>`;
  }

  function cropRow({ id, a, plan, locs }) {
    const remaining = Math.max(0, plan - a.planFulfilled);
    const pct = plan > 0 ? Math.min(100, Math.round((a.current / plan) * 100)) : 0;
    const open = openLocations === id;
    const recorded = new Set(locs.map((l) => l.key));
    const extra = [...twin().index().pairs.values()].filter((p) => p.cropId === id && !recorded.has(p.key)).map((p) => p.key);
    const lines = [...locs.map((l) => l.key), ...extra];
    const name = html`${icon(id)} ${cropName(id)}`;
    const locWithRemainder = locs.filter((l) => l.remaining > 0);
    return html`<tr class=${open ? 'fx-open' : ''}>
        <td class="fx-crop-cell">${remaining > 0 ? html`<button type="button" class="fx-link" data-fx="plantCrop" data-crop=${id}>${name}</button>` : name}
          ${lines.length ? html`<br><button type="button" class="fx-link fx-small" data-fx="toggleLocations" data-crop=${id} aria-expanded=${open ? 'true' : 'false'}>
            ${open ? '▾' : '▸'} ${tf('location_count', { count: lines.length })}</button>` : nothing}</td>
        <td>${remaining > 0 ? html`<button type="button" class="fx-link" data-fx="plantCrop" data-crop=${id}>${plan}</button>` : plan}</td>
        <td>${a.initial}</td><td>${a.replacement}</td><td>${a.supplemental}</td><td>${a.succession}</td><td>${a.failed}</td>
        <td><b>${a.current}</b></td><td>${harvestText(a)}</td>
        <td><span class="fx-progress" role="img" aria-label=${`${pct} %`}><span style=${`width:${pct}%`}></span></span></td>
        <td class="fx-actions-cell">
          ${remaining > 0 && locWithRemainder.length > 1 ? html`<button type="button" class="fx-btn fx-small" data-fx="toggleLocations" data-crop=${id}>${t('choose_location')}</button>` : nothing}
          ${remaining > 0 && locWithRemainder.length === 1 ? html`<button type="button" class="fx-btn fx-small" data-fx="plantHere" data-crop=${id}
            data-key=${locWithRemainder[0].key} data-qty=${Math.min(remaining, locWithRemainder[0].remaining)}>${tf('mark_remaining_planted', { count: Math.min(remaining, locWithRemainder[0].remaining) })}</button>` : nothing}
        </td></tr>
      ${open ? html`<tr class="fx-loc-row"><td colspan="11">${locationTable(id, lines, remaining)}</td></tr>` : nothing}`;
  }

  function locationTable(id, keys, remaining) {
    const tw = twin();
    const rows = keys.map((key) => ({ key, label: areaLabelOf(key, lang()), s: tw.stateFor(key, id) }))
      .sort((x, y) => x.label.localeCompare(y.label));
    return html`<table class="fx-table fx-loc-table">
      <thead><tr><th>${t('area')}</th><th>${t('planned_here')}</th><th>${t('planted_here')}</th><th>${t('current_growing')}</th>
        <th>${t('failed_here')}</th><th>${t('harvested_here')}</th><th>${t('remaining_here')}</th><th>${t('actions')}</th></tr></thead>
      <tbody>${rows.map(({ key, label, s }) => html`<tr class=${s.consistent ? '' : 'fx-bad'}>
        <td>${label}${s.consistent ? nothing : html` <span class="fx-tag fx-tag-bad">${t('inconsistent_mark')}</span>`}</td>
        <td>${s.planned}</td><td>${s.plantings}</td><td>${s.current}</td><td>${s.failed}</td><td>${s.harvested}</td><td>${remaining}</td>
        <td class="fx-actions">
          ${s.remainingInitial > 0 ? html`<button type="button" class="fx-btn" data-fx="plantHere" data-crop=${id} data-key=${key}
            data-qty=${s.remainingInitial}>${tf('plant_remaining_here', { count: s.remainingInitial })}</button>` : nothing}
          <button type="button" class="fx-btn" data-fx="locationEntry" data-crop=${id} data-key=${key}>${t('add_location_entry')}</button>
        </td></tr>`)}</tbody></table>`;
  }

  function seriesBlock() {
    const list = seriesOverview(plannedSeries(), twin().index());
    return html`<section class="fx-card"><h3>${t('planned_succession')}</h3>
      ${list.length ? list.map((s) => html`<div class="fx-series">
        <div><b>${icon(s.series.cropId)} ${cropName(s.series.cropId)}</b> · ${s.series.bedLabel || areaLabelOf(s.series.bedKey, lang())}
          · ${s.done}/${s.total} <span class="fx-tag">${t(`series_status_${s.status}`)}</span></div>
        <div class="fx-runs">${s.runs.map((r) => (r.done
          ? html`<span class="fx-run-done">✓ ${formatDate(r.date, lang())} · ${t('executed')}</span>`
          : html`<button type="button" class="fx-btn" data-fx="runSeries" data-series=${s.series.id} data-run=${r.index}>${formatDate(r.date, lang())} · ${t('execute')}</button>`))}</div>
      </div>`) : html`<p class="fx-muted">${t('no_succession_series')}</p>
        <button type="button" class="fx-btn" data-fx="openSuccession">${t('open_succession')}</button>`}
    </section>`;
  }

  function timelineForm() {
    const c = formContext();
    const { form: f, view } = coherentForm(form, c);
    form = f;
    const position = isPosition(f.type);
    const editing = !!f.editingId;
    const runs = view.showSeries ? seriesOverview(c.series, twin().index()) : [];
    const editedEntry = editing ? twin().index().byId.get(f.editingId) : null;
    return html`<section class="fx-card fx-form ${editing ? 'fx-editing' : ''}" aria-labelledby="fxFormTitle">
      <h3 id="fxFormTitle">${editing ? t('edit') : t('add_event')}</h3>
      ${editedEntry?.sourceActionId ? html`<p class="fx-warn">${t('linked_history_warning')}</p>` : nothing}
      <div class="fx-grid">
        <label>${t('event_type')}<select id="fxType" data-field="type">
          ${EVENT_TYPES.map((x) => html`<option value=${x} ?selected=${f.type === x}>${t(x)}</option>`)}</select></label>
        ${view.showPurpose ? html`<label>${t('planting_purpose')}<select id="fxPurpose" data-field="purpose">
          ${PURPOSES.map((x) => html`<option value=${x} ?selected=${f.purpose === x}>${t(PURPOSE_KEY[x])}</option>`)}</select></label>` : nothing}
        ${view.showSeries ? html`<label class="fx-wide">${t('planned_series')}<select id="fxSeries" data-field="series">
          <option value="" ?selected=${!f.series}>${t('manual_succession')}</option>
          ${runs.flatMap((s) => s.runs.map((r) => {
            const v = `${s.series.id}::${r.index}`;
            return html`<option value=${v} ?selected=${f.series === v} ?disabled=${r.done && f.series !== v}>${r.done ? '✓ ' : ''}${cropName(s.series.cropId)} · ${s.series.bedLabel || areaLabelOf(s.series.bedKey, lang())} · ${tf('series_run', { run: r.index + 1, total: s.total, date: formatDate(r.date, lang()) })}</option>`;
          }))}</select></label>` : nothing}
        <label>${t('date')}<input id="fxDate" type="date" data-field="date" .value=${live(f.date)}></label>
        <label>${t('crop')}<select id="fxCrop" data-field="cropId">
          <option value="" ?selected=${!f.cropId}>${t('choose')}</option>
          ${CROPS.map((cr) => html`<option value=${cr.id} ?selected=${f.cropId === cr.id}>${cropNameRaw(cr, lang())}</option>`)}</select></label>
        <label>${t('area')}<select id="fxArea" data-field="bedKey">
          <option value="" ?selected=${!f.bedKey}>${t('choose')}</option>
          ${view.areaOptions.map((o) => html`<option value=${o.value} ?selected=${f.bedKey === o.value}>${o.label}</option>`)}</select></label>
        <label>${t('quantity')}<input id="fxQty" type="number" min="0" step=${view.step} inputmode="decimal" data-field="qty"
          max=${view.max ?? ''} ?readonly=${view.locked} .value=${live(String(f.qty ?? ''))}></label>
        <label>${t('unit')}<select id="fxUnit" data-field="unit" ?disabled=${view.unitFixed}>
          ${view.unitFixed ? html`<option value="pcs" selected>${t('plants_positions')}</option>`
            : html`<option value="pcs" ?selected=${f.unit === 'pcs'}>${t('pcs')}</option><option value="kg" ?selected=${f.unit === 'kg'}>${t('kg')}</option>`}
        </select></label>
        <label class="fx-wide">${t('note')}<input id="fxNote" type="text" maxlength="2000" data-field="note" .value=${live(f.note)}></label>
        <label class="fx-wide">${t('photo')}<input id="fxPhoto" type="file" accept="image/*" data-fx-photo></label>
      </div>
      ${view.help && position ? html`<p class="fx-help" id="fxHelp">${view.help}</p>` : nothing}
      ${f.photo ? html`<p class="fx-muted">${t('photo_chosen')} <img class="fx-thumb" src=${f.photo} alt=""></p>` : nothing}
      <div class="fx-row">
        <button type="button" class="fx-btn fx-primary" id="fxAddBtn" data-fx="add">${editing ? t('save_changes') : t('add_event')}</button>
        ${editing ? html`<button type="button" class="fx-btn" data-fx="cancelEdit">${t('cancel_edit')}</button>` : nothing}
      </div>
    </section>`;
  }

  function entryRow(e) {
    const editing = form.editingId === e.id;
    const photo = e.photo && isSafeImageDataUrl(e.photo) ? e.photo : '';
    const run = e.successionId ? parseSeriesValue(`${e.successionId}::${e.successionRunIndex}`, plannedSeries()) : null;
    const qty = isPosition(e.type) || e.quantity > 0 ? ` · ${e.quantity} ${t(e.unit)}` : '';
    return html`<li class="fx-entry ${editing ? 'fx-editing' : ''}" data-id=${e.id}>
      ${photo ? html`<button type="button" class="fx-thumb-btn" data-fx="photo" data-id=${e.id} aria-label=${t('photo_open')}><img class="fx-thumb" src=${photo} alt=""></button>` : nothing}
      <div class="fx-entry-body">
        <div><b>${t(e.type)}</b>${e.cropId ? html` · ${icon(e.cropId)} ${cropName(e.cropId)}` : nothing}
          ${e.type === 'planted' ? html` <span class="fx-tag">${t(PURPOSE_KEY[e.plantingPurpose] || 'plant_initial')}</span>` : nothing}
          ${e.successionId ? html` <span class="fx-tag">${t('succession_linked')}${run ? html` · ${tf('series_run', { run: run.run.index + 1, total: run.series.runs, date: formatDate(run.run.date, lang()) })}` : nothing}</span>` : nothing}</div>
        <div class="fx-muted">${formatDate(e.date, lang())}${e.bedKey ? ` · ${areaLabelOf(e.bedKey, lang())}` : ''}${qty}</div>
        ${e.note ? html`<div class="fx-entry-note">${e.note}</div>` : nothing}
      </div>
      <div class="fx-entry-actions">
        <button type="button" class="fx-btn" data-fx="edit" data-id=${e.id}>${t('edit')}</button>
        <button type="button" class="fx-del" data-fx="delete" data-id=${e.id} aria-label=${t('delete')} title=${t('delete')}>✕</button>
      </div></li>`;
  }

  function timeline() {
    const entries = twin().entries();
    return html`${seriesBlock()}${timelineForm()}
      <section class="fx-card">
        <div class="fx-row fx-head"><h3>${t('timeline')}</h3>
          ${twin().canUndo() ? html`<button type="button" class="fx-btn" id="fxUndoBtn" data-fx="undo">${t('undo')}</button>` : nothing}</div>
        ${entries.length ? html`<ul class="fx-list" data-rows=${entries.length}>${entries.slice(0, listLimit).map(entryRow)}</ul>`
          : html`<p class="fx-muted">${t('no_events')}</p>`}
      </section>`;
  }

  function soilAdvice(soil) {
    const out = [];
    if (soil.type === 'clay') out.push(SOIL_GUIDANCE.clay);
    if (soil.type === 'sandy') out.push(SOIL_GUIDANCE.sandy);
    if (soil.drainage === 'poor') out.push(SOIL_GUIDANCE.poor);
    if (soil.organic === 'low_org') out.push(SOIL_GUIDANCE.low_org);
    const ph = Number(String(soil.ph).replace(',', '.'));
    if (ph > 0 && ph < 6) out.push(SOIL_GUIDANCE.acid);
    if (!out.length) out.push(SOIL_GUIDANCE.general);
    return out;
  }

  function soil() {
    const s = twin().record.twin.soil;
    const select = (id, field, values) => html`<select id=${id} data-soil=${field}>
      ${values.map((v) => html`<option value=${v} ?selected=${s[field] === v}>${t(v)}</option>`)}</select>`;
    return html`<section class="fx-card"><h3>${t('soil_title')}</h3><p class="fx-muted">${t('soil_intro')}</p>
      <div class="fx-grid">
        <label>${t('soil_type')}${select('fxSoilType', 'type', SOIL_TYPES)}</label>
        <label>${t('ph')}<input id="fxSoilPh" type="number" min="0" max="14" step="0.1" data-soil="ph" .value=${live(String(s.ph))}></label>
        <label>${t('drainage')}${select('fxSoilDrainage', 'drainage', DRAINAGE)}</label>
        <label>${t('organic')}${select('fxSoilOrganic', 'organic', ORGANIC)}</label>
        <label class="fx-wide">${t('note')}<input id="fxSoilNote" type="text" maxlength="2000" data-soil="note" .value=${live(s.note)}></label>
      </div>
      <div class="fx-row"><button type="button" class="fx-btn fx-primary" data-fx="saveSoil">${t('soil_save')}</button></div>
      <h3>${t('soil_advice')}</h3><ul>${soilAdvice(s).map((x) => html`<li>${x}</li>`)}</ul></section>`;
  }

  function bio() {
    const b = twin().record.twin.biodiversity;
    const next = HABITATS.find((h) => !b[h]);
    return html`<section class="fx-card"><h3>${t('bio_title')}</h3><p class="fx-muted">${t('bio_intro')}</p>
      <div class="fx-checks">${HABITATS.map((h) => html`<label><input type="checkbox" data-bio=${h} .checked=${live(!!b[h])}> ${t(h)}</label>`)}</div>
      <p><b>${t('bio_next')}:</b> ${next ? t(next) : html`✅ ${t('no_data')}`}</p></section>`;
  }

  function report() {
    return html`<section class="fx-card"><h3>${t('report_title')}</h3><p>${t('report_note')}</p>
      <button type="button" class="fx-btn fx-primary" data-fx="print">${t('report_open')}</button></section>`;
  }

  function reportDocument() {
    const tw = twin();
    const l = lang();
    const rec = tw.record.twin;
    const rows = overviewCrops().map((id) => ({ id, a: tw.actualFor(id), plan: tw.planCountFor(id) }));
    const checked = HABITATS.filter((h) => rec.biodiversity[h]);
    const body = html`
      <h1>Brinel — ${t('report_title')}</h1>
      <p class="muted">${formatDate(localDateISO(new Date()), l)} · ${t('report_release')} ${VERSION}</p>
      <h2>${t('report_summary')}</h2>
      <p>${t('entries')}: ${tw.entries().length} · ${t('soil_type')}: ${t(rec.soil.type)} · ${t('report_habitats')}: ${checked.length}/${HABITATS.length}</p>
      <table><thead><tr><th>${t('crop')}</th><th>${t('planned')}</th><th>${t('col_initial')}</th><th>${t('col_replacement')}</th>
        <th>${t('col_supplemental')}</th><th>${t('col_succession')}</th><th>${t('col_failed')}</th><th>${t('current_growing')}</th><th>${t('col_harvested')}</th></tr></thead>
        <tbody>${rows.map(({ id, a, plan }) => html`<tr><td>${cropName(id)}</td><td>${plan}</td><td>${a.initial}</td><td>${a.replacement}</td>
          <td>${a.supplemental}</td><td>${a.succession}</td><td>${a.failed}</td><td><b>${a.current}</b></td><td>${harvestText(a)}</td></tr>`)}</tbody></table>
      <h2>${t('report_entries')}</h2>
      ${tw.entries().map((e) => html`<div class="card"><b>${formatDate(e.date, l)} · ${t(e.type)}</b>
        ${e.type === 'planted' ? html` · ${t(PURPOSE_KEY[e.plantingPurpose] || 'plant_initial')}` : nothing}
        ${e.cropId ? html` · ${cropName(e.cropId)}` : nothing}${isPosition(e.type) || e.quantity > 0 ? html` · ${e.quantity} ${t(e.unit)}` : nothing}
        ${e.bedKey ? html` · ${areaLabelOf(e.bedKey, l)}` : nothing}
        ${e.successionId ? html` · ${t('succession_linked')}` : nothing}
        ${e.note ? html`<div>${e.note}</div>` : nothing}</div>`)}`;
    // the body drawn as text-safe markup; the frame around it holds no data
    const box = document.createElement('div');
    render(body, box);
    const title = escapeHtml(`Brinel — ${t('report_title')}`);
    return `<!doctype html><html lang="${escapeHtml(l)}"><head><meta charset="utf-8"><title>${title}</title>`
      + `<link rel="stylesheet" href="css/print-doc.css"></head><body>${box.innerHTML}</body></html>`;
  }

  // ------------------------------------------------------------ drawing

  function draw() {
    const section = twin().record.twin.section;
    let body = nothing;
    if (section === 'overview') body = overview();
    else if (section === 'timeline') body = timeline();
    else if (section === 'soil') body = soil();
    else if (section === 'bio') body = bio();
    else body = report();
    render(frame(body), root);
    if (section === 'timeline' && listLimit < twin().entries().length && !listTimer) {
      listTimer = requestAnimationFrame(() => {
        listTimer = 0;
        listLimit += LIST_STEP;
        draw();
      });
    }
  }

  function saveResult(r) {
    if (r && r.ok) {
      markSaved();
      return true;
    }
    fail(r);
    return false;
  }

  function setSection(s) {
    listLimit = LIST_FIRST;
    saveResult(twin().setSection(s));
    draw();
  }

  // ------------------------------------------------------------ recording from the form

  function addFromForm() {
    const tw = twin();
    const c = formContext();
    const { form: f } = coherentForm(form, c);
    form = f;
    const entry = formEntry(f);
    const position = isPosition(entry.type);
    if (position && !(entry.quantity > 0)) return toast(t('planting_needs_qty'), 'warn');
    if (position && (!entry.cropId || !entry.bedKey)) return toast(t('need_crop_area'), 'warn');
    if (entry.type === 'planted' && entry.plantingPurpose === 'initial' && entry.bedKey === ALL_AREAS) {
      if (f.editingId) return toast(t('need_crop_area'), 'warn');
      const locs = tw.locationsFor(entry.cropId).filter((l) => l.remaining > 0);
      if (!locs.length) return toast(t('no_unrecorded_plants'), 'warn');
      const r = recordPlantings({
        cropId: entry.cropId, date: entry.date, plantingPurpose: 'initial', source: 'twin-timeline', note: entry.note,
        actionId: actionId('twin-'), locations: locs.map((l) => ({ key: l.key, count: l.remaining })),
      });
      if (!r.ok) return fail(r);
      markSaved();
      form = blankForm(today());
      return draw();
    }
    if (position && entry.bedKey === ALL_AREAS) return toast(t('need_crop_area'), 'warn');
    if (entry.type === 'planted' && entry.plantingPurpose === 'replacement') {
      const s = tw.stateFor(entry.bedKey, entry.cropId, f.editingId);
      if (s.outstandingFailures <= 0) return toast(t('replacement_missing'), 'warn');
      if (entry.quantity > s.outstandingFailures) return toast(tf('replacement_exceeds', { qty: entry.quantity, available: s.outstandingFailures }), 'warn');
    }
    const payload = { ...entry, source: 'twin-timeline' };
    if (entry.type === 'planted' && entry.plantingPurpose === 'succession' && f.series) {
      const linked = parseSeriesValue(f.series, c.series);
      if (linked) {
        const taken = tw.entries().some((e) => e.id !== f.editingId && e.successionId === linked.series.id && e.successionRunIndex === linked.run.index);
        if (taken) return toast(t('succession_duplicate'), 'warn');
        Object.assign(payload, {
          successionId: linked.series.id, successionRunIndex: linked.run.index, successionPlannedDate: linked.run.date,
          date: linked.run.date, cropId: linked.series.cropId || payload.cropId, bedKey: linked.series.bedKey || payload.bedKey,
        });
      }
    }
    if (f.editingId) {
      const old = tw.index().byId.get(f.editingId);
      if (old) {
        Object.assign(payload, { editingId: old.id, plantSlot: old.plantSlot, source: old.source || payload.source, sourceActionId: old.sourceActionId });
        if (!f.photo) payload.photo = old.photo;
      }
    }
    let r = fxRecordTwinEvent(payload);
    if (!r.ok && r.code === 'duplicate_entry') {
      if (!ask(t('duplicate_confirm'))) return undefined;
      r = fxRecordTwinEvent({ ...payload, allowDuplicate: true });
    }
    if (!r.ok) return fail(r);
    markSaved();
    form = blankForm(today());
    return draw();
  }

  function deleteEntry(id) {
    const e = twin().index().byId.get(id);
    if (!e) return;
    const q = e.sourceActionId ? `${t('delete_confirm')}\n\n${t('linked_history_warning')}` : t('delete_confirm');
    if (!ask(q)) return;
    const r = twin().remove(id);
    if (!r.ok) return fail(r);
    if (form.editingId === id) form = blankForm(today());
    markSaved();
    draw();
  }

  function undo() {
    const r = fxUndoTwinChange();
    if (!r.ok) {
      if (r.code === 'nothing_to_undo') toast(t('nothing_to_undo'), 'warn');
      else fail(r);
      return;
    }
    form = blankForm(today());
    toast(t('undo_done'), 'ok');
    markSaved();
    draw();
  }

  function openTimeline(prefill = {}) {
    form = { ...blankForm(today()), ...prefill };
    if (prefill.qty !== undefined) form.qty = String(prefill.qty);
    if (twin().record.twin.section !== 'timeline') saveResult(twin().setSection('timeline'));
    ctx.switchTab?.('twin');
    draw();
    queueMicrotask(() => root.querySelector('#fxFormTitle')?.scrollIntoView?.({ block: 'start' }));
  }

  function editEntry(id) {
    const e = twin().index().byId.get(id);
    if (!e) return;
    form = {
      ...blankForm(today()), type: e.type, purpose: e.plantingPurpose || 'initial', date: e.date, cropId: e.cropId, bedKey: e.bedKey,
      qty: String(e.quantity), unit: e.unit, note: e.note, editingId: e.id, slot: e.plantSlot,
      series: e.successionId ? `${e.successionId}::${e.successionRunIndex}` : '',
    };
    openTimeline(form);
  }

  async function choosePhoto(input) {
    const file = input && input.files ? input.files[0] : input;
    if (!file) return;
    try {
      form = { ...form, photo: await reducePhoto(file, FX_MAX_PHOTO, FX_PHOTO_QUALITY, root.ownerDocument) };
    } catch (err) {
      console.error('[twin] photo', err);
      toast(t('photo_bad'), 'warn');
    }
    draw();
  }

  // ------------------------------------------------------------ events

  root.addEventListener('click', (ev) => {
    const el = ev.target instanceof Element ? ev.target.closest('[data-fx]') : null;
    if (!el || !root.contains(el)) return;
    const d = el.dataset;
    switch (d.fx) {
      case 'section': return setSection(d.section);
      case 'add': return addFromForm();
      case 'cancelEdit': form = blankForm(today()); return draw();
      case 'edit': return editEntry(d.id);
      case 'delete': return deleteEntry(d.id);
      case 'undo': return undo();
      case 'photo': lightbox = twin().index().byId.get(d.id)?.photo || ''; return draw();
      case 'closePhoto': lightbox = ''; return draw();
      case 'toggleLocations': openLocations = openLocations === d.crop ? '' : d.crop; return draw();
      case 'plantCrop': return openTimeline({ type: 'planted', purpose: 'initial', cropId: d.crop });
      case 'plantHere': return openTimeline({ type: 'planted', purpose: 'initial', cropId: d.crop, bedKey: d.key, qty: d.qty });
      case 'locationEntry': return openTimeline({ type: 'observation', cropId: d.crop, bedKey: d.key });
      case 'runSeries': {
        const s = plannedSeries().find((x) => x.id === d.series);
        return openTimeline({ type: 'planted', purpose: 'succession', series: `${d.series}::${d.run}`, cropId: s?.cropId || '', bedKey: s?.bedKey || '' });
      }
      case 'openSuccession': return ctx.switchTab?.('succession');
      case 'saveSoil': {
        const soilNow = {};
        for (const inp of root.querySelectorAll('[data-soil]')) soilNow[inp.dataset.soil] = inp.value;
        saveResult(twin().saveSoil(soilNow));
        return draw();
      }
      case 'print': return ctx.printDoc?.(reportDocument());
      case 'saveCopy': {
        const broken = futureUnreadable();
        if (broken) ctx.download?.(`${FUTURE_KEY}-unreadable.txt`, broken.text);
        return undefined;
      }
      default: return undefined;
    }
  });
  root.addEventListener('change', (ev) => {
    const el = ev.target;
    if (!(el instanceof HTMLElement)) return;
    if (el.dataset.field) {
      form = { ...form, [el.dataset.field]: el.value };
      if (el.dataset.field === 'cropId' || el.dataset.field === 'type' || el.dataset.field === 'purpose') form.qty = form.editingId ? form.qty : '';
      draw();
    } else if (el.matches('[data-fx-photo]')) choosePhoto(el);
    else if (el.dataset.bio) {
      saveResult(twin().setBio(el.dataset.bio, el.checked));
      draw();
    }
  });
  root.addEventListener('input', (ev) => {
    const el = ev.target;
    if (el instanceof HTMLElement && el.dataset.field && (el.dataset.field === 'qty' || el.dataset.field === 'note')) {
      form = { ...form, [el.dataset.field]: el.value };
    }
  });
  root.ownerDocument.addEventListener('keydown', (ev) => {
    if (ev.key === 'Escape' && lightbox) {
      lightbox = '';
      draw();
    }
  });

  return {
    render: draw,
    openSection: (section) => setSection(section),
    addFromForm,
    deleteEntry,
    choosePhoto,
    toggleLocations(cropId) {
      openLocations = openLocations === cropId ? '' : cropId;
      if (twin().record.twin.section !== 'overview') saveResult(twin().setSection('overview'));
      draw();
    },
    saveSoil(soil) {
      const r = saveResult(twin().saveSoil(soil));
      draw();
      return r;
    },
    setBio(key, on) {
      const r = saveResult(twin().setBio(key, on));
      draw();
      return r;
    },
    print: () => ctx.printDoc?.(reportDocument()),
    lightbox(id) {
      lightbox = twin().index().byId.get(id)?.photo || '';
      draw();
    },
    openTimeline,
    editEntry,
    cancelEdit() {
      form = blankForm(today());
      draw();
    },
    formChanged(patch = {}) {
      form = { ...form, ...patch };
      draw();
    },
    get form() {
      return form;
    },
  };
}

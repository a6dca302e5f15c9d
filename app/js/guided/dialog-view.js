// The guided setup dialog: header with progress, the current step, footer,
// the live preview and the action feedback box; and the launch card in the
// planner's input column. Renders a view model prepared by feature.js and
// calls its operations (`ops`); holds no garden state of its own.

import { html, render, nothing, svg } from '../../vendor/lit-html/lit-html.js';
import { GUIDED_TEXT } from './messages.js';
import { COUNTRIES, POSTAL_TABLE } from '../location/data.js';
import { STEPS, STEP_COUNT, MAX_QTY } from './draft.js';
import { countWord, largestCount, bestGrid, pathGaps } from './grid.js';
import { isMarker } from './history.js';

const T = (key, lang) => GUIDED_TEXT.t(key, lang);
const TF = (key, values, lang) => GUIDED_TEXT.tf(key, values, lang);
const f1 = (v) => (Number.isFinite(v) ? v.toFixed(1) : '0.0');
const f2 = (v) => (Number.isFinite(v) ? v.toFixed(2) : '0.00');
const cm = (m) => Math.round(m * 100);

const PRODUCTS = [
  ['productTrays', 'productSeeds', 'productLabels', 'productFleece', 'productTools'],
  ['productSeeds', 'productCompost', 'productLabels', 'productFleece', 'productWater'],
  ['productMulch', 'productWater', 'productSupports', 'productFeed', 'productSeeds'],
  ['productWater', 'productMulch', 'productFeed', 'productHarvest', 'productAutumnSeeds'],
  ['productGarlicOnion', 'productCompost', 'productAutumnSeeds', 'productGreenManure', 'productFleece'],
  ['productGarlicOnion', 'productMulch', 'productFrost', 'productCompost', 'productTools'],
];
/** The five preparation keys for a month (1…12). */
export const productKeys = (month) => PRODUCTS[Math.floor((Math.min(12, Math.max(1, month || 1)) - 1) / 2)];

// ---------------------------------------------------------------- fields

function numField({ id, label, value, path, min, ops, inPlace = false, mode = 'decimal' }) {
  return html`<label class="gd-field" for=${id}><span>${label}</span>
    <input id=${id} type="text" inputmode=${mode} .value=${String(value)} data-path=${path}
      @input=${(e) => ops.liveNum(path, e.target.value, min)}
      @change=${(e) => ops.commitNum(path, e.target, min, inPlace)}></label>`;
}

function check({ id, label, checked, onChange, hint = '' }) {
  return html`<label class="gd-check" for=${id}><input id=${id} type="checkbox" .checked=${checked}
    @change=${(e) => onChange(e.target.checked)}> <span>${label}</span></label>
    ${hint ? html`<small class="gd-hint">${hint}</small>` : nothing}`;
}

// ---------------------------------------------------------------- steps

function stepLocation(vm, ops, lang) {
  const loc = vm.draft.location;
  const country = COUNTRIES.includes(loc.country) ? loc.country : 'OTHER';
  return html`<h3>📍 ${T('locationTitle', lang)}</h3><p class="gd-intro">${T('locationIntro', lang)}</p>
    <div class="gd-grid2">
      <label class="gd-field" for="av173Country"><span>${T('country', lang)}</span>
        <select id="av173Country" @change=${(e) => ops.countryChange(e.target.value)}>
          ${COUNTRIES.map((c) => html`<option value=${c} ?selected=${c === country}>${T(c === 'OTHER' ? 'countryManual' : `country${c}`, lang)}</option>`)}
        </select></label>
      <label class="gd-field" for="av173Postal"><span>${T('postal', lang)}</span>
        <input id="av173Postal" type="text" inputmode="numeric" maxlength="30" placeholder="1000" list="av173PostalList"
          .value=${loc.postal} @input=${(e) => ops.livePostal(e.target.value)} @change=${(e) => ops.postalCommit(e.target.value)}></label>
      <label class="gd-field" for="av173Locality"><span>${T('locality', lang)}</span>
        <input id="av173Locality" type="text" maxlength="80" placeholder=${T('localityPlaceholder', lang)} list="av173LocalityList"
          .value=${loc.locality} @change=${(e) => ops.localityCommit(e.target.value)}></label>
      <label class="gd-field" for="av173Climate"><span>${T('climate', lang)}</span>
        <select id="av173Climate" @change=${(e) => ops.set('location.climate', e.target.value)}>
          ${[['cont', 'continental'], ['coast', 'coastal'], ['mountain', 'mountain']].map(([v, k]) => html`<option value=${v} ?selected=${loc.climate === v}>${T(k, lang)}</option>`)}
        </select></label>
    </div>
    <datalist id="av173PostalList">${POSTAL_TABLE.map((e) => html`<option value=${`${e.code} — ${e.town}`}></option>`)}</datalist>
    <datalist id="av173LocalityList">${POSTAL_TABLE.map((e) => html`<option value=${e.town}></option>`)}</datalist>
    <p class="gd-status">ℹ️ ${T('locationSelectionHelp', lang)}</p>`;
}

function seasonBanner(vm, lang) {
  const climateKey = { cont: 'climateCont', coast: 'climateCoast', mountain: 'climateMountain' }[vm.draft.location.climate] || 'climateCont';
  return html`<div class="gd-banner"><strong>${TF('seasonContext', {
    date: vm.draft.timing.startDate, week: TF('weekLabel', { week: vm.week }, lang), climate: T(climateKey, lang),
  }, lang)}</strong><small>${T('seasonDisclaimer', lang)}</small></div>`;
}

function productsPanel(vm, lang) {
  return html`<div class="gd-products"><strong>🧰 ${T('productsTitle', lang)}</strong>
    <ul>${productKeys(vm.month).map((k) => html`<li class="gd-chip">${T(k, lang)}</li>`)}</ul></div>`;
}

function stepTiming(vm, ops, lang) {
  const t = vm.draft.timing;
  return html`<h3>📅 ${T('timingTitle', lang)}</h3><p class="gd-intro">${T('timingIntro', lang)}</p>
    ${seasonBanner(vm, lang)}
    <div class="gd-grid2">
      <label class="gd-field" for="av188StartDate"><span>${T('planStartDate', lang)}</span>
        <input id="av188StartDate" type="date" .value=${t.startDate} @change=${(e) => ops.timingSet('startDate', e.target.value)}></label>
      <label class="gd-field" for="av188Environment"><span>${T('growingEnvironment', lang)}</span>
        <select id="av188Environment" @change=${(e) => ops.timingSet('environment', e.target.value)}>
          ${[['outdoor', 'outdoor'], ['protected', 'protected'], ['both', 'bothEnvironment']].map(([v, k]) => html`<option value=${v} ?selected=${t.environment === v}>${T(k, lang)}</option>`)}
        </select></label>
    </div>
    <div class="gd-row">
      <button type="button" class="btn btn-small" @click=${() => ops.datePreset(0)}>${T('startToday', lang)}</button>
      <button type="button" class="btn btn-small" @click=${() => ops.datePreset(7)}>${T('startNextWeek', lang)}</button>
      <button type="button" class="btn btn-small" @click=${() => ops.datePreset(30)}>${T('startNextMonth', lang)}</button>
    </div>
    <p class="gd-hint">${T('historyLaterHint', lang)}</p>
    ${check({ id: 'av188Tasks', label: T('createSeasonTasks', lang), checked: t.createTasks, onChange: (v) => ops.timingSet('createTasks', v),
      hint: t.createTasks ? TF('tasksWillBeCreated', { count: vm.blueprintCount }, lang) : T('tasksDisabled', lang) })}
    ${productsPanel(vm, lang)}`;
}

function stepSurface(vm, ops, lang) {
  const g = vm.draft.ground;
  return html`<h3>🌍 ${T('surfaceTitle', lang)}</h3><p class="gd-intro">${T('surfaceIntro', lang)}</p>
    ${check({ id: 'av171HaveGround', label: T('haveGround', lang), checked: g.enabled, onChange: (v) => ops.set('ground.enabled', v), hint: T('surfaceHint', lang) })}
    ${g.enabled ? html`<div class="gd-grid2">
      ${numField({ id: 'av171GroundW', label: T('groundWidth', lang), value: g.w, path: 'ground.w', min: 1, ops, inPlace: true })}
      ${numField({ id: 'av171GroundL', label: T('groundLength', lang), value: g.l, path: 'ground.l', min: 1, ops, inPlace: true })}
    </div>` : nothing}`;
}

function gridWords(grid, lang) {
  return `${grid.cols} ${countWord('column', grid.cols, lang)} × ${grid.rows} ${countWord('row', grid.rows, lang)}`;
}

function miniGrid(grid) {
  const w = 60; const h = 40;
  const cw = w / grid.cols; const ch = h / grid.rows;
  const cells = [];
  for (let i = 0; i < grid.count; i += 1) {
    cells.push(svg`<rect x=${(i % grid.cols) * cw + 1} y=${Math.floor(i / grid.cols) * ch + 1} width=${Math.max(1, cw - 2)} height=${Math.max(1, ch - 2)} rx="1.5"></rect>`);
  }
  return html`<svg class="gd-mini" viewBox="0 0 60 40" width="60" height="40" aria-hidden="true">${cells}</svg>`;
}

function stepGroundBeds(vm, ops, lang) {
  const g = vm.draft.ground;
  if (!g.enabled) return html`<h3>🥕 ${T('groundBedsTitle', lang)}</h3><p class="gd-warn">${T('groundBedsDisabled', lang)}</p>`;
  const rec = vm.recommended;
  const gaps = pathGaps(g);
  const cards = [];
  for (let n = 1; n <= largestCount(g.w, g.l); n += 1) {
    const b = bestGrid(g.w, g.l, n, 0, gaps);
    const chosen = g.bedMode === 'auto' && vm.grid && vm.grid.count === n;
    const status = n === rec ? `✓ ${T('optimal', lang)}` : b.valid ? T('feasible', lang) : T('checkDimensions', lang);
    cards.push(html`<button type="button" class=${`gd-layout${chosen ? ' is-chosen' : ''}${n === rec ? ' is-optimal' : ''}`}
      aria-pressed=${chosen ? 'true' : 'false'} @click=${() => ops.pickAutoLayout(n)}>
      <strong>${n} ${countWord('bed', n, lang)}</strong>${miniGrid(b)}
      <span>${gridWords(b, lang)} · ~${cm(b.bw)} × ${cm(b.bl)} cm</span><small>${status}</small></button>`);
  }
  const paths = html`<div class="gd-grid2">
    ${numField({ id: 'av171PathX', label: T('pathColumns', lang), value: g.pathXcm, path: 'ground.pathXcm', min: 20, ops, mode: 'numeric' })}
    ${numField({ id: 'av171PathY', label: T('pathRows', lang), value: g.pathYcm, path: 'ground.pathYcm', min: 20, ops, mode: 'numeric' })}</div>`;
  const grid = vm.grid;
  return html`<h3>🥕 ${T('groundBedsTitle', lang)}</h3>
    <div class="gd-row gd-modes">
      <button type="button" class=${`gd-mode${g.bedMode === 'auto' ? ' is-chosen' : ''}`} aria-pressed=${g.bedMode === 'auto' ? 'true' : 'false'} @click=${() => ops.groundMode('auto')}>
        <strong>✨ ${T('automaticLayout', lang)}</strong><small>${T('automaticLayoutHint', lang)}</small><span>${rec} ${countWord('bed', rec, lang)}</span></button>
      <button type="button" class=${`gd-mode${g.bedMode === 'manual' ? ' is-chosen' : ''}`} aria-pressed=${g.bedMode === 'manual' ? 'true' : 'false'} @click=${() => ops.groundMode('manual')}>
        <strong>✍️ ${T('manualLayout', lang)}</strong><small>${T('manualLayoutHint', lang)}</small><span>${g.bedMode === 'manual' ? g.bedCount : '—'}</span></button>
    </div>
    ${g.bedMode === 'auto' ? html`
      <h4>${T('chooseLayout', lang)}</h4><p class="gd-hint">${TF('recommendationFor', { size: `${f1(g.w)} × ${f1(g.l)}` }, lang)}</p>
      <div class="gd-layouts">${cards}</div>${paths}
      <p class="gd-note">✨ ${T('optimalProposal', lang)}: ${rec} ${countWord('bed', rec, lang)}. ${T('autoSelectionHint', lang)}</p>` : html`
      <div class="gd-grid2">
        ${numField({ id: 'av171BedCount', label: T('groundBedCount', lang), value: g.bedCount, path: 'ground.bedCount', min: 1, ops, mode: 'numeric' })}
        <label class="gd-field" for="av171LayoutRows"><span>${T('bedArrangement', lang)}</span>
          <select id="av171LayoutRows" @change=${(e) => ops.set('ground.layoutRows', Number.parseInt(e.target.value, 10) || 0)}>
            <option value="0" ?selected=${g.layoutRows === 0}>${T('appChoosesOptimal', lang)}</option>
            ${[1, 2, 3, 4, 5, 6].map((r) => html`<option value=${r} ?selected=${g.layoutRows === r}>${r} ${countWord('row', r, lang)}</option>`)}
          </select></label></div>${paths}<p class="gd-hint">${T('manualLayoutHint2', lang)}</p>`}
    <p class="gd-final">📐 ${T('finalLayout', lang)}: ${grid && grid.count ? [
      gridWords(grid, lang), `${grid.count} ${countWord('bed', grid.count, lang)}`,
      `${T('eachApprox', lang)} ${cm(grid.bw)} × ${cm(grid.bl)} cm`, `${T('pathColumns', lang)} ${cm(grid.gapX)}`,
      `${T('pathRows', lang)} ${cm(grid.gapY)}`, TF('bedsOfPlot', { beds: f1(grid.bedArea), plot: f1(grid.plotArea) }, lang),
    ].join(' · ') : '—'}</p>`;
}

function raisedCard(g, i, count, ops, lang) {
  const p = (f) => `raised.items.${i}.${f}`;
  return html`<fieldset class="gd-group"><legend>${TF('raisedGroup', { n: i + 1 }, lang)}</legend><div class="gd-grid4">
    ${numField({ id: `av182Count${i}`, label: T('raisedCount', lang), value: g.count, path: p('count'), min: 1, ops, mode: 'numeric' })}
    ${numField({ id: `av182W${i}`, label: T('raisedWidth', lang), value: g.w, path: p('w'), min: 40, ops })}
    ${numField({ id: `av182L${i}`, label: T('raisedLength', lang), value: g.l, path: p('l'), min: 60, ops })}
    ${numField({ id: `av182H${i}`, label: T('raisedDepth', lang), value: g.h, path: p('h'), min: 20, ops })}</div>
    ${count > 1 ? html`<button type="button" class="btn btn-small btn-ghost" @click=${() => ops.removeRaisedGroup(i)}>${T('removeRaisedGroup', lang)}</button>` : nothing}
  </fieldset>`;
}

function potCard(g, i, count, ops, lang) {
  const p = (f) => `pots.items.${i}.${f}`;
  return html`<fieldset class="gd-group"><legend>${TF('potGroup', { n: i + 1 }, lang)}</legend><div class="gd-grid4">
    ${numField({ id: `av180Count${i}`, label: T('potCount', lang), value: g.count, path: p('count'), min: 1, ops, mode: 'numeric' })}
    <label class="gd-field" for=${`av180Shape${i}`}><span>${T('potShape', lang)}</span>
      <select id=${`av180Shape${i}`} @change=${(e) => ops.set(p('shape'), e.target.value)}>
        <option value="round" ?selected=${g.shape === 'round'}>${T('round', lang)}</option>
        <option value="rect" ?selected=${g.shape === 'rect'}>${T('rect', lang)}</option></select></label>
    ${g.shape === 'round'
      ? numField({ id: `av180D${i}`, label: T('potDiameter', lang), value: g.d, path: p('d'), min: 15, ops })
      : html`${numField({ id: `av180W${i}`, label: T('potWidth', lang), value: g.w, path: p('w'), min: 15, ops })}
        ${numField({ id: `av180L${i}`, label: T('potLength', lang), value: g.l, path: p('l'), min: 20, ops })}`}
    ${numField({ id: `av180H${i}`, label: T('raisedDepth', lang), value: g.h, path: p('h'), min: 15, ops })}</div>
    ${count > 1 ? html`<button type="button" class="btn btn-small btn-ghost" @click=${() => ops.removePotGroup(i)}>${T('removePotGroup', lang)}</button>` : nothing}
  </fieldset>`;
}

function stepContainers(vm, ops, lang) {
  const { raised, pots } = vm.draft;
  return html`<h3>🪴 ${T('containersTitle', lang)}</h3><p class="gd-intro">${T('containersIntro', lang)}</p>
    <p class="gd-note">${T('outsideGroundHint', lang)}</p>
    <section class="gd-section">
      ${check({ id: 'av171HaveRaised', label: T('haveRaised', lang), checked: raised.enabled, onChange: (v) => ops.set('raised.enabled', v) })}
      ${raised.enabled ? html`<p class="gd-hint">${T('raisedGroupsIntro', lang)} ${T('raisedCapacityExplain', lang)}</p>
        ${raised.items.map((g, i) => raisedCard(g, i, raised.items.length, ops, lang))}` : nothing}
      <button type="button" class="btn btn-small" @click=${() => ops.addRaisedGroup()}>＋ ${T('addRaisedGroup', lang)}</button>
    </section>
    <section class="gd-section">
      ${check({ id: 'av171HavePots', label: T('havePots', lang), checked: pots.enabled, onChange: (v) => ops.set('pots.enabled', v) })}
      ${pots.enabled ? html`<p class="gd-hint">${T('potGroupsIntro', lang)} ${T('potCapacityExplain', lang)}</p>
        ${pots.items.map((g, i) => potCard(g, i, pots.items.length, ops, lang))}` : nothing}
      <button type="button" class="btn btn-small" @click=${() => ops.addPotGroup()}>＋ ${T('addPotGroup', lang)}</button>
    </section>`;
}

function previousOptions(current, vm, lang) {
  return html`${[['unset', 'previousUnset'], ['none', 'previousNone'], ['unknown', 'previousUnknown']].map(([v, k]) => html`<option value=${v} ?selected=${current === v}>${T(k, lang)}</option>`)}
    ${vm.cropsByName.map((c) => html`<option value=${c.id} ?selected=${current === c.id}>${c.name}</option>`)}`;
}

function stepHistory(vm, ops, lang) {
  const areas = vm.areas;
  if (!areas.length) return html`<h3>🔄 ${T('historyTitle', lang)}</h3><p class="gd-warn">${T('noAreaHistory', lang)}</p>`;
  const done = areas.filter((a) => a.primary !== 'unset').length;
  return html`<h3>🔄 ${T('historyTitle', lang)}</h3><p class="gd-intro">${T('historyIntro', lang)}</p>
    <p class="gd-banner">${TF('historyConfigured', { count: done, total: areas.length }, lang)}</p>
    <ul class="gd-areas">${areas.map((a) => {
      const mix = vm.draft.previousMixByArea[a.key] || [{ id: 'unset', share: 100 }];
      const single = mix.length === 1 || isMarker(mix[0].id);
      return html`<li class="gd-area"><span class="gd-area-name">${a.label} <small>${f2(a.area)} m²</small></span>
        ${single ? html`<select aria-label=${`${T('previousForArea', lang)}: ${a.label}`} @change=${(e) => ops.previousArea(a.key, e.target.value)}>${previousOptions(mix[0].id, vm, lang)}</select>`
          : html`<span>${mix.map((e) => `${vm.nameOf(e.id)} ${e.share} %`).join(' · ')}</span>`}
        <span class="gd-status">${a.primary !== 'unset' ? '✓' : '○'}</span></li>`;
    })}</ul>`;
}

function issuesDock(vm, lang, ops = null) {
  const list = vm.issues;
  if (!list.length && !vm.blocking.length) return html`<div class="gd-dock is-ok" id="av199IssueDock">✅ ${T('allAreasFit', lang)}</div>`;
  return html`<div class="gd-dock" id="av199IssueDock" role="region" aria-label=${T('capacityPersistentTitle', lang)}>
    <strong>⚠️ ${T('capacityPersistentTitle', lang)}</strong>
    <ul>${list.map((it) => html`<li class="gd-issue" data-crop-id=${it.crop} data-row-area=${it.rowArea}>
      <strong>${it.title}</strong><p>${it.text}</p>${it.suggestion ? html`<p class="gd-hint">💡 ${it.suggestion}</p>` : nothing}
      ${ops && it.crop ? html`<div class="gd-row">
        ${it.canApply ? html`<button type="button" class="btn btn-small" @click=${() => ops.applySuggestion(it.rowArea, it.crop)}>✓ ${T('applyCapacitySuggestion', lang)}</button>` : nothing}
        <button type="button" class="btn btn-small btn-ghost" @click=${() => ops.removeIssue(it.rowArea, it.crop)}>🗑️ ${T('removePlant', lang)}</button></div>` : nothing}
    </li>`)}</ul>
    ${list.length ? nothing : html`<ul>${vm.blocking.map((m) => html`<li>${m}</li>`)}</ul>`}</div>`;
}

function stepPlants(vm, ops, lang) {
  const area = vm.plantArea;
  const rows = vm.draft.crops.filter((r) => (r.area || 'auto') === area);
  const chosen = new Set(rows.map((r) => r.id));
  const offered = vm.cropsByName.filter((c) => !chosen.has(c.id));
  const group = (key) => offered.filter((c) => (key === 'rest' ? !['now', 'soon', 'unknown'].includes(c.status) : c.status === key));
  const groups = [['now', T('seasonNow', lang)], ['soon', T('seasonSoon', lang)], ['unknown', '·'], ['rest', '…']];
  return html`<h3>🌱 ${T('plantAreaTitle', lang)}</h3><p class="gd-intro">${T('plantAreaIntro', lang)}</p>
    ${seasonBanner(vm, lang)}
    <label class="gd-field" for="av192Area"><span>${T('plantAreaTitle', lang)}</span>
      <select id="av192Area" @change=${(e) => ops.setArea(e.target.value)}>
        <option value="auto" ?selected=${area === 'auto'}>${T('automaticArea', lang)}</option>
        ${vm.areas.map((a) => html`<option value=${a.key} ?selected=${area === a.key}>${a.label} · ${f2(a.area)} m²</option>`)}
      </select></label>
    <label class="gd-field" for="av1104CropSelect"><span>${T('addPlantLabel', lang)}</span>
      <select id="av1104CropSelect" ?disabled=${!offered.length} @change=${(e) => { const v = e.target.value; e.target.value = ''; if (v) ops.addCrop(area, v); }}>
        <option value="">${offered.length ? T('addPlantPlaceholder', lang) : T('addPlantAllChosen', lang)}</option>
        ${groups.map(([key, label]) => { const list = group(key); return list.length ? html`<optgroup label=${label}>${list.map((c) => html`<option value=${c.id}>${c.name}</option>`)}</optgroup>` : nothing; })}
      </select></label>
    <div id="av196LiveFeedback" class="gd-live" role="status" aria-live="polite">${vm.liveFeedback || ''}</div>
    ${issuesDock(vm, lang, ops)}
    ${rows.length ? html`<ul class="gd-cards">${rows.map((r) => {
      const c = vm.cropInfo(r.id);
      const err = vm.qtyError && vm.qtyError.id === r.id && vm.qtyError.area === area;
      return html`<li class="gd-card" data-crop-id=${r.id} data-row-area=${area}>
        <span class="gd-dot" style=${`background:${c.color}`}></span><strong>${c.name}</strong>
        <small class=${`gd-season is-${c.status}`}>${c.statusLabel}</small>
        <label class="gd-qty" for=${`av192Qty_${r.id}`}><span>${T('quantity', lang)}</span>
          <input id=${`av192Qty_${r.id}`} type="text" inputmode="numeric" maxlength="3" .value=${String(r.qty)} aria-invalid=${err ? 'true' : 'false'}
            @input=${(e) => ops.liveQty(area, r.id, e.target.value)} @change=${(e) => ops.commitQty(area, r.id, e.target)}></label>
        <button type="button" class="btn btn-small btn-ghost" @click=${() => ops.toggleCrop(area, r.id, false)}>🗑️ ${T('removePlant', lang)}</button>
        ${err ? html`<small class="gd-err" role="alert">${T('quantityInvalid', lang)}</small>` : nothing}
      </li>`;
    })}</ul>` : html`<p class="gd-hint">${T('pickerEmpty', lang)}</p>`}`;
}

function stepReview(vm, ops, lang) {
  const rows = vm.draft.crops;
  return html`<h3>✅ ${T('reviewTitle', lang)}</h3><p class="gd-intro">${T('reviewIntro', lang)}</p>
    ${!vm.areas.length ? html`<p class="gd-warn">${T('warnNoArea', lang)}</p>` : nothing}
    ${rows.length ? nothing : html`<p class="gd-note">${T('emptyLayoutReview', lang)}</p>`}
    ${seasonBanner(vm, lang)}
    <table class="gd-table"><caption>${T('areaPlantingSummary', lang)}</caption>
      <thead><tr><th scope="col">${T('areas', lang)}</th><th scope="col">${T('previousForArea', lang)}</th><th scope="col">${T('newPlanting', lang)}</th><th scope="col">${T('rotationAssessment', lang)}</th></tr></thead>
      <tbody>${vm.areas.map((a) => html`<tr><th scope="row">${a.label}</th><td>${vm.nameOf(a.primary)}</td>
        <td>${a.planted.length ? a.planted.map((p) => html`<div>${p.name} × ${p.count}</div>`) : T('emptyArea', lang)}</td>
        <td>${a.sameFamily ? `⚠️ ${T('rotationWarning', lang)}` : `✓ ${T('rotationOK', lang)}`}</td></tr>`)}</tbody></table>
    ${vm.familyWarnings.length ? html`<ul class="gd-warnings">${vm.familyWarnings.map((w) => html`<li>${w}</li>`)}</ul>` : nothing}
    ${issuesDock(vm, lang)}
    ${productsPanel(vm, lang)}
    <p class="gd-note">🛡️ ${T('replaceNote', lang)}</p>`;
}

const STEP_VIEWS = [stepLocation, stepTiming, stepSurface, stepGroundBeds, stepContainers, stepHistory, stepPlants, stepReview];

// ---------------------------------------------------------------- preview

function previewSvg(vm, lang) {
  const m = vm.model;
  const W = 580;
  const H = Math.min(480, Math.max(300, (580 * m.plotL) / m.plotW));
  const s = Math.min(560 / m.plotW, (H - 20) / m.plotL);
  const X = (v) => 10 + v * s;
  const Y = (v) => 10 + v * s;
  const zones = m.zones.map((z) => {
    const cls = z.avGuidedRole === 'groundArea' ? 'gd-z-ground' : z.avGuidedRole === 'accessoryArea' ? 'gd-z-side'
      : z.avGuidedRole === 'groundBed' ? 'gd-z-bed' : z.avGuidedRole === 'raisedBed' ? 'gd-z-raised' : 'gd-z-pot';
    const shape = z.shape === 'circle'
      ? svg`<ellipse class=${cls} cx=${X(z.x + z.w / 2)} cy=${Y(z.y + z.l / 2)} rx=${(z.w * s) / 2} ry=${(z.l * s) / 2}></ellipse>`
      : svg`<rect class=${cls} x=${X(z.x)} y=${Y(z.y)} width=${z.w * s} height=${z.l * s} rx="3"></rect>`;
    const text = vm.zoneLabel(z);
    const fit = Math.max(6, Math.min(11, (z.w * s - 4) / Math.max(1, text.length * 0.58)));
    const label = z.label && (z.avGuidedRole === 'groundBed' || z.avGuidedRole === 'raisedBed')
      ? svg`<text class="gd-z-label" x=${X(z.x + z.w / 2)} y=${Y(z.y + z.l / 2)} font-size=${fit.toFixed(1)} text-anchor="middle" dominant-baseline="middle">${text}</text>`
      : z.label ? svg`<text class="gd-z-title" x=${X(z.x) + 4} y=${Y(z.y) + 12}>${text}</text>` : nothing;
    const dots = [];
    const counts = vm.zoneCounts[z.id];
    if (counts) {
      const list = [];
      for (const [id, n] of Object.entries(counts)) for (let i = 0; i < Math.min(18, n); i += 1) list.push(vm.cropInfo(id).color);
      const cols = Math.ceil(Math.sqrt(list.length));
      const rowsN = Math.ceil(list.length / cols);
      const w = z.w * s; const h = z.l * s;
      const r = Math.min(5, Math.max(2.2, w / (cols * 4)));
      list.forEach((col, i) => {
        dots.push(svg`<circle cx=${X(z.x) + ((i % cols) + 0.5) * (w / cols)} cy=${Y(z.y) + (Math.floor(i / cols) + 0.5) * (h / rowsN)} r=${r} fill=${col}></circle>`);
      });
    }
    return svg`${shape}${dots}${label}`;
  });
  return html`<svg class="gd-preview-svg" viewBox=${`0 0 ${W} ${H}`} width="100%" role="img" aria-label=${T('preview', lang)}>
    <rect class="gd-plot" x="4" y="4" width=${W - 8} height=${H - 8} rx="10"></rect>${zones}</svg>`;
}

function previewPane(vm, lang) {
  const g = vm.grid;
  return html`<h3 class="gd-preview-title">🗺️ ${T('preview', lang)}</h3><p class="gd-hint">${T('previewText', lang)}</p>
    ${previewSvg(vm, lang)}
    <p class="gd-legend">🥕 ${T('groundBed', lang)} · 🪵 ${T('raisedBed', lang)} · 🪴 ${T('potsLabel', lang)}</p>
    ${g && g.count ? html`<dl class="gd-figures">
      <div><dt>${T('previewPlot', lang)}</dt><dd>${f1(g.plotArea)} m²</dd></div>
      <div><dt>${T('previewBeds', lang)}</dt><dd>${f1(g.bedArea)} m²</dd></div>
      <div><dt>${T('previewPaths', lang)}</dt><dd>${f1(g.pathArea)} m²</dd></div></dl>` : nothing}
    <p class="gd-help">💡 ${T('hint', lang)}: ${vm.draft.crops.length ? T('reviewCheck', lang) : T('emptyPreviewHint', lang)}</p>
    <p class="gd-hint">${f1(vm.needed)} m² ${T('previewNeeded', lang)} · ${f1(vm.available)} m² ${T('previewAvailable', lang)}</p>`;
}

// ---------------------------------------------------------------- dialog

function feedbackBox(vm, ops, lang) {
  const fb = vm.feedback;
  if (!fb) return nothing;
  const [icon, title] = fb.tone === 'ok' ? ['✓', 'actionResultTitle'] : fb.tone === 'warn' ? ['⚠️', 'actionAttentionTitle'] : ['⛔', 'actionErrorTitle'];
  return html`<div id="av197ActionFeedback" class=${`gd-feedback is-${fb.tone}`} role="status" aria-live="assertive">
    <span aria-hidden="true">${icon}</span><div><strong>${T(title, lang)}</strong><p>${fb.text}</p></div>
    <button type="button" class="gd-x" aria-label=${T('feedbackDismiss', lang)} @click=${() => ops.dismissNotice()}>×</button></div>`;
}

export function dialogTemplate(vm, ops, lang) {
  const step = vm.draft.step;
  const last = step === STEP_COUNT - 1;
  const pct = (((step + 1) / STEP_COUNT) * 100).toFixed(1);
  return html`<div class="av171-dialog" role="dialog" aria-modal="true" aria-labelledby="av171Title" data-step=${STEPS[step]}>
    <div class="av171-main">
      <header id="av171Head" class="av171-head">
        <p class="gd-overline">BRINEL PRO · ${T('title', lang)}</p>
        <h2 id="av171Title">🌱 ${T('title', lang)}</h2><p class="gd-sub">${T('subtitle', lang)}</p>
        <button type="button" class="gd-x av171-close" aria-label=${T('skip', lang)} @click=${() => ops.skip()}>×</button>
        <div class="gd-progress" aria-hidden="true"><span style=${`width:${pct}%`}></span></div>
        <p class="gd-progress-text">${TF('progress', { n: step + 1, total: STEP_COUNT }, lang)}</p>
      </header>
      <div id="av171Body" class="av171-body">${STEP_VIEWS[step](vm, ops, lang)}${feedbackBox(vm, ops, lang)}</div>
      <footer id="av171Foot" class="av171-foot">
        <div>${step > 0 ? html`<button type="button" class="btn" @click=${() => ops.prev()}>← ${T('back', lang)}</button>` : nothing}
          <button type="button" class="btn btn-ghost" @click=${() => ops.saveAndClose()}>💾 ${T('save', lang)}</button></div>
        <div><small class="gd-hint">${last ? T('reviewCheck', lang) : T('previewText', lang)}</small>
          ${last ? html`<button type="button" class="btn btn-primary" id="av171CreateButton" @click=${() => ops.create()}>🌱 ${T('create', lang)}</button>`
            : html`<button type="button" class="btn btn-primary" id="av171NextButton" @click=${() => ops.next()}>${T('next', lang)} →</button>`}
          <button type="button" class="btn btn-ghost" @click=${() => ops.skip()}>${T('skip', lang)}</button></div>
      </footer>
    </div>
    <aside id="av171Preview" class="av171-preview">${previewPane(vm, lang)}</aside>
  </div>`;
}

export function renderDialog(root, vm, ops, lang) {
  render(dialogTemplate(vm, ops, lang), root);
}

export function clearDialog(root) {
  render(nothing, root);
}

// ---------------------------------------------------------------- launch card

export function launchTemplate(info, ops, lang) {
  if (info) {
    return html`<h2 class="card-title">💾 ${T('savedSetupTitle', lang)}</h2><p class="hint">${T('savedSetupText', lang)}</p>
      <p class="gd-meta">${TF('savedMeta', info, lang)}</p>
      <div class="btn-row"><button type="button" class="btn btn-primary btn-small" @click=${() => ops.open(true)}>▶ ${T('resume', lang)}</button>
        <button type="button" class="btn btn-small" @click=${() => ops.open(false)}>＋ ${T('newSetup', lang)}</button>
        <button type="button" class="btn btn-ghost btn-small" @click=${() => ops.discard()}>${T('deleteSetup', lang)}</button></div>`;
  }
  return html`<h2 class="card-title">🌱 ${T('launchTitle', lang)}</h2><p class="hint">${T('launchText', lang)}</p>
    <button type="button" class="btn btn-primary btn-small" @click=${() => ops.open(false)}>${T('launchBtn', lang)}</button>`;
}

export function renderLaunch(host, info, ops, lang) {
  render(launchTemplate(info, ops, lang), host);
}

export { MAX_QTY };

// The Pro tab's drawing (#avProOut): section buttons, diagnostics, growth and
// gardens, and the photo lightbox. Presses and form changes go back to the
// feature through data-pro actions; nothing here writes a store.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { pushLayer } from '../core/modal-stack.js';
import { isSafeImageDataUrl } from '../core/helpers.js';
import { SYMPTOMS, SOILS } from './records.js';

const thumb = (src, alt) => (src
  ? html`<button type="button" class="pro-thumb" data-pro="lightbox" data-src=${src}><img src=${src} alt=${alt}></button>`
  : nothing);

function diagnosticsTemplate(m) {
  const { t } = m;
  return html`<section class="pro-section">
    <h3>🔎 ${t('diagnostic_title')}</h3>
    <p class="muted">${t('diagnostic_intro')}</p>
    <div class="pro-form">
      <label>${t('crop')}<select id="avDiagCrop">${m.crops.map((c) => html`<option value=${c.id}>${c.name}</option>`)}</select></label>
      <label>${t('symptom')}<select id="avDiagSymptom">${SYMPTOMS.map((s) => html`<option value=${s}>${t(s)}</option>`)}</select></label>
      <label>${t('soil')}<select id="avDiagSoil">${SOILS.map((s) => html`<option value=${s} ?selected=${s === 'moist'}>${t(s)}</option>`)}</select></label>
      <label class="pro-wide">${t('note')}<textarea id="avDiagNote" rows="2"></textarea></label>
      <label class="pro-photo">📷 ${t('photo')}<input type="file" id="avDiagPhoto" accept="image/*" data-pro-photo="diag"></label>
      ${thumb(m.diagPhoto, t('photo'))}
      <button type="button" class="btn" id="avAddDiagnostic" data-pro="addDiagnostic">🔎 ${t('analyse')}</button>
    </div>
    <h4>${t('diag_result')}</h4>
    ${m.diagnostics.length ? html`<ul class="pro-list">${m.diagnostics.map((d) => html`<li class="pro-item" data-diag=${d.id}>
      ${thumb(d.photo, d.crop)}
      <div class="pro-body">
        <div><b>${d.crop}</b> · ${d.date} · ${t(d.symptom)} · ${t(d.soil)}</div>
        ${d.note ? html`<div class="pro-note">${d.note}</div>` : nothing}
        <p class="pro-cause">${d.cause}</p>
        <ol class="pro-steps">${d.steps.map((s) => html`<li>${s}</li>`)}</ol>
      </div>
      <button type="button" class="btn btn-ghost btn-small" data-pro="deleteDiagnostic" data-index=${d.index}>✕ ${t('delete')}</button>
    </li>`)}</ul>` : html`<p class="muted">${t('no_diagnostics')}</p>`}
  </section>`;
}

function growthTemplate(m) {
  const { t } = m;
  return html`<section class="pro-section">
    <h3>📷 ${t('growth_title')}</h3>
    <p class="muted">${t('growth_intro')}</p>
    <div class="pro-form">
      <label>${t('crop')}<select id="avGrowthCrop">${m.crops.map((c) => html`<option value=${c.id}>${c.name}</option>`)}</select></label>
      <label>${t('bed')}<select id="avGrowthBed"><option value="">—</option>${m.beds.map((b) => html`<option value=${b.key}>${b.label}</option>`)}</select></label>
      <label>${t('height')}<input type="number" id="avGrowthHeight" min="0" step="0.5" inputmode="decimal"></label>
      <label>${t('stage')}<input type="text" id="avGrowthStage" placeholder=${t('stage_example')}></label>
      <label class="pro-wide">${t('note')}<textarea id="avGrowthNote" rows="2"></textarea></label>
      <label class="pro-photo">📷 ${t('photo')}<input type="file" id="avGrowthPhoto" accept="image/*" data-pro-photo="growth"></label>
      ${thumb(m.growthPhoto, t('photo'))}
      <button type="button" class="btn" id="avAddGrowth" data-pro="addGrowth">＋ ${t('add_growth')}</button>
    </div>
    <h4>🌱 ${t('growth')}</h4>
    ${m.growth.length ? html`<ul class="pro-list">${m.growth.map((g) => html`<li class="pro-item" data-growth=${g.id}>
      ${thumb(g.photo, g.crop)}
      <div class="pro-body">
        <div><b>${g.crop}</b> · ${g.date}${g.height > 0 ? ` · ${g.height} cm` : ''}${g.stage ? ` · ${g.stage}` : ''}</div>
        ${g.bed ? html`<div class="muted">${g.bed}</div>` : nothing}
        ${g.note ? html`<div class="pro-note">${g.note}</div>` : nothing}
      </div>
      <button type="button" class="btn btn-ghost btn-small" data-pro="deleteGrowth" data-index=${g.index}>✕ ${t('delete')}</button>
    </li>`)}</ul>` : html`<p class="muted">${t('no_growth')}</p>`}
  </section>`;
}

function gardensTemplate(m) {
  const { t } = m;
  return html`<section class="pro-section">
    <h3>🗂️ ${t('gardens_title')}</h3>
    <p class="muted">${t('gardens_intro')}</p>
    <div class="pro-cards">${m.profiles.map((p) => html`<div class="pro-card ${p.open ? 'open' : ''}" data-profile=${p.id}>
      <div><b>${p.name}</b></div>
      <div class="muted">${p.type || '—'}</div>
      ${p.open
    ? html`<span class="pro-badge">${t('active_garden')}</span>
        <button type="button" class="btn btn-small" id="avStoreActiveProfile" data-pro="storeActive">💾 ${t('save_snapshot')}</button>
        ${m.savedFlash ? html`<span class="pro-saved" role="status">✓ ${t('saved')}</span>` : nothing}`
    : html`<button type="button" class="btn btn-ghost btn-small" data-pro="switch" data-id=${p.id}>↗ ${t('switch')}</button>`}
    </div>`)}</div>
    <div class="pro-form">
      <label>${t('garden_name')}<input type="text" id="avGardenName" placeholder=${t('profile_home')} maxlength="120"></label>
      <label>${t('garden_type')}<input type="text" id="avGardenType" placeholder=${t('profile_weekend')} maxlength="120"></label>
      <button type="button" class="btn" id="avNewProfile" data-pro="newProfile">＋ ${t('new_garden')}</button>
      <button type="button" class="btn btn-ghost" id="avCopyProfile" data-pro="copyProfile">⧉ ${t('copy_garden')}</button>
    </div>
    <p class="pro-warn">⚠️ ${t('profile_storage_note')}</p>
  </section>`;
}

const SECTIONS = { diagnostics: diagnosticsTemplate, growth: growthTemplate, gardens: gardensTemplate };

export function proTemplate(m) {
  const { t } = m;
  const buttons = [['diagnostics', '🔎', 'diagnosis'], ['growth', '📷', 'growth'], ['gardens', '🗂️', 'gardens']];
  return html`<div class="pro-tab">
    <header class="pro-head"><span class="pro-premium">${t('premium')}</span>
      <h2>⭐ ${t('pro_title')}</h2><p class="muted">${t('pro_intro')}</p></header>
    <div class="pro-switch" role="group">${buttons.map(([id, icon, key]) => html`<button type="button"
      class="btn btn-small ${m.section === id ? '' : 'btn-ghost'}" aria-pressed=${m.section === id ? 'true' : 'false'}
      data-pro="section" data-id=${id}>${icon} ${t(key)}</button>`)}</div>
    ${SECTIONS[m.section](m)}
  </div>`;
}

export function drawPro(host, model) {
  render(proTemplate(model), host);
}

/** Binds the host's presses and photo choices once: on(action, element). */
export function bindPro(host, on) {
  if (host.dataset.proBound) return;
  host.dataset.proBound = '1';
  host.addEventListener('click', (e) => {
    const b = e.target instanceof Element ? e.target.closest('[data-pro]') : null;
    if (b && host.contains(b)) on(b.dataset.pro, b);
  });
  host.addEventListener('change', (e) => {
    const input = e.target;
    if (input instanceof HTMLInputElement && input.dataset.proPhoto) on(`photo:${input.dataset.proPhoto}`, input);
  });
}

/** Reads the value of a form control by id ('' when absent). */
export const fieldValue = (id) => document.getElementById(id)?.value ?? '';

export function clearFields(ids) {
  for (const id of ids) {
    const el = document.getElementById(id);
    if (el) el.value = '';
  }
}

/** The photo full-size over the page; a click (or Escape) closes it. */
export function avLightbox(src) {
  // the address comes back from the page's markup: only a stored photo is shown
  if (!isSafeImageDataUrl(src)) return null;
  const el = document.createElement('div');
  el.className = 'lightbox';
  el.setAttribute('role', 'dialog');
  el.setAttribute('aria-modal', 'true');
  const img = document.createElement('img');
  img.src = src;
  img.alt = '';
  el.append(img);
  document.body.append(el);
  const layer = pushLayer(el, () => el.remove());
  el.addEventListener('click', () => layer.close());
  return el;
}

/** Copies of the drawn views for the report: controls, scripts and handlers taken out. */
export function copiedView(id, strip) {
  const src = document.getElementById(id);
  if (!src) return '';
  const copy = src.cloneNode(true);
  for (const el of copy.querySelectorAll(strip)) el.remove();
  for (const el of [copy, ...copy.querySelectorAll('*')]) {
    for (const a of [...el.attributes]) {
      const v = a.value.trim().toLowerCase();
      if (/^on/i.test(a.name) || ((a.name === 'href' || a.name === 'src' || a.name === 'xlink:href') && v.startsWith('javascript:'))
        || a.name === 'id') el.removeAttribute(a.name);
    }
  }
  return copy.innerHTML;
}

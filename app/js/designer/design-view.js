// The garden plan tab (#designOut): the bar, the compact toolbar with its
// Shapes, Objects and Plants menus, the paths menu, the canvas in its
// scrolling frame, the summary line, the inspector of the selected zone or
// object, the contents panel of a vegetable or raised-bed zone and the notes.
//
// renderDesign() runs the "before" steps (registerBeforeDraw; the site's own
// normalisation last), draws the tab from the state, and queues one after-pass
// for the next frame however many redraws came before it: the zone resize
// handles, then the designRendered hook. Views read the state; every change
// goes through state.js.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { t, tf } from '../core/i18n.js';
import { designRendered } from '../core/hooks.js';
import { reportError } from '../core/errors.js';
import { switchTab } from '../core/tabs.js';
import { crops, findCrop, cropNameRaw, cropIcon, relIds } from '../catalogue/index.js';
import { getSelected } from '../planner/state.js';
import { gardenPlaces } from '../planner/conflicts/state.js';
import {
  DZ_TYPES, DZ_META, DZ_SHAPES, DECOR, DECOR_KINDS, UNKNOWN_DECOR_ICON, PATH_FORMS, PATH_META, QUICK_ADDS, PLANT_TYPES,
  normalizeDesignState, decorHasRectFootprint, decorDims, siteSummary, contentsDensity, badPairs, dzArea, fmtM, round2,
} from './model.js';
import {
  getSite, getSession, selectedZone, selectedObject, zoneContents,
} from './state.js';
import { canvasTemplate, drawZoneHandles, canvasGeometry } from './canvas-view.js';
import { designerText as M } from './messages.js';
import { registerBarItem, barItems } from './bar.js';

/** The frame's tooltip ends in this in every language. */
export const ZOOM_WHEEL_SUFFIX = ': Ctrl + kolešček';

const ui = { menu: null, search: '' };

// ---------------------------------------------------------------- pipeline

const beforeSteps = [];

/** A step run before every redraw (after the previous ones, before the site's normalisation). */
export function registerBeforeDraw(fn) {
  if (typeof fn !== 'function') throw new TypeError('registerBeforeDraw: function required');
  beforeSteps.push(fn);
  return () => {
    const i = beforeSteps.indexOf(fn);
    if (i >= 0) beforeSteps.splice(i, 1);
  };
}

let isoRenderer = null;
/** The 3D view draws into the tab's container while isoView is set. */
export function registerIsoView(fn) {
  isoRenderer = typeof fn === 'function' ? fn : null;
}

let afterFrame = null;
function queueAfterPass() {
  if (afterFrame !== null) return;
  const run = () => {
    afterFrame = null;
    try {
      const svgEl = document.getElementById('dzSvg');
      if (svgEl) drawZoneHandles(svgEl, selectedZone(), canvasGeometry(getSite()).S);
    } catch (err) {
      reportError('designHandles', err);
    }
    designRendered.run();
  };
  afterFrame = typeof requestAnimationFrame === 'function' ? requestAnimationFrame(run) : setTimeout(run, 0);
}

let drawing = 0;
/** Rebuilds the tab from the state (nothing when the tab's container is missing). */
export function renderDesign() {
  const host = document.getElementById('designOut');
  if (!host) return false;
  const site = getSite();
  for (const fn of [...beforeSteps]) {
    try {
      fn(site);
    } catch (err) {
      reportError('designBefore', err);
    }
  }
  normalizeDesignState(site);
  const session = getSession();
  drawing += 1;
  try {
    if (session.isoView && isoRenderer) {
      render(nothing, host);
      isoRenderer(host);
    } else {
      render(tabTemplate(site, session), host);
    }
  } finally {
    drawing -= 1;
  }
  queueAfterPass();
  return true;
}

// ---------------------------------------------------------------- the bar

const num2 = (v) => String(round2(Number(v) || 0));

registerBarItem('plot', () => {
  const p = getSite().designPlot;
  return html`<span class="dz-bar-plot"><span>${t('dz_plot')}</span>
    <input type="number" min="1" step="0.5" class="dz-num" data-dz-input="plot:w" .value=${num2(p.w)} aria-label=${`${t('dz_plot')} W`}>
    <span aria-hidden="true">×</span>
    <input type="number" min="1" step="0.5" class="dz-num" data-dz-input="plot:l" .value=${num2(p.l)} aria-label=${`${t('dz_plot')} L`}>
    <span>m</span></span>`;
});
registerBarItem('link', () => html`<label class="dz-link"><input type="checkbox" data-dz-input="link" .checked=${getSite().designToPlanner === true}> ${t('dz_combine')}</label>`);
registerBarItem('iso', () => html`<button type="button" class="dz-btn" data-dz="iso">🧊 ${t('iso_btn')}</button>`);
registerBarItem('zoom', () => html`<span class="dz-zoom" role="group" aria-label=${t('zoom_label')}>
  <span>🔍 ${t('zoom_label')}</span>
  <button type="button" class="dz-btn dz-sq" data-dz="zoom" data-step="-1" aria-label="−">−</button>
  <span class="dz-zoom-val" data-dz-zoom>${Math.round((getSite().designZoom || 1) * 100)}%</span>
  <button type="button" class="dz-btn dz-sq" data-dz="zoom" data-step="1" aria-label="+">+</button>
  <button type="button" class="dz-btn dz-sq" data-dz="zoom" data-step="0" title="100%" aria-label="100%">↺</button>
</span>`);

function barTemplate() {
  return html`<div class="dz-bar">${barItems().map(({ slot, render: fn }) => {
    try {
      return html`<span class="dz-bar-item" data-bar-slot=${slot}>${fn()}</span>`;
    } catch (err) {
      reportError(`designBar:${slot}`, err);
      return nothing;
    }
  })}</div>`;
}

// ---------------------------------------------------------------- toolbar and menus

const firstWord = (s) => String(s || '').trim().split(/\s+/)[0] || '';

function addButton(label, data) {
  return html`<button type="button" class="dz-add" data-dz-add="1" data-shape=${data.shape ?? nothing} data-type=${data.type ?? nothing}
    data-w=${data.w ?? nothing} data-l=${data.l ?? nothing} data-kind=${data.kind ?? nothing} data-ghost=${firstWord(label).slice(0, 4)}>${label}</button>`;
}

function menu(id, icon, titleKey, body) {
  const open = ui.menu === id;
  return html`<div class="dz-menu ${open ? 'open' : ''}">
    <button type="button" class="dz-btn dz-menu-btn" data-dz="menu" data-menu=${id} aria-expanded=${open ? 'true' : 'false'}>${icon} ${M.t(titleKey)} ▾</button>
    ${open ? html`<div class="dz-menu-panel">${body()}</div>` : nothing}
  </div>`;
}

function plantsMenu() {
  const ids = Object.keys(getSelected()).filter((id) => findCrop(id));
  if (!ids.length) {
    return html`<p class="dz-note">${M.t('no_plants')}</p>
      <button type="button" class="dz-btn" data-dz="choosePlants">🌱 ${M.t('choose_plants')}</button>`;
  }
  const q = ui.search.trim().toLowerCase();
  return html`<p class="dz-menu-head">${M.t('plants_hint')}</p>
    <input type="search" class="dz-search" data-dz-input="search" placeholder=${M.t('plant_search')} .value=${ui.search}>
    <div class="dz-chips">${ids.map((id) => {
      const c = findCrop(id);
      const name = cropNameRaw(c);
      return html`<button type="button" class="dz-chip" data-dz-crop=${id} data-text=${`${cropIcon(c)} ${name}`} ?hidden=${q !== '' && !`${cropIcon(c)} ${name}`.toLowerCase().includes(q)}>${cropIcon(c)} ${name}</button>`;
    })}</div>`;
}

function toolbarTemplate() {
  return html`<div class="dz-toolbar">
    ${menu('shapes', '⬚', 'shapes', () => html`<p class="dz-menu-head">${M.t('shapes_hint')}</p>
      <div class="dz-grid2">${DZ_SHAPES.map((s) => addButton(`+ ${t(`dz_${s}`)}`, { shape: s, type: 'veg' }))}</div>
      <p class="dz-note">${M.t('shapes_hint')}</p>`)}
    ${menu('objects', '🧱', 'objects', () => html`<p class="dz-menu-head">${M.t('objects_hint')}</p>
      <div class="dz-group"><span class="dz-group-title">${t('dz_objects')}</span>
        ${DECOR_KINDS.map((k) => addButton(`${DECOR[k].icon} ${t(`do_${k}`)}`, { kind: k }))}</div>
      <div class="dz-group"><span class="dz-group-title">${t('dz_quick')}</span>
        ${QUICK_ADDS.map((q) => addButton(`${q.icon} ${t(q.key)}`, q.kind ? { kind: q.kind } : q.zone))}</div>
      <p class="dz-note">${M.t('objects_hint')}</p>`)}
    ${menu('plants', '🌱', 'plants', plantsMenu)}
    ${menu('paths', '🟫', 'paths', () => html`<p class="dz-menu-head">${M.t('pathHint')}</p>
      <div class="dz-grid2">${PATH_FORMS.map((f) => html`<button type="button" class="dz-btn" data-dz="path" data-form=${f}>${PATH_META[f].icon} ${M.t(f)}</button>`)}</div>`)}
    <span class="dz-small">${M.t('toolbar_hint')}</span>
  </div>`;
}

// ---------------------------------------------------------------- summary, inspectors, contents

function summaryTemplate(site) {
  const s = siteSummary(site);
  const parts = s.types.map((x) => `${DZ_META[x.type]?.icon || ''} ${t(`dz_${x.type}`)}: ${x.area} m²`);
  return html`<p class="dz-summary" data-dz-summary>📐 ${t('dz_total')}: ${s.plotArea} m² · ${parts.length ? parts.join(' · ') : t('dz_empty')}</p>`;
}

function zoneInspector(z) {
  const m = DZ_META[z.type];
  return html`<div class="dz-inspector" data-inspect-zone=${z.id}>
    <h4>${m.icon} ${t(`dz_${z.type}`)}</h4>
    <div class="dz-fields">
      <label>${t('dz_type')} <select data-dz-input="zone:type">${DZ_TYPES.map((ty) => html`<option value=${ty} ?selected=${ty === z.type}>${DZ_META[ty].icon} ${t(`dz_${ty}`)}</option>`)}</select></label>
      <label>${t('dz_w')} <input type="number" min="0.3" step="0.05" class="dz-num" data-dz-input="zone:w" .value=${num2(z.w)}></label>
      <label>${t('dz_l')} <input type="number" min="0.3" step="0.05" class="dz-num" data-dz-input="zone:l" .value=${num2(z.l)}></label>
      <label>${t('dz_rot')} <input type="number" step="15" class="dz-num" data-dz-input="zone:rot" .value=${num2(z.rot)}>°</label>
      <button type="button" class="dz-btn dz-sq" data-dz="zrot" data-delta="-15" aria-label="−15°">⟲</button>
      <button type="button" class="dz-btn dz-sq" data-dz="zrot" data-delta="15" aria-label="+15°">⟳</button>
      <label>${t('dz_label')} <input type="text" maxlength="200" data-dz-input="zone:label" placeholder=${t('dz_label_ph')} .value=${z.label || ''}></label>
      <button type="button" class="dz-btn dz-del" data-dz="zdel">🗑️ ${t('place_remove')}</button>
    </div>
    ${z.type === 'path' ? html`<div class="dz-fields">
      <label>${M.t('pathForm')} <select data-dz-input="zone:pathForm">${PATH_FORMS.map((f) => html`<option value=${f} ?selected=${f === z.pathForm}>${PATH_META[f].icon} ${M.t(f)}</option>`)}</select></label>
      <label>${M.t('pathWidth')} <input type="number" step="0.05" class="dz-num" data-dz-input="zone:pathWidth" .value=${num2(z.pathWidth)}></label>
      ${z.pathForm === 'custom' ? html`<button type="button" class="dz-btn" data-dz="addPoint">${M.t('addPoint')}</button>
        <button type="button" class="dz-btn" data-dz="removePoint" ?disabled=${!(z.pathPoints?.length > 2)}>${M.t('removePoint')}</button>` : nothing}
    </div>` : nothing}
  </div>`;
}

function objectInspector(o) {
  const known = Object.hasOwn(DECOR, o.kind);
  const icon = known ? DECOR[o.kind].icon : UNKNOWN_DECOR_ICON;
  const d = decorDims(o);
  return html`<div class="dz-inspector" data-inspect-object=${o.id}>
    <h4>${icon} ${known ? t(`do_${o.kind}`) : o.kind}</h4>
    <div class="dz-fields">
      ${decorHasRectFootprint(o.kind)
        ? html`<label>${t('do_w')} <input type="number" min="0.4" step="0.1" class="dz-num" data-dz-input="obj:w" .value=${num2(d.w)}></label>
          <label>${t('do_l')} <input type="number" min="0.4" step="0.1" class="dz-num" data-dz-input="obj:l" .value=${num2(d.l)}></label>`
        : html`<label>${t('do_size')} <input type="number" min="0.2" step="0.1" class="dz-num" data-dz-input="obj:size" .value=${String(Math.round(d.w * 10) / 10)}></label>`}
      <button type="button" class="dz-btn dz-del" data-dz="odel">🗑️ ${t('place_remove')}</button>
    </div>
    <div class="dz-fields">
      <label>${M.t('objectName')} <input type="text" maxlength="200" data-dz-input="obj:label" .value=${o.label || ''}></label>
      <label>${M.t('rotation')} <input type="number" step="15" class="dz-num" data-dz-input="obj:rot" .value=${num2(o.rot)}></label>
      <button type="button" class="dz-btn" data-dz="orot" data-delta="-15">⟲ 15°</button>
      <button type="button" class="dz-btn" data-dz="orot" data-delta="15">⟳ 15°</button>
      <button type="button" class="dz-btn" data-dz="odup">⧉ ${M.t('duplicate')}</button>
    </div>
    <p class="dz-note">${M.t('objectHelp')}</p>
  </div>`;
}

function contentsPanel(z) {
  const rec = zoneContents(z.id);
  const rows = Object.entries(rec).filter(([, c]) => c > 0);
  const all = crops();
  const density = contentsDensity(z, rec, (id) => findCrop(id));
  const bad = badPairs(rows.map(([id]) => id), (id) => relIds(findCrop(id), 'avoid'));
  return html`<div class="dz-contents" data-contents-zone=${z.id}>
    <h4>🌱 ${t('dz_content')} — ${z.label || t(`dz_${z.type}`)} (${fmtM(dzArea(z))} m²)</h4>
    <div class="dz-fields">
      <select data-dz-ref="cropPick" aria-label=${t('dz_content')}>${all.map((c) => html`<option value=${c.id}>${cropIcon(c)} ${cropNameRaw(c)}</option>`)}</select>
      <button type="button" class="dz-btn" data-dz="cropAdd">${t('ce_add')}</button>
    </div>
    ${rows.length ? html`<ul class="dz-crop-rows">${rows.map(([id, c]) => {
      const crop = findCrop(id);
      return html`<li data-crop-row=${id}><span>${crop ? cropIcon(crop) : '🌱'} ${crop ? cropNameRaw(crop) : id}</span>
        <input type="number" min="0" step="1" class="dz-num" data-dz-input="qty" data-crop=${id} .value=${String(c)} aria-label=${crop ? cropNameRaw(crop) : id}>
        <button type="button" class="dz-btn dz-sq" data-dz="cropDel" data-crop=${id} title=${t('place_remove')} aria-label=${t('place_remove')}>✕</button></li>`;
    })}</ul>
      <p class="dz-status">${tf('pc_density', density)} · ${bad.length
        ? html`<span class="dz-bad">${tf('pc_bad', { n: bad.length })}</span>`
        : html`<span class="dz-ok">${t('pc_ok')}</span>`}</p>
      ${bad.length ? fixesTemplate(z, bad) : nothing}`
    : html`<p class="dz-note">${t('dz_content_empty')}</p>`}
  </div>`;
}

// What to do about the zone's bad pairs; the corrections themselves live in the
// planting view's area dialog, which opens here when the zone is an area of the plan.
function fixesTemplate(z, bad) {
  const name = (id) => {
    const c = findCrop(id);
    return c ? cropNameRaw(c) : id;
  };
  let planned = false;
  try {
    planned = gardenPlaces().some((p) => p.key === String(z.id));
  } catch (err) {
    reportError('designer:fixes', err);
  }
  return html`<ul class="dz-fixes">${bad.map(([a, b]) => html`<li>⛔ ${M.tf('fix_pair', { a: name(a), b: name(b) })}</li>`)}</ul>
    ${planned
      ? html`<button type="button" class="dz-btn" data-action="showBedInfo" data-key=${String(z.id)}>${M.t('fix_open')}</button>`
      : html`<p class="dz-note">${M.t('fix_link')}</p>`}`;
}

function notesTemplate(site, zone) {
  const anyPlant = site.designZones.some((z) => PLANT_TYPES.includes(z.type));
  return html`<div class="dz-notes">
    <p class="dz-note">${t('dz_hint')}</p>
    ${zone?.shape === 'free' ? html`<p class="dz-note">${t('dz_points_hint')}</p>` : nothing}
    ${anyPlant ? html`<p class="dz-note dz-blue">🌱 ${t('dz_plant_hint')}</p>` : nothing}
  </div>`;
}

function tabTemplate(site, session) {
  const zone = selectedZone();
  const obj = zone ? null : selectedObject();
  return html`<section class="dz-wrap" aria-label=${M.t('plan_label')}>
    ${barTemplate()}
    ${toolbarTemplate()}
    <div class="dz-frame" data-dz-frame title=${`${t('zoom_label')}${ZOOM_WHEEL_SUFFIX}`}>
      ${canvasTemplate({ site, session, contentsOf: zoneContents, label: M.t('plan_label') })}
    </div>
    ${summaryTemplate(site)}
    ${zone ? zoneInspector(zone) : obj ? objectInspector(obj) : nothing}
    ${zone && PLANT_TYPES.includes(zone.type) ? contentsPanel(zone) : nothing}
    ${notesTemplate(site, zone)}
  </section>`;
}

// ---------------------------------------------------------------- events of the tab

export function setMenu(id) {
  ui.menu = ui.menu === id ? null : id;
  renderDesign();
}

/** Closes the open menu; with `draw: false` the redraw is left to the edit that follows. */
export function closeMenus({ draw = true } = {}) {
  if (ui.menu === null) return;
  ui.menu = null;
  if (draw) renderDesign();
}

export function setSearch(text) {
  ui.search = String(text || '');
  // the chips are filtered in place: typing never rebuilds the tab
  const q = ui.search.trim().toLowerCase();
  for (const chip of document.querySelectorAll('#designOut [data-dz-crop]')) {
    chip.hidden = q !== '' && !String(chip.dataset.text || '').toLowerCase().includes(q);
  }
}

export function openPlantSelection() {
  ui.menu = null;
  switchTab('layout');
}

/** The redraw is running (a listener must not start another). */
export const isDrawing = () => drawing > 0;


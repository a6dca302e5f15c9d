// The sun-exposure tab (#fxSmartOut): north, the plan's layers, sun per planting
// zone with its status, the path access check, shade-casting obstacles and the
// three site-plan templates. Every change is one pure step of sun.js written
// through the future store's `smart` section; the site plan is redrawn so its
// overlay and layers follow. A template replaces the plan through the site
// plan's own replaceSitePlan (one undo step) and clears the sun observations.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { currentLang } from '../core/lang.js';
import { lastPlan } from '../core/state.js';
import { storageFullText } from '../core/storage-status.js';
import { findCrop } from '../catalogue/index.js';
import { getPlacement } from '../planner/state.js';
import { getSite, replaceSitePlan, select, selectedZone, selectedObject } from '../designer/state.js';
import { dzArea } from '../designer/model.js';
import { futureRecord, updateSection } from '../twin/future-store.js';
import {
  LAYER_KEYS, LEVELS, TIMES, zoneShown, objectsShown, OBSTACLE_TYPES, TEMPLATE_NAMES, cleanSmart, setNorth, setLayer, setAllLayers, setExposure,
  storedExposure, exposureOf, plantingZones, sunStatus, accessCheck, obstacleDefaults, makeObstacle, addObstacle,
  deleteObstacle, templatePlan, clearExposure, rekeyExposure,
} from './sun.js';
import { SMART_TEXT as M } from './messages.js';

const TEMPLATE_KEY = { urban: 'urban', raised: 'raised_tpl', balcony: 'balcony' };
const OBSTACLE_FIELDS = ['h', 'x', 'y', 'w', 'l'];

/**
 * cropsOf(zoneId) → the crops of a site-plan zone: hand-set counts above 0, freely
 * placed plants and the plan's assignment (the plan's containers read once).
 */
export function zoneCropReader() {
  const p = getPlacement();
  const assigned = new Map();
  for (const c of lastPlan?.layout?.containers || []) {
    if (!c || typeof c.key !== 'string') continue;
    const ids = assigned.get(c.key) || [];
    for (const a of c.assign || []) if (a?.crop?.id && Number(a.count) > 0) ids.push(a.crop.id);
    assigned.set(c.key, ids);
  }
  return (id) => {
    const out = new Set(assigned.get(id) || []);
    for (const [crop, n] of Object.entries(p.manual?.[id] || {})) if (Number(n) > 0) out.add(crop);
    for (const pl of Array.isArray(p.placed?.[id]) ? p.placed[id] : []) if (pl && typeof pl.id === 'string') out.add(pl.id);
    return [...out];
  };
}

/** Mounts the tab in `host`; deps: {toast(text, tone, {storageFull}), confirm(q), redrawDesign()}. */
export function mountSmartView(host, deps) {
  const ui = { saved: false, north: null };
  const t = (key) => M.t(key, currentLang());
  const smart = () => cleanSmart(futureRecord().smart);

  function store(result, badKey = null) {
    if (!result.ok) {
      if (badKey) deps.toast(t(badKey), 'warn');
      draw();
      return false;
    }
    const w = updateSection('smart', result.smart);
    if (!w.ok) {
      deps.toast(storageFullText(), 'err', { storageFull: true });
      draw();
      return false;
    }
    ui.saved = true;
    draw();
    deps.redrawDesign();
    return true;
  }

  const api = {
    setNorth: (deg) => {
      ui.north = null;
      return store(setNorth(smart(), deg), 'not_number');
    },
    setLayer: (key, on) => layersChanged(store(setLayer(smart(), key, on))),
    toggleAllLayers: (on) => layersChanged(store(setAllLayers(smart(), on))),
    setExposure: (id, field, value) => store(setExposure(smart(), id, field, value)),
    addObstacle: (input = readObstacleForm()) => {
      const { obstacle, adjusted } = makeObstacle(input, { plot: getSite().designPlot, typeName: (type) => t(type) });
      const ok = store(addObstacle(smart(), obstacle));
      if (ok && adjusted.length) deps.toast(t('obstacle_adjusted'), 'warn');
      return ok;
    },
    deleteObstacle: (i) => store(deleteObstacle(smart(), Number(i))),
    applyTemplate: (name) => {
      const plan = templatePlan(name, { herb_planter: t('herb_planter'), access_label: t('access_label'), water_label: t('water_label') });
      if (!plan || !deps.confirm(t('template_hint'))) return false;
      replaceSitePlan(plan);
      return store({ ok: true, smart: clearExposure(smart()) });
    },
    // zones renumbered or removed: their observations follow or go
    followKeys: (change) => {
      const r = rekeyExposure(smart(), change || {});
      if (!r.changed) return true;
      const w = updateSection('smart', r.smart);
      if (!w.ok) console.error('[smart] sun observations not moved with their zones', w);
      return w.ok;
    },
    render: () => draw(),
  };

  // a zone or object whose layer was hidden is no longer selected (its handles would float over nothing)
  function layersChanged(ok) {
    if (!ok) return ok;
    const layers = smart().layers;
    const z = selectedZone();
    if ((z && !zoneShown(z, layers)) || (selectedObject() && !objectsShown(layers))) {
      select(null, null, { draw: false });
      deps.redrawDesign();
    }
    return ok;
  }

  function readObstacleForm() {
    const v = (id) => host.querySelector(`#${id}`)?.value ?? '';
    return { name: v('fxObsName'), type: v('fxObsType'), h: v('fxObsH'), x: v('fxObsX'), y: v('fxObsY'), w: v('fxObsW'), l: v('fxObsL') };
  }

  host.addEventListener('input', (e) => {
    if (e.target.id !== 'fxNorth') return;
    // shown live, stored when the slider is released (change)
    ui.north = e.target.value;
    draw();
  });
  host.addEventListener('change', (e) => {
    const el = e.target;
    if (el.id === 'fxNorth') api.setNorth(el.value);
    else if (el.dataset?.fxLayer) api.setLayer(el.dataset.fxLayer, el.checked);
    else if (el.dataset?.fxExposure) api.setExposure(el.dataset.zone, el.dataset.fxExposure, el.type === 'checkbox' ? el.checked : el.value);
  });
  host.addEventListener('click', (e) => {
    const b = e.target.closest?.('[data-fx-act]');
    if (!b || !host.contains(b)) return;
    const act = b.dataset.fxAct;
    if (act === 'layers-on') api.toggleAllLayers(true);
    else if (act === 'layers-off') api.toggleAllLayers(false);
    else if (act === 'add-obstacle') api.addObstacle();
    else if (act === 'delete-obstacle') api.deleteObstacle(b.dataset.index);
    else if (act === 'template') api.applyTemplate(b.dataset.name);
  });

  function draw() {
    const lang = currentLang();
    const s = smart();
    const site = getSite();
    const zones = plantingZones(site.designZones, { areaWord: t('area'), area: dzArea });
    const access = accessCheck(site.designZones);
    const labels = new Map(zones.map((z) => [z.id, z.label]));
    const defaults = obstacleDefaults(site.designPlot);
    const north = ui.north ?? String(s.north);
    const cropsOf = zoneCropReader();
    render(html`<div class="fx-twin fx-smart">
      <div class="fx-overline">${t('overline')}</div>
      <div class="fx-row fx-head"><h2 class="fx-title">${t('smart_title')}</h2>${ui.saved ? html`<span class="fx-saved">${t('saved')}</span>` : nothing}</div>
      <p class="fx-intro">${t('smart_intro')}</p>
      <div class="fx-smart-grid">
        <div class="fx-card">
          <h3>${t('north')}</h3>
          <label class="fx-north">${t('north_hint')}
            <input id="fxNorth" type="range" min="0" max="359" step="1" .value=${live(north)}>
            <output data-fx-north-value>${north}°</output></label>
        </div>
        <div class="fx-card">
          <h3>${t('layers')}</h3>
          <div class="fx-layers">${LAYER_KEYS.map((k) => html`<label><input type="checkbox" data-fx-layer=${k} .checked=${live(s.layers[k] !== false)}> ${t(k)}</label>`)}</div>
          <div class="fx-row">
            <button type="button" class="fx-btn" data-fx-act="layers-on">${t('all_on')}</button>
            <button type="button" class="fx-btn" data-fx-act="layers-off">${t('all_off')}</button>
          </div>
        </div>
      </div>
      <div class="fx-card">
        <h3>${t('exposure')}</h3>
        <p class="fx-note">${t('exposure_hint')}</p>
        ${zones.length ? html`<div class="fx-table-wrap"><table class="fx-table fx-exposure">
          <thead><tr><th>${t('area')}</th><th>${t('area_m2')}</th><th>${t('exposure_level')}</th>${TIMES.map((k) => html`<th>${t(k)}</th>`)}<th>${t('status')}</th></tr></thead>
          <tbody>${zones.map((z) => {
            const e = exposureOf(s, z.id);
            const st = sunStatus(storedExposure(s, z.id), cropsOf(z.id), findCrop);
            return html`<tr data-zone=${z.id}>
              <td>${z.label}</td><td>${z.area.toFixed(2)}</td>
              <td><select data-fx-exposure="level" data-zone=${z.id} aria-label=${`${t('exposure_level')} ${z.label}`}>${LEVELS.map((l) => html`<option value=${l} ?selected=${e.level === l}>${t(l)}</option>`)}</select></td>
              ${TIMES.map((k) => html`<td><input type="checkbox" data-fx-exposure=${k} data-zone=${z.id} .checked=${live(e.times[k])} aria-label=${`${t(k)} ${z.label}`}></td>`)}
              <td><span class="fx-sun fx-sun-${st.tone || 'none'}">${st.key === 'none' ? '—' : t(st.key)}</span></td>
            </tr>`;
          })}</tbody></table></div>` : html`<p class="fx-muted">${t('no_areas')}</p>`}
      </div>
      <div class="fx-card">
        <h3>${t('access')}</h3>
        <p class="fx-note">${t('access_hint')}</p>
        ${access.state === 'none' ? nothing : access.state === 'no_paths' ? html`<p class="fx-access-warn">${t('access_no_paths')}</p>`
          : access.state === 'ok' ? html`<p class="fx-access-ok">${t('access_ok')}</p>`
            : html`<ul class="fx-access">${access.far.map((f) => html`<li class="fx-access-warn">${M.tf('access_warn', { area: labels.get(f.id) || f.id, m: (Math.round(f.distance * 10) / 10).toFixed(1) }, lang)}</li>`)}</ul>`}
      </div>
      <div class="fx-card">
        <h3>${t('obstacles_title')}</h3>
        <div class="fx-obs-form">
          <label>${t('obstacle_name')} <input id="fxObsName" type="text" maxlength="120" placeholder=${t('obstacle_placeholder')}></label>
          <label>${t('obstacle_type')} <select id="fxObsType">${OBSTACLE_TYPES.map((k) => html`<option value=${k}>${t(k)}</option>`)}</select></label>
          ${OBSTACLE_FIELDS.map((f) => html`<label>${t(`obstacle_${f}`)} <input id=${`fxObs${f.toUpperCase()}`} type="number" step="0.1" .value=${String(defaults[f])}></label>`)}
          <button type="button" class="fx-btn" data-fx-act="add-obstacle">${t('add_obstacle')}</button>
        </div>
        ${s.obstacles.length ? html`<ul class="fx-obstacles">${s.obstacles.map((o, i) => html`<li>
          ${o.name} · ${t(o.type)} · ${o.w} × ${o.l} m · ${o.h} m
          <button type="button" class="fx-link" data-fx-act="delete-obstacle" data-index=${i} aria-label=${`${t('delete')} ${o.name}`}>✕</button></li>`)}</ul>`
          : html`<p class="fx-muted">${t('no_obstacles')}</p>`}
      </div>
      <div class="fx-card">
        <h3>${t('templates')}</h3>
        <p class="fx-note">${t('template_hint')}</p>
        <div class="fx-templates">${TEMPLATE_NAMES.map((name) => html`<button type="button" class="fx-btn fx-template" data-fx-act="template" data-name=${name}>
          <strong>${t(TEMPLATE_KEY[name])}</strong><span class="fx-muted">${t(`${name}_desc`)}</span></button>`)}</div>
      </div>
    </div>`, host);
  }

  return api;
}

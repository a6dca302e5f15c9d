// The conflict panel above the drawing (the planting view's 'conflicts' section):
// per place of the plan its confirmed, not accepted pairs (the plain number of bad
// pairs when the analysis fails). With any, a box "🔧 … (N) · tap a bed for details"
// with a chip per place that opens its dialog; with none, the all-clear line. While a
// manual separation runs, its banner stands above the panel.

import { html, nothing } from '../../../vendor/lit-html/lit-html.js';
import { t as baseText } from '../../core/i18n.js';
import { reportError } from '../../core/errors.js';
import { findCrop, cropNameRaw } from '../../catalogue/index.js';
import { gardenPlaces, confirmedPairs, areaBadPairs } from './state.js';
import { editing } from './marks/spatial-store.js';
import { CONFLICT_TEXT } from './messages.js';

const ct = (k, lang) => CONFLICT_TEXT.t(k, lang);

/** Places with confirmed, not accepted pairs: [{key, label, count}] in plan order. */
export function conflictCounts(layout, lang) {
  const out = [];
  for (const place of gardenPlaces(layout, lang)) {
    if (place.ids.length < 2) continue;
    let count;
    try {
      count = confirmedPairs(place.key).length;
    } catch (err) {
      reportError('conflicts:analysis', err);
      count = areaBadPairs(place.ids).length;
    }
    if (count > 0) out.push({ key: place.key, label: place.label, count });
  }
  return out;
}

function bannerTemplate(lang) {
  const e = editing();
  if (!e) return nothing;
  const name = (id) => {
    const c = findCrop(id);
    return c ? cropNameRaw(c, lang) : id;
  };
  return html`<div class="cf-banner" role="status" data-editing=${e.key}>
    <p><b>${CONFLICT_TEXT.tf('editing', { area: e.label, a: name(e.a), b: name(e.b) }, lang)}</b></p>
    <p class="cf-hint">${ct('spatialHint', lang)}</p>
    <div class="cf-actions">
      <button type="button" class="cf-btn cf-primary" data-action="av1101FinishManual">${ct('finish', lang)}</button>
      <button type="button" class="cf-btn" data-action="av1101CancelManual">${ct('cancelManual', lang)}</button>
    </div>
  </div>`;
}

/** The panel for a plan (the planting view's section). */
export function buildConflictPanel(plan, lang) {
  const places = conflictCounts(plan && plan.layout, lang);
  const total = places.reduce((s, p) => s + p.count, 0);
  const panel = total
    ? html`<div class="cf-panel" data-conflicts=${total}>
        <p class="cf-panel-head">🔧 <b>${baseText('conf_panel_title', lang)}</b> (${total}) · ${baseText('conf_tap_hint', lang)}</p>
        <div class="cf-chips">${places.map((p) => html`<button type="button" class="cf-chip" data-action="showBedInfo" data-key=${p.key}>⛔ ${p.label}
          <span class="cf-count">${p.count}</span></button>`)}</div>
      </div>`
    : html`<p class="cf-panel cf-ok" data-conflicts="0">${baseText('conf_panel_ok', lang)}</p>`;
  return html`${bannerTemplate(lang)}${panel}`;
}

// The growing-targets tab (#fxNeedsOut): household, goal and time, the desired
// crops, the table of recommendations against the plan, the shopping list,
// the budget figures, the cost inputs and the saved scenarios. Every change is
// one pure step of targets.js, written through the future store's `needs`
// section, then the tab is drawn again. Applying the recommendation sets the
// planner's wanted counts as one edit of the planner's edit path (Ctrl+Z
// undoes it), ending in one commit.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { currentLang } from '../core/lang.js';
import { localDateISO } from '../core/helpers.js';
import { formatDate } from '../core/dates.js';
import { storageFullText } from '../core/storage-status.js';
import { crops, findCrop, cropNameRaw, spacingOf } from '../catalogue/index.js';
import { getSelected, dispatch } from '../planner/state.js';
import { futureRecord, updateSection } from '../twin/future-store.js';
import { twin } from '../twin/twin-api.js';
import {
  GOALS, EFFORTS, COST_KEYS, cleanNeeds, consideredCrops, needsRows, needsSummary, shoppingList, setNeedsField, setCost,
  addNeedCrop, removeNeedCrop, saveVariant, loadVariant, deleteVariant, variantFigures,
} from './targets.js';
import { NEEDS_TEXT as M } from './messages.js';

/** The edit action that writes the recommendation into the crop selection (feature.js registers it). */
export const RECOMMENDED_EDIT = 'needsRecommended';

const COST_LABEL = { seeds: 'seed_cost', seedlings: 'seedling_cost', soil: 'soil_cost', water: 'water_cost', other: 'other_cost' };
const COST_ID = { seeds: 'fxCostSeeds', seedlings: 'fxCostSeedlings', soil: 'fxCostSoil', water: 'fxCostWater', other: 'fxCostOther' };
const one = (v) => (Math.round(v * 10) / 10).toFixed(1);
const whole = (v) => String(Math.round(v));
const money = (v) => (Math.round(v * 100) / 100).toFixed(2);

/** Mounts the tab in `host`; deps: {toast(text, tone, {storageFull}), confirm(q)}. */
export function mountNeedsView(host, deps) {
  const ui = { saved: false, scenarioName: '' };
  const t = (key) => M.t(key, currentLang());
  const known = (id) => !!findCrop(id);
  const needs = () => cleanNeeds(futureRecord().needs);
  const ctx = () => ({
    spacing: (id) => spacingOf(id)?.value || null,
    planCount: (id) => twin().planCountFor(id),
  });
  const considered = (n) => consideredCrops(n, { known, selected: getSelected() });

  function store(result, badKey = 'not_number') {
    if (!result.ok) {
      if (badKey) deps.toast(t(badKey), 'warn');
      draw();
      return false;
    }
    const w = updateSection('needs', result.needs);
    if (!w.ok) {
      deps.toast(storageFullText(), 'err', { storageFull: true });
      draw();
      return false;
    }
    ui.saved = true;
    draw();
    return true;
  }

  const api = {
    setNeeds: (field, value) => store(setNeedsField(needs(), field, value)),
    setCost: (key, value) => store(setCost(needs(), key, value)),
    addCrop: (id) => store(addNeedCrop(needs(), id ?? host.querySelector('#fxNeedsCrop')?.value, known), null),
    removeCrop: (id) => store(removeNeedCrop(needs(), id), null),
    saveVariant: (name = ui.scenarioName) => {
      const ok = store(saveVariant(needs(), { name, date: localDateISO(), id: `var-${Date.now().toString(36)}`, word: t('variant_word') }), null);
      if (ok) ui.scenarioName = '';
      draw();
      return ok;
    },
    loadVariant: (i) => store(loadVariant(needs(), Number(i)), null),
    deleteVariant: (i) => store(deleteVariant(needs(), Number(i)), null),
    applyRecommended: () => {
      const n = needs();
      const rows = needsRows(n, { crops: considered(n), ...ctx() });
      if (!rows.length || !deps.confirm(t('apply_question'))) return false;
      const next = { ...getSelected() };
      for (const r of rows) next[r.id] = r.recommended;
      dispatch({ type: RECOMMENDED_EDIT, next });
      deps.toast(t('applied'), 'ok');
      draw();
      return true;
    },
    render: () => draw(),
  };

  host.addEventListener('change', (e) => {
    const el = e.target;
    const field = el.dataset?.fxNeeds;
    if (field) api.setNeeds(field, el.value);
    else if (el.dataset?.fxCost) api.setCost(el.dataset.fxCost, el.value);
  });
  host.addEventListener('input', (e) => {
    if (e.target.id === 'fxScenarioName') ui.scenarioName = e.target.value;
  });
  host.addEventListener('click', (e) => {
    const b = e.target.closest?.('[data-fx-act]');
    if (!b || !host.contains(b)) return;
    const act = b.dataset.fxAct;
    if (act === 'add') api.addCrop();
    else if (act === 'remove') api.removeCrop(b.dataset.id);
    else if (act === 'apply') api.applyRecommended();
    else if (act === 'save') api.saveVariant(host.querySelector('#fxScenarioName')?.value ?? '');
    else if (act === 'load') api.loadVariant(b.dataset.index);
    else if (act === 'delete') api.deleteVariant(b.dataset.index);
  });

  function draw() {
    const lang = currentLang();
    const n = needs();
    const c = ctx();
    const ids = considered(n);
    const rows = needsRows(n, { crops: ids, ...c });
    const sum = needsSummary(rows, n);
    const shop = shoppingList(rows, { transplant: (id) => findCrop(id)?.transplant === true });
    const name = (id) => cropNameRaw(findCrop(id), lang) || id;
    const options = crops().filter((cr) => !n.cropIds.includes(cr.id))
      .map((cr) => ({ id: cr.id, name: cropNameRaw(cr, lang) })).sort((a, b) => a.name.localeCompare(b.name, lang));
    render(html`<div class="fx-twin fx-needs">
      <div class="fx-overline">${t('overline')}</div>
      <div class="fx-row fx-head"><h2 class="fx-title">${t('needs_title')}</h2>${ui.saved ? html`<span class="fx-saved">${t('saved')}</span>` : nothing}</div>
      <p class="fx-intro">${t('needs_intro')}</p>
      <div class="fx-card fx-needs-form">
        <label>${t('people')} <input id="fxNeedsPeople" data-fx-needs="people" type="number" min="1" max="20" step="1" .value=${live(String(n.people))}></label>
        <label>${t('goal')} <select id="fxNeedsGoal" data-fx-needs="goal">${GOALS.map((g) => html`<option value=${g} ?selected=${n.goal === g}>${t(g)}</option>`)}</select></label>
        <label>${t('effort')} <select id="fxNeedsEffort" data-fx-needs="effort">${EFFORTS.map((g) => html`<option value=${g} ?selected=${n.effort === g}>${t(g)}</option>`)}</select></label>
      </div>
      <div class="fx-card">
        <h3>${t('selected_crops')}</h3>
        <div class="fx-row">
          <select id="fxNeedsCrop" aria-label=${t('crop')}>${options.map((o) => html`<option value=${o.id}>${o.name}</option>`)}</select>
          <button type="button" class="fx-btn" data-fx-act="add">${t('add_crop')}</button>
          <button type="button" class="fx-btn fx-primary" data-fx-act="apply" ?disabled=${!rows.length}>${t('apply_recommended')}</button>
        </div>
        ${rows.length ? html`<div class="fx-table-wrap"><table class="fx-table fx-needs-table">
          <thead><tr><th>${t('crop')}</th><th>${t('recommended_qty')}</th><th>${t('planned_qty')}</th><th>${t('gap')}</th><th>${t('recommended_area')}</th><th><span class="fx-sr">${t('remove')}</span></th></tr></thead>
          <tbody>${rows.map((r) => html`<tr data-crop=${r.id}>
            <td>${name(r.id)}</td><td>${r.recommended}</td><td>${r.planned}</td>
            <td class=${r.gap > 0 ? 'fx-short' : ''}>${r.gap > 0 ? `+${r.gap}` : String(r.gap)}</td>
            <td>${one(r.area)} m²</td>
            <td>${n.cropIds.includes(r.id) ? html`<button type="button" class="fx-link" data-fx-act="remove" data-id=${r.id} aria-label=${`${t('remove')} ${name(r.id)}`}>✕</button>` : nothing}</td>
          </tr>`)}</tbody></table></div>` : html`<p class="fx-muted fx-no-data">${t('no_data')}</p>`}
      </div>
      <div class="fx-needs-grid">
        <div class="fx-card">
          <h3>${t('shopping')}</h3>
          ${shop.items.length ? html`<ul class="fx-shop">
            ${shop.items.map((s) => html`<li>${name(s.id)}: ${s.qty} ${t(s.kind)}</li>`)}
            <li>${t('compost')}: ~${shop.compostL} L</li>
            <li>${t('mulch')}: ~${shop.mulchL} L</li>
          </ul>` : html`<p class="fx-muted">—</p>`}
        </div>
        <div class="fx-card">
          <h3>${t('budget')}</h3>
          <dl class="fx-figures">
            <div><dt>${t('total_cost')}</dt><dd data-fig="cost">${money(sum.totalCost)} €</dd></div>
            <div><dt>${t('est_yield')}</dt><dd data-fig="yield">~${whole(sum.yieldKg)} kg</dd></div>
            <div><dt>${t('est_value')}</dt><dd data-fig="value">~${whole(sum.value)} €</dd></div>
            <div><dt>${t('coverage')}</dt><dd data-fig="coverage">${sum.coverage} %</dd></div>
          </dl>
          <p class="fx-note">${t('note_estimate')}</p>
        </div>
      </div>
      <div class="fx-card fx-needs-form">
        ${COST_KEYS.map((k) => html`<label>${t(COST_LABEL[k])} <input id=${COST_ID[k]} data-fx-cost=${k} type="number" min="0" step="0.5" .value=${live(String(n.costs[k]))}></label>`)}
        <label>${t('value_per_kg')} <input id="fxValuePerKg" data-fx-cost="valuePerKg" type="number" min="0" step="0.1" .value=${live(String(n.valuePerKg))}></label>
      </div>
      <div class="fx-card">
        <h3>${t('scenarios')}</h3>
        <div class="fx-row">
          <input id="fxScenarioName" type="text" maxlength="120" placeholder=${t('scenario_name')} aria-label=${t('scenarios')} .value=${live(ui.scenarioName)}>
          <button type="button" class="fx-btn" data-fx-act="save">${t('save_scenario')}</button>
        </div>
        ${n.variants.length ? html`<ul class="fx-variants">${n.variants.map((v, i) => {
          const f = variantFigures(v, { known, current: ids, ...c });
          return html`<li data-variant=${i}>
            <strong>${v.name}</strong> <span class="fx-muted">${v.date ? formatDate(v.date, lang) : ''}</span>
            · ${M.tf('persons', { n: v.needs.people }, lang)} · ${t(v.needs.goal)} · ${one(f.area)} m² · ${f.coverage} %
            <button type="button" class="fx-btn" data-fx-act="load" data-index=${i}>${t('load')}</button>
            <button type="button" class="fx-link" data-fx-act="delete" data-index=${i} aria-label=${`${t('delete')} ${v.name}`}>✕</button>
          </li>`;
        })}</ul>` : html`<p class="fx-muted">${t('scenario_empty')}</p>`}
      </div>
    </div>`, host);
  }

  return api;
}

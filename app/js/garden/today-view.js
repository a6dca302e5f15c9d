// The Today tab: date, setup panels, and the five cards (sowing, harvest,
// watering, reminders with the coming sowing dates, care). Buttons name their
// action (data-action) with the crops or the reminder as data attributes.
//
// vm = { t, date (shown), setup: 'crops' | 'plan' | null, sets: {sow, harvest, water,
//        care: [{id, icon, name}]}, due: [{index, date, text}], sowings: [{date, crop, bed}] }

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { heading, chips, cropChip } from './parts-view.js';

const addButton = (t, kind, ids) => html`<button type="button" class="gd-btn gd-small" data-action="brinelAddReminder"
  data-kind=${kind} data-ids=${ids.join(',')}>＋ ${t('add_today')}</button>`;

function perCrop(t, icon, title, list, kind, empty) {
  return html`<section class="gd-card" data-card=${kind}>
    <h4 class="gd-h">${icon} ${title}</h4>
    ${list.length ? html`<ul class="gd-lines">${list.map((c) => html`<li>${cropChip(c)} ${addButton(t, kind, [c.id])}</li>`)}</ul>`
    : html`<p class="gd-muted">${empty}</p>`}
  </section>`;
}

function together(t, icon, title, list, kind, empty) {
  return html`<section class="gd-card" data-card=${kind}>
    <h4 class="gd-h">${icon} ${title}</h4>
    ${chips(list, empty)}
    ${list.length ? html`<div class="gd-row">${addButton(t, kind, list.map((c) => c.id))}</div>` : nothing}
  </section>`;
}

function remindersCard(t, due, sowings) {
  const empty = !due.length && !sowings.length;
  return html`<section class="gd-card" data-card="reminders">
    <h4 class="gd-h">📌 ${t('reminders')}</h4>
    ${empty ? html`<p class="gd-muted">${t('no_tasks')}</p>` : nothing}
    ${due.length ? html`<ul class="gd-lines gd-due">${due.map((r) => html`<li>
      <span><b>${r.date}</b> · ${r.text}</span>
      <button type="button" class="gd-btn gd-small" data-action="brinelDoneReminder" data-index=${r.index}
        title=${t('done')} aria-label=${`${t('done')}: ${r.text}`}>✓</button></li>`)}</ul>` : nothing}
    ${sowings.length ? html`<ul class="gd-lines gd-sowings">${sowings.map((s) => html`<li>
      <span>${s.date} · ${s.crop} · ${s.bed}</span></li>`)}</ul>` : nothing}
  </section>`;
}

export function renderToday(host, vm) {
  const { t } = vm;
  let body;
  if (vm.setup === 'crops') {
    body = html`<div class="gd-setup"><p>${t('setup_crops')}</p>
      <button type="button" class="gd-btn gd-primary" data-action="brinelFocusPlants">🌱 ${t('choose_plants')}</button></div>`;
  } else {
    body = html`${vm.setup === 'plan' ? html`<div class="gd-setup"><p>${t('setup_plan')}</p>
      <button type="button" class="gd-btn gd-primary" data-action="brinelFocusPlanner">✓ ${t('prepare')}</button></div>` : nothing}
    <div class="gd-grid">
      ${perCrop(t, '🌱', t('sow'), vm.sets.sow, 'sow', t('no_sow'))}
      ${perCrop(t, '🌾', t('harvest'), vm.sets.harvest, 'harvest', t('no_harvest'))}
      ${together(t, '💧', t('water'), vm.sets.water, 'water', t('no_water'))}
      ${remindersCard(t, vm.due, vm.sowings)}
      ${together(t, '🪴', t('care'), vm.sets.care, 'support', t('no_tasks'))}
    </div>`;
  }
  render(html`<div class="gd-view gd-today">
    <p class="gd-overline">${vm.date}</p>
    ${heading('🌿', t('today_title'), t('today_intro'))}
    ${body}
  </div>`, host);
}

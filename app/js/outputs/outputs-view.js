// Plan outputs: the five read-only tabs (calendar, watering, fertilising, quantities,
// care) drawn with lit-html from the current plan, plus the placed-crop summary strip.
// The views keep no state: every call redraws from the plan and the context given.
//
// Context (ctx) passed by the caller; everything is optional:
//   lang          'si' | 'en' | 'mat' | 'sq' (default: the current interface language)
//   regionOffset  month offset of the applied location (-1, 0, +1)
//   regionName    display name of the applied location
//   regionWarm    planting date text of warm crops for the applied location
//   cropName(c)   translated display name, plain text (default: the record's `n`)
//   cropText(c, field)  translated 'care' | 'fert' | 'companion' | 'avoid' text
//                 (default: the record's own Slovenian field)
//   cropSvg(c, px)      the crop drawing as a lit-html renderable (default: its emoji)

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { currentLang, SUPPORTED_UI_LANGUAGES } from '../core/lang.js';
import {
  outText, calendarRows, shiftLabel, waterRows, fertRows, quantities, plantRecommendation,
  spacingText, relationText, sunBadge, safeColour,
} from './outputs-model.js';

// The hosts that renderOutputs fills, by element id.
export const OUTPUT_HOSTS = Object.freeze({
  calendar: 'calOut', water: 'waterOut', fert: 'fertOut', qty: 'qtyOut', care: 'careOut',
});

function viewContext(ctx = {}) {
  const lang = SUPPORTED_UI_LANGUAGES.includes(ctx.lang) ? ctx.lang : currentLang();
  const offset = Number(ctx.regionOffset);
  return {
    lang,
    t: (key) => outText(lang, key),
    offset: Number.isFinite(offset) ? offset : 0,
    regionName: ctx.regionName == null ? '' : String(ctx.regionName),
    regionWarm: ctx.regionWarm == null ? '' : String(ctx.regionWarm),
    name(c) {
      const n = typeof ctx.cropName === 'function' ? ctx.cropName(c) : c && c.n;
      return n == null ? '' : String(n);
    },
    text(c, field) {
      const v = typeof ctx.cropText === 'function' ? ctx.cropText(c, field) : c && c[field];
      return v == null ? '' : String(v);
    },
    art(c, px) {
      if (typeof ctx.cropSvg === 'function') return ctx.cropSvg(c, px);
      return html`<span class="out-art out-art-${px}" aria-hidden="true">${(c && c.icon) || '🌱'}</span>`;
    },
  };
}

// Hosts this module has drawn into. The first draw clears whatever the page put there
// (the static empty message), since lit-html appends to foreign content otherwise.
const ownedHosts = new WeakSet();

function draw(host, template) {
  if (!ownedHosts.has(host)) {
    host.replaceChildren();
    ownedHosts.add(host);
  }
  render(template, host);
}

const cropId = (c) => (c && c.id != null ? String(c.id) : '');
const validCrops = (crops) => (Array.isArray(crops) ? crops.filter((c) => c && typeof c === 'object') : []);

function emptyTemplate(v) {
  return html`<p class="empty">${v.t('empty')}</p>`;
}

function cropCell(c, v, px) {
  return html`<td class="out-crop">${v.art(c, px)} <span class="out-crop-name">${v.name(c)}</span></td>`;
}

// ---------------------------------------------------------------- calendar

export function calendarTemplate(crops, ctx) {
  const v = viewContext(ctx);
  const list = validCrops(crops);
  if (!list.length) return emptyTemplate(v);
  const rows = calendarRows(list, v.offset);
  const months = v.t('months');
  return html`<div class="out out-cal">
    <h3 class="out-print-title">${v.t('print_calendar')}</h3>
    <p class="out-note">📍 ${v.t('cal_region')} <b>${v.regionName}</b> (${shiftLabel(v.offset, v.lang)}). ${v.t('cal_warm')} ${v.regionWarm}.</p>
    <p class="cal-legend">
      <span class="cal-legend-item"><span class="cal-swatch cal-sow"></span>${v.t('leg_sow')}</span>
      <span class="cal-legend-item"><span class="cal-swatch cal-harvest"></span>${v.t('leg_harvest')}</span>
    </p>
    <div class="out-scroll">
      <table class="out-table cal-table">
        <thead><tr><th scope="col">${v.t('th_plant')}</th>${months.map((m) => html`<th scope="col">${m}</th>`)}</tr></thead>
        <tbody>${rows.map((r) => html`<tr data-crop-id=${cropId(r.crop)}>
          <td class="out-crop"><span class="crop-dot" style="background:${safeColour(r.crop)}"></span>${v.art(r.crop, 16)} <span class="out-crop-name">${v.name(r.crop)}</span></td>
          ${r.marks.map((mk) => (mk
            ? html`<td class="cal-cell cal-${mk.kind}">${mk.text}</td>`
            : html`<td class="cal-cell"></td>`))}
        </tr>`)}</tbody>
      </table>
    </div>
    <p class="out-foot">${v.t('leg_foot')}</p>
  </div>`;
}

export function renderCalendar(host, crops, ctx) {
  if (host) draw(host, calendarTemplate(crops, ctx));
}

// ---------------------------------------------------------------- watering

export function waterTemplate(crops, ctx) {
  const v = viewContext(ctx);
  const list = validCrops(crops);
  if (!list.length) return emptyTemplate(v);
  return html`<div class="out out-water">
    <h3 class="out-print-title">${v.t('print_water')}</h3>
    <p class="out-note out-note-blue">${v.t('water_note')}</p>
    <div class="out-scroll">
      <table class="out-table">
        <thead><tr><th scope="col">${v.t('th_plant')}</th><th scope="col">${v.t('th_need')}</th><th scope="col">${v.t('th_freq')}</th><th scope="col">${v.t('th_tip')}</th></tr></thead>
        <tbody>${waterRows(list, v.lang).map((r) => html`<tr data-crop-id=${cropId(r.crop)}>
          ${cropCell(r.crop, v, 16)}
          <td><span class="pill pill-${r.level}">${r.label}</span></td>
          <td>${r.freq}</td>
          <td>${r.tip}</td>
        </tr>`)}</tbody>
      </table>
    </div>
  </div>`;
}

export function renderWater(host, crops, ctx) {
  if (host) draw(host, waterTemplate(crops, ctx));
}

// ---------------------------------------------------------------- fertilising

export function fertTemplate(crops, ctx) {
  const v = viewContext(ctx);
  const list = validCrops(crops);
  if (!list.length) return emptyTemplate(v);
  return html`<div class="out out-fert">
    <h3 class="out-print-title">${v.t('print_fert')}</h3>
    <p class="out-note out-note-soil">${v.t('fert_note')}</p>
    <div class="out-scroll">
      <table class="out-table">
        <thead><tr><th scope="col">${v.t('th_plant')}</th><th scope="col">${v.t('th_need')}</th><th scope="col">${v.t('th_fert_rec')}</th></tr></thead>
        <tbody>${fertRows(list, v.lang).map((r) => html`<tr data-crop-id=${cropId(r.crop)}>
          ${cropCell(r.crop, v, 16)}
          <td><span class="pill pill-${r.level}">${r.label}</span></td>
          <td>${v.text(r.crop, 'fert')}</td>
        </tr>`)}</tbody>
      </table>
    </div>
  </div>`;
}

export function renderFert(host, crops, ctx) {
  if (host) draw(host, fertTemplate(crops, ctx));
}

// ---------------------------------------------------------------- quantities

export function qtyTemplate(layout, ctx) {
  const v = viewContext(ctx);
  const q = quantities(layout);
  if (!q) return emptyTemplate(v);
  const { rows, totals } = q;
  return html`<div class="out out-qty">
    <h3 class="out-print-title">${v.t('print_qty')}</h3>
    <h4 class="out-h">${v.t('seeds_h')}</h4>
    <p class="out-note">${v.t('seeds_note')}</p>
    <div class="out-scroll">
      <table class="out-table qty-seeds">
        <thead><tr><th scope="col">${v.t('th_plant')}</th><th scope="col" class="num">${v.t('th_count')}</th><th scope="col">${v.t('th_method')}</th><th scope="col" class="num">${v.t('th_seeds_need')}</th></tr></thead>
        <tbody>${rows.map((r) => html`<tr data-crop-id=${r.id}>
          ${cropCell(r.crop, v, 16)}
          <td class="num">${r.count}</td>
          <td>${v.t(r.transplant ? 'm_transplant' : 'm_direct')}</td>
          <td class="num"><b>${r.need}</b> ${v.t(r.transplant ? 'u_seedlings' : 'u_seeds')}</td>
        </tr>`)}</tbody>
        <tfoot><tr class="out-total">
          <th scope="row">${v.t('total')}</th>
          <td class="num">${totals.count}</td>
          <td>—</td>
          <td class="num"><b>${totals.need}</b></td>
        </tr></tfoot>
      </table>
    </div>
    <h4 class="out-h">${v.t('water_h')}</h4>
    <p class="out-note">${v.t('water_note2')}</p>
    <div class="out-scroll">
      <table class="out-table qty-water">
        <thead><tr><th scope="col">${v.t('th_plant')}</th><th scope="col" class="num">${v.t('th_area')}</th><th scope="col" class="num">${v.t('th_norm')}</th><th scope="col" class="num">${v.t('th_wweek')}</th><th scope="col" class="num">${v.t('th_wday')}</th></tr></thead>
        <tbody>${rows.map((r) => html`<tr data-crop-id=${r.id}>
          ${cropCell(r.crop, v, 16)}
          <td class="num">${r.area.toFixed(2)}</td>
          <td class="num">${r.rate}</td>
          <td class="num"><b>${Math.round(r.weekly)}</b></td>
          <td class="num">${r.daily.toFixed(1)}</td>
        </tr>`)}</tbody>
        <tfoot><tr class="out-total">
          <th scope="row">${v.t('total')}</th>
          <td class="num">${totals.area.toFixed(2)}</td>
          <td class="num">—</td>
          <td class="num"><b>${Math.round(totals.weekly)}</b></td>
          <td class="num">${Math.round(totals.daily)}</td>
        </tr></tfoot>
      </table>
    </div>
    <p class="out-foot">${v.t('water_foot')}</p>
  </div>`;
}

export function renderQty(host, layout, ctx) {
  if (host) draw(host, qtyTemplate(layout, ctx));
}

// ---------------------------------------------------------------- care

function setCardOpen(card, open) {
  card.classList.toggle('open', open);
  const head = card.querySelector('.care-head');
  if (head) head.setAttribute('aria-expanded', open ? 'true' : 'false');
}

function onCardHead(e) {
  const card = e.currentTarget.closest('.care-card');
  if (card) setCardOpen(card, !card.classList.contains('open'));
}

// Opens every care card when any is closed, otherwise closes them all; the button's
// caption follows (both captions are in the button, CSS shows the one that applies).
export function toggleCareAll(button) {
  if (!button) return;
  const scope = button.closest('.out-care') || button.ownerDocument || document;
  const cards = [...scope.querySelectorAll('.care-card')];
  const open = cards.some((c) => !c.classList.contains('open'));
  for (const c of cards) setCardOpen(c, open);
  button.setAttribute('aria-expanded', open ? 'true' : 'false');
}

function onCareAll(e) {
  toggleCareAll(e.currentTarget);
}

function careCard(c, v) {
  const sun = sunBadge(c, v.lang);
  return html`<div class="care-card" data-crop-id=${cropId(c)}>
    <button type="button" class="care-head" aria-expanded="false" @click=${onCardHead}>
      ${v.art(c, 18)} <b class="care-name">${v.name(c)}</b>
      <span class="sun-badge">${sun.icon} ${sun.label}</span>
    </button>
    <div class="care-body">
      <p class="care-rec">🌱 ${plantRecommendation(c, v.lang)}</p>
      <p class="care-spacing">📐 ${v.t('sp_title')}: ${spacingText(c, v.lang)}</p>
      <p class="care-text">📋 ${v.t('th_care')}: ${v.text(c, 'care')}</p>
      <p class="care-good">✅ ${v.t('th_good')}: ${relationText(v.text(c, 'companion'))}</p>
      <p class="care-avoid">🚫 ${v.t('th_avoid')}: ${relationText(v.text(c, 'avoid'))}</p>
    </div>
  </div>`;
}

function rhythmTemplate(v) {
  const r = v.t('care_rhythm');
  if (!r || typeof r !== 'object' || !Array.isArray(r.items)) return nothing;
  return html`<div class="care-rhythm">📋 <b>${r.title}</b>${r.items.map(([label, text]) => html`<br>• <b>${label}</b> ${text}`)}</div>`;
}

export function careTemplate(crops, ctx) {
  const v = viewContext(ctx);
  const list = validCrops(crops);
  if (!list.length) return emptyTemplate(v);
  return html`<div class="out out-care">
    <h3 class="out-print-title">${v.t('print_care')}</h3>
    <button type="button" class="care-all" aria-expanded="false" @click=${onCareAll}>
      <span class="care-all-expand">${v.t('care_expand')}</span><span class="care-all-collapse">${v.t('care_collapse')}</span>
    </button>
    <div class="care-grid">${list.map((c) => careCard(c, v))}</div>
    ${rhythmTemplate(v)}
  </div>`;
}

// Draws the care cards; every redraw starts with all cards closed.
export function renderCare(host, crops, ctx) {
  if (!host) return;
  draw(host, careTemplate(crops, ctx));
  for (const card of host.querySelectorAll('.care-card')) setCardOpen(card, false);
  const all = host.querySelector('.care-all');
  if (all) all.setAttribute('aria-expanded', 'false');
}

// ---------------------------------------------------------------- all tabs

// Redraws the five output tabs from the plan {inp, layout} (or the empty messages
// when there is none). Hosts are looked up by id in `root`. One tab failing is logged
// and does not keep the others from drawing.
export function renderOutputs(lastPlan, ctx, root = document) {
  const crops = lastPlan && lastPlan.inp ? lastPlan.inp.crops : null;
  const layout = lastPlan ? lastPlan.layout : null;
  const host = (id) => (root && typeof root.getElementById === 'function'
    ? root.getElementById(id) : root && root.querySelector && root.querySelector(`#${id}`));
  const jobs = [
    [OUTPUT_HOSTS.calendar, (h) => renderCalendar(h, crops, ctx)],
    [OUTPUT_HOSTS.water, (h) => renderWater(h, crops, ctx)],
    [OUTPUT_HOSTS.fert, (h) => renderFert(h, crops, ctx)],
    [OUTPUT_HOSTS.qty, (h) => renderQty(h, layout, ctx)],
    [OUTPUT_HOSTS.care, (h) => renderCare(h, crops, ctx)],
  ];
  for (const [id, draw] of jobs) {
    const h = host(id);
    if (!h) continue;
    try {
      draw(h);
    } catch (err) {
      console.error(`outputs: drawing ${id} failed`, err);
    }
  }
}

// A plain drawing of the computed plan in the planting panel (#layoutOut): the
// figures of the plan, the placed-crop strip and one tile per growing area with its
// crops. A tile is a "showBedInfo" action: a click opens the area dialog of the
// planting view. The planting view replaces this drawing through
// setLayoutRenderer() of planner/feature.js.
//
//   renderLayoutSummary(plan)    draws { inp, layout }
//   clearLayout()                empties the panel (its empty-start text shows again)

import { html, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { currentLang } from '../../core/lang.js';
import { registerMessages } from '../../core/i18n.js';
import { cropNameRaw } from '../../catalogue/index.js';
import { cropSvgTemplate } from '../../catalogue/crop-art-view.js';
import { layoutCropCounts, cropSummaryRows } from '../layout/summary.js';
import { AREAS_MESSAGES } from './messages.js';
import { formatMessage } from '../common.js';
import { potMaterial, FAST_DRYING, areaLabel } from './model.js';

export const SUMMARY_TEXT = registerMessages('layoutSummary', {
  si: {
    plants: 'rastlin', kinds: 'vrst', areas: 'površin', used: 'zasedeno', bed: 'Greda', empty: 'prazno',
    more: '… in še {n} površin', open: 'Klikni površino, da ji določiš vsebino ali razporeditev.',
    over: 'pregosto', manual: 'ročno', placed: 'Razporejeno',
  },
  en: {
    plants: 'plants', kinds: 'kinds', areas: 'areas', used: 'used', bed: 'Bed', empty: 'empty',
    more: '… and {n} more areas', open: 'Click an area to set its contents or arrangement.',
    over: 'too dense', manual: 'by hand', placed: 'Placed',
  },
  mat: {
    plants: 'biljaka', kinds: 'vrsta', areas: 'površina', used: 'zauzeto', bed: 'Gredica', empty: 'prazno',
    more: '… i još {n} površina', open: 'Klikni površinu da joj odrediš sadržaj ili raspored.',
    over: 'pregusto', manual: 'ručno', placed: 'Raspoređeno',
  },
  sq: {
    plants: 'bimë', kinds: 'lloje', areas: 'sipërfaqe', used: 'e zënë', bed: 'Lehe', empty: 'bosh',
    more: '… dhe {n} sipërfaqe të tjera', open: 'Kliko një sipërfaqe për t’i caktuar përmbajtjen ose rregullimin.',
    over: 'shumë e dendur', manual: 'me dorë', placed: 'Të vendosura',
  },
});

// Tiles drawn at most; a garden with more areas shows how many were left out.
const MAX_TILES = 240;

const out = () => document.getElementById('layoutOut');
const fmt = (x, d = 1) => (Number.isFinite(x) ? x.toFixed(d) : '0');

function tileTemplate(rec, lang, groundBeds) {
  const list = (rec.pot ? rec.crops : rec.assign) || [];
  const area = rec.pot ? Number(rec.pot.area) || 0 : Number(rec.area) || 0;
  const used = rec.pot ? Number(rec.used) || 0 : Number(rec._used) || 0;
  const over = rec.pot ? !!rec.over : !!rec._over;
  const pct = area > 0 ? Math.min(100, Math.round((100 * used) / area)) : 0;
  const icon = rec.pot ? '🪴' : rec.grid ? '🟫' : rec.designZone ? '🗺️' : '🪵';
  const key = rec.pot ? rec.pot.key : rec.key;
  const potIdx = rec.pot ? String(rec.key).split('#')[1] : '';
  const dry = rec.pot && potMaterial(rec.pot.material).dry >= FAST_DRYING;
  const size = rec.pot ? '' : `${Math.round(rec.w)}×${Math.round(rec.l)} cm · `;
  return html`<button type="button" class="area-tile ${over ? 'over' : ''}" data-action="showBedInfo"
      data-area=${key} data-pot=${potIdx} data-key=${rec.key}>
    <span class="tile-head"><span class="tile-icon">${icon}</span> <b class="tile-name">${areaLabel(rec, lang, groundBeds)}</b>
      ${rec.manual ? html`<span class="tile-tag">✏️ ${SUMMARY_TEXT.t('manual', lang)}</span>` : nothing}</span>
    <span class="tile-size">${size}${fmt(area, 2)} m²${dry ? ` · ${formatMessage(AREAS_MESSAGES, lang, 'dry_hint')}` : ''}</span>
    <span class="tile-bar" aria-hidden="true"><span class="tile-fill" style=${`width:${pct}%`}></span></span>
    <span class="tile-crops">
      ${list.length ? list.map((a) => html`<span class="tile-crop" data-crop-id=${a.crop?.id ?? ''}>${cropSvgTemplate(a.crop, 18)}<b>${a.count}×</b> ${cropNameRaw(a.crop, lang)}</span>`)
        : html`<span class="tile-empty">${SUMMARY_TEXT.t('empty', lang)}</span>`}
    </span>
    ${over ? html`<span class="tile-over">⚠️ ${SUMMARY_TEXT.t('over', lang)}</span>` : nothing}
  </button>`;
}

// The placed-crop strip above the plan; nothing when nothing is placed.
export function cropSummaryTemplate(layout, lang = currentLang()) {
  const rows = cropSummaryRows(layout, (c) => cropNameRaw(c, lang), lang);
  if (!rows.length) return nothing;
  return html`<div class="crop-summary">🌱 ${SUMMARY_TEXT.t('placed', lang)}:
    ${rows.map((r) => html`<span class="crop-chip" title="${r.count}× ${r.name}" data-crop-id=${r.id} data-count=${r.count}>${cropSvgTemplate(r.crop, 20)} <b>${r.count}×</b> ${r.name}</span>`)}
  </div>`;
}

export function layoutSummaryTemplate(plan, lang = currentLang()) {
  const layout = plan?.layout;
  if (!layout) return nothing;
  const containers = Array.isArray(layout.containers) ? layout.containers : [];
  const pots = Array.isArray(layout.potAssign) ? layout.potAssign : [];
  const all = [...containers, ...pots];
  const counts = layoutCropCounts(layout);
  let plants = 0;
  for (const v of counts.values()) plants += v.count;
  const kinds = counts.size;
  let area = 0;
  let used = 0;
  for (const c of containers) {
    area += Number(c.area) || 0;
    used += Number(c._used) || 0;
  }
  for (const p of pots) {
    area += Number(p.pot?.area) || 0;
    used += Number(p.used) || 0;
  }
  const groundBeds = containers.filter((c) => c.grid).length;
  const shown = all.slice(0, MAX_TILES);
  const t = (k, v) => SUMMARY_TEXT.tf(k, v, lang);
  return html`
    <div class="plan-summary">
      <p class="plan-figures">🌱 <b>${plants}</b> ${t('plants')} · <b>${kinds}</b> ${t('kinds')} · <b>${all.length}</b> ${t('areas')}
        · ${t('used')} <b>${fmt(used)}</b> / ${fmt(area)} m²</p>
      ${cropSummaryTemplate(layout, lang)}
      ${layout.groundNote ? html`<p class="plan-note ${layout.groundNote.startsWith('⚠️') ? 'warn' : ''}">${layout.groundNote}</p>` : nothing}
      <p class="hint">${t('open')}</p>
      <div class="area-tiles">${shown.map((r) => tileTemplate(r, lang, groundBeds))}</div>
      ${all.length > shown.length ? html`<p class="hint">${t('more', { n: all.length - shown.length })}</p>` : nothing}
    </div>`;
}

export function renderLayoutSummary(plan) {
  const host = out();
  if (!host) return;
  render(layoutSummaryTemplate(plan), host);
}

export function clearLayout() {
  const host = out();
  if (host) render(nothing, host);
}

// The area information dialog (#bedModal): its frame, what it shows of an area,
// and the sections later features fill.
//
//   showBedInfo(key)        key: a container key (ground1, bed0, a site-plan zone id)
//                           or one pot (pot0#1); a pot group key shows its first pot
//   closeBedInfo()          closes it and gives the focus back
//   bedInfoData(key)        {key, kind, label, w, l, area, used, free, over, manual,
//                           spacingIssues, total, cropIds, crops: [{id, crop, name, count,
//                           dense}]} (dense: its crop strip is planted densely)
//                           from lastPlan, or null
//   registerBedInfoSection(slot, fn)   fn(data, lang) → template, in BED_INFO_SECTIONS order
//
// The dialog shows a header (label, size, figures, the area's crops), then the
// sections in order: occupancy and warnings (companion conflicts), the content and
// arrangement editors of the area (areas/editors-view.js), the actual status. It is
// drawn again after every change of the planner, every drawing of the plan and
// every language change while it is open. Names from the user (crops, site-plan
// zone labels) are text only.

import { html, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { currentLang } from '../../core/lang.js';
import { openBedModal, closeBedModal } from '../../core/bed-modal.js';
import { languageApplied } from '../../core/hooks.js';
import { reportError } from '../../core/errors.js';
import { lastPlan } from '../../core/state.js';
import { cropNameRaw, relIds } from '../../catalogue/index.js';
import { cropSvgTemplate } from '../../catalogue/crop-art-view.js';
import { AREAS_MESSAGES } from '../areas/messages.js';
import { LAYOUT_MESSAGES } from '../layout/messages.js';
import { formatMessage } from '../common.js';
import { shapeName, matName, areaLabel } from '../areas/model.js';
import { areaEditorTemplate, bindEditorEvents, setEditorPot } from '../areas/editors-view.js';
import { plannerChanged, getPlacement } from '../state.js';
import { areaStrips } from '../placement/cells.js';
import { areaText } from './geometry.js';
import { PLANTING_TEXT } from './messages.js';

const t = (key, lang) => PLANTING_TEXT.t(key, lang);

function findArea(key) {
  const layout = lastPlan?.layout;
  if (!layout || typeof key !== 'string' || !key) return null;
  const containers = Array.isArray(layout.containers) ? layout.containers : [];
  const pots = Array.isArray(layout.potAssign) ? layout.potAssign : [];
  const rec = containers.find((c) => c && c.key === key);
  if (rec) return { rec, pot: false, groundBeds: containers.filter((c) => c && c.grid).length };
  const pot = pots.find((p) => p && (p.key === key || p.key === `${key}#0`));
  return pot ? { rec: pot, pot: true, groundBeds: 0 } : null;
}

/** What the dialog shows of one area (see the header), or null when the plan has no such area. */
export function bedInfoData(key, lang = currentLang()) {
  const found = findArea(key);
  if (!found) return null;
  const { rec, pot } = found;
  const list = ((pot ? rec.crops : rec.assign) || []).filter((a) => a && a.crop && Number(a.count) > 0);
  const crops = list.map((a) => ({ id: String(a.crop.id ?? ''), crop: a.crop, name: cropNameRaw(a.crop, lang), count: Number(a.count) }));
  const area = pot ? Number(rec.pot?.area) || 0 : Number(rec.area) || 0;
  const used = pot ? Number(rec.used) || 0 : Number(rec._used) || 0;
  // crops whose strip is tightened below the spacing the spacing test accepts
  const strips = pot ? null : areaStrips(getPlacement(), rec, { relIds: (c, f) => relIds(c, f) });
  const dense = new Set(strips ? strips.strips.filter((s) => s.dense).map((s) => s.id) : []);
  for (const c of crops) c.dense = dense.has(c.id);
  return {
    key: rec.key,
    kind: pot ? 'pot' : rec.grid ? 'ground' : rec.designZone ? 'zone' : 'bed',
    label: areaLabel(rec, lang, found.groundBeds),
    w: pot ? 0 : Number(rec.w) || 0,
    l: pot ? 0 : Number(rec.l) || 0,
    area,
    used,
    free: Math.max(0, area - used),
    over: pot ? !!rec.over : !!rec._over,
    manual: !!rec.manual,
    spacingIssues: Number(pot ? rec.spacingIssues : rec._spacingIssues) || 0,
    total: crops.reduce((s, c) => s + c.count, 0),
    cropIds: crops.map((c) => c.id),
    crops,
    rec,
  };
}

// ---------------------------------------------------------------- sections

/** Sections of the dialog in their order; `editor` is this module's own. */
export const BED_INFO_SECTIONS = Object.freeze(['occupancy', 'warnings', 'editor', 'status']);
const sections = new Map(BED_INFO_SECTIONS.map((s) => [s, []]));

export function registerBedInfoSection(slot, fn) {
  const list = sections.get(slot);
  if (!list) throw new Error(`unknown area dialog section: ${slot}`);
  if (typeof fn !== 'function') throw new TypeError('registerBedInfoSection: fn must be a function');
  list.push(fn);
  return () => {
    const i = list.indexOf(fn);
    if (i >= 0) list.splice(i, 1);
  };
}

function editorKey(data) {
  return data.kind === 'pot' ? String(data.key).split('#')[0] : data.key;
}

function sectionContent(slot, data, lang) {
  const parts = sections.get(slot).map((fn) => {
    try {
      return fn(data, lang);
    } catch (err) {
      reportError(`bedInfo:${slot}`, err);
      return nothing;
    }
  });
  if (slot === 'editor') parts.unshift(areaEditorTemplate(editorKey(data), lang));
  return parts;
}

const ICONS = Object.freeze({ pot: '🪴', ground: '🟫', zone: '🗺️', bed: '🪵' });

function headerTemplate(d, lang) {
  const size = d.kind === 'pot' ? '' : ` · ${Math.round(d.w)}×${Math.round(d.l)} cm`;
  const pot = d.kind === 'pot' ? d.rec.pot : null;
  const facts = [
    pot ? `${shapeName(pot.shape, lang)}, ${matName(pot.material, lang)}` : null,
    `${areaText(d.area)} m²`,
    `${d.total} ${t('plants_word', lang)}`,
    `${t('bi_used', lang)} ${areaText(d.used)} m²`,
    d.manual ? t('bi_manual', lang) : null,
    d.over ? t('bi_over', lang) : null,
    d.spacingIssues > 0 ? PLANTING_TEXT.tf('bi_spacing', { n: d.spacingIssues }, lang) : null,
  ].filter(Boolean);
  const pct = d.area > 0 ? Math.min(100, Math.round((100 * d.used) / d.area)) : 0;
  return html`
    <header class="bi-head">
      <h3 class="area-dialog-title">${ICONS[d.kind]} ${d.label}${size}</h3>
      <p class="bi-facts ${d.over ? 'over' : ''}">${facts.join(' · ')}</p>
      <div class="bi-bar ${d.over ? 'over' : ''}" aria-hidden="true"><span style=${`width:${pct}%`}></span></div>
      ${d.crops.length
        ? html`<p class="bi-crops">${d.crops.map((c) => html`<span class="bi-crop" data-crop-id=${c.id} data-dense=${c.dense ? 'true' : nothing}>${cropSvgTemplate(c.crop, 18)}<b>${c.count}×</b> ${c.name}${c.dense ? html` <i class="bi-dense">(${t('bi_dense', lang)})</i>` : nothing}</span>`)}</p>`
        : html`<p class="bi-crops bi-empty">${t('bi_empty', lang)}</p>`}
    </header>`;
}

function dialogTemplate(d, lang) {
  return html`<div class="area-dialog bi" data-dialog-area=${d.key} data-kind=${d.kind}>
    ${headerTemplate(d, lang)}
    ${BED_INFO_SECTIONS.map((slot) => {
      const parts = sectionContent(slot, d, lang);
      return parts.length ? html`<section class="bi-section" data-section=${slot}>${parts}</section>` : nothing;
    })}
  </div>`;
}

// ---------------------------------------------------------------- opening and closing

let openKey = null;
let returnFocus = null;
let bound = false;

const modal = () => document.getElementById('bedModal');
const isOpen = () => !!modal() && !modal().hidden;

function afterClose() {
  if (isOpen() || openKey === null) return;
  openKey = null;
  const back = returnFocus;
  returnFocus = null;
  if (back?.isConnected) back.focus({ preventScroll: true });
}

function bind() {
  if (bound) return;
  bound = true;
  const m = modal();
  if (m) {
    bindEditorEvents(m);
    // the frame closes itself on ✕, backdrop and Escape; the focus goes back after it
    m.addEventListener('click', () => queueMicrotask(afterClose));
    m.addEventListener('change', (e) => {
      const sel = e.target instanceof Element ? e.target.closest('[data-ed="pot"]') : null;
      if (sel && openKey) openKey = `${String(openKey).split('#')[0]}#${Number(sel.value) || 0}`;
    });
  }
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') queueMicrotask(afterClose);
  });
  plannerChanged.add(refreshBedInfo);
  languageApplied.add(refreshBedInfo);
}

/** Opens the dialog of one area (a container key or one pot); false when the plan has no such area. */
export function showBedInfo(key) {
  const data = bedInfoData(String(key ?? ''));
  if (!data) return false;
  bind();
  if (data.kind === 'pot') setEditorPot(String(data.key).split('#')[0], Number(String(data.key).split('#')[1]) || 0);
  if (!isOpen()) returnFocus = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  openKey = data.key;
  return openBedModal(dialogTemplate(data, currentLang()));
}

export function closeBedInfo() {
  const closed = closeBedModal();
  afterClose();
  return closed;
}

/** The key of the area whose dialog is open, or null. */
export function openBedInfoKey() {
  return isOpen() ? openKey : null;
}

/** Draws the open dialog again (after a change of the plan, the planner or the language). */
export function refreshBedInfo() {
  if (!openKey) return;
  if (!isOpen()) {
    afterClose();
    return;
  }
  const body = document.getElementById('bedModalBody');
  if (!body?.querySelector('[data-dialog-area]')) return;
  const data = bedInfoData(openKey);
  // the area is gone from the plan (removed, renumbered): its dialog closes
  if (data) render(dialogTemplate(data, currentLang()), body);
  else if (lastPlan) closeBedInfo();
}

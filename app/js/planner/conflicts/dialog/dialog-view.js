// The area dialog's conflict sections (the planting view's bed-info slots):
//   occupancy   the three figures (available, required, difference) and the 📐 line
//   warnings    density and spacing cards, the confirmed companion pairs with their
//               actions, the notes on pairs that stand far enough apart, the all-clear
//               line, then the corrections editor, the status line, the pending move
//               and "Zapri"
// The dialog's session state (editor open, chosen crop, status lines) lives here;
// the operations are in corrections-view.js. Crop names and area labels are text;
// actions carry their keys in data attributes.

import { html, nothing } from '../../../../vendor/lit-html/lit-html.js';
import { tf as baseTf } from '../../../core/i18n.js';
import { findCrop, cropNameRaw } from '../../../catalogue/index.js';
import { REDUCED_FOOTPRINT } from '../../layout/layout.js';
import { potDimFields, potGroupOf } from '../../areas/model.js';
import { getAreaModel } from '../../state.js';
import { densityFigures, signedArea } from '../analysis.js';
import { analyzeKey, gardenPlaces } from '../state.js';
import { isIgnored, externalMark } from '../marks/warning-store.js';
import { pendingMove } from '../marks/spatial-store.js';
import { CONFLICT_TEXT } from '../messages.js';

const ct = (k, lang) => CONFLICT_TEXT.t(k, lang);
const ctf = (k, v, lang) => CONFLICT_TEXT.tf(k, v, lang);
const m2 = (x) => (Math.round((Number(x) || 0) * 100) / 100).toFixed(2);
/** Places offered as a move target at most. */
const MAX_TARGETS = 2000;

// ---------------------------------------------------------------- session state of the dialog

const ui = { key: null, editor: false, crop: null, status: [], focus: null };

/** The dialog of `key` shows these status lines (and keeps its editor state when it is the same area). */
export function setDialogState(key, { status = [], editor, crop, focus = null } = {}) {
  if (ui.key !== key) {
    ui.editor = false;
    ui.crop = null;
  }
  ui.key = key;
  ui.status = Array.isArray(status) ? status : [String(status)];
  if (editor !== undefined) ui.editor = !!editor;
  if (crop !== undefined) ui.crop = crop;
  ui.focus = focus;
}

export function dialogState() {
  return ui;
}

function sync(key) {
  if (ui.key !== key) {
    ui.key = key;
    ui.editor = false;
    ui.crop = null;
    ui.status = [];
    ui.focus = null;
  }
}

const nameOf = (id, lang) => {
  const c = findCrop(id);
  return c ? cropNameRaw(c, lang) : String(id);
};

// ---------------------------------------------------------------- occupancy

export function occupancySection(d, lang) {
  const f = densityFigures(d);
  return html`<div class="cf-figures" data-figures=${d.key}>
      <div class="cf-fig" data-fig="available"><span>${ct('available', lang)}</span><b>${m2(f.area)} m²</b></div>
      <div class="cf-fig" data-fig="required"><span>${ct('required', lang)}</span><b>${m2(f.used)} m²</b></div>
      <div class="cf-fig ${f.diff < 0 ? 'over' : ''}" data-fig="difference"><span>${ct('difference', lang)}</span><b>${signedArea(f.diff)} m²</b></div>
    </div>
    <p class="cf-density-line">${baseTf('pc_density', { n: d.total, used: m2(f.used), area: m2(f.area), pct: f.pct }, lang)}</p>`;
}

// ---------------------------------------------------------------- warning cards

function cardTemplate(d, type, title, lines, lang) {
  const accepted = isIgnored(d.key, type);
  return html`<div class="cf-card ${accepted ? 'accepted' : ''}" data-warning=${type} data-accepted=${accepted ? 'true' : 'false'}>
    <p class="cf-card-title">${accepted ? '✓' : '⚠️'} <b>${title}</b>${accepted ? html` <span class="cf-badge-text">${ct('acceptedBadge', lang)}</span>` : nothing}</p>
    ${lines.map((l) => html`<p>${l}</p>`)}
    <div class="cf-actions">
      <button type="button" class="cf-btn" data-action="av1100OpenEditor" data-key=${d.key} data-type=${type}>${ct('change', lang)}</button>
      <button type="button" class="cf-btn" data-action="av1100ToggleIgnore" data-key=${d.key} data-type=${type}>${accepted ? ct('restore', lang) : ct('ignore', lang)}</button>
    </div>
  </div>`;
}

function densityCard(d, lang) {
  const f = densityFigures(d);
  if (!f.over) return null;
  const lines = [];
  if (f.shortage > 0) lines.push(ctf('densityExcess', { used: m2(f.used), area: m2(f.area), pct: f.overPct }, lang));
  if (f.cap !== null) lines.push(ctf('plantExcess', { cap: f.cap, total: d.total, over: f.excess }, lang));
  const title = f.shortage > 0 ? ctf('densityTitleExcess', { shortage: m2(f.shortage) }, lang) : ct('density', lang);
  return cardTemplate(d, 'density', title, lines, lang);
}

function spacingCard(d, lang) {
  if (!(d.spacingIssues > 0)) return null;
  return cardTemplate(d, 'spacing', ct('spacingTitle', lang), [ct('spacing', lang)], lang);
}

// ---------------------------------------------------------------- companion pairs

function pairActions(d, p, lang) {
  const btn = (action, label, extra = {}) => html`<button type="button" class="cf-btn" data-action=${action} data-key=${d.key}
    data-a=${p.a} data-b=${p.b} data-crop=${extra.crop ?? nothing}>${label}</button>`;
  if (p.ignored) return html`<div class="cf-actions">${btn('av1101TogglePair', ct('restorePair', lang))}</div>`;
  const moves = html`${btn('av1101MoveOther', ctf('moveA', { crop: nameOf(p.a, lang) }, lang), { crop: p.a })}
    ${btn('av1101MoveOther', ctf('moveA', { crop: nameOf(p.b, lang) }, lang), { crop: p.b })}`;
  if (p.feasible === false) {
    return html`<p class="cf-impossible">${ctf('impossible', { threshold: p.threshold, need: p.need, span: p.span }, lang)}</p>
      <div class="cf-actions">${moves} ${btn('av1101TogglePair', ct('ignorePair', lang))}</div>`;
  }
  return html`<div class="cf-actions">${btn('av1101AutoSeparate', ct('auto', lang))} ${btn('av1101StartManual', ct('inside', lang))}
    ${moves} ${btn('av1101TogglePair', ct('ignorePair', lang))}</div>`;
}

function confirmedSection(d, pairs, lang) {
  if (!pairs.length) return null;
  const all = pairs.every((p) => p.ignored);
  return html`<div class="cf-pairs" data-pairs="confirmed">
    <p class="cf-card-title">${all ? '✓' : '⛔'} <b>${ct('title', lang)}</b> (${pairs.length})</p>
    <p class="cf-hint">${ct('pairIntro', lang)}</p>
    <p class="cf-hint">${ct('advisory', lang)}</p>
    <p class="cf-legend"><span class="cf-red">${ct('legendRed', lang)}</span> · <span class="cf-grey">${ct('legendGrey', lang)}</span></p>
    ${pairs.map((p) => html`<div class="cf-pair-entry ${p.ignored ? 'accepted' : ''}" data-pair=${p.key} data-accepted=${p.ignored ? 'true' : 'false'}>
      <p><b>${ctf('pair', { a: nameOf(p.a, lang), b: nameOf(p.b, lang) }, lang)}</b> — ${p.ignored ? ct('acceptedBadge', lang) : ct('confirmed', lang)}</p>
      <p>${ctf('confirmedDetail', { distance: Math.round(p.nearest), threshold: p.threshold, count: p.violationCount }, lang)}</p>
      <p class="cf-reason">${ct('reason', lang)}</p>
      ${pairActions(d, p, lang)}
    </div>`)}
  </div>`;
}

function notesSection(pairs, lang) {
  if (!pairs.length) return null;
  return html`<div class="cf-pairs cf-notes" data-pairs="notes">
    <p class="cf-card-title">ℹ️ <b>${ct('noteTitle', lang)}</b> (${pairs.length})</p>
    <p class="cf-hint">${ct('noActive', lang)}</p>
    ${pairs.map((p) => html`<div class="cf-pair-entry" data-pair=${p.key}>
      <p><b>${ctf('pair', { a: nameOf(p.a, lang), b: nameOf(p.b, lang) }, lang)}</b> — ${ct('separated', lang)}</p>
      <p>${p.hasPositions
        ? ctf('resolvedDetail', { distance: Math.round(p.nearest ?? 0), threshold: p.threshold }, lang)
        : ctf('noPositionDetail', { threshold: p.threshold }, lang)}</p>
      <p class="cf-reason">${ct('noteReason', lang)}</p>
    </div>`)}
  </div>`;
}

// ---------------------------------------------------------------- the corrections editor

function dimsOf(key) {
  const m = getAreaModel();
  const bed = (m.beds || []).find((b) => b && b.key === key);
  if (bed) {
    const fields = bed.kind === 'ground'
      ? [['w', 'width', 20], ['l', 'length', 20]]
      : [['w', 'width', 20], ['l', 'length', 20], ['h', 'depth', 8]];
    return fields.map(([f, label, min]) => ({ f, label, min, value: bed[f] }));
  }
  const group = potGroupOf(key);
  const pot = group ? (m.pots || []).find((p) => p && p.key === group) : null;
  if (pot) {
    const label = (f) => (f === 'h' ? 'depth' : f === 'd' ? 'diameter' : f === 'a' ? 'side' : f === 'w' ? 'width' : 'length');
    return potDimFields(pot.shape).map((x) => ({ f: x.f, label: label(x.f), min: x.min, value: pot[x.f] }));
  }
  return null;
}

function dimensionsTemplate(d, lang) {
  const dims = dimsOf(d.key);
  return html`<details class="cf-dims">
    <summary>${ct('dimensions', lang)}</summary>
    ${dims
      ? html`<div class="cf-dim-fields">${dims.map((x) => html`<label>${ct(x.label, lang)}
          <input type="text" inputmode="decimal" id=${`av1100Dim-${x.f}`} data-dim=${x.f} data-min=${x.min} .value=${String(x.value ?? '')}></label>`)}</div>
        <button type="button" class="cf-btn" data-action="av1100ApplyDimensions" data-key=${d.key}>${ct('applyDimensions', lang)}</button>`
      : html`<p class="cf-hint">${ct('noEditableDims', lang)}</p>`}
  </details>`;
}

function editorTemplate(d, lang) {
  if (!ui.editor) return nothing;
  if (!d.crops.length) {
    return html`<div class="cf-editor" id="av1100Editor"><p class="cf-hint">${ct('editorNotice', lang)}</p>
      <p>${ct('noCrop', lang)}</p>${dimensionsTemplate(d, lang)}</div>`;
  }
  const crop = d.crops.find((c) => c.id === ui.crop) || d.crops[0];
  const places = gardenPlaces(undefined, lang).filter((p) => p.key !== d.key).slice(0, MAX_TARGETS);
  const spreads = Object.prototype.hasOwnProperty.call(REDUCED_FOOTPRINT, crop.id);
  const outside = externalMark(d.key, crop.id) === true;
  return html`<div class="cf-editor" id="av1100Editor" data-key=${d.key}>
    <p class="cf-hint">${ct('editorNotice', lang)}</p>
    <div class="cf-editor-fields">
      <label>${ct('crop', lang)}
        <select id="av1100Crop" data-key=${d.key}>${d.crops.map((c) => html`<option value=${c.id} ?selected=${c.id === crop.id}>${c.name} · ${c.count}</option>`)}</select></label>
      <label>${ct('quantity', lang)}
        <input id="av1100Qty" type="text" inputmode="numeric" .value=${String(crop.count)}></label>
      <label>${ct('location', lang)}
        <select id="av1100Target"><option value="">${ct('chooseTarget', lang)}</option>
          ${places.map((p) => html`<option value=${p.key}>${p.label}</option>`)}</select></label>
    </div>
    <div class="cf-actions">
      <button type="button" class="cf-btn cf-primary" data-action="av1100ApplyQty" data-key=${d.key}>${ct('applyQuantity', lang)}</button>
      <button type="button" class="cf-btn" data-action="av1100Move" data-key=${d.key}>${ct('move', lang)}</button>
      <button type="button" class="cf-btn" data-action="av1100Remove" data-key=${d.key}>${ct('remove', lang)}</button>
      ${spreads ? html`<button type="button" class="cf-btn" data-action="av1100External" data-key=${d.key}
        aria-pressed=${outside ? 'true' : 'false'}>${outside ? ct('disableOutside', lang) : ct('allowOutside', lang)}</button>` : nothing}
    </div>
    <p class="cf-hint">${ct('converted', lang)}</p>
    ${dimensionsTemplate(d, lang)}
  </div>`;
}

function pendingTemplate(d, lang) {
  const p = pendingMove();
  if (!p || (p.key !== d.key && p.returnKey !== d.key)) return nothing;
  return html`<div class="cf-pending" data-pending=${p.kind}>
    <p>${ct('movePreview', lang)}</p>
    <div class="cf-actions">
      <button type="button" class="cf-btn cf-primary" data-action="av1101CommitPending" data-key=${d.key}>${ct('keepMove', lang)}</button>
      <button type="button" class="cf-btn" data-action="av1101CancelPending" data-key=${d.key}>${ct('cancelMove', lang)}</button>
    </div>
  </div>`;
}

export function warningsSection(d, lang) {
  sync(d.key);
  const { pairs } = analyzeKey(d.key, { feasibility: true });
  const cards = [densityCard(d, lang), spacingCard(d, lang)].filter(Boolean);
  const confirmed = confirmedSection(d, pairs.filter((p) => p.confirmed), lang);
  const notes = notesSection(pairs.filter((p) => !p.confirmed), lang);
  const clear = !cards.length && !confirmed && !notes;
  return html`<div class="cf-warnings" data-warnings=${d.key}>
    ${cards}
    ${confirmed || nothing}
    ${notes || nothing}
    ${clear ? html`<p class="cf-all-good">${ct('allGood', lang)}</p>` : nothing}
    ${editorTemplate(d, lang)}
    <div class="cf-status" id="av1100Status" role="status">${ui.status.map((line) => html`<p>${typeof line === 'function' ? line(lang) : line}</p>`)}</div>
    ${pendingTemplate(d, lang)}
    <div class="cf-actions cf-close"><button type="button" class="cf-btn" data-action="av1100Close">${ct('close', lang)}</button></div>
  </div>`;
}

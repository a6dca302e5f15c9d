// The plant profile sheet: a modal layer (core/modal-stack.js) with the crop's
// hero, a large picture and four tabs (overview, calendar, varieties, garden
// health). The overview holds the facts, the spacing editor (this garden's
// spacing of the crop, with its recommendation) and the library-group editor.
//
//   openProfile(cropId, context 'manual' | 'guided', area)   unknown crop: nothing
//   profileTab(tab)     'overview' | 'calendar' | 'varieties' | 'health'
//   closeProfile()
//   refreshProfile()    an open sheet is drawn again (language, catalogue, groups)
//   registerProfileAction(fn)   fn(crop, {context, area, lang, close}) → template in
//                       the action row (the classic add dialog, quick planting and
//                       the guided setup's add / edit / remove plug in here)
//   spacingService      { get, set, reset, all, decorate } over the catalogue's spacing
//
// If the sheet cannot be filled, a plain sheet shows the name, the spacing and the
// care, companion and avoid texts. Every text from a record is bound as text.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { currentLang } from '../core/lang.js';
import { monthNames } from '../core/i18n.js';
import { reportError } from '../core/errors.js';
import { commitChange } from '../core/shell.js';
import { pushLayer } from '../core/modal-stack.js';
import {
  findCrop, cropNameRaw, cropCareT, cropCompT, cropAvoidT, spacingOf, setSpacing, resetSpacing, spacingOverrides,
  validCm, density,
} from '../catalogue/index.js';
import { cropSvgTemplate } from '../catalogue/crop-art-view.js';
import { GROUPS, libraryCategory, groupsOf } from './model.js';
import { familyOf, varietiesOf, healthOf, calendarOf, factsOf } from './profile.js';
import { memberships, setGroup, isFavourite, toggleFavourite, libraryChanged } from './state.js';
import { PROFILE_TEXT, GROUP_TEXT, SPACING_TEXT } from './messages.js';

const pt = (k, lang) => PROFILE_TEXT.t(k, lang);
const TABS = [['overview', '🌿'], ['calendar', '📅'], ['varieties', '◉'], ['health', '🛡️']];

let sheet = null; // { id, context, area, tab, layer, spacing: {sp, rows, status, tone}, groupStatus }
const actions = [];

export function registerProfileAction(fn) {
  if (typeof fn !== 'function') throw new TypeError('registerProfileAction: fn must be a function');
  actions.push(fn);
  return () => {
    const i = actions.indexOf(fn);
    if (i >= 0) actions.splice(i, 1);
  };
}

function root() {
  let el = document.getElementById('plantProfile');
  if (!el) {
    el = document.createElement('div');
    el.id = 'plantProfile';
    el.className = 'lib-backdrop';
    el.hidden = true;
    document.body.append(el);
    el.addEventListener('click', onClick);
    el.addEventListener('input', onInput);
    el.addEventListener('change', onChange);
    el.addEventListener('submit', (e) => {
      e.preventDefault();
      saveSpacing();
    });
  }
  return el;
}

const noData = (v, lang) => (v === null || v === undefined || v === '' ? pt('noData', lang) : v);
const relText = (v, lang) => (!v || !String(v).trim() || String(v).trim() === '-' ? pt('noData', lang) : v);

// ---------------------------------------------------------------- parts of the sheet

function spacingEditor(c, lang) {
  const s = spacingOf(c.id);
  const st = sheet.spacing;
  const sp = validCm(st.sp);
  const rows = validCm(st.rows);
  const live = sp !== null && rows !== null ? density(sp, rows) : null;
  const T = (k) => SPACING_TEXT.t(k, lang);
  return html`<form class="lib-spacing" novalidate>
    <h4>📐 ${T('head')} ${s.custom ? html`<span class="lib-badge">${T('custom')}</span>` : nothing}</h4>
    <p class="lib-rec">${SPACING_TEXT.tf('recommended', { plant: s.base.sp, row: s.base.rows }, lang)}</p>
    <div class="lib-spacing-fields">
      <label>${T('between')}<input type="number" id="libSpacingSp" min="1" max="500" step="1" inputmode="numeric" .value=${String(st.sp)}></label>
      <label>${T('betweenRows')}<input type="number" id="libSpacingRows" min="1" max="500" step="1" inputmode="numeric" .value=${String(st.rows)}></label>
    </div>
    <p class="lib-density-live">${live === null ? nothing : SPACING_TEXT.tf('density', { n: live }, lang)}</p>
    <p class="hint">${T('note')}</p>
    <div class="btn-row">
      <button type="submit" class="btn btn-primary btn-small" id="libSpacingSave">${T('save')}</button>
      <button type="button" class="btn btn-ghost btn-small" id="libSpacingReset" data-p="reset" ?disabled=${!s.custom}>${T('reset')}</button>
    </div>
    <p class="lib-status ${st.tone}" role="status">${st.status}</p>
  </form>`;
}

function groupEditor(c, lang) {
  const primary = libraryCategory(c);
  const mine = groupsOf(c, memberships());
  const G = (k) => GROUP_TEXT.t(k, lang);
  return html`<fieldset class="lib-groups">
    <legend>▦ ${G('title')}</legend>
    <p class="hint">${G('help')}</p>
    ${GROUPS.map((g) => html`<label class="lib-group">
      <input type="checkbox" data-group=${g} .checked=${mine.includes(g)} ?disabled=${g === primary}>
      ${G(g)}${g === primary ? html` <em>(${G('primary')})</em>` : nothing}</label>`)}
    <p class="lib-status ok" role="status">${sheet.groupStatus ? `✓ ${G('saved')}` : ''}</p>
  </fieldset>`;
}

function overview(c, lang) {
  const sunText = (s) => (s === 'polno' ? pt('sunFull', lang) : s === 'delna senca' ? pt('sunPart', lang) : s);
  const f = factsOf(c, { sunText });
  const fact = (k, v) => html`<div class="lib-fact"><dt>${pt(k, lang)}</dt><dd>${noData(v, lang)}</dd></div>`;
  return html`<dl class="lib-facts">
      ${fact('family', f.family)}${fact('latin', f.latin)}${fact('spacing', f.spacing)}${fact('sun', f.sun)}
      ${fact('water', f.water ? pt(`water${f.water}`, lang) : null)}
      <div class="lib-fact"><dt>≈</dt><dd>${f.density}</dd></div>
    </dl>
    ${spacingEditor(c, lang)}
    ${groupEditor(c, lang)}
    <section class="lib-sec"><h4>🌿 ${pt('care', lang)}</h4><p>${relText(cropCareT(c, lang), lang)}</p></section>
    <section class="lib-sec"><h4>✓ ${pt('companions', lang)}</h4><p>${relText(cropCompT(c, lang), lang)}</p></section>
    <section class="lib-sec"><h4>⚠ ${pt('avoid', lang)}</h4><p>${relText(cropAvoidT(c, lang), lang)}</p></section>`;
}

function calendar(c, lang) {
  const cal = calendarOf(c);
  const letters = monthNames(lang).map((m) => String(m).charAt(0));
  const row = (k) => html`<tr><th scope="row">${pt(k, lang)}</th>${cal[k].map((on, i) => html`<td class=${on ? 'on' : ''}
    title=${monthNames(lang)[i]}>${letters[i]}</td>`)}</tr>`;
  return html`<table class="lib-cal"><tbody>${row('sowIndoor')}${row('sowOutside')}${row('harvest')}</tbody></table>`;
}

function varieties(c, lang) {
  const list = varietiesOf(c, lang, pt('more', lang));
  if (!list.length) return html`<p class="lib-nodata">${pt('noData', lang)}</p>`;
  const name = cropNameRaw(c, lang);
  return html`<ul class="lib-varieties">${list.map((v) => html`<li><b>${v}</b><small>${name}</small></li>`)}</ul>`;
}

function health(c, lang) {
  const h = healthOf(c, lang);
  const card = (icon, k) => html`<div class="lib-health-card"><h4>${icon} ${pt(k, lang)}</h4><p>${noData(h[k], lang)}</p></div>`;
  return html`<div class="lib-health">${card('🐛', 'pests')}${card('🦠', 'diseases')}${card('🐝', 'beneficials')}</div>`;
}

function sheetTemplate(c, lang) {
  const { family, latin } = familyOf(c);
  const name = cropNameRaw(c, lang);
  const fav = isFavourite(c.id);
  const close = () => closeProfile();
  const extra = actions.map((fn) => {
    try {
      return fn(c, { context: sheet.context, area: sheet.area, lang, close });
    } catch (err) {
      reportError('profileAction', err);
      return nothing;
    }
  });
  const panel = { overview, calendar, varieties, health }[sheet.tab];
  return html`<div class="lib-sheet" role="dialog" aria-modal="true" aria-labelledby="libProfileTitle">
    <header class="lib-hero">
      <span class="lib-hero-art">${cropSvgTemplate(c, 72)}</span>
      <div><h3 id="libProfileTitle">${name}</h3>
        <p class="lib-latin">${latin ?? pt('noData', lang)} · ${family ?? pt('noData', lang)}</p></div>
      <button type="button" class="lib-close" data-p="close" aria-label=${pt('close', lang)} title=${pt('close', lang)}>×</button>
    </header>
    <div class="lib-big">${cropSvgTemplate(c, 132)}</div>
    <div class="lib-tabs" role="tablist" aria-label=${pt('tabs', lang)}>
      ${TABS.map(([k, icon]) => html`<button type="button" role="tab" class="lib-tab ${sheet.tab === k ? 'on' : ''}" data-p="tab"
        data-tab=${k} aria-selected=${sheet.tab === k ? 'true' : 'false'}>${icon} ${pt(k, lang)}</button>`)}
    </div>
    <div class="lib-panel" role="tabpanel" data-tab=${sheet.tab}>${panel(c, lang)}</div>
    <footer class="lib-sheet-actions">
      ${extra}
      <button type="button" class="lib-btn lib-fav ${fav ? 'on' : ''}" data-p="favourite" aria-pressed=${fav ? 'true' : 'false'}>${fav ? '★' : '☆'} ${pt('favourite', lang)}</button>
    </footer>
  </div>`;
}

function fallbackTemplate(c, lang) {
  return html`<div class="lib-sheet lib-fallback" role="dialog" aria-modal="true" aria-labelledby="libProfileTitle">
    <header class="lib-hero"><div><h3 id="libProfileTitle">${cropNameRaw(c, lang)}</h3><p>${pt('profile', lang)}</p></div>
      <button type="button" class="lib-close" data-p="close" aria-label=${pt('close', lang)}>×</button></header>
    <p><b>${pt('spacing', lang)}:</b> ${c.sp} × ${c.rows} cm</p>
    <p><b>${pt('care', lang)}:</b> ${relText(cropCareT(c, lang), lang)}</p>
    <p><b>${pt('companions', lang)}:</b> ${relText(cropCompT(c, lang), lang)}</p>
    <p><b>${pt('avoid', lang)}:</b> ${relText(cropAvoidT(c, lang), lang)}</p>
  </div>`;
}

function draw() {
  const el = root();
  if (!sheet) {
    render(nothing, el);
    return;
  }
  const c = findCrop(sheet.id);
  if (!c) {
    closeProfile();
    return;
  }
  const lang = currentLang();
  try {
    render(sheetTemplate(c, lang), el);
  } catch (err) {
    reportError('profile', err);
    render(nothing, el);
    render(fallbackTemplate(c, lang), el);
  }
}

// ---------------------------------------------------------------- operations

function freshSpacing(id) {
  const s = spacingOf(id);
  return { sp: String(s.value.sp), rows: String(s.value.rows), status: '', tone: '' };
}

export function openProfile(cropId, context = 'manual', area = 'auto') {
  if (!findCrop(cropId)) return false;
  const el = root();
  const layer = sheet?.layer;
  sheet = { id: cropId, context: context === 'guided' ? 'guided' : 'manual', area, tab: 'overview', layer, spacing: freshSpacing(cropId), groupStatus: false };
  if (!layer) {
    el.hidden = false;
    sheet.layer = pushLayer(el, () => {
      sheet = null;
      el.hidden = true;
      render(nothing, el);
    });
  }
  draw();
  el.querySelector('.lib-close')?.focus();
  return true;
}

export function closeProfile() {
  if (!sheet) return false;
  sheet.layer?.close();
  return true;
}

export function profileTab(tab) {
  if (!sheet || !TABS.some(([k]) => k === tab)) return false;
  sheet.tab = tab;
  draw();
  return true;
}

export function refreshProfile() {
  if (sheet) draw();
}

export function currentProfile() {
  return sheet ? { id: sheet.id, context: sheet.context, area: sheet.area, tab: sheet.tab } : null;
}

function saveSpacing() {
  if (!sheet) return false;
  const sp = validCm(sheet.spacing.sp);
  const rows = validCm(sheet.spacing.rows);
  if (sp === null || rows === null) {
    sheet.spacing = { ...sheet.spacing, status: SPACING_TEXT.t('invalid'), tone: 'err' };
    draw();
    return false;
  }
  setSpacing(sheet.id, sp, rows);
  commitChange();
  sheet.spacing = { sp: String(sp), rows: String(rows), status: SPACING_TEXT.t('saved'), tone: 'ok' };
  draw();
  return true;
}

function resetSpacingHere() {
  if (!sheet) return false;
  resetSpacing(sheet.id);
  commitChange();
  sheet.spacing = { ...freshSpacing(sheet.id), status: SPACING_TEXT.t('resetDone'), tone: 'ok' };
  draw();
  return true;
}

function onClick(e) {
  const b = e.target instanceof Element ? e.target.closest('[data-p]') : null;
  if (!b || !sheet) return;
  switch (b.dataset.p) {
    case 'close': closeProfile(); break;
    case 'tab': profileTab(b.dataset.tab); break;
    case 'favourite': toggleFavourite(sheet.id); break;
    case 'reset': resetSpacingHere(); break;
    default: break;
  }
}

function onInput(e) {
  if (!sheet) return;
  const id = e.target?.id;
  if (id === 'libSpacingSp' || id === 'libSpacingRows') {
    sheet.spacing = { ...sheet.spacing, [id === 'libSpacingSp' ? 'sp' : 'rows']: e.target.value };
    draw();
  }
}

function onChange(e) {
  const g = e.target instanceof HTMLInputElement ? e.target.dataset.group : null;
  if (!g || !sheet) return;
  sheet.groupStatus = setGroup(sheet.id, g, e.target.checked) || sheet.groupStatus;
  draw();
}

libraryChanged.add(() => refreshProfile());

/** The spacing of a crop for this garden, as a service for other features. */
export const spacingService = Object.freeze({
  get: (id) => spacingOf(id),
  set: (id, sp, rows) => {
    if (!findCrop(id) || validCm(sp) === null || validCm(rows) === null) return false;
    const ok = setSpacing(id, sp, rows);
    if (ok) {
      commitChange();
      if (sheet && sheet.id === id) sheet.spacing = freshSpacing(id);
      refreshProfile();
    }
    return ok;
  },
  reset: (id) => {
    const ok = resetSpacing(id);
    if (ok) {
      commitChange();
      if (sheet && sheet.id === id) sheet.spacing = freshSpacing(id);
      refreshProfile();
    }
    return ok;
  },
  all: () => spacingOverrides(),
  decorate: (id) => (sheet && sheet.id === id ? (refreshProfile(), true) : false),
});

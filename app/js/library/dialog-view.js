// The library dialog: a full-window layer of the modal stack, opened from the
// planting view's toolbar (📚). Its own search (focused on opening, remembered)
// and filter (all, now, the four groups, selected), the relations switch with
// its legend, and a grid of crop cards: the picture (opens the profile sheet), a
// corner mark (✓ when selected, else the density), the name, the season, the
// spacing, ⓘ details, the adding buttons that exist (classic add, quick
// planting), the favourite star and, while relations are shown, a badge saying
// how the crop gets on with the crops already selected.
//
//   openLibrary(), closeLibrary(), renderLibrary(), setModalFilter(filter)
//   setLibraryAdders({ classic(cropId|null), quick(cropId) })   the adding actions;
//                          a missing one shows no button

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { repeat } from '../../vendor/lit-html/directives/repeat.js';
import { currentLang } from '../core/lang.js';
import { pushLayer } from '../core/modal-stack.js';
import { reportError } from '../core/errors.js';
import {
  CROPS, findCrop, cropNameRaw, cropColor, relIds,
} from '../catalogue/index.js';
import { cropPicture } from './art-sprite-view.js';
import { getSelected } from '../planner/state.js';
import { DIALOG_FILTERS, cropDensity, cropSeason, visibleCrops, relationOf } from './model.js';
import {
  libraryRecord, libraryChanged, uiRecord, setUi, memberships, seasonContext, nameCompare, toggleRelations, toggleFavourite,
  seasonStatusSource,
} from './state.js';
import { openProfile } from './profile-view.js';
import { LIBRARY_TEXT } from './messages.js';

const t = (k, lang) => LIBRARY_TEXT.t(k, lang);
const SEASON_TEXT = { now: 'dNow', soon: 'dSoon', later: 'dLater' };

let layer = null;
let adders = { classic: null, quick: null };

/** Sets the given adders (a key left out keeps its adder; null removes it). */
export function setLibraryAdders(next = {}) {
  for (const k of ['classic', 'quick']) {
    if (Object.prototype.hasOwnProperty.call(next, k)) adders = { ...adders, [k]: typeof next[k] === 'function' ? next[k] : null };
  }
}

export function libraryAdders() {
  return adders;
}

function root() {
  let el = document.getElementById('plantLibrary');
  if (!el) {
    el = document.createElement('div');
    el.id = 'plantLibrary';
    el.className = 'lib-backdrop lib-dialog-backdrop';
    el.hidden = true;
    document.body.append(el);
    el.addEventListener('click', onClick);
    el.addEventListener('input', (e) => {
      if (e.target?.id === 'libSearch') {
        setUi({ modalSearch: e.target.value });
        renderLibrary();
      }
    });
  }
  return el;
}

/** The dialog's crops in order (season, then name in the language's collation). */
export function dialogCrops(lang = currentLang()) {
  const ui = uiRecord();
  const selected = getSelected();
  const { month, off } = seasonContext();
  const status = seasonStatusSource();
  const season = (c) => (status && status(c)) || cropSeason(c, month, off);
  return visibleCrops(CROPS, {
    query: ui.modalSearch, filter: ui.modalFilter, season, memberships: memberships(), favorites: libraryRecord().favorites,
    recent: libraryRecord().recent, selected, name: (c) => cropNameRaw(c, lang), compare: nameCompare(lang),
  }).map((c) => ({ c, season: season(c) }));
}

function relationsRow(rec, lang) {
  return html`<div class="lib-relations">
    <button type="button" class="lib-chip lib-rel ${rec.relations ? 'on' : ''}" data-d="relations"
      aria-pressed=${rec.relations ? 'true' : 'false'}>⇄ ${t(rec.relations ? 'relButtonOn' : 'relButtonOff', lang)}</button>
    ${rec.relations ? html`<p class="lib-legend"><span class="lib-dot good"></span>${t('good', lang)}
      <span class="lib-dot warn"></span>${t('warn', lang)} <span class="lib-dot actual"></span>${t('actual', lang)}
      <span class="hint">${t('legend', lang)}</span></p>` : nothing}
  </div>`;
}

function cardTemplate({ c, season }, ctx) {
  const { lang, selected, relations, chosen, rec } = ctx;
  const name = cropNameRaw(c, lang);
  const on = Object.prototype.hasOwnProperty.call(selected, c.id);
  const fav = rec.favorites[c.id] === true;
  const rel = relations ? relationOf(c, chosen, { relIds, findCrop }) : null;
  return html`<li class="lib-dcard ${on ? 'on' : ''}" data-crop=${c.id} style=${`--crop:${cropColor(c)}`}>
    <button type="button" class="lib-dpic" data-d="profile" aria-label=${`${t('details', lang)}: ${name}`}>
      ${cropPicture(c, 68)}
      <span class="lib-corner">${on ? '✓' : LIBRARY_TEXT.tf('density', { n: cropDensity(c) }, lang)}</span>
    </button>
    <b class="lib-dname">${name}</b>
    <span class="lib-tag lib-season-${season}">${t(SEASON_TEXT[season], lang)}</span>
    <span class="lib-tag">📐 ${c.sp}×${c.rows} cm</span>
    ${rel ? html`<span class="lib-rel-badge ${rel}" title=${t('compare', lang)}>${rel === 'warn' ? '⚠ ' : '✓ '}${t(rel, lang)}</span>` : nothing}
    <div class="lib-dbtns">
      <button type="button" class="lib-btn" data-d="profile">ⓘ ${t('details', lang)}</button>
      ${adders.classic ? html`<button type="button" class="lib-btn" data-d="classic">＋ ${t('classic', lang)}</button>` : nothing}
      ${adders.quick ? html`<button type="button" class="lib-btn" data-d="quick">✥ ${t('quick', lang)}</button>` : nothing}
      <button type="button" class="lib-btn lib-fav ${fav ? 'on' : ''}" data-d="favourite" aria-pressed=${fav ? 'true' : 'false'}>${fav ? '★' : '☆'} ${t('favourite', lang)}</button>
    </div>
  </li>`;
}

function dialogTemplate(lang) {
  const ui = uiRecord();
  const rec = libraryRecord();
  const selected = getSelected();
  const list = dialogCrops(lang);
  const ctx = { lang, selected, relations: rec.relations, chosen: Object.keys(selected), rec };
  return html`<div class="lib-sheet lib-dialog" role="dialog" aria-modal="true" aria-labelledby="libDialogTitle">
    <header class="lib-hero">
      <div><h3 id="libDialogTitle">🌿 ${t('library', lang)}</h3>
        <p class="hint">${t('libraryIntro', lang)} ${t('oldAddNote', lang)}</p></div>
      <button type="button" class="lib-close" data-d="close" aria-label=${t('close', lang)} title=${t('close', lang)}>×</button>
    </header>
    <div class="lib-dsearch">
      <input id="libSearch" type="search" autocomplete="off" placeholder=${`🔍 ${t('search', lang)}`} aria-label=${t('search', lang)}
        .value=${ui.modalSearch}>
      ${adders.classic ? html`<button type="button" class="btn btn-ghost btn-small" data-d="classic">＋ ${t('classic', lang)}</button>` : nothing}
    </div>
    <div class="lib-filters" role="group" aria-label=${t('filters', lang)}>
      ${DIALOG_FILTERS.map((f) => html`<button type="button" class="lib-chip ${ui.modalFilter === f ? 'on' : ''}" data-d="filter"
        data-value=${f} aria-pressed=${ui.modalFilter === f ? 'true' : 'false'}>${t(f, lang)}</button>`)}
    </div>
    ${relationsRow(rec, lang)}
    ${list.length
    ? html`<ul class="lib-dgrid" role="list">${repeat(list, (x) => x.c.id, (x) => cardTemplate(x, ctx))}</ul>`
    : html`<p class="crop-none">🌱 ${t('noData', lang)}</p>`}
  </div>`;
}

export function renderLibrary() {
  if (!layer) return false;
  try {
    render(dialogTemplate(currentLang()), root());
  } catch (err) {
    reportError('libraryDialog', err);
  }
  return true;
}

export function openLibrary() {
  const el = root();
  if (!layer) {
    el.hidden = false;
    layer = pushLayer(el, () => {
      layer = null;
      el.hidden = true;
      render(nothing, el);
    });
  }
  renderLibrary();
  document.getElementById('libSearch')?.focus();
  return true;
}

export function closeLibrary() {
  if (!layer) return false;
  layer.close();
  return true;
}

export function isLibraryOpen() {
  return Boolean(layer);
}

export function setModalFilter(filter) {
  if (!DIALOG_FILTERS.includes(filter)) return false;
  setUi({ modalFilter: filter });
  renderLibrary();
  return true;
}

function onClick(e) {
  const b = e.target instanceof Element ? e.target.closest('[data-d]') : null;
  if (!b) return;
  const id = b.closest('[data-crop]')?.dataset.crop ?? null;
  switch (b.dataset.d) {
    case 'close': closeLibrary(); break;
    case 'filter': setModalFilter(b.dataset.value); break;
    case 'relations': toggleRelations(); break;
    case 'favourite': if (id) toggleFavourite(id); break;
    case 'profile': if (id) openProfile(id, 'manual', 'auto'); break;
    case 'classic': closeLibrary(); adders.classic?.(id); break;
    case 'quick': if (id) { closeLibrary(); adders.quick?.(id); } break;
    default: return;
  }
  renderLibrary();
}

libraryChanged.add(() => renderLibrary());

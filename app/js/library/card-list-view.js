// The plant card's crop list drawn as the visual plant library: the filter row,
// the action row (cards or compact rows, the relations switch, select or clear
// what is shown, "Showing n of N"), then one card per visible crop and the
// footer note.
//
//   const list = mountCropList(host, { getSelected, getQuery, onToggle, onQty, onSelectMany });
//   list.update();      after any change of the selection, the search or the language
//
//   getSelected()            → {cropId: wanted count}
//   getQuery()               → the search text
//   onToggle(id, on)         the tick changed
//   onQty(id, text, committed)   the count was typed (committed: its change event)
//   onSelectMany(ids, on)    several crops ticked or unticked as one change
//
// Above the tools, the adding mode: classic (the picture opens the profile) or
// quick (the picture starts quick planting of the crop).
// A card: the picture (drawing and density; opens the profile sheet), the tick,
// the name (" ★" for the user's own plants), the favourite star, the season,
// spreading and spacing tags, the count, how many the plan places, ⓘ details and,
// for the user's own plants, ✕ delete. Cards keep the plain list's markup hooks
// (li.crop-item[data-crop], input.crop-tick, input.crop-qty, .crop-name).
// A press on the list's own controls redraws it at once; other changes of the
// library's state (the profile sheet, another view) are coalesced to one frame.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { repeat } from '../../vendor/lit-html/directives/repeat.js';
import { currentLang } from '../core/lang.js';
import { planComputed } from '../core/hooks.js';
import { lastPlan } from '../core/state.js';
import { fieldValue } from '../core/field-view.js';
import { CROPS, findCrop, cropNameRaw, cropColor } from '../catalogue/index.js';
import { cropPicture } from './art-sprite-view.js';
import { layoutCropCounts } from '../planner/layout/summary.js';
import { viewStateChanged } from '../planner/planting/state.js';
import { CARD_FILTERS, cropDensity, sizeClass, spreading } from './model.js';
import {
  libraryRecord, libraryChanged, cardListCrops, setFilter, setView, toggleRelations, toggleFavourite, markRecent,
  addingMode, setMode, libraryActivity,
} from './state.js';
import { cardActivity } from './activity.js';
import { quickPlant, isQuickActive } from './quick-view.js';
import { openProfile } from './profile-view.js';
import { deleteCustomCrop } from './own-plant-view.js';
import { LIBRARY_TEXT } from './messages.js';

const t = (key, lang) => LIBRARY_TEXT.t(key, lang);
const SEASON_MARK = { now: '●', soon: '◐', later: '○' };
const SEASON_KEY = { now: 'seasonNow', soon: 'seasonSoon', later: 'seasonLater' };

function modeBar(lang) {
  const mode = addingMode();
  return html`<div class="lib-mode" role="group" aria-label=${t('hybrid', lang)}>
    <span class="lib-mode-title">🌿 ${t('hybrid', lang)}</span>
    <button type="button" class="lib-chip ${mode === 'classic' ? 'on' : ''}" data-lib="mode" data-value="classic"
      aria-pressed=${mode === 'classic' ? 'true' : 'false'}>☑ ${t('classic', lang)}</button>
    <button type="button" class="lib-chip ${mode === 'quick' ? 'on' : ''}" data-lib="mode" data-value="quick"
      aria-pressed=${mode === 'quick' ? 'true' : 'false'}>✥ ${t('quickMode', lang)}</button>
    <p class="hint lib-mode-note">${t(mode === 'quick' ? 'quickNote' : 'classicNote', lang)}</p>
  </div>`;
}

function toolsTemplate(rec, shown, lang) {
  return html`<div class="lib-tools">
    ${modeBar(lang)}
    <div class="lib-filters" role="group" aria-label=${t('filters', lang)}>
      ${CARD_FILTERS.map((f) => html`<button type="button" class="lib-chip ${rec.filter === f ? 'on' : ''}" data-lib="filter"
        data-value=${f} aria-pressed=${rec.filter === f ? 'true' : 'false'}>${t(f, lang)}</button>`)}
    </div>
    <div class="lib-actions">
      <button type="button" class="lib-chip ${rec.view === 'cards' ? 'on' : ''}" data-lib="view" data-value="cards"
        aria-pressed=${rec.view === 'cards' ? 'true' : 'false'}>▦ ${t('cards', lang)}</button>
      <button type="button" class="lib-chip ${rec.view === 'compact' ? 'on' : ''}" data-lib="view" data-value="compact"
        aria-pressed=${rec.view === 'compact' ? 'true' : 'false'}>☷ ${t('compact', lang)}</button>
      <button type="button" class="lib-chip lib-rel ${rec.relations ? 'on' : ''}" data-lib="relations"
        aria-pressed=${rec.relations ? 'true' : 'false'}>⇄ ${t(rec.relations ? 'relButtonOn' : 'relButtonOff', lang)}</button>
      <button type="button" class="lib-chip" data-lib="selectVisible">✓ ${t('selectVisible', lang)}</button>
      <button type="button" class="lib-chip" data-lib="clearVisible">○ ${t('clearVisible', lang)}</button>
      <span class="lib-count" role="status">${LIBRARY_TEXT.tf('visible', { n: shown, all: CROPS.length }, lang)}</span>
    </div>
    ${rec.relations ? html`<p class="lib-legend"><span class="lib-dot good"></span>${t('good', lang)}
      <span class="lib-dot warn"></span>${t('warn', lang)} <span class="lib-dot actual"></span>${t('actual', lang)}
      <span class="hint">${t('legend', lang)}</span></p>` : nothing}
  </div>`;
}

function cardTemplate(c, { selected, season, placed, rec, lang }) {
  const id = c.id;
  const on = Object.prototype.hasOwnProperty.call(selected, id);
  const name = cropNameRaw(c, lang);
  const fav = rec.favorites[id] === true;
  const s = season(c);
  const qtyLabel = `${name}: ${t('qty', lang)} (${t('auto', lang)})`;
  const n = placed.get(id)?.count ?? 0;
  return html`<li class="crop-item lib-card ${sizeClass(c)} ${on ? 'on' : ''}" data-crop=${id} style=${`--crop:${cropColor(c)}`}>
    <button type="button" class="lib-pic" data-lib="picture" title=${t('details', lang)} aria-label=${`${t('details', lang)}: ${name}`}>
      <span class="crop-art">${cropPicture(c, 44)}</span>
      <span class="lib-density">${LIBRARY_TEXT.tf('density', { n: cropDensity(c) }, lang)}</span>
    </button>
    <div class="lib-body">
      <div class="lib-head">
        <label class="crop-pick">
          <input type="checkbox" class="crop-tick" .checked=${on} aria-label=${`${t('select', lang)}: ${name}`}>
          <span class="crop-name">${name}${c.custom ? ' ★' : ''}</span>
        </label>
        <button type="button" class="lib-fav ${fav ? 'on' : ''}" data-lib="favourite" aria-pressed=${fav ? 'true' : 'false'}
          title=${t('favorites', lang)} aria-label=${`${t('favorites', lang)}: ${name}`}>${fav ? '★' : '☆'}</button>
      </div>
      <div class="lib-tags">
        <span class="lib-tag lib-season-${s}">${SEASON_MARK[s]} ${t(SEASON_KEY[s], lang)}</span>
        ${spreading(c) ? html`<span class="lib-tag">↗ ${t('spreading', lang)}</span>` : nothing}
        <span class="lib-tag">📐 ${c.sp}×${c.rows} cm</span>
      </div>
      <div class="lib-row">
        <input type="number" class="crop-qty" min="0" step="1" inputmode="numeric" placeholder="0"
          aria-label=${qtyLabel} title=${qtyLabel} .value=${fieldValue(on ? String(selected[id]) : '')}>
        <span class="lib-placed">${LIBRARY_TEXT.tf('placed', { n }, lang)}</span>
        <button type="button" class="lib-btn" data-lib="profile">ⓘ ${t('details', lang)}</button>
        ${isQuickActive(id)
    ? html`<button type="button" class="lib-btn on" data-lib="quick">✓ ${t('quickActive', lang)}</button>`
    : html`<button type="button" class="lib-btn" data-lib="quick">✥ ${t('quick', lang)}</button>`}
        ${c.custom ? html`<button type="button" class="lib-btn lib-del" data-lib="delete" title=${t('deleteCrop', lang)}
          aria-label=${`${t('deleteCrop', lang)}: ${name}`}>✕</button>` : nothing}
      </div>
    </div>
  </li>`;
}

/** The whole list for a selection and a search text. */
export function cropListTemplate(selected, query, lang = currentLang()) {
  const rec = libraryRecord();
  const { list, season } = cardListCrops(query, { lang, selected });
  const placed = lastPlan && lastPlan.layout ? layoutCropCounts(lastPlan.layout) : new Map();
  const ctx = { selected, season, placed, rec, lang };
  return html`${toolsTemplate(rec, list.length, lang)}
    <ul class="crop-grid lib-grid lib-${rec.view}" role="list">
      ${repeat(list, (c) => c.id, (c) => cardTemplate(c, ctx))}
    </ul>
    ${list.length ? nothing : html`<p class="crop-none">🌱 ${t('empty', lang)}</p>`}
    <p class="lib-footer hint">${t('footer', lang)}</p>`;
}

const drawnHosts = new WeakSet();

export function mountCropList(host, { getSelected, getQuery, onToggle, onQty, onSelectMany }) {
  // The page's placeholder content gives way on the first mount.
  if (!drawnHosts.has(host)) host.replaceChildren();
  drawnHosts.add(host);
  host.classList.add('lib-list');
  const update = () => {
    render(cropListTemplate(getSelected(), getQuery()), host);
    document.documentElement.classList.toggle('lib-quick-mode', addingMode() === 'quick');
  };
  let frame = 0;
  const schedule = () => {
    if (frame) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      update();
    });
  };
  const idOf = (el) => el.closest('.crop-item')?.dataset.crop;
  const visibleIds = () => [...host.querySelectorAll('.crop-item')].map((el) => el.dataset.crop);
  const selectMany = (ids, on) => {
    if (typeof onSelectMany === 'function') onSelectMany(ids, on);
    else for (const id of ids) onToggle(id, on);
  };
  const has = (sel, id) => Object.prototype.hasOwnProperty.call(sel, id);
  const report = (kind, id, before, after) => {
    const c = findCrop(id);
    const lang = currentLang();
    const rec = c && cardActivity(kind, { id, name: cropNameRaw(c, lang) }, before, after,
      { configArea: t('configArea', lang), added: t('added', lang), removed: t('removed', lang) });
    if (rec) libraryActivity.run(rec);
  };
  const change = (e) => {
    const el = e.target;
    const id = el instanceof HTMLInputElement ? idOf(el) : null;
    if (!id) return;
    const before = getSelected();
    if (el.classList.contains('crop-tick')) {
      markRecent(id);
      onToggle(id, el.checked);
      report('toggle', id, has(before, id), has(getSelected(), id));
    } else if (el.classList.contains('crop-qty')) {
      markRecent(id);
      // typing changed the selection already: compare with the count the field began with
      const start = focused && focused.id === id ? focused : { had: has(before, id), qty: before[id] ?? 0 };
      onQty(id, el.value, true);
      const after = getSelected();
      if (!start.had && has(after, id)) report('toggle', id, false, true);
      report('qty', id, start.qty, after[id] ?? 0);
      focused = { id, had: has(after, id), qty: after[id] ?? 0 };
    }
  };
  let focused = null;
  const focusin = (e) => {
    const el = e.target;
    const id = el instanceof HTMLInputElement && el.classList.contains('crop-qty') ? idOf(el) : null;
    if (!id) return;
    const sel = getSelected();
    focused = { id, had: has(sel, id), qty: sel[id] ?? 0 };
  };
  const input = (e) => {
    const el = e.target;
    if (el instanceof HTMLInputElement && el.classList.contains('crop-qty')) {
      const id = idOf(el);
      if (id) onQty(id, el.value, false);
    }
  };
  const click = (e) => {
    const b = e.target instanceof Element ? e.target.closest('[data-lib]') : null;
    if (!b || !host.contains(b)) return;
    const id = idOf(b);
    switch (b.dataset.lib) {
      case 'filter': setFilter(b.dataset.value); break;
      case 'view': setView(b.dataset.value); break;
      case 'relations': toggleRelations(); break;
      case 'favourite': if (id) toggleFavourite(id); break;
      case 'profile': if (id) openProfile(id, 'manual', 'auto'); break;
      case 'picture':
        if (id && addingMode() === 'quick') quickPlant(id, { from: 'card' });
        else if (id) openProfile(id, 'manual', 'auto');
        break;
      case 'quick': if (id) quickPlant(id, { from: 'card' }); break;
      case 'mode': setMode(b.dataset.value); break;
      case 'delete': if (id && findCrop(id)?.custom) deleteCustomCrop(id); break;
      case 'selectVisible': {
        const sel = getSelected();
        const ids = visibleIds().filter((x) => !Object.prototype.hasOwnProperty.call(sel, x));
        if (ids.length) selectMany(ids, true);
        break;
      }
      case 'clearVisible': {
        const sel = getSelected();
        const ids = visibleIds().filter((x) => Object.prototype.hasOwnProperty.call(sel, x));
        if (ids.length) selectMany(ids, false);
        break;
      }
      default: return;
    }
    // the library's own controls redraw at once; other changes come with the next frame
    update();
  };
  host.addEventListener('change', change);
  host.addEventListener('input', input);
  host.addEventListener('click', click);
  host.addEventListener('focusin', focusin);
  const offLib = libraryChanged.add(schedule);
  const offPlan = planComputed.add(schedule);
  const offBrush = viewStateChanged.add(schedule); // the brush: a card's quick button shows it
  update();
  return {
    update,
    destroy() {
      host.removeEventListener('change', change);
      host.removeEventListener('input', input);
      host.removeEventListener('click', click);
      host.removeEventListener('focusin', focusin);
      offLib();
      offPlan();
      offBrush();
      render(nothing, host);
    },
  };
}

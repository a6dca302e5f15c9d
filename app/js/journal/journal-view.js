// The journal's screens: the diary tab (reminders, this month's suggestions,
// yield summary and chart, entry form with photo, filters, entry list,
// lightbox), the guide tab (eight topics, the user's tips and links), the
// resources tab and the tree invitation of the page footer. lit-html views,
// delegated listeners on each view's own element, no markup built from text.
//
//   const journal = mountJournal({
//     hosts:      { diary, guide, res, tree }  elements (diaryOut, guideOut, resOut, the
//                 footer box); any may be missing. Each gets one child element of its own
//                 that this module draws into; whatever the page had in the host is removed
//                 on mount, and other features may add siblings before or after it.
//     save:       () => { ok, quota?, error?, skipped? }  writes the plan document now
//                 (saveState, or commitChange when it returns saveState's result).
//                 Required. A failed write undoes the journal change (the form keeps its
//                 values) and shows the storage-full or failed text.
//     getContext: () => ({ selected, offset, crops?, storagePct? })  the crop selection
//                 (id → count), the applied location's month offset (-1, 0, +1), optionally
//                 the catalogue (default: the live CROPS) and how full the store is (whole
//                 per cent; the diary shows it when given).
//     toast:      (text, tone 'ok' | 'warn' | 'err', { storageFull? }) => void; storageFull
//                 marks the refused-save message of a full store
//     confirm:    optional (question) => boolean | Promise<boolean>; asked before an entry
//                 or a tip is deleted (without it they are deleted at once)
//     switchTab:  optional (tabId) => void, used by the tree invitation
//     lang:       optional () => 'si' | 'en' | 'mat' | 'sq' (default: currentLang())
//     store:      optional journal store (default: the page's journalStore)
//     now:        optional () => Date (default: the clock)
//   });
//
// → { renderDiary, renderGuide, renderResources, renderTree, renderAll,
//     addDiaryEntry, deleteDiaryEntry(index), setDiaryFilter(filter), onDiaryPhoto(file),
//     showPhoto(index), closePhoto, diaryAddSug(kind), addReminder, toggleReminder(index),
//     deleteReminder(index), addTip, deleteTip(index), plantTree, destroy }
//
// The caller redraws the diary after each plan computation (its suggestions follow
// the selection and the location) and everything after a language change
// (renderAll). Changes of the journal store made elsewhere (reminders added by
// other features through journalStore.update) redraw the diary and guide by
// themselves, once per task. A long entry list is drawn in parts: the first
// 150 rows at once, 300 more per animation frame (the list element carries the
// full count in data-rows).

import { html, svg, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { repeat } from '../../vendor/lit-html/directives/repeat.js';
import { guard } from '../../vendor/lit-html/directives/guard.js';
import { currentLang, SUPPORTED_UI_LANGUAGES } from '../core/lang.js';
import { isSafeImageDataUrl } from '../core/helpers.js';
import { reducePhoto as reducePhotoFile } from '../core/photo-view.js';
import { formatDate } from '../core/dates.js';
import { coreText } from '../core/i18n.js';
import { STORAGE_WARN_PCT } from '../core/storage-meter.js';
import { storageMeterText, storageFullText } from '../core/storage-status.js';
import { CROPS, findCrop, cropNameRaw, cropIcon, cropArt } from '../catalogue/index.js';
import { cropSvgTemplate, artShapes } from '../catalogue/crop-art-view.js';
import {
  DIARY_CATS, CAT_ICON, WEATHER, WEATHER_NONE_ICON, DIARY_FILTERS, PHOTO_QUALITY, PHOTO_MAX_SIDE,
  CHART_STRIP_PX, todayISO, makeReminder, sortedReminders, reminderMark, makeEntry, treeEntry, diaryRows,
  consideredCrops, monthSuggestions, suggestionText, yieldSummary, yieldAmountText, formatAmount, yearChart,
  makeTip, guideTopics, resourceGroups, appendItem, removeAt, toggleReminderAt, cleanUrl, LIMITS,
} from './journal-model.js';
import { journalStore } from './journal-store.js';
import { jt, jtf } from './messages.js';

// ---------------------------------------------------------------------------
// Photo reduction

// Reads an image file, scales it so its longer side is at most 850 px and
// encodes it as JPEG (quality 0.6) through the shared reducer.
export function reducePhoto(file, doc = globalThis.document) {
  return reducePhotoFile(file, PHOTO_MAX_SIDE, PHOTO_QUALITY, doc);
}

// ---------------------------------------------------------------------------
// Small pieces

// A long entry list is drawn in parts: the first rows at once, the rest a
// part per animation frame, so a big journal never holds up input.
const LIST_FIRST = 150;
const LIST_STEP = 300;
const nextFrame = (fn) => (typeof requestAnimationFrame === 'function' ? requestAnimationFrame(fn) : setTimeout(fn, 16));

const blankEntry = () => ({ date: '', cat: 'sow', text: '', crop: '', qty: '', unit: 'kg', wx: '', temp: '' });
const blankReminder = () => ({ date: '', text: '' });
const blankTip = () => ({ title: '', url: '', text: '' });

const art = (crop, px) => (crop ? cropSvgTemplate(crop, px) : nothing);

// Last result per key: recomputes only when one of the inputs changed.
function memo(fn) {
  let keys = null;
  let value;
  return (...args) => {
    if (!keys || keys.length !== args.length || keys.some((k, i) => k !== args[i])) {
      value = fn(...args);
      keys = args;
    }
    return value;
  };
}

// Entries are never changed in place, so a photo's check holds for the record.
const safePhotoOf = new WeakMap();
function shownPhoto(entry) {
  if (!entry || !entry.photo) return '';
  let ok = safePhotoOf.get(entry);
  if (ok === undefined) {
    ok = isSafeImageDataUrl(entry.photo);
    safePhotoOf.set(entry, ok);
  }
  return ok ? entry.photo : '';
}

// ---------------------------------------------------------------------------
// Mount

export function mountJournal(ctx = {}) {
  const store = ctx.store || journalStore;
  const hosts = ctx.hosts || {};
  const now = typeof ctx.now === 'function' ? ctx.now : () => new Date();
  const save = ctx.save;
  if (typeof save !== 'function') throw new TypeError('mountJournal: save() required');

  const langOf = () => {
    const l = typeof ctx.lang === 'function' ? ctx.lang() : ctx.lang;
    return SUPPORTED_UI_LANGUAGES.includes(l) ? l : currentLang();
  };
  const context = () => {
    let c = null;
    try {
      c = typeof ctx.getContext === 'function' ? ctx.getContext() : null;
    } catch (err) {
      console.error('[journal] getContext failed', err);
    }
    c = c || {};
    const off = Number(c.offset);
    return {
      catalogue: Array.isArray(c.crops) ? c.crops : CROPS,
      selected: c.selected,
      offset: Number.isFinite(off) ? Math.trunc(off) : 0,
      storagePct: Number.isFinite(c.storagePct) ? c.storagePct : null,
    };
  };
  const toast = (text, tone, options) => {
    try {
      if (typeof ctx.toast === 'function') ctx.toast(text, tone, options);
    } catch (err) {
      console.error('[journal] toast failed', err);
    }
  };
  const ask = async (question) => {
    if (typeof ctx.confirm !== 'function') return true;
    try {
      return !!(await ctx.confirm(question));
    } catch (err) {
      console.error('[journal] confirm failed', err);
      return false;
    }
  };

  const ui = {
    entry: blankEntry(),
    photo: '', // pending photo of the entry form
    photoSeq: 0,
    rem: blankReminder(),
    tip: blankTip(),
    lightbox: '',
    sug: { sow: [], harvest: [] }, // plain names of this month's suggestions
    listLimit: LIST_FIRST, // entry rows drawn so far (a long list grows over a few frames)
  };

  // Views: one element per host, drawn into by lit-html.
  const views = {};
  const cleanups = [];
  for (const [name, cls] of [['diary', 'jr-diary-view'], ['guide', 'jr-guide-view'], ['res', 'jr-res-view'], ['tree', 'jr-tree-view']]) {
    const host = hosts[name];
    if (!host || typeof host.append !== 'function') continue;
    const el = host.ownerDocument.createElement('div');
    el.className = `jr-view ${cls}`;
    host.replaceChildren(el);
    views[name] = el;
    for (const [type, fn] of [['click', onClick], ['input', onInput], ['change', onChange], ['keydown', onKeydown]]) {
      el.addEventListener(type, fn);
      cleanups.push(() => el.removeEventListener(type, fn));
    }
  }

  const lang = () => langOf();
  const cropLabel = (id, l) => {
    const c = findCrop(id);
    const n = c ? cropNameRaw(c, l) : '';
    return n || id;
  };

  // ---------------------------------------------------------------- results

  function failed(result, l = lang()) {
    if (result.ok) return false;
    // a full store is an expected state, shown by the toast and the save indicator
    if (result.error && !result.quota) console.warn('[journal] save failed', result.error);
    if (result.quota) toast(jtf('save_full', { full: storageFullText(l) }, l), 'err', { storageFull: true });
    else toast(jt('save_failed', l), 'err');
    return true;
  }

  function focus(id) {
    const el = Object.values(views).map((v) => v.querySelector(`#${id}`)).find(Boolean);
    if (el && typeof el.focus === 'function') el.focus();
  }

  // ---------------------------------------------------------------- diary

  const rowsOf = memo((diary, filter, today) => diaryRows(diary, filter, today));
  const yieldOf = memo((diary) => yieldSummary(diary));
  const chartOf = memo((diary, year) => yearChart(diary, year));

  function remindersTemplate(today, l) {
    const list = store.reminders;
    const rows = sortedReminders(list);
    return html`<section class="jr-section jr-rem">
      <h4 class="jr-h">${jt('rem_title', l)}</h4>
      <div class="jr-row">
        <input type="date" id="remDate" class="jr-date-in" .value=${live(ui.rem.date || today)} data-draft="rem.date" aria-label=${jt('rem_date', l)}>
        <input type="text" id="remText" class="jr-grow" placeholder=${jt('rem_ph', l)} .value=${live(ui.rem.text)} data-draft="rem.text">
        <button type="button" class="jr-btn" data-act="rem-add">${jt('rem_add', l)}</button>
      </div>
      ${rows.length ? html`<ul class="jr-rem-list">${rows.map(({ r, index }) => {
        const mark = reminderMark(r, today);
        return html`<li class="jr-rem-item${r.done ? ' done' : ''}" data-index=${index}>
          <label class="jr-rem-main">
            <input type="checkbox" .checked=${live(r.done)} data-act="rem-toggle" data-index=${index} aria-label=${jt('rem_done', l)}>
            <time class="jr-rem-date" datetime=${r.date}>${formatDate(r.date, l)}</time>
            <span class="jr-rem-text">${r.text}</span>
          </label>
          ${mark ? html`<span class="jr-badge jr-badge-${mark}">⏰ ${jt(mark === 'overdue' ? 'rem_overdue' : 'rem_today', l)}</span>` : nothing}
          <button type="button" class="jr-del" data-act="rem-del" data-index=${index} title=${jt('rem_del', l)} aria-label=${jt('rem_del', l)}>✕</button>
        </li>`;
      })}</ul>` : html`<p class="jr-muted">${jt('rem_empty', l)}</p>`}
    </section>`;
  }

  function suggestionsTemplate(c, month, l) {
    const sug = monthSuggestions({ catalogue: c.catalogue, selected: c.selected, month, offset: c.offset });
    ui.sug = {
      sow: sug.sow.map((crop) => cropNameRaw(crop, l) || crop.id),
      harvest: sug.harvest.map((crop) => cropNameRaw(crop, l) || crop.id),
    };
    const line = (kind, icon, list) => html`<div class="jr-sug-line" data-kind=${kind}>
      ${icon} <b>${jt(kind === 'harvest' ? 'diary_harvest' : 'diary_sow', l)}</b>:
      ${list.length
        ? list.map((crop, i) => html`${i ? ', ' : ''}<span class="jr-sug-crop" data-crop-id=${crop.id}>${art(crop, 16)} ${ui.sug[kind][i]}</span>`)
        : html`<span class="jr-muted">${jt('diary_none', l)}</span>`}
      ${list.length ? html`<button type="button" class="jr-link-btn" data-act="sug" data-kind=${kind}>${jt('diary_to_log', l)}</button>` : nothing}
    </div>`;
    return html`<section class="jr-section jr-sug">
      <b>${jt('diary_month_hint', l)} (${jt('months', l)[month - 1]}):</b>
      ${line('sow', '🌱', sug.sow)}
      ${line('harvest', '🌾', sug.harvest)}
    </section>`;
  }

  function yieldTemplate(l) {
    const rows = yieldOf(store.diary);
    return html`<section class="jr-section jr-yield"><b>${jt('diary_yield', l)}:</b>
      ${rows.length
        ? rows.map((r, i) => html`${i ? ' · ' : ''}<span class="jr-yield-crop" data-crop-id=${r.crop}>${art(findCrop(r.crop), 16)} ${cropLabel(r.crop, l)} <b>${yieldAmountText(r, l)}</b></span>`)
        : html`<span class="jr-muted">${jt('diary_yield_none', l)}</span>`}
    </section>`;
  }

  function chartTemplate(year, l) {
    const chart = chartOf(store.diary, year);
    const months = jt('months', l);
    const kg = jt('unit_kg', l);
    const step = 40;
    const base = CHART_STRIP_PX;
    return html`<section class="jr-section jr-chart-box">
      <b>${jt('chart_title', l)} (${year})</b>
      ${chart ? html`<svg class="jr-chart" viewBox="0 0 480 ${base + 20}" width="100%" height=${base + 20} role="img" aria-label=${`${jt('chart_title', l)} (${year})`}>
        <line class="jr-chart-axis" x1="0" y1=${base} x2="480" y2=${base}></line>
        ${chart.bars.map((b, i) => svg`<g class="jr-bar" data-month=${b.month} data-value=${b.value} data-height=${b.height}>
          <title>${months[i]}: ${formatAmount(b.value)} ${kg}</title>
          <rect x=${i * step + 8} y=${base - b.height} width="24" height=${b.height} rx="2"></rect>
          <text class="jr-bar-value" x=${i * step + 20} y=${base - b.height - 3} text-anchor="middle">${b.label}</text>
          <text class="jr-bar-month" x=${i * step + 20} y=${base + 14} text-anchor="middle">${months[i]}</text>
        </g>`)}
      </svg>` : html`<p class="jr-muted">${jt('chart_none', l)}</p>`}
    </section>`;
  }

  // Characters typed against the form's limit (the field clips there), shown near it.
  const COUNT_FROM = Math.floor(LIMITS.text * 0.9);
  function textCounter(id, text) {
    const n = String(text ?? '').length;
    return html`<span class="jr-count" data-count-for=${id} aria-live="polite" ?hidden=${n < COUNT_FROM}>${n} / ${LIMITS.text}</span>`;
  }

  function formTemplate(c, today, l) {
    const e = ui.entry;
    const crops = consideredCrops(c.catalogue, c.selected);
    return html`<section class="jr-section jr-form">
      <input type="date" id="diDate" .value=${live(e.date || today)} data-draft="entry.date" aria-label=${jt('diary_date', l)}>
      <select id="diCat" data-draft="entry.cat" aria-label=${jt('diary_cat', l)}>
        ${DIARY_CATS.map((k) => html`<option value=${k} .selected=${live(e.cat === k)}>${CAT_ICON[k]} ${jt(`cat_${k}`, l)}</option>`)}
      </select>
      <input type="text" id="diText" class="jr-grow" maxlength=${LIMITS.text} placeholder=${jt('diary_note_ph', l)} .value=${live(e.text)} data-draft="entry.text">
      ${textCounter('diText', e.text)}
      <select id="diCrop" data-draft="entry.crop" aria-label=${jt('diary_crop', l)}>
        <option value="" .selected=${live(!e.crop)}>${jt('diary_crop', l)}</option>
        ${crops.map((crop) => html`<option value=${crop.id} .selected=${live(e.crop === crop.id)}>${cropIcon(crop)} ${cropNameRaw(crop, l) || crop.id}</option>`)}
      </select>
      <input type="number" id="diQty" class="jr-num" min="0" step="0.1" placeholder=${jt('diary_qty', l)} .value=${live(e.qty)} data-draft="entry.qty">
      <select id="diUnit" data-draft="entry.unit" aria-label=${jt('diary_unit', l)}>
        <option value="kg" .selected=${live(e.unit !== 'pcs')}>${jt('unit_kg', l)}</option>
        <option value="pcs" .selected=${live(e.unit === 'pcs')}>${jt('unit_pcs', l)}</option>
      </select>
      <select id="diWx" data-draft="entry.wx" aria-label=${jt('diary_wx', l)}>
        ${WEATHER.map((w) => html`<option value=${w} .selected=${live(e.wx === w)}>${w || WEATHER_NONE_ICON}</option>`)}
      </select>
      <input type="number" id="diTemp" class="jr-num" step="any" placeholder="°C" .value=${live(e.temp)} data-draft="entry.temp" aria-label=${jt('diary_temp', l)}>
      <label class="jr-btn jr-photo-btn">📷 ${jt('diary_photo', l)}<input type="file" id="diPhotoFile" accept="image/*" hidden data-act="photo-file"></label>
      <span id="diPhotoPre" class="jr-photo-pre">${ui.photo ? html`<img src=${ui.photo} alt=${jt('diary_photo_pending', l)}>` : nothing}</span>
      <button type="button" class="jr-btn jr-primary" data-act="diary-add">${jt('diary_add', l)}</button>
    </section>`;
  }

  function filterTemplate(l) {
    const active = store.filter;
    return html`<div class="jr-filter">${jt('diary_filter', l)}
      ${DIARY_FILTERS.map((f) => html`<button type="button" class="jr-chip${f === active ? ' active' : ''}" aria-pressed=${f === active ? 'true' : 'false'} data-act="filter" data-filter=${f}>${jt(`df_${f}`, l)}</button>`)}
    </div>`;
  }

  // Crop drawings of the entry list: one symbol per crop, each row a <use>,
  // so a long journal does not carry a full drawing per row. Symbol numbers
  // stay with their crop for the life of the view.
  const symbolOf = new Map();
  const symbolId = (cropId) => {
    let n = symbolOf.get(cropId);
    if (n === undefined) {
      n = symbolOf.size;
      symbolOf.set(cropId, n);
    }
    return `jr-art-${n}`;
  };

  function spriteTemplate(rows) {
    const crops = new Map();
    for (const { e } of rows) {
      if (e.crop && !crops.has(e.crop)) {
        const crop = findCrop(e.crop);
        if (crop) crops.set(e.crop, crop);
      }
    }
    if (!crops.size) return nothing;
    return html`<svg class="jr-sprite" width="0" height="0" aria-hidden="true" focusable="false">${[...crops].map(([id, crop]) => svg`<symbol id=${symbolId(id)} viewBox="0 0 24 24">${artShapes(cropArt(crop))}</symbol>`)}</svg>`;
  }

  function entryTemplate(e, index, crop, l) {
    const photo = shownPhoto(e);
    const unit = jt(e.unit === 'pcs' ? 'unit_pcs' : 'unit_kg', l);
    const amount = e.qty > 0 ? `${e.qty} ${unit}` : '';
    const hasTemp = typeof e.temp === 'number';
    const name = (crop && cropNameRaw(crop, l)) || e.crop;
    return html`<div class="jr-entry" role="row" data-index=${index}>
      <span class="jr-date" role="cell"><time datetime=${e.date}>${formatDate(e.date, l)}</time></span>
      <span class="jr-cat" role="cell">${CAT_ICON[e.cat] || ''} ${jt(`cat_${e.cat}`, l)}</span>
      <span class="jr-body" role="cell">
        ${photo ? html`<button type="button" class="jr-thumb" data-act="photo-open" data-index=${index} title=${jt('photo_open', l)} aria-label=${jt('photo_open', l)}><img src=${photo} alt="" decoding="async"></button>` : nothing}
        ${e.wx || hasTemp ? html`<span class="jr-wx">${e.wx}${e.wx && hasTemp ? ' ' : ''}${hasTemp ? `${e.temp}°C` : ''}</span>` : nothing}
        ${e.crop
          ? html`<b class="jr-crop">${crop ? html`<svg class="crop-svg" width="16" height="16" viewBox="0 0 24 24" aria-hidden="true" focusable="false"><use href=${`#${symbolId(e.crop)}`}></use></svg> ` : nothing}${name}${amount ? ` — ${amount}` : ''}</b>`
          : amount ? html`<b class="jr-crop">${amount}</b>` : nothing}
        ${e.text ? html`<span class="jr-text">${e.text}</span>` : nothing}
      </span>
      <span class="jr-act" role="cell"><button type="button" class="jr-del" data-act="diary-del" data-index=${index} title=${jt('diary_del', l)} aria-label=${jt('diary_del', l)}>✕</button></span>
    </div>`;
  }

  // Rows are keyed by their record and redrawn only when the record, its
  // position, its crop record or the language changed.
  function listTemplate(today, l) {
    const all = rowsOf(store.diary, store.filter, today);
    if (!all.length) return html`<p class="jr-muted jr-empty">${jt('diary_empty', l)}</p>`;
    const rows = all.length > ui.listLimit ? all.slice(0, ui.listLimit) : all;
    if (rows !== all) growList();
    return html`${spriteTemplate(rows)}<div class="jr-entries" role="table" data-rows=${all.length}>${repeat(rows, ({ e }) => e, ({ e, index }) => {
      const crop = e.crop ? findCrop(e.crop) : null;
      return guard([e, index, crop, l], () => entryTemplate(e, index, crop, l));
    })}</div>`;
  }

  function lightboxTemplate(l) {
    if (!ui.lightbox) return nothing;
    return html`<div id="lightbox" class="jr-lightbox" role="dialog" aria-modal="true" aria-label=${jt('photo_open', l)} title=${jt('photo_close', l)} tabindex="-1" data-act="lightbox-close">
      <img src=${ui.lightbox} alt="">
    </div>`;
  }

  // How full the store is: photos are kept in it and fill it first.
  function storageTemplate(pct, l) {
    if (pct === null) return nothing;
    return html`<p class="jr-storage${pct >= STORAGE_WARN_PCT ? ' high' : ''}" id="storageMeter" title=${coreText.t('storage_meter_title', l)}>
      <span>💾 ${storageMeterText(pct, l)}</span>
      <meter min="0" max="100" low=${STORAGE_WARN_PCT - 1} high=${STORAGE_WARN_PCT} optimum="0" .value=${pct} aria-hidden="true"></meter>
    </p>`;
  }

  function diaryTemplate() {
    const l = lang();
    const date = now();
    const today = todayISO(date);
    const c = context();
    return html`<div class="jr-diary">
      <h3 class="jr-title">📓 ${jt('diary_log_title', l)}</h3>
      ${storageTemplate(c.storagePct, l)}
      ${remindersTemplate(today, l)}
      ${suggestionsTemplate(c, date.getMonth() + 1, l)}
      ${yieldTemplate(l)}
      ${chartTemplate(date.getFullYear(), l)}
      ${formTemplate(c, today, l)}
      ${filterTemplate(l)}
      ${listTemplate(today, l)}
      ${lightboxTemplate(l)}
    </div>`;
  }

  let growing = false;
  function growList() {
    if (growing) return;
    growing = true;
    nextFrame(() => {
      growing = false;
      ui.listLimit += LIST_STEP;
      if (views.diary && views.diary.isConnected) renderDiary();
    });
  }

  // ---------------------------------------------------------------- guide, resources, tree

  function guideTemplate() {
    const l = lang();
    const tips = store.tips;
    return html`<div class="jr-guide">
      <h3 class="jr-title">📚 ${jt('guide_builtin', l)}</h3>
      <div class="jr-topics">${guideTopics(l).map((topic, i) => html`<details class="jr-topic" data-topic=${i}>
        <summary>${topic.title}</summary><p>${topic.text}</p>
      </details>`)}</div>
      <h4 class="jr-h jr-mine-title">${jt('guide_mine', l)}</h4>
      <div class="jr-section jr-tip-form">
        <input type="text" id="gtTitle" placeholder=${jt('guide_t_ph', l)} .value=${live(ui.tip.title)} data-draft="tip.title">
        <input type="text" id="gtUrl" inputmode="url" autocomplete="url" placeholder=${jt('guide_url_ph', l)} .value=${live(ui.tip.url)} data-draft="tip.url">
        <textarea id="gtText" rows="2" placeholder=${jt('guide_x_ph', l)} .value=${live(ui.tip.text)} data-draft="tip.text"></textarea>
        <button type="button" class="jr-btn jr-primary" data-act="tip-add">${jt('guide_add', l)}</button>
      </div>
      ${tips.length ? html`<div class="jr-tips">${tips.map((tip, index) => {
        const url = cleanUrl(tip.url);
        return html`<div class="jr-tip" data-index=${index}>
          <div class="jr-tip-head"><b class="jr-tip-title">${tip.title}</b>
            <button type="button" class="jr-del" data-act="tip-del" data-index=${index} title=${jt('guide_del', l)} aria-label=${jt('guide_del', l)}>✕</button></div>
          ${tip.text ? html`<p class="jr-tip-text">${tip.text}</p>` : nothing}
          ${url ? html`<a class="jr-open" href=${url} target="_blank" rel="noopener noreferrer">🔗 ${jt('guide_open', l)}</a>` : nothing}
        </div>`;
      })}</div>` : html`<p class="jr-muted">${jt('guide_empty', l)}</p>`}
    </div>`;
  }

  function resourcesTemplate() {
    const l = lang();
    return html`<div class="jr-res">
      <h3 class="jr-title">🔗 ${jt('res_title', l)}</h3>
      ${resourceGroups(l).map((g) => html`<h4 class="jr-h">${g.icon} ${jt(g.key, l)}</h4>
        <div class="jr-res-grid">${g.items.map((r) => html`<div class="jr-res-card">
          <div class="jr-res-head"><b>${r.icon} ${r.name}</b>
            ${r.url ? html`<a class="jr-open" href=${r.url} target="_blank" rel="noopener noreferrer">🔗 ${jt('res_open', l)}</a>` : nothing}</div>
          <p>${r.desc}</p>
          ${r.warn ? html`<p class="jr-warn">⚠️ ${jt('res_note', l)}</p>` : nothing}
        </div>`)}</div>`)}
    </div>`;
  }

  function treeTemplate() {
    const l = lang();
    return html`<div class="jr-tree">
      <b class="jr-tree-title">${jt('tree_title', l)}</b>
      <p class="jr-tree-text">${jt('tree_text', l)}</p>
      <button type="button" class="jr-btn" data-act="tree">${jt('tree_btn', l)}</button>
    </div>`;
  }

  // ---------------------------------------------------------------- drawing

  const pending = new Set();
  let queued = false;

  function draw(name, template) {
    pending.delete(name);
    const el = views[name];
    if (!el) return;
    try {
      render(template(), el);
    } catch (err) {
      console.error(`[journal] drawing ${name} failed`, err);
    }
  }

  const renderDiary = () => {
    draw('diary', diaryTemplate);
    if (ui.lightbox) views.diary?.querySelector('#lightbox')?.focus();
  };
  const renderGuide = () => draw('guide', guideTemplate);
  const renderResources = () => draw('res', resourcesTemplate);
  const renderTree = () => draw('tree', treeTemplate);
  const renderAll = () => {
    renderDiary();
    renderGuide();
    renderResources();
    renderTree();
  };

  function queue(...names) {
    for (const n of names) pending.add(n);
    if (queued) return;
    queued = true;
    queueMicrotask(() => {
      queued = false;
      if (pending.has('diary')) renderDiary();
      if (pending.has('guide')) renderGuide();
    });
  }

  const unsubscribe = store.subscribe((reason) => queue('diary', ...(reason === 'filter' ? [] : ['guide'])));

  // ---------------------------------------------------------------- reminders

  function addReminder() {
    const l = lang();
    const r = makeReminder(ui.rem, todayISO(now()));
    if (!r) {
      focus('remText');
      return false;
    }
    const res = store.update((s) => ({ reminders: appendItem(s.reminders, r) }), save);
    if (failed(res, l)) return false;
    ui.rem = blankReminder();
    renderDiary();
    return true;
  }

  function toggleReminder(index) {
    const res = store.update((s) => ({ reminders: toggleReminderAt(s.reminders, index) }), save);
    failed(res);
    renderDiary();
    return res.ok;
  }

  function deleteReminder(index) {
    const res = store.update((s) => ({ reminders: removeAt(s.reminders, index) }), save);
    failed(res);
    renderDiary();
    return res.ok;
  }

  // ---------------------------------------------------------------- entries

  function addDiaryEntry() {
    const l = lang();
    const made = makeEntry(ui.entry, { today: todayISO(now()), photo: ui.photo });
    if (!made.ok) {
      focus('diText');
      return false;
    }
    const res = store.update((s) => ({ diary: appendItem(s.diary, made.entry) }), save);
    if (failed(res, l)) return false; // the form and the pending photo stay
    ui.entry = blankEntry();
    ui.photo = '';
    ui.photoSeq += 1;
    renderDiary();
    return true;
  }

  async function deleteDiaryEntry(index) {
    const e = store.diary[index];
    if (!e) return false;
    if (!(await ask(jt('diary_del_q', lang())))) return false;
    const res = store.update((s) => (s.diary[index] === e ? { diary: removeAt(s.diary, index) } : null), save);
    if (failed(res)) return false;
    if (ui.lightbox && ui.lightbox === e.photo) ui.lightbox = '';
    renderDiary();
    return res.ok && res.changed;
  }

  function setDiaryFilter(filter) {
    if (store.setFilter(filter)) ui.listLimit = LIST_FIRST;
    renderDiary();
  }

  async function onDiaryPhoto(file) {
    const seq = ++ui.photoSeq;
    if (!file) return false;
    try {
      const data = await reducePhoto(file, views.diary?.ownerDocument || globalThis.document);
      if (seq !== ui.photoSeq) return false; // another photo was chosen meanwhile
      ui.photo = data;
      renderDiary();
      return true;
    } catch (err) {
      if (seq !== ui.photoSeq) return false;
      console.warn('[journal] photo not readable', err);
      ui.photo = '';
      renderDiary();
      toast(jt('photo_bad', lang()), 'warn');
      return false;
    }
  }

  function showPhoto(index) {
    const photo = shownPhoto(store.diary[index]);
    if (!photo) return false;
    ui.lightbox = photo;
    renderDiary();
    return true;
  }

  function closePhoto() {
    if (!ui.lightbox) return;
    ui.lightbox = '';
    renderDiary();
  }

  function diaryAddSug(kind) {
    const k = kind === 'harvest' ? 'harvest' : 'sow';
    const names = ui.sug[k];
    if (!names || !names.length) return false;
    ui.entry = { ...ui.entry, text: suggestionText(k, names, lang()), cat: k };
    renderDiary();
    focus('diText');
    return true;
  }

  // ---------------------------------------------------------------- tips

  function addTip() {
    const l = lang();
    const { tip, linkRefused } = makeTip(ui.tip);
    if (linkRefused) toast(jt('guide_url_bad', l), 'warn');
    if (!tip) {
      focus(linkRefused ? 'gtUrl' : 'gtTitle');
      return false;
    }
    const res = store.update((s) => ({ tips: appendItem(s.tips, tip) }), save);
    if (failed(res, l)) return false;
    ui.tip = blankTip();
    renderGuide();
    return true;
  }

  async function deleteTip(index) {
    const tip = store.tips[index];
    if (!tip) return false;
    if (!(await ask(jt('guide_del_q', lang())))) return false;
    const res = store.update((s) => (s.tips[index] === tip ? { tips: removeAt(s.tips, index) } : null), save);
    if (failed(res)) return false;
    renderGuide();
    return res.changed;
  }

  // ---------------------------------------------------------------- tree

  function plantTree() {
    const l = lang();
    const res = store.update((s) => ({ diary: appendItem(s.diary, treeEntry(todayISO(now()), l)) }), save);
    if (failed(res, l)) return false;
    try {
      if (typeof ctx.switchTab === 'function') ctx.switchTab('diary');
    } catch (err) {
      console.error('[journal] switchTab failed', err);
    }
    renderDiary();
    const host = hosts.diary;
    if (host && typeof host.scrollIntoView === 'function') host.scrollIntoView({ behavior: 'smooth', block: 'start' });
    toast(jt('tree_thanks', l), 'ok');
    return true;
  }

  // ---------------------------------------------------------------- events

  const indexOf = (el) => {
    const n = Number(el.dataset.index);
    return Number.isInteger(n) ? n : -1;
  };

  function onClick(ev) {
    const el = ev.target.closest('[data-act]');
    if (!el || !ev.currentTarget.contains(el)) return;
    switch (el.dataset.act) {
      case 'rem-add': addReminder(); break;
      case 'rem-del': deleteReminder(indexOf(el)); break;
      case 'diary-add': addDiaryEntry(); break;
      case 'diary-del': deleteDiaryEntry(indexOf(el)); break;
      case 'filter': setDiaryFilter(el.dataset.filter); break;
      case 'sug': diaryAddSug(el.dataset.kind); break;
      case 'photo-open': showPhoto(indexOf(el)); break;
      case 'lightbox-close': closePhoto(); break;
      case 'tip-add': addTip(); break;
      case 'tip-del': deleteTip(indexOf(el)); break;
      case 'tree': plantTree(); break;
      default: break;
    }
  }

  function onInput(ev) {
    const el = ev.target;
    const path = el && el.dataset ? el.dataset.draft : undefined;
    if (!path) return;
    const [form, field] = path.split('.');
    if (ui[form] && Object.prototype.hasOwnProperty.call(ui[form], field)) ui[form][field] = el.value;
    const counter = el.id && el.parentElement ? el.parentElement.querySelector(`[data-count-for="${el.id}"]`) : null;
    if (counter) {
      counter.hidden = el.value.length < COUNT_FROM;
      counter.textContent = `${el.value.length} / ${LIMITS.text}`;
    }
  }

  function onChange(ev) {
    const el = ev.target;
    const act = el && el.dataset ? el.dataset.act : undefined;
    if (act === 'rem-toggle') {
      toggleReminder(indexOf(el)); // the redraw shows the stored state either way
      return;
    }
    if (act === 'photo-file') {
      const file = el.files && el.files[0];
      el.value = ''; // choosing the same file again still reports a change
      onDiaryPhoto(file);
      return;
    }
    onInput(ev);
  }

  function onKeydown(ev) {
    if (ev.key === 'Escape' && ui.lightbox) {
      ev.preventDefault();
      closePhoto();
    }
  }

  function destroy() {
    unsubscribe();
    for (const fn of cleanups.splice(0)) fn();
    for (const el of Object.values(views)) el.remove();
  }

  renderAll();

  return {
    renderDiary, renderGuide, renderResources, renderTree, renderAll,
    addDiaryEntry, deleteDiaryEntry, setDiaryFilter, onDiaryPhoto, showPhoto, closePhoto, diaryAddSug,
    addReminder, toggleReminder, deleteReminder, addTip, deleteTip, plantTree, destroy,
  };
}

// The journal's records and rules: diary entries, task reminders, the user's
// own tips and links, this month's suggestions, the yield summary and its
// yearly chart, the photo reduction size, the guide topics and the resources.
// Pure: no DOM, no storage, no lit-html. Lists are treated as immutable: every
// operation returns a new list (or the same one when nothing changed), so a
// change can be undone by keeping the previous list.
//
// Stored records (fields of the plan document):
//   diary      [{ date 'YYYY-MM-DD' | '', cat (DIARY_CATS), text, crop (crop id | ''),
//                 qty ≥ 0, unit 'kg' | 'pcs', photo (JPEG data URL | ''),
//                 wx (WEATHER), temp (°C | null) }]        in the order entered
//   reminders  [{ date, text, done, ...id/source of other features }]
//   tips       [{ title, text, url (normalised http(s) address | '') }]
// Indices given to delete and toggle are positions in these stored lists.

import { shiftMonth } from '../location/model.js';
import { isSafeImageDataUrl, normalizeHttpUrl, localDateISO, parseLocalDate, isPlainObject } from '../core/helpers.js';
import { fitPhotoSize } from '../core/photo.js';
import { parseNumber } from '../core/numbers.js';
import { GUIDE, RESOURCES } from './journal-content.js';
import { jt } from './messages.js';

export { GUIDE, RESOURCES };

export const DIARY_CATS = Object.freeze(['sow', 'plant', 'water', 'fert', 'weed', 'harvest', 'observe', 'other']);
export const CAT_ICON = Object.freeze({
  sow: '🌱', plant: '🌿', water: '💧', fert: '🪴', weed: '✂️', harvest: '🌾', observe: '👁️', other: '📝',
});
// The weather choices; '' is "not given" (shown as 🌡 in the selector).
export const WEATHER = Object.freeze(['', '☀️', '⛅', '☁️', '🌧️', '⛈️', '❄️', '🌬️']);
export const WEATHER_NONE_ICON = '🌡';
export const UNITS = Object.freeze(['kg', 'pcs']);
export const DIARY_FILTERS = Object.freeze(['all', 'day', 'week', 'month']);

// Photo reduction: longest side at most 850 px, JPEG quality 0.6.
export const PHOTO_MAX_SIDE = 850;
export const PHOTO_QUALITY = 0.6;
export const PHOTO_TYPE = 'image/jpeg';

// Yearly chart: a 120 px strip, bars up to 104 px (room for the value above).
export const CHART_STRIP_PX = 120;
export const CHART_BAR_MAX_PX = 104;

// Bounds for stored values; anything beyond is damaged data.
export const LIMITS = Object.freeze({
  list: 50000, // records per list
  text: 20000, // characters of a note, reminder or tip text
  id: 64, // characters of a crop id
  url: 8192, // characters of a link before it is normalised
  photo: 4000000, // characters of a photo data URL
  qty: 1e6,
  temp: 100, // |°C|
});

const ISO_DATE = /^\d{4}-\d{2}-\d{2}/;

// ---------------------------------------------------------------------------
// Value repair (never throws, never trusts the stored type)

function clip(text, max) {
  return text.length > max ? text.slice(0, max) : text;
}

// Text of a stored field as it was stored (a text longer than the form allows
// is the user's own and is kept); finite numbers as text, else ''.
export function storedText(value) {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

// Text typed into a form: strings (clipped to what the form allows), finite
// numbers as text, else ''.
export function cleanText(value, max = LIMITS.text) {
  if (typeof value === 'string') return clip(value, max);
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

// 'YYYY-MM-DD' of a real calendar date (anything after the date dropped), else ''.
export function cleanDate(value) {
  if (typeof value !== 'string' || value.length > 64) return '';
  const s = value.trim();
  if (!ISO_DATE.test(s) || !parseLocalDate(s)) return '';
  return s.slice(0, 10);
}

// A number typed or stored as a number or as text ("2,5" accepted); NaN otherwise.
export const toNumber = parseNumber;

function cleanQty(value) {
  const n = toNumber(value);
  return Number.isFinite(n) && n >= 0 && n <= LIMITS.qty ? n : 0;
}

function cleanTemp(value) {
  if (value === null || value === undefined || value === '') return null;
  const n = toNumber(value);
  return Number.isFinite(n) && Math.abs(n) <= LIMITS.temp ? n : null;
}

function cleanCrop(value) {
  return typeof value === 'string' && value.length <= LIMITS.id ? value : '';
}

function cleanPhoto(value) {
  return typeof value === 'string' && value.length <= LIMITS.photo && isSafeImageDataUrl(value) ? value : '';
}

export const cleanCat = (value) => (DIARY_CATS.includes(value) ? value : 'other');
export const cleanUnit = (value) => (value === 'pcs' ? 'pcs' : 'kg');
export const cleanWeather = (value) => (typeof value === 'string' && WEATHER.includes(value) ? value : '');
export const cleanFilter = (value) => (DIARY_FILTERS.includes(value) ? value : 'all');

// A link as stored: the normalised http(s) address, or '' for anything else.
export function cleanUrl(value) {
  if (typeof value !== 'string' || value.length > LIMITS.url) return '';
  return normalizeHttpUrl(value);
}

// A stored journal entry in its repaired form, or null when it is not a record.
export function normalizeEntry(raw) {
  if (!isPlainObject(raw)) return null;
  return {
    date: cleanDate(raw.date),
    cat: cleanCat(raw.cat),
    text: storedText(raw.text),
    crop: cleanCrop(raw.crop),
    qty: cleanQty(raw.qty),
    unit: cleanUnit(raw.unit),
    photo: cleanPhoto(raw.photo),
    wx: cleanWeather(raw.wx),
    temp: cleanTemp(raw.temp),
  };
}

// Fields other features add to reminders (id, source, ...) are kept when
// they are plain values.
const RESERVED = new Set(['date', 'text', 'done', '__proto__', 'constructor', 'prototype']);
function keptExtra(value) {
  return value === null || typeof value === 'boolean'
    || (typeof value === 'number' && Number.isFinite(value))
    || (typeof value === 'string' && value.length <= 1000);
}

export function normalizeReminder(raw) {
  if (!isPlainObject(raw)) return null;
  const out = {};
  for (const key of Object.keys(raw)) {
    if (!RESERVED.has(key) && key.length <= 64 && keptExtra(raw[key])) out[key] = raw[key];
  }
  out.date = cleanDate(raw.date);
  out.text = storedText(raw.text);
  out.done = raw.done === true;
  return out;
}

export function normalizeTip(raw) {
  if (!isPlainObject(raw)) return null;
  return { title: storedText(raw.title), text: storedText(raw.text), url: cleanUrl(raw.url) };
}

function listOf(value, normalize) {
  if (!Array.isArray(value)) return [];
  const out = [];
  const n = Math.min(value.length, LIMITS.list);
  for (let i = 0; i < n; i += 1) {
    const item = normalize(value[i]);
    if (item) out.push(item);
  }
  return out;
}

export const normalizeDiary = (value) => listOf(value, normalizeEntry);
export const normalizeReminders = (value) => listOf(value, normalizeReminder);
export const normalizeTips = (value) => listOf(value, normalizeTip);

// The lists as they are written into the plan document.
export const serializeEntry = (e) => ({
  date: e.date, cat: e.cat, text: e.text, crop: e.crop, qty: e.qty, unit: e.unit, photo: e.photo, wx: e.wx, temp: e.temp,
});
export const serializeReminder = (r) => ({ ...r, date: r.date, text: r.text, done: r.done === true });
export const serializeTip = (t) => ({ title: t.title, text: t.text, url: t.url });
export const serializeDiary = (list) => list.map(serializeEntry);
export const serializeReminders = (list) => list.map(serializeReminder);
export const serializeTips = (list) => list.map(serializeTip);

// ---------------------------------------------------------------------------
// Lists

const validIndex = (list, index) => Number.isInteger(index) && index >= 0 && index < list.length;

export const appendItem = (list, item) => [...list, item];

// The list without the item at `index` (the same list for an invalid index).
export function removeAt(list, index) {
  if (!validIndex(list, index)) return list;
  return [...list.slice(0, index), ...list.slice(index + 1)];
}

export function toggleReminderAt(list, index) {
  if (!validIndex(list, index)) return list;
  const out = [...list];
  out[index] = { ...out[index], done: !out[index].done };
  return out;
}

// ---------------------------------------------------------------------------
// Dates

export const todayISO = (now = new Date()) => localDateISO(now);

// The date `days` days before `iso` (local calendar), or ''.
export function daysBefore(iso, days) {
  const d = parseLocalDate(iso);
  if (!d) return '';
  return localDateISO(new Date(d.getFullYear(), d.getMonth(), d.getDate() - days));
}

// ---------------------------------------------------------------------------
// Reminders

// A new reminder from the form, or null when the text is empty.
export function makeReminder({ date, text } = {}, today) {
  const t = cleanText(text).trim();
  if (!t) return null;
  return { date: cleanDate(date) || today, text: t, done: false };
}

// [{ r, index }] by date ascending; equal dates keep their stored order,
// reminders without a date come last.
export function sortedReminders(list) {
  return list
    .map((r, index) => ({ r, index }))
    .sort((a, b) => {
      const da = a.r.date || '~';
      const db = b.r.date || '~';
      return da < db ? -1 : da > db ? 1 : a.index - b.index;
    });
}

// 'overdue' (before today), 'today', or null (done, later, or no date).
export function reminderMark(r, today) {
  if (!r || r.done || !r.date) return null;
  if (r.date < today) return 'overdue';
  if (r.date === today) return 'today';
  return null;
}

// ---------------------------------------------------------------------------
// Entries

// A new entry from the form values (strings as the controls give them) and
// the pending photo. → { ok: true, entry } or { ok: false, reason: 'empty' }
// when there is no text, no photo and no amount above 0.
export function makeEntry(form = {}, { today, photo = '' } = {}) {
  const text = cleanText(form.text).trim();
  const qty = cleanQty(form.qty);
  const pic = cleanPhoto(photo);
  if (!text && !pic && !(qty > 0)) return { ok: false, reason: 'empty' };
  return {
    ok: true,
    entry: {
      date: cleanDate(form.date) || today,
      cat: cleanCat(form.cat),
      text,
      crop: cleanCrop(form.crop),
      qty,
      unit: cleanUnit(form.unit),
      photo: pic,
      wx: cleanWeather(form.wx),
      temp: cleanTemp(typeof form.temp === 'string' ? form.temp.trim() : form.temp),
    },
  };
}

// The entry the tree invitation writes.
export function treeEntry(today, lang) {
  return {
    date: today, cat: 'plant', text: jt('tree_log_text', lang), crop: '', qty: 0, unit: 'kg', photo: '', wx: '', temp: null,
  };
}

export function entryInFilter(e, filter, today, weekStart = daysBefore(today, 6)) {
  switch (filter) {
    case 'day':
      return e.date === today;
    case 'week':
      return !!e.date && e.date >= weekStart;
    case 'month':
      return !!e.date && e.date.slice(0, 7) === today.slice(0, 7);
    default:
      return true;
  }
}

// The entries shown for a filter: [{ e, index }] newest date first; entries of
// one date with the later added first; entries without a date last.
export function diaryRows(diary, filter, today) {
  const f = cleanFilter(filter);
  const weekStart = daysBefore(today, 6);
  const rows = [];
  for (let index = 0; index < diary.length; index += 1) {
    const e = diary[index];
    if (entryInFilter(e, f, today, weekStart)) rows.push({ e, index });
  }
  return rows.sort((a, b) => {
    const da = a.e.date || '';
    const db = b.e.date || '';
    return da < db ? 1 : da > db ? -1 : b.index - a.index;
  });
}

// ---------------------------------------------------------------------------
// This month's suggestions

// Every month moved by the offset with wrap-around (no sorting, no de-duplication).
export function diaryMonthShift(months, offset) {
  return Array.isArray(months) ? months.map((m) => shiftMonth(m, offset)) : [];
}

// The crops the suggestions and the crop selector use: the selected crops
// that are in the catalogue (catalogue order), else the whole catalogue.
export function consideredCrops(catalogue, selected) {
  const list = Array.isArray(catalogue) ? catalogue.filter((c) => c && typeof c.id === 'string') : [];
  const sel = isPlainObject(selected) ? selected : {};
  const chosen = list.filter((c) => Object.prototype.hasOwnProperty.call(sel, c.id));
  return chosen.length ? chosen : list;
}

// { month, sow: [crop], harvest: [crop] } for month 1-12 and the location's offset.
export function monthSuggestions({ catalogue, selected, month, offset = 0 }) {
  const sow = [];
  const harvest = [];
  for (const c of consideredCrops(catalogue, selected)) {
    if (diaryMonthShift(c.start, offset).includes(month) || diaryMonthShift(c.sow, offset).includes(month)) sow.push(c);
    if (diaryMonthShift(c.harvest, offset).includes(month)) harvest.push(c);
  }
  return { month, sow, harvest };
}

// The entry text "→ vpiši" writes: the label, ": " and the plain names.
export function suggestionText(kind, names, lang) {
  const label = jt(kind === 'harvest' ? 'diary_harvest' : 'diary_sow', lang);
  return `${label}: ${names.join(', ')}`;
}

// ---------------------------------------------------------------------------
// Yield

// Per crop in order of first appearance: { crop, kg, pcs } summed over
// entries with an amount above 0 and a crop ("pcs" counts pieces, any other
// unit kilograms).
export function yieldSummary(diary) {
  const byCrop = new Map();
  for (const e of diary) {
    if (!(e.qty > 0) || !e.crop) continue;
    let row = byCrop.get(e.crop);
    if (!row) {
      row = { crop: e.crop, kg: 0, pcs: 0 };
      byCrop.set(e.crop, row);
    }
    if (e.unit === 'pcs') row.pcs += e.qty;
    else row.kg += e.qty;
  }
  return [...byCrop.values()];
}

// An amount with one decimal when it has a fraction, none when whole
// (rounded to tenths first, so 0.7 + 0.3 shows "1").
export function formatAmount(n) {
  const r = Math.round((Number(n) || 0) * 10) / 10;
  return Number.isInteger(r) ? String(r) : r.toFixed(1);
}

// "3.5 kg + 12 kos"
export function yieldAmountText(row, lang) {
  const parts = [];
  if (row.kg > 0) parts.push(`${formatAmount(row.kg)} ${jt('unit_kg', lang)}`);
  if (row.pcs > 0) parts.push(`${formatAmount(row.pcs)} ${jt('unit_pcs', lang)}`);
  return parts.join(' + ');
}

// Kilograms per month of `year` and the bars of the chart, or null when no
// entry of that year has an amount in kilograms.
//   { year, values[12], max, bars: [{ month 1-12, value, height px, label }] }
export function yearChart(diary, year) {
  const prefix = `${String(year).padStart(4, '0')}-`;
  const values = new Array(12).fill(0);
  let any = false;
  for (const e of diary) {
    if (!(e.qty > 0) || e.unit === 'pcs' || !e.date || !e.date.startsWith(prefix)) continue;
    const m = Number(e.date.slice(5, 7));
    if (m < 1 || m > 12) continue;
    values[m - 1] += e.qty;
    any = true;
  }
  if (!any) return null;
  const max = Math.max(0.001, ...values);
  return {
    year,
    values,
    max,
    bars: values.map((value, i) => ({
      month: i + 1,
      value,
      height: Math.round((value / max) * CHART_BAR_MAX_PX),
      label: value > 0 ? formatAmount(value) : '',
    })),
  };
}

// ---------------------------------------------------------------------------
// Photos

// Size of the reduced photo (core/photo.js): the longer side at most `max` px.
export function photoTargetSize(width, height, max = PHOTO_MAX_SIDE) {
  return fitPhotoSize(width, height, max);
}

// ---------------------------------------------------------------------------
// Tips and links

// A new tip from the form. → { tip | null, linkRefused } where linkRefused
// tells that a link was typed but is not a web address (it is left out).
// Nothing is added when title, text and usable link are all empty.
export function makeTip({ title, url, text } = {}) {
  const t = cleanText(title).trim();
  const x = cleanText(text).trim();
  const typed = typeof url === 'string' ? url.trim() : '';
  const u = cleanUrl(typed);
  const linkRefused = typed !== '' && u === '';
  if (!t && !x && !u) return { tip: null, linkRefused };
  const title40 = Array.from(x).slice(0, 40).join('');
  return { tip: { title: t || title40 || '🔗', text: x, url: u }, linkRefused };
}

// ---------------------------------------------------------------------------
// Guide and resources

export function guideTopics(lang) {
  return GUIDE[lang] || GUIDE.si;
}

// The two resource groups with texts of `lang`: [{ group, key, icon, items }].
export function resourceGroups(lang) {
  const item = (r) => ({
    icon: r.icon, name: r.name, url: cleanUrl(r.url), warn: r.warn === true, desc: r.desc[lang] || r.desc.si,
  });
  return [
    { group: 'si', key: 'res_si', icon: '🇸🇮', items: RESOURCES.filter((r) => r.group === 'si').map(item) },
    { group: 'intl', key: 'res_intl', icon: '🌍', items: RESOURCES.filter((r) => r.group === 'intl').map(item) },
  ];
}

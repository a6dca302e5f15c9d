// Plan outputs: the pure computations behind the calendar, watering, fertilising,
// quantities and care tabs. Everything here works on plain records (crop records,
// the plan record of buildLayout) and takes the region's month offset as an argument,
// so it runs in Node as well as in the page. No DOM, no storage, no lit-html.

import { layoutCropCounts } from '../planner/layout/summary.js';
import { SUPPORTED_UI_LANGUAGES } from '../core/lang.js';
import { MESSAGES } from './messages.js';

// Crops that the care recommendation treats specially.
export const REC_WARM = Object.freeze(['paradiznik', 'paprika', 'kumare', 'bucke', 'buca', 'bazilika']);
export const REC_COOL = Object.freeze(['solata', 'spinaca', 'rukola', 'redkvica', 'cikorija']);
export const REC_ROOT = Object.freeze(['korenje', 'petersilj', 'rdecapesa']);

// Seed/seedling reserve: transplanted crops 20 % spare, direct sowing two seeds per spot.
export const TRANSPLANT_FACTOR = 1.2;
export const DIRECT_FACTOR = 2.0;

const DEFAULT_COLOUR = '#5aa84a';
const COLOUR_RE = /^#[0-9a-fA-F]{6}$/;

// ---------------------------------------------------------------- messages

function tableFor(lang) {
  return MESSAGES[SUPPORTED_UI_LANGUAGES.includes(lang) ? lang : 'si'] || MESSAGES.si;
}

// Message lookup for the output tabs: the language's text, else Slovenian, else the key.
export function outText(lang, key) {
  const own = tableFor(lang)[key];
  if (own !== undefined) return own;
  const si = MESSAGES.si[key];
  return si !== undefined ? si : key;
}

// outText with {name} placeholders replaced; unknown placeholders stay as written.
export function outFormat(lang, key, values = {}) {
  const text = String(outText(lang, key));
  return text.replace(/\{(\w+)\}/g, (whole, name) =>
    Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole);
}

// ---------------------------------------------------------------- helpers

function num(v) {
  if (v === null || v === undefined || v === '' || typeof v === 'boolean') return NaN;
  const n = Number(v);
  return Number.isFinite(n) ? n : NaN;
}

function numOr0(v) {
  const n = num(v);
  return Number.isNaN(n) ? 0 : n;
}

// Crop colour for swatches; anything that is not #rrggbb (e.g. from an imported file)
// is drawn in the default green.
export function safeColour(c) {
  const col = c && typeof c.col === 'string' ? c.col.trim() : '';
  return COLOUR_RE.test(col) ? col : DEFAULT_COLOUR;
}

// ---------------------------------------------------------------- months

// Shifts a list of months (1..12) by the region's offset, wrapping around the year;
// duplicates are removed and the result is sorted. An absent list gives [].
export function shiftMonths(months, offset) {
  if (!Array.isArray(months)) return [];
  const off = numOr0(offset);
  const out = new Set();
  for (const raw of months) {
    const m = num(raw);
    if (Number.isNaN(m)) continue;
    let s = m + off;
    if (s < 1) s += 12;
    else if (s > 12) s -= 12;
    if (Number.isInteger(s) && s >= 1 && s <= 12) out.add(s);
  }
  return [...out].sort((a, b) => a - b);
}

// A copy of the crop with start, sow and harvest shifted for the location.
export function cropForCal(crop, offset) {
  return {
    ...crop,
    start: shiftMonths(crop && crop.start, offset),
    sow: shiftMonths(crop && crop.sow, offset),
    harvest: shiftMonths(crop && crop.harvest, offset),
  };
}

// ---------------------------------------------------------------- calendar

// The mark of one month for an already shifted crop. Later rules win:
// start → 'P', sow → 'S', harvest → '🌾', sow and harvest → 'S/🌾'.
// Returns null for an empty cell, else {kind: 'sow' | 'harvest', text}.
export function calendarMark(calCrop, month) {
  const inStart = (calCrop.start || []).includes(month);
  const inSow = (calCrop.sow || []).includes(month);
  const inHarvest = (calCrop.harvest || []).includes(month);
  if (inSow && inHarvest) return { kind: 'harvest', text: 'S/🌾' };
  if (inHarvest) return { kind: 'harvest', text: '🌾' };
  if (inSow) return { kind: 'sow', text: 'S' };
  if (inStart) return { kind: 'sow', text: 'P' };
  return null;
}

// One row per crop: {crop (original record), calCrop (shifted copy), marks[12]}.
export function calendarRows(crops, offset) {
  return (Array.isArray(crops) ? crops : []).filter(Boolean).map((crop) => {
    const calCrop = cropForCal(crop, offset);
    const marks = [];
    for (let m = 1; m <= 12; m++) marks.push(calendarMark(calCrop, m));
    return { crop, calCrop, marks };
  });
}

// The shift text of the calendar note: "+1 mes. kasneje", "-1 mes. prej", "brez premika".
export function shiftLabel(offset, lang) {
  const off = numOr0(offset);
  if (off > 0) return `+${off} ${outText(lang, 'cal_shift_b')}`;
  if (off < 0) return `${off} ${outText(lang, 'cal_shift_e')}`;
  return outText(lang, 'cal_shift_0');
}

// ---------------------------------------------------------------- watering

// Water need level of a crop: 1 low, 2 medium, 3 high (medium when unknown).
export function waterLevel(crop) {
  const w = num(crop && crop.water);
  if (Number.isNaN(w)) return 2;
  if (w <= 1) return 1;
  if (w >= 3) return 3;
  return 2;
}

const LEVEL_NAME = { 1: 'low', 2: 'med', 3: 'high' };

// One row per crop: {crop, level: 'low' | 'med' | 'high', label, freq, tip} (texts in lang).
export function waterRows(crops, lang) {
  return (Array.isArray(crops) ? crops : []).filter(Boolean).map((crop) => {
    const level = LEVEL_NAME[waterLevel(crop)];
    return {
      crop,
      level,
      label: outText(lang, `w_${level}`),
      freq: outText(lang, `wf_${level}`),
      tip: outText(lang, `wt_${level}`),
    };
  });
}

// ---------------------------------------------------------------- fertilising

function normalisedFert(text) {
  return typeof text === 'string' ? text.trimStart().toLowerCase() : '';
}

// Fertiliser level from the Slovenian advice: "visoke…" → high; "nizke…" without
// "srednje" → low; anything else (incl. "nizke-srednje", "srednje-visoke") → medium.
export function fertLevel(fertText) {
  const f = normalisedFert(fertText);
  if (f.startsWith('visoke')) return 'high';
  if (f.startsWith('nizke') && !f.includes('srednje')) return 'low';
  return 'med';
}

// One row per crop: {crop, level, label}; the advice text itself is translated by the view.
export function fertRows(crops, lang) {
  return (Array.isArray(crops) ? crops : []).filter(Boolean).map((crop) => {
    const level = fertLevel(crop.fert);
    return { crop, level, label: outText(lang, `fl_${level}`) };
  });
}

// ---------------------------------------------------------------- placed plants

// ---------------------------------------------------------------- quantities

// Seeds or seedlings needed for `count` spots of a crop.
export function seedNeed(crop, count) {
  const factor = crop && crop.transplant ? TRANSPLANT_FACTOR : DIRECT_FACTOR;
  return Math.ceil(count * factor);
}

// The quantities of the placed plants, or null when nothing is placed.
// rows: [{id, crop, count, transplant, factor, need, area (m²), rate (L/m²/week),
//         weekly (L), daily (L)}] in order of first appearance;
// totals: {count, need, area, weekly, daily}. Values are unrounded; the view rounds.
export function quantities(layout) {
  const counts = layoutCropCounts(layout);
  if (counts.size === 0) return null;
  const rows = [];
  const totals = { count: 0, need: 0, area: 0, weekly: 0, daily: 0 };
  for (const [id, { crop, count }] of counts) {
    const transplant = !!crop.transplant;
    const factor = transplant ? TRANSPLANT_FACTOR : DIRECT_FACTOR;
    const need = seedNeed(crop, count);
    const area = (count * numOr0(crop.sp) * numOr0(crop.rows)) / 10000;
    const rate = numOr0(crop.waterRate);
    const weekly = area * rate;
    const daily = weekly / 7;
    rows.push({ id, crop, count, transplant, factor, need, area, rate, weekly, daily });
    totals.count += count;
    totals.need += need;
    totals.area += area;
    totals.weekly += weekly;
  }
  totals.daily = totals.weekly / 7;
  return { rows, totals };
}

// ---------------------------------------------------------------- care

// Spacing of the care card: plant and row distance (cm), pot distance and useful depth.
export function spacingInfo(crop) {
  const sp = num(crop && crop.sp);
  const rows = num(crop && crop.rows);
  const depth = num(crop && crop.depth);
  const plant = Number.isNaN(sp) ? 25 : Math.max(1, Math.round(sp));
  const row = Number.isNaN(rows) ? plant : Math.max(1, Math.round(rows));
  return {
    plant,
    row,
    pot: Math.max(plant, row),
    depth: Number.isNaN(depth) ? 20 : Math.max(1, Math.round(depth)),
  };
}

// The spacing line of a care card (without its 📐 title).
export function spacingText(crop, lang) {
  const s = spacingInfo(crop);
  return [
    outFormat(lang, 'sp_bed', { plant: s.plant, row: s.row }),
    outFormat(lang, 'sp_pot', { pot: s.pot }),
    outFormat(lang, 'sp_depth', { depth: s.depth }),
  ].join(' · ');
}

// The message keys of the care recommendation, in the order they are said.
export function recommendationKeys(crop) {
  const c = crop || {};
  const id = c.id;
  const sp = num(c.sp);
  const rows = num(c.rows);
  const depth = num(c.depth);
  const keys = [];
  keys.push(c.sun === 'polno' ? 'rec_sun_full' : 'rec_sun_part');
  const big = sp >= 50 || rows >= 70;
  if (big) keys.push('rec_space');
  const care = typeof c.care === 'string' ? c.care.toLowerCase() : '';
  if (care.includes('opor') || care.includes('mrež') || care.includes('vzpenj')) keys.push('rec_support');
  if (REC_ROOT.includes(id) || (sp <= 10 && rows <= 30 && depth >= 25 && !c.transplant)) keys.push('rec_root');
  if (num(c.waterRate) >= 20 || num(c.water) >= 3) keys.push('rec_water');
  if (normalisedFert(c.fert).startsWith('visoke')) keys.push('rec_feeder');
  if (REC_WARM.includes(id) || c.warm === true) keys.push('rec_frost');
  if (REC_COOL.includes(id) || c.cool === true) keys.push('rec_heat');
  if (sp <= 25 && depth <= 25 && !big) keys.push('rec_container');
  return keys;
}

// The recommendation sentence of a care card in the given language.
export function plantRecommendation(crop, lang) {
  return recommendationKeys(crop).map((k) => outText(lang, k)).join(' ');
}

// A relation text for display: empty or "-" becomes an en dash.
export function relationText(text) {
  const s = typeof text === 'string' ? text.trim() : '';
  return s === '' || s === '-' ? '–' : s;
}

// Sun badge of a care card: {icon, label}.
export function sunBadge(crop, lang) {
  return crop && crop.sun === 'polno'
    ? { icon: '☀️', label: outText(lang, 'sun_full') }
    : { icon: '🌤️', label: outText(lang, 'sun_part') };
}

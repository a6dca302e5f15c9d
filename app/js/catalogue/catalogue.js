// The crop catalogue: one assembly from layers, the lookups every other
// feature uses, and the few operations that change it.
//
// Layers, in order: built-in records → start-up spacing update → library
// additions (each only when its id is new) → the user's own plants (likewise)
// → spacing (recommendation or override, written into each record's sp/rows).
//
// `CROPS` is a frozen array that is replaced on every change (importers see
// the new array through the live binding). The records inside are the live
// crop records: their sp/rows always hold the effective spacing. Every change
// increments the version; the id map and name indexes are rebuilt when the
// version differs from the one they were built for.

import { currentLang } from '../core/lang.js';
import { BUILTIN_CROPS } from './crops-data.js';
import { CROP_T, TRANSLATED_LANGS } from './crop-i18n.js';
import { CROP_ART, CROP_ICONS, glyphArt, leafArt, safeColor, DEFAULT_CROP_COLOR } from './crop-art.js';
import { SPACING_UPDATE, FALLBACK_SP, recommendationOf, validPair, samePair } from './spacing.js';

export { CROP_T, CROP_ART, CROP_ICONS, DEFAULT_CROP_COLOR };

// Defaults for user plants whose stored record lacks a text (same as the own-plant form).
export const USER_PLANT_DEFAULTS = Object.freeze({
  care: 'Po splošnih priporočilih.',
  fert: 'srednje — kompost + občasno dognojevanje',
  companion: '-',
  avoid: '-',
});

const MONTH_FIELDS = ['start', 'sow', 'harvest'];
const TEXT_FIELDS = ['care', 'fert', 'companion', 'avoid'];

let version = 0;
/** The live catalogue (frozen array, replaced on every change). */
export let CROPS = Object.freeze([]);

let libraryLayer = { crops: [], translations: {}, art: {} };
let recommended = new Map(); // crop id → {sp, rows}
let overrides = new Map(); // crop id → {sp, rows}, only where it differs from the recommendation
// Stored overrides of crops this catalogue does not know (a later version's plant, a
// library plant not loaded): kept as stored, so they are written back unchanged.
let strayOverrides = new Map();
const sessionUserRecs = new Map(); // user plant id → first recommendation seen in this session
const listeners = new Set();

// ---------------------------------------------------------------- assembly

/**
 * Builds the whole catalogue afresh.
 * library: { crops: [record], translations: { id: { en|mat|sq: {n, care, fert, companion, avoid} } },
 *            art: { id: [shape] } } or a plain array of records (the plant library's additions).
 * userPlants: the stored `customCrops` list. overrides: stored `cropSpacingOverrides`.
 * recommendations: stored `cropSpacingRecommendations` (user plants only).
 * Returns the new version.
 */
export function assembleCatalogue({ library = null, userPlants = [], overrides: storedOverrides = {}, recommendations = {} } = {}) {
  libraryLayer = normaliseLibrary(library);
  return rebuild(userPlants, storedOverrides, recommendations);
}

/** Rebuilds with new user layers (a loaded plan document), keeping the library layer. */
export function setUserLayers({ userPlants = [], overrides: storedOverrides = {}, recommendations = {} } = {}) {
  return rebuild(userPlants, storedOverrides, recommendations);
}

function rebuild(userPlants, storedOverrides, storedRecs) {
  const records = BUILTIN_CROPS.map(copyRecord);
  for (const c of records) {
    const upd = SPACING_UPDATE[c.id];
    if (upd) { c.sp = upd.sp; c.rows = upd.rows; }
  }
  const ids = new Set(records.map((c) => c.id));
  for (const raw of libraryLayer.crops) {
    if (ids.has(raw.id)) continue;
    ids.add(raw.id);
    records.push(copyRecord(raw));
  }
  const recs = new Map();
  for (const c of records) recs.set(c.id, recommendationOf(c));

  const recsIn = isPlainObject(storedRecs) ? storedRecs : {};
  for (const raw of Array.isArray(userPlants) ? userPlants : []) {
    const c = normaliseUserPlant(raw);
    if (!c || ids.has(c.id)) continue;
    ids.add(c.id);
    records.push(c);
    const rec = (Object.hasOwn(recsIn, c.id) && validPair(recsIn[c.id]))
      || sessionUserRecs.get(c.id) || recommendationOf(c);
    recs.set(c.id, rec);
    sessionUserRecs.set(c.id, rec);
  }
  recommended = recs;

  overrides = new Map();
  strayOverrides = new Map();
  if (isPlainObject(storedOverrides)) {
    for (const [id, pair] of Object.entries(storedOverrides)) {
      const v = validPair(pair);
      if (v && !recs.has(id)) strayOverrides.set(id, v);
      else if (v && !samePair(v, recs.get(id))) overrides.set(id, v);
    }
  }
  for (const c of records) applySpacing(c);
  CROPS = Object.freeze(records);
  return changed();
}

function normaliseLibrary(library) {
  const out = { crops: [], translations: {}, art: {} };
  if (!library) return out;
  const list = Array.isArray(library) ? library : library.crops;
  for (const c of Array.isArray(list) ? list : []) {
    if (isPlainObject(c) && typeof c.id === 'string' && c.id && typeof c.n === 'string') out.crops.push(c);
  }
  if (!Array.isArray(library)) {
    if (isPlainObject(library.translations)) out.translations = library.translations;
    if (isPlainObject(library.art)) out.art = library.art;
  }
  return out;
}

function copyRecord(c) {
  const r = { ...c };
  for (const k of MONTH_FIELDS) if (Array.isArray(c[k])) r[k] = [...c[k]];
  return r;
}

/**
 * A stored or entered user plant as a catalogue record, or null when it has
 * no usable id. Unknown fields are kept; month lists keep only whole months
 * 1-12; missing texts get the form's defaults; a colour that is not #rrggbb
 * becomes the default colour.
 */
export function normaliseUserPlant(raw) {
  if (!isPlainObject(raw) || typeof raw.id !== 'string' || raw.id.trim() === '') return null;
  const c = copyRecord(raw);
  c.custom = true;
  c.n = typeof raw.n === 'string' && raw.n.trim() ? raw.n.trim() : raw.id;
  for (const k of MONTH_FIELDS) {
    if (Array.isArray(raw[k])) c[k] = raw[k].filter((m) => Number.isInteger(m) && m >= 1 && m <= 12);
    else if (k === 'start') delete c.start;
    else c[k] = [];
  }
  for (const k of TEXT_FIELDS) if (typeof raw[k] !== 'string') c[k] = USER_PLANT_DEFAULTS[k];
  c.col = safeColor(raw.col);
  if ('icon' in c && typeof c.icon !== 'string') delete c.icon;
  return c;
}

function applySpacing(c) {
  const eff = overrides.get(c.id) || recommended.get(c.id) || recommendationOf(c);
  c.sp = eff.sp;
  c.rows = eff.rows;
}

function changed() {
  version += 1;
  for (const fn of [...listeners]) {
    try { fn(version); } catch (err) { console.error('catalogue listener failed', err); }
  }
  return version;
}

/** The version counter; it changes with every change of the catalogue. */
export function catalogueVersion() {
  return version;
}

/** The live catalogue array (same as the CROPS binding). */
export function crops() {
  return CROPS;
}

/** Calls fn(version) after every change; returns the unsubscribe function. */
export function onCatalogueChange(fn) {
  listeners.add(fn);
  return () => listeners.delete(fn);
}

// ---------------------------------------------------------------- user plants and spacing

/** Adds a user plant (normalised); null when its id is unusable or taken. Returns the live record. */
export function addUserPlant(raw) {
  const c = normaliseUserPlant(raw);
  if (!c || findCrop(c.id)) return null;
  const rec = recommendationOf(c);
  recommended.set(c.id, rec);
  sessionUserRecs.set(c.id, rec);
  applySpacing(c);
  CROPS = Object.freeze([...CROPS, c]);
  changed();
  return c;
}

/** Removes a user plant with its spacing state; false for an unknown or built-in id. */
export function removeUserPlant(id) {
  const c = findCrop(id);
  if (!c || !c.custom) return false;
  CROPS = Object.freeze(CROPS.filter((x) => x !== c));
  recommended.delete(id);
  overrides.delete(id);
  sessionUserRecs.delete(id);
  changed();
  return true;
}

/** Copies of the user plants as they are stored (`customCrops`), with their effective spacing. */
export function userPlants() {
  return CROPS.filter((c) => c.custom).map(copyRecord);
}

/** {base, value, custom} for a crop id (copies), or null for an unknown id. */
export function spacingOf(id) {
  const c = findCrop(id);
  if (!c) return null;
  const base = recommended.get(c.id) || recommendationOf(c);
  const o = overrides.get(c.id);
  return { base: { ...base }, value: { ...(o || base) }, custom: Boolean(o) };
}

/**
 * Sets a crop's spacing for this garden. Values are rounded; false for an
 * unknown crop or a value outside 1 … 500 cm. A value equal to the
 * recommendation removes the override.
 */
export function setSpacing(id, sp, rows) {
  const c = findCrop(id);
  const v = validPair({ sp, rows });
  if (!c || !v) return false;
  if (samePair(v, recommended.get(c.id) || recommendationOf(c))) overrides.delete(c.id);
  else overrides.set(c.id, v);
  applySpacing(c);
  changed();
  return true;
}

/** Returns a crop to its recommended spacing; false for an unknown crop. */
export function resetSpacing(id) {
  const c = findCrop(id);
  if (!c) return false;
  overrides.delete(c.id);
  applySpacing(c);
  changed();
  return true;
}

/** The overrides as stored (`cropSpacingOverrides`): id → {sp, rows}. */
export function spacingOverrides() {
  return Object.fromEntries([...strayOverrides, ...overrides].map(([id, v]) => [id, { ...v }]));
}

/** The user plants' recommendations as stored (`cropSpacingRecommendations`). */
export function userPlantRecommendations() {
  const out = {};
  for (const c of CROPS) if (c.custom && recommended.has(c.id)) out[c.id] = { ...recommended.get(c.id) };
  return out;
}

// ---------------------------------------------------------------- indexes

let cache = { version: -1 };

function indexes() {
  if (cache.version === version) return cache;
  const byId = new Map();
  for (const c of CROPS) if (!byId.has(c.id)) byId.set(c.id, c);
  // Ids first, then names; the first crop to claim a key keeps it, so a user
  // plant named like a built-in crop never takes over the built-in's relations.
  const names = new Map();
  for (const c of CROPS) names.set(c.id.toLowerCase(), names.get(c.id.toLowerCase()) ?? c.id);
  for (const c of CROPS) addName(names, c.n, c.id);
  cache = { version, byId, names, translated: new Map() };
  return cache;
}

function addName(map, name, id) {
  if (typeof name !== 'string') return;
  const full = name.trim().toLowerCase();
  const head = full.split('(')[0].trim();
  for (const key of [full, head]) if (key && !map.has(key)) map.set(key, id);
}

function translatedNames(lang) {
  const ix = indexes();
  if (!ix.translated.has(lang)) {
    const map = new Map();
    for (const c of CROPS) addName(map, translationEntry(c.id, lang)?.n, c.id);
    ix.translated.set(lang, map);
  }
  return ix.translated.get(lang);
}

/** The crop record with this id, or null. */
export function findCrop(id) {
  return typeof id === 'string' ? indexes().byId.get(id) ?? null : null;
}

/**
 * Lower-case name → crop id: every id, every Slovenian name trimmed, and the
 * part of a name before "(". Shared; do not modify.
 */
export function nameIndex() {
  return indexes().names;
}

/**
 * The crop ids named in a crop's Slovenian `companion` or `avoid` list;
 * names that are no crop (group names such as "kapusnice") are dropped.
 */
export function relIds(crop, field) {
  const c = asCrop(crop);
  if (!c || (field !== 'companion' && field !== 'avoid') || typeof c[field] !== 'string') return [];
  const names = nameIndex();
  const out = [];
  for (const part of c[field].split(',')) {
    const key = part.trim().toLowerCase();
    if (!key || key === '-') continue;
    const id = names.get(key);
    if (id) out.push(id);
  }
  return out;
}

/**
 * A crop id for a name typed in any language (case-insensitive): the
 * Slovenian names and ids first, then the names of `lang`, then the other
 * translations. null when nothing matches.
 */
export function cropIdByName(name, lang = currentLang()) {
  if (typeof name !== 'string') return null;
  const key = name.trim().toLowerCase();
  if (!key) return null;
  const si = nameIndex().get(key);
  if (si) return si;
  const order = [lang, ...TRANSLATED_LANGS.filter((l) => l !== lang)];
  for (const l of order) {
    if (!TRANSLATED_LANGS.includes(l)) continue;
    const id = translatedNames(l).get(key);
    if (id) return id;
  }
  return null;
}

// ---------------------------------------------------------------- texts

function translationEntry(id, lang) {
  return CROP_T[id]?.[lang] ?? libraryTranslation(id, lang);
}

function libraryTranslation(id, lang) {
  const t = libraryLayer.translations;
  return Object.hasOwn(t, id) && isPlainObject(t[id]) && isPlainObject(t[id][lang]) ? t[id][lang] : undefined;
}

function asCrop(crop) {
  if (typeof crop === 'string') return findCrop(crop);
  return crop && typeof crop === 'object' ? crop : null;
}

/**
 * A crop's field in the given language: the translation when there is one,
 * else the record's own (Slovenian) field. Accepts a record or an id.
 */
export function ctf(crop, field, lang = currentLang()) {
  const c = asCrop(crop);
  if (!c) return undefined;
  if (lang !== 'si') {
    const builtin = CROP_T[c.id]?.[lang];
    if (builtin && typeof builtin[field] === 'string') return builtin[field];
    const lib = libraryTranslation(c.id, lang);
    if (lib && typeof lib[field] === 'string') return lib[field];
  }
  return c[field];
}

const text = (v) => (v === undefined || v === null ? '' : String(v));

/** The display name as plain text (use this inside lit-html templates). */
export const cropNameRaw = (crop, lang = currentLang()) => text(ctf(crop, 'n', lang));
/** The display name HTML-escaped, for the rare text that is not rendered through lit-html. */
export const cropName = (crop, lang = currentLang()) => escapeHtml(cropNameRaw(crop, lang));
export const cropCareT = (crop, lang = currentLang()) => text(ctf(crop, 'care', lang));
export const cropFertT = (crop, lang = currentLang()) => text(ctf(crop, 'fert', lang));
export const cropCompT = (crop, lang = currentLang()) => text(ctf(crop, 'companion', lang));
export const cropAvoidT = (crop, lang = currentLang()) => text(ctf(crop, 'avoid', lang));

/** & < > " ' escaped; null and undefined become empty text. */
export function escapeHtml(value) {
  return text(value).replace(/[&<>"']/g, (ch) => ({
    '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;',
  })[ch]);
}

// ---------------------------------------------------------------- icons and drawings

/** The record's own icon, else the built-in emoji, else 🌱. */
export function cropIcon(crop) {
  const c = asCrop(crop);
  if (c && typeof c.icon === 'string' && c.icon.trim()) return c.icon;
  return (c && Object.hasOwn(CROP_ICONS, c.id) && CROP_ICONS[c.id]) || '🌱';
}

/** The crop colour, or the default when the stored one is not #rrggbb. */
export function cropColor(crop) {
  return safeColor(asCrop(crop)?.col);
}

/**
 * The drawing (list of shapes): the built-in or library drawing; else a user
 * plant's icon as a glyph; else a generic leaf in the crop colour.
 */
export function cropArt(crop) {
  const c = asCrop(crop);
  if (c) {
    if (Object.hasOwn(CROP_ART, c.id)) return CROP_ART[c.id];
    const lib = libraryLayer.art;
    if (Object.hasOwn(lib, c.id) && Array.isArray(lib[c.id])) return lib[c.id];
    if (c.custom && typeof c.icon === 'string' && c.icon.trim()) return glyphArt(c.icon.trim());
  }
  return leafArt(c?.col);
}

/**
 * The drawing as an inline image description: { width, height, viewBox, shapes }.
 * crop-art-view.js turns it into an svg template; px defaults to 20.
 */
export function cropSvg(crop, px = 20) {
  const size = typeof px === 'number' && Number.isFinite(px) && px > 0 ? px : 20;
  return { width: size, height: size, viewBox: '0 0 24 24', shapes: cropArt(crop) };
}

// ---------------------------------------------------------------- derived values

/**
 * Fertiliser level from the Slovenian advice: "visoke…" → 'high';
 * "nizke…" without "srednje" → 'low'; anything else → 'medium'.
 * Case-insensitive, leading blanks allowed. Accepts a record or the text.
 */
export function fertLevel(cropOrText) {
  const raw = typeof cropOrText === 'string' ? cropOrText : asCrop(cropOrText)?.fert;
  const f = text(raw).trimStart().toLowerCase();
  if (f.startsWith('visoke')) return 'high';
  if (f.startsWith('nizke') && !f.includes('srednje')) return 'low';
  return 'medium';
}

const positive = (v) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : FALLBACK_SP);

/** Area one plant occupies, m²: sp × rows / 10000 (25 cm for a missing value). */
export function pa(crop) {
  const c = asCrop(crop);
  return (positive(c?.sp) * positive(c?.rows)) / 10000;
}

function isPlainObject(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

// The built-in layers are ready as soon as the module loads; start-up
// assembles again with the library and the stored user layers.
assembleCatalogue();

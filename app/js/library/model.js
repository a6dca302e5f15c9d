// The plant library's rules, as pure functions over crop records and the
// library's own records: categories and groups, density and size class, pot
// suitability, spreading, the season of a crop, which crops a list shows and
// in which order, relations to crops already chosen, and the normalising of
// the stored library records.

import { foldText } from '../catalogue/selection.js';
import { shiftMonth } from '../location/model.js';

export const GROUPS = Object.freeze(['veg', 'herb', 'fruit', 'flower']);
export const CARD_FILTERS = Object.freeze(['all', 'now', 'veg', 'herb', 'fruit', 'flower', 'pot', 'spread', 'fav', 'recent']);
export const DIALOG_FILTERS = Object.freeze(['all', 'now', 'veg', 'herb', 'fruit', 'flower', 'selected']);
export const VIEWS = Object.freeze(['cards', 'compact']);
export const MODES = Object.freeze(['classic', 'quick']);
export const RECENT_MAX = 12;
export const SEASONS = Object.freeze(['now', 'soon', 'later']);

const FLOWER_IDS = new Set(['zametnica', 'ognjic', 'kapucinka', 'soncnica', 'sivka', 'kamilica']);
const FRUIT_IDS = new Set(['jagode']);
const HERB_IDS = new Set(['bazilika', 'petersilj', 'drobnjak', 'kopr', 'sivka', 'kapucinka', 'koromac', 'meta', 'timijan', 'origano', 'melisa']);
const SPREADING_IDS = new Set(['kumare', 'bucke', 'buca', 'kapucinka']);

const CATEGORY_WORDS = Object.freeze({
  vegetable: 'veg', zelenjava: 'veg', perime: 'veg',
  herb: 'herb', 'zelišče': 'herb', zelisce: 'herb',
  fruit: 'fruit', sadje: 'fruit',
  flower: 'flower', cvetje: 'flower', lule: 'flower',
});

const isMap = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

/** The primary group of a crop: a user plant's own category word, else by id. */
export function libraryCategory(crop) {
  if (!crop || typeof crop !== 'object') return 'veg';
  if (crop.custom && typeof crop.category === 'string') {
    const word = crop.category.trim().toLowerCase();
    if (hasOwn(CATEGORY_WORDS, word)) return CATEGORY_WORDS[word];
  }
  const id = String(crop.id ?? '');
  if (FLOWER_IDS.has(id)) return 'flower';
  if (FRUIT_IDS.has(id)) return 'fruit';
  if (HERB_IDS.has(id)) return 'herb';
  return 'veg';
}

const positiveCm = (v, fallback) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : fallback);

/** m² one plant takes: sp × rows / 10000 (25 cm when missing, rows = sp), at least 0.0001. */
export function footprint(crop) {
  const sp = positiveCm(crop?.sp, 25);
  const rows = positiveCm(crop?.rows, sp);
  return Math.max(0.0001, (sp * rows) / 10000);
}

/** Plants per m²: max(1, round(1 / footprint)). */
export function cropDensity(crop) {
  return Math.max(1, Math.round(1 / footprint(crop)));
}

/** 'large' (≥ 0.55 m²), 'dense' (≤ 0.035 m²) or ''. */
export function sizeClass(crop) {
  const f = footprint(crop);
  if (f >= 0.55) return 'large';
  if (f <= 0.035) return 'dense';
  return '';
}

/** Depth (default 25 cm) at most 45 cm and a footprint of at most 0.32 m². */
export function potSuitable(crop) {
  const depth = positiveCm(crop?.depth, 25);
  return depth <= 45 && footprint(crop) <= 0.32;
}

export function spreading(crop) {
  return SPREADING_IDS.has(String(crop?.id ?? ''));
}

const monthList = (v) => (Array.isArray(v) ? v.filter((m) => Number.isInteger(m) && m >= 1 && m <= 12) : []);

/**
 * The season of a crop in `month` (1 … 12) for a region whose months are moved by
 * `offset`: the crop's sowing and pre-sowing months are shifted (wrapping), the month
 * itself is not. 'now' when the month is one of them, 'soon' when the next or the one
 * after is (wrapping past December), else 'later'.
 */
export function cropSeason(crop, month, offset = 0) {
  const m = Number.isInteger(month) && month >= 1 && month <= 12 ? month : 1;
  const sowing = new Set([...monthList(crop?.sow), ...monthList(crop?.start)].map((x) => shiftMonth(x, offset)));
  if (sowing.has(m)) return 'now';
  if (sowing.has((m % 12) + 1) || sowing.has(((m + 1) % 12) + 1)) return 'soon';
  return 'later';
}

/** A guided-setup season status ("now", "soon", …) as a library season, or null. */
export function seasonFromStatus(status) {
  if (status === 'now' || status === 'soon') return status;
  return typeof status === 'string' && status ? 'later' : null;
}

// ---------------------------------------------------------------- groups

/**
 * Stored memberships (crop id → extra groups) as a valid map: groups among the four,
 * each once, never the crop's primary group, never an empty list. With `findCrop`,
 * ids it does not know are dropped (only once the whole catalogue is assembled);
 * without it, every id is kept and primary groups are not known.
 */
export function normaliseGroups(raw, findCrop = null) {
  const out = {};
  if (!isMap(raw)) return out;
  for (const [id, list] of Object.entries(raw)) {
    if (!id || !Array.isArray(list)) continue;
    const crop = findCrop ? findCrop(id) : null;
    if (findCrop && !crop) continue;
    const primary = crop ? libraryCategory(crop) : null;
    const groups = GROUPS.filter((g) => g !== primary && list.includes(g));
    if (groups.length) out[id] = groups;
  }
  return out;
}

/** A crop's groups: its primary group first, then its extra ones. */
export function groupsOf(crop, memberships = {}) {
  const primary = libraryCategory(crop);
  const extra = isMap(memberships) && Array.isArray(memberships[crop?.id]) ? memberships[crop.id] : [];
  return [primary, ...GROUPS.filter((g) => g !== primary && extra.includes(g))];
}

/** Memberships with `group` set or unset for a crop (new map); the primary group never changes. */
export function setGroup(memberships, crop, group, on) {
  const next = { ...(isMap(memberships) ? memberships : {}) };
  if (!crop || !GROUPS.includes(group) || group === libraryCategory(crop)) return next;
  const have = new Set(Array.isArray(next[crop.id]) ? next[crop.id] : []);
  if (on) have.add(group);
  else have.delete(group);
  const list = GROUPS.filter((g) => have.has(g) && g !== libraryCategory(crop));
  if (list.length) next[crop.id] = list;
  else delete next[crop.id];
  return next;
}

// ---------------------------------------------------------------- the stored records

export const LIBRARY_DEFAULTS = Object.freeze({ filter: 'all', view: 'cards', relations: true, favorites: {}, recent: [] });
export const UI_DEFAULTS = Object.freeze({ modalSearch: '', modalFilter: 'all', guidedSearch: '', guidedFilter: 'all' });

const oneOf = (v, list, fallback) => (list.includes(v) ? v : fallback);
const shortText = (v) => (typeof v === 'string' ? v.slice(0, 200) : '');

/** `brinel_v1102_visual_library` repaired: unknown values give the defaults. */
export function normaliseLibraryRecord(raw) {
  const r = isMap(raw) ? raw : {};
  const favorites = {};
  if (isMap(r.favorites)) for (const [id, on] of Object.entries(r.favorites)) if (id && on === true) favorites[id] = true;
  const recent = [];
  if (Array.isArray(r.recent)) {
    for (const id of r.recent) if (typeof id === 'string' && id && !recent.includes(id) && recent.length < RECENT_MAX) recent.push(id);
  }
  return {
    filter: oneOf(r.filter, CARD_FILTERS, 'all'),
    view: oneOf(r.view, VIEWS, 'cards'),
    relations: typeof r.relations === 'boolean' ? r.relations : true,
    favorites,
    recent,
  };
}

/** `brinel_v1103_hybrid_library` repaired. */
export function normaliseModeRecord(raw) {
  return { mode: oneOf(isMap(raw) ? raw.mode : null, MODES, 'classic') };
}

/** `brinel_v11014_library_ui` repaired. */
export function normaliseUiRecord(raw) {
  const r = isMap(raw) ? raw : {};
  return {
    modalSearch: shortText(r.modalSearch),
    modalFilter: oneOf(r.modalFilter, DIALOG_FILTERS, 'all'),
    guidedSearch: shortText(r.guidedSearch),
    guidedFilter: oneOf(r.guidedFilter, DIALOG_FILTERS, 'all'),
  };
}

/** The recent list with `id` moved to the front, at most RECENT_MAX long. */
export function markRecent(recent, id) {
  const list = Array.isArray(recent) ? recent.filter((x) => x !== id) : [];
  return [id, ...list].slice(0, RECENT_MAX);
}

// ---------------------------------------------------------------- what a list shows

/** The search rule of the plant card: the translated or the Slovenian name contains the text. */
export function matchesSearch(crop, query, name) {
  const q = foldText(query).trim();
  if (!q) return true;
  return foldText(name).includes(q) || foldText(crop?.n).includes(q);
}

/**
 * Whether a crop passes a filter. ctx: { season(crop) → 'now'|'soon'|'later',
 * memberships, favorites, recent, selected (crop id → count) }.
 */
export function passesFilter(crop, filter, ctx) {
  switch (filter) {
    case 'now': return ctx.season(crop) === 'now';
    case 'veg': case 'herb': case 'fruit': case 'flower': return groupsOf(crop, ctx.memberships).includes(filter);
    case 'pot': return potSuitable(crop);
    case 'spread': return spreading(crop);
    case 'fav': return Boolean(ctx.favorites && ctx.favorites[crop.id] === true);
    case 'recent': return Array.isArray(ctx.recent) && ctx.recent.includes(crop.id);
    case 'selected': return Boolean(ctx.selected && hasOwn(ctx.selected, crop.id));
    default: return true;
  }
}

const SEASON_RANK = { now: 0, soon: 1, later: 2 };

/**
 * The crops a list shows, in order: those that pass the search and the filter; with
 * the recent filter in the order of the recent list, otherwise by season (now, soon,
 * later) and then by name (compare(a, b) of the two names).
 * ctx as passesFilter, plus name(crop) and compare.
 */
export function visibleCrops(crops, { query = '', filter = 'all', ...ctx }) {
  const list = (Array.isArray(crops) ? crops : []).filter((c) => matchesSearch(c, query, ctx.name(c)) && passesFilter(c, filter, ctx));
  if (filter === 'recent') {
    const pos = new Map((ctx.recent || []).map((id, i) => [id, i]));
    return list.sort((a, b) => pos.get(a.id) - pos.get(b.id));
  }
  const cmp = ctx.compare || ((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  const keyed = list.map((c) => ({ c, s: SEASON_RANK[ctx.season(c)] ?? 2, n: ctx.name(c) }));
  keyed.sort((a, b) => a.s - b.s || cmp(a.n, b.n));
  return keyed.map((k) => k.c);
}

// ---------------------------------------------------------------- relations

/**
 * A crop's relation to the crops already chosen: 'warn' when it forms an avoid pair
 * with one of them (either side names the other), else 'good' when one of them is its
 * companion or it is theirs, else null. The crop itself among the chosen counts not.
 * relIds(crop, 'companion' | 'avoid') → crop ids; findCrop(id) → record.
 */
export function relationOf(crop, chosenIds, { relIds, findCrop }) {
  const others = (Array.isArray(chosenIds) ? chosenIds : []).filter((id) => id !== crop.id);
  if (!others.length) return null;
  const set = new Set(others);
  const names = (c, f) => new Set(relIds(c, f));
  const avoidMine = names(crop, 'avoid');
  for (const id of others) {
    const other = findCrop(id);
    if (avoidMine.has(id) || (other && names(other, 'avoid').has(crop.id))) return 'warn';
  }
  for (const id of relIds(crop, 'companion')) if (set.has(id)) return 'good';
  for (const id of others) {
    const other = findCrop(id);
    if (other && names(other, 'companion').has(crop.id)) return 'good';
  }
  return null;
}

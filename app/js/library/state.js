// The plant library's live state: its stored records (filter, view, relations,
// favourites, recent, groups), the reading of the season and the operations the
// views call. Every change is stored at once and announced through
// `libraryChanged`, which the views redraw on (coalesced to one frame).
//
// Library groups live in two places: their own record and the plan document's
// `cropLibraryGroups`; the document's copy, when present, wins at start-up.
// Memberships of crops the catalogue does not know are kept aside, written back
// as they were, and never shown.

import { createHook } from '../core/hooks.js';
import { currentLang, dateLocale } from '../core/lang.js';
import { setRelationsVisible } from '../core/relations.js';
import { showToast } from '../core/toast.js';
import { requestSave } from '../core/document.js';
import { findCrop, cropNameRaw, CROPS } from '../catalogue/index.js';
import { getCurrentRegion } from '../location/feature.js';
import {
  CARD_FILTERS, VIEWS, normaliseGroups, setGroup as withGroup, markRecent as withRecent, cropSeason, visibleCrops as pick,
  seasonFromStatus, MODES,
} from './model.js';
import { readRecord, writeRecord } from './library-store.js';
import { LIBRARY_TEXT } from './messages.js';

// (what) => void after any change of the library's state; what: 'library' | 'groups' | 'ui'.
export const libraryChanged = createHook('libraryChanged');
// (record) => void for every change of the garden the library made (library/activity.js
// records); the activity log listens here.
export const libraryActivity = createHook('libraryActivity');

let rec = readRecord('library');
let groups = {}; // known crops only
let strayGroups = {}; // memberships of crops the catalogue does not know
let groupsFromDoc = false;

export function libraryRecord() {
  return rec;
}

function storeLibrary() {
  writeRecord('library', rec);
  libraryChanged.run('library');
}

// ---------------------------------------------------------------- start-up

/** The stored memberships (document copy first) split into known and unknown crops. */
export function takeGroups(raw) {
  const all = normaliseGroups(raw);
  groups = normaliseGroups(all, findCrop);
  strayGroups = Object.fromEntries(Object.entries(all).filter(([id]) => !findCrop(id)));
}

/** Applies the plan document's `cropLibraryGroups`; without it, the separate record's. */
export function applyDocGroups(value) {
  groupsFromDoc = value !== undefined && value !== null;
  takeGroups(groupsFromDoc ? value : readRecord('groups'));
}

/** What the document stores: every membership, unknown crops' too; nothing when there are none. */
export function gatherGroups() {
  const all = { ...strayGroups, ...groups };
  return Object.keys(all).length || groupsFromDoc ? all : undefined;
}

/** After the catalogue is complete: the relations flag follows the stored switch. */
export function startLibraryState() {
  setRelationsVisible(rec.relations);
}

// ---------------------------------------------------------------- card list settings

export function setFilter(filter) {
  if (!CARD_FILTERS.includes(filter) || rec.filter === filter) return false;
  rec = { ...rec, filter };
  storeLibrary();
  return true;
}

export function setView(view) {
  if (!VIEWS.includes(view) || rec.view === view) return false;
  rec = { ...rec, view };
  storeLibrary();
  return true;
}

export function toggleRelations() {
  rec = { ...rec, relations: !rec.relations };
  setRelationsVisible(rec.relations);
  storeLibrary();
  showToast(LIBRARY_TEXT.t(rec.relations ? 'relationsOn' : 'relationsOff'), 'ok');
  return rec.relations;
}

export function isFavourite(id) {
  return rec.favorites[id] === true;
}

export function toggleFavourite(id) {
  if (!findCrop(id)) return false;
  const favorites = { ...rec.favorites };
  if (favorites[id]) delete favorites[id];
  else favorites[id] = true;
  rec = { ...rec, favorites };
  storeLibrary();
  return true;
}

export function markRecent(id) {
  if (!findCrop(id)) return;
  rec = { ...rec, recent: withRecent(rec.recent, id) };
  storeLibrary();
}

// ---------------------------------------------------------------- groups

export function memberships() {
  return groups;
}

/** Sets or unsets an extra group of a crop; stores the record and the plan document. */
export function setGroup(id, group, on) {
  const crop = findCrop(id);
  if (!crop) return false;
  const next = withGroup(groups, crop, group, on);
  if (JSON.stringify(next) === JSON.stringify(groups)) return false;
  groups = next;
  groupsFromDoc = true;
  writeRecord('groups', gatherGroups());
  requestSave();
  libraryChanged.run('groups');
  return true;
}

// ---------------------------------------------------------------- season and lists

/** The month the card list's season tags refer to, and the region's month offset. */
export function seasonContext(now = new Date()) {
  const region = getCurrentRegion?.();
  const off = region && Number.isFinite(region.off) ? region.off : 0;
  return { month: now.getMonth() + 1, off };
}

const collators = new Map();
/** Name comparison in the interface language's collation. */
export function nameCompare(lang = currentLang()) {
  if (!collators.has(lang)) collators.set(lang, new Intl.Collator(dateLocale(lang)).compare);
  return collators.get(lang);
}

/** The card list's crops for a search text, in order. */
export function cardListCrops(query, { lang = currentLang(), selected = {}, now } = {}) {
  const { month, off } = seasonContext(now);
  const seasons = new Map();
  const season = (c) => {
    if (!seasons.has(c.id)) seasons.set(c.id, cropSeason(c, month, off));
    return seasons.get(c.id);
  };
  const list = pick(CROPS, {
    query, filter: rec.filter, season, memberships: groups, favorites: rec.favorites, recent: rec.recent, selected,
    name: (c) => cropNameRaw(c, lang), compare: nameCompare(lang),
  });
  return { list, season };
}

// ---------------------------------------------------------------- the dialog's record

let ui = readRecord('ui');

export function uiRecord() {
  return ui;
}

/** Changes the dialog's (or guided section's) search or filter and stores the record. */
export function setUi(patch) {
  ui = { ...ui, ...patch };
  writeRecord('ui', ui);
}

// ---------------------------------------------------------------- plug point: season status

let statusSource = null;

/**
 * The guided setup's season status of a crop (its own rule, "now" / "soon" / …),
 * used by the dialog and the guided section when present: fn(crop) → status text.
 */
export function setSeasonStatusSource(fn) {
  statusSource = typeof fn === 'function' ? fn : null;
}

export function seasonStatusSource() {
  if (!statusSource) return null;
  return (c) => {
    try {
      return seasonFromStatus(statusSource(c));
    } catch {
      return null;
    }
  };
}

// ---------------------------------------------------------------- adding mode of the card list

let mode = readRecord('mode');

export function addingMode() {
  return mode.mode;
}

/** 'classic' or 'quick'; stored; the page marks quick mode (a crosshair on the card pictures). */
export function setMode(next) {
  if (!MODES.includes(next) || mode.mode === next) return false;
  mode = { mode: next };
  writeRecord('mode', mode);
  libraryChanged.run('library');
  return true;
}

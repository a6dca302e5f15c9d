// The garden twin of the page: the engine (twin-engine.js) over the future
// store's profile record and the current plan, and the operations other parts
// of the program call. After every stored change of the entries the window
// event "brinel:twin-changed" is fired (no detail).
//
//   startTwin()                            loads the store (once)
//   fxRecordTwinEvent(payload)             → {ok, entry, state} or {ok: false, code, max?}
//   fxRecordTwinBatch(payloads, label)     all or nothing → {ok, count, entries} or the
//                                          failure with batchIndex
//   fxRecordPlantingEvents(payload)        → number of plants recorded (0: nothing)
//   recordPlantings(payload)               the same with the whole result {ok, count, code}
//   fxValidateTwinEvent(entry, ignoreId)   → {ok, code, max, state, projected}
//   fxValidationMessage(result, lang)      → text
//   fxTwinStateForAreaCrop(key, crop, ignoreId), fxTwinStatusForPlant(key, crop, slot),
//   fxTwinHistoryForAreaCrop(key, crop, slot), fxTwinActualForCrop(crop),
//   fxTwinLocationsForCrop(crop), fxTwinConsistencyIssues()
//   fxUndoTwinChange()                     → {ok, code?}; a linked plan change is handed to
//                                          the restorer set with setLinkedRestorer(fn)
//   removeActionEntries(actionId)          the entries of one action go (its plan edit was undone)
//   twin()                                 the engine (read access for the views)
//   planFiguresNow()                       planned counts of the current plan
//   areaLabelOf(key, lang)                 an area's label ('' when the plan has none)
//   failureText(result, lang)              the text of any failed result
//
// A failed write changes nothing and returns {ok: false, code: 'storage_full'}.

import { lastPlan } from '../core/state.js';
import { currentLang } from '../core/lang.js';
import { storageFullText } from '../core/storage-status.js';
import { findCrop } from '../catalogue/index.js';
import { areaLabel } from '../planner/areas/model.js';
import { getSelected, containerKeysRenamed } from '../planner/state.js';
import { createTwin } from './twin-engine.js';
import { planFigures } from './twin-model.js';
import { loadFutureStore, futureRecord, updateSection, futureProfileId } from './future-store.js';
import { activeProfileId, guidedTarget } from './sources.js';
import { TWIN_TEXT } from './messages.js';

export const TWIN_CHANGED = 'brinel:twin-changed';

let engine = null;
let figuresFor = null;
let figures = null;
let linkedRestorer = null;

function groundBedCount(layout) {
  return (layout?.containers || []).filter((c) => c && c.grid).length;
}

/** Planned counts of the current plan (recomputed only when the plan changed). */
export function planFiguresNow(lang = currentLang()) {
  const layout = lastPlan?.layout || null;
  const id = `${lang}`;
  if (!figures || figuresFor?.layout !== layout || figuresFor?.id !== id) {
    const n = groundBedCount(layout);
    figures = planFigures(layout, (rec) => areaLabel(rec, lang, n));
    figuresFor = { layout, id };
  }
  return figures;
}

export function areaLabelOf(key, lang = currentLang()) {
  if (!key) return '';
  const f = planFiguresNow(lang);
  if (f.labels.has(key)) return f.labels.get(key);
  if (key.startsWith('retired-')) return `${TWIN_TEXT.t('retired_area', lang)} (${key.replace(/^retired-[0-9a-z]+-/, '')})`;
  return key;
}

function fireChanged() {
  try {
    globalThis.dispatchEvent?.(new Event(TWIN_CHANGED));
  } catch (err) {
    console.error('[twin] change event failed', err);
  }
}

export function startTwin() {
  if (engine) return engine;
  loadFutureStore({ profileId: activeProfileId() });
  engine = createTwin({
    record: futureRecord(),
    save: (rec) => updateSection('twin', rec.twin),
    plan: () => ({ figures: planFiguresNow(), selected: getSelected(), target: guidedTarget }),
    knownCrop: (id) => !!findCrop(id),
    changed: fireChanged,
  });
  containerKeysRenamed.add((change) => {
    const r = engine.moveKeys(change);
    if (!r.ok) console.error('[twin] entries not moved with their areas', r);
  });
  return engine;
}

export function twin() {
  return engine || startTwin();
}

export function twinProfileId() {
  return futureProfileId();
}

// ---------------------------------------------------------------- recording

export const fxRecordTwinEvent = (payload) => twin().commit(payload);
export const fxRecordTwinBatch = (payloads, label) => twin().batch(payloads, label);
export const recordPlantings = (payload) => twin().plantings(payload);
export const fxRecordPlantingEvents = (payload) => {
  const r = recordPlantings(payload);
  return r.ok ? r.count : 0;
};
export const fxValidateTwinEvent = (entry, ignoreId = '') => twin().validate(entry, ignoreId);
export const fxTwinStateForAreaCrop = (key, crop, ignoreId = '') => twin().stateFor(key, crop, ignoreId);
export const fxTwinStatusForPlant = (key, crop, slot) => twin().statusForPlant(key, crop, slot);
export const fxTwinHistoryForAreaCrop = (key, crop, slot) => twin().historyFor(key, crop, slot);
export const fxTwinActualForCrop = (crop) => twin().actualFor(crop);
export const fxTwinLocationsForCrop = (crop) => twin().locationsFor(crop);
export const fxTwinConsistencyIssues = () => twin().consistencyIssues();
export const removeActionEntries = (id) => twin().removeAction(id);

/** fn(linked) restores the plan edit a planting was recorded with, when it still can. */
export function setLinkedRestorer(fn) {
  linkedRestorer = typeof fn === 'function' ? fn : null;
}

export function fxUndoTwinChange() {
  return twin().undo((linked) => linkedRestorer?.(linked));
}

// ---------------------------------------------------------------- texts

export function fxValidationMessage(result, lang = currentLang()) {
  if (!result || result.ok) return '';
  const code = result.code || 'save_failed';
  if (code === 'storage_full') return storageFullText(lang);
  const known = TWIN_TEXT.t(code, lang);
  if (known === code) return TWIN_TEXT.t('save_failed', lang);
  return TWIN_TEXT.tf(code, { max: result.max ?? 0 }, lang);
}

export const failureText = fxValidationMessage;

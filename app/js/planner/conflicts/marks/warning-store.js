// The store of accepted warnings and growth-over-the-edge marks
// (brinel_v1100_warning_state; shape in stored.js).
//
//   isIgnored(area, type) / setIgnored(area, type, on)
//   externalMark(area, cropId) → true | false | undefined (undecided)
//   setExternal(area, cropId, on)      the user's decision, kept either way
//   clearExternal(area, cropId)        forgotten (the crop left the area)
//   fillExternal(marks)                season-context marks for undecided keys only
//   renameAreas({renames, removed})    marks follow renumbered areas

import { createStoredRecord } from './store-common.js';
import {
  WARNING_KEY, parseWarningState, emptyWarningState, renameWarningState,
} from './stored.js';

const store = createStoredRecord(WARNING_KEY, parseWarningState, emptyWarningState);

export const warningStore = store;

export function isIgnored(area, type) {
  return Object.prototype.hasOwnProperty.call(store.get().ignored, `${area}|${type}`);
}

export function setIgnored(area, type, on, now = Date.now()) {
  return store.update((s) => {
    const ignored = { ...s.ignored };
    if (on) ignored[`${area}|${type}`] = { at: now };
    else delete ignored[`${area}|${type}`];
    return { ...s, ignored };
  });
}

export function externalMark(area, cropId) {
  const v = store.get().external[`${area}|${cropId}`];
  return typeof v === 'boolean' ? v : undefined;
}

/** {"area|crop": true} of every area and crop allowed to grow over the edge. */
export function externalOn() {
  return store.get().external;
}

export function setExternal(area, cropId, on) {
  return store.update((s) => ({ ...s, external: { ...s.external, [`${area}|${cropId}`]: !!on } }));
}

export function clearExternal(area, cropId) {
  if (externalMark(area, cropId) === undefined) return { ok: true };
  return store.update((s) => {
    const external = { ...s.external };
    delete external[`${area}|${cropId}`];
    return { ...s, external };
  });
}

export function fillExternal(marks) {
  const fresh = Object.keys(marks || {}).filter((k) => !Object.prototype.hasOwnProperty.call(store.get().external, k));
  if (!fresh.length) return false;
  store.update((s) => {
    const external = { ...s.external };
    for (const k of fresh) external[k] = true;
    return { ...s, external };
  });
  return true;
}

export function renameAreas(change) {
  const s = store.get();
  const next = renameWarningState(s, change);
  if (JSON.stringify(next) === JSON.stringify(s)) return false;
  store.update(() => next);
  return true;
}

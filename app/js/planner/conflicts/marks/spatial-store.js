// The store of accepted pairs, the running manual separation and the pending move
// (brinel_v1101_spatial_conflicts; shape in stored.js).
//
//   isPairIgnored(area, a, b) / setPairIgnored(area, a, b, on)
//   editing() / setEditing(rec | null)
//   pendingMove() / setPendingMove(rec | null)
//   renameAreas({renames, removed})

import { createStoredRecord } from './store-common.js';
import {
  SPATIAL_KEY, parseSpatialState, emptySpatialState, renameSpatialState,
} from './stored.js';
import { pairKey } from '../analysis.js';

const store = createStoredRecord(SPATIAL_KEY, parseSpatialState, emptySpatialState);

export const spatialStore = store;

export function isPairIgnored(area, a, b) {
  return Object.prototype.hasOwnProperty.call(store.get().ignoredPairs, `${area}|${pairKey(a, b)}`);
}

export function setPairIgnored(area, a, b, on, now = Date.now()) {
  return store.update((s) => {
    const ignoredPairs = { ...s.ignoredPairs };
    if (on) ignoredPairs[`${area}|${pairKey(a, b)}`] = { at: now };
    else delete ignoredPairs[`${area}|${pairKey(a, b)}`];
    return { ...s, ignoredPairs };
  });
}

export function editing() {
  return store.get().editing;
}

export function setEditing(rec) {
  return store.update((s) => ({ ...s, editing: rec || null }));
}

export function pendingMove() {
  return store.get().pendingMove;
}

export function setPendingMove(rec) {
  if (!rec && !store.get().pendingMove) return { ok: true };
  return store.update((s) => ({ ...s, pendingMove: rec || null }));
}

export function renameAreas(change) {
  const s = store.get();
  const next = renameSpatialState(s, change);
  if (JSON.stringify(next) === JSON.stringify(s)) return false;
  store.update(() => next);
  return true;
}

// What the garden twin reads from records other features own. Each is one
// small function so that it can be pointed at its owner's module later.
//
//   activeProfileId()        the active garden profile ("main" when none)
//   plannedSeries()          the planned succession series, repaired
//   setGuidedTargetSource(fn) / guidedTarget(cropId)
//                            the garden-wide target a guided workflow sets for a
//                            crop (a number ≥ 0), or null; none until one is set

import { advancedStore } from '../garden/advanced-store.js';
import { activeProfileId as openProfileId } from '../pro/profile-store.js';
import { normalizeSeries } from './twin-model.js';
import { DEFAULT_PROFILE } from './future-model.js';

export { PROFILES_KEY } from '../pro/profile-store.js';

/** The open garden's profile id (the profile store's owner decides; "main" by default). */
export function activeProfileId() {
  const id = openProfileId();
  return typeof id === 'string' && id && id.length <= 120 ? id : DEFAULT_PROFILE;
}

/** The succession series of the garden tabs' store (read there, repaired once). */
export function plannedSeries() {
  const list = advancedStore.get().succession;
  return (Array.isArray(list) ? list : []).map(normalizeSeries).filter(Boolean);
}

let targetSource = null;

/** fn(cropId) → number ≥ 0 or null: the guided workflow's target (null: none). */
export function setGuidedTargetSource(fn) {
  targetSource = typeof fn === 'function' ? fn : null;
}

export function guidedTarget(cropId) {
  if (!targetSource) return null;
  try {
    const v = targetSource(cropId);
    return typeof v === 'number' && Number.isFinite(v) && v >= 0 ? v : null;
  } catch (err) {
    console.error('[twin] guided target not readable', err);
    return null;
  }
}

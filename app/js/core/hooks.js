// Named hooks: the explicit extension points features plug into instead of
// wrapping each other's functions. Every listener runs guarded: a failure is
// logged and never stops the operation that fired the hook or other listeners.

import { reportError } from './errors.js';

// A hook with listeners in registration order. add() returns a remover.
export function createHook(name) {
  const listeners = [];
  return {
    name,
    add(fn) {
      if (typeof fn !== 'function') throw new TypeError(`${name}: listener must be a function`);
      listeners.push(fn);
      return () => {
        const i = listeners.indexOf(fn);
        if (i >= 0) listeners.splice(i, 1);
      };
    },
    run(...args) {
      for (const fn of [...listeners]) {
        try {
          fn(...args);
        } catch (err) {
          reportError(name, err);
        }
      }
    },
    get size() {
      return listeners.length;
    },
  };
}

// After every language application, after the base relabel and before the
// plan views are redrawn: (lang) => void.
export const languageApplied = createHook('languageApplied');
// After each computation of the plan, before it is drawn: (lastPlan) => void.
export const planComputed = createHook('planComputed');
// After switchTab has shown a panel: (tabId) => void.
export const tabShown = createHook('tabShown');
// After the site plan designer has been drawn: () => void.
export const designRendered = createHook('designRendered');
// After each committed change of the site plan (zones, objects, plot, link, zone
// contents), once it was saved: ({ reason }) => void.
export const sitePlanChanged = createHook('sitePlanChanged');
// After every field of a loaded (or empty-start) document has been applied,
// still while restoring: ({ doc, raw, loaded }) => void.
export const documentLoaded = createHook('documentLoaded');
// The plant side of the plan was emptied ("clear plants"): every feature that
// shows the plan drops what it drew from it. () => void.
export const planCleared = createHook('planCleared');
// Before the clear question is asked (the "Before clearing" restore point):
// (request) => void; a listener that could not keep the garden sets request.stop.
export const beforeClear = createHook('beforeClear');
// Before a whole garden is written over the running one (pending saves are
// flushed here): () => void.
export const beforeGardenReplaced = createHook('beforeGardenReplaced');
// After a whole garden was written and further saves were blocked; what the
// session kept about the old garden (the edit history) goes: () => void.
export const gardenReplaced = createHook('gardenReplaced');
// A whole garden was restored, imported or reset from the restore-point and backup
// feature, just before the page reloads (the activity log records it):
// ({ kind: 'restore' | 'import' | 'reset' | 'switch', detail }) => void.
export const gardenHistoryEvent = createHook('gardenHistoryEvent');

// After a reset of the planting side was applied and saved (the activity log
// records it): ({ kind: 'all' | 'ground' | 'raised' | 'pots' | 'plants', saved }) => void.
export const plannerResetDone = createHook('plannerResetDone');
// Before the planner action prepares the overview: (request) => void. A listener
// that takes the action over (a configuration dialog that is open advances
// itself instead) sets request.handled = true; nothing else runs then.
export const plannerRunRequested = createHook('plannerRunRequested');

// After-save hooks in their fixed order, whatever order features register in.
// manualDraftTouch runs only after a successful write; the others after every
// save attempt. Each gets { ok, doc, text, previousText, result }.
export const AFTER_SAVE_ORDER = Object.freeze([
  'manualDraftTouch', // manual configuration draft marked as touched
  'restorePointGuard', // the document stored before this save offered as a restore point
  'activityLog', // activity recorder schedules a scan of the new state
  'quickPlantUndo', // plant library quick-plant undo snapshot
  'configurationSync', // active garden configuration re-synchronised
]);

const afterSave = new Map(AFTER_SAVE_ORDER.map((slot) => [slot, []]));

export function registerAfterSave(slot, fn) {
  const list = afterSave.get(slot);
  if (!list) throw new Error(`unknown after-save slot: ${slot}`);
  if (typeof fn !== 'function') throw new TypeError('after-save hook must be a function');
  list.push(fn);
  return () => {
    const i = list.indexOf(fn);
    if (i >= 0) list.splice(i, 1);
  };
}

// Runs the given slots (default: all) in the fixed order.
export function runAfterSave(ctx, slots = AFTER_SAVE_ORDER) {
  for (const slot of AFTER_SAVE_ORDER) {
    if (!slots.includes(slot)) continue;
    for (const fn of [...afterSave.get(slot)]) {
      try {
        fn(ctx);
      } catch (err) {
        reportError(`afterSave:${slot}`, err);
      }
    }
  }
}

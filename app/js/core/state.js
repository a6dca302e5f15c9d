// Shell state shared by every feature (live bindings).
//
//   suppressUpdates  true only while start-up restores the plan document:
//                    nothing saves, and storage writes wait (whenRestored)
//   lastPlan         { inp, layout } of the last computation, or null; never stored

import { reportError } from './errors.js';

export let suppressUpdates = false;
export let lastPlan = null;

export function setLastPlan(plan) {
  lastPlan = plan || null;
  return lastPlan;
}

const deferred = [];

// Runs fn now, or right after the restore when one is in progress. Used for
// storage writes that loading implies (remembered language, template copy).
export function whenRestored(fn) {
  if (suppressUpdates) deferred.push(fn);
  else fn();
}

export function beginRestore() {
  suppressUpdates = true;
}

export function finishRestore() {
  suppressUpdates = false;
  for (const fn of deferred.splice(0)) {
    try {
      fn();
    } catch (err) {
      reportError('whenRestored', err);
    }
  }
}

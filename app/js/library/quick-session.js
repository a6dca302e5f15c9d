// The step stack of a quick-planting session. Pure.
//
// The stack starts with the state when the session was armed (its base); every
// save while the session runs offers a snapshot, which is pushed when it differs
// from the top. Beyond `limit` entries the oldest step after the base goes, so
// the stack holds the base and the limit − 1 most recent steps. undo() drops the
// top and returns the new top, the state to restore.
//
// Snapshots are compared by `keyOf(snapshot)` (default: their JSON).

export const QUICK_LIMIT = 60;

export function createStepStack({ limit = QUICK_LIMIT, keyOf = (s) => JSON.stringify(s) } = {}) {
  const steps = []; // { snap, key }
  return {
    /** Starts afresh with the base snapshot. */
    reset(base) {
      steps.length = 0;
      steps.push({ snap: base, key: keyOf(base) });
    },
    /** Pushes a snapshot unless it equals the top; → whether it was pushed. */
    push(snap) {
      const key = keyOf(snap);
      if (steps.length && steps[steps.length - 1].key === key) return false;
      steps.push({ snap, key });
      if (steps.length > limit) steps.splice(1, 1);
      return true;
    },
    /** Drops the top step; → the new top snapshot, or null when only the base is left. */
    undo() {
      if (steps.length <= 1) return null;
      steps.pop();
      return steps[steps.length - 1].snap;
    },
    /** Steps after the base (the panel's "changes"). */
    get changes() {
      return Math.max(0, steps.length - 1);
    },
    get size() {
      return steps.length;
    },
    top() {
      return steps.length ? steps[steps.length - 1].snap : null;
    },
  };
}

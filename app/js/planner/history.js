// The edit history of the planner: what an edit changed, kept as snapshots of
// exactly the records it touched, so the edit can be undone and redone. Pure:
// it works on a plain state object whose fields are maps of records
// (state[field][key]) or whole values (state[field]).
//
// An address names one record: {field, key} (key omitted: the whole field). An
// edit declares the addresses it may change; the history captures them before
// and after the edit, and an edit that changed none of them is not recorded.
//
//   captureRecords(state, addresses)     → snapshots [{field, key, had, value}]
//   restoreRecords(state, snaps, {reverse})
//   sameRecords(a, b)                    → the snapshots hold equal values
//   createHistory({limit})               the undo and redo stacks:
//     record({before, after, ...})         a new step (the redo stack empties)
//     undo() / redo()                      → the step to restore (before / after),
//                                          or null
//     peek()                               the step undo() would restore, or null
//     canUndo() / canRedo() / clear() / size()
//
// A step's `before` is restored in reverse order of capture and its `after` in
// order: when a step holds both a whole field and one of its records, the
// earliest capture of the record wins on undo and the latest on redo. Several
// edits made as one (a brush stroke) are one step: their caller captures each
// address once before the first edit and once after the last.

/** Steps kept at most; older ones are forgotten. */
export const HISTORY_LIMIT = 100;

const hasOwn = (o, k) => o !== null && typeof o === 'object' && Object.prototype.hasOwnProperty.call(o, k);

function clone(v) {
  return v === undefined ? undefined : JSON.parse(JSON.stringify(v));
}

function addressId(a) {
  return a.key === undefined || a.key === null ? `${a.field}` : `${a.field}\u0000${a.key}`;
}

/** Snapshots of the records at `addresses` (deep copies; absent records marked as such). */
export function captureRecords(state, addresses) {
  const out = [];
  const seen = new Set();
  for (const a of Array.isArray(addresses) ? addresses : []) {
    if (!a || typeof a.field !== 'string') continue;
    const id = addressId(a);
    if (seen.has(id)) continue;
    seen.add(id);
    const whole = a.key === undefined || a.key === null;
    if (whole) {
      out.push({ field: a.field, had: hasOwn(state, a.field), value: clone(state[a.field]) });
    } else {
      const map = state[a.field];
      const had = hasOwn(map, a.key);
      out.push({ field: a.field, key: String(a.key), had, value: had ? clone(map[a.key]) : undefined });
    }
  }
  return out;
}

/** Writes snapshots back into the state (deep copies, so the history keeps its own). */
export function restoreRecords(state, snaps, { reverse = false } = {}) {
  const list = Array.isArray(snaps) ? snaps : [];
  for (const s of reverse ? [...list].reverse() : list) {
    if (s.key === undefined) {
      if (s.had) state[s.field] = clone(s.value);
      else delete state[s.field];
      continue;
    }
    let map = state[s.field];
    if (!map || typeof map !== 'object') {
      if (!s.had) continue;
      map = state[s.field] = {};
    }
    if (s.had) map[s.key] = clone(s.value);
    else delete map[s.key];
  }
  return state;
}

/** True when two snapshot lists hold the same records with the same values. */
export function sameRecords(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

/**
 * The undo and redo stacks. A step is whatever the caller records ({before,
 * after} snapshots and its own fields such as the edit's type).
 */
export function createHistory({ limit = HISTORY_LIMIT } = {}) {
  const max = Math.max(1, Math.floor(Number(limit)) || HISTORY_LIMIT);
  let past = [];
  let future = [];
  return {
    /** Records a step (a copy of it); the oldest goes beyond the limit. Returns the step. */
    record(step) {
      future = [];
      const entry = { ...step, before: [...step.before], after: [...step.after] };
      past.push(entry);
      if (past.length > max) past = past.slice(past.length - max);
      return entry;
    },
    undo() {
      const step = past.pop();
      if (!step) return null;
      future.push(step);
      return step;
    },
    redo() {
      const step = future.pop();
      if (!step) return null;
      past.push(step);
      return step;
    },
    /** The step undo() would restore, or null (not removed). */
    peek: () => past[past.length - 1] || null,
    canUndo: () => past.length > 0,
    canRedo: () => future.length > 0,
    size: () => ({ undo: past.length, redo: future.length }),
    clear() {
      past = [];
      future = [];
    },
  };
}

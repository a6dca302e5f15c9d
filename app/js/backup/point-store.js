// The one owner of the restore-point list ("brinel_restore_points_v170").
//
//   takePoint({ gardenText, reason, kind, force })
//        → { ok: true, point, lost: { advanced, future } }
//          or { ok: false, why: 'empty' | 'gap' | 'same' | 'quota' | 'error', error }
//        lost names the stored records the point had to leave out for size
//   listPoints()          the repaired points, newest first (copies of nothing:
//                         treat them as read-only)
//   deletePoint(id)       → store result
//   dropAutomaticPoints() → true when automatic points were removed (room freed
//                           for the plan document)
//   lastPointTime()       time of the last point stored since start (0: none)
//
// The list is read once and kept as one JSON text per entry, so adding a point
// joins texts instead of writing every garden out again. Without `force`, a point
// less than SNAP_MIN_GAP_MS after the last one is not taken (checked before any
// copying or hashing), nor one whose fingerprint equals the newest point's, and the
// list stays within AUTO_POINTS_BUDGET when an automatic point joins it.

import { readText, writeText, removeKey } from '../core/store.js';
import { isPlainObject, parseJSONText } from '../core/helpers.js';
import {
  POINTS_KEY, SNAP_MIN_GAP_MS, AUTO_KIND, AUTO_POINTS_BUDGET, composePoint, readPointList, keepCandidates, listText, fingerprint,
} from './points.js';

export { POINTS_KEY };

let entries = null; // [{ head: { id, kind, hash, ... }, text, point }]
let lastTime = 0;
// Where the stored records of the other stores are read from (set by the feature).
let sources = { advancedKey: null, futureKey: null, profileId: () => 'main' };

export function setPointSources(next) {
  sources = { ...sources, ...next };
}

function load() {
  if (entries) return entries;
  const r = readText(POINTS_KEY);
  const points = r.ok ? readPointList(r.value) : [];
  entries = points.map((point) => ({ head: point, point, text: null }));
  return entries;
}

const textOf = (e) => {
  if (e.text === null) e.text = JSON.stringify(e.point);
  return e.text;
};

const pointOf = (e) => {
  if (!e.point) {
    try {
      e.point = parseJSONText(e.text);
    } catch {
      e.point = null;
    }
  }
  return e.point;
};

// Texts known to be JSON objects: the last one checked per store key, and the
// last document this session wrote (its save produced it with JSON.stringify), so
// the usual point parses nothing a second time.
const checked = new Map();
let lastWritten = null;

function isObjectText(text) {
  try {
    return isPlainObject(parseJSONText(text));
  } catch {
    return false;
  }
}

/** The JSON text of a stored record when it is a readable object, else null. */
function storedObjectText(key) {
  if (!key) return null;
  const r = readText(key);
  if (!r.ok || typeof r.value !== 'string') return null;
  if (checked.get(key) === r.value) return r.value;
  if (!isObjectText(r.value)) return null;
  const text = r.value.replace(/^\uFEFF/, '');
  checked.set(key, text);
  return text;
}

function write(list) {
  if (!list.length) return removeKey(POINTS_KEY);
  return writeText(POINTS_KEY, listText(list.map(textOf)));
}

export function takePoint({ gardenText, reason, kind = AUTO_KIND, force = false, now = Date.now(), random } = {}) {
  if (!force && lastTime && now - lastTime < SNAP_MIN_GAP_MS) return { ok: false, why: 'gap' };
  if (typeof gardenText !== 'string' || !gardenText) return { ok: false, why: 'empty' };
  const text = gardenText.replace(/^\uFEFF/, '');
  if (text.length < 3 || text[0] !== '{' || (text !== lastWritten && !isObjectText(text))) return { ok: false, why: 'empty' };
  const list = load();
  if (!force && list.length && list[0].head.hash === fingerprint(text)) return { ok: false, why: 'same' };
  const advancedText = storedObjectText(sources.advancedKey);
  const futureText = storedObjectText(sources.futureKey);
  let profileId = 'main';
  try {
    profileId = sources.profileId();
  } catch {
    /* the default garden */
  }
  const made = composePoint({ gardenText: text, advancedText, futureText, reason, kind, profileId, now, random });
  const entry = { head: made.head, text: made.text, point: null };
  let last = null;
  const auto = made.head.kind === AUTO_KIND;
  for (const keep of keepCandidates(list.map((e) => ({ e, kind: e.head.kind })), made.head.kind).map((k) => k.map((x) => x.e))) {
    const next = [entry, ...keep];
    if (auto && next.reduce((n, e) => n + textOf(e).length + 1, 1) > AUTO_POINTS_BUDGET) continue;
    last = write(next);
    if (last.ok) {
      entries = next;
      lastTime = now;
      return {
        ok: true,
        point: made.head,
        lost: { advanced: !!advancedText && !made.hasAdvanced, future: !!futureText && !made.hasFuture },
      };
    }
    if (!last.quota) break;
  }
  if (!last) return { ok: false, why: 'budget' };
  return { ok: false, why: last?.quota ? 'quota' : 'error', quota: !!last?.quota, error: last?.error };
}

/**
 * The after-save guard: the document as stored before a successful save becomes an
 * automatic point (nothing after a failed save, or when the save changed nothing).
 */
export function automaticPoint(ctx, reason, now = Date.now()) {
  if (!ctx?.ok || !ctx.previousText) return { ok: false, why: 'unchanged' };
  let r;
  // the gap first: inside it nothing is compared, copied or hashed
  if (lastTime && now - lastTime < SNAP_MIN_GAP_MS) r = { ok: false, why: 'gap' };
  else if (ctx.previousText === ctx.text) r = { ok: false, why: 'unchanged' };
  else r = takePoint({ gardenText: ctx.previousText, reason, kind: AUTO_KIND, now });
  lastWritten = ctx.text;
  return r;
}

export function listPoints() {
  return load().map(pointOf).filter(Boolean);
}

export function pointCount() {
  return load().length;
}

export function findPoint(id) {
  const e = load().find((x) => x.head.id === id);
  return e ? pointOf(e) : null;
}

export function deletePoint(id) {
  const list = load();
  const next = list.filter((e) => e.head.id !== id);
  if (next.length === list.length) return { ok: true, changed: false };
  const r = write(next);
  if (r.ok) entries = next;
  return r;
}

export function dropAutomaticPoints() {
  const list = load();
  const next = list.filter((e) => e.head.kind !== AUTO_KIND);
  if (next.length === list.length) return false;
  const r = write(next);
  if (!r.ok) return false;
  entries = next;
  return true;
}

export function lastPointTime() {
  return lastTime;
}

// For tests and benchmarks: forget the list and the last point time.
export function _resetPointsForTests() {
  entries = null;
  lastTime = 0;
  lastWritten = null;
  checked.clear();
}

// Restore points and backup files as plain records. Pure: the store side is
// point-store.js, the page side restore-view.js.
//
// A restore point (list under "brinel_restore_points_v170", newest first):
//   { id, createdAt, reason, kind, profileId, appVersion, hash, size, garden,
//     advanced, future, advancedOmitted }
// `reason` is the label in the language active when the point was taken;
// `kind` says which occasion took it ("recentChange" is the automatic one).

import { isPlainObject, parseJSONText } from '../core/helpers.js';
import { VERSION } from '../core/version.js';

export const POINTS_KEY = 'brinel_restore_points_v170';
export const SNAP_LIMIT = 5;
export const SNAP_MIN_GAP_MS = 12000;
export const FULL_POINT_LIMIT = 1300000;
// The most the list may hold when an automatic point is added: half of the
// store's 5 MiB at two bytes a character, so copies never take the room the
// garden's own records need. Forced points are bounded by the store alone.
export const AUTO_POINTS_BUDGET = 1310720;
export const AUTO_KIND = 'recentChange';
export const POINT_KINDS = Object.freeze(['manual', 'beforeImport', 'beforeClear', 'beforeRestore', 'recentChange', 'custom']);

/** 32-bit FNV-1a over the UTF-16 code units of `text`, unsigned, in base 36. */
export function fingerprint(text) {
  const s = String(text);
  let h = 0x811c9dc5;
  for (let i = 0; i < s.length; i += 1) {
    h ^= s.charCodeAt(i);
    h = Math.imul(h, 0x01000193);
  }
  return (h >>> 0).toString(36);
}

export function randomBase36(n, random = Math.random) {
  let out = '';
  for (let i = 0; i < n; i += 1) out += Math.floor(random() * 36).toString(36);
  return out;
}

export function pointId(ms, random = Math.random) {
  return `rp_${ms}_${randomBase36(6, random)}`;
}

const jsonOrNull = (text) => (typeof text === 'string' && text ? text : 'null');

/**
 * The JSON text of one new point, composed from the JSON texts it holds (so a
 * large garden is not written out a second time).
 *   gardenText     JSON of the plan document (an object)
 *   advancedText   JSON of the advanced store as stored, or null
 *   futureText     JSON of the twin store as stored, or null
 * → { head, text } where head is the point without its three records.
 */
export function composePoint({ gardenText, advancedText = null, futureText = null, reason, kind, profileId, now, random }) {
  const size = gardenText.length;
  const total = size + (advancedText ? advancedText.length : 0) + (futureText ? futureText.length : 0);
  const omitted = total > FULL_POINT_LIMIT && !!(advancedText || futureText);
  const head = {
    id: pointId(now, random),
    createdAt: new Date(now).toISOString(),
    reason: String(reason ?? ''),
    kind: POINT_KINDS.includes(kind) ? kind : 'custom',
    profileId: typeof profileId === 'string' ? profileId : 'main',
    appVersion: VERSION,
    hash: fingerprint(gardenText),
    size,
    advancedOmitted: omitted,
  };
  const fields = JSON.stringify(head).slice(0, -1);
  const text = `${fields},"garden":${gardenText},"advanced":${omitted ? 'null' : jsonOrNull(advancedText)},`
    + `"future":${omitted ? 'null' : jsonOrNull(futureText)}}`;
  return { head, text, hasAdvanced: !omitted && !!advancedText, hasFuture: !omitted && !!futureText };
}

/** A stored point as read back: entries without an object garden are dropped (null). */
export function repairPoint(raw) {
  if (!isPlainObject(raw) || !isPlainObject(raw.garden)) return null;
  const str = (v, fallback = '') => (typeof v === 'string' ? v : fallback);
  const size = Number.isFinite(raw.size) && raw.size >= 0 ? raw.size : 0;
  return {
    ...raw,
    id: str(raw.id),
    createdAt: str(raw.createdAt),
    reason: str(raw.reason),
    kind: POINT_KINDS.includes(raw.kind) ? raw.kind : (raw.reason ? 'custom' : AUTO_KIND),
    profileId: str(raw.profileId, 'main') || 'main',
    hash: str(raw.hash),
    size,
    advanced: isPlainObject(raw.advanced) ? raw.advanced : null,
    future: isPlainObject(raw.future) ? raw.future : null,
    advancedOmitted: raw.advancedOmitted === true,
  };
}

/** The stored list text → repaired points, newest first, at most SNAP_LIMIT. */
export function readPointList(text) {
  if (typeof text !== 'string' || !text) return [];
  let raw;
  try {
    raw = parseJSONText(text);
  } catch {
    return [];
  }
  if (!Array.isArray(raw)) return [];
  return raw.map(repairPoint).filter(Boolean).slice(0, SNAP_LIMIT);
}

/**
 * Which entries to try writing, in order, when a new point is added to `list`
 * (newest first; entries { kind }): first the new point with the newest
 * SNAP_LIMIT − 1 others; when the store refuses, the oldest automatic point goes,
 * one at a time; an automatic new point never pushes out a forced one, a forced
 * new point may push out the older forced ones too (down to itself alone).
 * → list of candidate lists (each the entries to keep after the new point).
 */
export function keepCandidates(list, newKind) {
  let keep = list.slice(0, SNAP_LIMIT - 1);
  const out = [keep];
  const forcedNew = newKind !== AUTO_KIND;
  for (;;) {
    let at = -1;
    for (let i = keep.length - 1; i >= 0; i -= 1) {
      if (keep[i].kind === AUTO_KIND) {
        at = i;
        break;
      }
    }
    if (at < 0 && forcedNew && keep.length) at = keep.length - 1;
    if (at < 0) break;
    keep = [...keep.slice(0, at), ...keep.slice(at + 1)];
    out.push(keep);
  }
  return out;
}

/** The list text of entries given as JSON texts. */
export const listText = (texts) => `[${texts.join(',')}]`;

// ------------------------------------------------------------------ figures

/** The five figures of a plan document: site-plan zones, decor objects, beds, pots, crops. */
export function gardenFigures(garden) {
  const g = isPlainObject(garden) ? garden : {};
  const len = (v) => (Array.isArray(v) ? v.length : 0);
  const crops = isPlainObject(g.crops) ? g.crops : {};
  // a pot group holds `c` pots (1 when not given)
  let pots = 0;
  for (const p of Array.isArray(g.pots) ? g.pots : []) {
    const n = isPlainObject(p) ? Number(p.c ?? 1) : 0;
    pots += Number.isFinite(n) && n > 0 ? Math.floor(n) : 0;
  }
  return {
    zones: len(g.designZones),
    objects: len(g.designObjects),
    beds: len(g.beds),
    pots,
    // a crop's value is its wanted count; 0 means "fill automatically", still chosen
    crops: Object.values(crops).filter((v) => typeof v === 'number' && Number.isFinite(v)).length,
  };
}

/** "—" for 0, "n B", "n.n KB", "n.n MB". */
export function sizeText(n) {
  const v = Number(n);
  if (!Number.isFinite(v) || v <= 0) return '—';
  if (v < 1024) return `${Math.round(v)} B`;
  if (v < 1048576) return `${(v / 1024).toFixed(1)} KB`;
  return `${(v / 1048576).toFixed(1)} MB`;
}

// ------------------------------------------------------------------ backup files

const pad2 = (n) => String(n).padStart(2, '0');

/** "brinel-v<version>-YYYYMMDD-HHMMSS.json" in UTC. */
export function backupFileName(date = new Date()) {
  const d = date instanceof Date ? date : new Date(date);
  const stamp = `${d.getUTCFullYear()}${pad2(d.getUTCMonth() + 1)}${pad2(d.getUTCDate())}`
    + `-${pad2(d.getUTCHours())}${pad2(d.getUTCMinutes())}${pad2(d.getUTCSeconds())}`;
  return `brinel-v${VERSION}-${stamp}.json`;
}

export function backupObject({ garden, advanced = null, future = null, restorePoints = 0, now = new Date() }) {
  return {
    format: 'BrinelBackup',
    schema: 'brinel-backup',
    schemaVersion: VERSION,
    appVersion: VERSION,
    createdAt: now.toISOString(),
    garden,
    advanced: isPlainObject(advanced) ? advanced : null,
    future: isPlainObject(future) ? future : null,
    meta: { restorePoints, source: 'Brinel Pro Stable Release' },
  };
}

// Files above this size, or nested deeper than this, are refused before parsing.
export const MAX_IMPORT_CHARS = 8 * 1024 * 1024;
export const MAX_IMPORT_DEPTH = 64;

/** Deepest nesting of brackets outside strings (stops counting past `limit`). */
export function nestingDepth(text, limit = MAX_IMPORT_DEPTH) {
  let depth = 0;
  let max = 0;
  let inString = false;
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 92) i += 1; // backslash
      else if (c === 34) inString = false;
    } else if (c === 34) inString = true;
    else if (c === 123 || c === 91) {
      depth += 1;
      if (depth > max) {
        max = depth;
        if (max > limit) return max;
      }
    } else if (c === 125 || c === 93) depth -= 1;
  }
  return max;
}

/**
 * An imported file's text → { ok: true, garden, advanced, future, templates, info }
 * or { ok: false }. Any JSON object is accepted: its `garden` object is the plan,
 * otherwise the object itself is. info: { version, created } for the preflight.
 */
export function parseBackup(text) {
  if (typeof text !== 'string' || text.length > MAX_IMPORT_CHARS) return { ok: false, reason: 'size' };
  if (nestingDepth(text) > MAX_IMPORT_DEPTH) return { ok: false, reason: 'depth' };
  let raw;
  try {
    raw = parseJSONText(text);
  } catch {
    return { ok: false, reason: 'json' };
  }
  if (!isPlainObject(raw)) return { ok: false, reason: 'shape' };
  const garden = 'garden' in raw ? raw.garden : raw;
  if (!isPlainObject(garden)) return { ok: false, reason: 'shape' };
  const nonEmpty = (v) => (typeof v === 'string' && v.trim() ? v.trim() : typeof v === 'number' ? String(v) : '');
  return {
    ok: true,
    garden,
    advanced: garden !== raw && isPlainObject(raw.advanced) ? raw.advanced : null,
    future: garden !== raw && isPlainObject(raw.future) ? raw.future : null,
    templates: isPlainObject(garden.myTemplateLibrary) ? garden.myTemplateLibrary : null,
    info: {
      version: nonEmpty(raw.schemaVersion) || nonEmpty(raw.version) || nonEmpty(garden.version) || '—',
      created: nonEmpty(raw.createdAt) || nonEmpty(raw.datum) || nonEmpty(garden.datum) || '—',
    },
  };
}

/**
 * The twin store after an import: the imported store's profile sections laid over
 * the stored ones by profile id (other gardens' sections stay). Either may be null.
 */
export function mergeFutureStores(stored, imported) {
  if (!isPlainObject(imported)) return isPlainObject(stored) ? stored : null;
  if (!isPlainObject(stored) || !isPlainObject(stored.profiles)) return imported;
  const profiles = { ...stored.profiles, ...(isPlainObject(imported.profiles) ? imported.profiles : {}) };
  return { ...stored, ...imported, profiles };
}

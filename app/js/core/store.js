// Access to the local key-value store. Every operation returns a result
// ({ ok: true, ... } or { ok: false, error, quota }) instead of throwing, so a
// full or unavailable store never breaks the caller. Node (tests, benchmarks)
// plugs in a stand-in through setStorageBackend().

import { parseJSONText } from './helpers.js';
import { beforeGardenReplaced, gardenReplaced } from './hooks.js';

export { beforeGardenReplaced, gardenReplaced };

let backend = null;

export function setStorageBackend(storage) {
  backend = storage || null;
}

function storage() {
  if (backend) return backend;
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null; // access itself refused (privacy mode, sandbox)
  }
}

const UNAVAILABLE = () => ({ ok: false, quota: false, error: new Error('storage unavailable') });

export function isQuotaError(err) {
  if (!err || typeof err !== 'object') return false;
  return err.name === 'QuotaExceededError' || err.name === 'NS_ERROR_DOM_QUOTA_REACHED' || err.code === 22 || err.code === 1014;
}

// Every stored [key, value] pair (empty when the store cannot be listed).
export function storedEntries() {
  const s = storage();
  const out = [];
  try {
    const n = s && typeof s.key === 'function' ? s.length : 0;
    for (let i = 0; i < n; i += 1) {
      const key = s.key(i);
      if (key !== null) out.push([key, s.getItem(key)]);
    }
  } catch {
    /* an unreadable store lists what was read so far */
  }
  return out;
}

// → { ok: true, value: string | null }
export function readText(key) {
  const s = storage();
  if (!s) return UNAVAILABLE();
  try {
    return { ok: true, value: s.getItem(key) };
  } catch (error) {
    return { ok: false, quota: false, error };
  }
}

// → { ok: true, value, present } where value is the parsed JSON (undefined when
// absent), or { ok: false, corrupt: true, text } when the stored text does not parse.
export function readJSON(key) {
  const r = readText(key);
  if (!r.ok) return r;
  if (r.value === null) return { ok: true, present: false, value: undefined };
  try {
    return { ok: true, present: true, value: parseJSONText(r.value) };
  } catch (error) {
    return { ok: false, quota: false, corrupt: true, text: r.value, error };
  }
}

// → { ok: true } or { ok: false, quota, error }. A failed write leaves the
// previous value in place.
export function writeText(key, text) {
  const s = storage();
  if (!s) return UNAVAILABLE();
  try {
    s.setItem(key, String(text));
    return { ok: true };
  } catch (error) {
    return { ok: false, quota: isQuotaError(error), error };
  }
}

export function writeJSON(key, value) {
  let text;
  try {
    text = JSON.stringify(value);
  } catch (error) {
    return { ok: false, quota: false, error };
  }
  if (text === undefined) return { ok: false, quota: false, error: new Error('value cannot be stored as JSON') };
  return writeText(key, text);
}

export function removeKey(key) {
  const s = storage();
  if (!s) return UNAVAILABLE();
  try {
    s.removeItem(key);
    return { ok: true };
  } catch (error) {
    return { ok: false, quota: false, error };
  }
}

// One small accessor per storage key: read with a fallback (a missing or
// unreadable value gives the fallback; `parse` may repair or reject the value),
// write-through with results.
export function keyStore(key, { json = true, fallback = null, parse = (v) => v } = {}) {
  const fresh = () => (typeof fallback === 'function' ? fallback() : fallback);
  return {
    key,
    read() {
      const r = json ? readJSON(key) : readText(key);
      if (!r.ok || r.value === undefined || r.value === null) return fresh();
      try {
        const v = parse(r.value);
        return v === undefined ? fresh() : v;
      } catch {
        return fresh();
      }
    },
    write(value) {
      return json ? writeJSON(key, value) : writeText(key, value);
    },
    remove() {
      return removeKey(key);
    },
  };
}

// ---------------------------------------------------------------------------
// Replacing a whole garden (import, restore point, configuration switch, empty
// start, clear): every given key is written, or none is. After success further
// saves are blocked, so nothing of the running page overwrites the new garden,
// and the page reloads.

let blocked = false;

export function savesBlocked() {
  return blocked;
}

// entries: { key: string | object | null } (null removes the key).
// options.reload: called after success (default: reload the page).
export function replaceGarden(entries, { reload } = {}) {
  const s = storage();
  if (!s) return UNAVAILABLE();
  beforeGardenReplaced.run();
  const keys = Object.keys(entries || {});
  const texts = new Map();
  for (const key of keys) {
    const v = entries[key];
    if (v === null || v === undefined) texts.set(key, null);
    else if (typeof v === 'string') texts.set(key, v);
    else {
      let text;
      try {
        text = JSON.stringify(v);
      } catch (error) {
        return { ok: false, quota: false, error };
      }
      if (text === undefined) return { ok: false, quota: false, error: new Error(`${key}: not storable`) };
      texts.set(key, text);
    }
  }
  const before = new Map();
  try {
    for (const key of keys) before.set(key, s.getItem(key));
  } catch (error) {
    return { ok: false, quota: false, error };
  }
  const done = [];
  try {
    // removals first: they free room for the writes
    const order = [...keys].sort((a, b) => (texts.get(a) === null ? 0 : 1) - (texts.get(b) === null ? 0 : 1));
    for (const key of order) {
      const text = texts.get(key);
      if (text === null) s.removeItem(key);
      else s.setItem(key, text);
      done.push(key);
    }
  } catch (error) {
    // roll back what was written, in reverse, so the old garden stays whole
    for (const key of done.reverse()) {
      try {
        const old = before.get(key);
        if (old === null) s.removeItem(key);
        else s.setItem(key, old);
      } catch {
        /* the old value was there a moment ago; nothing more can be done */
      }
    }
    return { ok: false, quota: isQuotaError(error), error };
  }
  blocked = true;
  gardenReplaced.run();
  const doReload = reload ?? (() => globalThis.location?.reload());
  try {
    doReload();
  } catch {
    /* the keys are written; the next start picks them up */
  }
  return { ok: true };
}

// For tests and benchmarks only.
export function _resetStoreForTests() {
  blocked = false;
}

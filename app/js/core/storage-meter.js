// How full the local store is. Pure: the caller passes the stored entries
// ([key, value] pairs, as store.js storedEntries() lists them).
//
// Photos live inside the plan document as data URLs, so the store fills up
// with them long before anything else: the journal shows the figure, a toast
// warns once when it crosses STORAGE_WARN_PCT, and a refused save says what is
// full with the same figure.

// The web view of the desktop window gives a page 5 MiB of localStorage and
// counts every character of keys and values as two bytes (UTF-16); browsers
// allow the same or more, so the smallest store the program runs in sets the
// budget.
export const STORAGE_BUDGET_BYTES = 5 * 1024 * 1024;

// From this share on the user is warned before a save can fail.
export const STORAGE_WARN_PCT = 80;

const PHOTO = 'data:image/';

function textOf(v) {
  return typeof v === 'string' ? v : v === null || v === undefined ? '' : String(v);
}

/** Bytes the entries take: 2 per character of key and value. */
export function storageBytes(entries) {
  let chars = 0;
  for (const [key, value] of entries || []) chars += textOf(key).length + textOf(value).length;
  return chars * 2;
}

/**
 * Bytes of the photos among the entries: every data:image/ URL inside a value,
 * up to the quote, comma-free end or whitespace that ends it in stored JSON.
 */
export function photoBytes(entries) {
  let chars = 0;
  for (const [, value] of entries || []) {
    const text = textOf(value);
    let at = text.indexOf(PHOTO);
    while (at >= 0) {
      let end = at + PHOTO.length;
      while (end < text.length) {
        const c = text.charCodeAt(end);
        if (c === 34 || c === 39 || c === 92 || c <= 32) break; // " ' \ or white space
        end += 1;
      }
      chars += end - at;
      at = text.indexOf(PHOTO, end);
    }
  }
  return chars * 2;
}

/** Whole per cent of the budget in use, 0 … 100 (a store past the budget reads 100). */
export function storagePercent(bytes, budget = STORAGE_BUDGET_BYTES) {
  if (!(bytes > 0) || !(budget > 0)) return 0;
  return Math.min(100, Math.floor((bytes / budget) * 100));
}

/**
 * The warning's state machine: warn when the figure reaches STORAGE_WARN_PCT and
 * no warning was given since it last stood below it.
 *   next({ warned }, pct) → { warned, warn }
 */
export function nextWarning(state, pct, threshold = STORAGE_WARN_PCT) {
  const warned = !!state?.warned;
  if (!(pct >= threshold)) return { warned: false, warn: false };
  return { warned: true, warn: !warned };
}

/**
 * What a refused save says: the key of the message and its values. Photos are
 * named only when they take at least half of what is stored.
 *   { bytes, photos } → { key: 'storage_full' | 'storage_full_photos', values: { pct, photos } }
 */
export function storageFullMessage({ bytes = 0, photos = 0 } = {}, budget = STORAGE_BUDGET_BYTES) {
  const pct = storagePercent(bytes, budget);
  const share = bytes > 0 ? Math.round((photos / bytes) * 100) : 0;
  return share >= 50
    ? { key: 'storage_full_photos', values: { pct, photos: share } }
    : { key: 'storage_full', values: { pct } };
}

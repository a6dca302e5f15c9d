// Reading numbers that people type or that a stored document holds.
//
// One rule for every reader (area sizes, counts, the journal, stored values):
// a number is taken as it is when finite; text is read when it is one plain
// decimal, with a point or a comma as the decimal mark ("4.5", "4,5", " 4,5 ",
// "4,", ",5", "-2"). Anything else — "", "abc", "4,5,6", "1.234,5", "12px",
// "1e3", Infinity — is not a number (NaN). Pure.

/** Longest text read as a number; longer text is damaged data, not a size. */
export const MAX_NUMBER_TEXT = 32;

/** Highest wanted count of plants (crop list, area contents, bed types). */
export const MAX_COUNT = 9999;

const DECIMAL = /^[+-]?(?:\d+(?:[.,]\d*)?|[.,]\d+)$/;

/** The number in `value` (number or text as above), else NaN. */
export function parseNumber(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? value : NaN;
  if (typeof value !== 'string') return NaN;
  const s = value.trim();
  if (!s || s.length > MAX_NUMBER_TEXT || !DECIMAL.test(s)) return NaN;
  const n = Number(s.replace(',', '.'));
  return Number.isFinite(n) ? n : NaN;
}

/** True when the text of a field is empty or a number parseNumber reads. */
export function isReadableNumber(text) {
  return String(text ?? '').trim() === '' || Number.isFinite(parseNumber(text));
}

/**
 * A wanted count: the whole part of a number ≥ 0, at most MAX_COUNT (a larger
 * count is clamped, never turned into 0); anything unreadable is 0.
 */
export function toCount(value) {
  const n = parseNumber(value);
  if (!(n > 0)) return 0;
  return Math.min(MAX_COUNT, Math.floor(n));
}

/** The number in `value` when it lies in [min, max], else `fallback`. */
export function numberIn(value, min, max, fallback) {
  const n = parseNumber(value);
  return Number.isFinite(n) && n >= min && n <= max ? n : fallback;
}

/** The whole part of the number in `value` when it lies in [min, max], else `fallback`. */
export function intIn(value, min, max, fallback) {
  const n = parseNumber(value);
  return Number.isFinite(n) && n >= min && n <= max ? Math.floor(n) : fallback;
}

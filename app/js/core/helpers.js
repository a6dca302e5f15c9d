// Small pure helpers shared by every feature: local dates, and the
// checks that decide which images and links may be shown.

const pad2 = (n) => String(n).padStart(2, '0');

// Local calendar date as YYYY-MM-DD ('' for an invalid date).
export function localDateISO(date = new Date()) {
  const d = date instanceof Date ? date : new Date(date);
  if (Number.isNaN(d.getTime())) return '';
  return `${String(d.getFullYear()).padStart(4, '0')}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
}

// YYYY-MM-DD (anything after the date is ignored) → Date at local midnight,
// or null when the text is not a real calendar date.
export function parseLocalDate(text) {
  if (typeof text !== 'string') return null;
  const m = /^(\d{4})-(\d{2})-(\d{2})(?![0-9])/.exec(text.trim());
  if (!m) return null;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const date = new Date(y, mo - 1, d);
  if (date.getFullYear() !== y || date.getMonth() !== mo - 1 || date.getDate() !== d) return null;
  return date;
}

// True only when the whole value is a base64 data URL of a JPEG, PNG or WebP image.
const IMAGE_DATA_URL = /^data:image\/(?:jpeg|png|webp);base64,[A-Za-z0-9+/]+={0,2}$/i;
export function isSafeImageDataUrl(value) {
  if (typeof value !== 'string' || !IMAGE_DATA_URL.test(value)) return false;
  const payload = value.length - value.indexOf(',') - 1;
  return payload % 4 === 0;
}

// A link the user typed or imported: trimmed, https:// added when no scheme is
// given, only http and https accepted. Returns the normalised address, or ''
// when the value cannot be used as a web link.
export function normalizeHttpUrl(value) {
  if (typeof value !== 'string') return '';
  let text = value.trim();
  if (!text) return '';
  // "host:8080/x" has a port, not a scheme
  const scheme = /^([a-z][a-z0-9+.-]*):(?!\d)/i.exec(text);
  if (scheme) {
    const name = scheme[1].toLowerCase();
    if (name !== 'http' && name !== 'https') return '';
  } else {
    text = `https://${text.replace(/^\/+/, '')}`;
  }
  let url;
  try {
    url = new URL(text);
  } catch {
    return '';
  }
  if ((url.protocol !== 'http:' && url.protocol !== 'https:') || !url.hostname) return '';
  return url.href;
}

export function isPlainObject(value) {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

// Text without a leading byte-order mark (U+FEFF), which editors and some
// file writers put in front of JSON.
export function stripByteOrderMark(text) {
  return typeof text === 'string' && text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

// JSON.parse of stored or imported text, a leading byte-order mark ignored.
// Throws like JSON.parse.
export function parseJSONText(text) {
  return JSON.parse(stripByteOrderMark(String(text)));
}

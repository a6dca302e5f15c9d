// Dates as the user reads them. Stored values stay ISO (YYYY-MM-DD); every date
// shown on screen or on paper goes through formatDate with the interface
// language's locale (lang.js DATE_LOCALES): si 15. 12. 2026, en 15/12/2026,
// mat 15. 12. 2026., sq 15.12.2026.

import { currentLang, dateLocale } from './lang.js';

const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})$/;
const formatters = new Map();

// The same forms written out, for an engine that lacks a locale's data (a
// browser built with a reduced locale set answers sq-AL in American form).
const PATTERNS = {
  'sl-SI': (d, m, y) => `${d}. ${m}. ${y}`,
  'en-GB': (d, m, y) => `${pad2(d)}/${pad2(m)}/${y}`,
  'hr-HR': (d, m, y) => `${pad2(d)}. ${pad2(m)}. ${y}.`,
  'sq-AL': (d, m, y) => `${d}.${m}.${y}`,
};
const pad2 = (n) => String(n).padStart(2, '0');

// zone 'UTC' for calendar days (kept as UTC midnight), undefined for the local zone.
// → { format(t) }: Intl when it knows the locale's language, else the pattern.
function formatter(lang, zone) {
  const locale = dateLocale(lang);
  const id = `${locale}|${zone || ''}`;
  let f = formatters.get(id);
  if (!f) {
    const intl = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'numeric', year: 'numeric', timeZone: zone });
    const known = intl.resolvedOptions().locale.split('-')[0] === locale.split('-')[0];
    const pattern = PATTERNS[locale] || PATTERNS['sl-SI'];
    f = known || !PATTERNS[locale] ? intl : {
      format(t) {
        const d = new Date(t);
        return zone === 'UTC'
          ? pattern(d.getUTCDate(), d.getUTCMonth() + 1, d.getUTCFullYear())
          : pattern(d.getDate(), d.getMonth() + 1, d.getFullYear());
      },
    };
    formatters.set(id, f);
  }
  return f;
}

const ISO_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}/;

// A calendar day as UTC midnight, or null when the text names no real day
// (2026-02-30 is not 2026-03-02).
function isoDay(text) {
  const m = ISO_DAY.exec(text);
  if (!m) return null;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const t = Date.UTC(y, mo - 1, d);
  const back = new Date(t);
  return back.getUTCFullYear() === y && back.getUTCMonth() === mo - 1 && back.getUTCDate() === d ? t : null;
}

/**
 * The local form of a stored date, in the locale of `lang` (default: the interface
 * language): an ISO day "YYYY-MM-DD" as that day, an ISO time "YYYY-MM-DDTHH:MM..."
 * as its day in the local time zone. Anything else comes back as it was stored
 * (null/undefined, or a value with no text form: empty); never throws.
 */
export function formatDate(value, lang = currentLang()) {
  if (value === null || value === undefined) return '';
  let text = '';
  try {
    text = String(value);
    const day = isoDay(text);
    if (day !== null) return formatter(lang, 'UTC').format(day);
    if (ISO_TIME.test(text)) {
      const t = Date.parse(text);
      if (Number.isFinite(t)) return formatter(lang).format(t);
    }
    return text;
  } catch {
    return text;
  }
}

// Message lookup. Pure: no DOM, no storage (the stored preference is ui-language.js).
//
//   t(key)            T[LANG] → DT[LANG] → T.si → DT.si → key
//   dt(key)           DT[LANG] → DT.si → key
//   tf(key, values)   t(key) with {name} placeholders filled
//
// Features keep their own tables:
//   const m = registerMessages('journal', { si: {...}, en: {...}, mat: {...}, sq: {...} });
//   m.t('title'); m.tf('count', { n: 3 });
// A language missing from a feature's tables uses its fallback language
// (Slovenian unless { fallback: 'en' }); a key missing there, the fallback's
// text, then the key itself. Markup labelled from a feature table carries
// data-i18n="key" data-i18n-ns="feature" and is relabelled with everything else.

import { T, DT, CORE_MESSAGES } from './messages.js';
import { SUPPORTED_UI_LANGUAGES, LANG, currentLang, isSupportedLang } from './lang.js';

export { T, DT, LANG, SUPPORTED_UI_LANGUAGES };


const has = (table, key) => !!table && Object.prototype.hasOwnProperty.call(table, key);

export function t(key, lang = currentLang()) {
  if (has(T[lang], key)) return T[lang][key];
  if (has(DT[lang], key)) return DT[lang][key];
  if (has(T.si, key)) return T.si[key];
  if (has(DT.si, key)) return DT.si[key];
  return key;
}

export function dt(key, lang = currentLang()) {
  if (has(DT[lang], key)) return DT[lang][key];
  if (has(DT.si, key)) return DT.si[key];
  return key;
}

// Replaces {name} for every name given (null/undefined give empty text);
// placeholders without a given value stay as written.
export function fill(text, values) {
  let out = String(text);
  if (!values || typeof values !== 'object') return out;
  for (const name of Object.keys(values)) {
    const v = values[name];
    out = out.split(`{${name}}`).join(v === null || v === undefined ? '' : String(v));
  }
  return out;
}

export function tf(key, values, lang = currentLang()) {
  return fill(t(key, lang), values);
}

export function hasLanguageTable(code) {
  return typeof code === 'string' && has(T, code);
}

export function monthNames(lang = currentLang()) {
  const list = has(T[lang], 'months') ? T[lang].months : T.si.months;
  return [...list];
}

// The current language's short month names (Slovenian until the first
// language application). Live binding.
export let MONTHS = monthNames('si');

export function refreshMonths(lang = currentLang()) {
  MONTHS = monthNames(lang);
  return MONTHS;
}

// ---------------------------------------------------------------------------
// Feature message tables.

const features = new Map();

export function registerMessages(feature, tables, { fallback = 'si' } = {}) {
  if (typeof feature !== 'string' || !feature) throw new TypeError('registerMessages: feature name required');
  if (!tables || typeof tables !== 'object') throw new TypeError(`registerMessages(${feature}): tables required`);
  const entry = { tables, fallback: has(tables, fallback) ? fallback : Object.keys(tables)[0] };
  features.set(feature, entry);
  const langOf = (lang = currentLang()) => (has(tables, lang) ? lang : entry.fallback);
  const text = (key, lang = currentLang()) => {
    const own = tables[langOf(lang)];
    if (has(own, key)) return own[key];
    const fb = tables[entry.fallback];
    if (has(fb, key)) return fb[key];
    return key;
  };
  return {
    feature,
    tables,
    fallback: entry.fallback,
    lang: langOf,
    t: text,
    tf: (key, values, lang) => fill(text(key, lang), values),
  };
}

// Lookup by namespace, as used by data-i18n-ns markup. No namespace: t().
export function featureText(ns, key, lang = currentLang()) {
  if (!ns) return t(key, lang);
  const entry = features.get(ns);
  if (!entry) return key;
  const own = entry.tables[has(entry.tables, lang) ? lang : entry.fallback];
  if (has(own, key)) return own[key];
  const fb = entry.tables[entry.fallback];
  return has(fb, key) ? fb[key] : key;
}

export function registeredFeatures() {
  return [...features.keys()];
}

// Every registered table as { feature, tables, fallback } (for the test that
// checks every table of the program).
export function registeredTables() {
  return [...features].map(([feature, entry]) => ({ feature, tables: entry.tables, fallback: entry.fallback }));
}

// Core's own texts (clear question, prepare messages, storage meter, footer).
export const coreText = registerMessages('core', CORE_MESSAGES);

// Keys present in the reference language but missing elsewhere (and the
// reverse), as [{ lang, key, problem }]; for tests of every feature's tables.
export function missingKeys(tables, reference = 'si', languages = SUPPORTED_UI_LANGUAGES) {
  const out = [];
  const ref = tables[reference] || {};
  for (const lang of languages) {
    const table = tables[lang];
    if (!table) {
      out.push({ lang, key: '*', problem: 'no table' });
      continue;
    }
    for (const key of Object.keys(ref)) if (!has(table, key)) out.push({ lang, key, problem: 'missing' });
    for (const key of Object.keys(table)) if (!has(ref, key)) out.push({ lang, key, problem: 'extra' });
  }
  return out;
}

// The current interface language, in one place. Pure modules read it through
// currentLang() or the live binding LANG (or take a language argument); only the
// i18n module changes it.

export const SUPPORTED_UI_LANGUAGES = Object.freeze(['si', 'en', 'mat', 'sq']);

// Value of the document's lang attribute per interface language.
export const HTML_LANGS = Object.freeze({ si: 'sl', en: 'en', mat: 'hr', sq: 'sq' });

// Locale used wherever dates and times are formatted.
export const DATE_LOCALES = Object.freeze({ si: 'sl-SI', en: 'en-GB', mat: 'hr-HR', sq: 'sq-AL' });

let current = 'si';

// Live binding: `import { LANG } from './lang.js'` always reads the current code.
export let LANG = current;

export function currentLang() {
  return current;
}

export function isSupportedLang(code) {
  return typeof code === 'string' && SUPPORTED_UI_LANGUAGES.includes(code);
}

export function setCurrentLang(lang) {
  current = isSupportedLang(lang) ? lang : 'si';
  LANG = current;
  return current;
}

export function htmlLang(lang = current) {
  return HTML_LANGS[lang] || 'sl';
}

export function dateLocale(lang = current) {
  return DATE_LOCALES[lang] || 'sl-SI';
}

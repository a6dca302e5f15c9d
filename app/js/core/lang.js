// The current interface language, in one place. Pure modules read it through
// currentLang() (or take a language argument); only the i18n module changes it.

export const SUPPORTED_UI_LANGUAGES = Object.freeze(['si', 'en', 'mat', 'sq']);

let current = 'si';

export function currentLang() {
  return current;
}

export function setCurrentLang(lang) {
  current = SUPPORTED_UI_LANGUAGES.includes(lang) ? lang : 'si';
  return current;
}

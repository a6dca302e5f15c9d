// The interface language the user chose last, in its own storage key (read at
// start before the plan document, so that the first paint is in that language).

import { isSupportedLang } from './lang.js';
import { readText, writeText } from './store.js';

export const UI_LANGUAGE_KEY = 'brinel_ui_language';

// The stored interface language when it is a supported code, else `fallback`.
export function readUiLanguage(fallback = 'si') {
  const r = readText(UI_LANGUAGE_KEY);
  const v = r.ok ? r.value : null;
  return isSupportedLang(v) ? v : fallback;
}

// Stores a supported code; anything else, and store failures, are ignored.
export function rememberUiLanguage(code) {
  if (!isSupportedLang(code)) return false;
  return writeText(UI_LANGUAGE_KEY, code).ok;
}

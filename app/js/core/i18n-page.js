// The language switch and its application to the whole page.
//
// applyLang(), in this order: remember the language; mark the header button;
// every data-i18n text (base and feature tables, including tabs and toolbar
// buttons added later) and every label registered in code; the document's
// language attribute; the month names; languageApplied listeners (features
// relabel and rebuild what they drew: location, areas, crop list, journal ...);
// the planting view and the output tabs when a plan exists; save (the
// document's `lang` follows) unless restoring. All in one pass, no timers.

import { currentLang, setCurrentLang, htmlLang } from './lang.js';
import { hasLanguageTable, refreshMonths } from './i18n.js';
import { rememberUiLanguage } from './ui-language.js';
import { applyTexts, runRelabels } from './relabel.js';
import { languageApplied } from './hooks.js';
import { suppressUpdates, whenRestored } from './state.js';
import { saveState } from './document.js';
import { redrawPlanViews } from './shell.js';

export function applyLang() {
  const lang = currentLang();
  whenRestored(() => rememberUiLanguage(lang));
  for (const b of document.querySelectorAll('#langSwitch [data-l]')) {
    const on = b.dataset.l === lang;
    b.classList.toggle('active', on);
    b.setAttribute('aria-pressed', on ? 'true' : 'false');
  }
  applyTexts(document);
  runRelabels();
  document.documentElement.lang = htmlLang(lang);
  refreshMonths(lang);
  languageApplied.run(lang);
  redrawPlanViews();
  if (!suppressUpdates) saveState();
  return lang;
}

// The header buttons' switch. Codes without a base table are ignored.
export function setLang(code) {
  if (!hasLanguageTable(code)) return false;
  setCurrentLang(code);
  rememberUiLanguage(code);
  applyLang();
  return true;
}

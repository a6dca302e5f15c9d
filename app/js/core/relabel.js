// Applying texts to markup. An element with data-i18n="key" gets the text as
// its whole text (so the attribute goes on leaf elements), data-i18n-ph sets
// the placeholder, data-i18n-title the tooltip and data-i18n-aria the
// accessible name; data-i18n-ns="feature" on the same element looks the keys
// up in that feature's table instead of the base tables. Labels computed in code register a
// relabel function. Everything is applied in one pass on every language change.

import { featureText } from './i18n.js';
import { reportError } from './errors.js';

export function applyTexts(root = document) {
  const ns = (el) => el.dataset.i18nNs;
  for (const el of root.querySelectorAll('[data-i18n]')) {
    const v = featureText(ns(el), el.dataset.i18n);
    if (typeof v === 'string' && el.textContent !== v) el.textContent = v;
  }
  for (const el of root.querySelectorAll('[data-i18n-ph]')) {
    const v = featureText(ns(el), el.dataset.i18nPh);
    if (typeof v === 'string' && el.getAttribute('placeholder') !== v) el.setAttribute('placeholder', v);
  }
  for (const el of root.querySelectorAll('[data-i18n-title]')) {
    const v = featureText(ns(el), el.dataset.i18nTitle);
    if (typeof v === 'string' && el.getAttribute('title') !== v) el.setAttribute('title', v);
  }
  for (const el of root.querySelectorAll('[data-i18n-aria]')) {
    const v = featureText(ns(el), el.dataset.i18nAria);
    if (typeof v === 'string' && el.getAttribute('aria-label') !== v) el.setAttribute('aria-label', v);
  }
}

const relabels = new Set();

// fn() relabels something built in code; runs on every language application.
export function registerRelabel(fn) {
  relabels.add(fn);
  return () => relabels.delete(fn);
}

export function runRelabels() {
  for (const fn of [...relabels]) {
    try {
      fn();
    } catch (err) {
      reportError('relabel', err);
    }
  }
}

// The storage meter's figures for the page: how full the local store is now,
// and the texts that say so (journal line, warning toast, refused save).

import { storedEntries } from './store.js';
import { storageBytes, photoBytes, storagePercent, storageFullMessage } from './storage-meter.js';
import { coreText } from './i18n.js';
import { currentLang } from './lang.js';

/** → { bytes, pct } of the store as it is now. */
export function storageUsage() {
  const bytes = storageBytes(storedEntries());
  return { bytes, pct: storagePercent(bytes) };
}

/** "Shramba: 72 %" in the interface language (or `lang`). */
export function storageMeterText(pct = storageUsage().pct, lang = currentLang()) {
  return coreText.tf('storage_meter', { pct }, lang);
}

/** The warning shown once the store crosses the warning share. */
export function storageWarnText(pct, lang = currentLang()) {
  return coreText.tf('storage_warn', { pct }, lang);
}

/** What a save refused by a full store says, with the meter's figure. */
export function storageFullText(lang = currentLang()) {
  const entries = storedEntries();
  const { key, values } = storageFullMessage({ bytes: storageBytes(entries), photos: photoBytes(entries) });
  return coreText.tf(key, values, lang);
}

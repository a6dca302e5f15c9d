// The storage meter's page side: after every save attempt the store is
// measured (once per task, however many saves ran), a warning toast is shown
// once each time the store crosses the warning share, and a refused-save
// message still on screen is taken away as soon as a save succeeds again.

import { saveStatus } from '../core/document.js';
import { nextWarning } from '../core/storage-meter.js';
import { storageUsage, storageWarnText } from '../core/storage-status.js';
import { showToast } from '../core/toast.js';
import { reportError } from '../core/errors.js';

let warning = { warned: false };
let pending = false;
const fullMessages = new Set();

/** A toast that reports a refused save of a full store; removed after the next good save. */
export function markStorageFull(el) {
  if (el) fullMessages.add(el);
  return el;
}

function clearStorageFull() {
  for (const el of fullMessages) el.remove();
  fullMessages.clear();
}

/** Measures now and warns when the warning share was just crossed. → the figure. */
export function checkStorage() {
  const { pct } = storageUsage();
  warning = nextWarning(warning, pct);
  if (warning.warn) showToast(storageWarnText(pct), 'warn');
  document.documentElement.dataset.storagePct = String(pct);
  return pct;
}

function scheduleCheck() {
  if (pending) return;
  pending = true;
  setTimeout(() => {
    pending = false;
    try {
      checkStorage();
    } catch (err) {
      reportError('storage meter', err);
    }
  }, 0);
}

export function installStorageWatch() {
  saveStatus.add(({ ok, quota }) => {
    if (ok) clearStorageFull();
    // a refused save already says the store is full: no second message about it
    if (quota) warning = { warned: true };
    scheduleCheck();
  });
  scheduleCheck(); // a store already past the mark warns at start as well
}

// backup: restore points, backup files and the status check.
//
// Every successful save of the plan document offers the document stored before
// it as an automatic restore point ("recentChange", at most one per 12 s, none
// when it equals the newest point). Before an export, a restore, an import and a
// reset a forced point of the current garden is taken; restore, import and reset
// go on only when that point keeps everything they overwrite, else the dialog
// offers to export a backup first and goes on once the file was made. Whole
// gardens are written through replaceGarden (every key or none, then a reload).
//
// Public: checkpoint(label) (= av170Checkpoint) → whether a point was stored;
// av170OpenRestore, av170OpenHealth, av170Close, av170Export, avImportBackup(input),
// av170ApplyImport; registerStatusOpener(name, fn) for the status check.

import { registerMessages } from '../core/i18n.js';
import { currentLang, dateLocale } from '../core/lang.js';
import { registerAction } from '../core/actions.js';
import { registerToolbarButton } from '../core/toolbar.js';
import { registerAfterSave, beforeClear, gardenHistoryEvent } from '../core/hooks.js';
import {
  LS_KEY, ADVANCED_KEY, gatherState, saveState, clearSaved, clearFailed, setExportHandler, setSaveQuotaRelief,
} from '../core/document.js';
import { TEMPLATE_LIBRARY_KEY } from '../core/document-model.js';
import { readText, readJSON, writeText, removeKey, replaceGarden } from '../core/store.js';
import { isPlainObject } from '../core/helpers.js';
import { showToast } from '../core/toast.js';
import { reportError, recentErrors } from '../core/errors.js';
import { downloadText } from '../core/download.js';
import { storageFullText } from '../core/storage-status.js';
import { hasDesigner } from '../core/shell.js';
import { markStorageFull } from '../shell/storage-view.js';
import { FUTURE_KEY } from '../twin/future-model.js';
import { activeProfileId, profiles } from '../pro/profile-store.js';
import { BACKUP_MESSAGES } from './messages.js';
import {
  AUTO_KIND, gardenFigures, sizeText, backupFileName, backupObject, parseBackup, mergeFutureStores, MAX_IMPORT_CHARS,
} from './points.js';
import {
  takePoint, automaticPoint, listPoints, findPoint, deletePoint, pointCount, dropAutomaticPoints, setPointSources,
} from './point-store.js';
import { showDialog, closeDialog, dialogMode } from './restore-view.js';
import { guidedCheckpoint } from '../guided/feature.js';

export const backupText = registerMessages('backup', BACKUP_MESSAGES);
const t = (key) => backupText.t(key);
const tf = (key, values) => backupText.tf(key, values);

export const RELOAD_DELAY_MS = 120;

setPointSources({ advancedKey: ADVANCED_KEY, futureKey: FUTURE_KEY, profileId: activeProfileId });

// ------------------------------------------------------------------ helpers

/** The current plan document as JSON text: gathered, else as stored; null when neither. */
function currentPlanText() {
  try {
    return JSON.stringify(gatherState());
  } catch (err) {
    reportError('backup', err);
    const r = readText(LS_KEY);
    return r.ok ? r.value : null;
  }
}

function storedObject(key) {
  const r = readJSON(key);
  return r.ok && isPlainObject(r.value) ? r.value : null;
}

function storageFailed(result) {
  const el = showToast(storageFullText(), 'err');
  if (result?.quota) markStorageFull(el);
}

function reloadSoon() {
  setTimeout(() => globalThis.location?.reload(), RELOAD_DELAY_MS);
}

const statusOpeners = new Map();

/** The template library and the smart suggestions tell the status check they can open. */
export function registerStatusOpener(name, fn) {
  if (typeof fn === 'function') statusOpeners.set(name, fn);
}

// ------------------------------------------------------------------ points

/** A forced point of the current garden now. → takePoint's result. */
function forcedPoint(kind, label) {
  return takePoint({ gardenText: currentPlanText(), reason: label ?? t(kind), kind, force: true });
}

/**
 * The safety copy before an operation that overwrites the plan and (per `needs`) the
 * advanced or twin store: true when it keeps all of that. An empty garden needs none.
 */
function safetyPoint(kind, needs) {
  const r = forcedPoint(kind);
  if (!r.ok) return r.why === 'empty';
  return !((needs.advanced && r.lost.advanced) || (needs.future && r.lost.future));
}

/** Stores a restore point now (forced); → whether one was stored. */
export function checkpoint(label) {
  const custom = typeof label === 'string' && label.trim();
  const r = forcedPoint(custom ? 'custom' : 'manual', custom ? label.trim() : undefined);
  if (r.ok) {
    showToast(t('checkpointSaved'), 'ok');
    if (dialogMode() === 'restore') openRestore();
    return true;
  }
  const el = showToast(r.quota ? `${t('checkpointFailed')} ${storageFullText()}` : t('checkpointFailed'), 'warn');
  if (r.quota) markStorageFull(el);
  return false;
}
export const av170Checkpoint = checkpoint;

// The automatic point: the document as stored before a successful save.
registerAfterSave('restorePointGuard', (ctx) => automaticPoint(ctx, t(AUTO_KIND)));

// A plan save refused for a full store: automatic points make room first.
setSaveQuotaRelief(() => dropAutomaticPoints());

// ------------------------------------------------------------------ the dialog

const CAPTIONS = () => [t('fig2d'), t('figObj'), t('figBeds'), t('figPots'), t('figCrops')];

function pointWhen(iso, lang) {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return '—';
  try {
    return new Intl.DateTimeFormat(dateLocale(lang), { dateStyle: 'medium', timeStyle: 'short' }).format(d);
  } catch {
    return d.toISOString();
  }
}

let pendingImport = null;
let afterSafety = null;

const dialogHandlers = {
  close: () => closeDialog(),
  checkpoint: () => checkpoint(),
  delete: (id) => {
    const r = deletePoint(id);
    if (!r.ok) storageFailed(r);
    openRestore();
  },
  restore: (id) => restorePoint(id),
  applyImport: () => applyImport(),
  exportContinue: () => {
    const next = afterSafety;
    if (!exportBackup({ point: false })) return;
    afterSafety = null;
    closeDialog();
    next?.();
  },
};

export function openRestore() {
  const lang = currentLang();
  const points = listPoints().map((p) => ({
    id: p.id,
    reason: p.reason || t(AUTO_KIND),
    when: pointWhen(p.createdAt, lang),
    size: sizeText(p.size),
    full: !p.advancedOmitted,
    figures: gardenFigures(p.garden),
  }));
  showDialog({ mode: 'restore', t, points, captions: CAPTIONS() }, dialogHandlers);
  return true;
}
export const av170OpenRestore = openRestore;

/** The seven checks of the status check. */
export function statusChecks() {
  let storage = false;
  const probe = writeText('__av170_probe__', '1');
  if (probe.ok) storage = removeKey('__av170_probe__').ok;
  const opens = (name) => statusOpeners.has(name);
  const errors = recentErrors().length;
  return [
    { key: 'storage', ok: storage, description: 'localStorage' },
    { key: 'core', ok: typeof gatherState === 'function' && typeof saveState === 'function', description: 'gatherState / saveState' },
    { key: 'designer', ok: hasDesigner() && !!document.getElementById('designOut'), description: 'renderDesign / designOut' },
    { key: 'templates', ok: opens('templates'), description: 'Template library' },
    { key: 'smart', ok: opens('smart'), description: 'Smart Garden Suggestions' },
    { key: 'offline', ok: !!globalThis.navigator && 'serviceWorker' in globalThis.navigator, description: 'serviceWorker API' },
    { key: 'runtime', ok: errors === 0, description: errors ? `${errors} ${t('runtimeIssues')}` : t('runtimeClean') },
  ];
}

export function openHealth() {
  showDialog({ mode: 'health', t, checks: statusChecks() }, dialogHandlers);
  return true;
}
export const av170OpenHealth = openHealth;

export function av170Close() {
  pendingImport = null;
  return closeDialog();
}

/** The export offered when a safety point could not keep everything; `then` runs after it. */
function offerSafetyExport(then) {
  afterSafety = then;
  showDialog({ mode: 'safety', t }, dialogHandlers, () => {
    afterSafety = null;
  });
}

// ------------------------------------------------------------------ restore

function profileName(id) {
  const p = profiles().profiles.find((x) => x.id === id);
  return p ? p.name : id;
}

function restorePoint(id) {
  const point = findPoint(id);
  if (!point) return false;
  let question = t('restoreConfirm');
  if (point.profileId && point.profileId !== activeProfileId()) question += `\n\n${tf('otherGarden', { garden: profileName(point.profileId) })}`;
  if (!globalThis.confirm?.(question)) return false;
  const run = () => writeGarden(
    { [LS_KEY]: point.garden, ...(point.advanced ? { [ADVANCED_KEY]: point.advanced } : {}), ...(point.future ? { [FUTURE_KEY]: point.future } : {}) },
    'restored',
    { kind: 'restore', detail: { id: point.id, createdAt: point.createdAt, reason: point.reason } },
  );
  if (!safetyPoint('beforeRestore', { advanced: !!point.advanced, future: !!point.future })) {
    offerSafetyExport(run);
    return false;
  }
  return run();
}

function writeGarden(entries, message, event) {
  const r = replaceGarden(entries, {
    reload: () => {
      gardenHistoryEvent.run(event);
      reloadSoon();
    },
  });
  if (!r.ok) {
    storageFailed(r);
    return false;
  }
  closeDialog();
  showToast(t(message), 'ok');
  return true;
}

// ------------------------------------------------------------------ export

/** Downloads the backup file; with point (default) a forced manual point is taken first. */
export function exportBackup({ point = true } = {}) {
  try {
    if (point) forcedPoint('manual');
    let garden;
    try {
      garden = gatherState();
    } catch (err) {
      reportError('backup', err);
      garden = storedObject(LS_KEY);
    }
    if (!isPlainObject(garden)) throw new Error('no plan document');
    const now = new Date();
    const backup = backupObject({
      garden, advanced: storedObject(ADVANCED_KEY), future: storedObject(FUTURE_KEY), restorePoints: pointCount(), now,
    });
    downloadText(backupFileName(now), JSON.stringify(backup, null, 2));
    showToast(t('exported'), 'ok');
    return true;
  } catch (err) {
    reportError('backup export', err);
    showToast(t('importInvalid'), 'err');
    return false;
  }
}
export const av170Export = () => exportBackup();

// ------------------------------------------------------------------ import

function showPreflight(name, parsed) {
  pendingImport = { name, parsed };
  showDialog({
    mode: 'import',
    t,
    file: name || 'backup.json',
    version: parsed.info.version,
    created: parsed.info.created,
    figures: gardenFigures(parsed.garden),
    captions: [t('imp2d'), t('impObj'), t('impBeds'), t('impPots'), t('impCrops')],
  }, dialogHandlers, () => {
    pendingImport = null;
  });
}

/** Reads the file chosen in `input` and shows the preflight (or importInvalid). */
export async function avImportBackup(input) {
  const file = input?.files?.[0];
  if (!file) return false;
  try {
    // a character takes at least one byte: a larger file cannot be a backup we accept
    if (file.size > MAX_IMPORT_CHARS * 3) throw new Error('file too large');
    const parsed = parseBackup(await file.text());
    if (!parsed.ok) throw new Error(`not a backup (${parsed.reason})`);
    showPreflight(file.name, parsed);
    return true;
  } catch (err) {
    console.warn('[backup] import refused', err);
    showToast(t('importInvalid'), 'err');
    return false;
  } finally {
    if (input) input.value = '';
  }
}

export function applyImport() {
  if (!pendingImport) return false;
  const { parsed } = pendingImport;
  const entries = { [LS_KEY]: parsed.garden };
  if (parsed.advanced) entries[ADVANCED_KEY] = parsed.advanced;
  if (parsed.future) entries[FUTURE_KEY] = mergeFutureStores(storedObject(FUTURE_KEY), parsed.future);
  if (parsed.templates) entries[TEMPLATE_LIBRARY_KEY] = parsed.templates;
  const run = () => {
    const ok = writeGarden(entries, 'importReady', { kind: 'import', detail: { file: pendingImport?.name ?? '' } });
    if (ok) pendingImport = null;
    return ok;
  };
  if (!safetyPoint('beforeImport', { advanced: !!parsed.advanced, future: !!parsed.future })) {
    const keep = pendingImport;
    offerSafetyExport(() => {
      pendingImport = keep;
      run();
    });
    return false;
  }
  return run();
}
export const av170ApplyImport = applyImport;

// ------------------------------------------------------------------ reset

// The "Before clearing" point comes before the question; when it cannot keep the
// plan and the advanced store, the clear stops and the export is offered first.
beforeClear.add((request) => {
  if (safetyPoint('beforeClear', { advanced: true, future: false })) return;
  if (request) request.stop = true;
  offerSafetyExport(() => clearSaved({ guarded: true }));
});

// A confirmed clear whose removal the store refused: said, never hidden.
clearFailed.add((result) => storageFailed(result));

// ------------------------------------------------------------------ the page

function onKey(e) {
  if (!(e.ctrlKey || e.metaKey) || !e.shiftKey || e.altKey) return;
  if (e.code === 'KeyS') {
    e.preventDefault();
    checkpoint();
  } else if (e.code === 'KeyR') {
    e.preventDefault();
    openRestore();
  }
}

export const backupFeature = {
  name: 'backup',
  register() {
    setExportHandler(() => exportBackup());
    registerAction('av170Restore', () => openRestore());
    registerAction('av170Health', () => openHealth());
    registerAction('avBackupExport', () => exportBackup());
    registerAction('avBackupImportPick', (el) => el?.querySelector('input[type=file]')?.click());
  },
  start() {
    // the guided setup replaces the whole garden: a forced point first, or nothing happens
    guidedCheckpoint.add((request) => {
      request.ok = checkpoint(request.label);
    });
    registerToolbarButton('backup', { id: 'avBackupExport', label: 'backupBtn', ns: 'backup', action: 'avBackupExport' });
    const imp = registerToolbarButton('importBackup', { id: 'avBackupImport', label: 'importBtn', ns: 'backup', action: 'avBackupImportPick' });
    if (!imp.querySelector('input[type=file]')) {
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = '.json,application/json';
      input.hidden = true;
      input.addEventListener('click', (e) => e.stopPropagation());
      input.addEventListener('change', () => avImportBackup(input));
      imp.append(input);
    }
    registerToolbarButton('restore', { id: 'av170Restore', label: 'restore', ns: 'backup', title: 'restoreIntro', action: 'av170Restore' });
    registerToolbarButton('health', { id: 'av170Health', label: 'health', ns: 'backup', title: 'healthIntro', action: 'av170Health' });
    document.addEventListener('keydown', onKey);
  },
};

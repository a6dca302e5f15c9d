// The plan document under vrtniPlaner_v1: gathered from its field owners,
// written on every change, restored once at start-up.
//
// Each field has one owner registered through registerDocField(key, { gather,
// apply, normalize }). Until a feature takes a field over, core keeps it as a
// pass-through: the loaded value is held and written back unchanged, so
// nothing is lost while the owner does not exist yet. The same holds for
// top-level fields no one knows (a newer program's): they are written back
// as they were stored.
//
// A stored value is repaired once, by the field's normalize (its owner's, else
// core's, else none); apply receives the repaired value and trusts it.

import {
  LS_KEY, APP_VERSION, TEMPLATE_LIBRARY_KEY, BASE_FIELDS, EXTENSION_FIELDS, LEGACY_FIELDS, NORMALIZERS,
  FORBIDDEN_KEYS, normalizeDocument, emptyStartDocument, loadOrder, compareVersions,
} from './document-model.js';
import { isPlainObject, localDateISO, stripByteOrderMark } from './helpers.js';
import { readText, readJSON, writeText, replaceGarden, savesBlocked, beforeGardenReplaced } from './store.js';
import { createHook, runAfterSave, documentLoaded, beforeClear, gardenHistoryEvent, AFTER_SAVE_ORDER } from './hooks.js';
import { reportError } from './errors.js';
import { suppressUpdates, whenRestored } from './state.js';
import { currentLang, setCurrentLang } from './lang.js';
import { hasLanguageTable, registerMessages, coreText } from './i18n.js';
import { readUiLanguage, rememberUiLanguage } from './ui-language.js';
import { downloadText } from './download.js';
import { storageFullText } from './storage-status.js';

export { LS_KEY, APP_VERSION };
export const ADVANCED_KEY = 'brinel_advanced_v130';
export const PROFILES_KEY = 'brinel_profiles_v130';

// The question clearSaved asks, in the interface language.
export const clearQuestion = (lang) => coreText.t('clear_question', lang);

// Messages of the stored document's problems, shown by the start-up notices.
export const DOC_TEXT = registerMessages('document', {
  si: {
    unreadable: 'Shranjenega načrta ni bilo mogoče prebrati; kopija je shranjena.',
    unreadableNoCopy: 'Shranjenega načrta ni bilo mogoče prebrati in kopije ni bilo mogoče shraniti (shramba je polna ali že hrani pet kopij). Spremembe se ne shranjujejo, da shranjeni načrt ostane; shrani ga kot datoteko.',
    saveCopy: 'Shrani kopijo kot datoteko',
    notSaved: 'ni shranjeno',
    newer: 'Načrt je shranila novejša različica programa ({version}); polja, ki jih ta različica ne pozna, ostanejo shranjena.',
    limit: 'Shranjeni načrt ima preveč elementov ({stored}); odprtih je prvih {kept}.',
  },
  en: {
    unreadable: 'The saved plan could not be read; a copy was kept.',
    unreadableNoCopy: 'The saved plan could not be read and no copy could be kept (storage is full or already holds five copies). Changes are not saved, so the stored plan stays; save it as a file.',
    saveCopy: 'Save the copy as a file',
    notSaved: 'not saved',
    newer: 'This plan was saved by a newer version of the program ({version}); fields this version does not know are kept.',
    limit: 'The saved plan has too many items ({stored}); the first {kept} are open.',
  },
  mat: {
    unreadable: 'Spremljeni plan nije moguće pročitati; kopija je spremljena.',
    unreadableNoCopy: 'Spremljeni plan nije moguće pročitati, a kopiju nije moguće spremiti (memorija je puna ili već čuva pet kopija). Promjene se ne spremaju kako bi spremljeni plan ostao; spremi ga kao datoteku.',
    saveCopy: 'Spremi kopiju kao datoteku',
    notSaved: 'nije spremljeno',
    newer: 'Plan je spremila novija verzija programa ({version}); polja koja ova verzija ne poznaje ostaju spremljena.',
    limit: 'Spremljeni plan ima previše stavki ({stored}); otvoreno je prvih {kept}.',
  },
  sq: {
    unreadable: 'Plani i ruajtur nuk mund të lexohej; u ruajt një kopje.',
    unreadableNoCopy: 'Plani i ruajtur nuk mund të lexohej dhe nuk u ruajt dot asnjë kopje (memoria është plot ose mban tashmë pesë kopje). Ndryshimet nuk ruhen, që plani i ruajtur të mbetet; ruaje si skedar.',
    saveCopy: 'Ruaje kopjen si skedar',
    notSaved: 'nuk u ruajt',
    newer: 'Ky plan u ruajt nga një version më i ri i programit ({version}); fushat që ky version nuk i njeh ruhen.',
    limit: 'Plani i ruajtur ka shumë elementë ({stored}); janë hapur të parët {kept}.',
  },
});

// ---------------------------------------------------------------------------
// Field registry

const fields = new Map(); // key → { gather, apply, normalize, owner }
const held = new Map(); // pass-through values
let lastApplied = null; // the normalised document of the last load

function passThrough(key) {
  return {
    owner: 'core',
    passThrough: true,
    gather: () => held.get(key),
    apply: (value) => {
      if (value === undefined) held.delete(key);
      else held.set(key, value);
    },
  };
}

// Registers (or takes over) a document field.
//   gather()                 → the value to store (undefined: leave the field out)
//   apply(value, { doc, raw, loaded })
//                            ← the repaired value on load (also on an empty start)
//   normalize(stored, raw)   optional: repairs the stored value (default: core's)
// A field registered after the document was applied receives the value it
// had at that moment, so a late owner still starts from the stored state.
export function registerDocField(key, { gather, apply, normalize, owner = 'feature' } = {}) {
  if (typeof key !== 'string' || !key) throw new TypeError('registerDocField: key required');
  if (typeof gather !== 'function') throw new TypeError(`registerDocField(${key}): gather required`);
  const previous = fields.get(key);
  const field = { gather, apply: typeof apply === 'function' ? apply : () => {}, normalize, owner };
  fields.set(key, field);
  if (lastApplied && previous) {
    let value = previous.passThrough ? held.get(key) : safeGather(key, previous);
    if (previous.passThrough && typeof normalize === 'function') {
      try {
        value = normalize(value, lastApplied);
      } catch (err) {
        reportError(`normalize:${key}`, err);
        value = undefined;
      }
    }
    try {
      field.apply(value, { doc: lastApplied, raw: null, loaded: true, late: true });
    } catch (err) {
      reportError(`apply:${key}`, err);
    }
  }
  if (previous?.passThrough) held.delete(key);
  return () => {
    if (fields.get(key) === field) fields.set(key, passThrough(key));
  };
}

export function docFieldOwner(key) {
  return fields.get(key)?.owner ?? null;
}

export function docFieldKeys() {
  return gatherOrder();
}

function gatherOrder() {
  const known = [...BASE_FIELDS, ...EXTENSION_FIELDS];
  return [...known.filter((k) => fields.has(k)), ...[...fields.keys()].filter((k) => !known.includes(k))];
}

function safeGather(key, field) {
  try {
    return field.gather();
  } catch (err) {
    reportError(`gather:${key}`, err);
    return lastApplied ? lastApplied[key] : undefined;
  }
}

function normalizers() {
  const map = { ...NORMALIZERS };
  for (const [key, f] of fields) if (typeof f.normalize === 'function') map[key] = f.normalize;
  return map;
}

// The value one field would store now (for readers such as readInputs).
export function readField(key) {
  const f = fields.get(key);
  return f ? safeGather(key, f) : undefined;
}

/**
 * Gives one field a new value through its owner's apply, as a load would (a reset
 * switching the site-plan link off). The value is repaired by the field's own
 * normaliser first. Returns whether the owner took it.
 */
export function writeField(key, value) {
  const f = fields.get(key);
  if (!f) return false;
  const normalize = typeof f.normalize === 'function' ? f.normalize : NORMALIZERS[key];
  try {
    const v = typeof normalize === 'function' ? normalize(value, {}) : value;
    f.apply(v, { doc: null, raw: null, loaded: false, written: true });
    return true;
  } catch (err) {
    reportError(`apply:${key}`, err);
    return false;
  }
}

// ---------------------------------------------------------------------------
// Fields core owns itself

for (const key of [...BASE_FIELDS, ...EXTENSION_FIELDS]) fields.set(key, passThrough(key));

// The version that wrote the document. A document from a newer program keeps
// its version when this program saves it, so that the newer program does not
// take it for one of its own older documents and an older program never
// claims it.
let keptVersion = null;
fields.set('version', {
  owner: 'core',
  gather: () => keptVersion || APP_VERSION,
  apply: (v) => {
    keptVersion = compareVersions(v, APP_VERSION) > 0 ? v : null;
  },
});

// The interface language: a language the user chose wins; the document's
// language only helps a fresh installation (imported garden).
fields.set('lang', {
  owner: 'core',
  gather: () => currentLang(),
  apply: (docLang) => {
    const fallback = docLang && hasLanguageTable(docLang) ? docLang : 'si';
    const lang = setCurrentLang(readUiLanguage(fallback));
    whenRestored(() => rememberUiLanguage(lang));
  },
});

// A copy of the user's own template library travels with the document (so a
// backup takes it along). It is read from its own store on every gather; on
// load it only fills that store when the store is missing or unreadable, so a
// newer template list is never rolled back.
fields.set('myTemplateLibrary', {
  owner: 'core',
  gather: () => {
    const r = readJSON(TEMPLATE_LIBRARY_KEY);
    return r.ok && isPlainObject(r.value) ? r.value : null;
  },
  apply: (lib) => {
    if (!isPlainObject(lib)) return;
    whenRestored(() => {
      const r = readJSON(TEMPLATE_LIBRARY_KEY);
      if (r.ok && isPlainObject(r.value)) return;
      const w = writeText(TEMPLATE_LIBRARY_KEY, JSON.stringify(lib));
      if (!w.ok) reportError('myTemplateLibrary', w.error);
    });
  },
});

fields.set('avPlannerFixVersion', { owner: 'core', gather: () => '1.6.3.2', apply: () => {} });

// ---------------------------------------------------------------------------
// Gather, save, load

export function gatherState() {
  const doc = {};
  for (const key of gatherOrder()) {
    const value = safeGather(key, fields.get(key));
    if (value !== undefined) doc[key] = value;
  }
  return doc;
}

// Save indicator text: "✓ HH:MM" after a write; when the store refused, what is
// full and how full (the next successful save replaces it).
// "✓" means the web view's storage took the document; the desktop window's
// web view writes it to disk within about half a second and on every orderly
// exit (close, restart, the session ending), and no page can force it sooner.
export function savedTagText(result, date = new Date(), lang = currentLang()) {
  if (result?.ok) {
    return `✓ ${String(date.getHours()).padStart(2, '0')}:${String(date.getMinutes()).padStart(2, '0')}`;
  }
  if (result?.quota) return `⚠️ ${storageFullText(lang)}`;
  return '⚠️';
}

// Fired after every save attempt with { ok, quota, text } for the indicator.
export const saveStatus = createHook('saveStatus');

let storedText; // the document as last read or written (undefined: not known yet)

// Start-up writes nothing: until settleStart() no save writes, and afterwards a
// save whose document is the one start-up produced (the stored document as
// read, nothing changed by the user) is not written either. So the stored text
// stays exactly as it was — unknown fields, a newer version, older forms, a
// value this program would repair — until the user changes something.
let starting = false;
let baseline = null;

// Saves held back because a stored document could not be read and its copy
// could not be kept: writing now would replace the only copy.
let hold = null;

export function savesHeld() {
  return hold;
}

// ---------------------------------------------------------------------------
// Save scheduling. Edits ask for a save with requestSave(): however many ask
// before the next frame (or, without frames, the next macrotask), the document
// is gathered once and written when it differs from what is stored (a preview
// that follows a commit and changed nothing writes nothing). deferSave() marks
// the document as changed without scheduling, for typing whose own follow-up
// (the preview after the keystrokes) saves it; flushSave() writes a pending save
// at once and runs on pagehide, when the page is hidden and before a garden is
// replaced, so nothing typed is lost. Callers that need the result of a write
// (forms that roll back on failure) call saveState(), which always writes.

let pending = false;
let frame = null;
let timer = null;
const FALLBACK_MS = 100;

function cancelScheduled() {
  if (frame !== null) globalThis.cancelAnimationFrame?.(frame);
  if (timer !== null) clearTimeout(timer);
  frame = null;
  timer = null;
}

function scheduled() {
  cancelScheduled();
  flushSave();
}

/** Asks for one save of the document, coalesced with every other request of this frame. */
export function requestSave() {
  pending = true;
  if (frame !== null || timer !== null) return;
  if (typeof globalThis.requestAnimationFrame === 'function') frame = globalThis.requestAnimationFrame(scheduled);
  // frames stop while the page is hidden; the timer saves then
  timer = setTimeout(scheduled, frame !== null ? FALLBACK_MS : 0);
}

/** The document changed and a follow-up will save it; flushSave() writes it if none does. */
export function deferSave() {
  pending = true;
}

/** Whether a save was asked for and has not happened yet. */
export function savePending() {
  return pending;
}

/**
 * Writes a pending save now (nothing when the stored document is the same);
 * returns the save's result, or null when none was pending.
 */
export function flushSave() {
  if (!pending) return null;
  return writeDocument(true);
}

/** Flushes pending saves when the page goes away or is hidden. */
export function bindSaveFlush(win = globalThis.window) {
  if (!win?.addEventListener) return;
  win.addEventListener('pagehide', () => flushSave());
  win.document?.addEventListener('visibilitychange', () => {
    if (win.document.visibilityState === 'hidden') flushSave();
  });
}

beforeGardenReplaced.add(() => flushSave());

// fn() → true when it freed room in the store after a save refused for quota
// (the restore points drop their automatic copies); the save is tried once more.
let quotaRelief = null;
export function setSaveQuotaRelief(fn) {
  quotaRelief = typeof fn === 'function' ? fn : null;
}
function guardRelief() {
  try {
    return quotaRelief() === true;
  } catch (err) {
    reportError('saveQuotaRelief', err);
    return false;
  }
}

// Writes the document now (a pending request is fulfilled by it).
export function saveState() {
  return writeDocument(false);
}

function writeDocument(skipUnchanged) {
  pending = false;
  cancelScheduled();
  if (suppressUpdates) return { ok: false, skipped: 'restoring' };
  if (savesBlocked()) return { ok: false, skipped: 'blocked' };
  if (starting) return { ok: false, skipped: 'starting' };
  if (hold) {
    saveStatus.run({ ok: false, quota: false, text: `⚠️ ${DOC_TEXT.t('notSaved')}` });
    return { ok: false, quota: false, skipped: hold };
  }
  let doc;
  let text;
  try {
    doc = gatherState();
    text = JSON.stringify(doc);
  } catch (error) {
    reportError('saveState', error);
    saveStatus.run({ ok: false, quota: false, text: savedTagText({ ok: false }) });
    return { ok: false, quota: false, error };
  }
  if (baseline !== null && text === baseline) return { ok: true, unchanged: true };
  if (storedText === undefined) {
    const r = readText(LS_KEY);
    storedText = r.ok ? r.value : null;
  }
  const previousText = storedText;
  if (skipUnchanged && text === storedText) return { ok: true, unchanged: true };
  let result = writeText(LS_KEY, text);
  // a full store may give room back (automatic restore points) for one more try
  if (!result.ok && result.quota && quotaRelief && guardRelief()) result = writeText(LS_KEY, text);
  const ctx = { ok: result.ok, doc, text, previousText, result };
  if (result.ok) {
    storedText = text;
    baseline = null;
    runAfterSave(ctx, ['manualDraftTouch']);
  }
  saveStatus.run({ ok: result.ok, quota: !!result.quota, text: savedTagText(result) });
  runAfterSave(ctx, AFTER_SAVE_ORDER.filter((s) => s !== 'manualDraftTouch'));
  return result;
}

// Ends start-up: from now on saves write, except one that would store exactly
// what start-up left (see above).
export function settleStart() {
  starting = false;
  try {
    baseline = JSON.stringify(gatherState());
  } catch {
    baseline = null;
  }
}

// ---------------------------------------------------------------------------
// What loading found: notices for the user, shown once start-up is done.
//   { kind: 'unreadable', key, text, copied }   the stored text could not be read
//   { kind: 'newer', version }                  written by a newer program
//   { kind: 'limit', field, kept, stored }      more items than the planner keeps

const notices = [];

export function addLoadNotice(notice) {
  if (notice && typeof notice === 'object') notices.push(notice);
}

export function takeLoadNotices() {
  return notices.splice(0);
}

// Unreadable stored documents are kept under these keys, oldest first, each as
// JSON { savedAt: ISO time of keeping, text: the stored text exactly }.
export const UNREADABLE_KEY = `${LS_KEY}_unreadable`;
export const MAX_UNREADABLE_COPIES = 5;

export function unreadableCopyKeys() {
  return Array.from({ length: MAX_UNREADABLE_COPIES }, (_, i) => (i ? `${UNREADABLE_KEY}_${i + 1}` : UNREADABLE_KEY));
}

// Keeps `text` under the first free copy key (nothing new when a copy of the
// same text exists). → { ok, key } or { ok: false, quota, full }.
export function keepUnreadableCopy(text, now = new Date()) {
  let free = null;
  for (const key of unreadableCopyKeys()) {
    const r = readText(key);
    if (!r.ok) return { ok: false, quota: false, error: r.error };
    if (r.value === null) {
      if (!free) free = key;
      continue;
    }
    let copy = null;
    try {
      copy = JSON.parse(r.value);
    } catch {
      /* not ours; leave it alone */
    }
    if (copy && copy.text === text) return { ok: true, key, existing: true };
  }
  if (!free) return { ok: false, quota: false, full: true };
  const w = writeText(free, JSON.stringify({ savedAt: now.toISOString(), text }));
  return w.ok ? { ok: true, key: free } : { ...w, ok: false };
}

// Applies a stored document (or, with raw null, the empty start) to every
// field owner in load order, then fires documentLoaded. Returns the
// normalised document. Top-level fields that no owner knows (a newer
// program's) are held and written back as they are.
export function applyDocument(raw, { loaded = raw !== null } = {}) {
  const norm = normalizers();
  const doc = loaded ? normalizeDocument(raw, norm) : emptyStartDocument(norm);
  lastApplied = doc;
  if (loaded && isPlainObject(raw)) {
    for (const key of Object.keys(raw)) {
      if (fields.has(key) || FORBIDDEN_KEYS.has(key) || LEGACY_FIELDS.includes(key)) continue;
      fields.set(key, passThrough(key));
      doc[key] = raw[key];
    }
  }
  for (const key of loadOrder(fields.keys())) {
    try {
      fields.get(key).apply(doc[key], { doc, raw, loaded });
    } catch (err) {
      reportError(`apply:${key}`, err);
    }
  }
  documentLoaded.run({ doc, raw, loaded });
  return doc;
}

// Reads and applies the stored document. false when there is none or it is
// not a readable document. An unreadable one stays where it is and is first
// kept under a copy key; until that copy is written no save replaces it.
// Saving stays off until settleStart().
export function loadState() {
  starting = true;
  const r = readText(LS_KEY);
  if (!r.ok || r.value === null) return false;
  storedText = r.value;
  let raw;
  try {
    raw = JSON.parse(stripByteOrderMark(r.value));
  } catch {
    raw = undefined;
  }
  if (!isPlainObject(raw)) {
    const copy = keepUnreadableCopy(r.value);
    if (!copy.ok) hold = 'unreadable';
    addLoadNotice({ kind: 'unreadable', key: copy.ok ? copy.key : null, text: r.value, copied: copy.ok });
    return false;
  }
  const doc = applyDocument(raw, { loaded: true });
  if (compareVersions(raw.version, APP_VERSION) > 0) addLoadNotice({ kind: 'newer', version: doc.version });
  return true;
}

// The empty start: every field gets its empty-start value.
export function startEmpty() {
  starting = true;
  return applyDocument(null, { loaded: false });
}

// ---------------------------------------------------------------------------
// Clear and export

// Asks first; on confirmation removes the plan document and the advanced
// store (the garden profiles stay: they hold the user's other gardens) and
// reloads. The "before clearing" restore point is taken before the question,
// either way: a beforeClear listener that could not keep that copy sets
// request.stop and nothing is asked or removed (it offers another way to keep
// the garden, then calls clearSaved({ guarded: true })).
export function clearSaved({ ask = (q) => globalThis.confirm?.(q), reload, guarded = false } = {}) {
  if (!guarded) {
    const request = { stop: false };
    beforeClear.run(request);
    if (request.stop) return false;
  }
  let yes = false;
  try {
    yes = !!ask(clearQuestion());
  } catch (err) {
    reportError('clearSaved', err);
  }
  if (!yes) return false;
  const r = replaceGarden({ [LS_KEY]: null, [ADVANCED_KEY]: null }, {
    reload: () => {
      gardenHistoryEvent.run({ kind: 'reset', detail: {} });
      (reload ?? (() => globalThis.location?.reload()))();
    },
  });
  if (!r.ok) {
    reportError('clearSaved', r.error);
    clearFailed.run(r);
  }
  return r.ok;
}

// A clear whose removal failed: (result) => void (the page says so).
export const clearFailed = createHook('clearFailed');

let exportHandler = null;

// The backup feature replaces the plain export with its own file.
export function setExportHandler(fn) {
  exportHandler = typeof fn === 'function' ? fn : null;
}

export function exportFileName(date = new Date()) {
  return `brinel-v${APP_VERSION}-${date.toISOString().replace(/[:.]/g, '-')}.json`;
}

// Downloads the gathered document (with its export date) as JSON.
export function exportData() {
  if (exportHandler) return exportHandler();
  const doc = { ...gatherState(), datum: localDateISO() };
  downloadText(exportFileName(), JSON.stringify(doc, null, 2));
  return doc;
}

// For tests only: forget the cached stored text and the last applied document.
export function _resetDocumentForTests() {
  storedText = undefined;
  pending = false;
  cancelScheduled();
  lastApplied = null;
  held.clear();
  starting = false;
  baseline = null;
  hold = null;
  keptVersion = null;
  notices.length = 0;
  for (const key of [...fields.keys()]) {
    if (fields.get(key).passThrough && !BASE_FIELDS.includes(key) && !EXTENSION_FIELDS.includes(key)) fields.delete(key);
  }
}

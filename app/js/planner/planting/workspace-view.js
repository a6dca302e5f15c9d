// The planner's workspace form and its controls.
//
// Before the first plan the input column (.input-col) stands in the page grid
// beside the output column; the setup toggle above the output column hides or
// shows it and remembers the choice under SETUP_KEY ("1" hidden, "0" shown).
// Once a plan has been drawn the page is in its workspace form for good: the body
// carries `av-planner-focus`, the input column is moved (the element itself, so
// every listener on it stays) into the drawer `avPlannerDrawer`, and the toggle
// opens and closes the drawer instead. On a wide window the open drawer stands
// beside the page (the page moves over), so the plan stays in view and follows
// every change made in the drawer; on a narrow one it lies over the page with a
// backdrop. It closes on ✕ and on a press on the backdrop. When the workspace form
// begins while the user is working in the input column (their last press, key or
// edit was there), the drawer opens with the column so the work goes on where it was.
//
// Also here: the workspace toolbar `avPlannerToolbar` and the workspace label (drawn
// by the planting view into its panel) with undo and redo of the planner's edits (also
// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y outside text fields), the plant picker `avPlantPicker`
// with a chip per selected crop (its drawing, how many the plan places, its name), and
// the brush operations the toolbar and the picker call. Later features plug in through:
//   registerWorkspaceTool(slot, fn)      fn(lang) → template in a toolbar slot
//   setAddDialogOpener(fn)               "🌱 Dodaj" opens fn() instead of the picker
//   setConfigurationLauncher(fn)         "⚙️ Način Konfiguracije" opens fn() instead
//                                        of the drawer
//   setGardenHome(fn)                    the toggle opens fn() when the column is not
//                                        in the drawer
//   setInstructionSink(fn)               the brush's instructions go to fn(text, tone)
//                                        instead of toasts (the quick-planting panel)

import { html, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { currentLang } from '../../core/lang.js';
import { readText, writeText } from '../../core/store.js';
import { showToast } from '../../core/toast.js';
import { requestSave } from '../../core/document.js';
import { lastPlan } from '../../core/state.js';
import { reportError } from '../../core/errors.js';
import { findCrop, cropNameRaw } from '../../catalogue/index.js';
import { cropSvgTemplate } from '../../catalogue/crop-art-view.js';
import {
  getSelected, dispatch, undo, redo, canUndo, canRedo,
} from '../state.js';
import { layoutCropCounts } from '../layout/summary.js';
import { nextZoom } from './pointer.js';
import {
  getLayoutZoom, setLayoutZoom, getPlannerBrush, setPlannerBrush, isSingleDelete, setSingleDelete,
  isBedEditorOpen, brushFinished,
} from './state.js';
import { PLANTING_TEXT, SI_ONLY } from './messages.js';

export const SETUP_KEY = 'brinel_setup_sidebar_collapsed_v11041';
export const SETUP_KEY_BEFORE = 'brinel_setup_sidebar_collapsed_v11040';
export const FOCUS_CLASS = 'av-planner-focus';
export const COLLAPSED_CLASS = 'av11041-setup-collapsed';
export const DRAWER_OPEN_CLASS = 'av-drawer-open';

const t = (key, lang) => PLANTING_TEXT.t(key, lang);

// ---------------------------------------------------------------- the stored toggle state

function readFlag(key) {
  const r = readText(key);
  if (!r.ok || (r.value !== '1' && r.value !== '0')) return null;
  return r.value === '1';
}

/** Whether the inline setup column is hidden: the stored choice, else the older key's, else shown. */
export function readSetupCollapsed() {
  const now = readFlag(SETUP_KEY);
  if (now !== null) return now;
  return readFlag(SETUP_KEY_BEFORE) ?? false;
}

function storeSetupCollapsed(hidden) {
  const r = writeText(SETUP_KEY, hidden ? '1' : '0');
  if (!r.ok) reportError('setupToggle', r.error);
  return r.ok;
}

// ---------------------------------------------------------------- workspace form and drawer

let workspace = false;
let drawerOpen = false;
let collapsed = false;
let columnHome = null; // { parent, next } where the input column stood
let configurationLauncher = null;
let gardenHome = null;
let returnFocus = null;
let workingInColumn = false; // the user's last press, key or edit was in the input column

const column = () => document.querySelector('.input-col');
const drawer = () => document.getElementById('avPlannerDrawer');
const mount = () => document.getElementById('avDrawerMount');

export function isWorkspace() {
  return workspace;
}

export function isDrawerOpen() {
  return drawerOpen;
}

/** Where the configuration launcher of the garden configurations opens (instead of the drawer). */
export function setConfigurationLauncher(fn) {
  configurationLauncher = typeof fn === 'function' ? fn : null;
}

/** What the toggle opens when the input column is not in the drawer (the configuration home). */
export function setGardenHome(fn) {
  gardenHome = typeof fn === 'function' ? fn : null;
}

function drawerTemplate(lang) {
  return html`
    <div class="av-drawer-backdrop" data-action="avCloseSettings"></div>
    <aside class="av-drawer-panel" role="dialog" aria-labelledby="avDrawerTitle">
      <header class="av-drawer-head">
        <h2 id="avDrawerTitle">${t('drawer_title', lang)}</h2>
        <button type="button" class="av-drawer-close" data-action="avCloseSettings" aria-label=${t('close', lang)}
          title=${t('close', lang)}>✕</button>
      </header>
      <div id="avDrawerMount" class="av-drawer-mount"></div>
    </aside>`;
}

function ensureDrawer() {
  let el = drawer();
  if (el) return el;
  el = document.createElement('div');
  el.id = 'avPlannerDrawer';
  el.className = 'av-drawer';
  el.hidden = true;
  document.body.append(el);
  render(drawerTemplate(currentLang()), el);
  return el;
}

/**
 * Puts the page into its workspace form (once; later calls do nothing): body class,
 * the input column into the drawer. If the user was working in the column, the
 * drawer opens and the focus stays where it was.
 */
export function enterWorkspace() {
  if (workspace) return false;
  const col = column();
  workspace = true;
  document.body.classList.add(FOCUS_CLASS);
  document.body.classList.remove(COLLAPSED_CLASS);
  ensureDrawer();
  const active = document.activeElement;
  if (col && mount() && col.parentElement !== mount()) {
    columnHome = { parent: col.parentElement, next: col.nextSibling };
    mount().append(col);
  }
  if (workingInColumn) {
    openDrawer({ focus: false });
    if (active instanceof HTMLElement && col?.contains(active)) active.focus({ preventScroll: true });
  }
  refreshSetupToggle();
  return true;
}

/** Leaves the workspace form: the drawer closes and the input column goes back to its place. */
export function leaveWorkspace() {
  if (!workspace) return false;
  closeDrawer({ restore: false });
  const col = column();
  const home = columnHome;
  if (col && home?.parent?.isConnected) home.parent.insertBefore(col, home.next && home.next.parentNode === home.parent ? home.next : null);
  columnHome = null;
  workspace = false;
  document.body.classList.remove(FOCUS_CLASS);
  applyCollapsed();
  refreshSetupToggle();
  return true;
}

function openDrawer({ focus = true } = {}) {
  const el = ensureDrawer();
  if (!drawerOpen) returnFocus = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  drawerOpen = true;
  el.hidden = false;
  el.classList.add('open');
  document.body.classList.add(DRAWER_OPEN_CLASS);
  if (focus) el.querySelector('.av-drawer-close')?.focus({ preventScroll: true });
  refreshSetupToggle();
  return true;
}

function closeDrawer({ restore = true } = {}) {
  const el = drawer();
  if (!el || !drawerOpen) return false;
  drawerOpen = false;
  el.hidden = true;
  el.classList.remove('open');
  document.body.classList.remove(DRAWER_OPEN_CLASS);
  refreshSetupToggle();
  const back = returnFocus;
  returnFocus = null;
  if (restore && back?.isConnected && !el.contains(back)) back.focus({ preventScroll: true });
  return true;
}

/** "⚙️ Način Konfiguracije": the configuration launcher when there is one, else the drawer. */
export function avOpenSettings() {
  if (configurationLauncher) {
    try {
      configurationLauncher();
      return true;
    } catch (err) {
      reportError('avOpenSettings', err);
    }
  }
  if (!workspace) {
    setCollapsed(false);
    column()?.scrollIntoView({ behavior: 'smooth', block: 'start' });
    return true;
  }
  return openDrawer();
}

export function avCloseSettings() {
  return closeDrawer();
}

function applyCollapsed() {
  document.body.classList.toggle(COLLAPSED_CLASS, !workspace && collapsed);
}

function setCollapsed(hidden) {
  collapsed = !!hidden;
  storeSetupCollapsed(collapsed);
  applyCollapsed();
  refreshSetupToggle();
}

/**
 * The setup toggle: inline, hides or shows the input column (remembered); in the
 * workspace form, closes the drawer or opens it on the input column.
 */
export function av11041ToggleSetup() {
  if (!workspace) {
    setCollapsed(!collapsed);
    return true;
  }
  if (drawerOpen) return closeDrawer();
  const col = column();
  if (!col || col.parentElement === mount() || !gardenHome) return openDrawer();
  try {
    gardenHome();
  } catch (err) {
    reportError('av11041ToggleSetup', err);
    openDrawer();
  }
  return true;
}

function setupShown() {
  return workspace ? drawerOpen : !collapsed;
}

function setupToggleTemplate(lang) {
  const shown = setupShown();
  const label = shown ? `◀ ${t('setup_hide', lang)}` : `▶ ${t('setup_show', lang)}`;
  return html`<span class="av-setup-name">${t('setup_name', lang)}</span>
    <button type="button" id="av11041SetupToggle" class="av-setup-toggle" data-action="av11041ToggleSetup"
      aria-controls=${workspace ? 'avPlannerDrawer' : 'plannerInputColumn'} aria-expanded=${shown ? 'true' : 'false'}
      aria-label=${shown ? t('setup_hide', lang) : t('setup_show', lang)}>${label}</button>`;
}

/** Redraws the toggle's label and state (after any change and after a language change). */
export function refreshSetupToggle() {
  const host = document.getElementById('av11041SetupControl');
  if (host) render(setupToggleTemplate(currentLang()), host);
  const el = drawer();
  if (el) render(drawerTemplate(currentLang()), el);
}

/** Follows where the user works: the workspace form keeps the column in view when it was there. */
function trackWork() {
  const note = (e) => {
    workingInColumn = !!column()?.contains(e.target);
  };
  for (const type of ['pointerdown', 'keydown', 'input', 'change']) document.addEventListener(type, note, true);
}

/** Mounts the setup toggle above the output column and applies the stored choice. */
export function mountSetupToggle() {
  trackWork();
  const out = document.querySelector('.output-col');
  if (!out) return;
  const col = column();
  if (col && !col.id) col.id = 'plannerInputColumn';
  let host = document.getElementById('av11041SetupControl');
  if (!host) {
    host = document.createElement('div');
    host.id = 'av11041SetupControl';
    host.className = 'av-setup-control';
    out.prepend(host);
  }
  collapsed = readSetupCollapsed();
  applyCollapsed();
  refreshSetupToggle();
}

// ---------------------------------------------------------------- the brush

function cropLabel(id, lang) {
  const c = findCrop(id);
  return c ? cropNameRaw(c, lang) : String(id ?? '');
}

let instructionSink = null;

/**
 * While set, the workspace's instructions (what the brush or the delete mode does
 * now) go to fn(text, tone) instead of a toast: the quick-planting panel shows
 * them. null gives them back to toasts.
 */
export function setInstructionSink(fn) {
  instructionSink = typeof fn === 'function' ? fn : null;
}

function instruct(text, tone) {
  if (instructionSink) {
    try {
      instructionSink(text, tone);
      return;
    } catch (err) {
      reportError('instructionSink', err);
    }
  }
  showToast(text, tone);
}

/** Plant mode with this crop; the grid follows it. */
export function selectBrushCrop(cropId) {
  if (typeof cropId !== 'string' || !cropId) return false;
  setSingleDelete(false);
  setPlannerBrush({ mode: 'plant', cropId });
  saveIfPlanned();
  instruct(PLANTING_TEXT.tf('toast_selected', { crop: cropLabel(cropId, currentLang()) }), 'ok');
  return true;
}

/** "erase" keeps the brush crop; any other mode needs a brush crop and sets plant mode. */
export function setBrushMode(mode) {
  const b = getPlannerBrush();
  if (mode === 'erase') {
    setSingleDelete(false);
    setPlannerBrush({ mode: 'erase', cropId: b.cropId });
    saveIfPlanned();
    instruct(SI_ONLY.erase, 'ok');
    return true;
  }
  if (!b.cropId) {
    instruct(SI_ONLY.needCrop, 'warn');
    return false;
  }
  setSingleDelete(false);
  setPlannerBrush({ mode: 'plant', cropId: b.cropId });
  saveIfPlanned();
  return true;
}

export function avStartErase() {
  return setBrushMode('erase');
}

/** Brush off (also ends single-plant deletion); a pending planting of the add dialog completes. */
export function clearBrush() {
  const b = getPlannerBrush();
  setSingleDelete(false);
  setPlannerBrush({ mode: 'off', cropId: b.cropId });
  saveIfPlanned();
  brushFinished.run();
  return true;
}
export { clearBrush as avFinishBrush };

function saveIfPlanned() {
  if (lastPlan) requestSave();
}

/** Single-plant deletion on or off (the brush goes off while it is on). */
export function av187ToggleSingleDelete() {
  if (isSingleDelete()) return av187StopSingleDelete();
  const b = getPlannerBrush();
  if (b.mode !== 'off') {
    setPlannerBrush({ mode: 'off', cropId: b.cropId });
    saveIfPlanned();
  }
  setSingleDelete(true);
  instruct(t('single_start'), 'ok');
  return true;
}

export function av187StopSingleDelete() {
  return setSingleDelete(false);
}

// ---------------------------------------------------------------- zoom and positions

/** Zoom step d (0 resets to 100 %); redraws, and saves when a plan exists. */
export function zoomLayout(d) {
  const changed = setLayoutZoom(nextZoom(getLayoutZoom(), Number(d)));
  if (changed) saveIfPlanned();
  return getLayoutZoom();
}

/** "↺ Ponastavi razpored": every remembered position is forgotten (an edit): recomputed, drawn, saved. */
export function resetPositions() {
  if (!lastPlan) return false;
  dispatch({ type: 'resetPositions' });
  return true;
}

// ---------------------------------------------------------------- undo and redo

/** "↶ Razveljavi": the last edit of the placement undone. */
export function plannerUndo() {
  return undo();
}

/** "↷ Uveljavi": the last undone edit made again. */
export function plannerRedo() {
  return redo();
}

/** Whether a key press belongs to a field being typed in (its own undo applies there). */
export function typingTarget(el) {
  if (!(el instanceof Element)) return false;
  if (el.closest('input, textarea, select')) return true;
  return !!el.closest('[contenteditable=""], [contenteditable="true"], [contenteditable="plaintext-only"]') || el.isContentEditable === true;
}

/** Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, unless a field has the focus. */
export function undoKey(e) {
  if (!(e.ctrlKey || e.metaKey) || e.altKey || e.defaultPrevented) return false;
  const k = String(e.key || '').toLowerCase();
  const isUndo = k === 'z' && !e.shiftKey;
  const isRedo = (k === 'z' && e.shiftKey) || (k === 'y' && !e.shiftKey);
  if (!isUndo && !isRedo) return false;
  if (typingTarget(e.target) || typingTarget(document.activeElement)) return false;
  e.preventDefault();
  if (isUndo) plannerUndo();
  else plannerRedo();
  return true;
}

/** Keeps the toolbar's undo and redo buttons in step with the history (between draws). */
export function refreshUndoButtons() {
  const bar = document.getElementById('avPlannerToolbar');
  if (!bar) return;
  const u = bar.querySelector('[data-action="plannerUndo"]');
  const r = bar.querySelector('[data-action="plannerRedo"]');
  if (u) u.disabled = !canUndo();
  if (r) r.disabled = !canRedo();
}

// ---------------------------------------------------------------- the plant picker

let pickerMode = null;
let addDialogOpener = null;

/** "🌱 Dodaj" opens this (the add dialog) instead of the plant picker. */
export function setAddDialogOpener(fn) {
  addDialogOpener = typeof fn === 'function' ? fn : null;
}

export function pickerOpenMode() {
  return pickerMode;
}

function selectedCrops() {
  return Object.keys(getSelected()).map((id) => findCrop(id)).filter(Boolean);
}

// A crop chip of the picker: the crop's drawing, how many the plan places and its name.
function pickChipTemplate(c, count, on, lang) {
  const name = cropNameRaw(c, lang);
  const label = count > 0 ? `${count}× ${name}` : name;
  return html`<button type="button" class="av-pick-chip ${on ? 'on' : ''}" data-palette=${c.id} data-pick=${c.id}
    data-count=${count} title=${label}>${cropSvgTemplate(c, 26)}<span>${count > 0 ? html`<b>${count}×</b> ` : nothing}${name}</span></button>`;
}

function pickerTemplate(lang) {
  const crops = selectedCrops();
  const brush = getPlannerBrush();
  const placed = layoutCropCounts(lastPlan?.layout);
  return html`
    <div class="av-picker-card" role="dialog" aria-modal="true" aria-labelledby="avPlantPickerTitle">
      <button type="button" class="av-picker-close" data-action="avClosePlantPicker" aria-label=${t('close', lang)}>✕</button>
      <h3 id="avPlantPickerTitle">${t('picker_title', lang)}</h3>
      <p class="av-picker-help">${t('picker_help', lang)}</p>
      ${crops.length
        ? html`<div class="av-picker-chips">${crops.map((c) => pickChipTemplate(c, placed.get(c.id)?.count || 0, brush.cropId === c.id, lang))}</div>`
        : html`<p class="av-picker-none">${t('picker_none', lang)}</p>`}
    </div>`;
}

function pickerHost() {
  let el = document.getElementById('avPlantPicker');
  if (el) return el;
  el = document.createElement('div');
  el.id = 'avPlantPicker';
  el.className = 'av-picker';
  el.hidden = true;
  document.body.append(el);
  el.addEventListener('click', (e) => {
    if (e.target === el) avClosePlantPicker();
    const chip = e.target instanceof Element ? e.target.closest('[data-pick]') : null;
    // pointer presses are handled as palette drags; this is the keyboard's click
    if (chip && e.detail === 0) choosePickerCrop(chip.dataset.pick);
  });
  el.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
      e.stopPropagation();
      avClosePlantPicker();
    }
  });
  return el;
}

/**
 * Opens the plant picker; mode "plant" opens the add dialog instead when there is
 * one; mode "erase" makes the chosen crop the brush crop of erase mode.
 */
export function avOpenPlantPicker(mode = 'brush') {
  if (mode === 'plant' && addDialogOpener) {
    try {
      addDialogOpener();
      return true;
    } catch (err) {
      reportError('avOpenPlantPicker', err);
    }
  }
  const el = pickerHost();
  pickerMode = mode === 'erase' ? 'erase' : 'plant';
  render(pickerTemplate(currentLang()), el);
  el.hidden = false;
  (el.querySelector('.av-pick-chip.on') || el.querySelector('.av-pick-chip') || el.querySelector('.av-picker-close'))?.focus({ preventScroll: true });
  return true;
}

export function avClosePlantPicker() {
  const el = document.getElementById('avPlantPicker');
  if (!el || el.hidden) return false;
  el.hidden = true;
  pickerMode = null;
  return true;
}

/** A crop chosen in the picker: the brush crop; erase mode follows when the picker was opened for it. */
export function choosePickerCrop(cropId, mode = pickerMode) {
  avClosePlantPicker();
  if (!selectBrushCrop(cropId)) return false;
  if (mode === 'erase') setBrushMode('erase');
  return true;
}

/** Redraws the open picker (language, selection). */
export function refreshPicker() {
  const el = document.getElementById('avPlantPicker');
  if (el && !el.hidden) render(pickerTemplate(currentLang()), el);
}

// ---------------------------------------------------------------- the workspace toolbar

/** Toolbar slots from left to right; empty slots show nothing. */
export const WORKSPACE_TOOL_ORDER = Object.freeze([
  'title', // ✋ Delovni pogled
  'add', // 🌱 Dodaj: the add dialog, else the plant picker
  'library', // 📚 the plant library
  'singleDelete', // 🖱️ Izbriši rastlino / Končaj brisanje
  'erase', // 🧽 Briši z mrežo
  'finish', // ✕ Končaj
  'undo', // ↶ Razveljavi / ↷ Uveljavi
  'status', // what the workspace is doing
  'bedEditor', // 🧭 Uredi postavitev gred / ✓ Končaj urejanje
  'settings', // ⚙️ Način Konfiguracije
  'restoreGrid', // ↺ Povrni samodejno mrežo
]);

const tools = new Map(WORKSPACE_TOOL_ORDER.map((s) => [s, []]));

/** A later feature's control in a toolbar slot: fn(lang) → lit template. Returns a remover. */
export function registerWorkspaceTool(slot, fn) {
  const list = tools.get(slot);
  if (!list) throw new Error(`unknown workspace tool slot: ${slot}`);
  if (typeof fn !== 'function') throw new TypeError('registerWorkspaceTool: fn must be a function');
  list.push(fn);
  return () => {
    const i = list.indexOf(fn);
    if (i >= 0) list.splice(i, 1);
  };
}

/** The toolbar's status text. */
export function workspaceStatus(lang = currentLang()) {
  const b = getPlannerBrush();
  if (isBedEditorOpen()) return t('ws_bed_layout', lang);
  if (b.mode === 'erase') return t('ws_erasing', lang);
  if (b.mode === 'plant' && b.cropId) return PLANTING_TEXT.tf('ws_planting', { crop: cropLabel(b.cropId, lang) }, lang);
  if (isSingleDelete()) return t('ws_single_status', lang);
  return t('ws_idle', lang);
}

function builtin(slot, lang) {
  const b = getPlannerBrush();
  const editing = isBedEditorOpen();
  const single = isSingleDelete();
  switch (slot) {
    case 'title':
      return html`<span class="av-tb-title">${t('ws_title', lang)}</span>`;
    case 'add':
      return html`<button type="button" class="av-tb-btn av-tb-add ${b.mode === 'plant' && b.cropId ? 'on' : ''}"
        data-action="avOpenPlantPicker" data-mode="plant" ?disabled=${editing}>${t('ws_add', lang)}</button>`;
    case 'singleDelete':
      return html`<button type="button" class="av-tb-btn ${single ? 'on' : ''}" data-action="av187ToggleSingleDelete"
        aria-pressed=${single ? 'true' : 'false'}>${single ? t('ws_single_finish', lang) : t('ws_single', lang)}</button>`;
    case 'erase':
      return html`<button type="button" class="av-tb-btn ${b.mode === 'erase' ? 'on' : ''}" data-action="avStartErase"
        aria-pressed=${b.mode === 'erase' ? 'true' : 'false'} ?disabled=${editing}>${t('ws_erase', lang)}</button>`;
    case 'finish':
      return html`<button type="button" class="av-tb-btn" data-action="avFinishBrush">${t('ws_finish', lang)}</button>`;
    case 'undo':
      return html`<button type="button" class="av-tb-btn av-tb-undo" data-action="plannerUndo" ?disabled=${!canUndo()}
        title=${t('ws_undo_title', lang)}>${t('ws_undo', lang)}</button><button type="button" class="av-tb-btn av-tb-redo"
        data-action="plannerRedo" ?disabled=${!canRedo()} title=${t('ws_redo_title', lang)}>${t('ws_redo', lang)}</button>`;
    case 'status':
      return html`<span class="av-tb-status" role="status">${workspaceStatus(lang)}</span>`;
    case 'settings':
      return html`<button type="button" class="av-tb-btn av-tb-settings" data-action="avOpenSettings"
        title=${t('ws_settings_title', lang)}>${t('ws_settings', lang)}</button>`;
    default:
      return nothing;
  }
}

/** The workspace label above the drawing, with the hint of what to do first. */
export function workspaceLabelTemplate(lang = currentLang()) {
  return html`<p class="av-ws-label"><b>${t('ws_label', lang)}</b> <span class="av-ws-hint">${t('ws_idle', lang)}</span></p>`;
}

/** The workspace toolbar, slot by slot. */
export function workspaceToolbarTemplate(lang = currentLang()) {
  return html`<div id="avPlannerToolbar" class="av-toolbar" role="toolbar" aria-label=${t('ws_title', lang)}>
    ${WORKSPACE_TOOL_ORDER.map((slot) => {
      const extra = tools.get(slot).map((fn) => {
        try {
          return fn(lang);
        } catch (err) {
          reportError(`workspaceTool:${slot}`, err);
          return nothing;
        }
      });
      return html`${builtin(slot, lang)}${extra}`;
    })}
  </div>`;
}

/** Escape ends single-plant deletion (when no dialog has taken it); Ctrl+Z / Ctrl+Shift+Z / Ctrl+Y. */
export function bindWorkspaceKeys() {
  document.addEventListener('keydown', undoKey);
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || e.defaultPrevented) return;
    const modal = document.getElementById('bedModal');
    if (modal && !modal.hidden) return;
    if (avClosePlantPicker()) return;
    if (isSingleDelete()) av187StopSingleDelete();
  });
}

// The area dialog's corrections and separations: each reads the dialog's fields,
// validates them and either reports in the dialog's status line and changes
// nothing, or makes one edit through the planner's dispatch (runEdit) and reopens
// the dialog with what happened. Moves and separations leave a pending move (Keep /
// Cancel) whose saved lists outlive a restart.

import { lastPlan } from '../../../core/state.js';
import { currentLang } from '../../../core/lang.js';
import { parseNumber } from '../../../core/numbers.js';
import { avRefreshPlannerPreview, previewReady } from '../../../core/shell.js';
import { findCrop, cropNameRaw, relIds } from '../../../catalogue/index.js';
import { REDUCED_FOOTPRINT } from '../../layout/layout.js';
import { layoutCropCounts } from '../../layout/summary.js';
import { updateBed, updatePot, potGroupOf } from '../../areas/model.js';
import {
  getPlacement, getSelected, setSelected, updateAreas, commit,
} from '../../state.js';
import { showBedInfo, closeBedInfo, refreshBedInfo, bedInfoData } from '../../planting/area-dialog-view.js';
import { setSingleDelete, setPlannerBrush, getPlannerBrush } from '../../planting/state.js';
import { autoSeparateList, groupSide, measurePair, thresholdCm } from '../analysis.js';
import { ciOf, snapshotAreas } from '../edits.js';
import {
  areaRecord, analyzeKey, gardenPlaces, runEdit, conflictMarksChanged, armPendingMove,
} from '../state.js';
import { setIgnored, isIgnored, externalMark, setExternal, clearExternal } from '../marks/warning-store.js';
import {
  setPairIgnored, isPairIgnored, editing, setEditing, pendingMove, setPendingMove,
} from '../marks/spatial-store.js';
import { setDialogState, dialogState } from './dialog-view.js';
import { CONFLICT_TEXT } from '../messages.js';

// Status lines are drawn in the dialog's language at every redraw: (lang) → text.
const ct = (k) => (lang) => CONFLICT_TEXT.t(k, lang);
const ctf = (k, v) => (lang) => CONFLICT_TEXT.tf(k, typeof v === 'function' ? v(lang) : v, lang);
const field = (id) => document.getElementById(id);
const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

function nameOf(id, lang = currentLang()) {
  const c = findCrop(id);
  return c ? cropNameRaw(c, lang) : String(id);
}

function say(key, lines, extra = {}) {
  setDialogState(key, { status: lines, ...extra });
  const shown = showBedInfo(key) || (refreshBedInfo(), false);
  const focus = dialogState().focus;
  const el = field(focus || 'av1100Status');
  if (focus && el) el.focus({ preventScroll: true });
  if (el && (focus || lines.length)) el.scrollIntoView({ block: 'nearest' });
  return shown;
}

function chosenCrop(d) {
  const id = field('av1100Crop')?.value || dialogState().crop;
  return d.crops.find((c) => c.id === id) || null;
}

function readQty() {
  const n = parseNumber(field('av1100Qty')?.value);
  return Number.isFinite(n) && n >= 0 && n <= 999 ? n : null;
}

function layoutNow() {
  return lastPlan?.layout ?? null;
}

// ---------------------------------------------------------------- editor and marks

export function av1100OpenEditor(key, type = '') {
  const d = bedInfoData(key);
  if (!d) return false;
  return say(d.key, [], { editor: true, crop: dialogState().key === d.key ? dialogState().crop : null, focus: 'av1100Crop' });
}

/** The crop select changed: its quantity follows. */
export function av1100SyncQty(key) {
  const id = field('av1100Crop')?.value;
  setDialogState(key, { status: dialogState().status, editor: true, crop: id || null });
  refreshBedInfo();
}

export function av1100ToggleIgnore(key, type) {
  const on = !isIgnored(key, type);
  setIgnored(key, type, on);
  conflictMarksChanged.run();
  say(key, [on ? ct('ignored') : ct('restored')]);
}

export function av1101TogglePair(key, a, b) {
  const on = !isPairIgnored(key, a, b);
  setPairIgnored(key, a, b, on);
  conflictMarksChanged.run();
  say(key, [on ? ct('ignored') : ct('restored')]);
}

export function av1101MoveOther(key, crop) {
  return say(key, [ctf('chooseCrop', (lang) => ({ crop: nameOf(crop, lang) }))], { editor: true, crop, focus: 'av1100Target' });
}

// ---------------------------------------------------------------- quantity, remove, external

function quantityEdit(d, crop, qty, remove) {
  const counts = {};
  for (const c of d.crops) counts[c.id] = c.count;
  const ci = ciOf(layoutNow(), d.key);
  return runEdit({
    type: 'conflictQuantity', key: d.key, ci, cropId: crop.id, qty, counts, remove,
    activity: { action: remove ? 'remove' : 'quantity', crop: crop.id, quantity: qty, key: d.key, label: d.label, method: 'warning-correction' },
  });
}

export function av1100ApplyQty(key) {
  const d = bedInfoData(key);
  if (!d) return false;
  const crop = chosenCrop(d);
  if (!crop) return say(key, [ct('noCrop')], { editor: true });
  const qty = readQty();
  if (qty === null) return say(key, [ct('invalidQty')], { editor: true, crop: crop.id });
  setPendingMove(null);
  quantityEdit(d, crop, Math.round(qty), false);
  return say(key, [ct('saved')], { editor: true, crop: crop.id });
}

export function av1100Remove(key) {
  const d = bedInfoData(key);
  if (!d) return false;
  const crop = chosenCrop(d);
  if (!crop) return say(key, [ct('noCrop')], { editor: true });
  setPendingMove(null);
  clearExternal(d.key, crop.id);
  quantityEdit(d, crop, 0, true);
  return say(key, [ct('removed')], { editor: true, crop: null });
}

export function av1100External(key) {
  const d = bedInfoData(key);
  if (!d) return false;
  const crop = chosenCrop(d);
  if (!crop) return say(key, [ct('noCrop')], { editor: true });
  if (!hasOwn(REDUCED_FOOTPRINT, crop.id)) return say(key, [ct('notApplicable')], { editor: true, crop: crop.id });
  const on = externalMark(d.key, crop.id) !== true;
  setExternal(d.key, crop.id, on);
  commit();
  avRefreshPlannerPreview(true);
  return say(key, on ? [ct('outsideOn'), ct('rootNote')] : [ct('outsideOff')], { editor: true, crop: crop.id });
}

// ---------------------------------------------------------------- dimensions

export function av1100ApplyDimensions(key) {
  const inputs = [...document.querySelectorAll('#av1100Editor [data-dim]')];
  if (!inputs.length) return say(key, [ct('noEditableDims')], { editor: true });
  const patch = {};
  for (const el of inputs) {
    const v = parseNumber(el.value);
    if (Number.isFinite(v) && v > 0) patch[el.dataset.dim] = Math.max(Number(el.dataset.min) || 0, v);
  }
  const group = potGroupOf(key);
  updateAreas((m) => (group ? updatePot(m, group, patch) : updateBed(m, key, patch)));
  commit();
  if (previewReady()) avRefreshPlannerPreview(true);
  return say(key, [ct('saved')], { editor: true });
}

// ---------------------------------------------------------------- moving plants to another area

export function av1100Move(key) {
  const d = bedInfoData(key);
  if (!d) return false;
  const target = field('av1100Target')?.value || '';
  const crop = chosenCrop(d);
  if (!target || target === d.key) return say(key, [ct('sameArea')], { editor: true, crop: crop?.id });
  if (!crop || !(crop.count > 0)) return say(key, [ct('noCrop')], { editor: true });
  const qty = readQty();
  if (qty === null || qty < 1 || qty > crop.count || Math.round(qty) !== qty) {
    return say(key, [(lang) => `${CONFLICT_TEXT.t('invalidQty', lang)} (1–${crop.count})`], { editor: true, crop: crop.id });
  }
  const layout = layoutNow();
  const fromCi = ciOf(layout, d.key);
  const toCi = ciOf(layout, target);
  if (fromCi < 0 || toCi < 0) return say(key, [ct('sameArea')], { editor: true, crop: crop.id });
  setPendingMove(null);
  const before = snapshotAreas(getPlacement(), [d.key, target]);
  const toLabel = gardenPlaces(layout).find((p) => p.key === target)?.label || target;
  const res = runEdit({
    type: 'conflictMove', from: d.key, fromCi, to: target, toCi, cropId: crop.id, qty, stamp: Date.now().toString(36),
    activity: { action: 'move', crop: crop.id, quantity: qty, from: d.key, to: target, fromLabel: d.label, toLabel, method: 'warning-correction' },
  }, () => {
    // an automatic crop keeps the total it has now, so refilling does not undo the move
    const sel = getSelected();
    const planned = layoutCropCounts(layout).get(crop.id)?.count || 0;
    if (hasOwn(sel, crop.id) && Number(sel[crop.id]) === 0 && planned > 0) setSelected({ ...sel, [crop.id]: planned });
  });
  const lines = [ct('moved')];
  if (res && res.changed) {
    setPendingMove({ kind: 'cross-area', key: target, returnKey: d.key, at: Date.now(), stores: before });
    lines.push(ct('movePreview'));
  }
  return say(target, lines, { editor: false });
}

// ---------------------------------------------------------------- automatic separation

function freeList(key) {
  const list = getPlacement().placed[key];
  return Array.isArray(list) && list.length ? list.map((p) => ({ ...p })) : null;
}

function sideText(list, id, axis, w, l) {
  const s = groupSide(list, id, axis, w, l);
  const k = { left: 'posLeft', right: 'posRight', top: 'posTop', bottom: 'posBottom' }[s.side];
  return ctf(k, { edge: s.edge });
}

export function av1101AutoSeparate(key, a, b) {
  setPendingMove(null);
  const rec = areaRecord(key);
  if (!rec || !rec.list.length || !rec.hasPositions) return say(key, [ct('noPlants')]);
  const r = autoSeparateList(rec, a, b, rec.crops, (c, f) => relIds(c, f));
  if (!r.ok) {
    if (r.reason === 'infeasible') {
      const f = r.feasibility;
      return say(key, [ctf('impossibleLong', (lang) => ({
        a: nameOf(a, lang), b: nameOf(b, lang), w: Math.round(rec.w), l: Math.round(rec.l),
        threshold: av1101Threshold(rec, a, b), need: f.need, span: f.span,
      }))]);
    }
    return say(key, [ct('cleanImpossible')]);
  }
  const before = freeList(key) || rec.list.map((p) => ({ ...p }));
  const label = bedInfoData(key)?.label || key;
  runEdit({
    type: 'conflictList', key, ci: rec.ci, list: r.list,
    activity: { action: 'separate', crops: [a, b], key, label, method: r.method === 'band' ? 'auto-separation' : 'auto-reflow' },
  });
  setPendingMove({ kind: 'automatic', key, returnKey: key, at: Date.now(), ck: key, before, a, b });
  const m = measurePair({ w: rec.w, l: rec.l, list: r.list }, a, b, av1101Threshold(rec, a, b));
  const lines = [
    ctf('sepArea', (lang) => ({ area: bedInfoData(key, lang)?.label || label })),
    (lang) => `• ${nameOf(a, lang)}: ${sideText(r.list, a, r.axis, rec.w, rec.l)(lang)}`,
    (lang) => `• ${nameOf(b, lang)}: ${sideText(r.list, b, r.axis, rec.w, rec.l)(lang)}`,
    ctf('sepDistance', { distance: Math.round(m.nearest ?? 0), threshold: av1101Threshold(rec, a, b) }),
    m.violationCount > 0 ? ct('autoPartial') : ct('autoSuccess'),
    r.method === 'band' ? ct('cleanPairNote') : ct('cleanReflowNote'),
    ct('movePreview'),
  ];
  return say(key, lines);
}

function av1101Threshold(rec, a, b) {
  return thresholdCm(rec.crops.get(a) || findCrop(a), rec.crops.get(b) || findCrop(b));
}

// ---------------------------------------------------------------- manual separation

export function av1101StartManual(key, a, b) {
  setPendingMove(null);
  const rec = areaRecord(key);
  if (!rec || !rec.list.length || !rec.hasPositions) return say(key, [ct('noPlants')]);
  if (!freeList(key)) runEdit({ type: 'conflictList', key, ci: rec.ci, activity: { action: 'free-place', key, method: 'manual-separation' } });
  const before = freeList(key) || [];
  setSingleDelete(false);
  const brush = getPlannerBrush();
  if (brush.mode !== 'off') setPlannerBrush({ mode: 'off', cropId: brush.cropId });
  setEditing({ key, a, b, label: bedInfoData(key)?.label || key, scrolled: false, ck: key, before });
  closeBedInfo();
  conflictMarksChanged.run();
  return true;
}

/** After a drawing: the area of a running manual separation is scrolled into view once. */
export function scrollToEditing() {
  const e = editing();
  if (!e || e.scrolled) return;
  const el = document.querySelector(`.pv-area[data-key="${CSS.escape(e.key)}"]`);
  if (!el) return;
  el.scrollIntoView({ block: 'center', behavior: 'smooth' });
  setEditing({ ...e, scrolled: true });
}

export function av1101FinishManual() {
  const e = editing();
  if (!e) return false;
  setEditing(null);
  setPendingMove({ kind: 'manual', key: e.key, returnKey: e.key, at: Date.now(), ck: e.ck, before: e.before, a: e.a, b: e.b });
  const left = analyzeKey(e.key).pairs.filter((p) => p.confirmed && !p.ignored).length;
  conflictMarksChanged.run();
  return say(e.key, [left ? ctf('still', { count: left }) : ct('resolved'), ct('movePreview')]);
}

export function av1101CancelManual() {
  const e = editing();
  if (!e) return false;
  setEditing(null);
  runEdit({ type: 'conflictList', key: e.ck, ci: ciOf(layoutNow(), e.ck), list: e.before, activity: { action: 'restore', key: e.ck, method: 'manual-separation' } });
  conflictMarksChanged.run();
  return say(e.key, [ct('manualCancelled')]);
}

// ---------------------------------------------------------------- the pending move

export function av1101CommitPending(key) {
  if (!pendingMove()) return false;
  setPendingMove(null);
  return say(key, [ct('moveKept')]);
}

export function av1101CancelPending() {
  const p = pendingMove();
  if (!p) return false;
  const layout = layoutNow();
  if (p.stores) {
    const keys = [...new Set(Object.values(p.stores).flatMap((m) => Object.keys(m || {})))];
    runEdit({
      type: 'conflictRestore', stores: p.stores, cis: keys.map((k) => ciOf(layout, k)).filter((ci) => ci >= 0),
      activity: { action: 'restore', key: p.returnKey, method: 'cancel-move' },
    });
  } else {
    runEdit({ type: 'conflictList', key: p.ck, ci: ciOf(layout, p.ck), list: p.before, activity: { action: 'restore', key: p.ck, method: 'cancel-move' } });
  }
  setPendingMove(null);
  return say(p.returnKey, [ct('moveCancelled')]);
}

export function av1100Close() {
  return closeBedInfo();
}

export { armPendingMove };

// The guided setup feature: the launch card and planner button, the dialog's
// session (the draft in memory, stored at every change), its operations, the
// automatic first opening and the creation of the garden.
//
// The `av…` operations are this module's exports; the dialog calls them through
// the view's `ops`. Creation builds the new garden purely (create.js), keeps a
// copy of the plan document, applies the garden through the planner's and the
// site plan's own edit paths and saves; a failure puts the copy back.
//
// Named hook for restore points: `guidedCheckpoint`. Its listener, added by the
// restore-point feature, gets a request {label, ok: false} before a garden that
// holds anything is replaced and sets `ok` once the point is stored; with a
// listener and no ok, nothing is changed. Until a listener exists the document
// copy taken for the creation is the only way back.

import { createHook, languageApplied } from '../core/hooks.js';
import { currentLang } from '../core/lang.js';
import { showToast } from '../core/toast.js';
import { registerAction, runAction } from '../core/actions.js';
import { pushLayer } from '../core/modal-stack.js';
import { reportError } from '../core/errors.js';
import { registerStartupOpening } from '../core/startup-openings.js';
import { gatherState, applyDocument, saveState, requestSave } from '../core/document.js';
import { generatePlan, planReady, redrawDesign } from '../core/shell.js';
import { switchTab } from '../core/tabs.js';
import { crops, findCrop, cropNameRaw, cropColor, onCatalogueChange } from '../catalogue/catalogue.js';
import { inferClimate, parsePostalCode, localityFromPostalText } from '../location/profile.js';
import { applyGuidedLocation } from '../location/feature.js';
import { groundBedOptions } from '../planner/areas/model.js';
import {
  getAreaModel, getSelected, updateAreas, setSelected, setPlacementMaps, clearPlants, clearHistory,
} from '../planner/state.js';
import { getSite, replaceSitePlan, setIsoView } from '../designer/state.js';
import { journalStore } from '../journal/journal-store.js';
import { GUIDED_TEXT } from './messages.js';
import {
  newDraft, setPath, readQuantity, draftInfo, defaultQty, STEP_COUNT, MAX_QTY, draftFromPlanner, normalizeDraft,
} from './draft.js';
import {
  loadDraft, storeDraft, removeDrafts, readProfile, introSeen, markIntroSeen, skipStartupOnce, storeSeasonContext,
  storeProfile,
} from './draft-store.js';
import { todayISO, addDays, addMonths, isValidDay, isoWeek, parseDay, draftSeasonStatus, reminderBlueprints } from './season.js';
import { recommendedCount, MAX_BEDS } from './grid.js';
import { guidedModel } from './geometry.js';
import { syncHistory, primaryPrevious, cleanPrevious, familyOf, isMarker } from './history.js';
import { spaceCheck, requiredArea, applySuggestion } from './capacity.js';
import { buildGuidedGarden } from './create.js';
import { renderDialog, clearDialog, renderLaunch, productKeys } from './dialog-view.js';

/** Restore point before a garden is replaced: listeners get {label, ok} and set ok. */
export const guidedCheckpoint = createHook('guidedCheckpoint');
/** A garden was created: {summary}. The completion screen listens here. */
export const guidedCreated = createHook('guidedCreated');

const T = (key, lang = currentLang()) => GUIDED_TEXT.t(key, lang);
const TF = (key, values, lang = currentLang()) => GUIDED_TEXT.tf(key, values, lang);

let draft = null;
let layer = null;
let root = null;
let feedback = null;
let feedbackTimer = 0;
let previewTimer = 0;
let qtyError = null;
let liveFeedback = '';

const cropOf = (id) => (typeof id === 'string' ? findCrop(id) : null);
const cropExists = (id) => !!cropOf(id);
const draftOptions = () => ({ cropExists, today: todayISO(), inferClimate });
const nameOf = (id, lang = currentLang()) => {
  if (id === 'unset') return T('previousUnset', lang);
  if (id === 'none') return T('previousNone', lang);
  if (id === 'unknown') return T('previousUnknown', lang);
  const c = cropOf(id);
  return c ? cropNameRaw(c, lang) : String(id);
};

// ---------------------------------------------------------------- labels

/** The label of a guided zone in a language: "Ground bed 2", "Pots × 5", "Ground garden". */
export function guidedZoneLabel(key, index, lang = currentLang()) {
  if (!key) return '';
  if (key === 'groundBed' || key === 'raisedBed') return `${T(key, lang)} ${index}`;
  if (key === 'potsLabel') return `${T(key, lang)} × ${index}`;
  return T(key, lang);
}

function areaLabel(c, lang) {
  if (c.type === 'ground') return `${T('groundBed', lang)} ${c.source.slice(6)}`;
  if (c.type === 'raised') return `${T('raisedBed', lang)} ${Number(c.source.slice(6)) + 1}`;
  return `${T('potsLabel', lang)} ${Number(c.source.slice(3)) + 1}`;
}

export { guidedContainerKeys } from './create.js';

// ---------------------------------------------------------------- session

function feedbackMessage(text, tone = 'ok', ms = 5200) {
  if (!layer) {
    showToast(text, tone === 'error' ? 'err' : tone);
    return;
  }
  feedback = { text, tone };
  clearTimeout(feedbackTimer);
  if (ms !== 0) feedbackTimer = setTimeout(() => { feedback = null; draw(); }, Math.min(9000, Math.max(4200, ms)));
  draw();
}

function save() {
  if (!draft) return true;
  syncHistory(draft, guidedModel(draft).containers.map((c) => c.source), cropExists);
  const r = storeDraft(draft);
  if (!r.ok) {
    feedbackMessage(T('draftNotStored'), 'error', 9000);
    return false;
  }
  return true;
}

function commit({ redraw = true } = {}) {
  const ok = save();
  if (redraw) draw();
  refreshLaunch();
  return ok;
}

function viewModel(lang) {
  const model = guidedModel(draft, (key, index) => guidedZoneLabel(key, index, lang));
  const keys = model.containers.map((c) => c.source);
  const view = { ...draft, previousMixByArea: { ...draft.previousMixByArea }, previousByArea: { ...draft.previousByArea } };
  syncHistory(view, keys, cropExists);
  const report = spaceCheck(draft.crops, model, cropOf, { labelOf: (c) => areaLabel(c, lang) });
  const labelOfKey = new Map(model.containers.map((c) => [c.source, areaLabel(c, lang)]));
  const blocking = report.blocking.map(({ key, params }) => {
    const p = { ...params };
    if (p.crop) p.crop = nameOf(p.crop, lang);
    if (p.area) p.area = labelOfKey.get(p.area) || p.area;
    for (const k of ['need', 'avail', 'shortage']) if (typeof p[k] === 'number') p[k] = p[k].toFixed(2);
    if (p.type) p.type = p.type === 'specificArea' ? T('specificArea', lang) : T(p.type, lang);
    const text = TF(key, p, lang);
    return key === 'unplacedCrop' ? `${p.crop}: ${text}` : text;
  });
  const word = (key, p) => {
    const q = { ...p };
    if (q.crop) q.crop = nameOf(q.crop, lang);
    if (q.area) q.area = labelOfKey.get(q.area) || q.area;
    for (const k of ['need', 'avail', 'shortage']) if (typeof q[k] === 'number') q[k] = q[k].toFixed(2);
    return TF(key, q, lang);
  };
  const suggestionText = (sg) => {
    if (!sg) return '';
    const area = labelOfKey.get(sg.target) || '';
    const key = { reduce: 'suggestReduceHere', move: 'suggestMoveFull', move_reduce: 'suggestMoveReduce', auto_reduce: 'suggestAutoReduce', auto_fit: 'suggestAutoFit', none: 'noPositiveCapacity' }[sg.mode];
    return TF(key, { area, qty: sg.qty, reduce: sg.reduction, requested: sg.requested }, lang);
  };
  const problemKey = { crop_capacity: 'cropCapacityExact', crop_remaining: 'cropRemainingExact', area_over: 'areaOverExact' };
  const issues = [];
  for (const a of report.areas) {
    if (!a.problems.length) continue;
    const withCrop = a.items.filter((it) => it.problems.length);
    if (!withCrop.length) {
      const p = a.problems[0];
      issues.push({ title: labelOfKey.get(a.source), text: word('areaOverExact', { area: a.source, need: p.need, avail: p.available, shortage: p.shortage }), crop: '', rowArea: a.source });
    }
    for (const it of withCrop) {
      const p = it.problems[0];
      issues.push({
        title: `${labelOfKey.get(a.source)} · ${nameOf(it.crop, lang)}`,
        text: word(problemKey[p.code] || 'unplacedCrop', { crop: p.crop, area: a.source, qty: p.qty, cap: p.cap, need: p.need, avail: p.available, shortage: p.shortage }),
        crop: it.crop, rowArea: it.rowArea, suggestion: suggestionText(it.suggestion), canApply: !!(it.suggestion && it.suggestion.qty > 0 && it.suggestion.mode !== 'none'),
      });
    }
  }
  for (const u of report.unplaced) {
    issues.push({
      title: `${T('automaticArea', lang)} · ${nameOf(u.row.id, lang)}`, text: T('unplacedCrop', lang), crop: u.row.id, rowArea: u.row.area || 'auto',
      suggestion: suggestionText(u.suggestion), canApply: !!(u.suggestion && u.suggestion.qty > 0 && u.suggestion.mode !== 'none'),
    });
  }
  const start = parseDay(draft.timing.startDate);
  const statusOf = (id) => draftSeasonStatus(draft, cropOf(id));
  const list = crops().map((c) => {
    const s = statusOf(c.id);
    return { id: c.id, name: cropNameRaw(c, lang), status: s.key, rank: s.rank, statusLabel: T(s.label, lang) };
  }).sort((a, b) => a.name.localeCompare(b.name, lang));
  const byId = new Map(list.map((c) => [c.id, c]));
  const familyWarnings = [];
  const areas = model.containers.map((c) => {
    const mix = view.previousMixByArea[c.source] || [{ id: 'unset', share: 100 }];
    const planted = Object.entries(report.allocation.maps[c.source] || {}).map(([id, count]) => ({ id, name: nameOf(id, lang), count }));
    let sameFamily = false;
    for (const p of planted) {
      const fam = familyOf(p.id);
      const prev = mix.filter((e) => !isMarker(e.id) && fam && familyOf(e.id) === fam).map((e) => nameOf(e.id, lang));
      if (prev.length) {
        sameFamily = true;
        familyWarnings.push(TF('sameFamilyAreaWarning', { area: areaLabel(c, lang), crop: p.name, previous: prev.join(', ') }, lang));
      }
    }
    return { key: c.source, label: areaLabel(c, lang), area: c.area, type: c.type, primary: primaryPrevious(mix), planted, sameFamily };
  });
  const plantArea = draft.plantingUi.area === 'auto' || keys.includes(draft.plantingUi.area) ? draft.plantingUi.area : 'auto';
  return {
    draft: view, model, grid: model.ground, recommended: recommendedCount(draft.ground), blocking, issues, areas, plantArea, familyWarnings,
    cropsByName: list, nameOf: (id) => nameOf(id, lang),
    cropInfo: (id) => { const c = byId.get(id); const crop = cropOf(id); return { ...(c || { name: id, status: 'unknown', statusLabel: '' }), color: cropColor(crop) }; },
    zoneLabel: (z) => guidedZoneLabel(z.avGuidedLabel, z.avGuidedIndex, lang),
    zoneCounts: report.allocation.zMaps,
    week: isoWeek(draft.timing.startDate), month: start ? start.m : 1,
    blueprintCount: reminderBlueprints(draft, cropOf).length,
    needed: draft.crops.reduce((n, r) => { const c = cropOf(r.id); return n + (c ? r.qty * requiredArea(c, 'ground') : 0); }, 0),
    available: model.containers.reduce((n, c) => n + c.area, 0),
    feedback, qtyError, liveFeedback,
  };
}

function draw() {
  if (!layer || !root || !draft) return;
  const lang = currentLang();
  try {
    renderDialog(root, viewModel(lang), OPS, lang);
  } catch (err) {
    reportError('guided:draw', err);
  }
}

function schedulePreview() {
  clearTimeout(previewTimer);
  previewTimer = setTimeout(draw, 90);
}

// ---------------------------------------------------------------- operations

export function av171Open(resume = false) {
  try { runAction('avCloseSettings'); } catch { /* no drawer */ }
  const stored = resume ? loadDraft(draftOptions()) : null;
  draft = stored || newDraft({ profile: readProfile(), postal: document.getElementById('postal')?.value || '', today: todayISO(), now: Date.now(), inferClimate });
  draft.step = Math.min(STEP_COUNT - 1, Math.max(0, draft.step));
  save();
  const intro = document.getElementById('avWizardIntro');
  if (intro) intro.hidden = true;
  if (!root) {
    root = document.createElement('div');
    root.id = 'av171Root';
    root.className = 'av171-modal';
    document.body.append(root);
  }
  root.hidden = false;
  if (!layer) {
    layer = pushLayer(root, () => {
      // backdrop and Escape: save and close
      layer = null;
      save();
      hide();
      refreshLaunch();
    });
  }
  root.classList.add('open');
  draw();
  refreshLaunch();
  return true;
}
export const av172Open = av171Open;
export const av1104OpenGuided = av171Open;

function hide() {
  if (root) {
    root.hidden = true;
    root.classList.remove('open');
    clearDialog(root);
  }
  clearTimeout(feedbackTimer);
  feedback = null;
}

/**
 * Opens the dialog on a draft built from the planner's current garden, on the named step.
 * An unfinished stored draft is replaced only after the user agrees.
 */
export function av11036EditGuidedGarden(step = 'surface') {
  if (loadDraft(draftOptions()) && !globalThis.confirm?.(T('discardConfirm'))) return false;
  const areas = getAreaModel();
  let groundBeds = 0;
  try { groundBeds = groundBedOptions(areas).options.length; } catch { groundBeds = 0; }
  const raw = draftFromPlanner({
    areas, groundBeds, selected: getSelected(), postal: document.getElementById('postal')?.value || '',
    zone: document.getElementById('region')?.value || '', step, today: todayISO(), now: Date.now(),
  });
  const next = normalizeDraft(raw, draftOptions());
  const r = storeDraft(next);
  if (!r.ok) { showToast(T('draftNotStored'), 'err'); return false; }
  return av171Open(true);
}

export function av171Close() {
  if (layer) { const l = layer; layer = null; l.close(); }
  hide();
}

export function av171Save() {
  const ok = save();
  av171Close();
  refreshLaunch();
  if (ok) showToast(T('saved'), 'ok');
  else showToast(T('draftNotStored'), 'err');
}
export const av172Save = av171Save;

export function av171Skip() {
  markIntroSeen();
  av171Close();
  setTimeout(() => document.querySelector('.input-col')?.scrollTo?.({ top: 0, behavior: 'smooth' }), 50);
}

export function av1104DraftInfo() {
  return draftInfo(loadDraft(draftOptions()));
}

function blockingNow() {
  return spaceCheck(draft.crops, guidedModel(draft), cropOf, { withSuggestions: false }).blocking.length > 0;
}

export function av171Next() {
  if (!draft) return;
  if (draft.step === 6 && blockingNow()) {
    commit();
    document.getElementById('av199IssueDock')?.scrollIntoView?.({ block: 'center' });
    return;
  }
  draft.step = Math.min(STEP_COUNT - 1, draft.step + 1);
  commit();
  document.getElementById('av171Body')?.scrollTo?.({ top: 0 });
}
export const av172Next = av171Next;

export function av171Prev() {
  if (!draft) return;
  draft.step = Math.max(0, draft.step - 1);
  commit();
}

export function av171Discard() {
  if (!globalThis.confirm?.(T('discardConfirm'))) return false;
  removeDrafts();
  refreshLaunch();
  showToast(T('discarded'), 'ok');
  return true;
}

const CAPS = [
  [/^ground\.(bedCount|autoCount|layoutRows)$/, MAX_BEDS], [/^raised\.count$/, 12], [/^raised\.items\.\d+\.count$/, 12],
  [/^pots\.count$/, 16], [/^pots\.items\.\d+\.count$/, 16],
];
const capOf = (path) => (CAPS.find(([re]) => re.test(path)) || [null, Infinity])[1];
const readNum = (text) => {
  const s = String(text ?? '').trim().replace(',', '.');
  if (!s || s === '.' || s === '-' || !/^-?\d*\.?\d*$/.test(s)) return null;
  const n = Number(s);
  return Number.isFinite(n) ? n : null;
};

function mirrorGroups() {
  const r = draft.raised; const p = draft.pots;
  r.count = Math.min(12, r.items.reduce((n, g) => n + g.count, 0));
  Object.assign(r, { w: r.items[0].w, l: r.items[0].l, h: r.items[0].h });
  p.count = Math.min(16, p.items.reduce((n, g) => n + g.count, 0));
  Object.assign(p, { shape: p.items[0].shape, d: p.items[0].d, w: p.items[0].w, l: p.items[0].l, h: p.items[0].h });
}

export function av171Set(path, value) {
  if (!draft || !setPath(draft, path, value)) return;
  if (path === 'location.country') draft.location.climate = inferClimate(draft.location.country, draft.location.postal);
  if (path.startsWith('raised.') || path.startsWith('pots.')) mirrorGroups();
  commit();
}

export function av171LiveNum(path, text, min = 0) {
  const n = readNum(text);
  if (!draft || n === null) return;
  setPath(draft, path, Math.min(capOf(path), Math.max(min, n)));
  if (path.startsWith('raised.') || path.startsWith('pots.')) mirrorGroups();
  save();
  schedulePreview();
}

export function av171CommitNum(path, input, min = 0, inPlace = false) {
  if (!draft) return;
  const n = readNum(input.value);
  const value = n === null ? min : Math.min(capOf(path), Math.max(min, n));
  setPath(draft, path, value);
  if (path.startsWith('raised.') || path.startsWith('pots.')) mirrorGroups();
  if (inPlace) {
    input.value = String(value);
    save();
    draw();
    return;
  }
  commit();
}
export const av171Num = av171CommitNum;

export function av173CountryChange(value) {
  av171Set('location.country', String(value));
}

export function av171LivePostal(text) {
  if (!draft) return;
  draft.location.postal = String(text).trim();
  draft.location.climate = inferClimate(draft.location.country, draft.location.postal);
  save();
}

export function av173PostalCommit(text) {
  if (!draft) return;
  const town = localityFromPostalText(text, draft.location.country) || draft.location.locality;
  av171LivePostal(parsePostalCode(text));
  draft.location.locality = town;
  commit();
}
export const av171Postal = av173PostalCommit;

export function av173LocalityCommit(text) {
  if (!draft) return;
  draft.location.locality = String(text).trim();
  commit();
}

export function av188TimingSet(field, value) {
  if (!draft) return;
  if (field === 'startDate') {
    if (!isValidDay(value)) { feedbackMessage(T('seasonDateInvalid'), 'error'); return; }
    draft.timing.startDate = value;
  } else if (field === 'environment') draft.timing.environment = ['outdoor', 'protected', 'both'].includes(value) ? value : 'outdoor';
  else if (field === 'createTasks') draft.timing.createTasks = !!value;
  commit();
}

export function av188DatePreset(days) {
  if (!draft) return;
  const today = todayISO();
  draft.timing.startDate = days === 30 ? addMonths(today, 1) : addDays(today, days);
  commit();
}

export function av171GroundMode(mode) {
  if (!draft) return;
  const g = draft.ground;
  if (mode === 'auto') {
    const count = g.autoCount > 0 ? g.autoCount : recommendedCount({ ...g, enabled: true });
    Object.assign(g, { bedMode: 'auto', autoCount: count, bedCount: Math.max(1, count), layoutRows: 0 });
  } else g.bedMode = 'manual';
  commit();
}

export function av171PickAutoLayout(count) {
  if (!draft) return;
  const n = Math.min(MAX_BEDS, Math.max(1, Math.trunc(count) || 1));
  Object.assign(draft.ground, { bedMode: 'auto', autoCount: n, bedCount: n, layoutRows: 0 });
  commit();
}

export function av182AddRaisedGroup() {
  draft.raised.enabled = true;
  draft.raised.items.push({ count: 1, w: 120, l: 240, h: 40 });
  mirrorGroups();
  commit();
}
export function av182RemoveRaisedGroup(i) {
  draft.raised.items.splice(i, 1);
  if (!draft.raised.items.length) draft.raised.items.push({ count: 1, w: 120, l: 240, h: 40 });
  mirrorGroups();
  commit();
}
export function av180AddPotGroup() {
  draft.pots.enabled = true;
  draft.pots.items.push({ count: 1, shape: 'round', d: 35, w: 45, l: 80, h: 30 });
  mirrorGroups();
  commit();
}
export function av180RemovePotGroup(i) {
  draft.pots.items.splice(i, 1);
  if (!draft.pots.items.length) draft.pots.items.push({ count: 1, shape: 'round', d: 35, w: 45, l: 80, h: 30 });
  mirrorGroups();
  commit();
}

export function av190PreviousArea(key, value) {
  if (!draft) return;
  const id = cleanPrevious(value, cropExists);
  draft.previousMixByArea[key] = [{ id, share: 100 }];
  draft.previousByArea[key] = id;
  commit();
}

export function av197DismissNotice() {
  feedback = null;
  draw();
}

export function av192SetArea(area) {
  draft.plantingUi.area = typeof area === 'string' ? area : 'auto';
  commit();
}

function areaType(area) {
  const c = guidedModel(draft).containers.find((x) => x.source === area);
  return c ? c.type : 'auto';
}

export function av1104AddCrop(area, id) {
  if (!draft || !id || !cropExists(id)) return false;
  const a = area || 'auto';
  if (draft.crops.some((r) => r.id === id && (r.area || 'auto') === a)) return false;
  draft.crops.push({ id, qty: defaultQty(id), place: a === 'auto' ? 'auto' : areaType(a), area: a, externalSpread: false, externalSpreadDecision: '' });
  liveFeedback = TF('plantSelectionAdded', { crop: nameOf(id) });
  commit();
  return true;
}

export function av192ToggleCrop(area, id, on) {
  if (on) return av1104AddCrop(area, id);
  const a = area || 'auto';
  const before = draft.crops.length;
  draft.crops = draft.crops.filter((r) => !(r.id === id && (r.area || 'auto') === a));
  if (draft.crops.length !== before) {
    liveFeedback = TF('plantSelectionRemoved', { crop: nameOf(id) });
    commit();
  }
  return true;
}

export function av192LiveCrop(area, id, text) {
  const row = draft.crops.find((r) => r.id === id && (r.area || 'auto') === area);
  if (!row) return;
  const n = readQuantity(text);
  if (n === null) {
    qtyError = { id, area };
    liveFeedback = T('quantityInvalid');
    schedulePreview();
    return;
  }
  qtyError = null;
  row.qty = n;
  save();
  schedulePreview();
}

export function av192CommitCrop(area, id, input) {
  const row = draft.crops.find((r) => r.id === id && (r.area || 'auto') === area);
  if (!row) return;
  const n = readNum(input.value);
  row.qty = n === null ? 1 : Math.min(MAX_QTY, Math.max(1, Math.round(n)));
  input.value = String(row.qty);
  qtyError = null;
  liveFeedback = '';
  commit();
}

function areaName(key, lang = currentLang()) {
  if (key === 'auto') return T('automaticArea', lang);
  const c = guidedModel(draft).containers.find((x) => x.source === key);
  return c ? areaLabel(c, lang) : key;
}

/** Applies the space check's suggestion for the row (area, crop). */
export function av195ApplySuggestion(area, cropId) {
  if (!draft) return false;
  const lang = currentLang();
  const model = guidedModel(draft);
  const report = spaceCheck(draft.crops, model, cropOf, { labelOf: (c) => areaLabel(c, lang) });
  let suggestion = null;
  for (const a of report.areas) for (const it of a.items) if (it.crop === cropId && it.rowArea === area && it.suggestion) suggestion = it.suggestion;
  for (const u of report.unplaced) if (u.row.id === cropId && (u.row.area || 'auto') === area && u.suggestion) suggestion = u.suggestion;
  const done = applySuggestion(draft.crops, area, cropId, suggestion);
  if (!done) { feedbackMessage(T('noPositiveCapacity'), 'warn', 7000); return false; }
  draft.crops = done.rows;
  const p = { ...done.params, crop: nameOf(cropId, lang) };
  if (p.from) p.from = areaName(p.from, lang);
  if (p.to) p.to = areaName(p.to, lang);
  if (p.area) p.area = areaName(p.area, lang);
  if (Array.isArray(p.plan)) p.plan = p.plan.map((e) => `${areaName(e.area, lang)} × ${e.qty}`).join(', ');
  const first = done.key === 'distributedPlantExact' ? done.params.plan[0]?.area : done.params.to || done.params.area;
  if (first) { draft.plantingUi.area = first; draft.plantingUi.tab = 'all'; }
  commit({ redraw: false });
  feedbackMessage(TF(done.key, p, lang), 'ok', 7200);
  return true;
}

/** Removes the row (area, crop) named by an issue. */
export function av194RemoveIssue(area, cropId) {
  if (!draft) return false;
  const before = draft.crops.length;
  draft.crops = draft.crops.filter((r) => !(r.id === cropId && (r.area || 'auto') === area));
  if (draft.crops.length === before) return false;
  commit({ redraw: false });
  feedbackMessage(TF('removedPlantExact', { crop: nameOf(cropId), area: areaName(area) }), 'ok', 5600);
  return true;
}

// ---------------------------------------------------------------- creation

function plannerHoldsAnything() {
  const a = getAreaModel();
  const site = getSite();
  const ground = (Number(a.groundW) || 0) * (Number(a.groundL) || 0) > 0;
  return ground || a.beds.length > 0 || a.pots.length > 0 || Object.keys(getSelected()).length > 0
    || site.designZones.length > 0 || site.designObjects.length > 0
    || Object.keys(a.manual || {}).length > 0 || Object.keys(a.placed || {}).length > 0;
}

function localStamp(lang) {
  try {
    return new Date().toLocaleString(lang === 'en' ? 'en-GB' : lang === 'mat' ? 'hr-HR' : lang === 'sq' ? 'sq-AL' : 'sl-SI');
  } catch {
    return new Date().toISOString();
  }
}

/** Creates the garden of the draft. → whether it was created. */
export function av171Create() {
  if (!draft) return false;
  const lang = currentLang();
  syncHistory(draft, guidedModel(draft).containers.map((c) => c.source), cropExists);
  const model = guidedModel(draft, (key, index) => guidedZoneLabel(key, index, lang));
  if (!model.containers.length) { feedbackMessage(T('warnNoArea'), 'warn'); return false; }
  const report = spaceCheck(draft.crops, model, cropOf, { withSuggestions: false });
  if (report.blocking.length) {
    draft.step = 6;
    commit();
    return false;
  }
  if (!globalThis.confirm?.(`${T('reviewIntro')}\n\n${T('replaceNote')}`)) return false;
  if (plannerHoldsAnything() && guidedCheckpoint.size > 0) {
    const request = { label: `${T('beforeGuidedSetup')} — ${localStamp(lang)}`, ok: false };
    guidedCheckpoint.run(request);
    if (!request.ok) { feedbackMessage(T('backupFailed'), 'error', 9000); return false; }
  }
  const statusKey = (id) => draftSeasonStatus(draft, cropOf(id)).key;
  let garden;
  try {
    garden = buildGuidedGarden({
      draft, model, allocation: report.allocation, cropOf, reminders: [],
      textOf: (b) => TF(b.key, { crop: nameOf(b.crop, lang) }, lang),
      cropIds: crops().map((c) => c.id), statusOf: statusKey, nameOf: (id) => nameOf(id, lang),
      products: productKeys(parseDay(draft.timing.startDate)?.m).map((k) => T(k, lang)), now: Date.now(),
    });
  } catch (err) {
    reportError('guided:build', err);
    feedbackMessage(T('setupApplyFailed'), 'error', 9000);
    return false;
  }
  const snapshot = JSON.parse(JSON.stringify(gatherState()));
  try {
    clearPlants();
    updateAreas(() => garden.areas);
    setSelected(garden.selected);
    setPlacementMaps({ manual: garden.manual, arrange: {}, placed: {} });
    replaceSitePlan(garden.site);
    setIsoView(false);
    applyGuidedLocation(draft.location);
    const rem = journalStore.update((lists) => {
      const seen = new Set(lists.reminders.map((r) => `${r.date}\u0000${r.text}`));
      const add = garden.added.filter((r) => !seen.has(`${r.date}\u0000${r.text}`));
      return add.length ? { reminders: [...lists.reminders, ...add] } : null;
    }, () => ({ ok: true }));
    if (rem && rem.ok === false) throw rem.error || new Error('reminders not kept');
    clearHistory();
    const saved = saveState();
    if (!saved.ok && !saved.unchanged) throw saved.error || new Error('the plan document was not stored');
  } catch (err) {
    reportError('guided:create', err);
    try { applyDocument(snapshot); } catch (e) { reportError('guided:rollback', e); }
    feedbackMessage(T('setupApplyFailed'), 'error', 9000);
    return false;
  }
  try { if (planReady()) generatePlan({ scroll: false }); } catch (err) { reportError('guided:plan', err); }
  try { storeSeasonContext(garden.seasonContext); } catch (err) { reportError('guided:context', err); }
  removeDrafts();
  markIntroSeen();
  storeProfile(draft.location);
  const summary = garden.summary;
  draft = null;
  av171Close();
  refreshLaunch();
  if (guidedCreated.size > 0) guidedCreated.run({ summary });
  else {
    switchTab('layout');
    showToast(T('created'), 'ok');
  }
  return true;
}
export const av172Create = av171Create;

const OPS = {
  open: av171Open, skip: av171Skip, next: av171Next, prev: av171Prev, saveAndClose: av171Save, create: av171Create,
  set: av171Set, liveNum: av171LiveNum, commitNum: av171CommitNum, countryChange: av173CountryChange,
  livePostal: av171LivePostal, postalCommit: av173PostalCommit, localityCommit: av173LocalityCommit,
  timingSet: av188TimingSet, datePreset: av188DatePreset, groundMode: av171GroundMode, pickAutoLayout: av171PickAutoLayout,
  addRaisedGroup: av182AddRaisedGroup, removeRaisedGroup: av182RemoveRaisedGroup, addPotGroup: av180AddPotGroup,
  removePotGroup: av180RemovePotGroup, previousArea: av190PreviousArea, dismissNotice: av197DismissNotice,
  applySuggestion: av195ApplySuggestion, removeIssue: av194RemoveIssue,
  setArea: av192SetArea, addCrop: av1104AddCrop, toggleCrop: av192ToggleCrop, liveQty: av192LiveCrop, commitQty: av192CommitCrop,
};

// ---------------------------------------------------------------- launch card

const LAUNCH_OPS = { open: (resume) => av171Open(resume), discard: () => av171Discard() };

export function av171RefreshLaunch() {
  refreshLaunch();
}

function refreshLaunch() {
  const col = document.querySelector('.input-col');
  if (!col) return;
  let card = document.getElementById('av171Launch');
  if (!card) {
    card = document.createElement('section');
    card.id = 'av171Launch';
    card.className = 'card av171-launch';
  }
  if (col.firstElementChild !== card) col.prepend(card);
  const lang = currentLang();
  const stored = loadDraft(draftOptions());
  const info = stored ? {
    step: Math.min(STEP_COUNT, stored.step + 1), total: STEP_COUNT, w: stored.ground.w.toFixed(1), l: stored.ground.l.toFixed(1),
    crops: stored.crops.length, when: stored.updatedAt ? localStampOf(stored.updatedAt, lang) : '—',
  } : null;
  try {
    renderLaunch(card, info, LAUNCH_OPS, lang);
  } catch (err) {
    reportError('guided:launch', err);
  }
  const primary = document.getElementById('plannerActionButton');
  let btn = document.getElementById('av171Action');
  if (!btn && primary) {
    btn = document.createElement('button');
    btn.type = 'button';
    btn.id = 'av171Action';
    btn.className = 'btn btn-ghost';
    btn.dataset.action = 'av171Action';
    primary.before(btn);
  }
  if (btn) {
    btn.textContent = stored ? T('resume', lang) : T('launchBtn', lang);
    btn.title = stored ? T('openSavedSetup', lang) : T('launchText', lang);
  }
}

function localStampOf(ms, lang) {
  try {
    return new Date(ms).toLocaleString(lang === 'en' ? 'en-GB' : lang === 'mat' ? 'hr-HR' : lang === 'sq' ? 'sq-AL' : 'sl-SI');
  } catch {
    return '';
  }
}

// ---------------------------------------------------------------- first opening

function plannerEmpty() {
  const a = getAreaModel();
  return !((Number(a.groundW) || 0) * (Number(a.groundL) || 0) > 0) && !a.beds.length && !a.pots.length
    && !Object.keys(getSelected()).length;
}

function suppressed() {
  if (globalThis.__brinelConfigurationIntent === 'manual') return true;
  if (skipStartupOnce()) return true;
  const manual = document.getElementById('av177Manual');
  const drawer = document.getElementById('avPlannerDrawer');
  return !!(manual && !manual.hidden && drawer && drawer.classList.contains('open'));
}

function anotherDialogOpen() {
  return layer !== null || !!document.querySelector('.av171-modal.open, .av170-modal.open');
}

/** Whether the dialog should open by itself now. */
export function shouldAutoOpen() {
  return !suppressed() && !introSeen() && !loadDraft(draftOptions()) && plannerEmpty() && !anotherDialogOpen();
}

// ---------------------------------------------------------------- language

function relabelZones(lang) {
  const site = getSite();
  let changed = false;
  for (const z of site.designZones) {
    if (!z.avGuidedLabel) continue;
    const label = guidedZoneLabel(z.avGuidedLabel, z.avGuidedIndex, lang);
    if (z.label !== label) { z.label = label; changed = true; }
  }
  return changed;
}

export const guidedFeature = {
  name: 'guided',
  register() {
    // With a stored draft the button says "resume": it asks (the configurations' resume question)
    // or resumes; it never starts over a stored draft unasked.
    registerAction('av171Action', () => {
      if (!loadDraft(draftOptions())) av171Open(false);
      else if (typeof globalThis.av1104AskResume === 'function') globalThis.av1104AskResume();
      else av171Open(true);
    });
    registerAction('av171Open', () => av171Open(false));
    languageApplied.add((lang) => {
      setTimeout(() => {
        try {
          if (relabelZones(lang)) {
            redrawDesign();
            requestSave();
          }
          refreshLaunch();
          draw();
        } catch (err) {
          reportError('guided:language', err);
        }
      }, 0);
    });
    onCatalogueChange(() => draw());
    registerStartupOpening('guided', {
      delayMs: 700,
      open: () => {
        const opens = shouldAutoOpen();
        // what the first opening decided, for whoever waits for it (the page's tests)
        document.documentElement.dataset.guidedStart = opens ? 'opened' : 'closed';
        if (opens) av171Open(false);
      },
    });
  },
  start() {
    refreshLaunch();
  },
};

// garden: the Today, successive-sowing, rotation and irrigation tabs over the
// advanced store (advanced-store.js, the store's one owner).
//
// Each tab is drawn when it is shown, and the active one again after a language
// change, a plan computation, a change of the planner's areas or selection, of
// the reminders, of the advanced store and of the site plan. The tabs only record:
// they never change the planner's plants. Reminders they add go into the journal's
// list (journalStore.update with the plan document's save), so a refused save takes
// them back. When the planner renumbers its beds, rotation history, series and
// zones follow their beds (containerKeysRenamed).

import { registerTab, activeTab, switchTab } from '../core/tabs.js';
import { tabShown, languageApplied, sitePlanChanged, planCleared } from '../core/hooks.js';
import { registerOutput, designZoneArea } from '../core/shell.js';
import { registerAction, runAction } from '../core/actions.js';
import { readField, saveState } from '../core/document.js';
import { lastPlan } from '../core/state.js';
import { currentLang, dateLocale } from '../core/lang.js';
import { registerMessages } from '../core/i18n.js';
import { formatDate } from '../core/dates.js';
import { localDateISO } from '../core/helpers.js';
import { isPlannerDesignZone } from '../core/inputs.js';
import { parseNumber } from '../core/numbers.js';
import { showToast } from '../core/toast.js';
import { reportError } from '../core/errors.js';
import { CROPS, findCrop, cropNameRaw, cropIcon } from '../catalogue/index.js';
import { getCurrentRegion } from '../location/feature.js';
import { journalStore } from '../journal/journal-store.js';
import { markStorageFull } from '../shell/storage-view.js';
import {
  getSelected, getPlacement, getAreaModel, currentInputs, currentBedDims, containerKeysRenamed, plannerChanged,
} from '../planner/state.js';
import { areaLabel } from '../planner/areas/model.js';
import { GARDEN_MESSAGES } from './messages.js';
import { advancedStore } from './advanced-store.js';
import { rekeyAdvanced } from './advanced-model.js';
import { bedList, currentCrops, selectedCrops, irrigationBeds } from './beds.js';
import { cropSets, dueReminders, upcomingSowings, taskText, withTodayReminder, REMINDER_KINDS } from './today.js';
import { seriesDates, makeSeries, nextCandidates, withSeriesReminders } from './succession.js';
import { bedYears, recommendedNext, editorChecked, cleanYear, withRecord } from './rotation.js';
import { zoneFigures, makeSource, makeZone, withoutSource, zonesFedBy, DEFAULT_DAYS } from './irrigation.js';
import { bindFields } from './parts-view.js';
import { renderToday } from './today-view.js';
import { renderSuccession } from './succession-view.js';
import { renderRotation } from './rotation-view.js';
import { renderIrrigation } from './irrigation-view.js';

export const gardenText = registerMessages('garden', GARDEN_MESSAGES);
const t = (key) => gardenText.t(key);
const tf = (key, values) => gardenText.tf(key, values);

// ---------------------------------------------------------------- what the tabs read

const todayISO = () => localDateISO(new Date());

function regionOffset() {
  try {
    return Number(getCurrentRegion()?.off) || 0;
  } catch {
    return 0;
  }
}

/** The site plan's zones that feed the planner, with their areas in m² (w × l in metres). */
function linkedZones() {
  if (readField('designToPlanner') !== true) return [];
  const zones = readField('designZones');
  // The site plan measures its zones by their shape; before it has started, w × l.
  const measure = designZoneArea();
  return (Array.isArray(zones) ? zones : []).filter(isPlannerDesignZone).map((z) => {
    let area = 0;
    if (measure) area = Number(measure(z)) || 0;
    else {
      const w = parseNumber(z.w);
      const l = parseNumber(z.l);
      area = w > 0 && l > 0 ? w * l : 0;
    }
    return { id: String(z.id), type: z.type, label: z.label, area };
  });
}

// Counts every change of what the bed list and the beds' crops are made of (planner
// areas, selection and placement, a computed or cleared plan, the site plan), so a
// garden of thousands of beds is listed once per change, not once per keystroke.
let changes = 0;
const noteChange = () => {
  changes += 1;
};

/** fn() again only when one of the given values differs from the last call's. */
function memo(fn) {
  let last = null;
  let value;
  return (deps) => {
    if (last && deps.length === last.length && deps.every((d, i) => d === last[i])) return value;
    last = deps;
    value = fn();
    return value;
  };
}

const bedsNow = memo(() => {
  const inp = currentInputs();
  const dims = inp.ground.area > 0 ? currentBedDims(currentLang()) : {};
  const groundBeds = Object.entries(dims).map(([key, d]) => ({ key, w: d.w, l: d.l }));
  return bedList({ groundBeds, beds: inp.beds, zones: linkedZones(), tf });
});
const beds = () => bedsNow([changes, currentLang()]);

const chosenIds = () => selectedCrops(getSelected(), lastPlan);
const chosenCrops = () => chosenIds().map(findCrop).filter(Boolean);

function cropsIn(key) {
  const p = getPlacement();
  return currentCrops(key, { manual: p.manual, placed: p.placed, plan: lastPlan });
}

const nameOf = (id) => {
  const c = findCrop(id);
  return c ? cropNameRaw(c, currentLang()) || id : '—';
};

function chip(idOrCrop) {
  const c = typeof idOrCrop === 'string' ? findCrop(idOrCrop) : idOrCrop;
  if (!c) return { id: String(idOrCrop), icon: '', name: '—' };
  return { id: c.id, icon: cropIcon(c), name: cropNameRaw(c, currentLang()) || c.id };
}

// ---------------------------------------------------------------- results

function toast(text, tone) {
  return showToast(text, tone);
}

/** A refused write of the store or of the plan document: the storage-full text, and true. */
function failed(result) {
  if (!result || result.ok) return false;
  if (result.skipped === 'blocked') return true; // a whole garden is being replaced
  if (result.error && !result.quota) console.warn('[garden] not stored', result.error);
  const el = toast(t('storage_full'), 'err');
  if (result.quota) markStorageFull(el);
  return true;
}

const randomChars = (n) => Array.from({ length: n }, () => Math.floor(Math.random() * 36).toString(36)).join('');

// ---------------------------------------------------------------- Today

function todayModel() {
  const today = todayISO();
  const lang = currentLang();
  const ids = chosenIds();
  const crops = ids.map(findCrop).filter(Boolean);
  const sets = cropSets(crops, new Date().getMonth() + 1, regionOffset());
  return {
    t,
    date: formatDate(today, lang),
    setup: ids.length === 0 ? 'crops' : !lastPlan ? 'plan' : null,
    sets: Object.fromEntries(Object.entries(sets).map(([k, list]) => [k, list.map(chip)])),
    due: dueReminders(journalStore.reminders, today).map(({ r, index }) => ({ index, date: formatDate(r.date, lang), text: r.text })),
    sowings: upcomingSowings(advancedStore.get().succession, today).map(({ date, series }) => ({
      date: formatDate(date, lang), crop: nameOf(series.cropId), bed: series.bedLabel,
    })),
  };
}

/** Adds a reminder for today: kind "sow" | "harvest" | "water" | "support", crop ids joined by ",". */
export function brinelAddReminder(kind, ids) {
  if (!REMINDER_KINDS.includes(kind)) return false;
  const names = String(ids ?? '').split(',').map((id) => findCrop(id)).filter(Boolean).map((c) => cropNameRaw(c, currentLang()));
  const text = taskText(kind, names, tf);
  if (!text) return false;
  const today = todayISO();
  let added = false;
  const res = journalStore.update((s) => {
    const r = withTodayReminder(s.reminders, { today, text, id: `rem-${Date.now().toString(36)}` });
    added = r.added;
    return r.added ? { reminders: r.list } : null;
  }, saveState);
  if (failed(res)) return false;
  if (!added) {
    toast(t('exists'), 'warn');
    return false;
  }
  toast(t('added'), 'ok');
  draw('today');
  return true;
}

/** Marks the reminder at that index of the journal's list done. */
export function brinelDoneReminder(index) {
  const i = Number(index);
  const res = journalStore.update((s) => {
    if (!Number.isInteger(i) || !s.reminders[i] || s.reminders[i].done) return null;
    const list = [...s.reminders];
    list[i] = { ...list[i], done: true };
    return { reminders: list };
  }, saveState);
  failed(res);
  draw('today');
  return res.ok;
}

// ---------------------------------------------------------------- successive sowing

const successionForm = { cropId: '', bedKey: '', start: '', interval: '2', runs: '4' };

function successionModel() {
  const lang = currentLang();
  const crops = chosenCrops();
  const list = beds();
  const f = successionForm;
  if (!crops.some((c) => c.id === f.cropId)) f.cropId = crops[0]?.id ?? '';
  if (!list.some((b) => b.key === f.bedKey)) f.bedKey = list[0]?.key ?? '';
  if (!f.start) f.start = todayISO();
  return {
    t,
    setup: !chosenIds().length ? 'crops' : !list.length ? 'beds' : null,
    crops: crops.map(chip),
    beds: list,
    form: f,
    series: advancedStore.get().succession.map((s, index) => ({
      index, crop: chip(s.cropId), bedLabel: s.bedLabel, dates: seriesDates(s).map((d) => formatDate(d, lang)),
    })),
    candidates: nextCandidates(crops, new Date().getMonth() + 1, regionOffset()).map(chip),
  };
}

export function brinelAddSuccession() {
  const made = makeSeries(successionForm, { beds: beds(), today: todayISO() });
  if (!made.ok) {
    toast(t(made.reason === 'crop' ? 'need_crop' : 'need_bed'), 'warn');
    return false;
  }
  const res = advancedStore.update((adv) => ({ ...adv, succession: [...adv.succession, made.series] }));
  if (failed(res)) return false;
  toast(t('series_added'), 'ok');
  return true;
}

export function brinelDeleteSuccession(index) {
  const i = Number(index);
  const res = advancedStore.update((adv) => (Number.isInteger(i) && adv.succession[i]
    ? { ...adv, succession: adv.succession.filter((_, k) => k !== i) } : null));
  return !failed(res);
}

export function brinelSeriesReminders(index) {
  const series = advancedStore.get().succession[Number(index)];
  if (!series) return false;
  const text = tf('task_sow', { crop: nameOf(series.cropId) });
  const dates = seriesDates(series);
  const res = journalStore.update((s) => {
    const r = withSeriesReminders(s.reminders, dates, text, { makeId: () => `rem-${Date.now().toString(36)}${randomChars(3)}` });
    return r.added ? { reminders: r.list } : null;
  }, saveState);
  if (failed(res)) return false;
  toast(t('reminders_added'), 'ok');
  draw('today');
  return true;
}

// ---------------------------------------------------------------- rotation

const rotationForm = { bed: '', year: '', filter: '', checked: [], shownFor: '' };

function rotationPlace(list) {
  const ui = advancedStore.get().ui;
  const bed = list.some((b) => b.key === ui.rotationBed) ? ui.rotationBed : list[0]?.key ?? '';
  const stored = parseNumber(ui.rotationYear);
  const year = Number.isFinite(stored) ? String(cleanYear(stored, new Date().getFullYear())) : String(new Date().getFullYear());
  return { bed, year };
}

function rotationModel() {
  const lang = currentLang();
  const list = beds();
  if (!list.length) return { t, empty: true };
  const { bed, year } = rotationPlace(list);
  const history = advancedStore.get().rotation.history;
  const f = rotationForm;
  if (f.shownFor !== `${bed}|${year}`) {
    f.shownFor = `${bed}|${year}`;
    f.bed = bed;
    f.year = year;
    f.checked = editorChecked(history, bed, year, cropsIn(bed));
  }
  const collator = new Intl.Collator(dateLocale(lang));
  const needle = f.filter.trim().toLowerCase();
  const crops = CROPS.map(chip).sort((a, b) => collator.compare(a.name, b.name)).map((c) => ({
    ...c, checked: f.checked.includes(c.id), hidden: !!needle && !c.name.toLowerCase().includes(needle),
  }));
  return {
    t,
    empty: false,
    beds: list,
    bed,
    year: f.year,
    filter: f.filter,
    crops,
    countText: tf('selected', { count: crops.filter((c) => c.checked).length }),
    cards: rotationCards([list, history, lastPlan]),
  };
}

const rotationCards = memo(() => {
  const history = advancedStore.get().rotation.history;
  return beds().map((b) => ({
    ...b,
    current: cropsIn(b.key).map(chip),
    years: bedYears(history, b.key).map((y) => ({ year: y.year, crops: y.ids.map(chip) })),
    next: recommendedNext(history, b.key).map(chip),
  }));
});

function rememberRotation(patch) {
  const res = advancedStore.update((adv) => ({ ...adv, ui: { ...adv.ui, ...patch } }));
  rotationForm.shownFor = '';
  if (failed(res)) draw('rotation');
}

export function brinelRotationChangeBed(key) {
  rememberRotation({ rotationBed: String(key) });
}

export function brinelRotationChangeYear(year) {
  rememberRotation({ rotationYear: String(cleanYear(year, new Date().getFullYear())) });
}

export function brinelRotationAll(on) {
  rotationForm.checked = on ? CROPS.map((c) => c.id) : [];
  draw('rotation');
}

export function brinelRotationFromPlanner() {
  rotationForm.checked = cropsIn(rotationForm.bed);
  draw('rotation');
}

export function brinelSaveRotation() {
  const list = beds();
  const key = rotationForm.bed;
  const order = rotationModel().crops.map((c) => c.id);
  const ids = order.filter((id) => rotationForm.checked.includes(id));
  if (!list.some((b) => b.key === key) || !ids.length) {
    toast(t('crops'), 'warn');
    return false;
  }
  const year = cleanYear(rotationForm.year, new Date().getFullYear());
  const res = advancedStore.update((adv) => withRecord(adv, { key, year, ids, labelOf: nameOf }));
  if (failed(res)) return false;
  rotationForm.shownFor = '';
  toast(t('saved'), 'ok');
  return true;
}

// ---------------------------------------------------------------- irrigation

const freshSourceForm = () => ({ name: null, type: 'tap', capacity: '0', flow: '12' });
const freshZoneForm = () => ({ name: null, sourceId: '', method: 'drip', days: DEFAULT_DAYS.map(String), beds: [] });
let sourceForm = freshSourceForm();
let zoneForm = freshZoneForm();

const bedOptions = () => bedOptionsNow([changes, currentLang(), lastPlan]);
const bedOptionsNow = memo(() => {
  const lang = currentLang();
  const containers = lastPlan?.layout?.containers;
  const groundBeds = Array.isArray(containers) ? containers.filter((c) => c?.grid).length : 0;
  return irrigationBeds({
    plan: lastPlan,
    labelOf: (c) => areaLabel(c, lang, groundBeds),
    raised: getAreaModel().beds.filter((b) => b && b.kind !== 'ground'),
    zones: linkedZones(),
    tf,
  });
});

/** The bed options of the irrigation tab ({ key, label, area }), for other tabs' bed choices. */
export const irrigationBedOptions = () => bedOptions();

function irrigationModel() {
  const adv = advancedStore.get();
  const { sources, zones } = adv.irrigation;
  const options = bedOptions();
  const byKey = new Map(options.map((o) => [o.key, o]));
  const chosen = chosenCrops();
  const weekdays = GARDEN_MESSAGES[gardenText.lang()].weekdays;
  if (sourceForm.name === null) sourceForm.name = sources.length ? '' : t('well');
  if (zoneForm.name === null) zoneForm.name = tf('zone_n', { n: zones.length + 1 });
  if (!sources.some((s) => s.id === zoneForm.sourceId)) zoneForm.sourceId = sources[0]?.id ?? '';
  return {
    t,
    weekdays,
    sources: sources.map((s, index) => ({
      index,
      name: s.name,
      details: [t(s.type), s.capacity > 0 ? `${s.capacity} L` : '∞', `${s.flow} L/min`].join(' · '),
    })),
    zones: zones.map((z, index) => {
      const source = sources.find((s) => s.id === z.sourceId) || null;
      const fig = zoneFigures(z, {
        areaOf: (key) => byKey.get(key)?.area ?? 0,
        cropsOf: (key) => cropsIn(key).map(findCrop).filter(Boolean),
        chosen,
        source,
      });
      return {
        index,
        name: z.name,
        details: [t(z.method), source ? source.name : '—'].join(' · '),
        beds: z.beds.map((k) => byKey.get(k)?.label ?? k),
        need: `${Math.round(fig.need)} L / ${t('week')}`,
        runtime: fig.minutes === null ? '—' : `${fig.minutes} ${t('minute')} / ${t('week')}`,
        days: z.days.map((d) => weekdays[d]).join(', ') || '—',
      };
    }),
    bedOptions: options,
    sourceOptions: sources.map((s) => ({ id: s.id, name: s.name })),
    sourceForm,
    zoneForm,
  };
}

export function avAddWaterSource() {
  const made = makeSource(sourceForm);
  if (!made.ok) {
    toast(t('name_needed'), 'warn');
    return false;
  }
  const res = advancedStore.update((adv) => ({ ...adv, irrigation: { ...adv.irrigation, sources: [...adv.irrigation.sources, made.source] } }));
  if (failed(res)) return false;
  sourceForm = { ...freshSourceForm(), name: '' };
  draw('irrigation');
  return true;
}

export function avDeleteWaterSource(index, ask = (q) => window.confirm(q)) {
  const i = Number(index);
  const adv = advancedStore.get();
  if (!Number.isInteger(i) || !adv.irrigation.sources[i]) return false;
  const n = zonesFedBy(adv, i);
  if (n > 0 && !ask(tf('source_delete_q', { n }))) return false;
  const res = advancedStore.update((a) => withoutSource(a, i).adv);
  return !failed(res);
}

export function avAddWaterZone() {
  const adv = advancedStore.get();
  const made = makeZone(zoneForm, adv.irrigation.sources);
  if (!made.ok) {
    toast(t(made.reason === 'name' ? 'name_needed' : 'no_sources'), 'warn');
    return false;
  }
  const res = advancedStore.update((a) => ({ ...a, irrigation: { ...a.irrigation, zones: [...a.irrigation.zones, made.zone] } }));
  if (failed(res)) return false;
  zoneForm = { ...freshZoneForm(), sourceId: zoneForm.sourceId };
  draw('irrigation');
  return true;
}

export function avDeleteWaterZone(index) {
  const i = Number(index);
  const res = advancedStore.update((adv) => (Number.isInteger(i) && adv.irrigation.zones[i]
    ? { ...adv, irrigation: { ...adv.irrigation, zones: adv.irrigation.zones.filter((_, k) => k !== i) } } : null));
  return !failed(res);
}

// ---------------------------------------------------------------- focus helpers

// The input column may be hidden (collapsed, or in the planner's drawer): the
// planner's own settings action shows it first.
function showInputColumn() {
  const col = document.querySelector('.input-col');
  if (col && !col.checkVisibility()) runAction('avOpenSettings');
}

function focusInColumn(el) {
  if (!el) return;
  el.scrollIntoView({ block: 'center' });
  el.focus({ preventScroll: true });
}

export function brinelFocusPlants() {
  switchTab('layout');
  showInputColumn();
  focusInColumn(document.getElementById('cropSearch'));
}

export function brinelFocusPlanner() {
  switchTab('layout');
  showInputColumn();
  // the planner's own action (the column also holds the guided setup's buttons)
  focusInColumn(document.getElementById('plannerActionButton') || document.querySelector('.input-col .btn-primary'));
}

// ---------------------------------------------------------------- drawing

const VIEWS = {
  today: () => renderToday(hosts.today, todayModel()),
  succession: () => renderSuccession(hosts.succession, successionModel()),
  rotation: () => renderRotation(hosts.rotation, rotationModel()),
  irrigation: () => renderIrrigation(hosts.irrigation, irrigationModel()),
};
const hosts = {};

/** Draws one tab now (when it is mounted). */
export function draw(id) {
  if (!hosts[id] || !VIEWS[id]) return;
  try {
    VIEWS[id]();
  } catch (err) {
    reportError(`garden:${id}`, err);
  }
}

let queued = false;
/** Draws the active tab, when it is one of these, once per turn. */
function drawActive() {
  if (queued) return;
  queued = true;
  queueMicrotask(() => {
    queued = false;
    const id = activeTab();
    if (VIEWS[id]) draw(id);
  });
}

export const avRenderToday = () => draw('today');
export const avRenderSuccession = () => draw('succession');
export const avRenderRotation = () => draw('rotation');
export const avRenderIrrigation = () => draw('irrigation');

function registerActions() {
  const index = (el) => el?.dataset.index;
  registerAction('brinelFocusPlants', () => brinelFocusPlants());
  registerAction('brinelFocusPlanner', () => brinelFocusPlanner());
  registerAction('brinelAddReminder', (el) => brinelAddReminder(el?.dataset.kind, el?.dataset.ids));
  registerAction('brinelDoneReminder', (el) => brinelDoneReminder(index(el)));
  registerAction('brinelAddSuccession', () => brinelAddSuccession());
  registerAction('brinelDeleteSuccession', (el) => brinelDeleteSuccession(index(el)));
  registerAction('brinelSeriesReminders', (el) => brinelSeriesReminders(index(el)));
  registerAction('brinelRotationAll', (el) => brinelRotationAll(el?.dataset.on === '1'));
  registerAction('brinelRotationFromPlanner', () => brinelRotationFromPlanner());
  registerAction('brinelSaveRotation', () => brinelSaveRotation());
  registerAction('avAddWaterSource', () => avAddWaterSource());
  registerAction('avDeleteWaterSource', (el) => avDeleteWaterSource(index(el)));
  registerAction('avAddWaterZone', () => avAddWaterZone());
  registerAction('avDeleteWaterZone', (el) => avDeleteWaterZone(index(el)));
}

function bindForms() {
  bindFields(hosts.succession, () => successionForm, () => {});
  bindFields(hosts.rotation, () => rotationForm, (field, event) => {
    if (field === 'bed' && event.type === 'change') brinelRotationChangeBed(rotationForm.bed);
    else if (field === 'year' && event.type === 'change') brinelRotationChangeYear(rotationForm.year);
    else if (field === 'filter' || field === 'checked') draw('rotation');
  });
  bindFields(hosts.irrigation, (el) => (el.closest('.gd-form-card')?.querySelector('#avZoneName') ? zoneForm : sourceForm), () => {});
}

export const gardenFeature = {
  name: 'garden',
  register() {
    registerActions();
  },
  start() {
    for (const id of Object.keys(VIEWS)) hosts[id] = registerTab(id).host;
    bindForms();
    tabShown.add((id) => {
      if (VIEWS[id]) draw(id);
    });
    const changedThenDraw = () => {
      noteChange();
      drawActive();
    };
    languageApplied.add(drawActive);
    registerOutput('today', changedThenDraw);
    planCleared.add(changedThenDraw);
    sitePlanChanged.add(changedThenDraw);
    plannerChanged.add(changedThenDraw);
    // the location (the month offset of Today's cards) can change while there is no plan
    document.querySelector('.input-col')?.addEventListener('change', changedThenDraw);
    journalStore.subscribe(drawActive);
    advancedStore.subscribe(drawActive);
    containerKeysRenamed.add((change) => failed(advancedStore.update((adv) => rekeyAdvanced(adv, change))));
    drawActive();
  },
};

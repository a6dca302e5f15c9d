// pro: the Pro tab (diagnostics, growth log, gardens), the garden profiles and
// the printable report.
//
// Diagnoses and growth records are sections of the advanced store, changed only
// through advancedStore.update. Gardens are the profile store (profile-store.js,
// its one owner); opening another garden writes the plan document, the advanced
// store and the profile store in one replaceGarden step and reloads. The report
// copies what the plan views show now into a printed document.
//
// Public: avSetProSection, avSetDiagPhoto, avSetGrowthPhoto, avAddDiagnostic,
// avDeleteDiagnostic, avAddGrowth, avDeleteGrowth, avLightbox, avNewProfile(copy),
// avSwitchProfile(id), avStoreActiveProfile, avPrintReport; profiles API in
// profile-store.js (profiles, activeProfileId, openProfile, writeProfiles).

import { registerTab, activeTab } from '../core/tabs.js';
import { tabShown, languageApplied, gardenHistoryEvent } from '../core/hooks.js';
import { registerAction } from '../core/actions.js';
import { registerToolbarButton } from '../core/toolbar.js';
import { LS_KEY, ADVANCED_KEY, gatherState } from '../core/document.js';
import { replaceGarden } from '../core/store.js';
import { currentLang } from '../core/lang.js';
import { formatDate } from '../core/dates.js';
import { localDateISO } from '../core/helpers.js';
import { showToast } from '../core/toast.js';
import { reportError } from '../core/errors.js';
import { reducePhoto } from '../core/photo-view.js';
import { refreshPreview } from '../core/shell.js';
import { t as baseText } from '../core/i18n.js';
import { brinelPrintDoc, PRINT_DOC_STYLESHEET } from '../core/print.js';
import { storageFullText } from '../core/storage-status.js';
import { markStorageFull } from '../shell/storage-view.js';
import { findCrop, cropNameRaw, cropIcon } from '../catalogue/index.js';
import { getSelected } from '../planner/state.js';
import { lastPlan } from '../core/state.js';
import { advancedStore } from '../garden/advanced-store.js';
import { irrigationBedOptions } from '../garden/feature.js';
import { selectedCrops } from '../garden/beds.js';
import { proText, adviceText } from './messages.js';
import {
  makeDiagnosis, makeGrowth, withRecord, withoutIndex, shownRecords, advice, proSection, recordId,
  PRO_SECTIONS, AV_MAX_PHOTO, PHOTO_QUALITY,
} from './records.js';
import { newProfileId, withNewProfile, switchedProfiles } from './profiles.js';
import { profiles, openProfile, writeProfiles, ensureProfiles, profilesEntry } from './profile-store.js';
import { reportDocument, STRIP_SELECTOR } from './report.js';
import {
  drawPro, bindPro, fieldValue, clearFields, avLightbox, copiedView,
} from './pro-view.js';

export { avLightbox };
const t = (key) => proText.t(key);

let host = null;
let diagPhoto = '';
let growthPhoto = '';
let savedFlash = false;

function failed(result) {
  if (!result || result.ok) return false;
  if (result.skipped === 'blocked') return true;
  const el = showToast(result.quota ? storageFullText() : t('storage_full'), 'err');
  if (result.quota) markStorageFull(el);
  return true;
}

const cropName = (id) => {
  const c = findCrop(id);
  return c ? `${cropIcon(c)} ${cropNameRaw(c, currentLang()) || id}` : (id || '—');
};

function model() {
  const lang = currentLang();
  const adv = advancedStore.get();
  const section = proSection(adv.ui);
  const crops = selectedCrops(getSelected(), lastPlan).map((id) => ({ id, name: cropName(id) }));
  const m = { t, section, crops, diagPhoto, growthPhoto, savedFlash };
  if (section === 'diagnostics') {
    const table = adviceText.tables[adviceText.lang(lang)];
    m.diagnostics = shownRecords(adv.diagnostics).map((d) => ({
      ...d, crop: cropName(d.cropId), date: formatDate(d.date, lang), ...advice(table, d.symptom, d.soil),
    }));
  } else if (section === 'growth') {
    let beds = [];
    try {
      beds = irrigationBedOptions();
    } catch (err) {
      reportError('pro', err);
    }
    const label = new Map(beds.map((b) => [b.key, b.label]));
    m.beds = beds;
    m.growth = shownRecords(adv.growth).map((g) => ({
      ...g, crop: cropName(g.cropId), date: formatDate(g.date, lang), bed: g.bedKey ? label.get(g.bedKey) || g.bedKey : '',
    }));
  } else {
    const store = profiles();
    m.profiles = store.profiles.map((p) => ({ id: p.id, name: p.name, type: p.type, open: p.id === store.activeId }));
  }
  return m;
}

export function avRenderPro() {
  if (!host) return false;
  try {
    drawPro(host, model());
  } catch (err) {
    reportError('pro', err);
  }
  return true;
}

const drawIfShown = () => {
  if (activeTab() === 'pro') avRenderPro();
};

// ------------------------------------------------------------------ operations

export function avSetProSection(section) {
  if (!PRO_SECTIONS.includes(section)) return false;
  const r = advancedStore.update((adv) => (adv.ui?.proSection === section ? null : { ...adv, ui: { ...adv.ui, proSection: section } }));
  failed(r);
  avRenderPro();
  return r.ok;
}

async function choosePhoto(input, set) {
  const file = input?.files?.[0];
  if (!file) return false;
  try {
    set(await reducePhoto(file, { maxSide: AV_MAX_PHOTO, quality: PHOTO_QUALITY }));
    avRenderPro();
    return true;
  } catch (err) {
    console.warn('[pro] photo not read', err);
    showToast(t('photo_failed'), 'warn');
    return false;
  }
}
export const avSetDiagPhoto = (input) => choosePhoto(input, (v) => { diagPhoto = v; });
export const avSetGrowthPhoto = (input) => choosePhoto(input, (v) => { growthPhoto = v; });

export function avAddDiagnostic() {
  const rec = makeDiagnosis({
    id: recordId('diag'), date: localDateISO(), cropId: fieldValue('avDiagCrop'), symptom: fieldValue('avDiagSymptom'),
    soil: fieldValue('avDiagSoil'), note: fieldValue('avDiagNote'), photo: diagPhoto,
  });
  const r = advancedStore.update((adv) => ({ ...adv, diagnostics: withRecord(adv.diagnostics, rec) }));
  if (failed(r)) return false;
  diagPhoto = '';
  clearFields(['avDiagNote', 'avDiagPhoto']);
  avRenderPro();
  return true;
}

export function avDeleteDiagnostic(index) {
  const r = advancedStore.update((adv) => {
    const list = withoutIndex(adv.diagnostics, Number(index));
    return list ? { ...adv, diagnostics: list } : null;
  });
  failed(r);
  avRenderPro();
  return r.ok;
}

export function avAddGrowth() {
  const rec = makeGrowth({
    id: recordId('grow'), date: localDateISO(), cropId: fieldValue('avGrowthCrop'), bedKey: fieldValue('avGrowthBed'),
    height: fieldValue('avGrowthHeight'), stage: fieldValue('avGrowthStage'), note: fieldValue('avGrowthNote'), photo: growthPhoto,
  });
  const r = advancedStore.update((adv) => ({ ...adv, growth: withRecord(adv.growth, rec) }));
  if (failed(r)) return false;
  growthPhoto = '';
  clearFields(['avGrowthHeight', 'avGrowthStage', 'avGrowthNote', 'avGrowthPhoto']);
  avRenderPro();
  return true;
}

export function avDeleteGrowth(index) {
  const r = advancedStore.update((adv) => {
    const list = withoutIndex(adv.growth, Number(index));
    return list ? { ...adv, growth: list } : null;
  });
  failed(r);
  avRenderPro();
  return r.ok;
}

// ------------------------------------------------------------------ gardens

export function avNewProfile(copy = false) {
  const store = profiles();
  const next = withNewProfile(store, {
    id: newProfileId(),
    name: fieldValue('avGardenName'),
    type: fieldValue('avGardenType'),
    fallbackName: t('profile_home'),
    base: copy ? gatherState() : null,
    pro: copy ? advancedStore.get() : null,
    today: localDateISO(),
  });
  const r = writeProfiles(next);
  if (failed(r)) return false;
  clearFields(['avGardenName', 'avGardenType']);
  avRenderPro();
  return true;
}

export function avStoreActiveProfile() {
  const store = profiles();
  const today = localDateISO();
  const r = writeProfiles({ ...store, profiles: store.profiles.map((p) => (p.id === store.activeId ? { ...p, updatedAt: today } : p)) });
  if (failed(r)) return false;
  savedFlash = true;
  avRenderPro();
  setTimeout(() => {
    savedFlash = false;
    drawIfShown();
  }, 1600);
  return true;
}

export function avSwitchProfile(id, ask = (q) => globalThis.confirm?.(q)) {
  const store = profiles();
  if (id === store.activeId || !store.profiles.some((p) => p.id === id)) return false;
  if (!ask(t('switch_confirm'))) return false;
  let base;
  try {
    base = gatherState();
  } catch (err) {
    reportError('pro', err);
    return false;
  }
  const next = switchedProfiles(store, id, { base, pro: advancedStore.get(), today: localDateISO() });
  if (!next) return false;
  const r = replaceGarden({
    [LS_KEY]: next.target.base ?? null,
    [ADVANCED_KEY]: next.target.pro ?? null,
    ...profilesEntry(next.store),
  }, {
    reload: () => {
      gardenHistoryEvent.run({ kind: 'switch', detail: { from: store.activeId, to: id } });
      globalThis.location?.reload();
    },
  });
  if (!r.ok) {
    failed(r);
    return false;
  }
  return true;
}

// ------------------------------------------------------------------ report

const REPORT_VIEWS = [
  { id: 'layoutOut', icon: '🗺️', title: () => baseText('tab_layout') },
  { id: 'avTodayOut', icon: '✅', title: () => t('today_title'), pageBreak: true },
  { id: 'calOut', icon: '📅', title: () => baseText('tab_calendar'), pageBreak: true },
  { id: 'waterOut', icon: '💧', title: () => baseText('tab_water') },
  { id: 'qtyOut', icon: '📦', title: () => baseText('tab_qty') },
  { id: 'avRotationOut', icon: '🔄', title: () => t('rotation_title'), pageBreak: true },
];

const plainTab = (text) => String(text).replace(/^[^\p{L}\p{N}]+/u, '').trim();

/** The report's HTML document from the views as drawn now. */
export function buildReport() {
  const lang = currentLang();
  const garden = openProfile()?.name || t('default_garden');
  return reportDocument({
    lang,
    garden,
    date: formatDate(localDateISO(), lang),
    texts: { report_sections: t('report_sections'), report_date: t('report_date'), report_garden: t('report_garden') },
    sections: REPORT_VIEWS.map((v) => ({
      icon: v.icon, title: plainTab(v.title()), pageBreak: !!v.pageBreak, html: copiedView(v.id, STRIP_SELECTOR),
    })),
    stylesheet: PRINT_DOC_STYLESHEET,
  });
}

export function avPrintReport() {
  try {
    refreshPreview(true);
  } catch (err) {
    reportError('pro report', err);
  }
  return brinelPrintDoc(buildReport());
}

// ------------------------------------------------------------------ the page

function onAction(action, el) {
  switch (action) {
    case 'section': return avSetProSection(el.dataset.id);
    case 'addDiagnostic': return avAddDiagnostic();
    case 'deleteDiagnostic': return avDeleteDiagnostic(el.dataset.index);
    case 'addGrowth': return avAddGrowth();
    case 'deleteGrowth': return avDeleteGrowth(el.dataset.index);
    case 'lightbox': return avLightbox(el.dataset.src);
    case 'newProfile': return avNewProfile(false);
    case 'copyProfile': return avNewProfile(true);
    case 'storeActive': return avStoreActiveProfile();
    case 'switch': return avSwitchProfile(el.dataset.id);
    case 'photo:diag': return avSetDiagPhoto(el);
    case 'photo:growth': return avSetGrowthPhoto(el);
    default: return false;
  }
}

export const proFeature = {
  name: 'pro',
  register() {
    registerAction('avPrintReport', () => avPrintReport());
  },
  start() {
    // the default garden works from memory when the store has no room for it; it is
    // written with the first change of the gardens
    const r = ensureProfiles();
    if (!r.ok) console.warn('[pro] default garden profile not stored yet', r.error);
    host = registerTab('pro').host;
    bindPro(host, onAction);
    registerToolbarButton('report', { id: 'avReportBtn', icon: '📄', label: 'report', ns: 'pro', action: 'avPrintReport' });
    tabShown.add((id) => {
      if (id === 'pro') avRenderPro();
    });
    languageApplied.add(drawIfShown);
    advancedStore.subscribe(drawIfShown);
  },
};

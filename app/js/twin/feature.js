// twin: the garden twin. register(): nothing of the plan document (the twin
// keeps its own store, future-store.js). start(): the store is read, the tab
// 🪞 is added and drawn when shown, after a language change and after every
// change of the entries ("brinel:twin-changed") or of the plan while it is open;
// the add-with-quantities dialog (add-view.js) and the actual status on the
// planting view (status-view.js) are installed.

import { registerTab, switchTab, activeTab } from '../core/tabs.js';
import { languageApplied, tabShown, planComputed } from '../core/hooks.js';
import { showToast } from '../core/toast.js';
import { brinelPrintDoc } from '../core/print.js';
import { downloadText } from '../core/download.js';
import { getSelected } from '../planner/state.js';
import { markStorageFull } from '../shell/storage-view.js';
import { startTwin, TWIN_CHANGED } from './twin-api.js';
import { mountTwinView } from './twin-view.js';
import { installAddDialog, av1105OpenAdd } from './add-view.js';
import { installStatusView } from './status-view.js';
import { setLibraryAdders } from '../library/dialog-view.js';

export { av1105OpenAdd, av1105Add } from './add-view.js';
export { avV11022OpenStatus } from './status-view.js';

let view = null;

/** The twin tab's view (null before start). */
export function twinView() {
  return view;
}

// UI operations of the twin for other features (the recording operations are in
// twin-api.js). Each works on the open tab's view; before start they do nothing.
export const fxSetTwinSection = (section) => {
  switchTab('twin');
  view?.openSection?.(section);
};
export const fxAddTwinEvent = () => view?.addFromForm();
export const fxEditTwinEvent = (id) => view?.editEntry(id);
export const fxCancelTwinEdit = () => view?.cancelEdit();
export const fxDeleteTwinEvent = (id) => view?.deleteEntry(id);
export const fxTwinFormChanged = (patch) => view?.formChanged(patch);
export const fxTwinAreaChanged = (bedKey) => view?.formChanged({ bedKey });
export const fxTwinApplySeries = (value) => view?.formChanged({ series: value });
export const fxOpenTimeline = (prefill) => view?.openTimeline(prefill);
export const fxPrepareSuccessionRun = (seriesId, run) => view?.openTimeline({ type: 'planted', purpose: 'succession', series: `${seriesId}::${run}` });
export const fxSetTwinPhoto = (file) => view?.choosePhoto(file);
export const fxToggleTwinLocations = (cropId) => view?.toggleLocations(cropId);
export const fxOpenPlantingLocation = (cropId, bedKey, qty) => view?.openTimeline({ type: 'planted', purpose: 'initial', cropId, bedKey, qty });
export const fxOpenLocationEntry = (cropId, bedKey) => view?.openTimeline({ type: 'observation', cropId, bedKey });
export const fxOpenPlantingFromOverview = (cropId) => view?.openTimeline({ type: 'planted', purpose: 'initial', cropId });
export const fxMarkCropPlanted = fxOpenPlantingFromOverview;
export const fxSaveSoil = (soil) => view?.saveSoil(soil);
export const fxSetBio = (key, on) => view?.setBio(key, on);
export const fxPrintAnnual = () => view?.print();
export const fxLightbox = (entryId) => view?.lightbox(entryId);

export {
  fxRecordTwinEvent, fxRecordTwinBatch, fxRecordPlantingEvents, fxValidateTwinEvent, fxValidationMessage,
  fxTwinStateForAreaCrop, fxTwinStatusForPlant, fxTwinHistoryForAreaCrop, fxTwinActualForCrop, fxTwinLocationsForCrop,
  fxTwinConsistencyIssues, fxUndoTwinChange, TWIN_CHANGED,
} from './twin-api.js';
export {
  loadFutureStore, futureRecord, futureProfileId, updateSection, futureUnreadable, FUTURE_KEY,
} from './future-store.js';
export { setGuidedTargetSource, activeProfileId, plannedSeries } from './sources.js';

export const twinFeature = {
  name: 'twin',
  register() {},
  start() {
    startTwin();
    const { host } = registerTab('twin');
    view = mountTwinView(host, {
      toast: (text, tone, { storageFull = false } = {}) => {
        const el = showToast(text, tone);
        if (storageFull) markStorageFull(el);
      },
      confirm: (q) => window.confirm(q),
      switchTab,
      printDoc: (doc) => brinelPrintDoc(doc),
      download: (name, text) => downloadText(name, text, 'text/plain'),
      selected: getSelected,
    });
    installAddDialog({ openTimeline: () => view.openTimeline({}) });
    // the plant library's classic add opens this dialog with its crop chosen
    setLibraryAdders({ classic: (cropId) => av1105OpenAdd(cropId || '') });
    installStatusView({ openTimeline: (prefill) => view.openTimeline(prefill), editEntry: (id) => view.editEntry(id) });
    const drawIfOpen = () => {
      if (activeTab() === 'twin') view.render();
    };
    tabShown.add((id) => {
      if (id === 'twin') view.render();
    });
    languageApplied.add(drawIfOpen);
    planComputed.add(() => queueMicrotask(drawIfOpen));
    window.addEventListener(TWIN_CHANGED, drawIfOpen);
  },
};

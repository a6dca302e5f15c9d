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
import { installAddDialog } from './add-view.js';
import { installStatusView } from './status-view.js';

export { av1105OpenAdd, av1105Add } from './add-view.js';
export { avV11022OpenStatus } from './status-view.js';

let view = null;

/** The twin tab's view (null before start). */
export function twinView() {
  return view;
}

// UI operations of the twin for other features.
export const fxSetTwinSection = (section) => {
  switchTab('twin');
  view?.openSection?.(section);
};
export const fxEditTwinEvent = (id) => view?.editEntry(id);
export const fxCancelTwinEdit = () => view?.cancelEdit();
export const fxTwinFormChanged = (patch) => view?.formChanged(patch);
export const fxOpenTimeline = (prefill) => view?.openTimeline(prefill);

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

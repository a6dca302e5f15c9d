// needs: growing targets (tab 🌾, #fxNeedsOut) and sun exposure with the site
// plan's layers (tab 🧭, #fxSmartOut). register(): nothing of the plan document
// (both keep their section of the future store, owned by twin/future-store.js).
// start(): the tabs are added and drawn when shown, after a language change and,
// while open, after each plan computation, twin change and site-plan change;
// the layer filter, overlay and bar card join the garden plan tab.

import { registerTab, switchTab, activeTab } from '../core/tabs.js';
import { languageApplied, tabShown, planComputed, sitePlanChanged } from '../core/hooks.js';
import { showToast } from '../core/toast.js';
import { markStorageFull } from '../shell/storage-view.js';
import { registerEditAction, commit, containerKeysRenamed } from '../planner/state.js';
import { renderDesign } from '../designer/design-view.js';
import { startTwin, TWIN_CHANGED } from '../twin/twin-api.js';
import { mountNeedsView, RECOMMENDED_EDIT } from './needs-view.js';
import { mountSmartView } from './smart-view.js';
import { installSmartOverlay } from './overlay-view.js';

let needs = null;
let smart = null;

// Operations of the two tabs; before start they do nothing.
export const fxSetNeeds = (field, value) => needs?.setNeeds(field, value);
export const fxSetCost = (key, value) => needs?.setCost(key, value);
export const fxAddNeedCrop = (id) => needs?.addCrop(id);
export const fxRemoveNeedCrop = (id) => needs?.removeCrop(id);
export const fxApplyRecommended = () => needs?.applyRecommended();
export const fxSaveVariant = (name) => needs?.saveVariant(name);
export const fxLoadVariant = (index) => needs?.loadVariant(index);
export const fxDeleteVariant = (index) => needs?.deleteVariant(index);
export const fxRenderNeeds = () => needs?.render();
export const fxSetNorth = (deg) => smart?.setNorth(deg);
export const fxSetLayer = (key, on) => smart?.setLayer(key, on);
export const fxToggleAllLayers = (on) => smart?.toggleAllLayers(on);
export const fxSetExposure = (id, field, value) => smart?.setExposure(id, field, value);
export const fxAddObstacle = (input) => smart?.addObstacle(input);
export const fxDeleteObstacle = (index) => smart?.deleteObstacle(index);
export const fxApplyTemplate = (name) => smart?.applyTemplate(name);
export const fxRenderSmart = () => smart?.render();

export { FX_NEEDS, needsRows } from './targets.js';

const toast = (text, tone, { storageFull = false } = {}) => {
  const el = showToast(text, tone);
  if (storageFull) markStorageFull(el);
};
const redrawDesign = () => {
  if (document.getElementById('designOut')?.childElementCount) renderDesign();
};

export const needsFeature = {
  name: 'needs',
  register() {
    registerEditAction(RECOMMENDED_EDIT, {
      touches: () => [{ field: 'selected' }],
      apply: (_placement, action, ctx) => {
        ctx.setSelected(action.next);
        return { changed: true };
      },
      commit: () => commit(),
    });
  },
  start() {
    startTwin();
    const confirm = (q) => window.confirm(q);
    smart = mountSmartView(registerTab('smart').host, { toast, confirm, redrawDesign });
    needs = mountNeedsView(registerTab('needs').host, { toast, confirm });
    installSmartOverlay({ openTab: () => switchTab('smart'), showAllLayers: () => fxToggleAllLayers(true) });
    const drawIfOpen = () => {
      const id = activeTab();
      if (id === 'needs') needs.render();
      else if (id === 'smart') smart.render();
    };
    tabShown.add((id) => {
      if (id === 'needs') needs.render();
      else if (id === 'smart') smart.render();
    });
    languageApplied.add(drawIfOpen);
    planComputed.add(() => queueMicrotask(drawIfOpen));
    sitePlanChanged.add(() => queueMicrotask(drawIfOpen));
    window.addEventListener(TWIN_CHANGED, drawIfOpen);
    containerKeysRenamed.add((change) => smart.followKeys(change));
  },
};

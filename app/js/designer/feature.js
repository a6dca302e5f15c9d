// designer: the garden plan tab (site plan model, canvas, transform sessions).
//
// register(): the site plan's document fields and edit actions (state.js) and
// the shell's designer parts (renderDesign for openDesigner, the zone area the
// planner's linked zones are measured with). start(): binds the pointer
// controller and the tab's events, and redraws the tab after a language change
// and when the crop selection changes while the tab is shown.

import { registerDesigner } from '../core/shell.js';
import { languageApplied } from '../core/hooks.js';
import { plannerChanged } from '../planner/state.js';
import { registerSiteFields, setRedraw } from './state.js';
import { dzArea } from './model.js';
import { renderDesign, isDrawing } from './design-view.js';
import { bindDesignTab } from './transform-view.js';

const designShown = () => document.getElementById('tab-design')?.getAttribute('aria-selected') === 'true';

export const designerFeature = {
  name: 'designer',
  register() {
    registerSiteFields();
    setRedraw(renderDesign);
    registerDesigner({ renderDesign, zoneArea: dzArea });
  },
  start() {
    const host = document.getElementById('designOut');
    if (!host) return;
    bindDesignTab(host);
    languageApplied.add(() => setTimeout(() => {
      if (host.childElementCount) renderDesign();
    }, 0));
    plannerChanged.add((parts) => {
      if (parts.includes('selection') && designShown() && !isDrawing()) renderDesign();
    });
  },
};

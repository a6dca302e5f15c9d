// The two working areas (planting and care; the garden plan): their guide
// panels and the rules by which the drawing meets the planner. Mirror zones of
// planner beds are dropped from the site plan at start-up (the document is
// saved once, only when there were any) and before every redraw of the plan.

import {
  tabShown, planComputed, planCleared, designRendered, languageApplied, sitePlanChanged,
} from '../../core/hooks.js';
import { requestSave } from '../../core/document.js';
import { registerBeforeDraw } from '../design-view.js';
import { getSite } from '../state.js';
import { dropMirrorZones } from './mirrors.js';
import { renderGuides, queueGuides } from './guide-view.js';

export const workspaceFeature = {
  name: 'workspace',
  register() {
    registerBeforeDraw((site) => {
      dropMirrorZones(site);
    });
  },
  start() {
    // after start-up has settled (start-up itself writes nothing), so the repair is saved once
    queueMicrotask(() => {
      if (dropMirrorZones(getSite()) > 0) requestSave();
    });
    // the garden plan's after-draw pass is already once a frame: the design guide
    // follows the 2D/3D switch in the same frame
    designRendered.add(renderGuides);
    for (const hook of [tabShown, planComputed, planCleared, languageApplied, sitePlanChanged]) hook.add(queueGuides);
    renderGuides();
  },
};

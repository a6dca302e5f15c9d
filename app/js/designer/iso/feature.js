// The garden plan's 3D view: registered as the designer's iso view, so the
// tab's renderDesign draws it while the session's isoView is set.

import { registerIsoView } from '../design-view.js';
import { renderDesignIso } from './iso-view.js';

export const designIsoFeature = {
  name: 'designIso',
  register() {
    registerIsoView(renderDesignIso);
  },
  start() {},
};

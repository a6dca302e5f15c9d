// updates: keeps the program current. Exactly one updater runs: inside the
// desktop program the desktop updater (loaded on demand, so the web
// application never fetches it), in a browser the web update centre with its
// service worker.

import { reportError } from '../core/errors.js';
import { isDesktopShell } from './environment.js';
import { startWebUpdater } from './web-updater.js';

export const updatesFeature = {
  name: 'updates',
  register() {},
  start() {
    if (isDesktopShell(window)) {
      import('./desktop-updater.js')
        .then((m) => m.startDesktopUpdater(window))
        .catch((err) => reportError('updates:desktop', err));
    } else {
      startWebUpdater(window);
    }
  },
};

// The desktop updater inside the desktop program: the check button, the
// status panel with progress, the automatic check and the window record
// BrinelDesktopUpdater { check, install, currentVersion }. Loaded only in the
// desktop program (the web application never fetches it).

import { VERSION } from '../core/version.js';
import { languageApplied } from '../core/hooks.js';
import { reportError } from '../core/errors.js';
import { desktopText, DESKTOP_NS } from './messages.js';
import { lastCheckStore, DESKTOP_LAST_CHECK_KEY } from './last-check.js';
import { createDesktopController } from './desktop-controller.js';
import { mountStatusPanel } from './status-panel.js';
import { mountCheckButton } from './check-button.js';
import { desktopBridge } from './environment.js';

export const DESKTOP_CHECK_BUTTON_ID = 'av11050DesktopCheckUpdates';
export const DESKTOP_PANEL_ID = 'av11050DesktopUpdatePanel';
export const DESKTOP_AUTO_CHECK_DELAY_MS = 2200;
export const DESKTOP_PANEL_HIDE_MS = 4600;

export function startDesktopUpdater(win = globalThis) {
  if (win.BrinelDesktopUpdater) return win.BrinelDesktopUpdater;
  const lastCheck = lastCheckStore(DESKTOP_LAST_CHECK_KEY);
  const panel = mountStatusPanel({ id: DESKTOP_PANEL_ID, messages: desktopText, autoHideMs: DESKTOP_PANEL_HIDE_MS });
  let button = null;

  const bridge = desktopBridge(win);
  const updater = createDesktopController({
    invoke: bridge ? (op, args, onEvent) => bridge.invoke(op, args, onEvent) : null,
    currentVersion: VERSION,
    lastCheck,
    ui: { show: (s) => panel.show(s), setBusy: (b) => button?.setBusy(b) },
    dispatch: (name, detail) => win.dispatchEvent(new win.CustomEvent(name, { detail })),
  });

  const check = () => updater.check({ manual: true });
  const install = () => updater.install();
  button = mountCheckButton({ id: DESKTOP_CHECK_BUTTON_ID, ns: DESKTOP_NS, action: 'updateDesktopCheck', onClick: check });
  languageApplied.add(() => panel.rerender());

  const silentCheck = () => {
    if (lastCheck.due(Date.now())) updater.check({ manual: false }).catch((err) => reportError('desktop update check', err));
  };
  if (lastCheck.due(Date.now())) setTimeout(silentCheck, DESKTOP_AUTO_CHECK_DELAY_MS);
  win.addEventListener('online', silentCheck);

  win.BrinelDesktopUpdater = Object.freeze({ check, install, currentVersion: VERSION });
  return win.BrinelDesktopUpdater;
}

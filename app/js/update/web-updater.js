// The web update centre of the installable web application: the check
// button, the status panel, the automatic check, the waiting-worker prompt
// and the window record BrinelWebUpdater { check, currentVersion, manifestUrl }.

import { VERSION } from '../core/version.js';
import { currentLang } from '../core/lang.js';
import { languageApplied } from '../core/hooks.js';
import { reportError } from '../core/errors.js';
import { webText, promptText, WEB_NS } from './messages.js';
import { lastCheckStore, WEB_LAST_CHECK_KEY } from './last-check.js';
import { createWebController, WEB_MANIFEST_URL } from './web-controller.js';
import { mountStatusPanel } from './status-panel.js';
import { mountCheckButton } from './check-button.js';
import {
  startServiceWorker, currentRegistration, reloadOnControllerChange, skipWaiting,
} from './sw-client.js';

export const WEB_CHECK_BUTTON_ID = 'av11050CheckUpdates';
export const WEB_PANEL_ID = 'av11050UpdatePanel';
export const WEB_PROMPT_ID = 'av11050UpdatePrompt';
export const WEB_AUTO_CHECK_DELAY_MS = 1800;
export const WEB_PANEL_HIDE_MS = 4200;

export function startWebUpdater(win = globalThis) {
  if (win.BrinelWebUpdater) return win.BrinelWebUpdater;
  const lastCheck = lastCheckStore(WEB_LAST_CHECK_KEY);
  const panel = mountStatusPanel({ id: WEB_PANEL_ID, messages: webText, autoHideMs: WEB_PANEL_HIDE_MS });
  const prompt = mountStatusPanel({ id: WEB_PROMPT_ID, messages: promptText, className: 'av-update-prompt' });
  let button = null;

  const centre = createWebController({
    fetch: (...args) => win.fetch(...args),
    manifestUrl: WEB_MANIFEST_URL,
    currentVersion: VERSION,
    lastCheck,
    lang: currentLang,
    ui: { show: (s) => panel.show(s), setBusy: (b) => button?.setBusy(b) },
    getRegistration: currentRegistration,
    reloadOnControllerChange,
    reload: () => win.location.reload(),
    dispatch: (name, detail) => win.dispatchEvent(new win.CustomEvent(name, { detail })),
  });

  const check = () => centre.check({ manual: true });
  button = mountCheckButton({ id: WEB_CHECK_BUTTON_ID, ns: WEB_NS, action: 'updateWebCheck', onClick: check });

  languageApplied.add(() => {
    panel.rerender();
    prompt.rerender();
  });

  startServiceWorker({
    win,
    prompt: (registration) => prompt.show({
      icon: '⬆️', title: 'title', detail: { key: 'body' }, notes: '', progress: null, persistent: true,
      action: { label: 'reload', run: () => skipWaiting(registration) },
    }),
  });

  const silentCheck = () => {
    if (lastCheck.due(Date.now())) centre.check({ manual: false }).catch((err) => reportError('web update check', err));
  };
  if (lastCheck.due(Date.now())) setTimeout(silentCheck, WEB_AUTO_CHECK_DELAY_MS);
  win.addEventListener('online', silentCheck);

  win.BrinelWebUpdater = Object.freeze({ check, currentVersion: VERSION, manifestUrl: WEB_MANIFEST_URL });
  return win.BrinelWebUpdater;
}

// The web update centre's flow, independent of the page: read the version
// manifest, offer a newer version, and activate it through the service
// worker once the user confirms. Runs under Node with fakes.
//
//   const centre = createWebController({
//     fetch,            the fetch function
//     manifestUrl,      'updates/web-latest.json' (relative to the page)
//     currentVersion,   '1.10.50'
//     lastCheck,        { due(now), mark(now) }
//     ui,               { show(state), setBusy(busy) }  (states as in desktop-controller.js)
//     lang,             () => interface language
//     getRegistration,  () => Promise<ServiceWorkerRegistration | null>
//     reloadOnControllerChange, () => void  arms the reload for the next controller change
//     reload,           () => void
//     dispatch,         (eventName, detail) => void
//     now, sleep,       clock and timer (defaults: Date.now, setTimeout)
//   });
//   centre.check({ manual })  → Promise<{ status: 'available' | 'current' | 'error' | 'busy', ... }>
//   centre.activate()         → Promise<'reload' | 'skip-waiting' | 'no-worker'>

import { isNewerVersion, pickNotes, readWebManifest } from './update-model.js';

export const WEB_MANIFEST_URL = 'updates/web-latest.json';
export const WEB_UPDATE_EVENT = 'brinel:web-update-available';
export const WAIT_POLL_MS = 250;
export const WAIT_LIMIT_MS = 10000;

const defaultSleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function manifestRequestUrl(manifestUrl, time) {
  return `${manifestUrl}${manifestUrl.includes('?') ? '&' : '?'}t=${Math.round(time)}`;
}

export function createWebController({
  fetch: fetchFn, manifestUrl = WEB_MANIFEST_URL, currentVersion, lastCheck, ui, lang,
  getRegistration = async () => null, reloadOnControllerChange = () => {}, reload, dispatch = () => {},
  now = () => Date.now(), sleep = defaultSleep,
}) {
  let checking = null;
  let latest = null;

  async function readManifest() {
    const response = await fetchFn(manifestRequestUrl(manifestUrl, now()), {
      cache: 'no-store',
      headers: { Accept: 'application/json' },
    });
    if (!response || !response.ok) throw new Error(`the version manifest answered ${response ? response.status : 'nothing'}`);
    let value;
    try {
      value = await response.json();
    } catch {
      throw new Error('the version manifest is not JSON');
    }
    const read = readWebManifest(value);
    if (!read.ok) throw new Error(read.error);
    return read;
  }

  async function runCheck(manual) {
    if (manual) {
      ui.show({
        icon: '🔄', title: 'checking', detail: { label: 'version', text: `v${currentVersion}` },
        notes: '', progress: null, persistent: false, action: null,
      });
    }
    let manifest;
    try {
      manifest = await readManifest();
    } catch (err) {
      if (manual) {
        ui.show({ icon: '⚠️', title: 'offline', detail: { key: 'offlineDetail' }, notes: '', progress: null, persistent: false, action: null });
      }
      return { status: 'error', error: err && err.message ? err.message : String(err) };
    }
    lastCheck.mark(now());
    if (isNewerVersion(manifest.version, currentVersion)) {
      latest = manifest.version;
      try {
        const registration = await getRegistration();
        registration?.update?.().catch?.(() => {});
      } catch {
        /* the worker looks again on the next start */
      }
      ui.show({
        icon: '⬆️', title: 'available', detail: { key: 'availableDetail', values: { version: latest } },
        notes: pickNotes(manifest.notes, lang()), progress: null, persistent: true,
        action: { label: 'activate', run: () => activate() },
      });
      dispatch(WEB_UPDATE_EVENT, { current: currentVersion, latest, manifest: manifest.manifest });
      return { status: 'available', version: latest };
    }
    if (manual) {
      ui.show({
        icon: '✅', title: 'current', detail: { key: 'currentDetail', values: { version: currentVersion } },
        notes: '', progress: null, persistent: false, action: null,
      });
    }
    return { status: 'current', version: manifest.version };
  }

  function check({ manual = false } = {}) {
    if (checking) return Promise.resolve({ status: 'busy' });
    ui.setBusy(true);
    checking = runCheck(manual).finally(() => {
      checking = null;
      ui.setBusy(false);
    });
    return checking;
  }

  // Asks the registration for the new worker, waits up to ten seconds for it
  // to be installed, then lets it take over (the page reloads when it does).
  async function activate() {
    const version = latest || currentVersion;
    ui.show({
      icon: '⏳', title: 'preparing', detail: { key: 'availableDetail', values: { version } },
      notes: '', progress: null, persistent: true, action: null,
    });
    try {
      const registration = await getRegistration();
      if (!registration) {
        reload();
        return 'reload';
      }
      await registration.update();
      for (let waited = 0; ; waited += WAIT_POLL_MS) {
        const waiting = registration.waiting;
        if (waiting) {
          reloadOnControllerChange();
          waiting.postMessage({ type: 'SKIP_WAITING' });
          return 'skip-waiting';
        }
        if (waited >= WAIT_LIMIT_MS) break;
        await sleep(WAIT_POLL_MS);
      }
      ui.show({
        icon: '🔄', title: 'available', detail: { key: 'availableDetail', values: { version } },
        notes: '', progress: null, persistent: true, action: { label: 'reload', run: () => reload() },
      });
      return 'no-worker';
    } catch {
      reload();
      return 'reload';
    }
  }

  return { check, activate };
}

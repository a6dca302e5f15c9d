// The desktop updater's flow, independent of the page: check through the
// host's update service, keep the offered release, download and install it
// with progress, then restart (or tell where the verified package was left).
// Pure apart from what it is given, so it runs under Node with fakes.
//
//   const updater = createDesktopController({
//     invoke,          (op, args, onEvent) => Promise  the host bridge; null when missing
//     currentVersion,  '1.10.50'
//     lastCheck,       { due(now), mark(now) }
//     ui,              { show(state), setBusy(busy) }  state: see below
//     dispatch,        (eventName, detail) => void
//     now,             () => milliseconds (default Date.now)
//   });
//   updater.check({ manual })  → Promise<{ status: 'available' | 'current' | 'error' | 'busy', ... }>
//   updater.install()          → Promise<{ status: 'restarting' | 'ready' | 'error' | 'none' | 'busy', ... }>
//
// A panel state: { icon, title (message key), detail ({ key, values },
// { text }, { label (message key), text } shown as "label: text", or null),
// notes (text), progress (0 … 100, or null for no bar), persistent,
// action ({ label (message key), run }) or null }. Texts that come
// from the host (notes, error messages) are plain text.

import {
  readDesktopRelease, startInstallProgress, applyInstallEvent, installProgressView,
} from './update-model.js';

export const CHECK_TIMEOUT_MS = 30000;
export const INSTALL_TIMEOUT_MS = 120000;
export const DESKTOP_UPDATE_EVENT = 'brinel:desktop-update-available';

const messageOf = (err) => {
  const text = err && typeof err === 'object' && 'message' in err ? err.message : err;
  return typeof text === 'string' ? text.trim() : '';
};

export function createDesktopController({ invoke, currentVersion, lastCheck, ui, dispatch = () => {}, now = () => Date.now() }) {
  let checking = null;
  let installing = null;
  let pending = null;

  const errorDetail = (err) => {
    const text = messageOf(err);
    return text ? { text } : { key: 'offlineDetail' };
  };
  const call = (op, args, onEvent) => {
    if (typeof invoke !== 'function') return Promise.reject(new Error('the desktop update service is not available'));
    return Promise.resolve().then(() => invoke(op, args, onEvent));
  };

  async function runCheck(manual) {
    if (manual) {
      ui.show({
        icon: '🔄', title: 'checking', detail: { label: 'version', text: `v${currentVersion}` },
        notes: '', progress: null, persistent: false, action: null,
      });
    }
    let reply;
    try {
      reply = await call('update.check', { timeout: CHECK_TIMEOUT_MS });
    } catch (err) {
      if (manual) showOffline(err);
      return { status: 'error', error: messageOf(err) };
    }
    const read = readDesktopRelease(reply);
    if (!read.ok) {
      if (manual) showOffline(read.error);
      return { status: 'error', error: read.error };
    }
    lastCheck.mark(now());
    if (read.release) {
      pending = read.release;
      ui.show({
        icon: '⬆️', title: 'available', detail: { key: 'availableDetail', values: { version: pending.version } },
        notes: pending.body, progress: null, persistent: true, action: { label: 'activate', run: () => install() },
      });
      dispatch(DESKTOP_UPDATE_EVENT, { current: currentVersion, latest: pending.version });
      return { status: 'available', version: pending.version };
    }
    if (manual) {
      ui.show({
        icon: '✅', title: 'current', detail: { key: 'currentDetail', values: { version: currentVersion } },
        notes: '', progress: null, persistent: false, action: null,
      });
    }
    return { status: 'current' };
  }

  function showOffline(err) {
    ui.show({ icon: '⚠️', title: 'offline', detail: errorDetail(err), notes: '', progress: null, persistent: false, action: null });
  }

  function check({ manual = false } = {}) {
    if (checking || installing) return Promise.resolve({ status: 'busy' });
    ui.setBusy(true);
    checking = runCheck(manual).finally(() => {
      checking = null;
      if (!installing) ui.setBusy(false);
    });
    return checking;
  }

  async function runInstall(release) {
    const versionText = { text: `v${release.version}` };
    let progress = startInstallProgress();
    ui.show({ icon: '⬇️', title: 'downloading', detail: versionText, notes: '', progress: 0, persistent: true, action: null });
    const onEvent = (event) => {
      progress = applyInstallEvent(progress, event);
      const view = installProgressView(progress);
      ui.show({
        icon: view.phase === 'installing' ? '⚙️' : '⬇️', title: view.phase, detail: versionText, notes: '',
        progress: view.percent, persistent: true, action: null,
      });
    };
    try {
      const outcome = await call('update.downloadAndInstall', { timeout: INSTALL_TIMEOUT_MS }, onEvent);
      pending = null;
      if (outcome && outcome.installerStarted === true) {
        await call('app.restart');
        return { status: 'restarting', version: release.version };
      }
      // The package was verified but not installed (no installer on this
      // system): say where it is and keep running.
      const message = outcome && typeof outcome.message === 'string' ? outcome.message.trim() : '';
      const where = outcome && typeof outcome.path === 'string' ? outcome.path : '';
      ui.show({
        icon: '📦', title: 'ready', detail: message ? { text: message } : { text: where || `v${release.version}` },
        notes: '', progress: null, persistent: true, action: null,
      });
      return { status: 'ready', version: release.version, path: where || null, message };
    } catch (err) {
      ui.show({ icon: '⚠️', title: 'error', detail: errorDetail(err), notes: '', progress: null, persistent: true, action: null });
      return { status: 'error', error: messageOf(err) };
    }
  }

  function install() {
    if (!pending) return Promise.resolve({ status: 'none' });
    if (installing || checking) return Promise.resolve({ status: 'busy' });
    ui.setBusy(true);
    installing = runInstall(pending).finally(() => {
      installing = null;
      ui.setBusy(false);
    });
    return installing;
  }

  return {
    check,
    install,
    get pending() {
      return pending ? { ...pending } : null;
    },
  };
}

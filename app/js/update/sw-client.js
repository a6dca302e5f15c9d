// The page's side of the service worker (web delivery only): registration
// after the page has loaded, the prompt for a waiting worker, and the reload
// once a new worker the user accepted has taken control.
//
//   startServiceWorker({ win, prompt })   registers and watches; idempotent
//   currentRegistration()                 → Promise<registration | null>
//   reloadOnControllerChange()            the next controller change reloads the page
//   skipWaiting(registration)             lets the waiting worker take over (and reloads)

import { reportError } from '../core/errors.js';

export const SW_URL = 'service-worker.js';
export const SW_REGISTRATION_EVENT = 'brinel:sw-registration';

let win = null;
let registration = null;
let reloadArmed = false;
let listening = false;
const watched = new WeakSet();
let showPrompt = () => {};

const container = () => win?.navigator?.serviceWorker || null;

function listenForController() {
  const sw = container();
  if (listening || !sw) return;
  listening = true;
  // The first worker's clients.claim() also changes the controller; only a
  // change the user asked for reloads.
  sw.addEventListener('controllerchange', () => {
    if (!reloadArmed) return;
    reloadArmed = false;
    win.location.reload();
  });
}

export function reloadOnControllerChange() {
  listenForController();
  reloadArmed = true;
}

export function skipWaiting(reg) {
  const waiting = reg?.waiting;
  if (!waiting) {
    win?.location.reload();
    return;
  }
  reloadOnControllerChange();
  waiting.postMessage({ type: 'SKIP_WAITING' });
}

export async function currentRegistration() {
  if (registration) return registration;
  const sw = container();
  if (!sw) return null;
  try {
    return (await sw.getRegistration()) || null;
  } catch {
    return null;
  }
}

// Offers the waiting worker of `reg` when the page is already controlled by
// an older one (a first installation needs no prompt).
function watch(reg) {
  if (!reg || watched.has(reg)) return;
  watched.add(reg);
  const controlled = () => !!container()?.controller;
  if (reg.waiting && controlled()) showPrompt(reg);
  reg.addEventListener('updatefound', () => {
    const worker = reg.installing;
    if (!worker) return;
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && controlled()) showPrompt(reg);
    });
  });
  if (win.navigator.onLine !== false) reg.update().catch(() => {});
}

async function register() {
  const sw = container();
  let reg;
  try {
    // updateViaCache 'none': the worker script itself never comes from the HTTP cache.
    reg = await sw.register(SW_URL, { updateViaCache: 'none' });
  } catch (err) {
    reportError('service worker', err);
    return;
  }
  if (!reg) return; // registration refused by the browser's settings
  registration = reg;
  win.dispatchEvent(new win.CustomEvent(SW_REGISTRATION_EVENT, { detail: reg }));
  watch(reg);
}

let started = false;

export function startServiceWorker({ win: w = globalThis, prompt } = {}) {
  if (started) return;
  started = true;
  win = w;
  if (typeof prompt === 'function') showPrompt = prompt;
  if (!container()) return; // no service workers here (insecure origin, old browser)
  listenForController();
  const onLoad = () => {
    register();
    currentRegistration().then(watch, () => {});
  };
  if (win.document.readyState === 'complete') onLoad();
  else win.addEventListener('load', onLoad, { once: true });
}

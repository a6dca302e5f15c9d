/* Brinel service worker (web delivery).

   Keeps the whole front end available offline: the core assets are cached at
   installation, every other same-origin GET goes to the network first and
   falls back to the cache, and the update folder ("/updates/") is always read
   from the network, never from a cache. A new worker waits until the page
   posts { type: 'SKIP_WAITING' }; on activation it deletes every other cache.

   A release changes CACHE_NAME (version and revision). CORE_ASSETS lists what
   the start page loads: the page, the web application manifest and icons,
   every style sheet it links, every module reachable from js/main.js (the
   desktop updater, which the web delivery never loads, is left out), the
   print style sheet and the gallery images; tests/unit/update-service-worker.test.js
   compares it with the sources. */

'use strict';

const CACHE_NAME = 'brinel-v1.10.50-r1';

const CORE_ASSETS = [
  './',
  './index.html',
  './manifest.webmanifest',
  './icon-192.png',
  './icon-512.png',
  // style sheets, in page order, then the print style sheet
  './css/app.css',
  './css/planner.css',
  './css/planting.css',
  './css/catalogue.css',
  './css/outputs.css',
  './css/location.css',
  './css/journal.css',
  './css/update.css',
  './css/print-doc.css',
  // modules
  './js/catalogue/catalogue.js',
  './js/catalogue/crop-art-view.js',
  './js/catalogue/crop-art.js',
  './js/catalogue/crop-i18n.js',
  './js/catalogue/crops-data.js',
  './js/catalogue/feature.js',
  './js/catalogue/index.js',
  './js/catalogue/messages.js',
  './js/catalogue/selection.js',
  './js/catalogue/spacing.js',
  './js/core/actions.js',
  './js/core/bed-modal.js',
  './js/core/document-model.js',
  './js/core/document.js',
  './js/core/download.js',
  './js/core/errors.js',
  './js/core/field-view.js',
  './js/core/helpers.js',
  './js/core/hooks.js',
  './js/core/i18n-page.js',
  './js/core/i18n.js',
  './js/core/inputs.js',
  './js/core/lang.js',
  './js/core/messages.js',
  './js/core/relabel.js',
  './js/core/shell.js',
  './js/core/slots.js',
  './js/core/state.js',
  './js/core/store.js',
  './js/core/tabs.js',
  './js/core/toast.js',
  './js/core/toolbar.js',
  './js/core/ui-language.js',
  './js/core/version.js',
  './js/journal/feature.js',
  './js/journal/journal-content.js',
  './js/journal/journal-model.js',
  './js/journal/journal-store.js',
  './js/journal/journal-view.js',
  './js/journal/messages.js',
  './js/location/data.js',
  './js/location/feature.js',
  './js/location/location-view.js',
  './js/location/messages.js',
  './js/location/model.js',
  './js/location/profile.js',
  './js/main.js',
  './js/outputs/feature.js',
  './js/outputs/messages.js',
  './js/outputs/outputs-model.js',
  './js/outputs/outputs-view.js',
  './js/planner/areas/card-view.js',
  './js/planner/areas/editors-view.js',
  './js/planner/areas/messages.js',
  './js/planner/areas/model.js',
  './js/planner/areas/summary-view.js',
  './js/planner/common.js',
  './js/planner/feature.js',
  './js/planner/history.js',
  './js/planner/layout/layout.js',
  './js/planner/layout/messages.js',
  './js/planner/layout/reconcile.js',
  './js/planner/layout/summary.js',
  './js/planner/placement/arrangement.js',
  './js/planner/placement/cells.js',
  './js/planner/placement/common.js',
  './js/planner/placement/editors.js',
  './js/planner/placement/messages.js',
  './js/planner/placement/records.js',
  './js/planner/planting/area-dialog-view.js',
  './js/planner/planting/drawing-view.js',
  './js/planner/planting/edit.js',
  './js/planner/planting/feature.js',
  './js/planner/planting/geometry.js',
  './js/planner/planting/interact-view.js',
  './js/planner/planting/messages.js',
  './js/planner/planting/pointer.js',
  './js/planner/planting/state.js',
  './js/planner/planting/workspace-view.js',
  './js/planner/selection/crop-list-view.js',
  './js/planner/selection/feature.js',
  './js/planner/state.js',
  './js/shell/interim-fields.js',
  './js/shell/messages.js',
  './js/shell/startup.js',
  './js/update/check-button.js',
  './js/update/environment.js',
  './js/update/feature.js',
  './js/update/last-check.js',
  './js/update/messages.js',
  './js/update/status-panel.js',
  './js/update/sw-client.js',
  './js/update/update-model.js',
  './js/update/web-controller.js',
  './js/update/web-updater.js',
  // vendored modules
  './vendor/lit-html/directive-helpers.js',
  './vendor/lit-html/directive.js',
  './vendor/lit-html/directives/guard.js',
  './vendor/lit-html/directives/live.js',
  './vendor/lit-html/directives/repeat.js',
  './vendor/lit-html/lit-html.js',
  // gallery images (none yet)
];

const UPDATES_PATH = '/updates/';

self.addEventListener('install', (event) => {
  // 'reload' requests: what is cached comes from the server, not from the HTTP cache.
  event.waitUntil(caches.open(CACHE_NAME).then((cache) => cache.addAll(
    CORE_ASSETS.map((url) => new Request(url, { cache: 'reload' })),
  )));
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'SKIP_WAITING') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE_NAME).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The update folder: always the network, never a cache (the browser's HTTP
// cache included), and nothing is stored.
function fetchFresh(request) {
  if (request.mode === 'navigate') return fetch(request.url, { cache: 'no-store', credentials: 'same-origin' });
  return fetch(request, { cache: 'no-store' });
}

async function networkFirst(event) {
  const { request } = event;
  try {
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE_NAME).then((cache) => cache.put(request, copy)).catch(() => {}));
    }
    return response;
  } catch (err) {
    const cache = await caches.open(CACHE_NAME);
    const cached = await cache.match(request);
    return cached || Response.error();
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (url.pathname.includes(UPDATES_PATH)) {
    event.respondWith(fetchFresh(request));
    return;
  }
  event.respondWith(networkFirst(event));
});

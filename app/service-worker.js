/* Brinel service worker (web delivery).

   Keeps the whole front end available offline: the core assets are cached at
   installation, every other same-origin GET goes to the network first and
   falls back to the cache, and the update folder ("/updates/") is always read
   from the network, never from a cache. A new worker waits until the page
   posts { type: 'SKIP_WAITING' }; on activation it deletes every other cache.

   The release (version, cache name) and the list of core assets come from
   precache-manifest.js, which the build generates from the packed assets:
   the page, the web application manifest and icons, every style sheet it
   links plus the print style sheet, every module statically reachable from
   its scripts (the desktop updater, loaded on demand and never by the web
   delivery, is left out) and the gallery images. A new version or cache
   revision therefore changes the cache name by itself. */

'use strict';

importScripts('./precache-manifest.js');

const { cacheName: CACHE_NAME, coreAssets: CORE_ASSETS } = self.BRINEL_RELEASE;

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

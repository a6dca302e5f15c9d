// The program's version as the page shows it: title, metadata entry, the
// badge next to the heading, the document's data attribute and the hero line
// of the in-app guide (any element marked data-brinel-version-hero).

// The one place the version is written: the build reads this line for the
// host, the packed pages (the version placeholder of index.html and the web app
// manifest) and the service worker's cache name.
export const VERSION = '1.10.50';
export const VERSION_TITLE = `Brinel Pro v${VERSION}`;
export const VERSION_HERO = `BRINEL · v${VERSION}`;

// Applies the version wherever it differs (so applying never loops).
export function applyVersionDisplay(doc = globalThis.document) {
  if (!doc) return;
  if (doc.title !== VERSION_TITLE) doc.title = VERSION_TITLE;
  let meta = doc.querySelector('meta[name="application-version"]');
  if (!meta) {
    meta = doc.createElement('meta');
    meta.name = 'application-version';
    doc.head.append(meta);
  }
  if (meta.content !== VERSION) meta.content = VERSION;
  const badge = doc.getElementById('avVersionBadge');
  if (badge && badge.textContent !== `v${VERSION}`) badge.textContent = `v${VERSION}`;
  if (doc.documentElement.dataset.brinelVersion !== VERSION) doc.documentElement.dataset.brinelVersion = VERSION;
  for (const hero of doc.querySelectorAll('[data-brinel-version-hero]')) {
    if (hero.textContent !== VERSION_HERO) hero.textContent = VERSION_HERO;
  }
}

// The version record other parts of the page read (BrinelVersion).
export function installVersion(win = globalThis) {
  applyVersionDisplay(win.document);
  if (!win.BrinelVersion) {
    win.BrinelVersion = Object.freeze({ version: VERSION, sync: () => applyVersionDisplay(win.document) });
  }
}

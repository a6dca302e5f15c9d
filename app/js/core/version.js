// The program's version as the page shows it: title, metadata entry, the
// badge next to the heading and the document's data attribute.

export const VERSION = '1.10.50';
export const VERSION_TITLE = `Brinel Pro v${VERSION}`;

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
}

// The version record other parts of the page read (BrinelVersion).
export function installVersion(win = globalThis) {
  applyVersionDisplay(win.document);
  if (!win.BrinelVersion) {
    win.BrinelVersion = Object.freeze({ version: VERSION, sync: () => applyVersionDisplay(win.document) });
  }
}

// The garden plan's bar: its items in one declared left-to-right order. The
// plan's own items (plot size, link, 3D view, zoom) and the buttons later
// features add (template library, my templates, smart suggestions, the
// inspiration gallery, the smart-layout card) each take a slot; the bar is drawn from this registry
// on every redraw, so nothing has to be put back after one.
//
//   registerBarItem(slot, render)   render() → a lit-html template (or nothing);
//                                   returns a remover. One item per slot.
//   barItems()                      the registered renderers in bar order

export const BAR_ORDER = Object.freeze([
  'plot', 'avTplOpen', 'avMyTplOpen', 'link', 'iso', 'avSmartGardenButton', 'avVisionGalleryOpen', 'avVisionActiveOpen', 'zoom', 'fxSmartLayout',
]);

const items = new Map();

export function registerBarItem(slot, render) {
  if (!BAR_ORDER.includes(slot)) throw new Error(`unknown bar slot: ${slot}`);
  if (typeof render !== 'function') throw new TypeError(`bar slot ${slot}: render must be a function`);
  items.set(slot, render);
  return () => {
    if (items.get(slot) === render) items.delete(slot);
  };
}

export function barItems() {
  return BAR_ORDER.filter((slot) => items.has(slot)).map((slot) => ({ slot, render: items.get(slot) }));
}

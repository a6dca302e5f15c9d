// One stack of modal layers (the library dialog, the profile sheet, later the
// guided setup dialog): Escape or a press on a layer's own backdrop closes only
// the top layer, and the page behind does not scroll while any layer is open
// (the root element carries `modal-open`).
//
//   const layer = pushLayer(element, onClose)   element: the layer's backdrop
//                                               (its full-window root)
//   layer.close()       closes it (and every layer above it); onClose runs once
//   closeTopLayer()     → whether a layer was closed
//   layerCount(), isOpenLayer(element)

const stack = []; // { el, onClose }
let bound = false;

function sync() {
  document.documentElement.classList.toggle('modal-open', stack.length > 0);
}

function closeEntry(entry) {
  const i = stack.indexOf(entry);
  if (i < 0) return false;
  const above = stack.splice(i);
  // the layers above it go first, top down
  for (const e of above.reverse()) {
    try {
      e.onClose?.();
    } catch (err) {
      console.error('modal layer close failed', err);
    }
  }
  sync();
  return true;
}

function bind() {
  if (bound) return;
  bound = true;
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || !stack.length || e.defaultPrevented) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    closeTopLayer();
  }, true);
  document.addEventListener('click', (e) => {
    const top = stack[stack.length - 1];
    if (top && e.target === top.el) closeEntry(top);
  });
}

export function pushLayer(el, onClose) {
  bind();
  const existing = stack.find((e) => e.el === el);
  if (existing) closeEntry(existing);
  const entry = { el, onClose };
  stack.push(entry);
  sync();
  return { close: () => closeEntry(entry) };
}

export function closeTopLayer() {
  const top = stack[stack.length - 1];
  return top ? closeEntry(top) : false;
}

export function layerCount() {
  return stack.length;
}

export function isOpenLayer(el) {
  return stack.some((e) => e.el === el);
}

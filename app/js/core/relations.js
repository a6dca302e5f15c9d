// Whether plant relationships are shown: the companion rings around plants in
// the planting view, the spatial-conflict overlays and the library's relation
// badges all follow this one flag. It changes visibility only; calculations and
// warnings stay active. The plant library owns the stored switch and sets the
// flag at start-up; drawings read relationsVisible() and redraw on the hook.

import { createHook } from './hooks.js';

let visible = true;

// (visible: boolean) => void after the flag changed.
export const relationsVisibilityChanged = createHook('relationsVisibilityChanged');

export function relationsVisible() {
  return visible;
}

/** Sets the flag; the hook runs only when it changed. Returns the flag. */
export function setRelationsVisible(on) {
  const next = Boolean(on);
  if (next !== visible) {
    visible = next;
    relationsVisibilityChanged.run(visible);
  }
  return visible;
}

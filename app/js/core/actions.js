// Delegated actions: markup names what a click does (data-action="name"),
// features register the handler. No inline handlers anywhere.

import { reportError } from './errors.js';

const actions = new Map();

export function registerAction(name, fn) {
  if (typeof fn !== 'function') throw new TypeError(`action ${name}: handler must be a function`);
  actions.set(name, fn);
  return () => {
    if (actions.get(name) === fn) actions.delete(name);
  };
}

export function hasAction(name) {
  return actions.has(name);
}

// Runs a registered action; false when none is registered.
export function runAction(name, el = null, event = null) {
  const fn = actions.get(name);
  if (!fn) return false;
  try {
    fn(el, event);
  } catch (err) {
    reportError(`action:${name}`, err);
  }
  return true;
}

export function bindActions(root = document) {
  root.addEventListener('click', (event) => {
    const el = event.target instanceof Element ? event.target.closest('[data-action]') : null;
    if (!el || el.disabled) return;
    if (!actions.has(el.dataset.action)) return;
    if (el.tagName === 'A') event.preventDefault();
    runAction(el.dataset.action, el, event);
  });
}

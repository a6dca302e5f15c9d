// The output column's toolbar. Items carry data-slot; a feature mounts its
// button by slot name (slots.js TOOLBAR_ORDER) and it lands in its final place.

import { TOOLBAR_ORDER, slotInsertIndex } from './slots.js';
import { featureText } from './i18n.js';
import { registerRelabel } from './relabel.js';

const toolbar = () => document.querySelector('.output-col .toolbar');

// Inserts `element` (a button, a label around a file input ...) into its slot.
export function mountToolbarItem(slot, element) {
  const bar = toolbar();
  if (!bar) throw new Error('mountToolbarItem: the page has no toolbar');
  element.dataset.slot = slot;
  const items = [...bar.querySelectorAll(':scope > [data-slot]')].filter((el) => el !== element);
  const at = slotInsertIndex(TOOLBAR_ORDER, slot, items.map((el) => el.dataset.slot));
  bar.insertBefore(element, items[at] ?? null);
  return element;
}

// Creates (once, by id) a toolbar button:
//   icon    shown before the label
//   label   key (+ ns for a feature table) or a function returning the text
//   title   tooltip key (same ns) or function
//   action  data-action name (see actions.js)
export function registerToolbarButton(slot, { id, icon = '', label, ns, title, action, className = '' } = {}) {
  let button = id ? document.getElementById(id) : null;
  if (button) return button;
  button = document.createElement('button');
  button.type = 'button';
  if (id) button.id = id;
  button.className = `tb-btn ${className}`.trim();
  if (action) button.dataset.action = action;
  if (icon) {
    const i = document.createElement('span');
    i.className = 'tb-icon';
    i.setAttribute('aria-hidden', 'true');
    i.textContent = icon;
    button.append(i, ' ');
  }
  const text = document.createElement('span');
  text.className = 'tb-label';
  button.append(text);
  if (typeof label === 'function') {
    const set = () => {
      text.textContent = String(label());
    };
    set();
    registerRelabel(set);
  } else if (label) {
    text.dataset.i18n = label;
    if (ns) text.dataset.i18nNs = ns;
    text.textContent = featureText(ns, label);
  }
  if (typeof title === 'function') {
    const set = () => button.setAttribute('title', String(title()));
    set();
    registerRelabel(set);
  } else if (title) {
    button.dataset.i18nTitle = title;
    if (ns) button.dataset.i18nNs = ns;
    button.setAttribute('title', featureText(ns, title));
  }
  return mountToolbarItem(slot, button);
}

export function toolbarSlots() {
  return [...(toolbar()?.querySelectorAll(':scope > [data-slot]') ?? [])].map((el) => el.dataset.slot);
}

// Tabs of the output column. The page holds the first ten; features add the
// others with registerTab(), which puts button and panel in their final place
// (slots.js) whatever order features start in.

import { TAB_ORDER, TAB_LABELS, tabInfo, slotInsertIndex } from './slots.js';
import { registerMessages, featureText } from './i18n.js';
import { registerRelabel } from './relabel.js';
import { tabShown } from './hooks.js';

registerMessages('tabs', TAB_LABELS, { fallback: 'en' });

const tabList = () => document.querySelector('.output-col .tabs');
const panelBox = () => document.querySelector('.output-col .panels');
const tabButtons = () => [...(tabList()?.querySelectorAll('[data-t]') ?? [])];

let active = 'layout';

export function activeTab() {
  return active;
}

export function tabIds() {
  return tabButtons().map((b) => b.dataset.t);
}

// Adds a tab (or returns the existing one).
//   label: a key of the base tables, or { key, ns } of a feature table, or a
//          function returning the text (called again on every language change);
//          default: core's label for the known tabs.
//   host:  id of the panel's content host (default: the known host id).
// → { button, panel, host }
export function registerTab(id, { label, host } = {}) {
  const list = tabList();
  const box = panelBox();
  if (!list || !box) throw new Error('registerTab: the page has no tab row');
  const info = tabInfo(id);
  let button = list.querySelector(`[data-t="${CSS.escape(id)}"]`);
  let panel = document.getElementById(`panel-${id}`);
  if (!button) {
    button = document.createElement('button');
    button.type = 'button';
    button.className = 'tab av-tab';
    button.id = `tab-${id}`;
    button.dataset.t = id;
    button.setAttribute('role', 'tab');
    button.setAttribute('aria-selected', 'false');
    button.setAttribute('aria-controls', `panel-${id}`);
    button.tabIndex = -1;
    if (typeof label === 'function') {
      const set = () => {
        const text = String(label());
        if (button.textContent !== text) button.textContent = text;
      };
      set();
      registerRelabel(set);
    } else {
      const key = typeof label === 'string' ? label : label?.key ?? info?.key ?? id;
      const ns = typeof label === 'object' && label ? label.ns : label ? undefined : 'tabs';
      button.dataset.i18n = key;
      if (ns) button.dataset.i18nNs = ns;
      button.textContent = featureText(ns, key);
    }
    const present = tabButtons();
    const at = slotInsertIndex(TAB_ORDER, id, present.map((b) => b.dataset.t));
    list.insertBefore(button, present[at] ?? null);
  }
  if (!panel) {
    panel = document.createElement('div');
    panel.className = 'panel';
    panel.id = `panel-${id}`;
    panel.setAttribute('role', 'tabpanel');
    panel.setAttribute('aria-labelledby', button.id || `tab-${id}`);
    const content = document.createElement('div');
    content.id = host || info?.host || `${id}Out`;
    panel.append(content);
    const panels = [...box.querySelectorAll(':scope > .panel')];
    const at = slotInsertIndex(TAB_ORDER, id, panels.map((p) => p.id.replace(/^panel-/, '')));
    box.insertBefore(panel, panels[at] ?? null);
  }
  const contentHost = document.getElementById(host || info?.host || `${id}Out`) || panel.firstElementChild;
  return { button, panel, host: contentHost };
}

// Marks the tab active (class active, aria-selected) and shows its panel,
// hiding the others; then tabShown listeners draw on-demand content.
export function switchTab(id) {
  const buttons = tabButtons();
  const target = buttons.find((b) => b.dataset.t === id);
  if (!target) return false;
  for (const b of buttons) {
    const on = b === target;
    b.classList.toggle('active', on);
    b.setAttribute('aria-selected', on ? 'true' : 'false');
    b.tabIndex = on ? 0 : -1;
  }
  for (const p of panelBox()?.querySelectorAll(':scope > .panel') ?? []) {
    p.classList.toggle('active', p.id === `panel-${id}`);
  }
  active = id;
  tabShown.run(id);
  return true;
}

// Clicks and arrow keys on the tab row.
export function bindTabs() {
  const list = tabList();
  if (!list) return;
  list.addEventListener('click', (e) => {
    const b = e.target instanceof Element ? e.target.closest('[data-t]') : null;
    if (!b || !list.contains(b) || b.dataset.action) return;
    switchTab(b.dataset.t);
  });
  list.addEventListener('keydown', (e) => {
    if (!['ArrowLeft', 'ArrowRight', 'Home', 'End'].includes(e.key)) return;
    const buttons = tabButtons();
    const i = buttons.indexOf(document.activeElement);
    if (i < 0) return;
    e.preventDefault();
    let next = i;
    if (e.key === 'ArrowLeft') next = (i - 1 + buttons.length) % buttons.length;
    if (e.key === 'ArrowRight') next = (i + 1) % buttons.length;
    if (e.key === 'Home') next = 0;
    if (e.key === 'End') next = buttons.length - 1;
    buttons[next].focus();
    buttons[next].click();
  });
}

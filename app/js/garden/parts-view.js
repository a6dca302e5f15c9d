// Small pieces the garden tabs share: crop chips, headings, and the binding of a
// tab's form fields to its form record (delegated listeners on the tab's host).

import { html, nothing } from '../../vendor/lit-html/lit-html.js';

/** A crop as icon and name ({icon, name}); unknown crops arrive as name "—". */
export const cropChip = (c) => html`<span class="gd-chip"><span aria-hidden="true">${c.icon || ''}</span> ${c.name}</span>`;

export const chips = (list, empty) => (list.length ? html`<div class="gd-chips">${list.map(cropChip)}</div>` : html`<p class="gd-muted">${empty}</p>`);

export const heading = (icon, title, intro) => html`<h3 class="gd-title">${icon} ${title}</h3>${intro ? html`<p class="gd-muted gd-intro">${intro}</p>` : nothing}`;

/**
 * Keeps a form record in step with the fields of `host`: an element with
 * data-field="name" sets form[name] to its value (check boxes with data-list="name"
 * add or remove their value in the list form[name]). onChange(field, event) runs
 * after each change.
 */
export function bindFields(host, getForm, onChange) {
  const handle = (event) => {
    const el = event.target;
    if (!(el instanceof HTMLElement)) return;
    const form = getForm(el);
    if (!form) return;
    const list = el.dataset.list;
    if (list && el instanceof HTMLInputElement && el.type === 'checkbox') {
      if (event.type !== 'change') return;
      const values = Array.isArray(form[list]) ? form[list].filter((v) => v !== el.value) : [];
      if (el.checked) values.push(el.value);
      form[list] = values;
      onChange(list, event);
      return;
    }
    const field = el.dataset.field;
    if (!field || !('value' in el)) return;
    form[field] = el.value;
    onChange(field, event);
  };
  host.addEventListener('input', handle);
  host.addEventListener('change', handle);
}

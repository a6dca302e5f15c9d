// The crop list of the plant card ("3 · Izbira rastlin"): one row per catalogue crop
// with its drawing, name, tick and wanted count.
//
//   const list = mountCropList(host, { getSelected, getQuery, onToggle, onQty });
//   list.update();      after any change of the selection, the search or the language
//
//   getSelected()         → {cropId: wanted count}
//   getQuery()            → the search text
//   onToggle(id, on)      the tick changed
//   onQty(id, text, committed)   the count was typed (committed: its change event)
//
// Every crop keeps its row (keyed by id); a search only hides rows, so typing in the
// search field redraws nothing but a hidden flag per row. Drawings are built once per
// crop record and language. The markup is a plain list (li.crop-item, input.crop-tick,
// input.crop-qty), easy to replace by the visual library's cards.

import { html, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { repeat } from '../../../vendor/lit-html/directives/repeat.js';
import { guard } from '../../../vendor/lit-html/directives/guard.js';
import { currentLang } from '../../core/lang.js';
import { registerMessages } from '../../core/i18n.js';
import { CROPS, cropNameRaw, cropColor, catalogueVersion, filterCrops } from '../../catalogue/index.js';
import { cropSvgTemplate } from '../../catalogue/crop-art-view.js';
import { fieldValue } from '../../core/field-view.js';

export const LIST_TEXT = registerMessages('cropList', {
  si: { qty: 'Število sadik (0 = samodejno)', none: 'Ni rastline s tem imenom.', selected: 'izbranih' },
  en: { qty: 'Number of seedlings (0 = automatic)', none: 'No plant by that name.', selected: 'selected' },
  mat: { qty: 'Broj sadnica (0 = automatski)', none: 'Nema biljke s tim imenom.', selected: 'odabrano' },
  sq: { qty: 'Numri i fidanëve (0 = automatikisht)', none: 'Asnjë bimë me këtë emër.', selected: 'të zgjedhura' },
});

function rowTemplate(c, selected, visible, lang) {
  const id = c.id;
  const on = Object.prototype.hasOwnProperty.call(selected, id);
  const name = cropNameRaw(c, lang);
  const qtyLabel = `${name}: ${LIST_TEXT.t('qty', lang)}`;
  return html`<li class="crop-item ${on ? 'on' : ''}" data-crop=${id} ?hidden=${!visible}
      style=${`--crop:${cropColor(c)}`}>
    <label class="crop-pick">
      <input type="checkbox" class="crop-tick" .checked=${on} aria-label=${name}>
      <span class="crop-art">${guard([c, catalogueVersion()], () => cropSvgTemplate(c, 30))}</span>
      <span class="crop-name">${name}</span>
    </label>
    <input type="number" class="crop-qty" min="0" step="1" inputmode="numeric" placeholder="0"
      aria-label=${qtyLabel} title=${qtyLabel} .value=${fieldValue(on ? String(selected[id]) : '')}>
  </li>`;
}

export function cropListTemplate(selected, query, lang = currentLang()) {
  const crops = CROPS;
  const matches = new Set(filterCrops(crops, query, lang).map((c) => c.id));
  const count = Object.keys(selected).length;
  return html`
    <ul class="crop-grid" role="list">
      ${repeat(crops, (c) => c.id, (c) => rowTemplate(c, selected, matches.has(c.id), lang))}
    </ul>
    ${matches.size ? nothing : html`<p class="crop-none">${LIST_TEXT.t('none', lang)}</p>`}
    <p class="crop-count" ?hidden=${!count}>✓ ${count} ${LIST_TEXT.t('selected', lang)}</p>`;
}

const drawnHosts = new WeakSet();

export function mountCropList(host, { getSelected, getQuery, onToggle, onQty }) {
  // The page's placeholder content gives way on the first mount; a host drawn
  // before keeps its lit-html markers.
  if (!drawnHosts.has(host)) host.replaceChildren();
  drawnHosts.add(host);
  const update = () => render(cropListTemplate(getSelected(), getQuery()), host);
  const idOf = (el) => el.closest('.crop-item')?.dataset.crop;
  const change = (e) => {
    const el = e.target;
    const id = el instanceof HTMLInputElement ? idOf(el) : null;
    if (!id) return;
    if (el.classList.contains('crop-tick')) onToggle(id, el.checked);
    else if (el.classList.contains('crop-qty')) onQty(id, el.value, true);
  };
  const input = (e) => {
    const el = e.target;
    if (el instanceof HTMLInputElement && el.classList.contains('crop-qty')) {
      const id = idOf(el);
      if (id) onQty(id, el.value, false);
    }
  };
  host.addEventListener('change', change);
  host.addEventListener('input', input);
  update();
  return {
    update,
    destroy() {
      host.removeEventListener('change', change);
      host.removeEventListener('input', input);
      render(nothing, host);
    },
  };
}

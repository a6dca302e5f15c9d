// The own-plant form (#customForm in the plant card) and the removal of an own
// plant.
//
//   toggleCustomForm()   shows the form (built afresh) or hides it
//   saveCustomCrop()     reads the form; a plant without a name or with a spacing,
//                        row spacing or depth outside 1 … 500 cm is refused with a
//                        message; else the plant joins the catalogue and the
//                        selection (count 0), the form closes, the search is
//                        cleared and the change is committed
//   deleteCustomCrop(id) the ✕ of an own plant's card: out of every area's contents
//                        (one undoable edit), the catalogue and the selection
//   refreshCustomForm()  an open form is rebuilt in the new language
//
// Month toggles are kept here (the form's model) and drawn as pressed buttons.

import { html, render } from '../../vendor/lit-html/lit-html.js';
import { currentLang } from '../core/lang.js';
import { t as baseText, monthNames } from '../core/i18n.js';
import { showToast } from '../core/toast.js';
import { findCrop, addUserPlant, removeUserPlant, toggleCrop, DEFAULT_CROP_COLOR } from '../catalogue/index.js';
import { getSelected, setSelected, commit, dispatch, getPlacement } from '../planner/state.js';
import { buildOwnPlant, addressesWithCrop } from './own-plant.js';
import { SI_ONLY, OWN_TEXT } from './messages.js';

const host = () => document.getElementById('customForm');
const MONTH_ROWS = [['start', 'cf_start'], ['sow', 'cf_sow'], ['harvest', 'cf_harvest']];

let open = false;
let months = { start: new Set(), sow: new Set(), harvest: new Set() };

function monthRow(field, label, lang) {
  const names = monthNames(lang);
  return html`<fieldset class="cf-months" data-field=${field}>
    <legend>${baseText(label, lang)}</legend>
    ${names.map((m, i) => {
      const on = months[field].has(i + 1);
      return html`<button type="button" class="cf-month ${on ? 'on' : ''}" data-month=${i + 1} aria-pressed=${on ? 'true' : 'false'}>${m}</button>`;
    })}
  </fieldset>`;
}

function formTemplate(lang = currentLang()) {
  const b = (k) => baseText(k, lang);
  return html`<form class="cf-form" novalidate>
    <div class="cf-grid">
      <label class="cf-wide">${b('cf_name')}<input id="cfName" type="text" maxlength="80" autocomplete="off" required></label>
      <label>${b('cf_icon')}<input id="cfIcon" type="text" maxlength="4" value="🌿"></label>
      <label>${b('cf_color')}<input id="cfCol" type="color" value=${DEFAULT_CROP_COLOR}></label>
      <label>${b('cf_sun')}<select id="cfSun">
        <option value="polno">${b('cf_sun_full')}</option>
        <option value="delna senca">${b('cf_sun_part')}</option>
      </select></label>
    </div>
    ${MONTH_ROWS.map(([f, k]) => monthRow(f, k, lang))}
    <div class="cf-grid">
      <label>${b('cf_sp')}<input id="cfSp" type="number" min="2" max="500" step="1" inputmode="numeric" value="25"></label>
      <label>${b('cf_rows')}<input id="cfRows" type="number" min="2" max="500" step="1" inputmode="numeric" value="30"></label>
      <label>${b('cf_depth')}<input id="cfDepth" type="number" min="5" max="500" step="1" inputmode="numeric" value="25"></label>
      <label>${b('cf_water')}<select id="cfWater">
        <option value="1">${b('cf_low')}</option><option value="2" selected>${b('cf_med')}</option><option value="3">${b('cf_high')}</option>
      </select></label>
      <label>${b('cf_fert')}<select id="cfFert">
        <option value="low">${b('cf_low')}</option><option value="medium" selected>${b('cf_med')}</option><option value="high">${b('cf_high')}</option>
      </select></label>
    </div>
    <label class="cf-check"><input id="cfFrost" type="checkbox"> ${b('cf_frost')}</label>
    <label class="cf-check"><input id="cfHeat" type="checkbox"> ${b('cf_heat')}</label>
    <label class="cf-wide">${b('cf_care')}<textarea id="cfCare" rows="2"></textarea></label>
    <div class="cf-grid">
      <label>${b('cf_comp')}<input id="cfComp" type="text" autocomplete="off"></label>
      <label>${b('cf_avoid')}<input id="cfAvoid" type="text" autocomplete="off"></label>
    </div>
    <div class="btn-row">
      <button type="submit" class="btn btn-primary btn-small" id="cfSave">${b('cf_save')}</button>
      <button type="button" class="btn btn-ghost btn-small" data-cf="close">✕ ${OWN_TEXT.t('close', lang)}</button>
    </div>
  </form>`;
}

function draw() {
  const el = host();
  if (!el) return;
  render(open ? formTemplate() : html``, el);
  el.hidden = !open;
}

// Field values survive a rebuild in another language.
function keepValues(fn) {
  const el = host();
  const saved = el ? [...el.querySelectorAll('input, select, textarea')].map((f) => [f.id, f.type === 'checkbox' ? f.checked : f.value]) : [];
  fn();
  for (const [id, v] of saved) {
    const f = id && document.getElementById(id);
    if (!f) continue;
    if (f.type === 'checkbox') f.checked = v;
    else f.value = v;
  }
}

export function toggleCustomForm() {
  open = !open;
  if (open) months = { start: new Set(), sow: new Set(), harvest: new Set() };
  draw();
  if (open) document.getElementById('cfName')?.focus();
  return open;
}

export function refreshCustomForm() {
  if (open) keepValues(draw);
}

const val = (id) => document.getElementById(id)?.value ?? '';

export function readForm() {
  return {
    name: val('cfName'), icon: val('cfIcon'), col: val('cfCol'), sun: val('cfSun'),
    start: [...months.start], sow: [...months.sow], harvest: [...months.harvest],
    sp: val('cfSp'), rows: val('cfRows'), depth: val('cfDepth'), water: val('cfWater'), fert: val('cfFert'),
    frost: Boolean(document.getElementById('cfFrost')?.checked), heat: Boolean(document.getElementById('cfHeat')?.checked),
    care: val('cfCare'), companion: val('cfComp'), avoid: val('cfAvoid'),
  };
}

export function saveCustomCrop() {
  const r = buildOwnPlant(readForm(), { taken: (id) => Boolean(findCrop(id)) });
  if (!r.ok) {
    showToast(r.error === 'name' ? SI_ONLY.needName : OWN_TEXT.t('badCm'), 'warn');
    (r.error === 'name' ? document.getElementById('cfName') : null)?.focus();
    return null;
  }
  const c = addUserPlant(r.record);
  if (!c) return null;
  setSelected(toggleCrop(getSelected(), c.id, true));
  open = false;
  draw();
  const search = document.getElementById('cropSearch');
  if (search) search.value = '';
  commit();
  showToast(OWN_TEXT.tf('added', { name: c.n }), 'ok');
  return c;
}

export function deleteCustomCrop(id) {
  const c = findCrop(id);
  if (!c || !c.custom) return false;
  if (addressesWithCrop(getPlacement(), id).length) dispatch({ type: 'removeCropContents', cropId: id });
  removeUserPlant(id);
  setSelected(toggleCrop(getSelected(), id, false));
  commit();
  return true;
}

/** Month toggles and the form's own buttons (bound once on the form's host). */
export function bindCustomForm() {
  const el = host();
  if (!el) return;
  el.addEventListener('click', (e) => {
    const b = e.target instanceof Element ? e.target.closest('button') : null;
    if (!b || !el.contains(b)) return;
    const row = b.closest('.cf-months');
    if (row && b.dataset.month) {
      const set = months[row.dataset.field];
      const m = Number(b.dataset.month);
      if (set.has(m)) set.delete(m);
      else set.add(m);
      b.classList.toggle('on', set.has(m));
      b.setAttribute('aria-pressed', set.has(m) ? 'true' : 'false');
    } else if (b.dataset.cf === 'close') {
      open = false;
      draw();
    }
  });
  el.addEventListener('submit', (e) => {
    e.preventDefault();
    saveCustomCrop();
  });
}

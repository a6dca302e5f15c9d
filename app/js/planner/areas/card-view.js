// The garden-areas card ("2 · Površine vrta"), drawn from the area model.
//
//   const card = mountAreasCard(host);   card.update(); card.destroy();
//
// Element ids and classes are the page's: groundW, groundL, groundMode, groundCols,
// groundRows, groundPathX, groundPathY, gridFields, autoFields, pathField,
// bedTypesList (rows .bedtype), groundAreaInfo, groundBedList (groundBedSelect,
// groundBedEditor), groundBedsList, raisedSelect, bedsList (.bed-item, id = key),
// potSelect, potsList (.pot-item, id = key), ed-<key> (content editor hosts).
//
// Typing in a size field changes the model and saves; structural edits (adding,
// removing, shape, material, mode) commit. Buttons carry data-action and are handled
// by the actions registered in planner/feature.js; the editors' controls by
// areas/editors-view.js.

import { html, render, nothing, noChange } from '../../../vendor/lit-html/lit-html.js';
import { directive, Directive, PartType } from '../../../vendor/lit-html/directive.js';
import { repeat } from '../../../vendor/lit-html/directives/repeat.js';
import { currentLang } from '../../core/lang.js';
import {
  updateGroundArea, setGround, raisedOptions, potOptions, selectRaised, selectPot, updateBed, updatePot,
  updateBedType, changePotShape, changePotMaterial, potDimFields, shapeLabel, shapeName, matName,
  POT_SHAPE_KEYS, POT_MATERIALS, POT_MATERIAL_KEYS, GROUND_MODES,
} from './model.js';
import { AREAS_MESSAGES } from './messages.js';
import { formatMessage } from '../common.js';
import {
  getAreaModel, getPlacement, updateAreas, groundSpatial, save, commit, GROUND_FIELDS, MAX_BED_TYPES,
} from '../state.js';
import { areaEditorTemplate, handleEditorEvent } from './editors-view.js';
import { fieldValue } from '../../core/field-view.js';
import { isReadableNumber } from '../../core/numbers.js';
import { showToast } from '../../core/toast.js';

// Slovenian tooltips of the bed-type inputs, the same in every language.
const BEDTYPE_TIPS = Object.freeze({ w: 'širina (cm)', l: 'dolžina (cm)', c: 'želeno število (0 = največ)' });

// Size and count fields are text fields read by core's number rule, so "4,5" is
// 4.5 as typed; a text that is no number is refused (see onInput / onChange).
function numberField(id, label, value, { mode = 'decimal' } = {}) {
  return html`<div class="field">
    <label for=${id}>${label}</label>
    <input id=${id} type="text" inputmode=${mode} autocomplete="off" data-ground data-number .value=${fieldValue(value)}>
  </div>`;
}

function groundTemplate(m, ga, t) {
  const vis = ga.visible;
  const sel = ga.model.groundBedSel;
  return html`
    <h3 class="sub-title">${t('ground_dims')}</h3>
    <div class="row2">
      ${numberField('groundW', t('width_m'), m.groundW)}
      ${numberField('groundL', t('length_m'), m.groundL)}
    </div>
    <div class="field">
      <label for="groundMode">${t('ground_mode')}</label>
      <select id="groundMode" data-ground>
        ${GROUND_MODES.map((mode) => html`<option value=${mode} ?selected=${mode === m.groundMode}>${t(`mode_${mode}`)}</option>`)}
      </select>
    </div>
    <div id="gridFields" class="row2" ?hidden=${!vis.grid}>
      ${numberField('groundCols', t('beds_x'), m.groundCols, { mode: 'numeric' })}
      ${numberField('groundRows', t('beds_y'), m.groundRows, { mode: 'numeric' })}
    </div>
    <div id="autoFields" ?hidden=${!vis.auto}>
      <p class="hint">${t('bedtypes_hint')}</p>
      <div id="bedTypesList">
        ${m.bedTypes.map((bt, i) => html`
          <div class="bedtype" data-index=${i}>
            <input type="text" inputmode="decimal" autocomplete="off" data-number data-bt="w" title=${BEDTYPE_TIPS.w} aria-label=${BEDTYPE_TIPS.w} .value=${fieldValue(bt?.w)}>
            <span class="times">×</span>
            <input type="text" inputmode="decimal" autocomplete="off" data-number data-bt="l" title=${BEDTYPE_TIPS.l} aria-label=${BEDTYPE_TIPS.l} .value=${fieldValue(bt?.l)}>
            <span class="times">×</span>
            <input type="text" inputmode="numeric" autocomplete="off" data-number data-bt="c" title=${BEDTYPE_TIPS.c} aria-label=${BEDTYPE_TIPS.c} .value=${fieldValue(bt?.c)}>
            <button type="button" class="item-x" data-action="removeBedType" data-index=${i} aria-label="✕">✕</button>
          </div>`)}
      </div>
      <button type="button" class="btn btn-ghost btn-small" data-action="addBedType"
        ?disabled=${m.bedTypes.length >= MAX_BED_TYPES}>${t('add_bedtype')}</button>
    </div>
    <div id="pathField" class="row2" ?hidden=${!vis.path}>
      ${numberField('groundPathX', t('path_x'), m.groundPathX)}
      ${numberField('groundPathY', t('path_y'), m.groundPathY)}
    </div>
    <div id="groundAreaInfo" class="info-line" aria-live="polite">${ga.info}</div>
    <div id="groundBedList">
      ${ga.options.length ? html`
        <div class="gbed-box">
          <h4 class="gbed-title">${t('gbeds_title')}</h4>
          <p class="hint">${t('gbeds_hint')}</p>
          <select id="groundBedSelect">
            ${ga.options.map((o) => html`<option value=${o.key} ?selected=${o.key === sel}>${o.label}</option>`)}
          </select>
          <div id="groundBedEditor">${sel ? areaEditorTemplate(sel) : nothing}</div>
        </div>` : nothing}
    </div>
    <div id="groundBedsList" hidden></div>`;
}

function editorHost(key, open, t) {
  return html`
    <button type="button" class="btn btn-ghost btn-small ce-toggle ${open ? 'on' : ''}" data-action="toggleContent" data-key=${key}
      aria-expanded=${open ? 'true' : 'false'}>${t('ce_set')}</button>
    <div id=${`ed-${key}`} class="content-host" ?hidden=${!open}>${open ? areaEditorTemplate(key) : nothing}</div>`;
}

function sizeField(key, f, label, value) {
  const mode = f === 'c' ? 'numeric' : 'decimal';
  return html`<label class="field"><span>${label}</span>
    <input type="text" inputmode=${mode} autocomplete="off" data-number data-key=${key} data-f=${f} .value=${fieldValue(value)}>
  </label>`;
}

// The options of a long select ({key, label} list) built straight as option
// elements, and rebuilt only when the list changed; the selection is set each time.
class SelectOptions extends Directive {
  constructor(partInfo) {
    super(partInfo);
    if (partInfo.type !== PartType.ELEMENT) throw new Error('selectOptions belongs on an element');
    this.signature = null;
  }

  render() {
    return noChange;
  }

  update(part, [options, selected]) {
    const el = part.element;
    const signature = options.map((o) => `${o.key}\u0000${o.label}`).join('\u0001');
    if (signature !== this.signature) {
      this.signature = signature;
      el.replaceChildren(...options.map((o) => new Option(o.label, o.key)));
    }
    el.value = selected ?? '';
    return noChange;
  }
}
const selectOptions = directive(SelectOptions);

// Only the selected raised bed and pot group are edited, one at a time; the others
// are not drawn at all, so a garden of thousands of items draws as fast as one.
function shownOnly(list, key) {
  const index = list.findIndex((x) => x.key === key);
  return index < 0 ? [] : [{ item: list[index], index }];
}

function raisedTemplate(m, t, lang) {
  const ro = raisedOptions(m, lang);
  const open = getPlacement().open;
  const raised = m.beds.filter((b) => b && b.kind !== 'ground');
  return html`
    <h3 class="sub-title">${t('raised_beds')}</h3>
    <select id="raisedSelect" ?hidden=${ro.hidden} aria-label=${t('raised_beds')} ${selectOptions(ro.options, ro.selected)}></select>
    <div id="bedsList">
      ${repeat(shownOnly(raised, ro.selected), ({ item }) => item.key, ({ item: b, index: i }) => html`
        <div class="bed-item area-item" id=${b.key} data-kind="raised" data-key=${b.key}>
          <div class="item-head">
            <span class="item-title">🪵 ${t('raised_one')} ${i + 1}</span>
            <button type="button" class="item-x" data-action="removeBed" data-key=${b.key} aria-label="✕">✕</button>
          </div>
          <div class="row3">
            ${sizeField(b.key, 'w', t('width_cm'), b.w)}
            ${sizeField(b.key, 'l', t('length_cm'), b.l)}
            ${sizeField(b.key, 'h', t('depth_cm'), b.h)}
          </div>
          ${editorHost(b.key, !!open[b.key], t)}
        </div>`)}
    </div>
    <button type="button" class="btn btn-ghost btn-small" data-action="addBed">${t('add_raised_bed')}</button>`;
}

function potTemplate(p, i, open, t, lang) {
  const material = POT_MATERIALS[p.material] ? p.material : 'plastika';
  const shapes = POT_SHAPE_KEYS.includes(p.shape) ? POT_SHAPE_KEYS : [p.shape, ...POT_SHAPE_KEYS];
  const dry = POT_MATERIALS[material].dry >= 1.15;
  return html`
    <div class="pot-item area-item" id=${p.key} data-key=${p.key} data-shape=${p.shape} data-material=${p.material}>
      <div class="item-head">
        <span class="item-title">🪴 ${t('pot_label')} ${i + 1} · ${shapeName(p.shape, lang)}${dry ? html` <span class="dry-hint">· ${t('dry_hint')}</span>` : nothing}</span>
        <button type="button" class="item-x" data-action="removePot" data-key=${p.key} aria-label="✕">✕</button>
      </div>
      <div class="row2">
        <label class="field"><span>${t('shape')}</span>
          <select data-key=${p.key} data-f="shape">
            ${shapes.map((s) => html`<option value=${s} ?selected=${s === p.shape}>${shapeLabel(s, lang)}</option>`)}
          </select>
        </label>
        <label class="field"><span>${t('material')}</span>
          <select data-key=${p.key} data-f="material">
            ${POT_MATERIAL_KEYS.map((k) => html`<option value=${k} ?selected=${k === material}>${POT_MATERIALS[k].icon} ${matName(k, lang)}</option>`)}
          </select>
        </label>
      </div>
      <div class="row3">
        ${repeat(potDimFields(p.shape), (f) => `${p.shape}:${f.f}`, (f) => sizeField(p.key, f.f, t(f.label), p[f.f]))}
        ${sizeField(p.key, 'c', t('pcs'), p.c)}
      </div>
      ${editorHost(p.key, !!open[p.key], t)}
    </div>`;
}

function potsTemplate(m, t, lang) {
  const po = potOptions(m, lang);
  const open = getPlacement().open;
  return html`
    <h3 class="sub-title">${t('pots')}</h3>
    <select id="potSelect" ?hidden=${po.hidden} aria-label=${t('pots')} ${selectOptions(po.options, po.selected)}></select>
    <div id="potsList">
      ${repeat(shownOnly(m.pots.filter(Boolean), po.selected), ({ item }) => item.key, ({ item: p, index: i }) => potTemplate(p, i, open, t, lang))}
    </div>
    <button type="button" class="btn btn-ghost btn-small" data-action="addPot">${t('add_pot')}</button>`;
}

export function areasCardTemplate(lang = currentLang()) {
  const t = (key, params) => formatMessage(AREAS_MESSAGES, lang, key, params);
  const m = getAreaModel();
  const ga = updateGroundArea(m, { lang, spatial: groundSpatial() });
  return html`${groundTemplate(m, ga, t)}${raisedTemplate(m, t, lang)}${potsTemplate(m, t, lang)}`;
}

// ---------------------------------------------------------------- events

// The value a number field stands for in the model (what stays when a typed
// text is refused).
function modelValue(el) {
  const m = getAreaModel();
  if (el.matches('[data-ground]')) return m[el.id];
  if (el.dataset.bt) return m.bedTypes[Number(el.closest('.bedtype')?.dataset.index)]?.[el.dataset.bt];
  const key = el.dataset.key;
  const item = el.closest('.bed-item') ? m.beds.find((b) => b?.key === key) : m.pots.find((p) => p?.key === key);
  return item?.[el.dataset.f];
}

function onInput(e) {
  const el = e.target;
  if (!(el instanceof HTMLInputElement)) return;
  if (el.matches('[data-number]')) {
    // A text that is no number changes nothing; the field says so until it reads again.
    if (!isReadableNumber(el.value)) {
      el.setAttribute('aria-invalid', 'true');
      return;
    }
    el.removeAttribute('aria-invalid');
  }
  if (el.matches('[data-ground]') && GROUND_FIELDS.includes(el.id)) {
    updateAreas((m) => setGround(m, { [el.id]: el.value }));
    save();
    return;
  }
  if (el.dataset.bt) {
    const row = el.closest('.bedtype');
    const index = Number(row?.dataset.index);
    updateAreas((m) => updateBedType(m, index, { [el.dataset.bt]: el.value }));
    save();
    return;
  }
  const key = el.dataset.key;
  const f = el.dataset.f;
  if (!key || !f) return;
  if (el.closest('.bed-item')) updateAreas((m) => updateBed(m, key, { [f]: el.value }));
  else if (el.closest('.pot-item')) updateAreas((m) => updatePot(m, key, { [f]: el.value }));
  else return;
  save();
}

function onChange(e) {
  const el = e.target;
  if (el instanceof HTMLInputElement && el.matches('[data-number]') && !isReadableNumber(el.value)) {
    const kept = String(modelValue(el) ?? '');
    showToast(formatMessage(AREAS_MESSAGES, currentLang(), 'not_number', { value: el.value.trim(), kept }), 'warn');
    el.value = kept;
    el.removeAttribute('aria-invalid');
    return;
  }
  if (el.id === 'groundMode') {
    updateAreas((m) => setGround(m, { groundMode: el.value }));
    save();
    return;
  }
  if (el.id === 'raisedSelect') {
    updateAreas((m) => selectRaised(m, el.value));
    return;
  }
  if (el.id === 'potSelect') {
    updateAreas((m) => selectPot(m, el.value));
    return;
  }
  if (el.id === 'groundBedSelect') {
    updateAreas((m) => ({ ...m, groundBedSel: el.value }));
    return;
  }
  if (el.tagName === 'SELECT' && el.closest('.pot-item') && el.dataset.key) {
    const key = el.dataset.key;
    if (el.dataset.f === 'shape') updateAreas((m) => changePotShape(m, key, el.value));
    else if (el.dataset.f === 'material') updateAreas((m) => changePotMaterial(m, key, el.value));
    else return;
    commit();
  }
}

/** Mounts the card into host (its content is replaced). */
const drawnHosts = new WeakSet();

export function mountAreasCard(host) {
  // The page's placeholder content gives way on the first mount; a host drawn
  // before keeps its lit-html markers.
  if (!drawnHosts.has(host)) host.replaceChildren();
  drawnHosts.add(host);
  const update = () => render(areasCardTemplate(), host);
  const input = (e) => {
    if (!handleEditorEvent(e)) onInput(e);
  };
  const change = (e) => {
    if (!handleEditorEvent(e)) onChange(e);
  };
  const click = (e) => handleEditorEvent(e);
  host.addEventListener('input', input);
  host.addEventListener('change', change);
  host.addEventListener('click', click);
  update();
  return {
    update,
    destroy() {
      host.removeEventListener('input', input);
      host.removeEventListener('change', change);
      host.removeEventListener('click', click);
      render(nothing, host);
    },
  };
}

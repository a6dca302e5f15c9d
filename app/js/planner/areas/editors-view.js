// The content editor and the arrangement editor of one growing area, as one lit-html
// template. The areas card shows it under a raised bed, a pot group or the selected
// ground bed; the area dialog of the planting view embeds the same template.
//
//   areaEditorTemplate(key)      key: a bed key, a ground-bed key (ground1 …) or a
//                                pot-group key (pot0; the editor edits one pot of it)
//   handleEditorEvent(event)     the editors' input, change and click events, for a
//                                delegated listener on whatever element hosts them;
//                                true when the event was an editor's
//   bindEditorEvents(root)       adds such listeners to root (for hosts outside the
//                                input column, such as a dialog)
//
// Every edit is an edit action (placement/editors.js EDITOR_EDITS) sent through the
// planner's dispatch: it can be undone, and it ends in commit(): saved with the
// preview, and the next plan computation sees a committed edit of plants.

import { html, nothing } from '../../../vendor/lit-html/lit-html.js';
import { currentLang } from '../../core/lang.js';
import { cropSvgTemplate } from '../../catalogue/crop-art-view.js';
import { cropNameRaw, findCrop } from '../../catalogue/index.js';
import { contentEditorModel } from '../placement/editors.js';
import { PLACEMENT_MESSAGES, placementText } from '../placement/messages.js';
import { getPlacement, plannerEnv, placementChanged, dispatch } from '../state.js';
import { requestSave } from '../../core/document.js';
import { fieldValue } from '../../core/field-view.js';

// Which pot of a pot group each editor shows (group key → index); lives for the run.
const potIndex = new Map();

/** Shows pot `index` of a pot group in its editor. */
export function setEditorPot(groupKey, index) {
  potIndex.set(groupKey, Math.max(0, Math.floor(Number(index)) || 0));
}

// Two decimals, rounded half up as the optimisation message has them.
const fmt2 = (x) => (Number.isFinite(x) ? (Math.round(x * 100 + (x >= 0 ? 1e-7 : -1e-7)) / 100).toFixed(2) : '0.00');

function cropOptions(ids, current, lang) {
  return ids.map((id) => html`<option value=${id} ?selected=${id === current}>${cropNameRaw(findCrop(id), lang)}</option>`);
}

function messageTemplate(msg, lang) {
  if (!msg) return nothing;
  if (msg.kind !== 'scaled' || !Array.isArray(msg.crops)) {
    return html`<p class="ae-msg ae-msg-${msg.kind}" role="status">${msg.text}</p>`;
  }
  // "⚙️ Želeno (R m²) ne gre v C m². Optimiran predlog: 🍅 Paradižnik 10→3, … Zasedeno U m²."
  const pattern = PLACEMENT_MESSAGES.si.opt_scaled;
  const [head, tail] = pattern.split('{list}');
  const fill = (s) => s.replace('{want}', fmt2(msg.required)).replace('{cap}', fmt2(msg.capacity)).replace('{used}', fmt2(msg.used));
  return html`<p class="ae-msg ae-msg-scaled" role="status">${fill(head)}${msg.crops.map((c, i) => html`${i ? ', ' : ''}<span class="ae-msg-crop">${cropSvgTemplate(findCrop(c.id) || { id: c.id }, 16)}${cropNameRaw(findCrop(c.id), lang) || c.name} ${c.want}→<b>${c.got}</b></span>`)}${fill(tail)}</p>`;
}

function arrangementTemplate(a, lang) {
  const unit = a.unit;
  return html`
    <p class="hint ae-hint">${a.hint}</p>
    <div class="ae-segs">
      ${a.segs.map((s) => html`
        <div class="ae-seg" data-seg=${s.index}>
          <input type="text" class="ae-seg-name" data-ed="seg" data-i=${s.index} data-f="name" maxlength="60"
            placeholder=${a.labels.name} aria-label=${a.labels.name} .value=${fieldValue(s.name)}>
          <select data-ed="seg" data-i=${s.index} data-f="crop" aria-label=${a.labels.main}>
            <option value="" ?selected=${!s.crop}>${a.labels.main}</option>
            ${cropOptions(a.choices, s.crop, lang)}
          </select>
          <span class="ae-num"><input type="number" min="1" step="1" inputmode="numeric" data-ed="seg" data-i=${s.index} data-f="n"
            .value=${fieldValue(s.n)} aria-label=${unit}><span class="ae-unit">${unit}</span></span>
          <select data-ed="seg" data-i=${s.index} data-f="inter" aria-label=${a.labels.inter}>
            <option value="" ?selected=${!s.inter}>${a.labels.inter}</option>
            ${cropOptions(a.choices, s.inter, lang)}
          </select>
          <span class="ae-num ${s.interFaded ? 'faded' : ''}"><input type="number" min="0" step="1" inputmode="numeric" data-ed="seg"
            data-i=${s.index} data-f="interN" .value=${fieldValue(s.interN)} aria-label=${a.labels.inter}><span class="ae-unit">${placementText('ce_kom', null, lang)}</span></span>
          <button type="button" class="ae-x" data-ed="delSeg" data-i=${s.index} aria-label="✕">✕</button>
        </div>`)}
    </div>
    <button type="button" class="btn btn-ghost btn-small" data-ed="addSeg">${a.labels.add}</button>`;
}

function countsTemplate(m, lang) {
  const t = (k) => placementText(k, null, lang);
  return html`
    <div class="ae-rows">
      ${m.rows.map((r) => html`
        <div class="ae-row" data-crop=${r.id}>
          <span class="ae-dot" style=${`background:${r.color}`}></span>
          ${cropSvgTemplate(r.crop, 20)}
          <select data-ed="crop" data-crop=${r.id} aria-label=${r.name}>${cropOptions(r.choices, r.id, lang)}</select>
          <span class="ae-num"><input type="number" min="0" step="1" inputmode="numeric" data-ed="count" data-crop=${r.id}
            .value=${fieldValue(r.count)} aria-label=${r.name}><span class="ae-unit">${t('ce_kom')}</span></span>
          <button type="button" class="ae-x" data-ed="remove" data-crop=${r.id} aria-label="✕">✕</button>
        </div>`)}
      ${m.addChoices.length ? html`
        <div class="ae-row ae-add">
          <select data-ed="addCrop" aria-label=${t('ce_pick')}>
            <option value="">${t('ce_pick')}</option>
            ${cropOptions(m.addChoices, '', lang)}
          </select>
          <span class="ae-num"><input type="number" min="1" step="1" value="1" inputmode="numeric" data-ed="addCount" aria-label=${t('ce_kom')}><span class="ae-unit">${t('ce_kom')}</span></span>
          <button type="button" class="btn btn-ghost btn-small" data-ed="add">${t('ce_add')}</button>
        </div>` : nothing}
    </div>
    <p class="ae-cap ${m.capacity.over ? 'over' : 'ok'}">${m.capacity.text}</p>
    ${messageTemplate(m.message, lang)}
    <div class="ae-buttons">
      <button type="button" class="btn btn-ghost btn-small" data-ed="optimize">${t('ce_optimize')}</button>
      <button type="button" class="btn btn-ghost btn-small" data-ed="clear">${t('ce_clear')}</button>
    </div>`;
}

/** The editor of one area; nothing when the area no longer exists. */
export function areaEditorTemplate(key, lang = currentLang()) {
  const env = plannerEnv(lang);
  const m = contentEditorModel(getPlacement(), key, env, potIndex.get(key) ?? 0);
  if (!m) return nothing;
  if (m.needPlants) {
    return html`<div class="area-editor" data-area=${m.areaKey} data-edit=${m.key}><p class="hint">${m.text}</p></div>`;
  }
  return html`
    <div class="area-editor" data-area=${m.areaKey} data-edit=${m.key}>
      ${m.pots ? html`
        <label class="ae-field"><span>${m.potLabel}</span>
          <select data-ed="pot">
            ${m.pots.map((p) => html`<option value=${p.index} ?selected=${p.current}>${p.label}</option>`)}
          </select>
        </label>` : nothing}
      ${m.modes ? html`
        <label class="ae-field"><span>${placementText('arr_mode', null, lang)}</span>
          <select data-ed="mode">
            ${m.modes.map((o) => html`<option value=${o.value} ?selected=${o.value === m.mode}>${o.label}</option>`)}
          </select>
        </label>` : nothing}
      ${m.arrangement ? arrangementTemplate(m.arrangement, lang) : countsTemplate(m, lang)}
    </div>`;
}

/**
 * Handles an input, change or click event of an editor. Returns true when the event
 * came from an editor control (handled or deliberately ignored).
 */
export function handleEditorEvent(event) {
  const target = event.target instanceof Element ? event.target.closest('[data-ed]') : null;
  const root = target ? target.closest('.area-editor') : null;
  if (!target || !root) return false;
  const kind = target.dataset.ed;
  const type = event.type;
  const isButton = target.tagName === 'BUTTON';
  if (isButton ? type !== 'click' : type !== 'change') return true;
  const areaKey = root.dataset.area;
  const key = root.dataset.edit;
  const send = (action) => dispatch({ key, ...action }, { ctx: { env: plannerEnv() } });
  switch (kind) {
    case 'pot':
      potIndex.set(areaKey, Number(target.value) || 0);
      placementChanged();
      break;
    case 'mode':
      send({ type: 'setArrMode', mode: target.value });
      break;
    case 'crop':
      send({ type: 'changeContentCrop', oldId: target.dataset.crop, newId: target.value });
      break;
    case 'count':
      if (!send({ type: 'setManual', cropId: target.dataset.crop, value: target.value }).changed) placementChanged();
      break;
    case 'remove':
      send({ type: 'setManual', cropId: target.dataset.crop, value: 0 });
      break;
    case 'add': {
      const crop = root.querySelector('[data-ed="addCrop"]')?.value;
      const n = root.querySelector('[data-ed="addCount"]')?.value;
      if (crop) send({ type: 'addContentRow', cropId: crop, value: n });
      break;
    }
    case 'optimize': {
      const r = send({ type: 'optimizeContent' });
      if (!r.changed) {
        // the message changed (or the counts fit): shown, and the document saved
        placementChanged();
        if (r.result?.save) requestSave();
      }
      break;
    }
    case 'clear':
      send({ type: 'clearContent' });
      break;
    case 'seg':
      if (!send({ type: 'setArrSeg', index: target.dataset.i, field: target.dataset.f, value: target.value }).changed) placementChanged();
      break;
    case 'delSeg':
      send({ type: 'delArrSeg', index: target.dataset.i });
      break;
    case 'addSeg':
      send({ type: 'addArrSeg' });
      break;
    default:
      break;
  }
  return true;
}

/** Listeners for editors rendered outside the input column (a dialog). */
export function bindEditorEvents(root) {
  const on = (e) => handleEditorEvent(e);
  root.addEventListener('change', on);
  root.addEventListener('click', on);
  return () => {
    root.removeEventListener('change', on);
    root.removeEventListener('click', on);
  };
}

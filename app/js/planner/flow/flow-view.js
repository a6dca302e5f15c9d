// The planner action's status (#plannerActionStatus under the crop card) and the
// reset section (#plannerReset at the top of the areas card), drawn with lit-html.
//
//   renderActionStatus(status, lang)          status: {areas, plants, ready}
//   renderResetSection({hand, message}, lang) hand: [{key, label}] of hand-arranged
//                                             areas; message: the status line or ''
//   autoFillTemplate(key, lang)               the area dialog's ↺ button
//
// Buttons name their action (data-action plannerReset with data-kind,
// plannerAutoFill with data-key); area labels are bound as text.

import { html, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { FLOW_TEXT, RESET_TEXT } from './messages.js';

const RESET_BUTTONS = Object.freeze(['all', 'ground', 'raised', 'pots']);

function step(done, text) {
  return html`<li class=${done ? 'done' : 'todo'} data-done=${done ? '1' : '0'}><span aria-hidden="true">${done ? '✓' : '○'}</span> ${text}</li>`;
}

export function actionStatusTemplate(status, lang) {
  const f = (k) => FLOW_TEXT.t(k, lang);
  return html`<ol class="action-steps">
      ${step(status.areas, f('areas'))}
      ${step(status.plants, f('plants'))}
    </ol>
    ${status.ready ? html`<p class="action-ready">✓ ${f('ready')}</p>` : nothing}`;
}

export function renderActionStatus(status, lang) {
  const host = document.getElementById('plannerActionStatus');
  if (host) render(actionStatusTemplate(status, lang), host);
}

export function resetSectionTemplate({ hand = [], message = '' } = {}, lang) {
  const r = (k) => RESET_TEXT.t(k, lang);
  return html`<section class="planner-reset" aria-labelledby="plannerResetTitle">
    <h3 id="plannerResetTitle" class="sub-title">${r('title')}</h3>
    <p class="hint">${r('help')}</p>
    <div class="btn-row">
      ${RESET_BUTTONS.map((kind) => html`<button type="button" class="btn btn-ghost btn-small" id=${`plannerReset-${kind}`}
        data-action="plannerReset" data-kind=${kind}>${r(kind)}</button>`)}
    </div>
    ${hand.length ? html`<div class="planner-hand">
      <p class="hint">${r('handTitle')}</p>
      <div class="btn-row">${hand.map((a) => html`<button type="button" class="btn btn-ghost btn-small"
        data-action="plannerAutoFill" data-key=${a.key}>↺ ${a.label}</button>`)}</div>
    </div>` : nothing}
    <p id="plannerResetStatus" class="reset-status" role="status">${message}</p>
  </section>`;
}

export function renderResetSection(state, lang) {
  const host = document.getElementById('plannerReset');
  if (host) render(resetSectionTemplate(state, lang), host);
}

/** The area dialog's way back to automatic filling. */
export function autoFillTemplate(key, lang) {
  return html`<p class="bi-autofill"><button type="button" class="btn btn-ghost btn-small" data-action="plannerAutoFill"
    data-key=${key}>${RESET_TEXT.t('autoFill', lang)}</button></p>`;
}

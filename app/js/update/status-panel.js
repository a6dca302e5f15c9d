// The updaters' status panel: fixed at the bottom right, announced politely,
// with a close ×, icon, title, detail line, optional release notes, optional
// progress bar and the buttons "later" and an action. Showing a state replaces
// the previous one; a state without an action and not persistent hides itself
// after `autoHideMs`. Every text is interpolated by lit-html (notes and error
// messages from the network stay plain text). States: see desktop-controller.js.
//
//   const panel = mountStatusPanel({ id, messages, autoHideMs, className });
//   panel.show(state); panel.hide(); panel.rerender() (after a language change)

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';

function detailText(detail, messages) {
  if (!detail) return '';
  if (detail.label) return `${messages.t(detail.label)}: ${detail.text ?? ''}`;
  if (detail.key) return messages.tf(detail.key, detail.values || {});
  return String(detail.text ?? '');
}

export function mountStatusPanel({ id, messages, autoHideMs = 0, className = '' }) {
  let host = document.getElementById(id);
  if (!host) {
    host = document.createElement('div');
    host.id = id;
    host.className = `av-update-panel ${className}`.trim();
    host.setAttribute('role', 'status');
    host.setAttribute('aria-live', 'polite');
    host.hidden = true;
    document.body.append(host);
  }
  let state = null;
  let timer = 0;

  const clearTimer = () => {
    if (timer) clearTimeout(timer);
    timer = 0;
  };

  function hide() {
    clearTimer();
    state = null;
    host.hidden = true;
    render(nothing, host);
  }

  function draw() {
    if (!state) return;
    const s = state;
    const m = messages;
    const showLater = s.persistent || !!s.action;
    const hasBar = typeof s.progress === 'number';
    const notes = typeof s.notes === 'string' ? s.notes.trim() : '';
    render(html`
      <button type="button" class="av-update-close" aria-label=${m.t('close')} @click=${hide}>×</button>
      <div class="av-update-head">
        <span class="av-update-icon" aria-hidden="true">${s.icon || ''}</span>
        <strong class="av-update-title">${m.t(s.title)}</strong>
      </div>
      ${s.detail ? html`<p class="av-update-detail">${detailText(s.detail, m)}</p>` : nothing}
      ${notes ? html`<div class="av-update-notes">${notes}</div>` : nothing}
      ${hasBar
        ? html`<div class="av-update-progress">
            <progress max="100" .value=${s.progress} aria-label=${m.t('progress')}></progress>
            <span class="av-update-percent">${s.progress} %</span>
          </div>`
        : nothing}
      ${showLater || s.action
        ? html`<div class="av-update-actions">
            ${showLater ? html`<button type="button" class="av-update-btn av-update-later" @click=${hide}>${m.t('later')}</button>` : nothing}
            ${s.action
              ? html`<button type="button" class="av-update-btn av-update-primary" @click=${() => s.action.run()}>${m.t(s.action.label)}</button>`
              : nothing}
          </div>`
        : nothing}
    `, host);
    host.dataset.state = s.title;
    host.hidden = false;
  }

  function show(next) {
    clearTimer();
    state = next;
    draw();
    if (!next.persistent && !next.action && autoHideMs > 0) {
      timer = setTimeout(() => {
        timer = 0;
        if (state === next) hide();
      }, autoHideMs);
    }
  }

  return {
    element: host,
    show,
    hide,
    rerender: draw,
    get state() {
      return state;
    },
  };
}

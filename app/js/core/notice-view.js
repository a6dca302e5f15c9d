// What loading the stored document found, shown once start-up is done: a
// warning that stays (with a button that saves the unreadable text as a file)
// for a document that could not be read, a toast for the others.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { DOC_TEXT, exportFileName } from './document.js';
import { downloadText } from './download.js';
import { showToast } from './toast.js';
import { languageApplied } from './hooks.js';

const banners = [];

function host() {
  let el = document.getElementById('docNotice');
  if (el) return el;
  el = document.createElement('div');
  el.id = 'docNotice';
  el.className = 'doc-notice-host';
  document.body.prepend(el);
  return el;
}

function unreadableFileName(date = new Date()) {
  return exportFileName(date).replace(/\.json$/, '-unreadable.txt');
}

function draw() {
  if (!banners.length) return;
  render(html`${banners.map((n) => html`
    <div class="doc-notice" role="alert" data-kind=${n.kind}>
      <span class="doc-notice-text">⚠️ ${DOC_TEXT.t(n.copied ? 'unreadable' : 'unreadableNoCopy')}</span>
      ${n.text ? html`<button type="button" class="btn btn-small doc-notice-save" @click=${() => downloadText(unreadableFileName(), n.text, 'text/plain')}>
        ${DOC_TEXT.t('saveCopy')}</button>` : nothing}
    </div>`)}`, host());
}

let bound = false;

/** Shows the notices of takeLoadNotices(). */
export function showLoadNotices(list = []) {
  for (const n of list) {
    if (n.kind === 'unreadable') banners.push(n);
    else if (n.kind === 'newer') showToast(DOC_TEXT.tf('newer', { version: n.version }), 'warn');
    else if (n.kind === 'limit') showToast(DOC_TEXT.tf('limit', { stored: n.stored, kept: n.kept }), 'warn');
  }
  draw();
  if (!bound && banners.length) {
    bound = true;
    languageApplied.add(draw);
  }
}

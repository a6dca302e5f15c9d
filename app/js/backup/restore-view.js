// The dialog of restore points, the status check, the import preflight and the
// safety step (one element, #av170Modal, a layer of the modal stack: Escape, a
// press on the backdrop, × or the cancel button close it). Draws what the
// feature gives it and sends the buttons' presses back through `handlers`.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { pushLayer } from '../core/modal-stack.js';
import { reportError } from '../core/errors.js';

let layer = null;
let view = null; // { mode, ... } as last drawn
let handlers = {};

function root() {
  let el = document.getElementById('av170Modal');
  if (el) return el;
  el = document.createElement('div');
  el.id = 'av170Modal';
  el.className = 'av170-modal';
  el.setAttribute('role', 'dialog');
  el.setAttribute('aria-modal', 'true');
  el.setAttribute('aria-labelledby', 'av170Title');
  el.hidden = true;
  el.addEventListener('click', (e) => {
    const b = e.target instanceof Element ? e.target.closest('[data-rp]') : null;
    if (!b || !el.contains(b)) return;
    const fn = handlers[b.dataset.rp];
    if (typeof fn === 'function') fn(b.dataset.id ?? null);
  });
  document.body.append(el);
  return el;
}

const figures = (f, captions) => html`<div class="av170-figs">
  ${[['zones', 0], ['objects', 1], ['beds', 2], ['pots', 3], ['crops', 4]].map(([k, i]) => html`<span class="av170-fig"><b>${f[k]}</b> ${captions[i]}</span> `)}
</div>`;

const header = (icon, title, intro, t) => html`<header class="av170-head">
  <h2 id="av170Title">${icon} ${title}</h2>
  <button type="button" class="av170-x" data-rp="close" aria-label=${t('close')}>×</button>
</header>
${intro ? html`<p class="av170-intro">${intro}</p>` : nothing}`;

function restoreTemplate(v) {
  const { t } = v;
  return html`${header('↺', t('restoreTitle'), t('restoreIntro'), t)}
  ${v.points.length ? html`<ul class="av170-list">${v.points.map((p) => html`<li class="av170-point" data-point=${p.id}>
    <div class="av170-reason">${p.reason}</div>
    <div class="av170-meta">${t('created')}: ${p.when} · ${p.size} · ${p.full ? t('full') : t('coreOnly')}</div>
    ${p.full ? nothing : html`<div class="av170-note">${t('advancedOmitted')}</div>`}
    ${figures(p.figures, v.captions)}
    <div class="av170-row">
      <button type="button" class="btn btn-small" data-rp="restore" data-id=${p.id}>↺ ${t('restoreNow')}</button>
      <button type="button" class="btn btn-ghost btn-small" data-rp="delete" data-id=${p.id}>✕ ${t('delete')}</button>
    </div>
  </li>`)}</ul>` : html`<p class="av170-empty">${t('noRestore')}</p>`}
  <footer class="av170-foot">
    <span class="av170-hint">⌨ Ctrl + Shift + S: ${t('checkpoint')}</span>
    <button type="button" class="btn btn-small" id="av170Checkpoint" data-rp="checkpoint">${t('checkpoint')}</button>
    <button type="button" class="btn btn-ghost btn-small" data-rp="close">${t('cancel')}</button>
  </footer>`;
}

function healthTemplate(v) {
  const { t } = v;
  const passed = v.checks.filter((c) => c.ok).length;
  return html`${header('✓', t('healthTitle'), t('healthIntro'), t)}
  <p class="av170-summary ${passed === v.checks.length ? 'ok' : 'warn'}">${passed === v.checks.length ? `✓ ${t('healthOk')}` : `⚠ ${t('healthWarn')}`} (${passed}/${v.checks.length})</p>
  <ul class="av170-checks">${v.checks.map((c) => html`<li class=${c.ok ? 'ok' : 'warn'} data-check=${c.key}>
    <span class="av170-mark">${c.ok ? '✓' : '⚠'}</span>
    <span><b>${t(c.key)}</b> — ${c.ok ? t('ready') : t('notReady')} <small>${c.description}</small></span></li>`)}</ul>
  <footer class="av170-foot"><span class="av170-hint">${t('gridHelp')}</span>
    <button type="button" class="btn btn-ghost btn-small" data-rp="close">${t('cancel')}</button></footer>`;
}

function importTemplate(v) {
  const { t } = v;
  return html`${header('📥', t('importTitle'), t('importIntro'), t)}
  <dl class="av170-facts">
    <div><dt>${t('importFile')}</dt> <dd class="av170-file">${v.file}</dd></div>
    <div><dt>${t('importVersion')}</dt> <dd>${v.version}</dd></div>
    <div><dt>${t('created')}</dt> <dd>${v.created}</dd></div>
  </dl>
  ${figures(v.figures, v.captions)}
  <p class="av170-warn">⚠️ ${t('importIntro')}</p>
  <footer class="av170-foot"><span class="av170-ready">✓ ${t('importReady')}</span>
    <button type="button" class="btn btn-ghost btn-small" data-rp="close">${t('cancel')}</button>
    <button type="button" class="btn btn-small" id="av170ApplyImport" data-rp="applyImport">📥 ${t('importNow')}</button></footer>`;
}

function safetyTemplate(v) {
  const { t } = v;
  return html`${header('⚠️', t('safetyTitle'), null, t)}
  <p class="av170-warn">${t('safetyText')}</p>
  <footer class="av170-foot">
    <button type="button" class="btn btn-ghost btn-small" data-rp="close">${t('cancel')}</button>
    <button type="button" class="btn btn-small" id="av170ExportContinue" data-rp="exportContinue">${t('exportContinue')}</button></footer>`;
}

const TEMPLATES = { restore: restoreTemplate, health: healthTemplate, import: importTemplate, safety: safetyTemplate };

function draw() {
  if (!view) return;
  try {
    render(html`<div class="av170-card av170-${view.mode}">${TEMPLATES[view.mode](view)}</div>`, root());
  } catch (err) {
    reportError('restoreDialog', err);
  }
}

/** Shows the dialog in `next.mode` (restore | health | import | safety); onClose runs when it closes. */
export function showDialog(next, nextHandlers, onClose) {
  view = next;
  handlers = nextHandlers || {};
  const el = root();
  if (!layer) {
    el.hidden = false;
    el.classList.add('open');
    layer = pushLayer(el, () => {
      layer = null;
      const closing = view;
      view = null;
      el.classList.remove('open');
      el.hidden = true;
      render(nothing, el);
      try {
        closing?.onClose?.();
      } catch (err) {
        reportError('restoreDialog', err);
      }
    });
  }
  view.onClose = onClose;
  draw();
  // focus on the way out, never on the action that replaces the garden
  el.querySelector('.av170-foot [data-rp="close"]')?.focus();
}

export function dialogMode() {
  return view?.mode ?? null;
}

export function closeDialog() {
  return layer ? layer.close() : false;
}

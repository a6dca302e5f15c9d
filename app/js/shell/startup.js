// Start-up of the page, in this order:
//   1. error collector, alert replacement, version display, page bindings
//   2. the catalogue is assembled (every catalogue step, in order)
//   3. every document field is registered (core, page controls, features)
//   4. the stored document is restored with saving suppressed, or the empty
//      start applied; the language is applied; nothing is written meanwhile
//   5. features start in their fixed order
//   6. the input column drives the two preview cycles; with crops and an
//      area the plan is generated at once
//   7. saving starts (nothing was written so far) and what loading found
//      (an unreadable or newer document) is shown
//
// A feature is { name, register?(), start?() }: register() adds document
// fields, hooks and planner parts; start() mounts its views.

import { runStartupOpenings } from '../core/startup-openings.js';
import { installErrorCollector, reportError } from '../core/errors.js';
import { installAlertReplacement } from '../core/toast.js';
import { installVersion } from '../core/version.js';
import { registerAction, bindActions } from '../core/actions.js';
import { bindTabs, switchTab } from '../core/tabs.js';
import { bindBedModal } from '../core/bed-modal.js';
import {
  loadState, startEmpty, saveStatus, clearSaved, exportData, settleStart, takeLoadNotices, bindSaveFlush,
} from '../core/document.js';
import { showLoadNotices } from '../core/notice-view.js';
import { beginRestore, finishRestore } from '../core/state.js';
import { applyLang, setLang } from '../core/i18n-page.js';
import {
  refreshPreview, avRefreshPlannerPreview, generatePlan, openDesigner, planReady,
} from '../core/shell.js';
import { installStorageWatch } from './storage-view.js';
import { isDesktopShell } from '../update/environment.js';
import './messages.js';

function run(where, fn) {
  try {
    return fn();
  } catch (err) {
    reportError(where, err);
    return undefined;
  }
}

// In the desktop window the plan is kept on this computer, not "in this browser".
function footerForHost() {
  const foot = document.getElementById('footNote');
  if (!foot || !isDesktopShell(window)) return;
  foot.dataset.i18nNs = 'core';
  foot.dataset.i18n = 'foot_desktop';
}

function bindPage() {
  footerForHost();
  bindActions(document);
  bindTabs();
  bindBedModal();
  registerAction('print', () => window.print());
  registerAction('exportData', () => exportData());
  registerAction('clearSaved', () => clearSaved());
  registerAction('openDesigner', () => openDesigner());
  // the planner flow (planner/flow/) replaces this with its checks and messages
  registerAction('plannerRun', () => generatePlan());
  document.getElementById('langSwitch')?.addEventListener('click', (e) => {
    const b = e.target instanceof Element ? e.target.closest('[data-l]') : null;
    if (b) setLang(b.dataset.l);
  });
  // a save still waiting for its frame is written when the page is hidden or left
  bindSaveFlush(window);
  saveStatus.add(({ ok, text }) => {
    const tag = document.getElementById('savedTag');
    if (!tag) return;
    tag.textContent = text;
    tag.classList.toggle('warn', !ok);
  });
}

function bindPreview() {
  const col = document.querySelector('.input-col');
  if (!col) return;
  const schedule = () => {
    refreshPreview();
    avRefreshPlannerPreview();
  };
  col.addEventListener('input', schedule);
  col.addEventListener('change', schedule);
}

export function start({ catalogue = [], features = [] } = {}) {
  installErrorCollector(window);
  installAlertReplacement(window);
  installVersion(window);
  bindPage();

  for (const step of catalogue) run('catalogue', step);

  for (const f of features) if (f.register) run(`${f.name}:register`, () => f.register());

  beginRestore();
  try {
    const loaded = run('loadState', loadState);
    if (!loaded) run('startEmpty', startEmpty);
    run('applyLang', applyLang);
  } finally {
    finishRestore();
  }

  for (const f of features) if (f.start) run(`${f.name}:start`, () => f.start());

  bindPreview();
  run('storage meter', installStorageWatch);
  switchTab('layout');

  if (run('start plan', () => planReady())) generatePlan({ scroll: false });
  // Start-up has written nothing; from here on the user's changes are saved.
  run('settleStart', settleStart);
  run('loadNotices', () => showLoadNotices(takeLoadNotices()));
  document.documentElement.dataset.ready = '1';
  run('startup openings', () => runStartupOpenings());
  performance.mark?.('brinel:ready');
}

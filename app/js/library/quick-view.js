// Quick planting: the planting view's brush turned on for one crop, with a
// session that can be stepped back or cancelled, and its panel at the foot of
// the window.
//
//   quickPlant(cropId, { from: 'card' | 'dialog' | 'profile' })
//   quickUndo(), quickBack(), quickFinish(), quickCancel(), quickSession()
//
// A session keeps the planting state it started from (every area's contents,
// arrangements, free placement lists and remembered positions, the selection and
// the brush). Once armed, every save of the plan document (after-save slot
// `quickPlantUndo`) offers a snapshot to its step stack (library/quick-session.js).
// Restoring a snapshot is one edit of the planner (`quickRestore`, so Ctrl+Z
// still works on it) followed by the selection. While a session runs, the
// planting view's instructions come to the panel (setInstructionSink), not as
// toasts.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { currentLang } from '../core/lang.js';
import { registerAfterSave } from '../core/hooks.js';
import { lastPlan } from '../core/state.js';
import { showToast } from '../core/toast.js';
import { requestSave } from '../core/document.js';
import { runAction, hasAction } from '../core/actions.js';
import { generatePlan } from '../core/shell.js';
import { findCrop, cropNameRaw, setQty } from '../catalogue/index.js';
import { getSelected, setSelected, commit, dispatch, getPlacement } from '../planner/state.js';
import { getPlannerBrush, setPlannerBrush } from '../planner/planting/state.js';
import { selectBrushCrop, clearBrush, setInstructionSink } from '../planner/planting/workspace-view.js';
import { createStepStack } from './quick-session.js';
import { markRecent, libraryChanged } from './state.js';
import { openLibrary } from './dialog-view.js';
import { LIBRARY_TEXT } from './messages.js';

const t = (k, lang) => LIBRARY_TEXT.t(k, lang);
const FIELDS = ['manual', 'arrange', 'placed', 'positions', 'positionsSig', 'ciKey'];
const copy = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));

let session = null; // { cropId, initial, stack, armed, instruction, timers }

/** The planting state a session can return to. */
export function takeSnapshot() {
  const st = getPlacement();
  const snap = { selected: copy(getSelected()), brush: getPlannerBrush() };
  for (const f of FIELDS) snap[f] = copy(st[f]);
  return snap;
}

// Positions are remembered anew whenever the plan is computed; what the user
// changed is in the other parts.
const stepKey = (s) => JSON.stringify([s.manual, s.arrange, s.placed, s.selected]);

export const QUICK_EDITS = Object.freeze({
  quickRestore: {
    touches: () => FIELDS.map((field) => ({ field })),
    apply: (st, a) => {
      for (const f of FIELDS) if (a.snap[f] !== undefined) st[f] = copy(a.snap[f]);
      return { changed: true };
    },
    commit: 'layout',
  },
});

function restore(snap, { brush = false } = {}) {
  setSelected(copy(snap.selected));
  const r = dispatch({ type: 'quickRestore', snap });
  if (!r.changed) commit();
  if (brush) setPlannerBrush(snap.brush);
}

function panelHost() {
  let el = document.getElementById('quickPanel');
  if (!el) {
    el = document.createElement('div');
    el.id = 'quickPanel';
    el.className = 'lib-quick';
    el.setAttribute('role', 'region');
    el.hidden = true;
    document.body.append(el);
    el.addEventListener('click', (e) => {
      const b = e.target instanceof Element ? e.target.closest('[data-q]') : null;
      if (!b) return;
      ({ undo: quickUndo, back: quickBack, finish: quickFinish, cancel: quickCancel })[b.dataset.q]?.();
    });
  }
  return el;
}

function drawPanel() {
  const el = panelHost();
  if (!session) {
    render(nothing, el);
    el.hidden = true;
    return;
  }
  const lang = currentLang();
  const n = session.stack.changes;
  const crop = findCrop(session.cropId);
  el.hidden = false;
  el.setAttribute('aria-label', t('quick', lang));
  // steps count from here on (tests and the panel's style read it)
  el.dataset.armed = session.armed ? '1' : '0';
  render(html`<b class="lib-quick-title">✥ ${LIBRARY_TEXT.tf('quickTitle', { crop: crop ? cropNameRaw(crop, lang) : session.cropId }, lang)}</b>
    <p class="lib-quick-help" role="status">${session.instruction || t('quickHelp', lang)}</p>
    <span class="lib-quick-steps">${LIBRARY_TEXT.tf('changes', { n }, lang)}</span>
    <div class="lib-quick-btns">
      <button type="button" class="lib-btn" data-q="undo" ?disabled=${n === 0}>↶ ${t('undo', lang)}</button>
      <button type="button" class="lib-btn" data-q="back">← ${t('back', lang)}</button>
      <button type="button" class="lib-btn lib-primary" data-q="finish">✓ ${t('finish', lang)}</button>
      <button type="button" class="lib-btn" data-q="cancel">✕ ${t('cancel', lang)}</button>
    </div>`, el);
}

function later(ms, fn) {
  const id = setTimeout(() => {
    session?.timers.delete(id);
    fn();
  }, ms);
  session?.timers.add(id);
}

function end() {
  if (!session) return;
  for (const id of session.timers) clearTimeout(id);
  session = null;
  setInstructionSink(null);
  drawPanel();
  libraryChanged.run('library');
}

function arm() {
  if (!session) return;
  session.stack.reset(takeSnapshot());
  session.armed = true;
  drawPanel();
}

function brushOn(cropId) {
  selectBrushCrop(cropId);
  showToast(t('quickHint'), 'ok');
  document.getElementById('layoutOut')?.scrollIntoView({ block: 'start' });
  libraryChanged.run('library');
}

export function quickPlant(cropId, { from = 'card' } = {}) {
  if (!findCrop(cropId)) return false;
  if (session) {
    if (from === 'card') return false;
    if (session.cropId === cropId) return true;
    quickFinish();
  }
  session = {
    cropId, initial: takeSnapshot(), stack: createStepStack({ keyOf: stepKey }), armed: false, instruction: '', timers: new Set(),
  };
  setInstructionSink((text) => {
    if (!session) return;
    session.instruction = text;
    drawPanel();
  });
  markRecent(cropId);
  if (!Object.prototype.hasOwnProperty.call(getSelected(), cropId)) {
    setSelected(setQty(getSelected(), cropId, 1));
    commit();
  }
  drawPanel();
  if (lastPlan && lastPlan.layout) {
    brushOn(cropId);
    later(80, arm);
    return true;
  }
  if (hasAction('plannerRun')) runAction('plannerRun');
  else generatePlan();
  later(260, () => {
    if (lastPlan && lastPlan.layout) brushOn(cropId);
    else {
      showToast(t('fastUnavailable'), 'warn');
      end();
    }
  });
  later(420, arm);
  return true;
}

/** The panel again (after a language change). */
export function refreshQuickPanel() {
  drawPanel();
}

export function quickSession() {
  return session ? { cropId: session.cropId, changes: session.stack.changes, armed: session.armed } : null;
}

export function isQuickActive(cropId) {
  const b = getPlannerBrush();
  return b.mode === 'plant' && b.cropId === cropId;
}

export function quickUndo() {
  if (!session || !session.armed) return false;
  const top = session.stack.undo();
  if (!top) return false;
  restore(top);
  drawPanel();
  return true;
}

export function quickFinish() {
  if (!session) return false;
  end();
  clearBrush();
  requestSave();
  return true;
}

export function quickBack() {
  if (!quickFinish()) return false;
  setTimeout(() => openLibrary(), 70);
  return true;
}

export function quickCancel() {
  if (!session) return false;
  const { initial } = session;
  end();
  restore(initial, { brush: true });
  setTimeout(() => openLibrary(), 220);
  return true;
}

/** After every save while a session is armed: the state as a new step. */
export function installQuickUndo() {
  registerAfterSave('quickPlantUndo', () => {
    if (!session || !session.armed) return;
    if (session.stack.push(takeSnapshot())) drawPanel();
  });
}

// conflicts: companion conflicts and the area dialog's warnings and corrections.
//
// register(): the corrections as the planner's edit actions (edits.js), growth over
// the edge as an input of the plan computation, the conflict panel and the overlay
// in the planting view, the dialog's occupancy and warning sections, and the actions
// their markup names. start(): marks follow renumbered areas, the season context's
// growth-over-the-edge marks for undecided areas, the pending move accepted by the
// next change of the garden, and the redraws after marks change.
//
// Other features: setConflictOverlayHidden(on) (state.js) hides the drawing's overlay
// (it follows the relations flag of core/relations.js);
// conflictEdited (state.js) tells of every correction with its action.activity.

import { registerAction } from '../../core/actions.js';
import { readJSON } from '../../core/store.js';
import { reportError } from '../../core/errors.js';
import { relationsVisible, relationsVisibilityChanged } from '../../core/relations.js';
import { setOverEdgeSource } from '../feature.js';
import { registerEditAction, containerKeysRenamed, getAreaModel } from '../state.js';
import { REDUCED_FOOTPRINT } from '../layout/layout.js';
import { potItemKey } from '../areas/model.js';
import { registerLayoutSection, registerAreaLayer, plantingViewDrawn, redrawView } from '../planting/drawing-view.js';
import { registerBedInfoSection, refreshBedInfo } from '../planting/area-dialog-view.js';
import { CONFLICT_EDITS } from './edits.js';
import { seasonExternal } from './marks/stored.js';
import { followGardenChanges, conflictMarksChanged, armPendingMove, setConflictOverlayHidden } from './state.js';
import { externalOn, fillExternal, renameAreas as renameWarnings } from './marks/warning-store.js';
import { renameAreas as renameSpatial } from './marks/spatial-store.js';
import { buildConflictPanel } from './panel-view.js';
import { conflictLayer } from './overlay-view.js';
import { occupancySection, warningsSection } from './dialog/dialog-view.js';
import * as fix from './dialog/corrections-view.js';

export const SEASON_CONTEXT_KEY = 'brinel_guided_season_context_v188';

const key = (el) => el?.dataset?.key || '';

function registerActions() {
  const a = (name, fn) => registerAction(name, fn);
  a('av1100OpenEditor', (el) => fix.av1100OpenEditor(key(el), el?.dataset.type || ''));
  a('av1100ToggleIgnore', (el) => fix.av1100ToggleIgnore(key(el), el?.dataset.type || ''));
  a('av1100ApplyQty', (el) => fix.av1100ApplyQty(key(el)));
  a('av1100Remove', (el) => fix.av1100Remove(key(el)));
  a('av1100Move', (el) => fix.av1100Move(key(el)));
  a('av1100External', (el) => fix.av1100External(key(el)));
  a('av1100ApplyDimensions', (el) => fix.av1100ApplyDimensions(key(el)));
  a('av1100Close', () => fix.av1100Close());
  a('av1101TogglePair', (el) => fix.av1101TogglePair(key(el), el?.dataset.a, el?.dataset.b));
  a('av1101MoveOther', (el) => fix.av1101MoveOther(key(el), el?.dataset.crop));
  a('av1101AutoSeparate', (el) => fix.av1101AutoSeparate(key(el), el?.dataset.a, el?.dataset.b));
  a('av1101StartManual', (el) => fix.av1101StartManual(key(el), el?.dataset.a, el?.dataset.b));
  a('av1101FinishManual', () => fix.av1101FinishManual());
  a('av1101CancelManual', () => fix.av1101CancelManual());
  a('av1101CommitPending', (el) => fix.av1101CommitPending(key(el)));
  a('av1101CancelPending', () => fix.av1101CancelPending());
}

/** Single pot keys in order across the pot groups (pot0#0, pot0#1, pot1#0 …). */
function potKeys() {
  const out = [];
  for (const p of getAreaModel().pots || []) {
    const n = Math.max(1, Math.floor(Number(p?.c) || 1));
    for (let i = 0; i < n && out.length < 100000; i++) out.push(potItemKey(p.key, i));
  }
  return out;
}

function applySeasonContext() {
  const r = readJSON(SEASON_CONTEXT_KEY);
  if (!r.ok || !r.value) return;
  fillExternal(seasonExternal(r.value, REDUCED_FOOTPRINT, potKeys()));
}

export const conflictsFeature = {
  name: 'conflicts',
  register() {
    for (const [type, def] of Object.entries(CONFLICT_EDITS)) registerEditAction(type, def);
    setOverEdgeSource(() => externalOn());
    registerLayoutSection('conflicts', buildConflictPanel);
    registerAreaLayer('conflicts', conflictLayer);
    registerBedInfoSection('occupancy', occupancySection);
    registerBedInfoSection('warnings', warningsSection);
    registerActions();
  },
  start() {
    try {
      applySeasonContext();
    } catch (err) {
      reportError('conflicts:season', err);
    }
    followGardenChanges();
    // the overlay shows while plant relationships are shown (the library's switch)
    setConflictOverlayHidden(!relationsVisible());
    relationsVisibilityChanged.add((on) => setConflictOverlayHidden(!on));
    for (const type of ['pointerdown', 'keydown']) document.addEventListener(type, armPendingMove, { capture: true, once: true });
    containerKeysRenamed.add((change) => {
      renameWarnings(change);
      renameSpatial(change);
    });
    conflictMarksChanged.add(() => {
      redrawView();
      refreshBedInfo();
    });
    plantingViewDrawn.add(() => fix.scrollToEditing());
    document.addEventListener('change', (e) => {
      const el = e.target instanceof Element ? e.target.closest('#av1100Crop') : null;
      if (el) fix.av1100SyncQty(el.dataset.key || '');
    });
  },
};

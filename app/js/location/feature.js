// location: the location card ("1 · Lokacija") and the location in effect.
//
// Owns the plan document fields "postal", "region" and "regionState": they are
// gathered from the location model and, on load, restored into it (restoring
// writes nothing). The card is mounted into #locationHost; its actions go
// through reduceLocation and the effects are carried out here:
//   apply            outputs follow the new month offset when a plan exists,
//                    then the change is committed (not while restoring)
//   save             the field text changed without a new location (a postal
//                    code naming no region): committed without a preview
//   storeProfile     the guided location profile and the `location` of every
//                    stored guided draft are written; a refused write is
//                    ignored, the planner is already in step
//   touchManualDraft handed to the manual configuration once it exists
//
// Other features read the applied location through getCurrentRegion().
// The manual configuration shows and hides the manual location editor through
// openManualLocation() / closeManualLocation().

import { registerDocField } from '../core/document.js';
import { languageApplied } from '../core/hooks.js';
import { commitChange, regenerateOutputs } from '../core/shell.js';
import { keyStore, readJSON, writeJSON } from '../core/store.js';
import { lastPlan, whenRestored } from '../core/state.js';
import { currentLang } from '../core/lang.js';
import { reportError } from '../core/errors.js';
import { GUIDED_PROFILE_KEY, GUIDED_DRAFT_KEYS } from './data.js';
import { normalizeGuidedProfile, withDraftLocation } from './profile.js';
import {
  createLocationModel, restoreLocationModel, gatherLocation, reduceLocation, LOCATION_NORMALIZERS,
} from './model.js';
import { mountLocationCard } from './location-view.js';

// Until a document is applied the card shows what the page starts with: an
// empty postal field (a loaded document without a postal code keeps it so;
// the empty start fills in "1000").
let model = createLocationModel({ lang: currentLang(), postal: '' });
let card = null;

const profileStore = keyStore(GUIDED_PROFILE_KEY);

// The location in effect, for the calendar and the journal: { off, name, warm }.
export function getCurrentRegion() {
  const r = model.currentRegion;
  return { off: r.off, name: r.name, warm: r.warm };
}

function storeProfile(profile) {
  const record = normalizeGuidedProfile(profile);
  const w = profileStore.write(record);
  if (!w.ok) console.warn('location: the location profile was not stored', w.error);
  for (const key of GUIDED_DRAFT_KEYS) {
    const r = readJSON(key);
    if (!r.ok || !r.present) continue;
    const draft = withDraftLocation(r.value, record);
    if (!draft) continue;
    const dw = writeJSON(key, draft);
    if (!dw.ok) console.warn(`location: the guided draft ${key} was not updated`, dw.error);
  }
}

function touchManualDraft() {
  // The manual configuration marks its draft as touched here once it exists;
  // until then a stored location profile has no draft to mark.
}

function carryOut(effects) {
  if (effects.storeProfile) {
    const profile = effects.storeProfile;
    whenRestored(() => storeProfile(profile));
  }
  if (effects.apply) {
    if (lastPlan) regenerateOutputs();
    commitChange();
  } else if (effects.save) {
    commitChange({ preview: false });
  }
  if (effects.touchManualDraft) touchManualDraft();
}

function dispatch(action) {
  const { model: next, effects } = reduceLocation(model, action);
  model = next;
  carryOut(effects);
}

function redraw() {
  card?.update();
}

// The manual location editor, opened with the stored profile (a profile that
// cannot be read gives the defaults).
export function openManualLocation() {
  dispatch({ type: 'manualOpen', profile: profileStore.read() });
  redraw();
}

// The planner's location after a garden created from a location profile.
export function applyGuidedLocation(profile) {
  dispatch({ type: 'guidedProfile', profile });
  redraw();
}

export function closeManualLocation() {
  dispatch({ type: 'manualClose' });
  redraw();
}

function restoreFrom(doc) {
  model = restoreLocationModel(doc, { lang: currentLang(), previous: model });
}

// The three fields are restored together from the whole document; whichever
// is applied first does it, the others find the same result.
function docField(key) {
  return {
    owner: 'location',
    gather: () => gatherLocation(model)[key],
    normalize: LOCATION_NORMALIZERS[key],
    apply: (_value, { doc } = {}) => restoreFrom(doc),
  };
}

export const locationFeature = {
  name: 'location',
  register() {
    for (const key of ['postal', 'region', 'regionState']) registerDocField(key, docField(key));
    // Runs inside applyLang, which redraws the output tabs and saves right
    // after its listeners, so the language action's own apply effect is not
    // carried out twice.
    languageApplied.add((lang) => {
      model = reduceLocation(model, { type: 'language', lang }).model;
      redraw();
    });
  },
  start() {
    const host = document.getElementById('locationHost');
    if (!host) return;
    // The page's static placeholder controls give way to the card.
    host.replaceChildren();
    try {
      card = mountLocationCard(host, { getModel: () => model, dispatch, title: false });
    } catch (err) {
      reportError('location:mount', err);
    }
  },
};

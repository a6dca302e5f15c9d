// catalogue: the crop catalogue's place in the plan document and the plant card
// ("3 · Izbira rastlin").
//
// Catalogue assembly happens before any document field is applied: the user's own
// plants and the spacing overrides are read from the stored document (its text as it
// is before start-up writes anything) and laid over the built-in and library crops.
// The document fields customCrops, cropSpacingOverrides and cropSpacingRecommendations
// are gathered from the catalogue; applying them only rebuilds the catalogue when a
// document other than the stored one is applied.
//
// The selection itself lives in the planner state (planner/state.js, field "crops");
// this module draws the list and turns ticks, counts, the starter set and "clear
// plants" into selection changes followed by one commit.

import { registerDocField } from '../core/document.js';
import { LS_KEY } from '../core/document-model.js';
import { readJSON } from '../core/store.js';
import { registerAction } from '../core/actions.js';
import { languageApplied } from '../core/hooks.js';
import { showToast } from '../core/toast.js';
import { setLastPlan } from '../core/state.js';
import { registerMessages } from '../core/i18n.js';
import { reportError } from '../core/errors.js';
import {
  setUserLayers, userPlants, spacingOverrides, userPlantRecommendations,
  toggleCrop, setQty, suggestCrops, onCatalogueChange,
} from './index.js';
import { mountCropList } from './crop-list-view.js';
import {
  getSelected, setSelected, commit, plannerChanged, clearPlants, saveAndPreview,
} from '../planner/state.js';
import { clearLayout } from '../planner/layout/summary-view.js';
import { clearOutputs } from '../outputs/feature.js';

// The reset of the plant side (the "🌱 Počisti rastline" button of this card).
export const RESET_TEXT = registerMessages('plantsReset', {
  si: {
    confirm: 'Počistim izbrane rastline in njihove razporeditve v Sajenju in oskrbi? Grede, lonci in Načrt vrta ostanejo.',
    done: 'Izbrane rastline in njihove razporeditve so počiščene.',
  },
  en: {
    confirm: 'Clear selected plants and their arrangements in Planting & care? Beds, pots and Garden plan stay.',
    done: 'Selected plants and their arrangements cleared.',
  },
  mat: {
    confirm: 'Očistiti odabrane biljke i njihove rasporede u Sadnji i njezi? Gredice, posude i Plan vrta ostaju.',
    done: 'Odabrane biljke i njihovi rasporedi su očišćeni.',
  },
  sq: {
    confirm: 'T’i pastroj bimët e zgjedhura dhe rregullimet e tyre te Mbjellja dhe kujdesi? Lehet, vazot dhe Plani i kopshtit mbeten.',
    done: 'Bimët e zgjedhura dhe rregullimet e tyre u pastruan.',
  },
});

const isList = (v) => Array.isArray(v);
const isMap = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

let assembledFrom = null; // JSON of the user layers the catalogue was assembled from

function layersOf(doc) {
  return {
    userPlants: isList(doc?.customCrops) ? doc.customCrops : [],
    overrides: isMap(doc?.cropSpacingOverrides) ? doc.cropSpacingOverrides : {},
    recommendations: isMap(doc?.cropSpacingRecommendations) ? doc.cropSpacingRecommendations : {},
  };
}

/**
 * Catalogue step: lays the stored document's own plants and spacing over the built-in
 * and library crops. Runs before the document is read; an unreadable document gives
 * no user layers.
 */
export function assembleUserLayers() {
  const r = readJSON(LS_KEY);
  const doc = r.ok && isMap(r.value) ? r.value : {};
  const layers = layersOf(doc);
  setUserLayers(layers);
  assembledFrom = JSON.stringify(layers);
}

function applyLayers(_value, { doc } = {}) {
  const layers = layersOf(doc);
  const text = JSON.stringify(layers);
  if (text === assembledFrom) return;
  assembledFrom = text;
  setUserLayers(layers);
}

function registerFields() {
  const owner = 'catalogue';
  registerDocField('customCrops', { owner, gather: () => userPlants(), apply: applyLayers });
  registerDocField('cropSpacingOverrides', { owner, gather: () => spacingOverrides(), apply: applyLayers });
  registerDocField('cropSpacingRecommendations', { owner, gather: () => userPlantRecommendations(), apply: applyLayers });
}

// ---------------------------------------------------------------- the card

let list = null;
const searchField = () => document.getElementById('cropSearch');

function onToggle(id, on) {
  setSelected(toggleCrop(getSelected(), id, on));
  commit();
}

function onQty(id, text, committed) {
  const sel = getSelected();
  const blank = String(text ?? '').trim() === '';
  // An emptied field is a number being typed; it counts only once committed, and
  // only for a crop already in the selection.
  if (blank && (!committed || !Object.prototype.hasOwnProperty.call(sel, id))) return;
  setSelected(setQty(sel, id, text));
  if (committed) commit();
  else saveAndPreview();
}

export function suggestStarterSet() {
  setSelected(suggestCrops());
  commit();
}

/** "🌱 Počisti rastline": asks first, then empties the plant side of the planner. */
export function resetPlants({ ask = (q) => globalThis.confirm?.(q) } = {}) {
  let yes = false;
  try {
    yes = !!ask(RESET_TEXT.t('confirm'));
  } catch (err) {
    reportError('resetPlants', err);
  }
  if (!yes) return false;
  clearPlants();
  setLastPlan(null);
  clearLayout();
  clearOutputs();
  commit();
  showToast(RESET_TEXT.t('done'), 'ok');
  // the live preview and anything following the input column see the change
  document.querySelector('#cardPlants')?.dispatchEvent(new Event('input', { bubbles: true }));
  return true;
}

export const catalogueFeature = {
  name: 'catalogue',
  register() {
    assembleUserLayers();
    registerFields();
    registerAction('suggestCrops', () => suggestStarterSet());
    registerAction('plannerResetPlants', () => resetPlants());
    languageApplied.add(() => list?.update());
  },
  start() {
    const host = document.getElementById('cropList');
    if (!host) return;
    list = mountCropList(host, {
      getSelected,
      getQuery: () => searchField()?.value ?? '',
      onToggle,
      onQty,
    });
    searchField()?.addEventListener('input', () => list.update());
    plannerChanged.add((parts) => {
      if (parts.includes('selection')) list.update();
    });
    onCatalogueChange(() => list.update());
  },
};

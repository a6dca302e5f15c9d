// The plant card ("3 · Izbira rastlin"): the crop list (drawn as the plant
// library's cards, library/card-list-view.js) with search, ticks and counts, the
// starter set and "clear plants". Ticks, counts and the starter set
// become selection changes of the planner state followed by one commit.

import { registerAction } from '../../core/actions.js';
import { languageApplied, planCleared } from '../../core/hooks.js';
import { showToast } from '../../core/toast.js';
import { registerMessages } from '../../core/i18n.js';
import { reportError } from '../../core/errors.js';
import { avRefreshPlannerPreview } from '../../core/shell.js';
import { toggleCrop, setQty, suggestCrops, onCatalogueChange } from '../../catalogue/index.js';
import {
  getSelected, setSelected, commit, plannerChanged, clearPlants, saveAndPreview,
} from '../state.js';
import { mountCropList } from '../../library/card-list-view.js';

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


let list = null;
const searchField = () => document.getElementById('cropSearch');

function onToggle(id, on) {
  setSelected(toggleCrop(getSelected(), id, on));
  commit();
}

function onSelectMany(ids, on) {
  let next = getSelected();
  for (const id of ids) next = toggleCrop(next, id, on);
  setSelected(next);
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
  planCleared.run();
  commit();
  avRefreshPlannerPreview();
  showToast(RESET_TEXT.t('done'), 'ok');
  return true;
}

export const plantCardFeature = {
  name: 'plant-card',
  register() {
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
      onSelectMany,
    });
    searchField()?.addEventListener('input', () => list.update());
    plannerChanged.add((parts) => {
      if (parts.includes('selection')) list.update();
    });
    onCatalogueChange(() => list.update());
  },
};

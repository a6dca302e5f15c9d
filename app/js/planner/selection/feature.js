// The plant card ("3 · Izbira rastlin"): the crop list (drawn as the plant
// library's cards, library/card-list-view.js) with search, ticks and counts and
// the starter set. Ticks, counts and the starter set become selection changes of
// the planner state followed by one commit. Its "🌱 Počisti rastline" button is
// the plants reset of the planner flow (planner/flow/).

import { registerAction } from '../../core/actions.js';
import { languageApplied } from '../../core/hooks.js';
import { toggleCrop, setQty, suggestCrops, onCatalogueChange } from '../../catalogue/index.js';
import {
  getSelected, setSelected, commit, plannerChanged, saveAndPreview,
} from '../state.js';
import { mountCropList } from '../../library/card-list-view.js';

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

export const plantCardFeature = {
  name: 'plant-card',
  register() {
    registerAction('suggestCrops', () => suggestStarterSet());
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

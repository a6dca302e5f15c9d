// plant-library: the visual plant library of the plant card, the plant profile
// sheet with its spacing and group editors, the user's own plants and the
// fifteen crops the library adds to the catalogue.
//
// addLibraryCrops() is a catalogue step (main.js): the added crops are part of
// the catalogue before user plants and spacing overrides are laid over it.
// register(): the document field `cropLibraryGroups` (the document's copy wins
// over the library's own record), the edit action that takes a deleted own plant
// out of every area, and the actions of the page's markup. start(): the relations
// flag follows the stored switch, the own-plant button shows, and open views
// follow the language and the catalogue.
//
// The card list itself is mounted by the plant card (planner/selection/) through
// library/card-list-view.js; the library dialog opens from the planting view's
// toolbar (📚, workspace slot 'library'); quick planting is quick-view.js.
// Plug points for later features:
//   registerProfileAction(fn)     profile-view.js: actions in the sheet's footer
//                                 (the guided setup's add / edit / remove)
//   setLibraryAdders({classic})   dialog-view.js: the classic add dialog with a crop
//   setSeasonStatusSource(fn)     state.js: the guided setup's season status
//   libraryChanged                state.js: hook after any change of the library
//                                 (the activity log's card-list records)
//   relationsVisibilityChanged    core/relations.js: the relations switch

import { html } from '../../vendor/lit-html/lit-html.js';
import { registerDocField } from '../core/document.js';
import { registerAction } from '../core/actions.js';
import { languageApplied } from '../core/hooks.js';
import { assembleCatalogue, onCatalogueChange } from '../catalogue/index.js';
import { registerEditAction, getPlacement } from '../planner/state.js';
import { registerWorkspaceTool } from '../planner/planting/workspace-view.js';
import { LIBRARY_LAYER } from './added-crops.js';
import { normaliseGroups } from './model.js';
import { addressesWithCrop, removeCropFromAreas } from './own-plant.js';
import { applyDocGroups, gatherGroups, startLibraryState } from './state.js';
import { refreshProfile, registerProfileAction } from './profile-view.js';
import {
  openLibrary, closeLibrary, renderLibrary, setLibraryAdders, libraryAdders,
} from './dialog-view.js';
import { QUICK_EDITS, quickPlant, installQuickUndo, refreshQuickPanel } from './quick-view.js';
import { LIBRARY_TEXT, PROFILE_TEXT } from './messages.js';
import {
  toggleCustomForm, saveCustomCrop, refreshCustomForm, bindCustomForm,
} from './own-plant-view.js';

/** Catalogue step: the library's crops, translations and drawings. */
export function addLibraryCrops() {
  assembleCatalogue({ library: LIBRARY_LAYER });
}

const isMap = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

export const libraryFeature = {
  name: 'plant-library',
  register() {
    registerDocField('cropLibraryGroups', {
      owner: 'plant-library',
      gather: () => gatherGroups(),
      apply: (v) => applyDocGroups(v),
      // stored lists keep only the four groups; crops are checked once the catalogue is complete
      normalize: (v) => (isMap(v) ? normaliseGroups(v) : undefined),
    });
    registerEditAction('removeCropContents', {
      touches: (a) => addressesWithCrop(getPlacement(), a.cropId),
      apply: (st, a) => removeCropFromAreas(st, a.cropId),
      commit: 'editor',
    });
    for (const [type, def] of Object.entries(QUICK_EDITS)) registerEditAction(type, def);
    installQuickUndo();
    setLibraryAdders({ quick: (id) => quickPlant(id, { from: 'dialog' }) });
    registerWorkspaceTool('library', (lang) => html`<button type="button" class="av-tb-btn av-tb-library"
      data-action="av11014OpenLibrary">📚 ${LIBRARY_TEXT.t('library', lang)}</button>`);
    registerProfileAction((crop, { context, lang, close }) => {
      if (context !== 'manual') return null;
      const { classic, quick } = libraryAdders();
      const act = (fn) => () => {
        close();
        fn(crop.id);
      };
      return html`${classic ? html`<button type="button" class="lib-btn" @click=${act(classic)}>＋ ${PROFILE_TEXT.t('classic', lang)}</button>` : null}
        ${quick ? html`<button type="button" class="lib-btn" @click=${act((id) => quickPlant(id, { from: 'profile' }))}>✥ ${PROFILE_TEXT.t('quick', lang)}</button>` : null}`;
    });
    registerAction('av11014OpenLibrary', () => openLibrary());
    registerAction('av11014CloseLibrary', () => closeLibrary());
    registerAction('toggleCustomForm', () => toggleCustomForm());
    registerAction('saveCustomCrop', () => saveCustomCrop());
    languageApplied.add(() => {
      refreshCustomForm();
      refreshProfile();
      renderLibrary();
      refreshQuickPanel();
    });
  },
  start() {
    startLibraryState();
    bindCustomForm();
    const button = document.querySelector('[data-action="toggleCustomForm"]');
    if (button) button.hidden = false;
    onCatalogueChange(() => {
      refreshProfile();
      renderLibrary();
    });
  },
};


// journal: the plan document's "diary", "reminders" and "tips" fields, the
// diary, guide and resources tabs, and the tree invitation of the page footer
// (its static text is relabelled by the page; its button runs "plantTree").
//
// The diary is redrawn with the other output tabs (after every plan
// computation, and when the location changes under an existing plan) and
// whenever its tab is shown: its month suggestions follow the crop selection
// and the location, which can also change while there is no plan yet.
// Everything is redrawn after a language change.

import { registerDocField, saveState, readField } from '../core/document.js';
import { languageApplied, tabShown } from '../core/hooks.js';
import { registerOutput } from '../core/shell.js';
import { registerAction } from '../core/actions.js';
import { showToast } from '../core/toast.js';
import { switchTab } from '../core/tabs.js';
import { getCurrentRegion } from '../location/feature.js';
import { journalDocFields } from './journal-store.js';
import { mountJournal } from './journal-view.js';
import { storageUsage } from '../core/storage-status.js';
import { markStorageFull } from '../shell/storage-view.js';

let journal = null;

function journalContext() {
  const selected = readField('crops');
  let offset = 0;
  try {
    offset = Number(getCurrentRegion()?.off) || 0;
  } catch (err) {
    console.error('[journal] location not readable', err);
  }
  return { selected: selected && typeof selected === 'object' ? selected : {}, offset, storagePct: storageUsage().pct };
}

export const journalFeature = {
  name: 'journal',
  register() {
    for (const field of journalDocFields) registerDocField(field.name, field);
  },
  start() {
    journal = mountJournal({
      hosts: {
        diary: document.getElementById('diaryOut'),
        guide: document.getElementById('guideOut'),
        res: document.getElementById('resOut'),
      },
      save: saveState,
      getContext: journalContext,
      toast: (text, tone, { storageFull = false } = {}) => {
        const el = showToast(text, tone);
        if (storageFull) markStorageFull(el);
      },
      confirm: (question) => window.confirm(question),
      switchTab,
    });
    registerOutput('diary', () => journal.renderDiary());
    tabShown.add((id) => {
      if (id === 'diary') journal.renderDiary();
    });
    languageApplied.add(() => journal.renderAll());
    registerAction('plantTree', () => journal.plantTree());
  },
};

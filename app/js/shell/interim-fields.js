// The ground-garden controls of the page, kept as document fields until
// the areas feature takes them over: the control's
// text is the stored value, loading puts it back. Edits save at once. The
// division-mode groups (grid, bed types, paths) follow the selected mode.

import { registerDocField, docFieldOwner, saveState } from '../core/document.js';
import { documentLoaded } from '../core/hooks.js';
import { suppressUpdates } from '../core/state.js';

const OWNER = 'shell-interim';
const GROUND = ['groundW', 'groundL', 'groundMode', 'groundCols', 'groundRows', 'groundPathX', 'groundPathY'];

const el = (id) => document.getElementById(id);

export function showModeFields() {
  const mode = el('groundMode')?.value;
  if (el('gridFields')) el('gridFields').hidden = mode !== 'grid';
  if (el('autoFields')) el('autoFields').hidden = mode !== 'auto';
  if (el('pathField')) el('pathField').hidden = mode === 'none';
}

export function registerInterimFields() {
  for (const key of GROUND) {
    registerDocField(key, {
      owner: OWNER,
      gather: () => el(key)?.value ?? '',
      apply: (value) => {
        if (el(key) && value !== undefined && value !== null) el(key).value = value;
      },
    });
  }
  documentLoaded.add(showModeFields);
}

export function bindInterimFields() {
  for (const key of GROUND) {
    const control = el(key);
    if (!control) continue;
    const save = () => {
      if (key === 'groundMode') showModeFields();
      if (!suppressUpdates && docFieldOwner(key) === OWNER) saveState();
    };
    control.addEventListener('input', save);
    control.addEventListener('change', save);
  }
}

// The "check for updates" button in the output column's toolbar (slot
// 'update', before the save indicator). Its label follows the language
// through the page's relabelling; while a check or an installation runs it
// is disabled and marked busy.

import { registerToolbarButton } from '../core/toolbar.js';
import { registerAction } from '../core/actions.js';

export function mountCheckButton({ id, ns, action, onClick }) {
  registerAction(action, () => onClick());
  const button = registerToolbarButton('update', { id, label: 'check', ns, action, className: 'av-update-check' });
  return {
    element: button,
    setBusy(busy) {
      button.disabled = !!busy;
      button.classList.toggle('is-busy', !!busy);
      if (busy) button.setAttribute('aria-busy', 'true');
      else button.removeAttribute('aria-busy');
    },
  };
}

// Value binding for input controls that the user types into.
//
//   html`<input .value=${fieldValue(model.w)}>`
//
// Like lit-html's live(): the control gets the model's value whenever its own text
// differs. Unlike live(), a control that has the focus is left alone, so a redraw
// while the user is typing (a half-typed number, a field just emptied to type a new
// value) never rewrites what they are typing; the model's value shows once the
// control loses the focus and the view is drawn again.

import { noChange, nothing } from '../../vendor/lit-html/lit-html.js';
import { directive, Directive, PartType } from '../../vendor/lit-html/directive.js';
import { setCommittedValue } from '../../vendor/lit-html/directive-helpers.js';

class FieldValue extends Directive {
  constructor(partInfo) {
    super(partInfo);
    if (partInfo.type !== PartType.PROPERTY) throw new Error('fieldValue belongs on a property binding (.value)');
  }

  render(value) {
    return value;
  }

  update(part, [value]) {
    if (value === noChange || value === nothing) return value;
    const el = part.element;
    const text = value === null || value === undefined ? '' : String(value);
    if (el[part.name] === text) return noChange;
    if (el.ownerDocument && el.ownerDocument.activeElement === el) return noChange;
    setCommittedValue(part);
    return text;
  }
}

export const fieldValue = directive(FieldValue);

// outputs: the five plan output tabs (calendar, watering, fertilising, quantities,
// care), filled from lastPlan after every computation, language or location change
// through the shell's output slots. The calendar follows the applied location.

import { registerOutput } from '../core/shell.js';
import { planCleared } from '../core/hooks.js';
import { currentLang } from '../core/lang.js';
import { cropNameRaw, ctf } from '../catalogue/index.js';
import { cropSvgTemplate } from '../catalogue/crop-art-view.js';
import { getCurrentRegion } from '../location/feature.js';
import {
  OUTPUT_HOSTS, renderCalendar, renderWater, renderFert, renderQty, renderCare, renderOutputs,
} from './outputs-view.js';

/** The drawing context of the tabs: language, applied location, translated crop texts and drawings. */
export function outputContext() {
  const lang = currentLang();
  const region = getCurrentRegion() || {};
  return {
    lang,
    regionOffset: region.off,
    regionName: region.name,
    regionWarm: region.warm,
    cropName: (c) => cropNameRaw(c, lang),
    cropText: (c, field) => ctf(c, field, lang) ?? '',
    cropSvg: (c, px) => cropSvgTemplate(c, px),
  };
}

const host = (slot) => document.getElementById(OUTPUT_HOSTS[slot]);
const cropsOf = (plan) => (plan && plan.inp ? plan.inp.crops : null);

/** Puts every tab back to its "no plan yet" message (after a reset). */
export function clearOutputs() {
  renderOutputs(null, outputContext());
}

export const outputsFeature = {
  name: 'outputs',
  register() {
    registerOutput('calendar', (plan) => renderCalendar(host('calendar'), cropsOf(plan), outputContext()));
    registerOutput('water', (plan) => renderWater(host('water'), cropsOf(plan), outputContext()));
    registerOutput('fert', (plan) => renderFert(host('fert'), cropsOf(plan), outputContext()));
    registerOutput('care', (plan) => renderCare(host('care'), cropsOf(plan), outputContext()));
    registerOutput('qty', (plan) => renderQty(host('qty'), plan ? plan.layout : null, outputContext()));
  },
  start() {
    planCleared.add(() => clearOutputs());
  },
};

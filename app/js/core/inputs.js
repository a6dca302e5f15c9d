// The preconditions of plan computation over an input record. Pure. The planner
// provides the input record itself (readInputs, with catalogue records) through
// registerPlanner.

import { isPlainObject } from './helpers.js';

// A site-plan zone that feeds the planner: a vegetable or raised-bed zone
// that stands for no pot and was not made by the guided setup.
export function isPlannerDesignZone(zone) {
  if (!isPlainObject(zone)) return false;
  if (zone.type !== 'veg' && zone.type !== 'raised') return false;
  if (zone.avPhysical || zone.pot || zone.avGuidedSource) return false;
  return zone.avGuidedRole !== 'pot';
}

export function hasCrops(inp) {
  return Array.isArray(inp?.crops) && inp.crops.length > 0;
}

function hasOwnAreas(inp) {
  return (inp?.ground?.area ?? 0) > 0 || (inp?.beds?.length ?? 0) > 0 || (inp?.pots?.length ?? 0) > 0;
}

// Plan generation and the base preview: ground area, a raised bed, a pot, or
// linked site-plan zones of which one qualifies as a planner zone.
export function hasPlanArea(inp, { designToPlanner = false, designZones = [] } = {}) {
  if (hasOwnAreas(inp)) return true;
  return designToPlanner === true && Array.isArray(designZones) && designZones.some(isPlannerDesignZone);
}

// The planner preview is content with any vegetable or raised-bed zone.
export function hasPreviewArea(inp, { designToPlanner = false, designZones = [] } = {}) {
  if (hasOwnAreas(inp)) return true;
  return designToPlanner === true && Array.isArray(designZones)
    && designZones.some((z) => isPlainObject(z) && (z.type === 'veg' || z.type === 'raised'));
}

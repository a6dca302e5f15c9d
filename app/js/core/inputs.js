// The planner's input record as far as core can read it from the document
// fields, and the preconditions of plan computation. Pure. The areas feature
// provides the full readInputs (with catalogue records) through registerPlanner.

import { parseNumber as toNumber } from './numbers.js';
import { isPlainObject } from './helpers.js';

const num = (v) => {
  const n = toNumber(v);
  return Number.isFinite(n) ? n : 0;
};
const int1 = (v) => {
  const n = Math.floor(num(v));
  return n >= 1 ? n : 1;
};

// get(key) → the current value of a document field.
export function inputsFromFields(get) {
  const W = num(get('groundW'));
  const L = num(get('groundL'));
  const beds = (Array.isArray(get('beds')) ? get('beds') : []).filter((b) => isPlainObject(b) && b.kind !== 'ground');
  const pots = Array.isArray(get('pots')) ? get('pots').filter(isPlainObject) : [];
  const crops = isPlainObject(get('crops')) ? get('crops') : {};
  return {
    ground: {
      w: W * 100,
      l: L * 100,
      area: W * L,
      mode: get('groundMode') || 'none',
      cols: int1(get('groundCols')),
      rows: int1(get('groundRows')),
      pathX: Math.max(0, num(get('groundPathX'))),
      pathY: Math.max(0, num(get('groundPathY'))),
      bedTypes: (Array.isArray(get('bedTypes')) ? get('bedTypes') : []).map((b) => ({
        w: num(b?.w), l: num(b?.l), count: Math.max(0, num(b?.count)),
      })),
    },
    beds: beds.map((b, i) => ({ idx: i + 1, kind: 'raised', key: `bed${i}`, w: num(b.w), l: num(b.l), h: num(b.h) })),
    pots: pots.map((p, i) => ({
      key: `pot${i}`,
      shape: p.shape || 'round',
      material: p.material || 'plastika',
      d: num(p.d), a: num(p.a), w: num(p.w), l: num(p.l), h: num(p.h),
      count: int1(p.c),
    })),
    crops: Object.keys(crops).map((id) => ({ id, qty: Math.max(0, Math.floor(num(crops[id]))) })),
  };
}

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

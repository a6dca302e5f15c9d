// What each reset of the planting side clears, and the planner action's status.
// Pure: area models and placement maps in, new ones out.
//
//   RESET_KINDS                    'all' | 'ground' | 'raised' | 'pots' | 'plants'
//   resetClearsKey(kind, key, model)   whether a reset of `kind` drops the hand-set
//                                  records (counts, arrangement, free list) of `key`
//   resetAreaModel(model, kind)    → {model, clearSelection, linkOff, renumber}: the
//                                  area model with its maps after the reset
//   resetWouldChange(model, kind, {selected, linked})   whether the reset has
//                                  anything to clear (else it does nothing, not even ask)
//   handArrangedKeys(model, keys)  the area keys (in the given plan order) whose
//                                  filling was set by hand: a free placement list,
//                                  hand-set counts or an arrangement
//   actionStatus(inp, link)        {areas, plants, ready} of the planner action
//
// A reset clears only its own kind: the ground reset drops the ground beds' records
// (ground1 … and the separate ground beds), the raised reset the raised beds', the
// pots reset the pot groups' and single pots'. Records of site-plan zones are never
// touched; the plants reset drops the records of every planner area and empties the
// crop selection.

import { hasCrops, hasPlanArea } from '../../core/inputs.js';

export const RESET_KINDS = Object.freeze(['all', 'ground', 'raised', 'pots', 'plants']);

const GROUND_KEY = /^ground\d+$/;
const BED_KEY = /^bed\d+$/;
const POT_KEY = /^pot\d+(#\d+)?$/;
const PLANNER_KEY = /^(ground\d+|bed\d+|pot\d+(#\d+)?)$/;

const MAPS = ['manual', 'arrange', 'placed'];

const objectOr = (v) => (v && typeof v === 'object' && !Array.isArray(v) ? v : {});
const bedList = (m) => (Array.isArray(m?.beds) ? m.beds.filter((b) => b && typeof b.key === 'string') : []);

/** The ground controls of an empty ground garden. */
export const EMPTY_GROUND = Object.freeze({
  groundW: 0, groundL: 0, groundMode: 'none', groundCols: 1, groundRows: 1, groundPathX: 40, groundPathY: 40,
});

function separateGroundKeys(model) {
  return new Set(bedList(model).filter((b) => b.kind === 'ground').map((b) => b.key));
}

/**
 * Whether a reset of `kind` drops the hand-set records kept under `key`. A `bed` key
 * that names no bed of the model belongs to nobody and goes with the raised beds.
 */
export function resetClearsKey(kind, key, model) {
  const k = String(key ?? '');
  const ground = separateGroundKeys(model);
  switch (kind) {
    case 'ground':
      return GROUND_KEY.test(k) || ground.has(k);
    case 'raised':
      return BED_KEY.test(k) && !ground.has(k);
    case 'pots':
      return POT_KEY.test(k);
    case 'plants':
    case 'all':
      return PLANNER_KEY.test(k);
    default:
      return false;
  }
}

function dropKeys(map, drop) {
  const out = {};
  for (const [k, v] of Object.entries(objectOr(map))) if (!drop(k)) out[k] = v;
  return out;
}

/**
 * The area model after a reset of `kind`:
 *   clearSelection  the crop selection is emptied (plants, all)
 *   linkOff         the site-plan link is switched off (all)
 *   renumber        items were removed and the rest need the keys a reload gives them
 * Unknown kinds change nothing.
 */
export function resetAreaModel(model, kind) {
  const m = { ...objectOr(model) };
  const out = { model: m, clearSelection: false, linkOff: false, renumber: false };
  if (!RESET_KINDS.includes(kind)) return out;
  const drop = (k) => resetClearsKey(kind, k, model);
  for (const name of MAPS) m[name] = dropKeys(m[name], drop);
  const beds = bedList(model);
  if (kind === 'ground' || kind === 'all') {
    Object.assign(m, EMPTY_GROUND, { bedTypes: [], groundBedSel: null });
    m.beds = beds.filter((b) => b.kind !== 'ground');
  }
  if (kind === 'raised' || kind === 'all') {
    m.beds = (m.beds || beds).filter((b) => b && b.kind === 'ground');
    m.raisedSel = null;
  }
  if (kind === 'ground' || kind === 'raised' || kind === 'all') {
    out.renumber = (m.beds || []).length > 0 && (m.beds || []).length !== beds.length;
    if (!(m.beds || []).length) m.bedSeq = 0;
  }
  if (kind === 'pots' || kind === 'all') {
    m.pots = [];
    m.potSeq = 0;
    m.potSel = null;
  }
  if (kind === 'plants' || kind === 'all') out.clearSelection = true;
  if (kind === 'all') out.linkOff = true;
  return out;
}

const positive = (v) => Number.parseFloat(String(v ?? '').replace(',', '.')) > 0;

/**
 * Whether a reset of `kind` would clear anything: its areas, its records, the
 * selection (plants, all) or the site-plan link (all).
 */
export function resetWouldChange(model, kind, { selected = {}, linked = false } = {}) {
  if (!RESET_KINDS.includes(kind)) return false;
  const m = objectOr(model);
  const records = MAPS.some((name) => Object.keys(objectOr(m[name])).some((k) => resetClearsKey(kind, k, m)));
  if (records) return true;
  const beds = bedList(m);
  const ground = positive(m.groundW) || positive(m.groundL) || (m.groundMode && m.groundMode !== 'none')
    || (Array.isArray(m.bedTypes) && m.bedTypes.length > 0) || beds.some((b) => b.kind === 'ground');
  const raised = beds.some((b) => b.kind !== 'ground');
  const pots = Array.isArray(m.pots) && m.pots.length > 0;
  const plants = Object.keys(objectOr(selected)).length > 0;
  switch (kind) {
    case 'ground': return ground;
    case 'raised': return raised;
    case 'pots': return pots;
    case 'plants': return plants;
    default: return ground || raised || pots || plants || linked === true;
  }
}

function hasEntries(v) {
  if (Array.isArray(v)) return true; // a free list, even an emptied one, is a hand-made layout
  return !!v && typeof v === 'object' && Object.keys(v).length > 0;
}

/** Whether the filling of area `key` was set by hand (free list, counts or arrangement). */
export function isHandArranged(model, key) {
  const m = objectOr(model);
  const k = String(key ?? '');
  if (Object.prototype.hasOwnProperty.call(objectOr(m.placed), k) && Array.isArray(m.placed[k])) return true;
  if (hasEntries(objectOr(m.manual)[k])) return true;
  const arr = objectOr(m.arrange)[k];
  return !!arr && typeof arr === 'object' && Array.isArray(arr.segs) && arr.segs.length > 0;
}

/** The keys among `keys` (plan order kept) whose areas were arranged by hand. */
export function handArrangedKeys(model, keys) {
  return (Array.isArray(keys) ? keys : []).filter((k) => isHandArranged(model, k));
}

/**
 * The planner action's two steps: an area exists (own areas, or linked site-plan
 * zones that feed the planner) and a plant is chosen.
 */
export function actionStatus(inp, link = {}) {
  const areas = hasPlanArea(inp, link);
  const plants = hasCrops(inp);
  return { areas, plants, ready: areas && plants };
}

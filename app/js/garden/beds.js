// The beds the advanced tabs work on, what grows in them and which crops are
// chosen. Pure: the planner's state comes in as plain records.
//
// Bed list (successive sowing, rotation): the ground beds of the planner's
// division, then the planner's bed items (separate ground beds and raised beds, as
// the planner orders them), then the linked site-plan zones; each key once; never
// pots. Irrigation's bed options: the containers of the last plan, else the raised
// beds and the linked zones.

import { parseNumber } from '../core/numbers.js';
import { isPlainObject } from '../core/helpers.js';

const ZONE_ICON = { raised: '🪵', veg: '🥕' };

/** m² from sizes in cm (0 for anything unreadable). */
export function areaM2(wCm, lCm) {
  const w = parseNumber(wCm);
  const l = parseNumber(lCm);
  return w > 0 && l > 0 ? (w * l) / 10000 : 0;
}

/** An area as shown: two decimals. */
export const areaText = (m2) => (Number.isFinite(m2) ? m2 : 0).toFixed(2);

function zoneFallbackLabel(zone, n, tf) {
  return zone.type === 'raised' ? `${ZONE_ICON.raised} ${tf('raised', { n })}` : `${ZONE_ICON.veg} ${tf('ground_bed', { n })}`;
}

const zoneLabel = (zone) => (typeof zone.label === 'string' && zone.label.trim() ? zone.label : '');

/**
 * The bed list: [{key, label, area (m²), kind: 'ground'|'bed'|'zone'}].
 *   groundBeds  the division of the ground garden: [{key, w, l}] in cm, in order
 *   beds        the planner's bed items as its input record has them: [{key, kind, idx, w, l}]
 *   zones       the linked site-plan zones: [{id, type, label, area (m²)}] ([] when not linked)
 *   tf          (key, values) → text of the garden table
 */
export function bedList({ groundBeds = [], beds = [], zones = [], tf }) {
  const out = [];
  const seen = new Set();
  const push = (b) => {
    if (!b.key || seen.has(b.key)) return;
    seen.add(b.key);
    out.push(b);
  };
  const ground = Array.isArray(groundBeds) ? groundBeds : [];
  ground.forEach((g, i) => push({
    key: String(g.key),
    label: ground.length > 1 ? tf('ground_bed', { n: i + 1 }) : tf('ground'),
    area: areaM2(g.w, g.l),
    kind: 'ground',
  }));
  for (const b of Array.isArray(beds) ? beds : []) {
    if (!b || typeof b.key !== 'string') continue;
    push({
      key: b.key,
      label: tf(b.kind === 'ground' ? 'ground_bed' : 'raised', { n: b.idx }),
      area: areaM2(b.w, b.l),
      kind: 'bed',
    });
  }
  (Array.isArray(zones) ? zones : []).forEach((z, i) => push({
    key: String(z.id),
    label: zoneLabel(z) || zoneFallbackLabel(z, i + 1, tf),
    area: Number.isFinite(z.area) ? z.area : 0,
    kind: 'zone',
  }));
  return out;
}

/**
 * Irrigation's bed options: [{key, label, area}].
 *   plan        the last plan ({layout: {containers}}) or null
 *   labelOf     (container) → its label in the interface language
 *   raised      without a plan: the raised-bed items [{key, w, l}] in cm, in list order
 *   zones       without a plan: the linked zones as for bedList
 *   tf          (key, values) → text of the garden table
 */
export function irrigationBeds({ plan, labelOf, raised = [], zones = [], tf }) {
  const out = [];
  const seen = new Set();
  const push = (o) => {
    if (!o.key || seen.has(o.key)) return;
    seen.add(o.key);
    out.push(o);
  };
  const containers = plan?.layout?.containers;
  if (Array.isArray(containers)) {
    for (const c of containers) {
      if (!c || typeof c.key !== 'string') continue;
      const area = parseNumber(c.area);
      push({ key: c.key, label: labelOf(c), area: Number.isFinite(area) ? area : 0 });
    }
    return out;
  }
  (Array.isArray(raised) ? raised : []).forEach((b, i) => push({
    key: String(b.key), label: `${tf('bed')} ${i + 1}`, area: areaM2(b.w, b.l),
  }));
  (Array.isArray(zones) ? zones : []).forEach((z, i) => push({
    key: String(z.id),
    label: zoneLabel(z) || zoneFallbackLabel(z, i + 1, tf),
    area: Number.isFinite(z.area) ? z.area : 0,
  }));
  return out;
}

const pushOnce = (list, id) => {
  if (typeof id === 'string' && id && !list.includes(id)) list.push(id);
};

// Containers of a plan by key, made once per plan (a garden of thousands of beds
// asks for every bed in one drawing).
const containerIndex = new WeakMap();

function containerOf(plan, key) {
  const layout = plan?.layout;
  if (!layout || typeof layout !== 'object' || !Array.isArray(layout.containers)) return null;
  let index = containerIndex.get(layout);
  if (!index) {
    index = new Map();
    for (const c of layout.containers) if (c && typeof c.key === 'string' && !index.has(c.key)) index.set(c.key, c);
    containerIndex.set(layout, index);
  }
  return index.get(key) ?? null;
}

/**
 * The crops in a bed now: those with a count above 0 in its hand-set contents;
 * else those of its freely placed plants; else those the last plan assigned to it.
 * Each crop once, in that order.
 */
export function currentCrops(key, { manual = {}, placed = {}, plan = null } = {}) {
  const out = [];
  const rec = isPlainObject(manual) ? manual[key] : null;
  if (isPlainObject(rec)) {
    for (const [id, n] of Object.entries(rec)) if (parseNumber(n) > 0) pushOnce(out, id);
    if (out.length) return out;
  }
  const list = isPlainObject(placed) ? placed[key] : null;
  if (Array.isArray(list)) {
    for (const p of list) pushOnce(out, p?.id);
    if (out.length) return out;
  }
  const c = containerOf(plan, key);
  for (const a of Array.isArray(c?.assign) ? c.assign : []) {
    if (parseNumber(a?.count) > 0) pushOnce(out, a?.crop?.id);
  }
  return out;
}

/**
 * The chosen crops: the selection's ids whose value is not false, each once, in
 * selection order; with an empty selection the crops of the last plan's input.
 */
export function selectedCrops(selected, plan = null) {
  const out = [];
  if (isPlainObject(selected)) for (const [id, v] of Object.entries(selected)) if (v !== false) pushOnce(out, id);
  if (out.length) return out;
  for (const c of Array.isArray(plan?.inp?.crops) ? plan.inp.crops : []) pushOnce(out, c?.id);
  return out;
}

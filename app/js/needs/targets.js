// Growing targets: how many plants of each crop a household needs, what the
// plan already holds, the area, harvest and value they stand for, what is
// left to buy and the saved scenarios. Pure: the `needs` section of the
// future record, the catalogue and the plan's counts come in as arguments.
//
//   FX_NEEDS, NEEDS_FALLBACK        plants per person (fresh, pantry) and kg per plant
//   recommendedCount(id, people, goal)
//   consideredCrops(needs, {known, selected})   desired crops, else the selection
//   needsRows(needs, ctx)           one row per considered crop
//   needsSummary(rows, needs)       cost, yield, value, coverage, area
//   shoppingList(rows, ctx)         what is missing, compost and mulch
//   cleanNeeds(raw)                 a stored section repaired
//   setNeedsField / setCost / addNeedCrop / removeNeedCrop
//   saveVariant / loadVariant / deleteVariant / variantFigures
//
// ctx for the rows: { crops: [id], spacing(id) → {sp, rows} cm, planCount(id) → n }.

import { isPlainObject } from '../core/helpers.js';
import { parseNumber } from '../core/numbers.js';

export const FX_NEEDS = Object.freeze(Object.fromEntries(Object.entries({
  paradiznik: [4, 7, 3.5],
  paprika: [2, 4, 1.2],
  kumare: [2, 3, 2.2],
  bucke: [1, 1.5, 6],
  solata: [10, 10, 0.28],
  korenje: [18, 35, 0.12],
  cebula: [20, 45, 0.1],
  cesen: [12, 24, 0.06],
  por: [8, 14, 0.18],
  krompir: [8, 25, 1.1],
  fizol: [16, 28, 0.08],
  grah: [16, 25, 0.06],
  zelje: [2, 4, 1.8],
  brokoli: [3, 5, 0.5],
  rdecapesa: [12, 24, 0.15],
  spinaca: [16, 16, 0.1],
  blitva: [4, 6, 0.7],
  bazilika: [3, 5, 0.15],
  petersilj: [3, 4, 0.12],
  jagode: [8, 15, 0.35],
}).map(([id, [fresh, pantry, kg]]) => [id, Object.freeze({ fresh, pantry, kg })])));

/** Any crop without its own entry. */
export const NEEDS_FALLBACK = Object.freeze({ fresh: 4, pantry: 7, kg: 0.35 });

export const GOALS = Object.freeze(['fresh', 'balanced', 'pantry']);
export const EFFORTS = Object.freeze(['low', 'medium', 'high']);
export const COST_KEYS = Object.freeze(['seeds', 'seedlings', 'soil', 'water', 'other']);
export const MIN_PEOPLE = 1;
export const MAX_PEOPLE = 20;
export const DEFAULT_PEOPLE = 4;
export const DEFAULT_VALUE_PER_KG = 3.5;
// Sums beyond this are typing mistakes, not a garden's budget.
export const MAX_MONEY = 1e7;
export const MAX_VARIANTS = 100;
const MAX_NAME = 120;
const MAX_CROPS = 500;

const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
const needsOf = (id) => (typeof id === 'string' && own(FX_NEEDS, id) ? FX_NEEDS[id] : NEEDS_FALLBACK);

/** Plants per person of a crop for a goal (balanced: the mean to one decimal). */
export function perPerson(id, goal) {
  const n = needsOf(id);
  if (goal === 'pantry') return n.pantry;
  if (goal === 'fresh') return n.fresh;
  return Math.round(((n.fresh + n.pantry) / 2) * 10) / 10;
}

/** People as the rules read them: max(1, round(people)), 4 when unreadable. */
export function peopleOf(value) {
  const n = parseNumber(value);
  return Math.max(1, Math.round(Number.isFinite(n) ? n : DEFAULT_PEOPLE));
}

/** Recommended plants of a crop: max(1, ceil(people · per person)). */
export function recommendedCount(id, people, goal) {
  // the products are kept free of binary noise (3 × 5.5 is 16.5, not 16.500…1)
  const exact = Math.round(peopleOf(people) * perPerson(id, goal) * 1e9) / 1e9;
  return Math.max(1, Math.ceil(exact));
}

/** The desired crops the catalogue knows; when there are none, every selected crop. */
export function consideredCrops(needs, { known = () => true, selected = {} } = {}) {
  const desired = (Array.isArray(needs?.cropIds) ? needs.cropIds : []).filter((id) => known(id));
  if (desired.length) return [...new Set(desired)];
  return Object.keys(isPlainObject(selected) ? selected : {}).filter((id) => known(id));
}

/** Area in m² a crop's plants take: recommended · max(0.0001, sp · rows / 10 000). */
export function cropArea(count, spacing) {
  const sp = Number(spacing?.sp) || 0;
  const rows = Number(spacing?.rows) || 0;
  return count * Math.max(0.0001, (sp * rows) / 10000);
}

/**
 * One row per crop of ctx.crops: {id, recommended, planned, gap, area, yieldKg}.
 * gap = recommended − planned (positive: plants missing).
 */
export function needsRows(needs, { crops = [], spacing = () => null, planCount = () => 0 } = {}) {
  const people = peopleOf(needs?.people);
  const goal = needs?.goal;
  return crops.map((id) => {
    const recommended = recommendedCount(id, people, goal);
    const planned = Math.max(0, Math.round(Number(planCount(id)) || 0));
    return {
      id,
      recommended,
      planned,
      gap: recommended - planned,
      area: cropArea(recommended, spacing(id)),
      yieldKg: recommended * needsOf(id).kg,
    };
  });
}

const money = (v) => {
  const n = typeof v === 'number' ? v : parseNumber(v);
  return Number.isFinite(n) ? Math.min(MAX_MONEY, Math.max(0, n)) : 0;
};

/** The summary figures: totalCost, yieldKg, value, coverage (%), area (m²). */
export function needsSummary(rows, needs) {
  const costs = isPlainObject(needs?.costs) ? needs.costs : {};
  const totalCost = COST_KEYS.reduce((s, k) => s + money(costs[k]), 0);
  const yieldKg = rows.reduce((s, r) => s + r.yieldKg, 0);
  const perKg = Number.isFinite(needs?.valuePerKg) ? money(needs.valuePerKg) : DEFAULT_VALUE_PER_KG;
  const area = rows.reduce((s, r) => s + r.area, 0);
  const coverage = rows.length
    ? Math.round((100 * rows.reduce((s, r) => s + Math.min(1, r.planned / Math.max(1, r.recommended)), 0)) / rows.length)
    : 0;
  return { totalCost: Math.round(totalCost * 100) / 100, yieldKg, value: yieldKg * perKg, coverage, area };
}

/**
 * What is left to buy: items [{id, qty, kind: 'seedlings' | 'seeds'}] for rows
 * with plants missing (seedlings for crops planted out), compost ceil(3 · area) L
 * and mulch ceil(5 · area) L over the whole estimated area. Empty: items [].
 */
export function shoppingList(rows, { transplant = () => false } = {}) {
  const items = rows.filter((r) => r.gap > 0).map((r) => ({ id: r.id, qty: r.gap, kind: transplant(r.id) ? 'seedlings' : 'seeds' }));
  if (!items.length) return { items, compostL: 0, mulchL: 0 };
  const area = rows.reduce((s, r) => s + r.area, 0);
  const up = (v) => Math.ceil(Math.round(v * 1e9) / 1e9);
  return { items, compostL: up(3 * area), mulchL: up(5 * area) };
}

// ---------------------------------------------------------------- the stored section

const cleanPeople = (v, fallback = DEFAULT_PEOPLE) => {
  const n = typeof v === 'number' ? v : parseNumber(v);
  if (!Number.isFinite(n)) return fallback;
  return Math.min(MAX_PEOPLE, Math.max(MIN_PEOPLE, Math.round(n)));
};
const oneOf = (v, allowed, fallback) => (allowed.includes(v) ? v : fallback);
const cleanIds = (v) => {
  const out = [];
  for (const id of Array.isArray(v) ? v.slice(0, MAX_CROPS) : []) {
    if (typeof id === 'string' && id && id.length <= 120 && !out.includes(id)) out.push(id);
  }
  return out;
};
const cleanCosts = (v) => {
  const c = isPlainObject(v) ? v : {};
  return Object.fromEntries(COST_KEYS.map((k) => [k, money(c[k])]));
};
const cleanPerKg = (v) => {
  const n = typeof v === 'number' ? v : parseNumber(v);
  return Number.isFinite(n) ? Math.min(MAX_MONEY, Math.max(0, n)) : DEFAULT_VALUE_PER_KG;
};
const cleanText = (v, max = MAX_NAME) => (typeof v === 'string' ? v.slice(0, max) : typeof v === 'number' && Number.isFinite(v) ? String(v) : '');

/** The values a scenario keeps (and a loaded scenario gives back). */
function snapshot(n) {
  return {
    people: cleanPeople(n?.people),
    goal: oneOf(n?.goal, GOALS, 'balanced'),
    effort: oneOf(n?.effort, EFFORTS, 'medium'),
    cropIds: cleanIds(n?.cropIds),
    costs: cleanCosts(n?.costs),
    valuePerKg: cleanPerKg(n?.valuePerKg),
  };
}

function cleanVariant(raw, i) {
  if (!isPlainObject(raw)) return null;
  const date = typeof raw.date === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(raw.date) ? raw.date : '';
  const id = cleanText(raw.id, 80) || `var-${i + 1}`;
  return { id, name: cleanText(raw.name) || `Varianta ${i + 1}`, date, needs: snapshot(isPlainObject(raw.needs) ? raw.needs : {}) };
}

/** A stored `needs` section repaired (unknown keys kept); never throws. */
export function cleanNeeds(raw) {
  const s = isPlainObject(raw) ? raw : {};
  const variants = (Array.isArray(s.variants) ? s.variants.slice(0, MAX_VARIANTS) : []).map(cleanVariant).filter(Boolean);
  return { ...s, ...snapshot(s), variants };
}

/**
 * One field of the form: people (rounded, 1 … 20), goal, effort. Text that is not
 * a number, or an unknown choice, keeps the previous value: {needs, ok: false}.
 */
export function setNeedsField(needs, field, value) {
  const n = cleanNeeds(needs);
  if (field === 'people') {
    const v = cleanPeople(value, NaN);
    if (!Number.isFinite(v)) return { needs: n, ok: false };
    return { needs: { ...n, people: v }, ok: true };
  }
  if (field === 'goal' || field === 'effort') {
    const allowed = field === 'goal' ? GOALS : EFFORTS;
    if (!allowed.includes(value)) return { needs: n, ok: false };
    return { needs: { ...n, [field]: value }, ok: true };
  }
  return { needs: n, ok: false };
}

/** A cost (one of COST_KEYS) or 'valuePerKg': a number ≥ 0; unreadable text keeps the previous value. */
export function setCost(needs, key, value) {
  const n = cleanNeeds(needs);
  const v = typeof value === 'number' ? value : parseNumber(value);
  if (!Number.isFinite(v)) return { needs: n, ok: false };
  const clean = Math.min(MAX_MONEY, Math.max(0, v));
  if (key === 'valuePerKg') return { needs: { ...n, valuePerKg: clean }, ok: true };
  if (!COST_KEYS.includes(key)) return { needs: n, ok: false };
  return { needs: { ...n, costs: { ...n.costs, [key]: clean } }, ok: true };
}

export function addNeedCrop(needs, id, known = () => true) {
  const n = cleanNeeds(needs);
  if (typeof id !== 'string' || !id || !known(id) || n.cropIds.includes(id)) return { needs: n, ok: false };
  return { needs: { ...n, cropIds: [...n.cropIds, id] }, ok: true };
}

export function removeNeedCrop(needs, id) {
  const n = cleanNeeds(needs);
  if (!n.cropIds.includes(id)) return { needs: n, ok: false };
  return { needs: { ...n, cropIds: n.cropIds.filter((c) => c !== id) }, ok: true };
}

/** The next free "Varianta n" name: one above the highest number in use. */
export function nextVariantName(variants, word = 'Varianta') {
  let max = 0;
  for (const v of variants || []) {
    const m = new RegExp(`^${word.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} (\\d+)$`).exec(v?.name || '');
    if (m) max = Math.max(max, Number(m[1]));
  }
  return `${word} ${Math.max(max, (variants || []).length) + 1}`;
}

/** The current values saved as a scenario at the front of the list. */
export function saveVariant(needs, { name = '', date = '', id = '', word = 'Varianta' } = {}) {
  const n = cleanNeeds(needs);
  const typed = String(name ?? '').trim().slice(0, MAX_NAME);
  const variant = { id: id || `var-${date}-${n.variants.length + 1}`, name: typed || nextVariantName(n.variants, word), date, needs: snapshot(n) };
  return { needs: { ...n, variants: [variant, ...n.variants].slice(0, MAX_VARIANTS) }, ok: true, variant };
}

/** The scenario's values replace the current ones; the list stays. */
export function loadVariant(needs, index) {
  const n = cleanNeeds(needs);
  const v = n.variants[index];
  if (!v) return { needs: n, ok: false };
  return { needs: { ...n, ...snapshot(v.needs) }, ok: true };
}

export function deleteVariant(needs, index) {
  const n = cleanNeeds(needs);
  if (!n.variants[index]) return { needs: n, ok: false };
  return { needs: { ...n, variants: n.variants.filter((_, i) => i !== index) }, ok: true };
}

/**
 * A scenario's estimated area and coverage from its own values: its desired
 * crops, or `current` (the considered crops now) when it has none.
 */
export function variantFigures(variant, { known = () => true, current = [], spacing, planCount } = {}) {
  const v = snapshot(variant?.needs);
  const own = v.cropIds.filter((id) => known(id));
  const rows = needsRows(v, { crops: own.length ? own : current, spacing, planCount });
  const s = needsSummary(rows, v);
  return { area: s.area, coverage: s.coverage };
}

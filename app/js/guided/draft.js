// The guided draft: what the user entered in the guided setup, kept between
// sessions in one stored record. A new draft, the repair of any stored value
// (normalisation with the migration of older drafts' steps and history) and the
// planting-row rules. Pure: crops are known through `cropExists(id)`, today's
// date and the location seed are passed in.

import { isValidDay } from './season.js';
import { normalizeMix } from './history.js';
import { canGrowOutside } from './capacity.js';

export const DRAFT_VERSION = '1.10.50';
export const DRAFT_SCHEMA = 'language-neutral';
export const STEPS = Object.freeze(['location', 'timing', 'surface', 'groundbeds', 'containers', 'history', 'plants', 'review']);
export const STEP_COUNT = STEPS.length;
export const MAX_QTY = 999;
export const CLIMATES = Object.freeze(['cont', 'coast', 'mountain']);
export const ENVIRONMENTS = Object.freeze(['outdoor', 'protected', 'both']);
export const PLACES = Object.freeze(['auto', 'ground', 'raised', 'pot']);
export const TABS = Object.freeze(['successors', 'time', 'all']);
export const AREA_KEY = /^(ground[1-9]\d{0,3}|raised\d{1,4}|pot\d{1,4})$/;

// Drafts of these versions already had the timing step (list A) and, without the
// first two, the history step (list B); older drafts' steps move up past them.
const range = (prefix, from, to) => Array.from({ length: to - from + 1 }, (_, i) => `${prefix}${from + i}`);
const LIST_B = new Set([
  ...range('1.9.', 0, 9), '1.10.1', '1.10.2', '1.10.8', '1.10.9', '1.10.10', ...range('1.10.', 12, 32),
  '1.10.34', '1.10.35', ...range('1.10.', 38, 42), '1.10.50',
]);
const LIST_A = new Set(['1.8.8', '1.8.9', ...LIST_B]);

const DEFAULT_QTY = Object.freeze({
  paradiznik: 4, paprika: 4, kumare: 3, bucke: 1, buca: 1, solata: 8, korenje: 40, redkvica: 30, cebula: 30,
  cesen: 20, por: 12, krompir: 12, fizol: 20, grah: 24, zelje: 4, brokoli: 4, cvetaca: 4, rdecapesa: 20,
  spinaca: 20, blitva: 4, cikorija: 8, bazilika: 3, petersilj: 12, drobnjak: 4, kopr: 10, rukola: 20,
  jagode: 6, zelena: 4, zametnica: 4, ognjic: 4, kapucinka: 3, soncnica: 3, sivka: 2,
});
/** Default quantity of a new planting row of a crop. */
export const defaultQty = (id) => (Object.prototype.hasOwnProperty.call(DEFAULT_QTY, id) ? DEFAULT_QTY[id] : 4);

export const DEFAULT_RAISED = Object.freeze({ count: 1, w: 120, l: 240, h: 40 });
export const DEFAULT_POT = Object.freeze({ count: 1, shape: 'round', d: 35, w: 45, l: 80, h: 30 });

const isObj = (v) => !!v && typeof v === 'object' && !Array.isArray(v);
const finite = (v) => (typeof v === 'number' && Number.isFinite(v) ? v
  : typeof v === 'string' && v.trim() !== '' && Number.isFinite(Number(v)) ? Number(v) : null);
/** A number at least lo (and at most hi), else the fallback. */
const numIn = (v, lo, hi, fallback) => { const n = finite(v); return n === null ? fallback : Math.min(hi, Math.max(lo, n)); };
const intIn = (v, lo, hi, fallback) => { const n = finite(v); return n === null ? fallback : Math.min(hi, Math.max(lo, Math.round(n))); };
const text = (v) => (typeof v === 'string' ? v : typeof v === 'number' && Number.isFinite(v) ? String(v) : '');

// Upper bounds nobody types on purpose; they keep the geometry finite.
const MAX_GROUND_M = 1000;
const MAX_CM = 2000;
const MAX_DEPTH_CM = 300;

/**
 * A planting quantity read from typed text: a whole number 1…999 written with digits only,
 * else null ("1e3", "-1", "12a", "0" are refused).
 */
export function readQuantity(value) {
  const s = text(value).trim();
  if (!/^\d{1,3}$/.test(s)) return null;
  const n = Number(s);
  return n >= 1 && n <= MAX_QTY ? n : null;
}

function normalizeLocation(raw, inferClimate) {
  if (!isObj(raw)) return { country: 'SI', postal: '', locality: '', climate: 'cont' };
  const country = text(raw.country).trim() || 'SI';
  const postal = text(raw.postal).trim();
  const climate = CLIMATES.includes(raw.climate) ? raw.climate : inferClimate(country, postal);
  return { country, postal, locality: text(raw.locality).trim(), climate };
}

function normalizeGround(raw) {
  const g = isObj(raw) ? raw : {};
  const pathCm = intIn(g.pathCm, 20, 120, 35);
  const pathXcm = intIn(g.pathXcm, 20, 120, pathCm);
  return {
    enabled: typeof g.enabled === 'boolean' ? g.enabled : true,
    w: numIn(g.w, 1, MAX_GROUND_M, 4),
    l: numIn(g.l, 1, MAX_GROUND_M, 5),
    bedMode: g.bedMode === 'manual' ? 'manual' : 'auto',
    bedCount: intIn(g.bedCount, 1, 12, 3),
    autoCount: intIn(g.autoCount, 0, 12, 0),
    layoutRows: intIn(g.layoutRows, 0, 12, 0),
    pathXcm,
    pathYcm: intIn(g.pathYcm, 20, 120, pathCm),
    pathCm: pathXcm,
  };
}

const raisedGroup = (g) => ({
  count: intIn(g.count, 1, 12, 1),
  w: numIn(g.w, 40, MAX_CM, 120),
  l: numIn(g.l, 60, MAX_CM, 240),
  h: numIn(g.h, 20, MAX_DEPTH_CM, 40),
});
const potGroup = (g) => ({
  count: intIn(g.count, 1, 16, 1),
  shape: g.shape === 'rect' ? 'rect' : 'round',
  d: numIn(g.d, 15, MAX_CM, 35),
  w: numIn(g.w, 15, MAX_CM, 45),
  l: numIn(g.l, 20, MAX_CM, 80),
  h: numIn(g.h, 15, MAX_DEPTH_CM, 30),
});

function normalizeGroups(raw, group, fallback, maxCount, mirrors) {
  const s = isObj(raw) ? raw : {};
  let items = Array.isArray(s.items) ? s.items.filter(isObj).map(group) : [];
  if (!items.length) {
    const legacy = mirrors.some((k) => s[k] !== undefined);
    items = [group(legacy ? s : fallback)];
  }
  const first = items[0];
  const out = { enabled: s.enabled === true, items, count: Math.min(maxCount, items.reduce((n, g) => n + g.count, 0)) };
  for (const k of mirrors) if (k !== 'count') out[k] = first[k];
  return out;
}

/** Planting rows repaired: unknown crops dropped, one row per (crop, area), fields clamped. */
export function normalizeRows(raw, cropExists) {
  const out = []; const seen = new Set();
  for (const r of Array.isArray(raw) ? raw : []) {
    if (!isObj(r) || typeof r.id !== 'string' || !cropExists(r.id)) continue;
    const area = typeof r.area === 'string' && r.area.trim() ? r.area.trim() : 'auto';
    const key = `${r.id}\u0000${area}`;
    if (seen.has(key)) continue;
    seen.add(key);
    const eligible = canGrowOutside(r.id);
    const spread = eligible && r.externalSpread === true;
    let decision = eligible && (r.externalSpreadDecision === 'yes' || r.externalSpreadDecision === 'no') ? r.externalSpreadDecision : '';
    if (spread && !decision) decision = 'yes';
    out.push({
      id: r.id,
      qty: intIn(r.qty, 1, MAX_QTY, defaultQty(r.id)),
      place: PLACES.includes(r.place) ? r.place : 'auto',
      area,
      externalSpread: spread,
      externalSpreadDecision: decision,
    });
  }
  return out;
}

function areaMap(raw) {
  const out = {};
  if (!isObj(raw)) return out;
  for (const k of Object.keys(raw)) if (AREA_KEY.test(k)) out[k] = raw[k];
  return out;
}

/**
 * A complete draft from any stored value (null when it is no object).
 * options: cropExists(id), today (YYYY-MM-DD), inferClimate(country, postal).
 * Older drafts: the step moves past the steps added since (before clamping to 0…7), a single
 * previous crop is kept for the first history synchronisation, and a 1.9.0 draft's "none" reads
 * as "unset".
 */
export function normalizeDraft(raw, { cropExists = () => true, today, inferClimate = () => 'cont' } = {}) {
  if (!isObj(raw)) return null;
  const version = typeof raw.version === 'string' ? raw.version : '';
  const timingRaw = isObj(raw.timing) ? raw.timing : {};
  let step = intIn(raw.step, -1e6, 1e6, 0);
  if (!LIST_A.has(version) && step >= 1) step += 1;
  if (!LIST_B.has(version) && step >= 5) step += 1;
  step = Math.min(STEP_COUNT - 1, Math.max(0, step));

  let previous = areaMap(raw.previousByArea);
  if (version === '1.9.0') previous = Object.fromEntries(Object.entries(previous).map(([k, v]) => [k, v === 'none' ? 'unset' : v]));
  const mixesRaw = areaMap(raw.previousMixByArea);
  const mixes = {};
  for (const k of new Set([...Object.keys(mixesRaw), ...Object.keys(previous)])) {
    mixes[k] = normalizeMix(Object.prototype.hasOwnProperty.call(mixesRaw, k) ? mixesRaw[k] : previous[k], cropExists);
  }
  const prevOut = Object.fromEntries(Object.entries(mixes).map(([k, m]) => [k, m[0].id]));

  const ui = isObj(raw.plantingUi) ? raw.plantingUi : {};
  const draft = {
    version: DRAFT_VERSION,
    schema: DRAFT_SCHEMA,
    step,
    location: normalizeLocation(raw.location, inferClimate),
    timing: {
      startDate: isValidDay(timingRaw.startDate) ? timingRaw.startDate : today,
      environment: ENVIRONMENTS.includes(timingRaw.environment) ? timingRaw.environment : 'outdoor',
      createTasks: timingRaw.createTasks !== false,
    },
    previousByArea: prevOut,
    previousMixByArea: mixes,
    plantingUi: {
      area: typeof ui.area === 'string' && (ui.area === 'auto' || AREA_KEY.test(ui.area)) ? ui.area : 'auto',
      tab: TABS.includes(ui.tab) ? ui.tab : 'successors',
    },
    ground: normalizeGround(raw.ground),
    raised: normalizeGroups(raw.raised, raisedGroup, DEFAULT_RAISED, 12, ['count', 'w', 'l', 'h']),
    pots: normalizeGroups(raw.pots, potGroup, DEFAULT_POT, 16, ['count', 'shape', 'd', 'w', 'l', 'h']),
    crops: normalizeRows(raw.crops, cropExists),
    updatedAt: intIn(raw.updatedAt, 0, 8.64e15, 0),
  };
  const oldCrop = timingRaw.previousCrop;
  if (!LIST_B.has(version) && !Object.keys(previous).length && typeof oldCrop === 'string' && oldCrop && oldCrop !== 'none') {
    draft.historyMigrationPending = true;
    draft.historyMigrationCrop = oldCrop;
  }
  return draft;
}

/**
 * A new draft: location from the stored profile (else the planner's postal code, climate inferred),
 * today as the start date, the defaults of every section.
 */
export function newDraft({ profile = null, postal = '', today, now = 0, inferClimate = () => 'cont' } = {}) {
  const p = isObj(profile) ? profile : {};
  const country = text(p.country).trim() || 'SI';
  const code = (typeof p.postal === 'string' ? p.postal : text(postal)).trim();
  return {
    version: DRAFT_VERSION,
    schema: DRAFT_SCHEMA,
    step: 0,
    location: {
      country,
      postal: code,
      locality: text(p.locality).trim(),
      climate: CLIMATES.includes(p.climate) ? p.climate : inferClimate(country, code),
    },
    timing: { startDate: today, environment: 'outdoor', createTasks: true },
    previousByArea: {},
    previousMixByArea: {},
    plantingUi: { area: 'auto', tab: 'successors' },
    ground: { enabled: true, w: 4, l: 5, bedMode: 'auto', bedCount: 3, autoCount: 0, layoutRows: 0, pathXcm: 35, pathYcm: 35, pathCm: 35 },
    raised: { enabled: false, items: [{ count: 2, w: 120, l: 240, h: 40 }], count: 2, w: 120, l: 240, h: 40 },
    pots: { enabled: false, items: [{ count: 3, shape: 'round', d: 35, w: 45, l: 80, h: 30 }], count: 3, shape: 'round', d: 35, w: 45, l: 80, h: 30 },
    crops: [],
    updatedAt: now,
  };
}

/** The draft as stored: version and schema rewritten, language fields dropped, `updatedAt` = now. */
export function draftForStore(draft, now) {
  const out = { ...draft, version: DRAFT_VERSION, schema: DRAFT_SCHEMA, updatedAt: now };
  delete out.lang;
  delete out.language;
  return out;
}

/** The resume summary of a stored draft: {step (1…8), total, updatedAt, crops}. */
export function draftInfo(draft) {
  if (!draft) return null;
  return { step: Math.min(STEP_COUNT, draft.step + 1), total: STEP_COUNT, updatedAt: draft.updatedAt, crops: draft.crops.length };
}

/** The planting-row key of a row: its area or "auto". */
export const rowAreaOf = (row) => (row.area && row.area !== 'auto' ? row.area : 'auto');

/** Writes a value at a dotted path of the draft, creating missing objects (never `__proto__`). */
export function setPath(draft, path, value) {
  const parts = String(path).split('.');
  if (parts.some((p) => !p || p === '__proto__' || p === 'constructor' || p === 'prototype')) return false;
  let o = draft;
  for (const p of parts.slice(0, -1)) {
    if (!isObj(o[p])) o[p] = {};
    o = o[p];
  }
  o[parts[parts.length - 1]] = value;
  return true;
}

/**
 * A draft describing the planner's current garden (editing it again in the guided setup):
 *   areas       the planner's area model (groundW/L in m, groundMode, groundCols/Rows, groundPathX/Y in cm,
 *               beds [{kind, w, l, h}], pots [{shape, c, d, a, w, l, h}])
 *   groundBeds  the number of ground beds the planner draws
 *   selected    crop id → wanted count;  postal, zone ("cont", "coast", "mount", or a region)
 *   step        the step name to open on (default "surface")
 * The result still goes through normalizeDraft.
 */
export function draftFromPlanner({ areas = {}, groundBeds = 0, selected = {}, postal = '', zone = '', step = 'surface', today, now = 0 } = {}) {
  const a = isObj(areas) ? areas : {};
  const num = (v) => { const n = finite(v); return n === null ? 0 : n; };
  const W = num(a.groundW); const L = num(a.groundL);
  const grid = a.groundMode === 'grid';
  const count = grid ? Math.max(1, num(a.groundCols)) * Math.max(1, num(a.groundRows)) : groundBeds > 0 ? groundBeds : 1;
  const beds = (Array.isArray(a.beds) ? a.beds : []).filter((b) => isObj(b) && b.kind !== 'ground');
  const pots = (Array.isArray(a.pots) ? a.pots : []).filter(isObj);
  const climate = zone === 'mount' ? 'mountain' : zone === 'coast' ? 'coast' : zone === 'cont' ? 'cont' : undefined;
  const code = text(postal).trim();
  return {
    version: DRAFT_VERSION,
    step: Math.max(0, STEPS.indexOf(step) >= 0 ? STEPS.indexOf(step) : STEPS.indexOf('surface')),
    location: { country: 'SI', postal: code, locality: '', ...(climate ? { climate } : {}) },
    timing: { startDate: today, environment: 'outdoor', createTasks: true },
    ground: {
      enabled: W * L > 0 || groundBeds > 0,
      w: W > 0 ? Math.max(1, W) : 4,
      l: L > 0 ? Math.max(1, L) : 5,
      bedMode: a.groundMode === 'auto' ? 'auto' : 'manual',
      bedCount: count, autoCount: count, layoutRows: grid ? Math.max(1, num(a.groundRows)) : 0,
      pathXcm: num(a.groundPathX) || 35, pathYcm: num(a.groundPathY) || 35,
    },
    raised: {
      enabled: beds.length > 0,
      items: beds.length ? beds.map((b) => ({ count: 1, w: num(b.w) || 120, l: num(b.l) || 240, h: num(b.h) || 40 })) : [{ ...DEFAULT_RAISED }],
    },
    pots: {
      enabled: pots.length > 0,
      items: pots.length ? pots.map((p) => {
        const side = num(p.a);
        return {
          count: Math.max(1, num(p.c) || 1),
          shape: p.shape === 'rect' || p.shape === 'square' ? 'rect' : 'round',
          d: num(p.d) || side || 35, w: num(p.w) || side || 45, l: num(p.l) || side || 80, h: num(p.h) || 30,
        };
      }) : [{ ...DEFAULT_POT }],
    },
    crops: Object.entries(isObj(selected) ? selected : {}).map(([id, qty]) => ({ id, qty: num(qty) > 0 ? num(qty) : undefined, place: 'auto', area: 'auto' })),
    updatedAt: now,
  };
}

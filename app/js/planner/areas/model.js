// Growing areas: the model behind the garden-areas card (ground garden, bed types,
// raised beds, pot groups), its transitions, the input record (readInputs), pot areas,
// the container-key scheme and the ground-garden summary line. Pure: no DOM, no storage.
//
// The area model is a plain object:
//   {
//     groundW, groundL            plot size in metres, as typed (number or text)
//     groundMode                  'none' | 'grid' | 'auto'
//     groundCols, groundRows      grid mode: beds across / along
//     groundPathX, groundPathY    paths in cm
//     bedTypes: [{w, l, c}]       auto mode: bed types (cm; c = wanted count, 0 = max)
//     beds: [{key, kind: 'raised'|'ground', w, l, h}]
//     pots: [{key, shape, material, d?, a?, w?, l?, h, c}]   only the current shape's sizes
//     bedSeq, potSeq              running counters of the keys bed<n> and pot<n>
//     raisedSel, potSel, groundBedSel   the item shown in each select (or null)
//     manual, arrange, placed     per-area maps keyed by container key
//   }
// Every transition returns a new model and leaves the one it was given untouched.

import { currentLang } from '../../core/lang.js';
import {
  countAtLeastOne,
  dimension,
  formatMessage,
  nonNegative,
  parseDecimal,
  quantity,
  selectionEntries,
  toLookup,
} from '../common.js';
import { AREAS_MESSAGES } from './messages.js';
import { LAYOUT_MESSAGES } from '../layout/messages.js';
import { MAX_GRID_AXIS, MAX_POTS_PER_GROUP, computeGroundBeds, isPlannerDesignZone, shelfPack } from '../layout/layout.js';

export const GROUND_MODES = Object.freeze(['none', 'grid', 'auto']);
export const SEPARATE_GROUND_BED_DEPTH = 60;

/** Pot shapes in menu order: icon, size fields, names and the select's own option text. */
export const POT_SHAPES = Object.freeze({
  round: Object.freeze({
    icon: '⚪',
    option: '⚪ Okrogli',
    names: Object.freeze({ si: 'okrogel', en: 'round', mat: 'okrugla', sq: 'e rrumbullakët' }),
  }),
  square: Object.freeze({
    icon: '⬛',
    option: '⬛ Kvadratni',
    names: Object.freeze({ si: 'kvadraten', en: 'square', mat: 'kvadratna', sq: 'katrore' }),
  }),
  rect: Object.freeze({
    icon: '▭',
    option: '▭ Pravokotni / korito',
    names: Object.freeze({ si: 'pravokoten', en: 'rectangular', mat: 'pravokutna', sq: 'drejtkëndore' }),
  }),
  hex: Object.freeze({
    icon: '⬡',
    option: '⬡ Šestkotni',
    names: Object.freeze({ si: 'šestkoten', en: 'hexagonal', mat: 'šesterokutna', sq: 'gjashtëkëndore' }),
  }),
  hanging: Object.freeze({
    icon: '🪴',
    option: '🪴 Viseča košara',
    names: Object.freeze({ si: 'viseča košara', en: 'hanging basket', mat: 'viseća košara', sq: 'shportë e varur' }),
  }),
  spiral: Object.freeze({
    icon: '🌀',
    option: '🌀 Spiralna greda',
    names: Object.freeze({ si: 'spiralna greda', en: 'spiral bed', mat: 'spiralna gredica', sq: 'lehe spirale' }),
  }),
  pyramid: Object.freeze({
    icon: '🔺',
    option: '🔺 Dvignjena piramida',
    names: Object.freeze({ si: 'piramida', en: 'pyramid', mat: 'piramida', sq: 'piramidë' }),
  }),
});
export const POT_SHAPE_KEYS = Object.freeze(Object.keys(POT_SHAPES));

/** Pot materials: stored name, drawing colour, drying factor and names. */
export const POT_MATERIALS = Object.freeze({
  terakota: Object.freeze({
    key: 'terakota',
    name: 'terakota',
    en: 'terracotta',
    icon: '🟧',
    color: '#c47a52',
    dry: 1.3,
    names: Object.freeze({ si: 'terakota', en: 'terracotta', mat: 'terakota', sq: 'terrakotë' }),
  }),
  plastika: Object.freeze({
    key: 'plastika',
    name: 'plastika',
    en: 'plastic',
    icon: '⬜',
    color: '#8a8f98',
    dry: 1.0,
    names: Object.freeze({ si: 'plastika', en: 'plastic', mat: 'plastika', sq: 'plastikë' }),
  }),
  les: Object.freeze({
    key: 'les',
    name: 'les',
    en: 'wood',
    icon: '🟫',
    color: '#9a6f43',
    dry: 1.15,
    names: Object.freeze({ si: 'les', en: 'wood', mat: 'drvo', sq: 'dru' }),
  }),
  kovina: Object.freeze({
    key: 'kovina',
    name: 'kovina',
    en: 'metal',
    icon: '⬛',
    color: '#9aa3ad',
    dry: 1.1,
    names: Object.freeze({ si: 'kovina', en: 'metal', mat: 'metal', sq: 'metal' }),
  }),
  beton: Object.freeze({
    key: 'beton',
    name: 'beton',
    en: 'concrete',
    icon: '◻️',
    color: '#b6b6ae',
    dry: 1.0,
    names: Object.freeze({ si: 'beton', en: 'concrete', mat: 'beton', sq: 'beton' }),
  }),
});
export const POT_MATERIAL_KEYS = Object.freeze(Object.keys(POT_MATERIALS));

/** A drying factor of at least this much adds the "dries fast" hint. */
export const FAST_DRYING = 1.15;

function t(lang, key, params) {
  return formatMessage(AREAS_MESSAGES, lang, key, params);
}

// ---------------------------------------------------------------------------
// Pots

/**
 * The size fields of a pot shape, then depth: {f, label (message key), def, min}.
 * An unknown shape has the fields of `round`.
 */
export function potDimFields(shape) {
  let fields;
  switch (shape) {
    case 'square':
      fields = [{ f: 'a', label: 'side_cm', def: 30 }];
      break;
    case 'pyramid':
      fields = [{ f: 'a', label: 'side_cm', def: 80 }];
      break;
    case 'rect':
      fields = [
        { f: 'w', label: 'width_cm', def: 40 },
        { f: 'l', label: 'length_cm', def: 80 },
      ];
      break;
    case 'hanging':
      fields = [{ f: 'd', label: 'diam_basket', def: 30 }];
      break;
    case 'spiral':
      fields = [{ f: 'd', label: 'diam_spiral', def: 80 }];
      break;
    default:
      fields = [{ f: 'd', label: 'diam_cm', def: 30 }];
  }
  return [...fields.map((x) => ({ ...x, min: 8 })), { f: 'h', label: 'depth_cm', def: 30, min: 8 }];
}

/** Area of one pot in m² (sizes in cm); an unknown shape counts as round. */
export function potArea(shape, d, a, w, l) {
  const D = dimension(d);
  const A = dimension(a);
  const W = dimension(w);
  const L = dimension(l);
  const circle = Math.PI * (D / 2) ** 2;
  let cm2;
  switch (shape) {
    case 'square':
      cm2 = A * A;
      break;
    case 'rect':
      cm2 = W * L;
      break;
    case 'hex':
      cm2 = ((3 * Math.sqrt(3)) / 8) * D * D;
      break;
    case 'spiral':
      cm2 = circle * 1.5;
      break;
    case 'pyramid':
      cm2 = A * A * 1.6;
      break;
    default:
      cm2 = circle;
  }
  // Sizes so large that the area overflows are not a pot.
  return Number.isFinite(cm2) ? cm2 / 10000 : 0;
}

/** Translated shape name: the language, then Slovenian, then the key. */
export function shapeName(key, lang = currentLang()) {
  const names = POT_SHAPES[key]?.names;
  return names?.[lang] ?? names?.si ?? String(key ?? '');
}

/** Option text of the shape select after a language change: icon, blank, shape name. */
export function shapeLabel(key, lang = currentLang()) {
  const icon = POT_SHAPES[key]?.icon;
  return icon ? `${icon} ${shapeName(key, lang)}` : shapeName(key, lang);
}

/** Translated material name: the language, then the stored name, then the key. */
export function matName(key, lang = currentLang()) {
  const m = POT_MATERIALS[key];
  return m?.names?.[lang] ?? m?.name ?? String(key ?? '');
}

/** Drawing data of a material; an unknown material is drawn as plastic. */
export function potMaterial(key) {
  return POT_MATERIALS[key] || POT_MATERIALS.plastika;
}

// ---------------------------------------------------------------------------
// Container keys

export const groundKey = (i) => `ground${i}`;
export const bedKey = (n) => `bed${n}`;
export const potKey = (n) => `pot${n}`;
export const potItemKey = (group, i) => `${group}#${i}`;

/**
 * What a container key addresses: {kind: 'ground'|'bed'|'pot'|'potItem'|'zone', ...}.
 * ground: n (1-based); bed/pot: n (counter); potItem: group, index; zone: id.
 */
export function parseContainerKey(key) {
  const k = String(key ?? '');
  let m = /^ground(\d+)$/.exec(k);
  if (m) return { kind: 'ground', key: k, n: Number(m[1]) };
  m = /^bed(\d+)$/.exec(k);
  if (m) return { kind: 'bed', key: k, n: Number(m[1]) };
  m = /^(pot\d+)#(\d+)$/.exec(k);
  if (m) return { kind: 'potItem', key: k, group: m[1], index: Number(m[2]) };
  m = /^pot(\d+)$/.exec(k);
  if (m) return { kind: 'pot', key: k, n: Number(m[1]) };
  return { kind: 'zone', key: k, id: k };
}

/** The pot-group key of a pot group or individual pot key, else null. */
export function potGroupOf(key) {
  const p = parseContainerKey(key);
  if (p.kind === 'pot') return p.key;
  if (p.kind === 'potItem') return p.group;
  return null;
}

// ---------------------------------------------------------------------------
// The model

function emptyModel() {
  return {
    groundW: 0,
    groundL: 0,
    groundMode: 'none',
    groundCols: 1,
    groundRows: 1,
    groundPathX: 40,
    groundPathY: 40,
    bedTypes: [],
    beds: [],
    pots: [],
    bedSeq: 0,
    potSeq: 0,
    raisedSel: null,
    potSel: null,
    groundBedSel: null,
    manual: {},
    arrange: {},
    placed: {},
  };
}

const objectOr = (v) => (v && typeof v === 'object' && !Array.isArray(v) ? v : {});

/** A complete model from any partial one (missing parts take the fresh-start values). */
function full(model) {
  const m = { ...emptyModel(), ...objectOr(model) };
  m.bedTypes = Array.isArray(m.bedTypes) ? m.bedTypes : [];
  m.beds = Array.isArray(m.beds) ? m.beds : [];
  m.pots = Array.isArray(m.pots) ? m.pots : [];
  m.manual = objectOr(m.manual);
  m.arrange = objectOr(m.arrange);
  m.placed = objectOr(m.placed);
  m.bedSeq = Math.max(0, Math.floor(parseDecimal(m.bedSeq)) || 0);
  m.potSeq = Math.max(0, Math.floor(parseDecimal(m.potSeq)) || 0);
  return m;
}

/** The model of a fresh start (no stored plan document), with optional overrides. */
export function createAreaModel(overrides = {}) {
  return full({ ...emptyModel(), ...objectOr(overrides) });
}

/** Sets ground-garden controls (groundW, groundL, groundMode, groundCols, groundRows, groundPathX, groundPathY). */
export function setGround(model, patch = {}) {
  const m = full(model);
  const allowed = ['groundW', 'groundL', 'groundMode', 'groundCols', 'groundRows', 'groundPathX', 'groundPathY'];
  for (const f of allowed) if (patch && Object.prototype.hasOwnProperty.call(patch, f)) m[f] = patch[f];
  return m;
}

const withoutKeys = (map, drop) => {
  const out = {};
  for (const [k, v] of Object.entries(map)) if (!drop(k)) out[k] = v;
  return out;
};

const raisedBeds = (m) => m.beds.filter((b) => b && b.kind !== 'ground');

function resolveSelection(list, current) {
  if (list.some((x) => x.key === current)) return current;
  return list.length ? list[list.length - 1].key : null;
}

/**
 * Creates a bed item (kind "raised" or "ground") with the next key; stores non-empty
 * contents and an arrangement with segments under that key. Does not select.
 * @returns {{model, key}}
 */
export function createBed(model, w, l, h, kind = 'raised', content, arr) {
  const m = full(model);
  const key = bedKey(m.bedSeq);
  const ground = kind === 'ground';
  const item = ground
    ? { key, kind: 'ground', w: w ?? 150, l: l ?? 400, h: SEPARATE_GROUND_BED_DEPTH }
    : { key, kind: 'raised', w: w ?? 120, l: l ?? 200, h: h ?? 40 };
  const next = { ...m, beds: [...m.beds, item], bedSeq: m.bedSeq + 1 };
  if (content && typeof content === 'object' && Object.keys(content).length) {
    next.manual = { ...m.manual, [key]: { ...content } };
  }
  if (arr && typeof arr === 'object' && Array.isArray(arr.segs) && arr.segs.length >= 1) {
    next.arrange = { ...m.arrange, [key]: { ...arr, segs: arr.segs.map((s) => ({ ...s })) } };
  }
  return { model: next, key };
}

/** Adds a raised bed (default 120 × 200 × 40 cm) and selects it. */
export function addBed(model, w = 120, l = 200, h = 40) {
  const { model: m, key } = createBed(model, w, l, h, 'raised');
  return { model: { ...m, raisedSel: key }, key };
}

/** Adds a separate ground bed (default 150 × 400 cm, depth always 60). */
export function addGroundBed(model, w = 150, l = 400, h = 60) {
  return createBed(model, w, l, h, 'ground');
}

/** Changes the sizes (w, l, h) of a bed item. */
export function updateBed(model, key, patch = {}) {
  const m = full(model);
  const beds = m.beds.map((b) => {
    if (!b || b.key !== key) return b;
    const next = { ...b };
    for (const f of b.kind === 'ground' ? ['w', 'l'] : ['w', 'l', 'h']) {
      if (patch && Object.prototype.hasOwnProperty.call(patch, f)) next[f] = patch[f];
    }
    return next;
  });
  return { ...m, beds };
}

/** Removes a bed item with its manual contents, arrangement and free placements. */
export function removeBed(model, key) {
  const m = full(model);
  if (!m.beds.some((b) => b && b.key === key)) return m;
  const drop = (k) => k === key;
  const next = {
    ...m,
    beds: m.beds.filter((b) => !b || b.key !== key),
    manual: withoutKeys(m.manual, drop),
    arrange: withoutKeys(m.arrange, drop),
    placed: withoutKeys(m.placed, drop),
  };
  next.raisedSel = resolveSelection(raisedBeds(next), m.raisedSel);
  return next;
}

/** Shows one raised bed in the card. */
export function selectRaised(model, key) {
  const m = full(model);
  return { ...m, raisedSel: resolveSelection(raisedBeds(m), key) };
}

/**
 * The raised-bed select: hidden without raised beds; options "High bed 1 · 120×200 cm"
 * (sizes as typed); the selection kept if it exists, else the last bed.
 */
export function raisedOptions(model, lang = currentLang()) {
  const m = full(model);
  const beds = raisedBeds(m);
  const options = beds.map((b, i) => ({
    key: b.key,
    label: `${t(lang, 'raised_one')} ${i + 1} · ${b.w ?? ''}×${b.l ?? ''} cm`,
  }));
  return { hidden: beds.length === 0, selected: resolveSelection(beds, m.raisedSel), options };
}

function potWithShape(base, shape, dims) {
  const given = (v) => v !== undefined && v !== null && v !== '';
  const pot = { ...base, shape };
  delete pot.d;
  delete pot.a;
  delete pot.w;
  delete pot.l;
  for (const f of potDimFields(shape)) {
    if (given(dims?.[f.f])) pot[f.f] = dims[f.f];
    else if (f.f !== 'h' || !given(pot.h)) pot[f.f] = f.def;
  }
  return pot;
}

/**
 * Adds a pot group with the next key and selects it. Missing sizes take the shape's
 * defaults (depth 30). `content` becomes the group's shared contents, each non-empty
 * `contents[i]` the contents of pot i.
 * @returns {{model, key}}
 */
export function addPot(model, shape = 'round', dims, count = 1, content, material = 'plastika', contents) {
  const m = full(model);
  const key = potKey(m.potSeq);
  const pot = potWithShape({ key, material: material || 'plastika', c: count ?? 1 }, shape || 'round', dims || {});
  const manual = { ...m.manual };
  if (content && typeof content === 'object' && Object.keys(content).length) manual[key] = { ...content };
  const each = Array.isArray(contents) ? contents.entries() : Object.entries(objectOr(contents));
  for (const [i, rec] of each) {
    if (rec && typeof rec === 'object' && Object.keys(rec).length) manual[potItemKey(key, i)] = { ...rec };
  }
  return { model: { ...m, pots: [...m.pots, pot], potSeq: m.potSeq + 1, manual, potSel: key }, key };
}

/** Changes a pot group's shape; its size fields start again from the shape's defaults (depth is kept). */
export function changePotShape(model, key, shape) {
  const m = full(model);
  return { ...m, pots: m.pots.map((p) => (p && p.key === key ? potWithShape(p, shape, {}) : p)) };
}

/** Changes a pot group's material. */
export function changePotMaterial(model, key, material) {
  const m = full(model);
  return { ...m, pots: m.pots.map((p) => (p && p.key === key ? { ...p, material } : p)) };
}

/** Changes the sizes or count (d, a, w, l, h, c) of a pot group; only the shape's own sizes are kept. */
export function updatePot(model, key, patch = {}) {
  const m = full(model);
  const pots = m.pots.map((p) => {
    if (!p || p.key !== key) return p;
    const allowed = new Set(['h', 'c', ...potDimFields(p.shape).map((f) => f.f)]);
    const next = { ...p };
    for (const f of allowed) if (patch && Object.prototype.hasOwnProperty.call(patch, f)) next[f] = patch[f];
    return next;
  });
  return { ...m, pots };
}

/** Removes a pot group with the shared and per-pot contents, arrangements and free placements. */
export function removePot(model, key) {
  const m = full(model);
  if (!m.pots.some((p) => p && p.key === key)) return m;
  const drop = (k) => k === key || k.startsWith(`${key}#`);
  const next = {
    ...m,
    pots: m.pots.filter((p) => !p || p.key !== key),
    manual: withoutKeys(m.manual, drop),
    arrange: withoutKeys(m.arrange, drop),
    placed: withoutKeys(m.placed, drop),
  };
  next.potSel = resolveSelection(next.pots.filter(Boolean), m.potSel);
  return next;
}

/** Shows one pot group in the card. */
export function selectPot(model, key) {
  const m = full(model);
  return { ...m, potSel: resolveSelection(m.pots.filter(Boolean), key) };
}

/** The pot select: options "Pot 1 · round"; the selection kept if it exists, else the last group. */
export function potOptions(model, lang = currentLang()) {
  const m = full(model);
  const pots = m.pots.filter(Boolean);
  const options = pots.map((p, i) => ({ key: p.key, label: `${t(lang, 'pot_label')} ${i + 1} · ${shapeName(p.shape, lang)}` }));
  return { hidden: pots.length === 0, selected: resolveSelection(pots, m.potSel), options };
}

/** Appends a bed-type row (default 120 × 300 cm, wanted 2). */
export function addBedType(model, w = 120, l = 300, count = 2) {
  const m = full(model);
  return { ...m, bedTypes: [...m.bedTypes, { w, l, c: count }] };
}

/** Changes a bed-type row (w, l, c). */
export function updateBedType(model, index, patch = {}) {
  const m = full(model);
  const bedTypes = m.bedTypes.map((bt, i) => {
    if (i !== index) return bt;
    const next = { ...objectOr(bt) };
    for (const f of ['w', 'l', 'c']) if (patch && Object.prototype.hasOwnProperty.call(patch, f)) next[f] = patch[f];
    return next;
  });
  return { ...m, bedTypes };
}

/** Removes a bed-type row. */
export function removeBedType(model, index) {
  const m = full(model);
  return { ...m, bedTypes: m.bedTypes.filter((_, i) => i !== index) };
}

// ---------------------------------------------------------------------------
// Reading the input record

/** Bed-type rows as {w, l, count} in list order. */
export function readBedTypes(model) {
  return full(model).bedTypes.map((bt) => ({
    w: dimension(bt?.w),
    l: dimension(bt?.l),
    count: quantity(bt?.c ?? bt?.count),
  }));
}

function groundMode(value) {
  return GROUND_MODES.includes(value) ? value : 'none';
}

/** The `ground` part of the input record (plot in cm, area in m²). */
export function readGround(model) {
  const m = full(model);
  const W = dimension(m.groundW);
  const L = dimension(m.groundL);
  return {
    w: W * 100,
    l: L * 100,
    area: W * L,
    mode: groundMode(m.groundMode),
    cols: countAtLeastOne(m.groundCols, MAX_GRID_AXIS),
    rows: countAtLeastOne(m.groundRows, MAX_GRID_AXIS),
    pathX: nonNegative(m.groundPathX),
    pathY: nonNegative(m.groundPathY),
    bedTypes: readBedTypes(m),
  };
}

function readBeds(m) {
  const valid = m.beds.filter((b) => b && typeof b.key === 'string');
  const ordered = [...valid.filter((b) => b.kind === 'ground'), ...valid.filter((b) => b.kind !== 'ground')];
  const counters = { ground: 0, raised: 0 };
  return ordered.map((b) => {
    const kind = b.kind === 'ground' ? 'ground' : 'raised';
    counters[kind] += 1;
    return {
      idx: counters[kind],
      kind,
      key: b.key,
      w: dimension(b.w),
      l: dimension(b.l),
      h: kind === 'ground' ? SEPARATE_GROUND_BED_DEPTH : dimension(b.h),
    };
  });
}

function readPots(m) {
  return m.pots
    .filter((p) => p && typeof p.key === 'string')
    .map((p) => {
      const shape = typeof p.shape === 'string' && p.shape ? p.shape : 'round';
      const material = typeof p.material === 'string' && p.material ? p.material : 'plastika';
      const own = new Set(potDimFields(shape).map((f) => f.f));
      const size = (f) => (own.has(f) ? dimension(p[f]) : 0);
      const rec = {
        key: p.key,
        shape,
        material,
        d: size('d'),
        a: size('a'),
        w: size('w'),
        l: size('l'),
        h: dimension(p.h),
        count: countAtLeastOne(p.c ?? p.count, MAX_POTS_PER_GROUP),
      };
      rec.area = potArea(shape, rec.d, rec.a, rec.w, rec.l);
      return rec;
    });
}

/**
 * The input record: {ground, beds, pots, crops}. `crops` are the selected crops known to
 * the catalogue, in selection order, each a copy of its record with `qty` added. Ids the
 * catalogue does not know are left out (they stay selected, see unknownSelection).
 * @param {object} model the area model
 * @param {Array|Map|object|Function} [catalogue] crop records or a lookup id → record
 * @param {object|Map|Array} [selected] crop id → wanted count (0 = fill automatically)
 */
export function readInputs(model, catalogue, selected) {
  const m = full(model);
  const lookup = toLookup(catalogue);
  const crops = [];
  for (const [id, qty] of selectionEntries(selected)) {
    const rec = lookup(id);
    if (rec) crops.push({ ...rec, qty });
  }
  return { ground: readGround(m), beds: readBeds(m), pots: readPots(m), crops };
}

/**
 * The selected ids the catalogue does not know (a plant of a later version, a library
 * plant, a restored backup). They stay in the selection and in the stored document with
 * their counts; readInputs plans nothing for them.
 * @returns {{unknown: string[], message: string}} message names them ("" when none)
 */
export function unknownSelection(selected, catalogue, lang = currentLang()) {
  const lookup = toLookup(catalogue);
  const unknown = selectionEntries(selected).map(([id]) => id).filter((id) => !lookup(id));
  const message = unknown.length ? t(lang, 'unknown_kept', { ids: unknown.join(', ') }) : '';
  return { unknown, message };
}

// ---------------------------------------------------------------------------
// Ground garden: summary line, field visibility, bed list

/** Which ground fields the card shows for a mode. */
export function groundFieldVisibility(mode) {
  const m = groundMode(mode);
  return { grid: m === 'grid', auto: m === 'auto', path: m !== 'none' };
}

const oneDecimal = (x) => (Number.isFinite(x) ? x.toFixed(1) : '0.0');

/** The ground-garden summary line of the card, in the given language. */
export function groundAreaInfo(model, lang = currentLang()) {
  const m = full(model);
  const W = dimension(m.groundW);
  const L = dimension(m.groundL);
  if (!(W > 0 && L > 0)) return t(lang, 'ga_empty');
  const g = readGround(m);
  const paths = g.pathX === g.pathY ? `${g.pathX}` : `${g.pathX}/${g.pathY}`;
  const pathPhrase = `${t(lang, 'ga_paths')} ${paths} cm`;
  const plot = W * L;
  if (g.mode === 'auto') {
    const pack = shelfPack(g.w, g.l, g.bedTypes, g.pathX, g.pathY, lang);
    if (!pack.placed) return `⚙️ ${pack.note || t(lang, 'sp_addtype')}`;
    const bedArea = pack.beds.reduce((s, b) => s + b.w * b.l, 0) / 10000;
    const line = `⚙️ ${pack.placed} ${t(lang, 'ga_beds')} · ${pathPhrase} · ${t(lang, 'ga_plant')} ${oneDecimal(bedArea)} m² ${t(lang, 'ga_of')} ${oneDecimal(plot)} m²`;
    return pack.note ? `${line} · ${pack.note}` : line;
  }
  if (g.mode === 'grid') {
    const bw = (g.w - (g.cols - 1) * g.pathX) / g.cols;
    const bl = (g.l - (g.rows - 1) * g.pathY) / g.rows;
    if (!(bw > 0 && bl > 0)) return t(lang, 'ga_wide');
    const n = g.cols * g.rows;
    if (n === 1) return t(lang, 'ga_one_bed', { a: oneDecimal(plot) });
    const A = (n * bw * bl) / 10000;
    return `${n} ${t(lang, 'ga_beds')} á ${Math.round(bw)}×${Math.round(bl)} cm · ${pathPhrase} · ${t(lang, 'ga_plant')} ${oneDecimal(A)} m²`;
  }
  return t(lang, 'ga_one_area', { w: W, l: L, a: oneDecimal(plot) });
}

function hasEdits(m, key) {
  const rec = m.manual[key];
  const arr = m.arrange[key];
  return !!(rec && typeof rec === 'object' && Object.keys(rec).length) || !!(arr && arr.mode && arr.mode !== 'counts');
}

/**
 * The ground beds as the card lists them: options {key, label, w, l, edited} with labels
 * such as "G2 · 150×380 cm ✏️", and bedDims (key → {w, l} in cm). Empty without ground area.
 * @param {object} [options] {lang, spatial: the stored physical ground-bed layout}
 */
export function groundBedOptions(model, options = {}) {
  const m = full(model);
  const lang = options.lang || currentLang();
  const ground = readGround(m);
  if (!(ground.area > 0)) return { options: [], bedDims: {} };
  const { beds } = computeGroundBeds(ground, options.spatial, lang);
  const bedDims = {};
  const list = beds.map((b, i) => {
    const key = groundKey(i + 1);
    bedDims[key] = { w: b.w, l: b.l };
    const edited = hasEdits(m, key);
    const name = beds.length > 1 ? `G${i + 1}` : t(lang, 'gbed_one');
    const label = `${name} · ${Math.round(b.w)}×${Math.round(b.l)} cm${edited ? ' ✏️' : ''}`;
    return { key, label, w: b.w, l: b.l, edited };
  });
  return { options: list, bedDims };
}

/**
 * After a ground field changed: the summary line, the ground-bed list with bedDims, and
 * the model with the ground-bed selection kept when it still exists, else `ground1`
 * (null without ground area).
 * @returns {{model, info, options, bedDims, visible}}
 */
export function updateGroundArea(model, options = {}) {
  const m = full(model);
  const lang = options.lang || currentLang();
  const list = groundBedOptions(m, { ...options, lang });
  const keys = list.options.map((o) => o.key);
  const groundBedSel = keys.includes(m.groundBedSel) ? m.groundBedSel : keys.length ? keys[0] : null;
  return {
    model: { ...m, groundBedSel },
    info: groundAreaInfo(m, lang),
    options: list.options,
    bedDims: list.bedDims,
    visible: groundFieldVisibility(m.groundMode),
  };
}

/** Sets the ground mode (when given) and updates the ground area as above. */
export function onGroundMode(model, mode, options = {}) {
  const m = mode === undefined ? full(model) : setGround(model, { groundMode: groundMode(mode) });
  return updateGroundArea(m, options);
}

// ---------------------------------------------------------------------------
// All keys

/**
 * Every container key of the model in plan order: ground beds, bed items (separate
 * ground beds first), feeding site-plan zones, then pot groups each followed by its pots.
 * @param {object} [options] {spatial, designZones, designToPlanner}
 */
export function allContainerKeys(model, options = {}) {
  const m = full(model);
  const inp = readInputs(m);
  const keys = [];
  if (inp.ground.area > 0) {
    computeGroundBeds(inp.ground, options.spatial).beds.forEach((_, i) => keys.push(groundKey(i + 1)));
  }
  for (const b of inp.beds) keys.push(b.key);
  if (options.designToPlanner && Array.isArray(options.designZones)) {
    for (const z of options.designZones) if (isPlannerDesignZone(z)) keys.push(String(z.id));
  }
  for (const p of inp.pots) {
    keys.push(p.key);
    for (let i = 0; i < p.count; i++) keys.push(potItemKey(p.key, i));
  }
  return keys;
}

/** Display label of a container record or a pot assignment. */
export function areaLabel(rec, lang = currentLang(), groundBeds = 1) {
  const a = (k) => formatMessage(AREAS_MESSAGES, lang, k);
  if (rec.pot) return `${a('pot_label')} ${rec.num} · ${shapeName(rec.pot.shape, lang)}`;
  if (rec.grid) return groundBeds > 1 ? `${a('bed_one')} G${rec.grid.idx}` : a('gbed_one');
  if (rec.tkey) return `${formatMessage(LAYOUT_MESSAGES, lang, rec.tkey)} ${rec.tidx}`;
  return String(rec.type ?? '');
}

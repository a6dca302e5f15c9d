// The garden a guided draft creates, built purely: the planner's areas, crop
// selection and per-area contents, the site plan, the new reminders and the
// season context record. The platform side (feature.js) applies the result in
// one go and puts the old document back when anything fails.

import {
  createAreaModel, setGround, createBed, addPot, addBedType, potItemKey,
} from '../planner/areas/model.js';
import { isoWeek, reminderBlueprints } from './season.js';
import { areaSuccessors, allSuccessors } from './history.js';
import { guidedModel } from './geometry.js';

export const SEASON_CONTEXT_VERSION = '1.10.2';
export const SEASON_CONTEXT_SCHEMA = 'per-area-history';

const clampPath = (m) => Math.min(120, Math.max(20, Math.round(m * 100)));

/**
 * The planner's ground fields for a model's grid (null grid: no ground garden). A grid whose
 * count fills its columns × rows is a grid; otherwise the beds are packed with one bed type of
 * the model's bed size and count, which fills the same cells in order.
 */
export function plannerGround(draft, grid) {
  if (!grid) return { patch: { groundW: 0, groundL: 0, groundMode: 'none', groundCols: 1, groundRows: 1 }, bedType: null };
  const base = {
    groundW: draft.ground.w, groundL: draft.ground.l,
    groundPathX: clampPath(grid.gapX), groundPathY: clampPath(grid.gapY),
  };
  if (grid.count <= 1) return { patch: { ...base, groundMode: 'none', groundCols: 1, groundRows: 1 }, bedType: null };
  if (grid.count === grid.cols * grid.rows) {
    return { patch: { ...base, groundMode: 'grid', groundCols: grid.cols, groundRows: grid.rows }, bedType: null };
  }
  return {
    patch: { ...base, groundMode: 'auto', groundCols: grid.cols, groundRows: grid.rows },
    bedType: { w: Math.floor(grid.bw * 100 + 1e-6), l: Math.floor(grid.bl * 100 + 1e-6), c: grid.count },
  };
}

/**
 * The planner's areas for a draft's model, from a fresh area model: ground fields, one raised bed
 * per guided raised bed, one pot entry per pot group. → {areas, keyMap: guided key → container key}.
 */
export function plannerAreas(draft, model) {
  let areas = createAreaModel();
  const { patch, bedType } = plannerGround(draft, model.ground);
  areas = setGround(areas, patch);
  if (bedType) areas = addBedType(areas, bedType.w, bedType.l, bedType.c);
  const keyMap = {};
  for (const c of model.containers) if (c.type === 'ground') keyMap[c.source] = c.source;
  const raised = model.containers.filter((c) => c.type === 'raised');
  for (const c of raised) {
    const made = createBed(areas, Math.round(c.w * 100), Math.round(c.l * 100), Math.max(20, Math.round(c.h)), 'raised');
    areas = made.model;
    keyMap[c.source] = made.key;
  }
  const pots = model.containers.filter((c) => c.type === 'pot');
  const entries = new Map();
  const groups = draft.pots && draft.pots.enabled ? draft.pots.items : [];
  groups.forEach((g, gi) => {
    const count = Math.min(16, g.count);
    const dims = g.shape === 'rect'
      ? { w: Math.max(15, g.w), l: Math.max(20, g.l), h: Math.max(15, g.h) }
      : { d: Math.max(15, g.d), h: Math.max(15, g.h) };
    const made = addPot(areas, g.shape === 'rect' ? 'rect' : 'round', dims, count);
    areas = { ...made.model, potSel: null };
    entries.set(gi, made.key);
  });
  for (const c of pots) if (entries.has(c.group)) keyMap[c.source] = potItemKey(entries.get(c.group), c.local);
  return { areas, keyMap };
}

/** Guided area key → the planner's container key, for a normalised draft (what creating it gives). */
export function guidedContainerKeys(draft) {
  return plannerAreas(draft, guidedModel(draft)).keyMap;
}

/**
 * The new garden of a draft.
 *   draft, model (guidedModel), allocation (allocate of the draft's rows), cropOf(id),
 *   reminders: the current reminder list; textOf(blueprint) its text in the interface language;
 *   cropIds, statusOf(id), nameOf(id): for the successors; products: the preparation texts;
 *   now (ms), rand() → [0, 1)
 * → {areas, keyMap, selected, manual, site, reminders (the whole new list), added, seasonContext, summary}
 */
export function buildGuidedGarden({
  draft, model, allocation, cropOf, reminders = [], textOf = (b) => `${b.key}:${b.crop}`,
  cropIds = [], statusOf = () => 'unknown', nameOf = (id) => id, products = [], now = Date.now(), rand = Math.random,
}) {
  const { areas, keyMap } = plannerAreas(draft, model);
  const selected = {};
  for (const row of draft.crops) selected[row.id] = Math.min(9999, (selected[row.id] || 0) + row.qty);
  const manual = {};
  for (const [source, counts] of Object.entries(allocation.maps)) {
    const key = keyMap[source];
    if (key && Object.keys(counts).length) manual[key] = { ...counts };
  }
  const contents = {};
  for (const [zoneId, counts] of Object.entries(allocation.zMaps)) if (Object.keys(counts).length) contents[zoneId] = { ...counts };
  const highest = model.zones.reduce((n, z) => Math.max(n, Number(z.id.slice(1)) || 0), 0);
  const site = {
    plot: { w: model.plotW, l: model.plotL },
    zones: model.zones.map((z) => ({ ...z, rot: 0 })),
    objects: [],
    contents,
    dzSeq: highest + 1,
    doSeq: 1,
    designToPlanner: false,
  };

  const list = Array.isArray(reminders) ? reminders.slice() : [];
  const seen = new Set(list.map((r) => `${r && r.date}\u0000${r && r.text}`));
  const added = [];
  for (const b of reminderBlueprints(draft, cropOf, textOf)) {
    const text = String(textOf(b));
    const key = `${b.date}\u0000${text}`;
    if (seen.has(key)) continue;
    seen.add(key);
    const rem = { id: `rem-${now.toString(36)}${randomPart(rand)}`, date: b.date, text, done: false, source: b.source };
    list.push(rem);
    added.push(rem);
  }

  const successorsByArea = {};
  for (const c of model.containers) {
    const mix = draft.previousMixByArea[c.source] || [{ id: 'unset', share: 100 }];
    successorsByArea[c.source] = areaSuccessors(mix, cropIds, statusOf, nameOf).slice(0, 6).map((x) => x.id);
  }
  const seasonContext = {
    version: SEASON_CONTEXT_VERSION,
    schema: SEASON_CONTEXT_SCHEMA,
    startDate: draft.timing.startDate,
    isoWeek: isoWeek(draft.timing.startDate),
    environment: draft.timing.environment,
    createTasks: draft.timing.createTasks,
    previousByArea: { ...draft.previousByArea },
    previousMixByArea: JSON.parse(JSON.stringify(draft.previousMixByArea)),
    location: { ...draft.location },
    products: products.slice(),
    successorsByArea,
    successors: allSuccessors(draft.previousMixByArea, cropIds, statusOf, nameOf).map((x) => x.id),
    crops: draft.crops.map((r) => ({ id: r.id, qty: r.qty, place: r.place, area: r.area, externalSpread: r.externalSpread, status: statusOf(r.id) })),
    savedAt: now,
  };
  const plants = draft.crops.reduce((n, r) => n + r.qty, 0);
  return {
    areas, keyMap, selected, manual, site, reminders: list, added, seasonContext,
    summary: { areas: model.containers.length, rows: draft.crops.length, plants, hasRows: draft.crops.length > 0 },
  };
}

function randomPart(rand) {
  let s = '';
  for (let i = 0; i < 4; i += 1) s += Math.floor(Math.min(0.999999, Math.max(0, rand())) * 36).toString(36);
  return s;
}

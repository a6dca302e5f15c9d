// Irrigation: sources and zones from their forms, and each zone's weekly water
// need and running time. Pure.

import { parseNumber } from '../core/numbers.js';
import { SOURCE_TYPES, METHODS, MIN_FLOW, cleanDays, cleanKeys } from './advanced-model.js';

/** Litres per m² and week for a crop without its own figure, and for a bed without crops. */
export const DEFAULT_RATE = 12;

/** Days checked in a new zone's form: Tuesday and Friday. */
export const DEFAULT_DAYS = Object.freeze([1, 4]);

const randomPart = (random, n) => Array.from({ length: n }, () => Math.floor(random() * 36).toString(36)).join('');

/** "src-" / "zone-" + time in base 36 + "-" + five random base-36 characters. */
export function makeId(prefix, { now = Date.now(), random = Math.random } = {}) {
  return `${prefix}-${now.toString(36)}-${randomPart(random, 5)}`;
}

/** The mean weekly rate of the crops (records), DEFAULT_RATE for a crop without one or for none. */
export function meanRate(crops) {
  const list = Array.isArray(crops) ? crops.filter(Boolean) : [];
  if (!list.length) return DEFAULT_RATE;
  const sum = list.reduce((s, c) => {
    const r = parseNumber(c.waterRate);
    return s + (Number.isFinite(r) && r >= 0 ? r : DEFAULT_RATE);
  }, 0);
  return sum / list.length;
}

/**
 * A zone's figures: {need (L/week), minutes (per week, or null when the source has
 * no flow or nothing is needed)}.
 *   areaOf(key)     the bed option's area in m² (0 when unknown)
 *   cropsOf(key)    the bed's current crops as records ([] when none)
 *   chosen          the chosen crops as records (for beds without crops)
 *   source          the zone's source record, or null
 */
export function zoneFigures(zone, { areaOf, cropsOf, chosen = [], source = null }) {
  let need = 0;
  for (const key of Array.isArray(zone?.beds) ? zone.beds : []) {
    const area = parseNumber(areaOf(key));
    if (!(area > 0)) continue;
    const own = cropsOf(key);
    need += area * meanRate(own && own.length ? own : chosen);
  }
  const flow = parseNumber(source?.flow);
  const minutes = flow > 0 && need > 0 ? Math.ceil(need / flow) : null;
  return { need, minutes };
}

/**
 * A source from its form ({name, type, capacity, flow}): → {ok: true, source} or
 * {ok: false, reason: 'name'}. Capacity below 0 stores 0, flow below 0.1 (or
 * empty) stores 0.1.
 */
export function makeSource(form, ids = {}) {
  const name = typeof form?.name === 'string' ? form.name.trim() : '';
  if (!name) return { ok: false, reason: 'name' };
  const cap = parseNumber(form.capacity);
  const flow = parseNumber(form.flow);
  return {
    ok: true,
    source: {
      id: makeId('src', ids),
      name,
      type: SOURCE_TYPES.includes(form.type) ? form.type : 'tap',
      capacity: Number.isFinite(cap) ? Math.max(0, cap) : 0,
      flow: Number.isFinite(flow) ? Math.max(MIN_FLOW, flow) : MIN_FLOW,
    },
  };
}

/**
 * A zone from its form ({name, sourceId, method, beds, days}) and the sources:
 * → {ok: true, zone} or {ok: false, reason: 'name' | 'source'}.
 */
export function makeZone(form, sources, ids = {}) {
  const name = typeof form?.name === 'string' ? form.name.trim() : '';
  if (!name) return { ok: false, reason: 'name' };
  const list = Array.isArray(sources) ? sources : [];
  const source = list.find((s) => s.id === form.sourceId) || null;
  if (!source) return { ok: false, reason: 'source' };
  return {
    ok: true,
    zone: {
      id: makeId('zone', ids),
      name,
      sourceId: source.id,
      method: METHODS.includes(form.method) ? form.method : 'drip',
      beds: cleanKeys(form.beds),
      days: cleanDays(form.days),
    },
  };
}

/** The record without the source at `index` and without every zone it fed: → {adv, zones: count removed}. */
export function withoutSource(adv, index) {
  const sources = adv.irrigation.sources;
  const gone = sources[index];
  if (!gone) return { adv, zones: 0 };
  const zones = adv.irrigation.zones.filter((z) => z.sourceId !== gone.id);
  return {
    adv: { ...adv, irrigation: { sources: sources.filter((_, i) => i !== index), zones } },
    zones: adv.irrigation.zones.length - zones.length,
  };
}

/** How many zones the source at `index` feeds. */
export function zonesFedBy(adv, index) {
  const s = adv.irrigation.sources[index];
  return s ? adv.irrigation.zones.filter((z) => z.sourceId === s.id).length : 0;
}

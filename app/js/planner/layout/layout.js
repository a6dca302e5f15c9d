// Plan generation: dividing the ground garden into beds, collecting the growing areas,
// distributing the selected crops over them and the finishing stages (emptied areas,
// occupancy and density). Pure: the catalogue and the per-area maps are arguments.
//
// The quantity reconciliation lives in layout/reconcile.js; computePlan() below runs it
// only when the caller says the change is committed (never for the typing preview).

import { isPlannerDesignZone } from '../../core/inputs.js';
import { currentLang } from '../../core/lang.js';
import {
  COUNT_EPSILON,
  MIN_PLANT_AREA,
  cropDepth,
  dimension,
  floorCount,
  formatMessage,
  hasPositiveCount,
  nonNegative,
  pa,
  parseDecimal,
  positive,
  basicPotPlantDims,
  quantity,
  toLookup,
} from '../common.js';
import { LAYOUT_MESSAGES } from './messages.js';
import { reconcileQuantities, primeQtySeen } from './reconcile.js';

export { pa, areaPer } from '../common.js';
export {
  reconcileQuantities,
  primeQtySeen,
  freeSlots,
  reconcileTargets,
  addPlants,
  removePlants,
  av1103Place,
  plantedTotals,
  MAX_RECONCILE_PLANTS,
} from './reconcile.js';

/** Depth (cm) of ground beds and separate ground beds. */
export const GROUND_DEPTH = 60;
/** Depth (cm) given to a raised-bed zone and a vegetable zone of the site plan. */
export const ZONE_DEPTH = Object.freeze({ raised: 40, veg: 60 });
/** A crop fits an area when its depth ≤ the area's depth + this margin (cm). */
export const DEPTH_MARGIN = 5;
/** Only crops at most this deep (cm) are offered to pots. */
export const POT_CROP_MAX_DEPTH = 40;
/** Density is exceeded when the occupied area is above area · this factor. */
export const DENSITY_FACTOR = 1.001;
/** Tolerance (cm) of every fit test of the bed packing. */
export const PACK_TOLERANCE = 0.01;
/** The packing's fill loop runs at most this many passes. */
export const PACK_MAX_PASSES = 3000;
/** Upper bound on packed beds, so that absurd counts on a huge plot cannot hang the page. */
export const MAX_PACKED_BEDS = 5000;
/** Upper bound on grid columns and rows (10 000 beds at most). */
export const MAX_GRID_AXIS = 100;
/** Upper bound on identical pots in one pot group. */
export const MAX_POTS_PER_GROUP = 1000;
/** Owner mark of a physical ground-bed layout made in the bed layout editor. */
export const GROUND_LAYOUT_OWNER = 'planner-layout-editor-v1631';
/** Note shown while a physical ground-bed layout is in force (the same text in every language). */
export const GROUND_LAYOUT_NOTE = '📐 Ročna postavitev posameznih zemeljskih gred je aktivna.';

/** Footprint (m² per plant) inside an area where the crop may grow over the edge. */
export const REDUCED_FOOTPRINT = Object.freeze({ buca: 0.55, bucke: 0.5, kumare: 0.32, kapucinka: 0.18 });

const ZONE_ICONS = Object.freeze({ raised: '🪵', veg: '🥕' });

function t(lang, key, params) {
  return formatMessage(LAYOUT_MESSAGES, lang, key, params);
}

function langOf(options) {
  return options && typeof options.lang === 'string' ? options.lang : currentLang();
}

function fits(value, limit) {
  return value <= limit + PACK_TOLERANCE;
}

// ---------------------------------------------------------------------------
// Bed packing

/**
 * Packs bed types into a plot in horizontal shelves.
 * @param {number} plotW plot width across (cm)
 * @param {number} plotL plot length along (cm)
 * @param {Array<{w:number,l:number,count:number}>} bedTypes count 0 = fill the space
 * @param {number} pathX path between beds in a shelf (cm)
 * @param {number} pathY path between shelves (cm)
 * @returns {{beds: Array<{x,y,w,l,ti}>, placed: number, unplaced: number, fill: number, note: string}}
 */
export function shelfPack(plotW, plotL, bedTypes, pathX, pathY, lang = currentLang()) {
  const PW = nonNegative(plotW);
  const PL = nonNegative(plotL);
  const px = nonNegative(pathX);
  const py = nonNegative(pathY);
  const types = [];
  (Array.isArray(bedTypes) ? bedTypes : []).forEach((bt, ti) => {
    const w = dimension(bt?.w);
    const l = dimension(bt?.l);
    if (w > 0 && l > 0) types.push({ w, l, count: quantity(bt?.count ?? bt?.c), ti });
  });
  if (!types.length) return { beds: [], placed: 0, unplaced: 0, fill: 0, note: t(lang, 'sp_addtype') };

  const beds = [];
  let y = 0;
  let x = 0;
  let h = 0;

  const place = (type) => {
    const orientations = [
      [type.w, type.l],
      [type.l, type.w],
    ];
    for (const [across, along] of orientations) {
      if (x > 0) {
        if (fits(x + px + across, PW) && fits(y + Math.max(h, along), PL)) {
          beds.push({ x: x + px, y, w: across, l: along, ti: type.ti });
          x = x + px + across;
          h = Math.max(h, along);
          return true;
        }
      } else if (fits(across, PW) && fits(y + along, PL)) {
        beds.push({ x: 0, y, w: across, l: along, ti: type.ti });
        x = across;
        h = along;
        return true;
      }
    }
    const shelfY = h === 0 ? y : y + h + py;
    for (const [across, along] of orientations) {
      if (fits(across, PW) && fits(shelfY + along, PL)) {
        beds.push({ x: 0, y: shelfY, w: across, l: along, ti: type.ti });
        y = shelfY;
        x = across;
        h = along;
        return true;
      }
    }
    return false;
  };

  // Wanted beds, longest first (then widest); equal copies keep their type order.
  const wanted = types
    .filter((bt) => bt.count > 0)
    .map((bt, order) => ({ ...bt, order }))
    .sort((a, b) => b.l - a.l || b.w - a.w || a.order - b.order);
  let unplaced = 0;
  for (const bt of wanted) {
    for (let i = 0; i < bt.count; i++) {
      if (beds.length >= MAX_PACKED_BEDS || !place(bt)) {
        // A failed bed leaves the shelf unchanged, so every further copy of it fails too.
        unplaced += bt.count - i;
        break;
      }
    }
  }

  // Filling: each count-0 type offers one bed per pass while anything was placed.
  let fill = 0;
  const fillers = types.filter((bt) => bt.count === 0);
  if (fillers.length) {
    for (let pass = 0; pass < PACK_MAX_PASSES; pass++) {
      let placedNow = 0;
      for (const bt of fillers) {
        if (beds.length >= MAX_PACKED_BEDS) break;
        if (place(bt)) placedNow++;
      }
      fill += placedNow;
      if (!placedNow) break;
    }
  }

  const placed = beds.length;
  let note;
  if (unplaced > 0) {
    note = t(lang, 'sp_unplaced', { n: unplaced, p: placed });
  } else {
    const bedArea = beds.reduce((s, b) => s + b.w * b.l, 0);
    const plotArea = PW * PL;
    const pct = plotArea > 0 ? Math.round(100 * (1 - bedArea / plotArea)) : 0;
    if (fill > 0) note = t(lang, 'sp_fill', { p: placed, f: fill });
    else if (pct >= 12) note = t(lang, 'sp_free', { p: placed, pct });
    else note = t(lang, 'sp_tight', { p: placed });
  }
  return { beds, placed, unplaced, fill, note };
}

// ---------------------------------------------------------------------------
// Ground beds

/**
 * The signature of the ground garden's inputs. A physical ground-bed layout is in force
 * only while it was saved with the current signature.
 */
export function groundSignature(ground) {
  const g = ground && typeof ground === 'object' ? ground : {};
  const types = (Array.isArray(g.bedTypes) ? g.bedTypes : [])
    .map((bt) => [bt?.w, bt?.l, bt?.count].join('x'))
    .join('|');
  return [g.mode, g.w, g.l, g.cols, g.rows, g.pathX, g.pathY, types].join('~');
}

function wholePlot(PW, PL) {
  return { x: 0, y: 0, w: PW, l: PL, rot: 0 };
}

function defaultGroundBeds(g, PW, PL, lang) {
  const px = nonNegative(g.pathX);
  const py = nonNegative(g.pathY);
  if (g.mode === 'auto') {
    const pack = shelfPack(PW, PL, g.bedTypes, px, py, lang);
    if (pack.placed > 0) return { beds: pack.beds.map((b) => ({ ...b, rot: 0 })), note: pack.note };
    return { beds: [wholePlot(PW, PL)], note: pack.note };
  }
  if (g.mode === 'grid') {
    const cols = Math.min(MAX_GRID_AXIS, Math.max(1, Math.round(parseDecimal(g.cols)) || 1));
    const rows = Math.min(MAX_GRID_AXIS, Math.max(1, Math.round(parseDecimal(g.rows)) || 1));
    const bw = (PW - (cols - 1) * px) / cols;
    const bl = (PL - (rows - 1) * py) / rows;
    if (bw > 0 && bl > 0) {
      const beds = [];
      for (let r = 0; r < rows; r++) {
        for (let c = 0; c < cols; c++) beds.push({ x: c * (bw + px), y: r * (bl + py), w: bw, l: bl, rot: 0 });
      }
      return { beds, note: '' };
    }
    return { beds: [wholePlot(PW, PL)], note: t(lang, 'cb_wide') };
  }
  return { beds: [wholePlot(PW, PL)], note: '' };
}

function groundKeyNumber(key) {
  const m = /(\d+)/.exec(key);
  return m ? Number(m[1]) : Infinity;
}

function physicalOverride(spatial, ground, count) {
  if (!spatial || typeof spatial !== 'object' || !spatial.active) return null;
  if (spatial.owner !== GROUND_LAYOUT_OWNER) return null;
  if (spatial.signature !== groundSignature(ground)) return null;
  const map = spatial.beds;
  if (!map || typeof map !== 'object' || Array.isArray(map)) return null;
  const keys = Object.keys(map).sort((a, b) => groundKeyNumber(a) - groundKeyNumber(b));
  if (keys.length !== count) return null;
  const beds = [];
  for (let i = 1; i <= count; i++) {
    const b = map[`ground${i}`];
    if (!b || typeof b !== 'object' || !(parseDecimal(b.w) > 0) || !(parseDecimal(b.l) > 0)) return null;
  }
  for (const key of keys) {
    const b = map[key];
    const num = (v) => (Number.isFinite(parseDecimal(v)) ? parseDecimal(v) : 0);
    beds.push({ x: num(b.x), y: num(b.y), w: parseDecimal(b.w), l: parseDecimal(b.l), rot: num(b.rot) });
  }
  return beds;
}

/**
 * Divides the ground garden into ground beds.
 * @param {object} ground the `ground` part of the input record (sizes in cm)
 * @param {object} [spatial] the stored physical ground-bed layout (`avGroundSpatial`)
 * @returns {{beds: Array<{x,y,w,l,rot,ti?}>, note: string}}
 */
export function computeGroundBeds(ground, spatial, lang = currentLang()) {
  const g = ground && typeof ground === 'object' ? ground : {};
  const PW = dimension(g.w);
  const PL = dimension(g.l);
  if (!(PW > 0 && PL > 0)) return { beds: [], note: '' };
  const def = defaultGroundBeds(g, PW, PL, lang);
  const override = physicalOverride(spatial, g, def.beds.length);
  if (override) return { beds: override, note: GROUND_LAYOUT_NOTE };
  return def;
}

// ---------------------------------------------------------------------------
// Site-plan zones

// Which zones feed the planner has one source, shared with the preconditions of
// plan computation (core/inputs.js).
export { isPlannerDesignZone };

/** Shape-aware area of a zone in m² (zone sizes in metres). */
export function zoneArea(zone) {
  const w = dimension(zone?.w);
  const l = dimension(zone?.l);
  switch (zone?.shape) {
    case 'circle':
      return Math.PI * (w / 2) * (l / 2);
    case 'triangle':
      return 0.5 * w * l;
    case 'L':
      return 0.8 * w * l;
    case 'free': {
      const pts = Array.isArray(zone.points) ? zone.points : [];
      let s = 0;
      for (let i = 0; i < pts.length; i++) {
        const a = pts[i];
        const b = pts[(i + 1) % pts.length];
        const ax = parseDecimal(a?.[0]);
        const ay = parseDecimal(a?.[1]);
        const bx = parseDecimal(b?.[0]);
        const by = parseDecimal(b?.[1]);
        if ([ax, ay, bx, by].every(Number.isFinite)) s += ax * by - bx * ay;
      }
      return (Math.abs(s) / 2) * w * l;
    }
    default:
      return w * l;
  }
}

// ---------------------------------------------------------------------------
// Defaults of the placement computations (the placement module may pass its own)

/** Occupied area and too-close pairs of identical plants in a free placement list. */
function defaultPlacementMetrics(list, w, l, _area, catalogue) {
  const lookup = toLookup(catalogue);
  const byCrop = new Map();
  let used = 0;
  for (const p of Array.isArray(list) ? list : []) {
    const c = p && lookup(p.id);
    if (!c) continue;
    used += pa(c);
    const fx = parseDecimal(p.fx);
    const fy = parseDecimal(p.fy);
    if (!Number.isFinite(fx) || !Number.isFinite(fy)) continue;
    if (!byCrop.has(p.id)) byCrop.set(p.id, { c, pts: [] });
    byCrop.get(p.id).pts.push([fx, fy]);
  }
  let issues = 0;
  for (const { c, pts } of byCrop.values()) {
    const sp = positive(c.sp) || 25;
    const rows = positive(c.rows) || 25;
    for (let i = 0; i < pts.length; i++) {
      for (let j = i + 1; j < pts.length; j++) {
        if (Math.abs(pts[i][0] - pts[j][0]) * w < 0.94 * sp && Math.abs(pts[i][1] - pts[j][1]) * l < 0.94 * rows) issues++;
      }
    }
  }
  return { used, issues };
}

function callSafely(fn, args, fallback) {
  if (typeof fn !== 'function') return fallback;
  try {
    return fn(...args);
  } catch (err) {
    console.error('planner: placement helper failed', err);
    return fallback;
  }
}

// ---------------------------------------------------------------------------
// Building the plan

function mapOf(value) {
  return value && typeof value === 'object' && !Array.isArray(value) ? value : {};
}

function overEdgeTest(option) {
  if (typeof option === 'function') {
    return (key, id) => {
      try {
        return !!option(key, id);
      } catch {
        return false;
      }
    };
  }
  if (option && typeof option === 'object') return (key, id) => option[`${key}|${id}`] === true;
  return () => false;
}

function newContainer(fields) {
  const w = dimension(fields.w);
  const l = dimension(fields.l);
  const area = fields.area !== undefined ? dimension(fields.area) : (w * l) / 10000;
  return {
    ...fields,
    w,
    l,
    h: dimension(fields.h),
    area,
    assign: [],
    manual: false,
    freePlaced: false,
    _used: 0,
    _free: area,
    _over: false,
    _spacingIssues: 0,
  };
}

function collectContainers(inp, options, lang) {
  const containers = [];
  let groundNote = '';
  const g = inp.ground;
  if (g && parseDecimal(g.area) > 0) {
    const rec = computeGroundBeds(g, options.groundSpatial, lang);
    groundNote = rec.note || '';
    const n = rec.beds.length;
    rec.beds.forEach((b, i) => {
      const idx = i + 1;
      containers.push(
        newContainer({
          type: n > 1 ? `Greda G${idx}` : 'Vrt na zemlji',
          key: `ground${idx}`,
          w: b.w,
          l: b.l,
          h: GROUND_DEPTH,
          grid: { plotW: dimension(g.w), plotL: dimension(g.l), x: b.x, y: b.y, w: b.w, l: b.l, rot: b.rot || 0, idx },
        }),
      );
    });
  }
  for (const b of Array.isArray(inp.beds) ? inp.beds : []) {
    if (!b || typeof b !== 'object' || typeof b.key !== 'string') continue;
    const isGround = b.kind === 'ground';
    containers.push(
      newContainer({
        type: `${isGround ? 'Zemeljska greda ' : 'Visoka greda '}${b.idx}`,
        key: b.key,
        tkey: isGround ? 'ground_one' : 'raised_one',
        tidx: b.idx,
        w: b.w,
        l: b.l,
        h: isGround ? GROUND_DEPTH : b.h,
      }),
    );
  }
  if (options.designToPlanner) {
    const zones = (Array.isArray(options.designZones) ? options.designZones : []).filter(isPlannerDesignZone);
    const areaOf = typeof options.zoneArea === 'function' ? options.zoneArea : zoneArea;
    zones.forEach((z, i) => {
      const label = typeof z.label === 'string' && z.label.trim() ? z.label : '';
      const area = callSafely(areaOf, [z], 0);
      containers.push(
        newContainer({
          type: label || `${ZONE_ICONS[z.type]} ${t(lang, `dz_${z.type}`)} ${i + 1}`,
          key: String(z.id),
          w: Math.round(dimension(z.w) * 100),
          l: Math.round(dimension(z.l) * 100),
          h: ZONE_DEPTH[z.type],
          area: Number.isFinite(area) ? area : 0,
          designZone: true,
        }),
      );
    });
  }
  return { containers, groundNote };
}

function collectPots(inp) {
  const pots = [];
  let num = 0;
  for (const group of Array.isArray(inp.pots) ? inp.pots : []) {
    if (!group || typeof group !== 'object' || typeof group.key !== 'string') continue;
    const count = Math.min(MAX_POTS_PER_GROUP, Math.max(1, Math.floor(parseDecimal(group.count)) || 1));
    for (let i = 0; i < count; i++) {
      num += 1;
      pots.push({
        pot: group,
        num,
        key: `${group.key}#${i}`,
        crops: [],
        manual: false,
        freePlaced: false,
        used: 0,
        over: false,
        spacingIssues: 0,
      });
    }
  }
  return pots;
}

/**
 * Computes the plan record from an input record.
 * @param {object} inp input record ({ground, beds, pots, crops})
 * @param {Array|Map|object|Function} catalogue crop records (or a lookup id → record)
 * @param {object} [options]
 * @param {object} [options.manual] container key → {crop id: count}
 * @param {object} [options.arrange] container key → arrangement
 * @param {object} [options.placed] container key → free placement list
 * @param {Array} [options.designZones] site-plan zones; used only with designToPlanner
 * @param {boolean} [options.designToPlanner] feed planting zones into the plan
 * @param {object} [options.groundSpatial] stored physical ground-bed layout
 * @param {Function|object} [options.overEdge] (key, cropId) → bool, or {"key|cropId": true}
 * @param {object} [options.placement] {arrangePlants, placementMetrics, potPlantDims}; each
 *   receives the crops it needs as a Map id → record
 * @param {Function} [options.zoneArea] zone → m²
 * @param {string} [options.lang]
 * @returns {{containers: Array, potAssign: Array, groundNote: string}}
 */
export function buildLayout(inp, catalogue, options = {}) {
  const opts = options && typeof options === 'object' ? options : {};
  const input = inp && typeof inp === 'object' ? inp : {};
  const lang = langOf(opts);
  const lookup = toLookup(catalogue);
  const manual = mapOf(opts.manual);
  const arrange = mapOf(opts.arrange);
  const placed = mapOf(opts.placed);
  const placement = opts.placement && typeof opts.placement === 'object' ? opts.placement : {};
  const metrics = typeof placement.placementMetrics === 'function' ? placement.placementMetrics : defaultPlacementMetrics;
  const plantDims = typeof placement.potPlantDims === 'function' ? placement.potPlantDims : basicPotPlantDims;
  const overEdge = overEdgeTest(opts.overEdge);

  // The plant queue: selected crops in selection order, each extended with its footprint.
  const queue = [];
  const records = new Map();
  for (const c of Array.isArray(input.crops) ? input.crops : []) {
    if (!c || typeof c !== 'object' || typeof c.id !== 'string' || records.has(c.id)) continue;
    const rec = { ...c, qty: quantity(c.qty), perPlantArea: pa(c) };
    records.set(c.id, rec);
    queue.push(rec);
  }
  const recordOf = (id) => {
    if (typeof id !== 'string') return null;
    if (records.has(id)) return records.get(id);
    const c = lookup(id);
    if (!c) return null;
    const rec = { ...c, perPlantArea: pa(c) };
    records.set(id, rec);
    return rec;
  };
  // The placement helpers take the crops as a Map id → record: hand them the records of
  // the ids they will meet, whatever form the catalogue argument has.
  const cropsFor = (ids) => {
    const out = new Map();
    for (const id of ids) {
      const rec = recordOf(id);
      if (rec) out.set(id, rec);
    }
    return out;
  };

  const remaining = new Map();
  for (const c of queue) if (c.qty > 0) remaining.set(c.id, c.qty);
  const take = (id, n) => {
    if (remaining.has(id)) remaining.set(id, Math.max(0, remaining.get(id) - n));
  };

  const { containers, groundNote } = collectContainers(input, opts, lang);
  const pots = collectPots(input);

  const tally = (list) => {
    const counts = new Map();
    for (const p of list) {
      const rec = p && recordOf(p.id);
      if (rec) counts.set(rec.id, (counts.get(rec.id) || 0) + 1);
    }
    return counts;
  };
  const spacingIssues = (list, w, l, area) => {
    const m = callSafely(metrics, [list, w, l, area, cropsFor(list.map((p) => p?.id))], null);
    const n = m && typeof m === 'object' ? (m.issues ?? m.spacingIssues ?? m.pairs ?? 0) : 0;
    return Number.isFinite(n) ? n : 0;
  };
  const manualCounts = (record) => {
    const out = [];
    for (const [id, v] of Object.entries(record)) {
      const count = Math.floor(parseDecimal(v));
      const rec = recordOf(id);
      if (rec && count >= 1) out.push([rec, count]);
    }
    return out;
  };

  // 1. Explicit contents of beds and zones.
  const autoContainers = [];
  for (const c of containers) {
    const list = placed[c.key];
    if (Array.isArray(list) && list.length > 0) {
      for (const [id, count] of tally(list)) {
        c.assign.push({ cont: c.type, crop: recordOf(id), count });
        take(id, count);
      }
      c._spacingIssues = spacingIssues(list, c.w, c.l, c.area);
      c.freePlaced = true;
      c.manual = true;
      continue;
    }
    const arr = arrange[c.key];
    if (arr && typeof arr === 'object' && arr.mode && arr.mode !== 'counts' && !Array.isArray(list)) {
      const segIds = (Array.isArray(arr.segs) ? arr.segs : []).flatMap((sg) => [sg?.crop, sg?.inter]);
      const r = callSafely(placement.arrangePlants, [c, arr, cropsFor(segIds)], null);
      const plants = r && Array.isArray(r.plants) ? r.plants : [];
      if (plants.length > 0) {
        for (const a of Array.isArray(r.assign) ? r.assign : []) {
          const id = typeof a?.cropId === 'string' ? a.cropId : typeof a?.crop === 'string' ? a.crop : a?.crop?.id;
          const rec = recordOf(id);
          const count = Math.floor(parseDecimal(a?.count));
          if (!rec || !(count >= 1)) continue;
          c.assign.push({ cont: c.type, crop: rec, count });
          take(rec.id, count);
        }
        c.arrPlants = plants;
        c.arrZones = Array.isArray(r.zones) ? r.zones : [];
        c.manual = true;
        continue;
      }
    }
    const rec = manual[c.key];
    if (!Array.isArray(list) && hasPositiveCount(rec)) {
      for (const [crop, count] of manualCounts(rec)) {
        c.assign.push({ cont: c.type, crop, count });
        take(crop.id, count);
      }
      c.manual = true;
      continue;
    }
    autoContainers.push(c);
  }

  // 2. Explicit contents of pots.
  const autoPots = [];
  for (const p of pots) {
    const list = placed[p.key];
    if (Array.isArray(list) && list.length > 0) {
      const dims = callSafely(plantDims, [p.pot], null) || basicPotPlantDims(p.pot);
      for (const [id, count] of tally(list)) {
        p.crops.push({ crop: recordOf(id), count });
        take(id, count);
      }
      p.spacingIssues = spacingIssues(list, dims.w, dims.l, dimension(p.pot.area));
      p.freePlaced = true;
      p.manual = true;
      continue;
    }
    const own = manual[p.key];
    const shared = manual[p.pot.key];
    const rec = hasPositiveCount(own) ? own : hasPositiveCount(shared) ? shared : null;
    if (!Array.isArray(list) && rec) {
      for (const [crop, count] of manualCounts(rec)) {
        p.crops.push({ crop, count });
        take(crop.id, count);
      }
      p.manual = true;
      continue;
    }
    autoPots.push(p);
  }

  // 3. Automatic filling of beds and zones, in container order.
  for (const c of autoContainers) {
    const fitting = queue.filter((crop) => cropDepth(crop) <= c.h + DEPTH_MARGIN);
    if (!fitting.length) continue;
    let free = c.area;
    for (const crop of fitting) {
      if (free <= COUNT_EPSILON) break;
      const per = Math.max(MIN_PLANT_AREA, crop.perPlantArea);
      let cap;
      if (crop.qty > 0) {
        cap = remaining.get(crop.id) || 0;
        if (!cap) continue;
      } else {
        cap = Math.max(1, floorCount(c.area / fitting.length / per));
      }
      const count = Math.min(cap, floorCount(free / per));
      if (count >= 1) {
        c.assign.push({ cont: c.type, crop, count });
        free -= count * per;
        take(crop.id, count);
      }
    }
  }

  // 4. Automatic filling of pots, last: one crop per pot, rotating through the pool.
  const potCrops = queue
    .map((crop, order) => ({ crop, order }))
    .filter(({ crop }) => cropDepth(crop) <= POT_CROP_MAX_DEPTH)
    .sort((a, b) => cropDepth(a.crop) - cropDepth(b.crop) || a.order - b.order)
    .map(({ crop }) => crop);
  for (const p of autoPots) {
    const depth = dimension(p.pot.h);
    const fitting = potCrops.filter((crop) => cropDepth(crop) <= depth + DEPTH_MARGIN);
    let pool = fitting.filter((crop) => crop.qty === 0 || (remaining.get(crop.id) || 0) > 0);
    if (!pool.length) pool = fitting;
    if (!pool.length) continue;
    const crop = pool[(p.num - 1) % pool.length];
    let count = Math.max(1, floorCount(dimension(p.pot.area) / Math.max(MIN_PLANT_AREA, crop.perPlantArea)));
    if (crop.qty > 0) count = Math.min(count, remaining.get(crop.id) || 0);
    if (count >= 1) {
      p.crops.push({ crop, count });
      take(crop.id, count);
    }
  }

  // Finishing stage 1: areas the user emptied stay empty.
  for (const c of containers) {
    const list = placed[c.key];
    if (!Array.isArray(list) || list.length > 0) continue;
    c.assign = [];
    delete c.arrPlants;
    delete c.arrZones;
    c.manual = true;
    c.freePlaced = true;
    c._spacingIssues = 0;
  }
  for (const p of pots) {
    const list = placed[p.key];
    if (!Array.isArray(list) || list.length > 0) continue;
    p.crops = [];
    p.manual = true;
    p.freePlaced = true;
    p.spacingIssues = 0;
  }

  // Finishing stage 2: occupancy and density.
  const footprint = (key, crop) =>
    overEdge(key, crop.id) && REDUCED_FOOTPRINT[crop.id] !== undefined ? REDUCED_FOOTPRINT[crop.id] : crop.perPlantArea;
  for (const c of containers) {
    const used = c.assign.reduce((s, a) => s + a.count * footprint(c.key, a.crop), 0);
    c._used = used;
    c._free = Math.max(0, c.area - used);
    c._over = used > c.area * DENSITY_FACTOR;
  }
  for (const p of pots) {
    const used = p.crops.reduce((s, a) => s + a.count * footprint(p.key, a.crop), 0);
    p.used = used;
    p.over = used > dimension(p.pot.area) * DENSITY_FACTOR;
  }

  return { containers, potAssign: pots, groundNote };
}

/** The containers' labels and plant totals, "type:count" joined by "|" (pots not included). */
export function layoutSignature(layout) {
  const containers = Array.isArray(layout?.containers) ? layout.containers : [];
  return containers
    .map((c) => {
      const total = (Array.isArray(c?.assign) ? c.assign : []).reduce((s, a) => s + (Number(a?.count) || 0), 0);
      return `${c?.type}:${total}`;
    })
    .join('|');
}

/**
 * Computes the plan and, for a committed change only, reconciles the wanted quantities
 * with it.
 *
 * options are those of buildLayout plus:
 *   commit   true only for committed changes (change event, dialog, layout edit); the
 *            typing preview passes false and nothing is reconciled
 *   selected the crop selection (id → wanted count)
 *   qtySeen  the quantities the reconciliation last saw, or null before the first run
 *   plantEdit, plantedBefore   whether the change edited plants, and the planted totals
 *            of the plan before it (see reconcileQuantities)
 *   cropName (crop, lang) → display name for the messages
 *
 * Returns {layout, reconciliation, qtySeen}: keep qtySeen for the next call. With commit
 * the reconciliation result carries the new `selected`, `manual` and `placed` maps for the
 * caller to apply and its messages; when it changed the maps the layout was recomputed
 * with them. An error inside the reconciliation leaves the first layout and is returned
 * as `error`.
 */
export function computePlan(inp, catalogue, options = {}) {
  const opts = options && typeof options === 'object' ? options : {};
  const layout = buildLayout(inp, catalogue, opts);
  const seen = opts.qtySeen && typeof opts.qtySeen === 'object' ? opts.qtySeen : null;
  if (!opts.commit) return { layout, reconciliation: null, qtySeen: seen || primeQtySeen(inp) };
  let reconciliation;
  try {
    reconciliation = reconcileQuantities(layout, inp, catalogue, opts);
  } catch (error) {
    console.error('planner: quantity reconciliation failed', error);
    return { layout, reconciliation: null, qtySeen: seen || primeQtySeen(inp), error };
  }
  if (!reconciliation.changed) return { layout, reconciliation, qtySeen: reconciliation.qtySeen };
  const again = buildLayout(inp, catalogue, {
    ...opts,
    manual: reconciliation.manual,
    placed: reconciliation.placed,
    arrange: reconciliation.arrange,
  });
  return { layout: again, reconciliation, qtySeen: reconciliation.qtySeen };
}

// The planting view: the panel #layoutOut drawn from the plan { inp, layout }.
//
// Top to bottom: the five figures, the placed crops as chips (a chip can be
// dragged onto an area, or clicked to paint with it), the move hint with
// "↺ Ponastavi razpored" and the zoom row, the workspace toolbar (planting/workspace-view.js),
// the status section, the ground-division note, the wanted plants that found no room,
// the conflicts section, the workspace label, then the drawings: the ground garden
// with its beds to scale, every other container in plan order, and the pots in their
// shapes. Every plant is drawn at its position (placement.plantCells) as a marker
// image of its crop (disc and drawing) made once per crop and shared by its plants,
// so a plant costs two elements. Neighbour rings are drawn only while plant
// relationships are shown (core/relations.js).
//
// Every area is an SVG group .pv-area carrying its container key, render index and
// drawn size (data-key, data-ci, data-w, data-h); its plants are the .pv-plant
// groups of its .pv-plants group, in drawing order (data-crop-id). The pointer handling
// (planting/interact-view.js) works on these. Each area's drawing is cached: a brush
// stroke redraws only the area it changed (redrawArea), the others are skipped.
//
// Drawing reads the planner's state and never changes it: positions were
// remembered when the plan was computed (feature.js), and what only this drawing
// needs (each area's brush grid with its pointer mapping, `pc.grid.meta`) lives in
// the view (gridMeta(ci)).
//
//   renderPlantingView(plan, {workspace})   full draw (null: empties the panel)
//   redrawView()                            full draw of the current plan
//   redrawArea(ci, marks)                   one area again from the placement state
//   currentView()                           {plan, env, areas, ...} of the last draw
//   gridMeta(ci)                            the brush grid's pointer mapping of area ci
//   registerLayoutSection(slot, fn)         fn(plan, lang) → template; LAYOUT_SECTIONS
//   registerAreaLayer(slot, fn)             fn(area, lang) → svg template over an
//                                           area's plants; AREA_LAYERS
//   plantingViewDrawn                       hook (plan) after every full draw
//   setStageRenderer(fn)                    fn(plan, lang) → template in place of the
//                                           areas (the bed layout editor), or null
//
// Names from the user or an imported file (crop names, zone labels) are bound as
// text, never as markup.

import { html, svg, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { guard } from '../../../vendor/lit-html/directives/guard.js';
import { currentLang } from '../../core/lang.js';
import { createHook } from '../../core/hooks.js';
import { relationsVisible } from '../../core/relations.js';
import { reportError } from '../../core/errors.js';
import { lastPlan } from '../../core/state.js';
import { findCrop, cropNameRaw, cropArt, ART_TAGS, ART_ATTRS } from '../../catalogue/index.js';
import { cropSvgTemplate } from '../../catalogue/crop-art-view.js';
import { cropSummaryRows, plantShortfall } from '../layout/summary.js';
import { shapeName, matName, potMaterial, FAST_DRYING } from '../areas/model.js';
import { formatMessage } from '../common.js';
import { LAYOUT_MESSAGES } from '../layout/messages.js';
import { plantCells, renderOrder } from '../placement/cells.js';
import { NEUTRAL_COLOR } from '../placement/common.js';
import { getPlacement, plannerEnv, getSelected } from '../state.js';
import {
  hexPoints, spiralPoints, summaryFigures, bedSizeGroups, areaText, oneDecimal, areaPlants, groundGeometry, areaDrawSize,
  drawPlan,
} from './geometry.js';
import { ZOOM_MIN, ZOOM_MAX } from './pointer.js';
import { getLayoutZoom, brushSettings, isSingleDelete, getPlannerBrush } from './state.js';
import { workspaceToolbarTemplate, workspaceLabelTemplate } from './workspace-view.js';
import { PLANTING_TEXT } from './messages.js';

const t = (key, lang) => PLANTING_TEXT.t(key, lang);
const r1 = (x) => Math.round(x * 10) / 10;
const r3 = (x) => Math.round(x * 1000) / 1000;

export { MAX_DRAWN_PLANTS, MAX_AREA_PLANTS, MAX_DRAWN_AREAS } from './geometry.js';

/** Margin (drawing units) around the plot of the ground garden. */
const PLOT_PAD = 10;
/** Wooden frame of a raised bed, drawn outside its planting rectangle. */
const FRAME = 7;

// ---------------------------------------------------------------- extension points

export const LAYOUT_SECTIONS = Object.freeze(['status', 'conflicts']);
export const AREA_LAYERS = Object.freeze(['conflicts', 'status']);
const sections = new Map(LAYOUT_SECTIONS.map((s) => [s, []]));
const layers = new Map(AREA_LAYERS.map((s) => [s, []]));

function addTo(map, slot, fn, what) {
  const list = map.get(slot);
  if (!list) throw new Error(`unknown ${what}: ${slot}`);
  if (typeof fn !== 'function') throw new TypeError(`${what}: fn must be a function`);
  list.push(fn);
  return () => {
    const i = list.indexOf(fn);
    if (i >= 0) list.splice(i, 1);
  };
}

/** A section of the panel (the actual-status bar, the conflict panel): fn(plan, lang) → template. */
export function registerLayoutSection(slot, fn) {
  return addTo(sections, slot, fn, 'layout section');
}

/** A layer over each area's plants (conflict rings, status badges): fn(area, lang) → svg template. */
export function registerAreaLayer(slot, fn) {
  return addTo(layers, slot, fn, 'area layer');
}

function runAll(map, slot, args) {
  return map.get(slot).map((fn) => {
    try {
      return fn(...args);
    } catch (err) {
      reportError(`planting:${slot}`, err);
      return nothing;
    }
  });
}

export const plantingViewDrawn = createHook('plantingViewDrawn');

let stageRenderer = null;

/**
 * A feature that takes the drawing stage over while it is open (the bed layout
 * editor): fn(plan, lang) → a template drawn in place of the areas, or null to
 * draw them. One at a time; null gives the stage back.
 */
export function setStageRenderer(fn) {
  stageRenderer = typeof fn === 'function' ? fn : null;
}

function customStage(v) {
  if (!stageRenderer) return null;
  try {
    return stageRenderer(v.plan, v.lang) ?? null;
  } catch (err) {
    reportError('planting:stage', err);
    return null;
  }
}

// ---------------------------------------------------------------- drawing models

let view = null;

export function currentView() {
  return view;
}

/** The pointer mapping of the brush grid drawn over area ci, or null. */
export function gridMeta(ci) {
  const a = view && view.areas[Number(ci)];
  return (a && a.pc && a.pc.grid && a.pc.grid.meta) || null;
}

const SVG_NS = 'http://www.w3.org/2000/svg';
const markerUrls = new Map();

/** Radius of the disc inside a marker image; the image is scaled by vr / MARKER_R per plant. */
export const MARKER_R = 13;
// The image's box reaches 20/13 of the disc radius: at the smallest marker (8.5) it
// still catches the pointer 13 units around the plant.
const MARKER_BOX = 20;

function svgEl(tag, attrs) {
  const el = document.createElementNS(SVG_NS, tag);
  for (const [k, val] of Object.entries(attrs)) el.setAttribute(k, String(val));
  return el;
}

/**
 * A plant marker as an image URL: the faint disc in the crop's colour with the
 * crop's drawing over it (1.85 × the disc radius wide), centred in a box of
 * ±20 units. The drawing's shapes (known tags and attributes only) are built as
 * elements and serialised, never written as text, so a user plant's glyph stays
 * text inside the image whatever it contains. One image per crop, shared by all
 * its plants, costs far less than drawing every plant's shapes.
 */
export function markerImageUrl(shapes, color) {
  const key = `${color}|${JSON.stringify(shapes)}`;
  let url = markerUrls.get(key);
  if (url) return url;
  const root = svgEl('svg', {
    xmlns: SVG_NS, viewBox: `${-MARKER_BOX} ${-MARKER_BOX} ${2 * MARKER_BOX} ${2 * MARKER_BOX}`, width: 80, height: 80,
  });
  root.append(svgEl('circle', {
    r: MARKER_R, fill: color, 'fill-opacity': 0.34, stroke: color, 'stroke-opacity': 0.75, 'stroke-width': 1.2,
  }));
  const s = (1.85 * MARKER_R) / 24;
  const art = svgEl('g', { transform: `scale(${r3(s)}) translate(-12 -12)` });
  for (const shape of Array.isArray(shapes) ? shapes : []) {
    if (!shape || !ART_TAGS.includes(shape.tag)) continue;
    const el = document.createElementNS(SVG_NS, shape.tag);
    for (const [k, val] of Object.entries(shape.attrs || {})) {
      if (ART_ATTRS.includes(k) && (typeof val === 'string' || typeof val === 'number')) el.setAttribute(k, String(val));
    }
    if (shape.tag === 'text' && typeof shape.text === 'string') el.textContent = shape.text;
    art.append(el);
  }
  root.append(art);
  url = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(new XMLSerializer().serializeToString(root))}`;
  markerUrls.set(key, url);
  return url;
}

/** The marker images of one draw: crop id and colour → image URL. */
function artRegistry() {
  const urls = new Map();
  return {
    url(id, crop, color) {
      const k = `${id}|${color}`;
      let u = urls.get(k);
      if (!u) {
        u = markerImageUrl(cropArt(crop || findCrop(id) || { id, n: id, col: NEUTRAL_COLOR }), color);
        urls.set(k, u);
      }
      return u;
    },
  };
}

const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

/** How many plants an area holds, without working out where they stand. */
export function plantCount(rec, st) {
  const list = rec && hasOwn(st.placed, rec.key) ? st.placed[rec.key] : null;
  if (Array.isArray(list) && list.length) return list.length;
  if (Array.isArray(rec && rec.arrPlants) && rec.arrPlants.length) return rec.arrPlants.length;
  return Array.isArray(list) ? 0 : areaPlants(rec);
}

function areaModel(entry, v, st, drawPlants = true) {
  const { ci, key, rec } = entry;
  const { kind, W, H } = areaDrawSize(entry, v.ground, v.workspace);
  let transform = '';
  if (kind === 'ground') {
    const s = v.ground.scale;
    const x = PLOT_PAD + rec.grid.x * s;
    const y = PLOT_PAD + rec.grid.y * s;
    const rot = Number(rec.grid.rot) || 0;
    transform = `translate(${r1(x)} ${r1(y)})${rot ? ` rotate(${rot} ${r1(W / 2)} ${r1(H / 2)})` : ''}`;
  }
  const pc = drawPlants
    ? plantCells(st, rec, ci, W, H, v.env)
    : { key, ci, total: plantCount(rec, st), free: false, grid: null, bands: [], cells: [], skipped: true };
  return { ci, key, rec, kind, W, H, transform, pc, marks: null };
}

function buildView(plan, workspace) {
  const lang = currentLang();
  const st = getPlacement();
  const brush = brushSettings();
  const env = { ...plannerEnv(lang), brush };
  const crops = env.crops;
  const addCrop = (id) => {
    if (id && !crops.has(id)) {
      const c = findCrop(id);
      if (c) crops.set(id, c);
    }
  };
  addCrop(getPlannerBrush().cropId);
  for (const id of Object.keys(getSelected())) addCrop(id);
  const order = renderOrder(plan.layout);
  const v = {
    plan, lang, env, workspace, zoom: getLayoutZoom(), brush, single: isSingleDelete(), relations: relationsVisible(),
    ground: groundGeometry(plan.layout, workspace), art: artRegistry(), areas: [],
  };
  v.custom = customStage(v);
  // a stage taken over draws no plants of the plan: their cells are not worked out
  v.areas = drawPlan(order, (entry) => plantCount(entry.rec, st)).map(({ entry, draw }) => areaModel(entry, v, st, draw && !v.custom));
  v.hiddenAreas = order.length - v.areas.length;
  return v;
}

// ---------------------------------------------------------------- templates: plants and areas

// A plant: its group at the position with its marker image (disc and drawing,
// scaled to vr; the image's box is what the pointer picks, at least 13 units
// around the plant) and the neighbour ring. Two elements and four bindings: a
// garden may have thousands of plants. The name shows in the view's tooltip
// (planting/interact-view.js).
function plantTemplate(c, v) {
  const at = `translate(${r1(c.x)} ${r1(c.y)})`;
  const ring = c.ring && v.relations ? svg`<circle class="pv-ring pv-ring-${c.ring.kind}" r=${r1(c.ring.r)}></circle>` : nothing;
  const scale = `scale(${r3(c.vr / MARKER_R)})`;
  const href = v.art.url(c.id, c.known ? c.crop : null, c.color);
  return c.known
    ? svg`<g class="pv-plant" data-crop-id=${c.id} transform=${at}><image class="pv-mark" href=${href} x="-20" y="-20" width="40"
        height="40" transform=${scale}></image>${ring}</g>`
    : svg`<g class="pv-plant pv-unknown" data-crop-id=${c.id} transform=${at}><image class="pv-mark" href=${href} x="-20"
        y="-20" width="40" height="40" transform=${scale}></image>${ring}</g>`;
}

/** The remove mark (×) of a freely placed area: one per area, moved onto the plant under the pointer. */
function removeMarkTemplate(v) {
  return svg`<g class="pv-remove" data-remove="1" visibility="hidden" role="button" aria-label=${t('remove_one', v.lang)}>
    <title>${t('remove_one', v.lang)}</title>
    <circle r="6"></circle>
    <path d="M-2.5 -2.5L2.5 2.5M2.5 -2.5L-2.5 2.5"></path>
  </g>`;
}

function gridTemplate(g, marks) {
  return svg`<g class="pv-grid" stroke=${g.outline}>
    ${g.cells.map((c) => svg`<rect class="pv-cell ${c.occupied ? 'occ' : ''} ${marks && marks.has(`${c.col}:${c.row}`) ? 'hit' : ''}"
      x=${r1(c.x)} y=${r1(c.y)} width=${r1(c.w)} height=${r1(c.h)} rx="2" fill=${c.occupied ? g.outline : 'none'}></rect>`)}
  </g>`;
}

function bandTemplate(b) {
  return svg`${b.separator ? svg`<line class="pv-band-line" x1=${r1(b.x1)} y1=${r1(b.y1)} x2=${r1(b.x2)} y2=${r1(b.y2)}></line>` : nothing}
    <text class="pv-band-label" x=${r1(b.lx)} y=${r1(b.ly)}>${b.name}</text>`;
}

function areaTemplate(a, v, back, front = nothing) {
  const pc = a.pc;
  return svg`<g class="pv-area pv-${a.kind} ${pc.free ? 'pv-free' : ''}" data-key=${a.key} data-ci=${a.ci}
      data-w=${r3(a.W)} data-h=${r3(a.H)} transform=${a.transform || nothing}>
    <rect class="pv-hit" width=${r1(a.W)} height=${r1(a.H)}></rect>
    ${back}
    ${pc.grid ? gridTemplate(pc.grid, a.marks) : nothing}
    ${pc.bands.map(bandTemplate)}
    <g class="pv-plants">${pc.cells.map((c) => plantTemplate(c, v))}</g>
    ${pc.grid ? svg`<text class="pv-grid-cap" x="5" y=${r1(Math.max(12, pc.grid.H - 6))}>${pc.grid.caption}</text>` : nothing}
    ${pc.free && pc.cells.length ? removeMarkTemplate(v) : nothing}
    ${pc.skipped ? svg`<text class="pv-skipped" x=${r1(a.W / 2)} y=${r1(a.H / 2)} text-anchor="middle">${PLANTING_TEXT.tf('too_many', { n: pc.total }, v.lang)}</text>` : nothing}
    ${AREA_LAYERS.map((slot) => runAll(layers, slot, [a, v.lang]))}
    ${front}
  </g>`;
}

// ---------------------------------------------------------------- the ground garden

function groundAreaTemplate(a, v, several) {
  const back = svg`<rect class="pv-soil" width=${r1(a.W)} height=${r1(a.H)} rx="5"></rect>`;
  const idx = a.rec.grid.idx;
  const tagW = 34 + 7 * String(idx).length;
  const front = several
    ? svg`<g class="pv-bed-tag" role="button" tabindex="0" data-action="showBedInfo" data-key=${a.key}
        aria-label=${`${t('info', v.lang)}: G${idx}`}>
        <rect x="4" y="4" width=${tagW} height="18" rx="9"></rect>
        <text x=${4 + tagW / 2} y="17" text-anchor="middle">G${idx} ℹ️</text>
      </g>`
    : nothing;
  return areaTemplate(a, v, back, front);
}

function groundTemplate(v) {
  const beds = v.areas.filter((a) => a.kind === 'ground');
  if (!beds.length || !v.ground) return nothing;
  const { lang, zoom } = v;
  const { W, H, plotW, plotL } = v.ground;
  const all = v.plan.layout.containers.filter((c) => c && c.grid);
  const several = all.length > 1;
  const plants = all.reduce((n, c) => n + areaPlants(c), 0);
  const plantable = all.reduce((n, c) => n + (Number(c.area) || 0), 0);
  const sizes = several
    ? bedSizeGroups(all).map((g) => `${g.count}× ${g.w}×${g.l} cm`).join(', ')
    : t('soil_one', lang);
  const sub = `${oneDecimal(plotW / 100)} × ${oneDecimal(plotL / 100)} m · ${sizes} · ${plants} ${t('plants_word', lang)} · 🌱 ${oneDecimal(plantable)} m²`;
  const vw = W + 2 * PLOT_PAD;
  const vh = H + 2 * PLOT_PAD;
  return html`<section class="pv-card pv-ground-card" data-card="ground">
    <header class="pv-card-head">
      <h3 class="pv-card-title">🟫 ${t('gbed_one', lang)}${several
        ? ` (${all.length} ${t('beds_word', lang)})`
        : html` <button type="button" class="pv-info" data-action="showBedInfo" data-key=${beds[0].key}
            title=${t('info', lang)} aria-label=${`${t('info', lang)}: ${t('gbed_one', lang)}`}>ℹ️</button>`}</h3>
      <p class="pv-sub">${sub}</p>
    </header>
    <div class="pv-scroll">
      <svg class="pv-svg pv-ground-svg ${v.brush ? 'brush-active' : ''}" viewBox=${`0 0 ${r1(vw)} ${r1(vh)}`}
        width=${r1(vw * zoom)} height=${r1(vh * zoom)} role="group" aria-label=${t('gbed_one', lang)}>
        <rect class="pv-plot" x=${PLOT_PAD} y=${PLOT_PAD} width=${r1(W)} height=${r1(H)} rx="14"></rect>
        ${beds.map((a) => guard([a], () => groundAreaTemplate(a, v, several)))}
      </svg>
    </div>
  </section>`;
}

// ---------------------------------------------------------------- other containers

function containerLabel(rec, lang) {
  if (rec.tkey) return `${formatMessage(LAYOUT_MESSAGES, lang, rec.tkey)} ${rec.tidx}`;
  return String(rec.type ?? '');
}

function bedCardTemplate(a, v) {
  const { lang, zoom } = v;
  const rec = a.rec;
  const raised = rec.tkey === 'raised_one';
  const m = raised ? FRAME + 2 : 3;
  const label = containerLabel(rec, lang);
  const icon = rec.designZone ? '🗺️' : raised ? '🪵' : '🟫';
  const over = !!rec._over;
  const sub = `${Math.round(rec.w)}×${Math.round(rec.l)} cm · ${areaText(rec.area)} m² · ${areaPlants(rec)} ${t('plants_word', lang)} · `
    + `${oneDecimal(rec._free)} m² ${t('free_word', lang)}${rec.manual ? ' · ✏️' : ''}${over ? ' · ⚠️' : ''}${rec._spacingIssues > 0 ? ' · ↔️' : ''}`;
  const vw = a.W + 2 * m;
  const vh = a.H + 2 * m;
  const frame = raised
    ? svg`<rect class="pv-frame" x=${-FRAME} y=${-FRAME} width=${r1(a.W + 2 * FRAME)} height=${r1(a.H + 2 * FRAME)} rx="6"></rect>`
    : nothing;
  const back = svg`<rect class="pv-soil ${rec.designZone ? 'pv-soil-zone' : ''}" width=${r1(a.W)} height=${r1(a.H)} rx=${raised ? 2 : 5}></rect>`;
  return html`<section class="pv-card pv-bed-card ${over ? 'over' : ''}" data-card=${a.key}>
    <header class="pv-card-head">
      <h3 class="pv-card-title">${icon} <span class="pv-name">${label}</span>
        <button type="button" class="pv-info" data-action="showBedInfo" data-key=${a.key} title=${t('info', lang)}
          aria-label=${`${t('info', lang)}: ${label}`}>ℹ️</button></h3>
      <p class="pv-sub ${over ? 'over' : ''}">${sub}</p>
    </header>
    <div class="pv-scroll">
      <svg class="pv-svg ${v.brush ? 'brush-active' : ''}" viewBox=${`${-m} ${-m} ${r1(vw)} ${r1(vh)}`}
        width=${r1(vw * zoom)} height=${r1(vh * zoom)} role="group" aria-label=${label}>
        ${frame}
        ${areaTemplate(a, v, back)}
      </svg>
    </div>
  </section>`;
}

// ---------------------------------------------------------------- pots

function potShape(pot, W, H) {
  const fill = potMaterial(pot.material).color;
  const cx = W / 2;
  const cy = H / 2;
  const r = Math.min(W, H) / 2;
  switch (pot.shape) {
    case 'square':
    case 'rect':
      return svg`<rect class="pv-pot-shape" width=${r1(W)} height=${r1(H)} rx="6" fill=${fill}></rect>
        <rect class="pv-pot-soil" x="4" y="4" width=${r1(W - 8)} height=${r1(H - 8)} rx="4"></rect>`;
    case 'pyramid':
      return svg`${[1, 0.66, 0.36].map((f, i) => svg`<rect class="pv-pot-shape" x=${r1((W * (1 - f)) / 2)} y=${r1((H * (1 - f)) / 2)}
        width=${r1(W * f)} height=${r1(H * f)} rx="3" fill=${fill} fill-opacity=${[0.55, 0.75, 0.95][i]}></rect>`)}`;
    case 'hex':
      return svg`<polygon class="pv-pot-shape" points=${hexPoints(cx, cy, r)} fill=${fill}></polygon>
        <polygon class="pv-pot-soil" points=${hexPoints(cx, cy, r - 4)}></polygon>`;
    case 'spiral':
      return svg`<circle class="pv-pot-shape" cx=${r1(cx)} cy=${r1(cy)} r=${r1(r)} fill=${fill}></circle>
        <circle class="pv-pot-soil" cx=${r1(cx)} cy=${r1(cy)} r=${r1(r - 4)}></circle>
        <polyline class="pv-spiral" points=${spiralPoints(cx, cy, r - 4)}></polyline>`;
    case 'hanging':
      return svg`<line class="pv-hanger" x1=${r1(cx)} y1="-14" x2=${r1(cx - r * 0.72)} y2=${r1(cy - r * 0.7)}></line>
        <line class="pv-hanger" x1=${r1(cx)} y1="-14" x2=${r1(cx + r * 0.72)} y2=${r1(cy - r * 0.7)}></line>
        <circle class="pv-pot-shape" cx=${r1(cx)} cy=${r1(cy)} r=${r1(r)} fill=${fill}></circle>
        <circle class="pv-pot-soil" cx=${r1(cx)} cy=${r1(cy)} r=${r1(r - 4)}></circle>`;
    default:
      return svg`<circle class="pv-pot-shape" cx=${r1(cx)} cy=${r1(cy)} r=${r1(r)} fill=${fill}></circle>
        <circle class="pv-pot-soil" cx=${r1(cx)} cy=${r1(cy)} r=${r1(r - 4)}></circle>`;
  }
}

function potDims(p) {
  const h = Math.round(Number(p.h) || 0);
  if (p.shape === 'rect') return `${Math.round(p.w)}×${Math.round(p.l)}×${h} cm`;
  if (p.shape === 'square' || p.shape === 'pyramid') return `${Math.round(p.a)}×${Math.round(p.a)}×${h} cm`;
  return `⌀${Math.round(p.d)}×${h} cm`;
}

function potCardTemplate(a, v) {
  const { lang, zoom } = v;
  const rec = a.rec;
  const p = rec.pot;
  const over = !!rec.over;
  const top = p.shape === 'hanging' ? 18 : 3;
  const m = 3;
  const vw = a.W + 2 * m;
  const vh = a.H + top + m;
  const dry = potMaterial(p.material).dry >= FAST_DRYING ? ` · 💧 ${t('dry_hint', lang)}` : '';
  const sub = `${shapeName(p.shape, lang)}, ${matName(p.material, lang)}, ${potDims(p)}`
    + `${rec.manual ? ' · ✏️' : ''}${over ? ' ⚠️' : ''}${rec.spacingIssues > 0 ? ' ↔️' : ''}${dry}`;
  const crops = (rec.crops || []).filter((c) => c && c.crop && c.count > 0);
  const label = `${t('pot_label', lang)} ${rec.num}`;
  return html`<figure class="pv-pot ${over ? 'over' : ''}" data-card=${a.key}>
    <figcaption class="pv-pot-head">${label}
      <button type="button" class="pv-info" data-action="showBedInfo" data-key=${a.key} title=${t('info', lang)}
        aria-label=${`${t('info', lang)}: ${label}`}>ℹ️</button></figcaption>
    <svg class="pv-svg pv-pot-svg ${v.brush ? 'brush-active' : ''}" viewBox=${`${-m} ${-top} ${r1(vw)} ${r1(vh)}`}
      width=${r1(vw * zoom)} height=${r1(vh * zoom)} role="group" aria-label=${label}>
      ${areaTemplate(a, v, potShape(p, a.W, a.H))}
    </svg>
    <p class="pv-pot-sub ${over ? 'over' : ''}">${sub}</p>
    <p class="pv-pot-crops">${crops.length
      ? crops.map((c) => `${c.count}× ${cropNameRaw(c.crop, lang)}`).join(', ')
      : t('pot_empty', lang)}</p>
  </figure>`;
}

function potsTemplate(v) {
  const pots = v.areas.filter((a) => a.kind === 'pot');
  if (!pots.length) return nothing;
  return html`<section class="pv-pots">
    <h3 class="pv-pots-title">${t('pots_title', v.lang)}</h3>
    <div class="pv-pot-list">${pots.map((a) => guard([a], () => potCardTemplate(a, v)))}</div>
    <p class="hint pv-pots-hint">${t('pots_hint', v.lang)}</p>
  </section>`;
}

// ---------------------------------------------------------------- the panel

function boldText(text) {
  const m = /^(.*?)<b>(.*?)<\/b>(.*)$/s.exec(String(text));
  return m ? html`${m[1]}<b>${m[2]}</b>${m[3]}` : text;
}

function figuresTemplate(v) {
  const f = summaryFigures(v.plan);
  const items = [
    [oneDecimal(f.area), 'stat_area'], [f.beds, 'stat_beds'], [f.pots, 'stat_pots'],
    [f.plants, 'stat_plants'], [f.kinds, 'stat_kinds'],
  ];
  return html`<div class="pv-figures">${items.map(([n, k]) => html`<div class="pv-fig" data-fig=${k}><b>${n}</b><span>${t(k, v.lang)}</span></div>`)}</div>`;
}

function paletteTemplate(v) {
  const rows = cropSummaryRows(v.plan.layout, (c) => cropNameRaw(c, v.lang), v.lang);
  if (!rows.length) return nothing;
  const brush = getPlannerBrush();
  return html`<div class="pv-palette">
    <span class="pv-palette-label" title=${t('place_palette', v.lang)}>🌱 ${t('placed_label', v.lang)}:</span>
    ${rows.map((r) => html`<button type="button" class="pv-chip crop-chip ${brush.mode === 'plant' && brush.cropId === r.id ? 'on' : ''}"
      data-palette=${r.id} data-crop-id=${r.id} data-count=${r.count} title=${`${r.count}× ${r.name}`}>${cropSvgTemplate(r.crop, 20)}
      <b>${r.count}×</b> ${r.name}</button>`)}
  </div>`;
}

function controlsTemplate(v) {
  const { lang, zoom } = v;
  return html`<div class="pv-controls">
    <p class="pv-move-hint">${boldText(t('move_hint', lang))}</p>
    <button type="button" class="pv-btn" data-action="resetPositions">${t('reset_arrange', lang)}</button>
    <div class="pv-zoom" role="group" aria-label=${t('zoom_label', lang)}>
      <span class="pv-zoom-label">🔍 ${t('zoom_label', lang)}</span>
      <button type="button" class="pv-zoom-btn" data-action="zoomLayout" data-d="-1" ?disabled=${zoom <= ZOOM_MIN}
        aria-label=${t('zoom_out', lang)} title=${t('zoom_out', lang)}>−</button>
      <output class="pv-zoom-val" id="layoutZoomValue">${Math.round(zoom * 100)} %</output>
      <button type="button" class="pv-zoom-btn" data-action="zoomLayout" data-d="1" ?disabled=${zoom >= ZOOM_MAX}
        aria-label=${t('zoom_in', lang)} title=${t('zoom_in', lang)}>+</button>
      <button type="button" class="pv-zoom-btn" data-action="zoomLayout" data-d="0"
        aria-label=${t('zoom_reset', lang)} title=${t('zoom_reset', lang)}>↺</button>
    </div>
  </div>`;
}

function noteTemplate(v) {
  const note = v.plan.layout.groundNote;
  if (!note) return nothing;
  const text = String(note).startsWith('📐') ? String(note) : `📐 ${note}`;
  return html`<p class="pv-note ${String(note).includes('⚠️') ? 'warn' : ''}">${text}</p>`;
}

// Wanted plants that found no room: the wish stays, the plan says what is missing.
function shortfallTemplate(v) {
  const rows = plantShortfall(v.plan.layout, v.plan.inp);
  if (!rows.length) return nothing;
  return rows.map((r) => html`<p class="pv-note warn" data-short=${r.id}>⚠️ ${formatMessage(LAYOUT_MESSAGES, v.lang, 'noRoom', {
    crop: cropNameRaw(r.crop, v.lang), n: r.n,
  })}</p>`);
}

function defsTemplate() {
  return html`<svg class="pv-defs" width="0" height="0" aria-hidden="true" focusable="false"><defs>
    <linearGradient id="pv-soil-grad" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ad8a61"></stop><stop offset="1" stop-color="#9a7750"></stop>
    </linearGradient>
    <linearGradient id="pv-wood-grad" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#c99559"></stop><stop offset="1" stop-color="#a06b3b"></stop>
    </linearGradient>
  </defs></svg>`;
}

function panelTemplate(v) {
  const lang = v.lang;
  const others = v.areas.filter((a) => a.kind === 'bed');
  const custom = v.custom;
  const stage = custom ? html`<div class="pv-stage pv-stage-custom">${custom}</div>` : html`<div class="pv-stage ${v.brush ? 'brush-active' : ''} ${v.single ? 'single-delete' : ''}">
    ${groundTemplate(v)}
    ${others.length ? html`<div class="pv-beds">${others.map((a) => guard([a], () => bedCardTemplate(a, v)))}</div>` : nothing}
    ${potsTemplate(v)}
    ${v.hiddenAreas > 0 ? html`<p class="hint pv-hidden">${PLANTING_TEXT.tf('more_areas', { n: v.hiddenAreas }, lang)}</p>` : nothing}
  </div>`;
  return html`<div class="pv ${v.workspace ? 'pv-workspace' : ''} ${v.zoom > 1 ? 'pv-zoomed' : ''}">
    ${defsTemplate()}
    ${figuresTemplate(v)}
    ${paletteTemplate(v)}
    ${controlsTemplate(v)}
    ${v.workspace ? workspaceToolbarTemplate(lang) : nothing}
    ${runAll(sections, 'status', [v.plan, lang])}
    ${noteTemplate(v)}
    ${shortfallTemplate(v)}
    ${runAll(sections, 'conflicts', [v.plan, lang])}
    ${v.workspace ? workspaceLabelTemplate(lang) : nothing}
    ${stage}
  </div>`;
}

function draw() {
  const host = document.getElementById('layoutOut');
  if (!host || !view) return;
  render(panelTemplate(view), host);
}

/** Draws the whole panel from a plan (null: empties it). */
export function renderPlantingView(plan, { workspace = true } = {}) {
  const host = document.getElementById('layoutOut');
  if (!host) return false;
  if (!plan || !plan.layout) {
    view = null;
    render(nothing, host);
    return false;
  }
  view = buildView(plan, workspace);
  draw();
  plantingViewDrawn.run(plan);
  return true;
}

/** Draws the current plan again (brush, zoom, positions or deletion mode changed). */
export function redrawView() {
  if (!lastPlan) return false;
  return renderPlantingView(lastPlan, { workspace: view ? view.workspace : true });
}

/**
 * Draws one area again from the placement state (its plants and grid) and leaves
 * every other area as it is. `marks`: a Set of "gx:gy" cells to show as visited.
 */
export function redrawArea(ci, marks = null) {
  if (!view) return false;
  const a = view.areas[ci];
  if (!a) return false;
  const pc = plantCells(getPlacement(), a.rec, ci, a.W, a.H, view.env);
  view.areas[ci] = { ...a, pc, marks };
  draw();
  return true;
}

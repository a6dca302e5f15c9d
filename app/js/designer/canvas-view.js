// The 2D canvas of the garden plan (#dzSvg): the plot, the metre grid (one
// path, so a 10 km plot draws at once), the zones with their captions, plants
// and paths, the objects with their art, and the selection decorations. Every
// label, name and crop id is bound as data, never written into markup.
//
// Markup the pointer controller relies on: zone groups carry data-zone-id,
// object groups data-object-id; handles carry data-role (badge, node, rotate,
// resize, path-hit) and data-edge (nw … w) or data-index.

import { html, svg, nothing, render } from '../../vendor/lit-html/lit-html.js';
import { findCrop, cropColor, cropSvg, catalogueVersion } from '../catalogue/index.js';
import { artDataUrl } from './art.js';
import {
  DZ_META, DECOR, UNKNOWN_DECOR_ICON, PLANT_TYPES, L_SHAPE_POINTS, FREE_SHAPE_POINTS, dzArea, fmtM, decorDims,
  decorHasRectFootprint, pathUnitPoints, dzScale,
} from './model.js';
import { plantGrid } from './transform.js';
import { shownZones, shownObjects } from './layers.js';

export const EDGES = Object.freeze(['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w']);
const EDGE_POS = Object.freeze({ nw: [0, 0], n: [0.5, 0], ne: [1, 0], e: [1, 0.5], se: [1, 1], s: [0.5, 1], sw: [0, 1], w: [0, 0.5] });
const EDGE_CURSOR = Object.freeze({ nw: 'nwse-resize', se: 'nwse-resize', ne: 'nesw-resize', sw: 'nesw-resize', n: 'ns-resize', s: 'ns-resize', e: 'ew-resize', w: 'ew-resize' });

const r1 = (v) => Math.round(v * 10) / 10;
const metaOf = (type) => DZ_META[type] || DZ_META.grass;

/** The canvas geometry of a site at a zoom: scale, plot in pixels, displayed size. */
export function canvasGeometry(site) {
  const S = dzScale(site.designPlot);
  const PW = site.designPlot.w * S;
  const PL = site.designPlot.l * S;
  const zoom = site.designZoom || 1;
  return { S, PW, PL, width: Math.max(1, Math.round((PW + 2) * zoom)), height: Math.max(1, Math.round((PL + 2) * zoom)) };
}

/** Unit points in the pixel box, as an SVG points list. */
export function boxPoints(points, bx, by, bw, bh) {
  return points.map((p) => `${r1(bx + p[0] * bw)},${r1(by + p[1] * bh)}`).join(' ');
}

/** The outline of a path zone as SVG path data (polyline or arc) in its pixel box. */
export function pathData(zone, bx, by, bw, bh) {
  if (zone.pathForm === 'arc') {
    return `M ${r1(bx + 0.12 * bw)} ${r1(by + 0.82 * bh)} A ${r1(0.38 * bw)} ${r1(0.74 * bh)} 0 0 1 ${r1(bx + 0.88 * bw)} ${r1(by + 0.82 * bh)}`;
  }
  const pts = pathUnitPoints(zone);
  return pts.map((p, i) => `${i ? 'L' : 'M'} ${r1(bx + p[0] * bw)} ${r1(by + p[1] * bh)}`).join(' ');
}

const zoneBox = (z, S) => ({ bx: z.x * S, by: z.y * S, bw: z.w * S, bh: z.l * S });

/** The outline of one zone (a template; hooks of later features draw with it too). */
export function dzShapeSvg(z, S) {
  const { bx, by, bw, bh } = zoneBox(z, S);
  const m = metaOf(z.type);
  switch (z.shape) {
    case 'circle':
      return svg`<ellipse class="dz-outline" cx=${r1(bx + bw / 2)} cy=${r1(by + bh / 2)} rx=${r1(bw / 2)} ry=${r1(bh / 2)} fill=${m.fill} stroke=${m.stroke} stroke-width="2"></ellipse>`;
    case 'triangle':
      return svg`<polygon class="dz-outline" points=${boxPoints([[0.5, 0], [1, 1], [0, 1]], bx, by, bw, bh)} fill=${m.fill} stroke=${m.stroke} stroke-width="2"></polygon>`;
    case 'L':
      return svg`<polygon class="dz-outline" points=${boxPoints(L_SHAPE_POINTS, bx, by, bw, bh)} fill=${m.fill} stroke=${m.stroke} stroke-width="2"></polygon>`;
    case 'free':
      return svg`<polygon class="dz-outline" points=${boxPoints(Array.isArray(z.points) && z.points.length >= 3 ? z.points : FREE_SHAPE_POINTS, bx, by, bw, bh)} fill=${m.fill} stroke=${m.stroke} stroke-width="2"></polygon>`;
    default:
      return svg`<rect class="dz-outline" x=${r1(bx)} y=${r1(by)} width=${r1(bw)} height=${r1(bh)} rx="4" fill=${m.fill} stroke=${m.stroke} stroke-width="2"></rect>`;
  }
}

function pathSvg(z, S) {
  const { bx, by, bw, bh } = zoneBox(z, S);
  const d = pathData(z, bx, by, bw, bh);
  const sw = Math.max(4, (z.pathWidth || 0.55) * S);
  return svg`<path class="dz-path-hit" data-role="path-hit" d=${d} fill="none" stroke="transparent" stroke-width=${r1(Math.max(18, sw + 14))} stroke-linecap="round" stroke-linejoin="round"></path>
    <path class="dz-path-body" pointer-events="none" d=${d} fill="none" stroke="#e4d7bd" stroke-width=${r1(sw)} stroke-linecap="round" stroke-linejoin="round"></path>
    <path class="dz-path-line" pointer-events="none" d=${d} fill="none" stroke="#c2a878" stroke-width="1.4" opacity="0.75" stroke-linecap="round" stroke-linejoin="round"></path>`;
}

// Each crop's drawing as one image, made once per catalogue version.
const artCache = new Map();
let artVersion = null;
function artOf(id) {
  const v = catalogueVersion();
  if (v !== artVersion) {
    artCache.clear();
    artVersion = v;
  }
  if (!artCache.has(id)) artCache.set(id, artDataUrl(cropSvg(findCrop(id) || { id }, 24).shapes));
  return artCache.get(id);
}

function zonePlants(z, S, contents) {
  const { bx, by, bw, bh } = zoneBox(z, S);
  const grid = plantGrid(contents, bw, bh);
  if (!grid.items.length) return nothing;
  const r = grid.r;
  const size = r1(1.7 * r);
  return svg`<g class="dz-plants" pointer-events="none">${grid.items.map((p) => {
    const crop = findCrop(p.id);
    const cx = r1(bx + p.cx);
    const cy = r1(by + p.cy);
    return svg`<circle cx=${cx} cy=${cy} r=${r1(r)} fill=${cropColor(crop)} opacity="0.25"></circle><image href=${artOf(p.id)} x=${r1(cx - 0.85 * r)} y=${r1(cy - 0.85 * r)} width=${size} height=${size}></image>`;
  })}</g>`;
}

function zoneCaption(z, S, plants) {
  const { bx, by, bw, bh } = zoneBox(z, S);
  const m = metaOf(z.type);
  const label = typeof z.label === 'string' && z.label ? `${z.label} · ` : '';
  const area = `${fmtM(dzArea(z))} m²`;
  if (plants) {
    return svg`<text class="dz-caption" x=${r1(bx + 3)} y=${r1(by + 11)} font-size="9" pointer-events="none">${m.icon} ${label}${area}</text>`;
  }
  return svg`<text class="dz-icon" x=${r1(bx + bw / 2)} y=${r1(by + bh / 2)} font-size="13" text-anchor="middle" pointer-events="none">${m.icon}</text>
    <text class="dz-caption" x=${r1(bx + bw / 2)} y=${r1(by + bh / 2 + 12)} font-size="9" text-anchor="middle" pointer-events="none">${label}${area}</text>`;
}

function zoneSelection(z, S) {
  const { bx, by, bw, bh } = zoneBox(z, S);
  const top = [bx + bw / 2, by];
  const nodes = [];
  if (z.shape === 'free' && Array.isArray(z.points)) {
    z.points.forEach((p, i) => nodes.push(svg`<circle class="dz-node" data-role="node" data-node="points" data-index=${i} cx=${r1(bx + p[0] * bw)} cy=${r1(by + p[1] * bh)} r="5.5" fill="#fff" stroke="#2c5e34" stroke-width="1.5"></circle>`));
  }
  if (z.type === 'path' && z.pathForm === 'custom' && Array.isArray(z.pathPoints)) {
    z.pathPoints.forEach((p, i) => nodes.push(svg`<circle class="dz-node" data-role="node" data-node="pathPoints" data-index=${i} cx=${r1(bx + p[0] * bw)} cy=${r1(by + p[1] * bh)} r="5.5" fill="#fff" stroke="#7e6b45" stroke-width="1.5"></circle>`));
  }
  return svg`<g class="dz-sel">
    <line x1=${r1(top[0])} y1=${r1(top[1])} x2=${r1(top[0])} y2=${r1(top[1] - 16)} stroke="#2c5e34" stroke-width="1.5"></line>
    <circle class="dz-rotate" data-role="rotate" cx=${r1(top[0])} cy=${r1(top[1] - 16)} r="6" fill="#fff" stroke="#2c5e34" stroke-width="1.5"></circle>
    ${nodes}
    <g class="dz-badge" data-role="badge"><circle cx=${r1(bx)} cy=${r1(by)} r="7.5" fill="#fff" stroke="#c0392b" stroke-width="1.5"></circle><text x=${r1(bx)} y=${r1(by + 3.5)} font-size="11" text-anchor="middle" fill="#c0392b">×</text></g>
  </g>`;
}

/** The rotation of a zone's group, about its box centre. */
export function zoneTransform(z, S) {
  return `rotate(${z.rot || 0} ${r1((z.x + z.w / 2) * S)} ${r1((z.y + z.l / 2) * S)})`;
}

function zoneTemplate(z, S, selected, contents) {
  const plants = PLANT_TYPES.includes(z.type);
  return svg`<g class="dz-zone ${selected ? 'dz-selected' : ''}" data-zone-id=${z.id} data-type=${z.type} transform=${zoneTransform(z, S)}>
    ${z.type === 'path' ? pathSvg(z, S) : dzShapeSvg(z, S)}
    ${plants ? zonePlants(z, S, contents) : nothing}
    ${zoneCaption(z, S, plants)}
    ${selected ? zoneSelection(z, S) : nothing}
  </g>`;
}

// ---------------------------------------------------------------- objects

const TABLE_ART = svg`<rect x="3" y="9" width="3" height="6" rx="1" fill="#b08654"></rect><rect x="18" y="9" width="3" height="6" rx="1" fill="#b08654"></rect>
  <rect x="9" y="2" width="6" height="3" rx="1" fill="#b08654"></rect><rect x="9" y="19" width="6" height="3" rx="1" fill="#b08654"></rect>
  <rect x="7" y="7" width="10" height="10" rx="2" fill="#d2a56c" stroke="#8a6238" stroke-width="1"></rect>`;
const GRILL_ART = svg`<circle cx="12" cy="12" r="8.5" fill="#4a4a4a" stroke="#222" stroke-width="1"></circle>
  <line x1="6.5" y1="9" x2="17.5" y2="9" stroke="#bbb" stroke-width="1"></line><line x1="5" y1="12" x2="19" y2="12" stroke="#bbb" stroke-width="1"></line><line x1="6.5" y1="15" x2="17.5" y2="15" stroke="#bbb" stroke-width="1"></line>
  <path d="M12 6 C10 9 11 10 12 11 C13 10 14 9 12 6 Z" fill="#f39c34"></path>`;
const WELL_ART = svg`<circle cx="12" cy="13" r="9" fill="#a7a39a" stroke="#6d6a63" stroke-width="1.5"></circle><circle cx="12" cy="13" r="5.5" fill="#6fb6d6"></circle>
  <path d="M4 13 Q12 -1 20 13" fill="none" stroke="#6b4f2a" stroke-width="1.6"></path><line x1="12" y1="6" x2="15" y2="6" stroke="#6b4f2a" stroke-width="1.4"></line>`;
const ROUND_ART = Object.freeze({ table: TABLE_ART, grill: GRILL_ART, well: WELL_ART });

function objectBody(o, S) {
  const { w, l } = decorDims(o);
  const W = w * S;
  const L = l * S;
  const icon = Object.hasOwn(DECOR, o.kind) ? DECOR[o.kind].icon : UNKNOWN_DECOR_ICON;
  if (o.kind === 'pergola') {
    return svg`<rect x=${r1(-W / 2)} y=${r1(-L / 2)} width=${r1(W)} height=${r1(L)} rx="4" fill="#00000008" stroke="#9a7b50" stroke-width="2"></rect>
      ${[1, 2].map((k) => svg`<line x1=${r1(-W / 2 + (k * W) / 3)} y1=${r1(-L / 2)} x2=${r1(-W / 2 + (k * W) / 3)} y2=${r1(L / 2)} stroke="#bd9a62" stroke-width="1.2"></line>
        <line x1=${r1(-W / 2)} y1=${r1(-L / 2 + (k * L) / 3)} x2=${r1(W / 2)} y2=${r1(-L / 2 + (k * L) / 3)} stroke="#bd9a62" stroke-width="1.2"></line>`)}
      ${[[-1, -1], [1, -1], [1, 1], [-1, 1]].map(([sx, sy]) => svg`<circle cx=${r1((sx * W) / 2)} cy=${r1((sy * L) / 2)} r="2" fill="#7a5e38"></circle>`)}`;
  }
  if (decorHasRectFootprint(o.kind)) {
    return svg`<rect x=${r1(-W / 2)} y=${r1(-L / 2)} width=${r1(W)} height=${r1(L)} rx="4" fill="#ffffff55" stroke="#7d6b57" stroke-width="1.6"></rect>
      <text x="0" y="0" dominant-baseline="central" text-anchor="middle" font-size=${r1(Math.max(12, 0.34 * Math.min(W, L)))}>${icon}</text>`;
  }
  const D = Math.max(16, w * S);
  const art = Object.hasOwn(ROUND_ART, o.kind) ? ROUND_ART[o.kind] : null;
  return svg`<circle cx="0" cy="0" r=${r1(D / 2)} fill="#ffffff66" stroke="#00000022"></circle>
    ${art ? svg`<g transform=${`translate(${r1(-D / 2)} ${r1(-D / 2)}) scale(${D / 24})`}>${art}</g>`
    : svg`<text x="0" y="0" dominant-baseline="central" text-anchor="middle" font-size=${r1(0.85 * D)}>${icon}</text>`}`;
}

/** The drawn footprint of an object in pixels (a round object's is its circle's square). */
export function objectFootprint(o, S) {
  const { w, l } = decorDims(o);
  if (decorHasRectFootprint(o.kind)) return { W: w * S, L: l * S };
  const D = Math.max(16, w * S);
  return { W: D, L: D };
}

function objectSelection(o, S) {
  const { W, L } = objectFootprint(o, S);
  return svg`<g class="dz-sel">
    ${EDGES.map((e) => svg`<rect class="dz-handle" data-role="resize" data-edge=${e} x=${r1(-W / 2 + EDGE_POS[e][0] * W - 5.5)} y=${r1(-L / 2 + EDGE_POS[e][1] * L - 5.5)} width="11" height="11" rx="2.2" fill="#fff" stroke="#2c5e34" stroke-width="1.4" style=${`cursor:${EDGE_CURSOR[e]}`}></rect>`)}
    <line x1="0" y1=${r1(-L / 2)} x2="0" y2=${r1(-L / 2 - 26)} stroke="#2c5e34" stroke-width="1.5"></line>
    <circle class="dz-rotate" data-role="rotate" cx="0" cy=${r1(-L / 2 - 26)} r="6" fill="#fff" stroke="#2c5e34" stroke-width="1.5"></circle>
    <g class="dz-badge" data-role="badge"><circle cx=${r1(-W / 2 - 7)} cy=${r1(-L / 2 - 7)} r="7" fill="#fff" stroke="#c0392b" stroke-width="1.5"></circle><text x=${r1(-W / 2 - 7)} y=${r1(-L / 2 - 3.5)} font-size="11" text-anchor="middle" fill="#c0392b">×</text></g>
  </g>`;
}

export function objectTransform(o, S) {
  return `translate(${r1(o.x * S)} ${r1(o.y * S)}) rotate(${o.rot || 0})`;
}

/** One object (a template; hooks of later features draw with it too). */
export function renderDecor2D(o, S, selected = false) {
  const { L } = objectFootprint(o, S);
  return svg`<g class="dz-object ${selected ? 'dz-selected' : ''}" data-object-id=${o.id} data-kind=${o.kind} transform=${objectTransform(o, S)}>
    <g class="dz-body">${objectBody(o, S)}</g>
    ${typeof o.label === 'string' && o.label ? svg`<text class="dz-obj-label" x="0" y=${r1(-L / 2 - 10)} text-anchor="middle" font-size="11" font-weight="700" fill="#354d35" pointer-events="none">${o.label}</text>` : nothing}
    ${selected ? objectSelection(o, S) : nothing}
  </g>`;
}

// ---------------------------------------------------------------- the canvas

/** The metre grid as one path: lines every metre from 0 to the plot size inclusive. */
export function gridPath(plot, S) {
  const W = plot.w * S;
  const L = plot.l * S;
  const parts = [];
  // a plot beyond 2,000 lines a side keeps every 10th line
  const step = Math.max(plot.w, plot.l) > 2000 ? 10 : 1;
  for (let i = 0; i <= plot.w; i += step) parts.push(`M${r1(i * S)} 0V${r1(L)}`);
  for (let j = 0; j <= plot.l; j += step) parts.push(`M0 ${r1(j * S)}H${r1(W)}`);
  return parts.join('');
}

/** The whole canvas of a site: {site, session, contentsOf(zoneId)}. */
export function canvasTemplate({ site, session, contentsOf, label = '' }) {
  const g = canvasGeometry(site);
  const { S } = g;
  const contents = new Map();
  for (const z of site.designZones) if (PLANT_TYPES.includes(z.type)) contents.set(z.id, contentsOf(z.id));
  return html`<svg id="dzSvg" class="dz-svg" xmlns="http://www.w3.org/2000/svg" viewBox=${`-1 -1 ${r1(g.PW + 2)} ${r1(g.PL + 2)}`}
      width=${g.width} height=${g.height} style=${`width:${g.width}px;height:${g.height}px;min-width:${g.width}px;min-height:${g.height}px`}
      data-scale=${S} role="img" tabindex="0" aria-label=${label}>
    <rect class="dz-plot" x="0" y="0" width=${r1(g.PW)} height=${r1(g.PL)} fill="#f3efe2" stroke="#b9a986" stroke-width="2"></rect>
    <path class="dz-grid" d=${gridPath(site.designPlot, S)} stroke="#0000001a" stroke-width="1" fill="none" pointer-events="none"></path>
    ${shownZones(site.designZones).map((z) => zoneTemplate(z, S, z.id === session.dzSel, contents.get(z.id)))}
    ${shownObjects(site.designObjects).map((o) => renderDecor2D(o, S, o.id === session.dzoSel))}
    <g id="dzHandles"></g>
  </svg>`;
}

/** The selected zone's eight resize handles, drawn into #dzHandles (the frame after a redraw). */
export function drawZoneHandles(svgEl, zone, S) {
  const layer = svgEl?.querySelector('#dzHandles');
  if (!layer) return;
  if (!zone) {
    render(nothing, layer);
    return;
  }
  const { bx, by, bw, bh } = zoneBox(zone, S);
  const stroke = metaOf(zone.type).stroke;
  render(svg`<g class="dz-zone-handles" data-zone-handles=${zone.id} transform=${zoneTransform(zone, S)}>${EDGES.map((e) => svg`<rect class="dz-handle" data-role="resize" data-edge=${e} x=${r1(bx + EDGE_POS[e][0] * bw - 5.5)} y=${r1(by + EDGE_POS[e][1] * bh - 5.5)} width="11" height="11" rx="2.2" fill="#fff" stroke=${stroke} stroke-width="1.4" style=${`cursor:${EDGE_CURSOR[e]}`}></rect>`)}</g>`, layer);
}


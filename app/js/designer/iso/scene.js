// The 3D view's scene: the site plan projected isometrically into one SVG
// drawing, as plain records (no DOM). buildIsoScene(plan, crops, view) returns
//
//   { S, T, ox, oy, W, L, hMax, svgW, svgH, width, height, defs, items, groups, gridLines }
//
// where `defs` lists the gradients and the soft-shadow filter and `items` the
// shapes in painting order (later ones cover earlier ones). A shape is
// { k: 'path' | 'circle' | 'ellipse' | 'rect' | 'text', role, ...geometry,
// fill, stroke, sw, op, filter, cap, join, dash }; the view draws each with
// its own lit-html template, so a label is always bound as text. `groups` holds
// the same shapes by what they draw ({id, items}: the scene, the grid, each zone
// and object, the marks).
//
// World coordinates are metres on the plot: x to the right, y towards the
// viewer's front (the plot's y downwards), z up. Angles are degrees, turning
// as on the 2D plan. Many small parts of one thing (grass blades, specks,
// the plants of a zone) are merged into one path per paint, which keeps a
// large plan at a few thousand shapes.

import { parseNumber } from '../../core/numbers.js';
import {
  DZ_META, FREE_SHAPE_POINTS, decorDims, normalizeDesignState, pathUnitPoints,
} from '../model.js';

export const ISO_ZOOM_MIN = 0.65;
export const ISO_ZOOM_MAX = 1.7;
export const ISO_ZOOM_STEP = 0.15;
export const MAX_PLANT_GLYPHS = 42;
export const MAX_ZONE_TREES = 9;
export const DEFAULT_VIEW = Object.freeze({ zoom: 1, labels: true, plants: true, grid: false });

const MARGIN = 62;
const FLAT_TYPES = new Set(['path', 'water', 'grass', 'stones', 'trees']);
// "kamn" as well: the adjective (kamnita, kamniti) does not contain "kamen".
const STONE_WORDS = ['kamen', 'kamn', 'stone', 'gravel', 'prodn', 'tlakov'];
const FRUIT_WORDS = ['jabl', 'apple', 'hru', 'pear', 'sliv', 'plum', 'cherr', 'češ', 'fruit', 'sadn'];
const OLIVE_WORDS = ['oljk', 'olive'];

const finite = Number.isFinite;
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
const n0 = (v) => {
  const n = parseNumber(v);
  return finite(n) ? n : 0;
};
const r1 = (v) => Math.round(v * 10) / 10;

// ---------------------------------------------------------------- colours

/** A #rgb or #rrggbb colour with n subtracted from each channel (clamped); a negative n brightens. */
export function darken(hex, n) {
  let s = typeof hex === 'string' ? hex.trim().replace(/^#/, '') : '';
  if (/^[0-9a-f]{3}$/i.test(s)) s = s.split('').map((c) => c + c).join('');
  if (!/^[0-9a-f]{6}$/i.test(s)) return typeof hex === 'string' ? hex : '#000000';
  const out = [0, 2, 4].map((i) => clamp(parseInt(s.slice(i, i + 2), 16) - n, 0, 255).toString(16).padStart(2, '0'));
  return `#${out.join('')}`;
}
export const brighten = (hex, n) => darken(hex, -n);

const HEX = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;
const colorOr = (v, fallback) => (typeof v === 'string' && HEX.test(v) ? v : fallback);

// ---------------------------------------------------------------- paints and gradients

const lin = (id, stops, dir = 'diag') => ({
  id, type: 'linear', ...(dir === 'vert' ? { x1: 0, y1: 0, x2: 0, y2: 1 } : { x1: 0, y1: 0, x2: 1, y2: 1 }), stops,
});

export const ISO_GRADIENTS = Object.freeze([
  lin('sky', [[0, '#dceef4'], [1, '#f9faf5']], 'vert'),
  lin('terrain', [[0, '#b8d99b'], [0.5, '#9fcf7e'], [1, '#86be67']]),
  lin('grass', [[0, '#bde6a3'], [1, '#86be64']], 'vert'),
  lin('soil', [[0, '#966846'], [0.48, '#805334'], [1, '#633a25']]),
  lin('raisedSoil', [[0, '#8a5a3a'], [0.5, '#704329'], [1, '#55311f']]),
  lin('water', [[0, '#b9e6f1'], [0.5, '#72bfda'], [1, '#4c9ec2']]),
  lin('stone', [[0, '#d9d8d0'], [1, '#aaa9a2']]),
  lin('path', [[0, '#ead9b8'], [1, '#d3b98a']], 'vert'),
  lin('stonePath', [[0, '#e2ded3'], [1, '#b9b3a5']], 'vert'),
  lin('wall', [[0, '#f3dfc7'], [1, '#d9ae8d']], 'vert'),
  lin('roofLight', [[0, '#e88163'], [1, '#ad4539']]),
  lin('roofDark', [[0, '#ad4037'], [1, '#762f2d']]),
  lin('glass', [[0, '#e4f6f4'], [1, '#a9d8d4']], 'vert'),
  lin('glassRoof', [[0, '#f1fbfa'], [1, '#bfe3df']]),
  lin('trunk', [[0, '#8a6446'], [1, '#5e3f2a']]),
  lin('woodLight', [[0, '#d9ad74'], [1, '#b8874f']]),
  lin('woodDark', [[0, '#7c5434'], [1, '#553620']]),
].map((g) => Object.freeze(g)));

/** The soft shadow: a Gaussian blur of deviation 2 over a region 30 % larger on every side. */
export const SOFT_SHADOW = Object.freeze({ id: 'soft', std: 2, x: -0.3, y: -0.3, w: 1.6, h: 1.6 });

export const GRADIENT_PREFIX = 'iso-';
const grad = (id) => `url(#${GRADIENT_PREFIX}${id})`;
const SHADOW_FILTER = `url(#${GRADIENT_PREFIX}${SOFT_SHADOW.id})`;

/** Top, side 1, side 2 and outline of a zone type's prism. */
export function zonePaint(type) {
  switch (type) {
    case 'veg': return { top: grad('soil'), side1: '#976744', side2: '#76472d', stroke: '#68412a' };
    case 'raised': return { top: grad('raisedSoil'), side1: '#a46b38', side2: '#7b4725', stroke: '#653920' };
    case 'grass': return { top: grad('grass'), side1: '#91bc6e', side2: '#70a959', stroke: '#60924b' };
    case 'trees': return { top: grad('grass'), side1: '#88b768', side2: '#6c9d55', stroke: '#598849' };
    case 'stones': return { top: grad('stone'), side1: '#aaa99f', side2: '#8e8e87', stroke: '#777' };
    default: {
      const m = Object.hasOwn(DZ_META, type) ? DZ_META[type] : { fill: '#d9d9d9', stroke: '#888' };
      return { top: m.fill, side1: darken(m.fill, 20), side2: darken(m.fill, 34), stroke: m.stroke };
    }
  }
}

/** A zone prism's height in metres by type. */
export function zoneHeight(type) {
  if (type === 'raised') return 0.43;
  if (type === 'veg') return 0.1;
  if (type === 'stones') return 0.06;
  return 0.025;
}

const HEIGHT_RULES = {
  house: [0.78, 2.55, 5.25],
  greenhouse: [0.78, 1.65, 3.15],
  tree: [1.55, 2.35, 5.8],
  conifer: [1.55, 2.35, 5.8],
  pergola: [0.94, 2.15, 3.45],
  parasol: [1.25, 1.7, 2.9],
  tent: [0.75, 1.1, 2.35],
};

/** An object's footprint for the 3D view: decorDims with each side at least 0.25 m. */
export function isoDims(obj) {
  const d = decorDims(obj);
  return { w: Math.max(0.25, finite(d.w) ? d.w : 0.25), l: Math.max(0.25, finite(d.l) ? d.l : 0.25) };
}

/** An object's height in metres from its kind and s = max(w, l) of its footprint. */
export function objectHeight(kind, s) {
  const [f, lo, hi] = Object.hasOwn(HEIGHT_RULES, kind) ? HEIGHT_RULES[kind] : [0.68, 0.35, 1.5];
  return clamp(f * (finite(s) ? s : 0), lo, hi);
}

// ---------------------------------------------------------------- projection

/** The projection of a plot (and the tallest object height) into the drawing. */
export function isoProjection(plot, hMaxObjects = 0) {
  const pw = n0(plot?.w);
  const pl = n0(plot?.l);
  const W = Math.max(1, pw || 8);
  const L = Math.max(1, pl || 6);
  const hMax = Math.max(2.6, finite(hMaxObjects) ? hMaxObjects : 0);
  const S = clamp(Math.min(860 / (W + L), 82), 22, 82);
  const T = Math.max(115, hMax * S + 44);
  const ox = MARGIN + L * S;
  const oy = T;
  const svgW = (W + L) * S + 2 * MARGIN;
  const svgH = oy + (W + L) * S * 0.52 + 72;
  return { W, L, hMax, S, T, ox, oy, svgW, svgH, m: MARGIN };
}

/** A world point (x, y, z) in metres on the screen: [px, py]. */
export function project(pr, x, y, z = 0) {
  return [pr.ox + (x - y) * pr.S, pr.oy + (x + y) * pr.S * 0.52 - z * pr.S];
}

// ---------------------------------------------------------------- shapes in the world

const rotate = (pts, deg) => {
  const a = (n0(deg) * Math.PI) / 180;
  const c = Math.cos(a);
  const s = Math.sin(a);
  return pts.map(([x, y]) => [x * c - y * s, x * s + y * c]);
};

/** A zone's outline in world metres: its local shape turned by rot about its centre. */
export function zoneOutline(z) {
  const w = Math.max(0.05, n0(z.w));
  const l = Math.max(0.05, n0(z.l));
  const cx = n0(z.x) + w / 2;
  const cy = n0(z.y) + l / 2;
  let local;
  switch (z.shape) {
    case 'circle':
      local = Array.from({ length: 32 }, (_, i) => {
        const a = (i / 32) * Math.PI * 2;
        return [(w / 2) * Math.cos(a), (l / 2) * Math.sin(a)];
      });
      break;
    case 'triangle': local = [[0, -l / 2], [w / 2, l / 2], [-w / 2, l / 2]]; break;
    case 'L':
      local = [[-w / 2, -l / 2], [0.05 * w, -l / 2], [0.05 * w, -0.05 * l], [w / 2, -0.05 * l], [w / 2, l / 2], [-w / 2, l / 2]];
      break;
    case 'free': {
      const pts = Array.isArray(z.points) && z.points.length >= 3 ? z.points : FREE_SHAPE_POINTS;
      local = pts.map((p) => [(clamp(n0(p?.[0]), 0, 1) - 0.5) * w, (clamp(n0(p?.[1]), 0, 1) - 0.5) * l]);
      break;
    }
    default: local = [[-w / 2, -l / 2], [w / 2, -l / 2], [w / 2, l / 2], [-w / 2, l / 2]];
  }
  return rotate(local, z.rot).map(([x, y]) => [cx + x, cy + y]);
}

// A zone's box as a frame: centre, size and turn, for many points of one zone.
function zoneFrame(z) {
  const w = Math.max(0.05, n0(z.w));
  const l = Math.max(0.05, n0(z.l));
  const a = (n0(z.rot) * Math.PI) / 180;
  return { cx: n0(z.x) + w / 2, cy: n0(z.y) + l / 2, w, l, c: Math.cos(a), s: Math.sin(a) };
}
function framePoint(f, u, v) {
  const x = (u - 0.5) * f.w;
  const y = (v - 0.5) * f.l;
  return [f.cx + x * f.c - y * f.s, f.cy + x * f.s + y * f.c];
}
/** A point of a zone's box in unit coordinates (u, v) in world metres. */
const zoneUnitPoint = (z, u, v) => framePoint(zoneFrame(z), u, v);

/**
 * A path zone's centre line in unit coordinates of its box: the same polyline as
 * the 2D plan draws (an arc as 19 points of its half ellipse).
 */
export function isoPathUnitPoints(zone) {
  if (zone?.pathForm === 'arc') {
    return Array.from({ length: 19 }, (_, i) => {
      const t = Math.PI - (Math.PI * i) / 18;
      return [0.5 + 0.38 * Math.cos(t), 0.82 - 0.74 * Math.sin(t)];
    });
  }
  return pathUnitPoints(zone);
}

/** Whether a path is drawn stone-paved (its label names stone, gravel or paving). */
export function isStonePath(label) {
  const s = String(label ?? '').toLowerCase();
  return STONE_WORDS.some((w) => s.includes(w));
}

/** n items thinned to at most `max`: item ⌊k × n / max⌋ for k = 0 … max − 1. */
export function thinItems(items, max = MAX_PLANT_GLYPHS) {
  const n = items.length;
  if (n <= max) return items.slice();
  return Array.from({ length: max }, (_, k) => items[Math.floor((k * n) / max)]);
}

/** A zone's contents as one crop id per plant (known crops only; counts rounded, negatives 0). */
export function expandContents(rec, known) {
  const out = [];
  if (!rec || typeof rec !== 'object') return out;
  for (const [id, c] of Object.entries(rec)) {
    if (!known(id)) continue;
    const count = Math.max(0, Math.round(n0(c)));
    for (let i = 0; i < count && out.length < 100000; i++) out.push(id);
  }
  return out;
}

/** Where plant i of n stands in a w × l box: the centre of its grid cell, in unit coordinates. */
export function plantCells(n, w, l) {
  const cols = Math.max(1, Math.ceil(Math.sqrt((n * w) / Math.max(0.1, l))));
  const rows = Math.ceil(n / cols);
  return Array.from({ length: n }, (_, i) => [((i % cols) + 0.5) / cols, (Math.floor(i / cols) + 0.5) / rows]);
}

// ---------------------------------------------------------------- path data

const pt = (p) => `${r1(p[0])} ${r1(p[1])}`;
const poly = (pts, close = true) => (pts.length ? `M${pts.map(pt).join('L')}${close ? 'Z' : ''}` : '');
const line = (a, b) => `M${pt(a)}L${pt(b)}`;
// An ellipse (turned by `deg`) as path data, so many of them can share one path.
function ellipseD(cx, cy, rx, ry, deg = 0) {
  const a = (deg * Math.PI) / 180;
  const dx = rx * Math.cos(a);
  const dy = rx * Math.sin(a);
  const d = r1(deg);
  return `M${r1(cx - dx)} ${r1(cy - dy)}A${r1(rx)} ${r1(ry)} ${d} 1 0 ${r1(cx + dx)} ${r1(cy + dy)}A${r1(rx)} ${r1(ry)} ${d} 1 0 ${r1(cx - dx)} ${r1(cy - dy)}Z`;
}
const circleD = (cx, cy, r) => ellipseD(cx, cy, r, r);

// ---------------------------------------------------------------- the builder

class Painter {
  constructor(pr) {
    this.pr = pr;
    this.items = [];
    this.groups = [];
    this.begin('scene');
  }

  // Shapes are kept in groups (sky and land, grid, each zone, each object, the
  // marks) so a redraw after a toggle changes only the groups it touches.
  begin(id) {
    this.current = { id, items: [] };
    this.groups.push(this.current);
  }

  P(x, y, z = 0) {
    return project(this.pr, x, y, z);
  }

  add(item) {
    if (item.d === '') return;
    this.items.push(item);
    this.current.items.push(item);
  }

  path(role, d, paint = {}) {
    this.add({ k: 'path', role, d, ...paint });
  }

  shadow(footprint, off, op) {
    const pts = footprint.map(([x, y]) => {
      const p = this.P(x, y, 0);
      return [p[0] + off, p[1] + off];
    });
    this.path('shadow', poly(pts), { fill: '#183821', op, filter: SHADOW_FILTER });
  }

  /** A footprint extruded from z0 to z1: side faces by the mean screen y of their base edge, then the top. */
  prism(role, footprint, z0, z1, paint, extra = {}) {
    const faces = prismFaces(this.pr, footprint, z0, z1);
    faces.forEach((f, i) => {
      this.path(`${role}-side`, poly(f.quad), { fill: i % 2 === 0 ? paint.side2 : paint.side1, stroke: paint.stroke, sw: 0.8 });
      if (extra.face) extra.face(f);
    });
    const top = footprint.map(([x, y]) => this.P(x, y, z1));
    this.path(`${role}-top`, poly(top), { fill: paint.top, stroke: paint.stroke, sw: 1.1 });
    return top;
  }

  pill(x, y, z, text) {
    const s = String(text ?? '');
    if (!s.trim()) return;
    const [px, py] = this.P(x, y, z);
    const n = [...s].length;
    this.add({ k: 'rect', role: 'pill', x: r1(px - Math.max(26, 3.5 * n)), y: r1(py - 20), w: Math.max(52, 7 * n), h: 17, rx: 8.5, fill: '#ffffffdc', stroke: '#a7c69e', sw: 1 });
    this.add({ k: 'text', role: 'label', x: r1(px), y: r1(py - 8), text: s, fill: '#294c30', size: 10, bold: true, anchor: 'middle' });
  }
}

/** The side faces of a prism in painting order: {quad, baseY} (quad: screen points). */
export function prismFaces(pr, footprint, z0, z1) {
  const faces = [];
  const n = footprint.length;
  for (let i = 0; i < n; i++) {
    const a = footprint[i];
    const b = footprint[(i + 1) % n];
    const a0 = project(pr, a[0], a[1], z0);
    const b0 = project(pr, b[0], b[1], z0);
    faces.push({
      index: i,
      baseY: (a0[1] + b0[1]) / 2,
      quad: [a0, b0, project(pr, b[0], b[1], z1), project(pr, a[0], a[1], z1)],
    });
  }
  return faces.sort((p, q) => p.baseY - q.baseY || p.index - q.index);
}

// A batch of small parts merged by paint (first use keeps its place).
class Batch {
  constructor() {
    this.map = new Map();
  }

  add(key, d, paint) {
    if (!d) return;
    const e = this.map.get(key);
    if (e) e.d.push(d);
    else this.map.set(key, { d: [d], paint });
  }

  flush(painter, role) {
    for (const { d, paint } of this.map.values()) painter.path(role, d.join(''), paint);
    this.map.clear();
  }
}

// ---------------------------------------------------------------- plant glyphs

const SHAPES_BY_ID = [
  [['paradiznik', 'paprika'], 'stem'],
  [['korenje', 'cebula', 'cesen', 'por'], 'fan'],
  [['redkvica', 'rdecapesa', 'jagode'], 'small'],
  [['kumare', 'bucke', 'buca', 'fizol', 'grah'], 'vine'],
];

/** The glyph form of a crop id: stem, fan, small, vine or rosette. */
export function glyphForm(id) {
  const s = String(id ?? '');
  for (const [words, form] of SHAPES_BY_ID) if (words.some((w) => s.includes(w))) return form;
  return 'rosette';
}

// A glyph is drawn from parts whose path data after the first point is the
// same for every plant of one crop at one scale: each part is {key, paint, ox, oy,
// tail} (the start offset from the plant's point and the relative rest), made
// once per crop colour, form and radius.
const relEllipse = (key, paint, cx, cy, rx, ry, deg = 0) => {
  const a = (deg * Math.PI) / 180;
  const dx = rx * Math.cos(a);
  const dy = rx * Math.sin(a);
  const arc = `a${r1(rx)} ${r1(ry)} ${r1(deg)} 1 0`;
  return { key, paint, ox: cx - dx, oy: cy - dy, ex: cx - dx, ey: cy - dy, tail: `${arc} ${r1(2 * dx)} ${r1(2 * dy)}${arc} ${r1(-2 * dx)} ${r1(-2 * dy)}z` };
};
const relLine = (key, paint, ax, ay, bx, by) => ({ key, paint, ox: ax, oy: ay, ex: bx, ey: by, tail: `l${r1(bx - ax)} ${r1(by - ay)}` });
const relQuad = (key, paint, ax, ay, qx, qy, bx, by) => ({ key, paint, ox: ax, oy: ay, ex: bx, ey: by, tail: `q${r1(qx - ax)} ${r1(qy - ay)} ${r1(bx - ax)} ${r1(by - ay)}` });

// Parts of one paint joined into one: the next part starts with a relative move
// from where the previous one ended (a closed ellipse ends where it started).
function mergeParts(parts) {
  const byKey = new Map();
  for (const p of parts) {
    const m = byKey.get(p.key);
    if (!m) byKey.set(p.key, { ...p });
    else {
      m.tail += `m${r1(p.ox - m.ex)} ${r1(p.oy - m.ey)}${p.tail}`;
      m.ex = p.ex;
      m.ey = p.ey;
    }
  }
  return [...byKey.values()];
}

function rosetteParts(out, cx, cy, R, c) {
  const dark = darken(c, 38);
  const light = brighten(c, 30);
  for (let k = 0; k < 7; k++) {
    const a = (k * 2 * Math.PI) / 7;
    const col = k % 2 === 0 ? dark : light;
    out.push(relEllipse(`f${col}`, { fill: col }, cx + 0.8 * R * Math.cos(a), cy + 0.38 * R * Math.sin(a), R * 0.56, R * 0.23, (a * 180) / Math.PI));
  }
  const mid = brighten(c, 20);
  out.push(relEllipse(`f${mid}`, { fill: mid }, cx, cy, 0.36 * R, 0.36 * R));
}

/** The parts of a plant glyph of radius r in colour c (relative to the plant's point). */
export function glyphParts(form, r, c) {
  const out = [relEllipse('shadow', { fill: '#183821', op: 0.16 }, 1, 1, r * 0.9, r * 0.38)];
  const dark = darken(c, 38);
  const light = brighten(c, 30);
  if (form === 'stem') {
    out.push(relLine('stem', { stroke: '#4b7e40', sw: 1.2, fill: 'none', cap: 'round' }, 0, 0, 0, -1.55 * r));
    const leaf = { stroke: '#5b9d51', sw: 1.4, fill: 'none', cap: 'round' };
    out.push(relLine('leaf', leaf, 0, -0.7 * r, -0.7 * r, -1.1 * r), relLine('leaf', leaf, 0, -1 * r, 0.7 * r, -1.35 * r));
    out.push(relEllipse(`f${c}`, { fill: c }, 0.2 * r, -1.2 * r, 0.34 * r, 0.34 * r));
  } else if (form === 'fan') {
    for (let k = 0; k < 5; k++) {
      const dx = (k - 2) * 0.42 * r;
      const col = k % 2 === 0 ? light : dark;
      out.push(relQuad(`s${col}`, { stroke: col, sw: 1.3, fill: 'none', cap: 'round' }, 0, 0, dx * 0.3, -0.9 * r, dx, -1.5 * r));
    }
  } else if (form === 'small') {
    rosetteParts(out, 0, 0, 0.72 * r, c);
    out.push(relEllipse(`f${c}`, { fill: c }, 0.3 * r, -0.35 * r, 0.28 * r, 0.28 * r));
  } else if (form === 'vine') {
    out.push(relQuad('vine', { stroke: '#4b7e40', sw: 1.1, fill: 'none', cap: 'round' }, -r, 0, 0, -1.4 * r, r, 0));
    rosetteParts(out, -0.55 * r, -0.35 * r, 0.45 * r, c);
    rosetteParts(out, 0.55 * r, -0.35 * r, 0.45 * r, c);
  } else {
    rosetteParts(out, 0, 0, 0.9 * r, c);
  }
  return mergeParts(out);
}

function plantGlyph(batch, px, py, parts) {
  for (const p of parts) batch.add(p.key, `M${r1(px + p.ox)} ${r1(py + p.oy)}${p.tail}`, p.paint);
}

// ---------------------------------------------------------------- zones

function drawZone(pt3, z, ctx) {
  const type = z.type;
  if (type === 'path') return drawPath(pt3, z);
  const fp = zoneOutline(z);
  if (type === 'water') return drawWater(pt3, z, fp);
  const h = zoneHeight(type);
  const paint = zonePaint(type);
  pt3.shadow(fp, 6, type === 'grass' || type === 'trees' ? 0.075 : 0.16);
  const planks = [];
  pt3.prism(`zone-${type}`, fp, 0, h, paint, type === 'raised' ? {
    face: (f) => {
      const [a0, b0, b1, a1] = f.quad;
      for (const t of [1 / 3, 2 / 3]) {
        planks.push(line([a0[0], a0[1] + (a1[1] - a0[1]) * t], [b0[0], b0[1] + (b1[1] - b0[1]) * t]));
      }
    },
  } : {});
  if (planks.length) pt3.path('planks', planks.join(''), { stroke: '#d9a66b', op: 0.65, sw: 1, fill: 'none' });
  const w = Math.max(0.05, n0(z.w));
  const l = Math.max(0.05, n0(z.l));
  const [cx, cy] = pt3.P(n0(z.x) + w / 2, n0(z.y) + l / 2, h);
  if (type === 'raised') {
    pt3.path('posts', fp.map(([x, y]) => {
      const [px, py] = pt3.P(x, y, h);
      return poly([[px - 1.4, py - 1.4], [px + 1.4, py - 1.4], [px + 1.4, py + 1.4], [px - 1.4, py + 1.4]]);
    }).join(''), { fill: '#714526' });
  }
  if (type === 'grass' || type === 'trees') {
    const blades = [];
    for (let i = 0; i < 22; i++) {
      const dx = (((29 * i) % 113) - 56) * 0.78;
      const dy = (((47 * i) % 61) - 30) * 0.3;
      blades.push(`M${r1(cx + dx)} ${r1(cy + dy)}l1.2 -4.5M${r1(cx + dx + 1.5)} ${r1(cy + dy)}l-0.6 -3.6`);
    }
    pt3.path('blades', blades.join(''), { stroke: '#6f9f51', op: 0.62, sw: 1, fill: 'none', cap: 'round' });
  } else if (type === 'stones') {
    const pebbles = [];
    for (let i = 0; i < 13; i++) {
      const dx = (((37 * i) % 93) - 46) * 0.76;
      const dy = (((19 * i) % 51) - 25) * 0.32;
      const r = 2.7 + 1.15 * (i % 4);
      pebbles.push(ellipseD(cx + dx, cy + dy, r, r / 2));
    }
    pt3.path('pebbles', pebbles.join(''), { fill: '#c9c6bb', stroke: '#88877f', sw: 0.6 });
  } else if (type === 'veg' || type === 'raised') {
    const specks = [];
    for (let i = 0; i < 9; i++) {
      const dx = (((43 * i) % 79) - 39) * 0.76;
      const dy = (((31 * i) % 43) - 21) * 0.33;
      specks.push(circleD(cx + dx, cy + dy, 1.3));
    }
    pt3.path('specks', specks.join(''), { fill: '#c49362', op: 0.75 });
  }
  if (type === 'trees') {
    const count = clamp(Math.round((w * l) / 2), 3, MAX_ZONE_TREES);
    for (let i = 0; i < count; i++) {
      const [x, y] = zoneUnitPoint(z, 0.18 + 0.31 * (i % 3), 0.2 + 0.3 * (Math.floor(i / 3) % 3));
      drawTree(pt3, { kind: i % 4 === 0 ? 'conifer' : 'tree', x, y, size: 0.55, label: '' }, { ...ctx, labels: false }, 'zone-tree');
    }
  }
  if (ctx.plants && (type === 'veg' || type === 'raised')) {
    const items = thinItems(expandContents(ctx.contentsOf(z.id), ctx.known));
    if (items.length) {
      const batch = new Batch();
      const f = zoneFrame(z);
      plantCells(items.length, w, l).forEach(([u, v], i) => {
        const [x, y] = framePoint(f, u, v);
        const [px, py] = pt3.P(x, y, h + 0.03);
        plantGlyph(batch, px, py, ctx.partsOf(items[i]));
      });
      batch.flush(pt3, 'plants');
      pt3.plantGlyphs += items.length;
    }
  }
  if (ctx.labels) pt3.pill(n0(z.x) + w / 2, n0(z.y) + l / 2, h + 0.16, z.label);
  return undefined;
}

function drawWater(pt3, z, fp) {
  pt3.shadow(fp, 5, 0.14);
  const top = fp.map(([x, y]) => pt3.P(x, y, 0.03));
  pt3.path('water', poly(top), { fill: grad('water'), stroke: '#418ca9', sw: 1.3 });
  const w = Math.max(0.05, n0(z.w));
  const l = Math.max(0.05, n0(z.l));
  const [cx, cy] = pt3.P(n0(z.x) + w / 2, n0(z.y) + l / 2, 0.03);
  const inner = top.map(([x, y]) => [x + (cx - x) * 0.03, y + (cy - y) * 0.03]);
  pt3.path('water-highlight', poly(inner), { fill: 'none', stroke: '#d9f7ff', op: 0.65, sw: 1 });
  const waves = [];
  for (let k = -2; k <= 2; k++) {
    const y = cy + k * 7;
    waves.push(`M${r1(cx - 27)} ${r1(y)}q6.75 -3 13.5 0t13.5 0t13.5 0t13.5 0`);
  }
  pt3.path('waves', waves.join(''), { fill: 'none', stroke: '#e9fbff', op: 0.7, sw: 1, cap: 'round' });
  const pads = [];
  for (let k = 0; k < 4; k++) {
    const a = 0.3 + (k * Math.PI) / 2;
    pads.push(ellipseD(cx + 18 * Math.cos(a), cy + 7 * Math.sin(a), 4, 2));
  }
  pt3.path('lily-pads', pads.join(''), { fill: '#6fa35a', stroke: '#4e7f41', sw: 0.5 });
}

/** The ribbon width of a path zone in pixels at scale S. */
export function pathRibbonWidth(z, S) {
  const pwRaw = n0(z.pathWidth);
  const pw = Math.min(46, pwRaw > 0 ? pwRaw : 0.32 * Math.min(Math.max(0.05, n0(z.w)), Math.max(0.05, n0(z.l))));
  return Math.max(4, pw * S * 0.72);
}

// A gradient on a stroke needs a box with width and height; a line straight across
// or up the screen takes the gradient's middle colour instead.
function strokeGradient(pts, id, solid) {
  const xs = pts.map((p) => p[0]);
  const ys = pts.map((p) => p[1]);
  const flat = Math.max(...xs) - Math.min(...xs) < 1 || Math.max(...ys) - Math.min(...ys) < 1;
  return flat ? solid : grad(id);
}

function drawPath(pt3, z) {
  const wp = pathRibbonWidth(z, pt3.pr.S);
  const world = isoPathUnitPoints(z).map(([u, v]) => zoneUnitPoint(z, u, v));
  const ground = world.map(([x, y]) => pt3.P(x, y, 0));
  const surface = world.map(([x, y]) => pt3.P(x, y, 0.055));
  const stone = isStonePath(z.label);
  const round = { cap: 'round', join: 'round', fill: 'none' };
  pt3.path('path-shadow', poly(ground.map(([x, y]) => [x + 6, y + 8]), false), { ...round, stroke: '#183821', op: 0.18, sw: r1(wp + 6), filter: SHADOW_FILTER });
  pt3.path('path-edge', poly(ground, false), { ...round, stroke: stone ? '#948b7b' : '#8b6945', sw: r1(wp + 2.5) });
  pt3.path(stone ? 'path-stone' : 'path-surface', poly(surface, false), { ...round, stroke: strokeGradient(surface, stone ? 'stonePath' : 'path', stone ? '#cfc9bb' : '#dfc9a0'), sw: r1(wp) });
  if (stone) {
    const joints = [];
    for (let i = 0; i + 1 < surface.length; i++) {
      const [ax, ay] = surface[i];
      const [bx, by] = surface[i + 1];
      const len = Math.hypot(bx - ax, by - ay);
      if (len < 1e-6) continue;
      const nx = -(by - ay) / len;
      const ny = (bx - ax) / len;
      const half = 0.32 * wp;
      for (let s = 18; s < len && joints.length < 4000; s += 18) {
        const px = ax + ((bx - ax) * s) / len;
        const py = ay + ((by - ay) * s) / len;
        joints.push(line([px - nx * half, py - ny * half], [px + nx * half, py + ny * half]));
      }
    }
    pt3.path('path-joints', joints.join(''), { stroke: '#f4efe4', op: 0.48, sw: 1, fill: 'none' });
  } else {
    pt3.path('path-centre', poly(surface, false), { fill: 'none', stroke: '#fff8e9', op: 0.33, sw: r1(Math.max(1, 0.1 * wp)), dash: '2 7', cap: 'round', join: 'round' });
  }
  if (pt3.labels) {
    const w = Math.max(0.05, n0(z.w));
    const l = Math.max(0.05, n0(z.l));
    pt3.pill(n0(z.x) + w / 2, n0(z.y) + l / 2, 0.2, z.label);
  }
}

// ---------------------------------------------------------------- objects

const rectFootprint = (o, w, l) => rotate([[-w / 2, -l / 2], [w / 2, -l / 2], [w / 2, l / 2], [-w / 2, l / 2]], o.rot)
  .map(([x, y]) => [n0(o.x) + x, n0(o.y) + y]);
// A point in an object's own frame (turned with it) in world metres.
const local = (o, lx, ly) => {
  const [[x, y]] = rotate([[lx, ly]], o.rot);
  return [n0(o.x) + x, n0(o.y) + y];
};
const labelOf = (o) => (typeof o.label === 'string' ? o.label : '');

function drawHouse(pt3, o, H, ctx) {
  const { w, l } = isoDims(o);
  const fp = rectFootprint(o, w, l);
  pt3.shadow(fp, 10, 0.22);
  pt3.prism('house-foundation', fp, 0, 0.13, { top: '#d9d2c5', side1: '#b7aa99', side2: '#998b78', stroke: '#807565' });
  const hw = Math.max(1.9, 0.66 * H);
  pt3.prism('house-walls', fp, 0.13, hw, { top: grad('wall'), side1: '#c2a083', side2: '#a78469', stroke: '#765b47' });
  const hr = Math.max(hw + 0.62, H);
  const P = (lx, ly, z) => pt3.P(...local(o, lx, ly), z);
  // door and windows on the walls before the roof covers the back
  pt3.path('house-door', poly([P(-0.11 * w, l / 2, 0.15), P(0.11 * w, l / 2, 0.15), P(0.11 * w, l / 2, 0.58 * hw), P(-0.11 * w, l / 2, 0.58 * hw)]), { fill: '#5f4737' });
  const ws = Math.max(6, 0.14 * pt3.pr.S);
  const win = [[-0.32 * w, l / 2, 0.58 * hw], [0.28 * w, l / 2, 0.58 * hw], [w / 2, -0.24 * l, 0.64 * hw], [w / 2, 0.24 * l, 0.64 * hw]]
    .map(([x, y, z]) => {
      const [px, py] = P(x, y, z);
      return poly([[px - ws / 2, py - ws / 2], [px + ws / 2, py - ws / 2], [px + ws / 2, py + ws / 2], [px - ws / 2, py + ws / 2]]);
    });
  pt3.path('house-windows', win.join(''), { fill: grad('glass'), stroke: '#5d6f73', sw: 0.8 });
  const ridgeA = [-0.43 * w, 0];
  const ridgeB = [0.43 * w, 0];
  const planes = [
    { eave: [[-w / 2, -l / 2], [w / 2, -l / 2]], fill: grad('roofDark'), stroke: '#4a2924' },
    { eave: [[-w / 2, l / 2], [w / 2, l / 2]], fill: grad('roofLight'), stroke: '#5d352d' },
  ].map((p) => {
    const pts = [P(...p.eave[0], hw), P(...p.eave[1], hw), P(...ridgeB, hr), P(...ridgeA, hr)];
    return { ...p, pts, y: (pts[0][1] + pts[1][1]) / 2 };
  }).sort((a, b) => a.y - b.y);
  // the hip ends of the roof
  for (const s of [-1, 1]) {
    pt3.path('house-roof-end', poly([P((s * w) / 2, -l / 2, hw), P((s * w) / 2, l / 2, hw), P(s * 0.43 * w, 0, hr)]), { fill: grad('roofDark'), stroke: '#4a2924', sw: 0.8 });
  }
  for (const p of planes) {
    pt3.path('house-roof', poly(p.pts), { fill: p.fill, stroke: p.stroke, sw: 1 });
    const tiles = [];
    for (let k = 1; k <= 7; k++) {
      const t = k / 8;
      const a = [p.pts[0][0] + (p.pts[3][0] - p.pts[0][0]) * t, p.pts[0][1] + (p.pts[3][1] - p.pts[0][1]) * t];
      const b = [p.pts[1][0] + (p.pts[2][0] - p.pts[1][0]) * t, p.pts[1][1] + (p.pts[2][1] - p.pts[1][1]) * t];
      tiles.push(line(a, b));
    }
    pt3.path('roof-tiles', tiles.join(''), { stroke: '#f3c5ad', op: 0.28, sw: 1, fill: 'none' });
  }
  pt3.path('chimney', line(P(0.18 * w, -0.1 * l, hw + 0.62), P(0.18 * w, -0.1 * l, hr + 0.18)), { stroke: '#9a7562', sw: r1(Math.max(3, 0.07 * pt3.pr.S)), fill: 'none' });
  // the house always has a pill
  pt3.pill(n0(o.x), n0(o.y), hr + 0.38, labelOf(o).trim() ? labelOf(o) : ctx.houseText);
}

function drawGreenhouse(pt3, o, H, ctx) {
  const { w, l } = isoDims(o);
  const fp = rectFootprint(o, w, l);
  pt3.shadow(fp, 8, 0.16);
  const hw = 0.62 * H;
  const P = (lx, ly, z) => pt3.P(...local(o, lx, ly), z);
  prismFaces(pt3.pr, fp, 0, hw).forEach((f, i, all) => {
    const back = i < all.length / 2;
    pt3.path('glass-wall', poly(f.quad), { fill: grad('glass'), op: back ? 0.68 : 0.82, stroke: '#487d7c', sw: 0.8 });
  });
  const roof = [[-l / 2], [l / 2]].map(([ly]) => {
    const pts = [P(-w / 2, ly, hw), P(w / 2, ly, hw), P(0.42 * w, 0, H), P(-0.42 * w, 0, H)];
    return { pts, y: (pts[0][1] + pts[1][1]) / 2 };
  }).sort((a, b) => a.y - b.y);
  roof.forEach((p, i) => pt3.path('glass-roof', poly(p.pts), { fill: grad('glassRoof'), op: i === 1 ? 0.82 : 1, stroke: '#477a7a', sw: 0.8 }));
  const posts = [[-w / 2, -l / 2], [w / 2, -l / 2], [w / 2, l / 2], [-w / 2, l / 2]].map(([x, y]) => line(P(x, y, 0), P(x, y, hw)));
  pt3.path('glass-posts', posts.join(''), { stroke: '#3f7271', sw: r1(Math.max(1.5, 0.025 * pt3.pr.S)), fill: 'none' });
  const bars = [];
  for (let k = 1; k <= 4; k++) {
    const x = -w / 2 + (k * w) / 5;
    const xr = clamp(x, -0.42 * w, 0.42 * w);
    bars.push(line(P(x, l / 2, hw), P(xr, 0, H)));
  }
  pt3.path('glass-bars', bars.join(''), { stroke: '#5e9995', op: 0.8, sw: 1, fill: 'none' });
  if (ctx.labels) pt3.pill(n0(o.x), n0(o.y), H + 0.2, labelOf(o));
}

/** The crown palette of a tree by its label: fruit, olive or plain. */
export function treePalette(label) {
  const s = String(label ?? '').toLowerCase();
  if (FRUIT_WORDS.some((w) => s.includes(w))) return { name: 'fruit', colors: ['#92c36e', '#67a457', '#3e7b43'] };
  if (OLIVE_WORDS.some((w) => s.includes(w))) return { name: 'olive', colors: ['#a4b58a', '#788e68', '#5b7355'] };
  return { name: 'plain', colors: ['#9acb72', '#67ad5d', '#3f8049'] };
}

const CROWN = [[-0.55, 0.25, 0.62], [-0.15, -0.25, 0.7], [0.34, -0.16, 0.66], [0.62, 0.3, 0.57], [0.12, 0.45, 0.7], [-0.38, 0.48, 0.58], [0, 0.02, 0.78]];

function drawTree(pt3, o, ctx, role = 'tree') {
  const s = isoDims(o).w;
  const H = objectHeight(o.kind, Math.max(s, isoDims(o).l));
  const size = Math.max(0.35, n0(o.size) || s);
  const S = pt3.pr.S;
  const r = clamp(0.4 * size * S, 9, 35);
  const x = n0(o.x);
  const y = n0(o.y);
  const base = pt3.P(x, y, 0);
  const top = pt3.P(x, y, H);
  pt3.path(`${role}-shadow`, ellipseD(base[0] + 6, base[1] + 4, r * 0.9, r * 0.4), { fill: '#183821', op: 0.18, filter: SHADOW_FILTER });
  pt3.path(`${role}-base`, ellipseD(base[0], base[1], Math.max(2, 0.18 * r), Math.max(1, 0.08 * r)), { fill: '#5e3f2a', op: 0.6 });
  const trunkTop = pt3.P(x, y, 0.42 * H);
  // the trunk as a filled band (a gradient on a vertical line's stroke paints nothing);
  // it reaches up under the crown, so the crown never floats
  const tw = Math.max(3, 0.24 * r) / 2;
  const trunkEnd = o.kind === 'conifer' ? trunkTop[1] : Math.min(trunkTop[1], top[1] + 0.37 * r);
  pt3.path(`${role}-trunk`, poly([[base[0] - tw, base[1]], [base[0] + tw, base[1]], [base[0] + tw * 0.8, trunkEnd], [base[0] - tw * 0.8, trunkEnd]]), { fill: grad('trunk') });
  if (o.kind === 'conifer') {
    const tiers = [];
    for (let k = 0; k < 3; k++) {
      const by = trunkTop[1] - k * (trunkTop[1] - top[1]) * 0.3 + 0.2 * r;
      const hw = r * (1 - 0.25 * k);
      const ty = by - (trunkTop[1] - top[1]) * 0.55;
      tiers.push(poly([[top[0] - hw, by], [top[0] + hw, by], [top[0], ty]]));
    }
    tiers.forEach((d, k) => pt3.path(`${role}-tier`, d, { fill: k % 2 === 0 ? '#4a9252' : '#397b46', stroke: '#2f663c', sw: 0.8 }));
  } else {
    pt3.path(`${role}-branches`, `${line(trunkTop, [trunkTop[0] - 0.35 * r, trunkTop[1] - 0.45 * r])}${line(trunkTop, [trunkTop[0] + 0.3 * r, trunkTop[1] - 0.5 * r])}`,
      { stroke: '#765139', sw: r1(Math.max(1.5, 0.1 * r)), cap: 'round', fill: 'none' });
    const pal = treePalette(o.label);
    const cx = top[0];
    const cy = top[1] + 0.37 * r;
    const batch = new Batch();
    CROWN.forEach(([dx, dy, rr], i) => {
      const col = pal.colors[i === 6 ? 1 : [2, 1, 0][i % 3]];
      pt3.path(`${role}-crown`, circleD(cx + dx * r, cy + dy * r, rr * r), { fill: col, stroke: darken(col, 25), sw: 0.6 });
    });
    if (pal.name === 'fruit') {
      for (let k = 0; k < 7; k++) {
        const a = 0.4 + 0.93 * k;
        batch.add('fruit', circleD(cx + 0.55 * r * Math.cos(a), cy + 0.45 * r * Math.sin(a), Math.max(1.6, 0.09 * r)), { fill: '#d55f4c' });
      }
      batch.flush(pt3, `${role}-fruits`);
    }
  }
  if (ctx.labels) pt3.pill(x, y, H + 0.25, labelOf(o));
}

function drawPergola(pt3, o, H, ctx) {
  const { w, l } = isoDims(o);
  const S = pt3.pr.S;
  const P = (lx, ly, z) => pt3.P(...local(o, lx, ly), z);
  const corners = [[-w / 2, -l / 2], [w / 2, -l / 2], [w / 2, l / 2], [-w / 2, l / 2]];
  pt3.shadow(rectFootprint(o, w, l), 8, 0.1);
  pt3.path('pergola-feet', corners.map(([x, y]) => {
    const [px, py] = P(x, y, 0);
    return ellipseD(px, py, 4, 2);
  }).join(''), { fill: '#8c6a4c' });
  const postPts = corners.flatMap(([x, y]) => [P(x, y, 0), P(x, y, H)]);
  pt3.path('pergola-posts', corners.map(([x, y]) => line(P(x, y, 0), P(x, y, H))).join(''), { stroke: strokeGradient(postPts, 'woodDark', '#6a4529'), sw: r1(Math.max(4, 0.072 * S)), fill: 'none' });
  const beamPts = corners.map((c) => P(...c, H));
  pt3.path('pergola-beams', corners.map((c, i) => line(P(...c, H), P(...corners[(i + 1) % 4], H))).join(''), { stroke: strokeGradient(beamPts, 'woodLight', '#c99b62'), sw: r1(Math.max(4, 0.066 * S)), fill: 'none', cap: 'round' });
  const div = clamp(Math.round(2.5 * w), 5, 11);
  const slats = [];
  for (let k = 1; k < div; k++) {
    const x = -w / 2 + (k * w) / div;
    slats.push(line(P(x, -l / 2, H + 0.02), P(x, l / 2, H + 0.02)));
  }
  pt3.path('pergola-slats', slats.join(''), { stroke: '#d0a96d', sw: 2, fill: 'none' });
  const vine = [];
  const leaves = [];
  for (const c of [corners[2], corners[3]]) {
    const pts = [0, 0.25, 0.5, 0.75, 1].map((t, i) => {
      const [px, py] = P(c[0], c[1], t * H);
      return [px + (i % 2 ? 3 : -3), py];
    });
    vine.push(poly(pts, false));
    pts.forEach(([px, py], i) => leaves.push(ellipseD(px + (i % 2 ? 3 : -3), py, 3.2, 1.8, i % 2 ? 30 : -30)));
  }
  pt3.path('pergola-vine', vine.join(''), { stroke: '#4b7e40', sw: 1.3, fill: 'none' });
  pt3.path('pergola-leaves', leaves.join(''), { fill: '#5b9d51' });
  if (ctx.labels) pt3.pill(n0(o.x), n0(o.y), H + 0.22, labelOf(o));
}

function slabWithLegs(pt3, o, bw, bl, z0, z1, paint, role) {
  const fp = rectFootprint(o, bw, bl);
  pt3.shadow(fp, 5, 0.16);
  const legs = [[-0.42, -0.4], [0.42, -0.4], [0.42, 0.4], [-0.42, 0.4]].map(([u, v]) => {
    const [x, y] = local(o, u * bw, v * bl);
    return line(pt3.P(x, y, 0), pt3.P(x, y, z0));
  });
  pt3.path(`${role}-legs`, legs.join(''), { stroke: paint.stroke, sw: 2, fill: 'none' });
  pt3.prism(role, fp, z0, z1, paint);
}

function drawSmall(pt3, o, H, ctx) {
  const kind = o.kind;
  const { w, l } = isoDims(o);
  const S = pt3.pr.S;
  const x = n0(o.x);
  const y = n0(o.y);
  const [px, py] = pt3.P(x, y, 0);
  const size = n0(o.size);
  if (kind === 'bench') {
    const bw = Math.max(1.35 * w, size || 1);
    const bl = Math.max(0.38, 0.5 * l);
    const paint = { top: grad('woodLight'), side1: '#9a6338', side2: '#764525', stroke: '#623b22' };
    slabWithLegs(pt3, o, bw, bl, 0.4, 0.48, paint, 'bench');
    const slats = [1, 2, 3].map((k) => line(pt3.P(...local(o, -bw / 2, -bl / 2), 0.48 + 0.15 * k), pt3.P(...local(o, bw / 2, -bl / 2), 0.48 + 0.15 * k)));
    pt3.path('bench-back', slats.join(''), { stroke: '#9a6338', sw: 2.5, cap: 'round', fill: 'none' });
    if (ctx.labels) pt3.pill(x, y, 1.28, labelOf(o));
    return;
  }
  if (kind === 'table') {
    slabWithLegs(pt3, o, w, l, 0.6, 0.68, { top: '#d3a569', side1: '#9d7042', side2: '#7b5231', stroke: '#6d4729' }, 'table');
    if (ctx.labels) pt3.pill(x, y, 0.86, labelOf(o));
    return;
  }
  if (kind === 'well') {
    const sz = Math.max(0.4, size || 1);
    const r = clamp(0.32 * sz * S, 7, 28);
    const hgt = 0.55 * sz * S;
    pt3.path('well-shadow', ellipseD(px + 5, py + 4, r * 1.1, r * 0.55), { fill: '#183821', op: 0.16, filter: SHADOW_FILTER });
    pt3.path('well-wall', `M${r1(px - r)} ${r1(py)}L${r1(px - r)} ${r1(py - hgt)}A${r1(r)} ${r1(0.5 * r)} 0 0 0 ${r1(px + r)} ${r1(py - hgt)}L${r1(px + r)} ${r1(py)}A${r1(r)} ${r1(0.5 * r)} 0 0 1 ${r1(px - r)} ${r1(py)}Z`, { fill: '#a99984', stroke: '#7b6c58', sw: 0.8 });
    pt3.path('well-ring', ellipseD(px, py - hgt, r, 0.5 * r), { fill: '#9b8870', stroke: '#7b6c58', sw: 0.8 });
    pt3.path('well-water', ellipseD(px, py - hgt, 0.72 * r, 0.34 * r), { fill: '#70b6d4' });
    pt3.path('well-arch', `M${r1(px - 0.85 * r)} ${r1(py - hgt)}L${r1(px - 0.85 * r)} ${r1(py - hgt - 1.3 * r)}Q${r1(px)} ${r1(py - hgt - 1.9 * r)} ${r1(px + 0.85 * r)} ${r1(py - hgt - 1.3 * r)}L${r1(px + 0.85 * r)} ${r1(py - hgt)}`,
      { stroke: '#7d5b3c', sw: 2.2, fill: 'none', join: 'round' });
    if (ctx.labels) pt3.pill(x, y, 0.9 * sz, labelOf(o));
    return;
  }
  if (kind === 'parasol') {
    const R = clamp(0.55 * (size || w) * S, 10, 34);
    const top = pt3.P(x, y, H);
    pt3.path('parasol-shadow', ellipseD(px + 8, py + 5, R * 0.9, R * 0.42), { fill: '#183821', op: 0.14, filter: SHADOW_FILTER });
    pt3.path('parasol-pole', line([px, py], top), { stroke: '#755844', sw: 2, fill: 'none' });
    pt3.path('parasol-canopy', `M${r1(top[0] - R)} ${r1(top[1] + 0.15 * R)}Q${r1(top[0])} ${r1(top[1] - 0.75 * R)} ${r1(top[0] + R)} ${r1(top[1] + 0.15 * R)}A${r1(R)} ${r1(0.35 * R)} 0 0 1 ${r1(top[0] - R)} ${r1(top[1] + 0.15 * R)}Z`,
      { fill: '#e4c96f', stroke: '#ac8e39', sw: 1 });
    if (ctx.labels) pt3.pill(x, y, H + 0.18, labelOf(o));
    return;
  }
  if (kind === 'tent') {
    const fp = rectFootprint(o, w, l);
    pt3.shadow(fp, 6, 0.16);
    const peak = pt3.P(x, y, H);
    const cols = ['#d7b77b', '#b68d5a', '#caa36a', '#e3c789'];
    fp.map((c, i) => {
      const a = pt3.P(...c, 0);
      const b = pt3.P(...fp[(i + 1) % 4], 0);
      return { d: poly([a, b, peak]), y: (a[1] + b[1]) / 2, col: cols[i] };
    }).sort((p, q) => p.y - q.y).forEach((f) => pt3.path('tent-face', f.d, { fill: f.col, stroke: '#8c6a3c', sw: 0.8 }));
    if (ctx.labels) pt3.pill(x, y, H + 0.16, labelOf(o));
    return;
  }
  const base = 0.28 * Math.max(w, l) * S;
  if (kind === 'shrub') {
    const rho = clamp(base, 6, 23);
    const c = pt3.P(x, y, 0.3);
    pt3.path('shrub-shadow', ellipseD(px + 4, py + 3, rho, rho * 0.45), { fill: '#183821', op: 0.16, filter: SHADOW_FILTER });
    for (let k = 0; k < 6; k++) {
      const a = (k * Math.PI) / 3;
      const col = k % 2 ? '#5c9d4d' : '#76b25e';
      pt3.path('shrub', circleD(c[0] + 0.5 * rho * Math.cos(a), c[1] + 0.3 * rho * Math.sin(a), 0.48 * rho), { fill: col, stroke: '#3f7a3a', sw: 0.6 });
    }
    if (ctx.labels) pt3.pill(x, y, 0.75, labelOf(o));
    return;
  }
  if (kind === 'flower') {
    const rho = clamp(base, 5, 18);
    const c = pt3.P(x, y, 0.15);
    const petals = [[], []];
    for (let k = 0; k < 5; k++) {
      const a = (k * 2 * Math.PI) / 5 - Math.PI / 2;
      petals[k % 2].push(ellipseD(c[0] + 0.5 * rho * Math.cos(a), c[1] + 0.5 * rho * Math.sin(a), 0.42 * rho, 0.24 * rho, (a * 180) / Math.PI));
    }
    pt3.path('flower-stem', line([px, py], c), { stroke: '#4b7e40', sw: 1.2, fill: 'none' });
    pt3.path('flower-petals', petals[0].join(''), { fill: '#ed7fa4' });
    pt3.path('flower-petals', petals[1].join(''), { fill: '#e45d91' });
    pt3.path('flower-centre', circleD(c[0], c[1], 0.25 * rho), { fill: '#ffd76d' });
    if (ctx.labels) pt3.pill(x, y, 0.52, labelOf(o));
    return;
  }
  const rho = clamp(base, 5, 20);
  if (kind === 'grill') {
    const c = pt3.P(x, y, 0.7);
    pt3.path('grill-leg', line([px, py], c), { stroke: '#3b3b3b', sw: 2, fill: 'none' });
    pt3.path('grill-bowl', `M${r1(c[0] - rho)} ${r1(c[1])}A${r1(rho)} ${r1(0.8 * rho)} 0 0 0 ${r1(c[0] + rho)} ${r1(c[1])}Z`, { fill: '#333', stroke: '#111', sw: 0.8 });
    pt3.path('grill-top', ellipseD(c[0], c[1], rho, 0.35 * rho), { fill: '#555', stroke: '#222', sw: 0.6 });
  } else if (kind === 'stone') {
    const pts = [[-1, 0.1], [-0.6, -0.55], [0.2, -0.7], [0.95, -0.25], [0.8, 0.4], [-0.3, 0.45]].map(([u, v]) => [px + u * rho, py + v * rho * 0.8]);
    pt3.path('stone', poly(pts), { fill: grad('stone'), stroke: '#88877f', sw: 0.8 });
  } else {
    pt3.path('unknown-object', ellipseD(px, py - 0.3 * rho, rho, 0.6 * rho), { fill: '#b5b5b5', stroke: '#7d7d7d', sw: 0.8 });
  }
  if (ctx.labels) pt3.pill(x, y, 0.75, labelOf(o));
}

function drawObject(pt3, o, ctx) {
  const { w, l } = isoDims(o);
  const H = objectHeight(o.kind, Math.max(w, l));
  switch (o.kind) {
    case 'house': return drawHouse(pt3, o, H, ctx);
    case 'greenhouse': return drawGreenhouse(pt3, o, H, ctx);
    case 'tree':
    case 'conifer': return drawTree(pt3, o, ctx);
    case 'pergola': return drawPergola(pt3, o, H, ctx);
    default: return drawSmall(pt3, o, H, ctx);
  }
}

// ---------------------------------------------------------------- the scene

/** Grid lines strictly inside a plot side: every whole metre 0 < k < side. */
export function gridPositions(side) {
  const out = [];
  for (let k = 1; k < side && out.length < 20000; k++) out.push(k);
  return out;
}

/**
 * The whole drawing of a site plan.
 *   plan   the site fields (designPlot, designZones, designObjects) and
 *          `contents` (zone id → {crop id: count}); a copy is normalised
 *   crops  the crop records (array) or a lookup id → record
 *   view   { zoom, labels, plants, grid, houseText, northText }
 */
export function buildIsoScene(plan, crops, view = {}) {
  const site = normalizeDesignState({
    designPlot: plan?.designPlot,
    designZones: (Array.isArray(plan?.designZones) ? plan.designZones : []).filter((z) => z && typeof z === 'object').map((z) => ({ ...z })),
    designObjects: (Array.isArray(plan?.designObjects) ? plan.designObjects : []).filter((o) => o && typeof o === 'object').map((o) => ({ ...o })),
  });
  const v = { ...DEFAULT_VIEW, ...(view || {}) };
  const zoom = clamp(finite(v.zoom) ? v.zoom : 1, ISO_ZOOM_MIN, ISO_ZOOM_MAX);
  const lookup = typeof crops === 'function' ? crops : (() => {
    const m = new Map();
    for (const c of Array.isArray(crops) ? crops : []) if (c && typeof c.id === 'string') m.set(c.id, c);
    return (id) => m.get(id) || null;
  })();
  const contents = plan?.contents && typeof plan.contents === 'object' ? plan.contents : {};

  let hObj = 0;
  for (const o of site.designObjects) {
    const { w, l } = isoDims(o);
    hObj = Math.max(hObj, objectHeight(o.kind, Math.max(w, l)));
  }
  const pr = isoProjection(site.designPlot, hObj);
  const pt3 = new Painter(pr);
  pt3.labels = v.labels !== false;
  pt3.plantGlyphs = 0;
  const ctx = {
    labels: v.labels !== false,
    plants: v.plants !== false,
    houseText: typeof v.houseText === 'string' ? v.houseText : 'Hiša',
    contentsOf: (id) => (Object.hasOwn(contents, id) ? contents[id] : null),
    known: (id) => !!lookup(id),
    colorOf: (id) => colorOr(lookup(id)?.col, '#4f9b4f'),
  };
  const plantR = clamp(0.075 * pr.S, 3.2, 7.2);
  const partsCache = new Map();
  ctx.partsOf = (id) => {
    let parts = partsCache.get(id);
    if (!parts) {
      parts = glyphParts(glyphForm(id), plantR, ctx.colorOf(id));
      partsCache.set(id, parts);
    }
    return parts;
  };
  const { W, L, svgW, svgH } = pr;

  // 1. sky
  pt3.add({ k: 'rect', role: 'sky', x: 0, y: 0, w: r1(svgW), h: r1(svgH), fill: grad('sky') });
  pt3.add({ k: 'circle', role: 'sun', cx: r1(svgW - 92), cy: 58, r: 22, fill: '#ffe6a2', op: 0.8 });
  pt3.path('cloud', `M${r1(svgW - 250)} 62q10 -16 26 -8q8 -14 24 -6q14 -4 18 10q12 2 8 12z`, { fill: '#ffffff', op: 0.85, stroke: '#ffffff', sw: 2, join: 'round' });

  // 2. land
  const east = [pt3.P(W, 0, 0), pt3.P(W, L, 0), pt3.P(W, L, -0.18), pt3.P(W, 0, -0.18)];
  const south = [pt3.P(0, L, 0), pt3.P(W, L, 0), pt3.P(W, L, -0.18), pt3.P(0, L, -0.18)];
  pt3.path('land-east', poly(east), { fill: '#b09a66', stroke: '#907c50', sw: 1 });
  pt3.path('land-south', poly(south), { fill: '#927b50', stroke: '#7c693f', sw: 1 });
  pt3.path('land', poly([pt3.P(0, 0), pt3.P(W, 0), pt3.P(W, L), pt3.P(0, L)]), { fill: grad('terrain'), stroke: '#789764', sw: 2 });

  // 3. grid
  pt3.begin('grid');
  let gridLines = 0;
  if (v.grid === true) {
    const segs = [];
    for (const x of gridPositions(W)) segs.push(line(pt3.P(x, 0), pt3.P(x, L)));
    for (const y of gridPositions(L)) segs.push(line(pt3.P(0, y), pt3.P(W, y)));
    gridLines = segs.length;
    pt3.path('grid', segs.join(''), { stroke: '#416946', op: 0.17, sw: 0.8, fill: 'none' });
  }

  // 4. zones: flat ones first, then the others, each by x + y
  const byXY = (a, b) => (n0(a.x) + n0(a.y)) - (n0(b.x) + n0(b.y));
  const flat = site.designZones.filter((z) => FLAT_TYPES.has(z.type)).sort(byXY);
  const raisedUp = site.designZones.filter((z) => !FLAT_TYPES.has(z.type)).sort(byXY);
  for (const z of [...flat, ...raisedUp]) {
    pt3.begin(`z:${z.id}`);
    drawZone(pt3, z, ctx);
  }

  // 5. objects by their centre's x + y
  for (const o of [...site.designObjects].sort(byXY)) {
    pt3.begin(`o:${o.id}`);
    drawObject(pt3, o, ctx);
  }

  // 6. north marker
  pt3.begin('marks');
  const nx = svgW - 80;
  const ny = 72;
  pt3.add({ k: 'text', role: 'north', x: r1(nx), y: ny - 22, text: typeof v.northText === 'string' ? v.northText : 'S', fill: '#2f6d3e', size: 13, bold: true, anchor: 'middle' });
  pt3.path('north-arrow', `M${r1(nx)} ${ny - 16}L${r1(nx + 8)} ${ny + 10}L${r1(nx)} ${ny + 4}L${r1(nx - 8)} ${ny + 10}Z`, { fill: '#2f6d3e', stroke: '#f4f8ef', sw: 1.2, join: 'round' });
  pt3.path('north-line', line([nx, ny - 12], [nx, ny + 3]), { stroke: '#f2d58a', sw: 1.4, fill: 'none', cap: 'round' });

  // 7. scale bar
  const sx = MARGIN;
  const sy = svgH - 34;
  pt3.path('scale-bar', `${line([sx, sy], [sx + pr.S, sy])}${line([sx, sy - 5], [sx, sy + 5])}${line([sx + pr.S, sy - 5], [sx + pr.S, sy + 5])}`,
    { stroke: '#294c30', sw: 2, fill: 'none', cap: 'round' });
  pt3.add({ k: 'text', role: 'scale-text', x: r1(sx + pr.S / 2), y: r1(sy - 7), text: '1 m', fill: '#294c30', size: 10, bold: true, anchor: 'middle' });

  return {
    ...pr,
    zoom,
    width: Math.round(svgW * zoom),
    height: Math.round(svgH * zoom),
    defs: { gradients: ISO_GRADIENTS, filter: SOFT_SHADOW, prefix: GRADIENT_PREFIX },
    items: pt3.items,
    groups: pt3.groups,
    gridLines,
    plantGlyphs: pt3.plantGlyphs,
  };
}

/** The view state's zoom after a step: 0 → 1; else zoom + delta within [0.65, 1.7]. */
export function isoZoomStep(zoom, delta) {
  const d = Number(delta);
  if (!finite(d) || d === 0) return 1;
  const z = finite(zoom) ? zoom : 1;
  return clamp(Math.round((z + d) * 100) / 100, ISO_ZOOM_MIN, ISO_ZOOM_MAX);
}

/**
 * The pixel size of the exported image: twice the displayed size, scaled down
 * (keeping the ratio) to fit a canvas of at most `maxSide` pixels a side and
 * `maxArea` pixels. → {width, height, scale, reduced}.
 */
export function exportSize(width, height, { maxSide = 16384, maxArea = 134217728 } = {}) {
  const w = Math.max(1, width * 2);
  const h = Math.max(1, height * 2);
  const f = Math.min(1, maxSide / w, maxSide / h, Math.sqrt(maxArea / (w * h)));
  return { width: Math.max(1, Math.floor(w * f)), height: Math.max(1, Math.floor(h * f)), scale: 2 * f, reduced: f < 1 };
}

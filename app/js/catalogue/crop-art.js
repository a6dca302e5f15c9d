// Crop drawings on a 24 × 24 grid, as data: each drawing is a list of shapes
// { tag, attrs } drawn in order ({ tag: 'text', attrs, text } for a glyph). Only the tags and attributes listed in
// ART_TAGS / ART_ATTRS are ever drawn (crop-art-view.js renders exactly those),
// so a drawing can come from a plug-in table without becoming markup.
//
// Also: CROP_ICONS (one emoji per built-in crop) and the two fall-back
// drawings (a user plant's own icon as a glyph, a generic leaf).

export const ART_TAGS = Object.freeze(['path', 'circle', 'ellipse', 'rect', 'line', 'polygon', 'polyline', 'text']);
export const ART_ATTRS = Object.freeze([
  'd', 'cx', 'cy', 'r', 'rx', 'ry', 'x', 'y', 'width', 'height', 'x1', 'y1', 'x2', 'y2', 'points',
  'fill', 'stroke', 'stroke-width', 'stroke-linecap', 'stroke-linejoin', 'opacity', 'fill-opacity',
  'transform', 'font-size', 'text-anchor',
]);

export const DEFAULT_CROP_COLOR = '#5aa84a';

export const CROP_ICONS = Object.freeze({
  paradiznik: '🍅', paprika: '🫑', kumare: '🥒', bucke: '🥬', solata: '🥗', korenje: '🥕',
  redkvica: '🔴', cebula: '🧅', cesen: '🧄', por: '🌿', krompir: '🥔', fizol: '🫘', grah: '🫛',
  zelje: '🥬', brokoli: '🥦', cvetaca: '⚪', rdecapesa: '🟣', spinaca: '🥬', blitva: '🌿',
  cikorija: '🟣', bazilika: '🌿', petersilj: '🌿', drobnjak: '🌿', kopr: '🌿', rukola: '🌿',
  jagode: '🍓', buca: '🎃', zelena: '🌿', zametnica: '🌼', ognjic: '🌸', kapucinka: '🌺',
  soncnica: '🌻', sivka: '💜',
});

// ---- shape helpers (build plain records) ----

const r2 = (v) => Math.round(v * 100) / 100;
const shape = (tag, attrs) => ({ tag, attrs });
const circle = (cx, cy, r, fill, more = {}) => shape('circle', { cx, cy, r, fill, ...more });
const ellipse = (cx, cy, rx, ry, fill, rot = 0, more = {}) => shape('ellipse', {
  cx, cy, rx, ry, fill, ...(rot ? { transform: `rotate(${rot} ${cx} ${cy})` } : {}), ...more,
});
const path = (d, fill, more = {}) => shape('path', { d, fill, ...more });
const stroke = (d, color, width, more = {}) => shape('path', {
  d, fill: 'none', stroke: color, 'stroke-width': width, 'stroke-linecap': 'round', 'stroke-linejoin': 'round', ...more,
});
const line = (x1, y1, x2, y2, color, width) => shape('line', {
  x1, y1, x2, y2, stroke: color, 'stroke-width': width, 'stroke-linecap': 'round',
});
const polygon = (points, fill, more = {}) => shape('polygon', { points, fill, ...more });
const shine = (cx, cy, rx, ry, rot = 0) => ellipse(cx, cy, rx, ry, '#ffffff', rot, { opacity: 0.35 });

const LEAF = '#4f9a3a';
const LEAF_DARK = '#2f6b2a';
const STEM = '#3c7a30';

// A leaf pointing from (x, y) in direction `deg` (0 = up, clockwise), of the given length.
function leafAt(x, y, deg, len, width, fill) {
  const rad = (deg * Math.PI) / 180;
  const cx = r2(x + Math.sin(rad) * len / 2);
  const cy = r2(y - Math.cos(rad) * len / 2);
  return ellipse(cx, cy, width / 2, len / 2, fill, deg);
}

// Five leaves on a disc with a light core: lettuce, cabbage, spinach.
function rosette(leaf, base, core) {
  const shapes = [circle(12, 12, 10, base)];
  for (let i = 0; i < 5; i++) {
    const deg = i * 72;
    const rad = (deg * Math.PI) / 180;
    const cx = r2(12 + Math.sin(rad) * 5);
    const cy = r2(12 - Math.cos(rad) * 5);
    shapes.push(ellipse(cx, cy, 4.2, 5.6, leaf, deg));
    shapes.push(line(12, 12, r2(12 + Math.sin(rad) * 8.6), r2(12 - Math.cos(rad) * 8.6), base, 0.7));
  }
  shapes.push(circle(12, 12, 3.6, core));
  shapes.push(circle(12, 12, 1.6, base, { opacity: 0.8 }));
  return shapes;
}

// Eight petals round a centre, on a stem with one leaf: the four flowers.
function flower(petal, centre, centreR = 2.4) {
  const shapes = [
    stroke('M12 13 C12 16 11.5 19 12 23', STEM, 1.6),
    leafAt(12, 19, -50, 6, 2.8, LEAF),
    leafAt(12, 17.5, 55, 5, 2.4, LEAF),
  ];
  for (let i = 0; i < 8; i++) {
    const deg = i * 45;
    const rad = (deg * Math.PI) / 180;
    shapes.push(ellipse(r2(12 + Math.sin(rad) * 4.2), r2(9 - Math.cos(rad) * 4.2), 1.9, 3.2, petal, deg));
  }
  shapes.push(circle(12, 9, centreR, centre));
  shapes.push(circle(r2(12 - centreR / 3), r2(9 - centreR / 3), r2(centreR / 3), '#ffffff', { opacity: 0.3 }));
  return shapes;
}

// ---- the drawings ----

const ART = {
  paradiznik: [
    circle(12, 14, 8.2, '#e0473b'),
    path('M12 5.8 C16.5 5.8 20.2 9.4 20.2 14 C20.2 18.5 16.5 22.2 12 22.2 C16 20 17.6 16.8 17.2 13 C16.9 9.8 15 7.4 12 5.8 Z', '#b8322a', { opacity: 0.55 }),
    shine(8.8, 11, 2.2, 1.3, -35),
    polygon('12,9.2 13.1,7.6 15.8,7.4 13.9,6.5 14.6,4.6 12.5,5.8 11,4.2 11.1,6.3 8.4,6.6 10.7,7.4 10.3,9', '#3f8a2e'),
    stroke('M12 6 C12 4.8 12.4 3.5 13.4 2.6', '#2f6b2a', 1.2),
  ],
  paprika: [
    path('M6.2 9.2 C6 7.2 8 6.2 9.6 7.3 C10.8 6.3 13.2 6.3 14.4 7.3 C16 6.2 18 7.2 17.8 9.2 C18.4 14.2 16.6 20.4 12 21.4 C7.4 20.4 5.6 14.2 6.2 9.2 Z', '#e08a2b'),
    path('M12 8.2 C13.6 12 13.6 17 12 21.3 C16.4 20.2 18.2 14.2 17.8 9.2 C17.4 8.2 16 7.6 14.4 7.6 C13.6 7.6 12.6 7.8 12 8.2 Z', '#c46f17', { opacity: 0.6 }),
    shine(8.6, 12.5, 1.2, 3, 8),
    ellipse(12, 7.4, 3.2, 1.3, '#3f8a2e'),
    stroke('M12 7 C12 5 12.8 3.6 14.6 3', '#2f6b2a', 1.5),
  ],
  kumare: [
    ellipse(12, 12.5, 10, 4.3, '#4a9d4a', -38),
    ellipse(13, 13.4, 8.6, 2.6, '#2f7a33', -38, { opacity: 0.55 }),
    stroke('M6.8 14.6 C10 11.6 13.5 9 18 7.2', '#a9dca0', 0.9, { opacity: 0.8 }),
    circle(8.6, 15.4, 0.55, '#e8f5d8'), circle(11.4, 12.4, 0.55, '#e8f5d8'), circle(14.6, 10.6, 0.55, '#e8f5d8'),
    circle(10, 16.4, 0.5, '#e8f5d8'), circle(13.8, 13.6, 0.5, '#e8f5d8'), circle(16.8, 11.2, 0.5, '#e8f5d8'),
    stroke('M19.6 6.2 L21.2 4.6', '#5a7a2a', 1.6),
  ],
  bucke: [
    path('M3.6 17.4 C3 15.4 5 13.6 8 12.2 L16.6 7.4 C18.4 6.4 20 6.8 20.4 8 C20.8 9.4 19.8 10.6 18.2 11.6 L9.6 17.6 C7 19.2 4.4 19.6 3.6 17.4 Z', '#6cae3c'),
    stroke('M5 16.4 L17.8 8.4', '#3f7f22', 1, { opacity: 0.7 }),
    stroke('M6.8 17.6 L18.8 10', '#3f7f22', 0.8, { opacity: 0.6 }),
    stroke('M5.4 14.4 L16.4 7.8', '#a6d67a', 0.8, { opacity: 0.8 }),
    polygon('20,8.2 22.4,6 21.6,8.8 23.2,9.6 20.6,9.8', '#6b8a2a'),
    ellipse(3.6, 18.2, 2.2, 1.6, '#f2c01d', -30),
    circle(3.4, 18.2, 0.8, '#e08a10'),
  ],
  solata: rosette('#8bc34a', '#aed581', '#dcedc8'),
  korenje: [
    leafAt(12, 8.6, -32, 7.2, 2.6, LEAF),
    leafAt(12, 8.6, 0, 7.8, 2.6, '#5aa844'),
    leafAt(12, 8.6, 32, 7.2, 2.6, LEAF),
    path('M8.4 9.6 C8.4 8.4 15.6 8.4 15.6 9.6 L12.9 21.4 C12.6 22.8 11.4 22.8 11.1 21.4 Z', '#e87c20'),
    path('M12 8.9 C14 8.9 15.6 9.1 15.6 9.6 L12.9 21.4 C12.7 22.2 12.3 22.5 12 22.5 C12.8 18 13.4 13 12 8.9 Z', '#c8600c', { opacity: 0.5 }),
    line(9.4, 12, 11, 12.2, '#b85a10', 0.7), line(13.2, 14.6, 14.4, 14.4, '#b85a10', 0.7),
    line(10.2, 16.8, 11.6, 17, '#b85a10', 0.7), line(12.6, 19, 13.4, 18.9, '#b85a10', 0.6),
  ],
  redkvica: [
    leafAt(12, 9, -28, 7, 3.4, LEAF),
    leafAt(12, 9, 28, 7, 3.4, '#5aa844'),
    stroke('M12 20 C12.2 21.4 11.6 22.6 10.6 23.2', '#f3e7ea', 1),
    circle(12, 14.2, 6.4, '#d6406a'),
    path('M7 17.8 C8.4 20.2 10.2 20.9 12 20.9 C13.8 20.9 15.6 20.2 17 17.8 C15.4 18.8 13.8 19.1 12 19.1 C10.2 19.1 8.6 18.8 7 17.8 Z', '#f7e9ee'),
    shine(9.6, 11.8, 1.7, 1.1, -35),
  ],
  cebula: [
    stroke('M9.8 21 L8.8 23 M12 21.2 L12 23.2 M14.2 21 L15.2 23', '#8a6a3a', 0.8),
    path('M12 4.6 C12.8 8 18.8 10.2 18.8 15.2 C18.8 19.2 15.6 21.4 12 21.4 C8.4 21.4 5.2 19.2 5.2 15.2 C5.2 10.2 11.2 8 12 4.6 Z', '#c9a86a'),
    stroke('M12 6.6 C10 10 8.4 13 8.6 16.4 C8.8 18.8 10 20.4 11 21.2', '#a5844a', 0.8),
    stroke('M12 6.6 C14 10 15.6 13 15.4 16.4 C15.2 18.8 14 20.4 13 21.2', '#a5844a', 0.8),
    shine(8.2, 13.4, 1.1, 2.6, 20),
    stroke('M12 5 C11.6 3.6 11.8 2.4 12.6 1.4', '#7a9a3a', 1.2),
  ],
  cesen: [
    stroke('M9.4 21 L8.6 22.8 M11.2 21.3 L10.9 23.2 M12.8 21.3 L13.1 23.2 M14.6 21 L15.4 22.8', '#a89a70', 0.7),
    path('M12 3.6 C12.6 7.2 19.4 9.4 19.4 15.2 C19.4 19.4 16 21.6 12 21.6 C8 21.6 4.6 19.4 4.6 15.2 C4.6 9.4 11.4 7.2 12 3.6 Z', '#dcd0b0'),
    stroke('M12 6 C9.6 9.6 8.6 13 9 16.8 C9.2 18.8 10 20.4 11 21.4', '#b8a882', 0.8),
    stroke('M12 6 C14.4 9.6 15.4 13 15 16.8 C14.8 18.8 14 20.4 13 21.4', '#b8a882', 0.8),
    stroke('M12 7.4 L12 21.4', '#c8bb92', 0.6),
    stroke('M6.6 12 C6 14.6 6.4 17.6 8.4 19.8 M17.4 12 C18 14.6 17.6 17.6 15.6 19.8', '#b8a882', 0.6),
    shine(7.6, 14.6, 1, 2.4, 15),
  ],
  por: [
    leafAt(12, 11, -26, 10, 2.6, '#3f7f3a'),
    leafAt(12, 11, 24, 9.4, 2.6, '#4f8f48'),
    leafAt(12, 11.4, -4, 10.4, 2.8, '#5a9e52'),
    path('M9.8 11 L14.2 11 L14.2 20 C14.2 21.6 9.8 21.6 9.8 20 Z', '#f1f5e4'),
    path('M9.8 10.2 L14.2 10.2 L14.2 14 L9.8 14 Z', '#7ab87a'),
    path('M9.8 13.2 L14.2 13.2 L14.2 15 L9.8 15 Z', '#b9dcaa', { opacity: 0.9 }),
    line(11.2, 15.5, 11.2, 20, '#dde6cc', 0.6),
    stroke('M10.6 21.2 L9.6 23 M12 21.4 L12 23.3 M13.4 21.2 L14.4 23', '#b8a882', 0.7),
  ],
  krompir: [
    path('M5 13.6 C4.4 9.6 8 6.6 12.4 6.8 C17.2 7 20.2 9.8 19.8 13.8 C19.4 18 16 19.8 12 19.6 C7.8 19.4 5.4 17.4 5 13.6 Z', '#b08968'),
    path('M19.8 13.8 C19.4 18 16 19.8 12 19.6 C8.4 19.4 6 17.8 5.3 15 C7.6 17.4 11 18 14.2 17.4 C17 16.8 19 15.4 19.8 13.8 Z', '#8f6b4c', { opacity: 0.6 }),
    shine(9.6, 10, 2.6, 1.3, -15),
    circle(9, 13.4, 0.6, '#7a5a3e'), circle(14.4, 11, 0.6, '#7a5a3e'), circle(15.6, 15.2, 0.6, '#7a5a3e'), circle(11.4, 16.4, 0.5, '#7a5a3e'),
  ],
  fizol: [
    stroke('M4.4 6.4 C5.6 12 9.4 17.4 19.4 18.8', '#9cae5b', 4.6),
    stroke('M5.6 8 C7.2 12.6 10.6 16.2 18.4 17.4', '#7f9142', 1, { opacity: 0.5 }),
    circle(7.2, 11.4, 1.2, '#b7c97a'), circle(9.8, 14.6, 1.2, '#b7c97a'), circle(13.2, 16.9, 1.2, '#b7c97a'), circle(16.6, 18.1, 1.1, '#b7c97a'),
    stroke('M4.4 6.4 C4 4.8 4.6 3.4 6 2.8', '#5a7a2a', 1.2),
    stroke('M19.4 18.8 C20.8 19 21.6 19.8 22 21', '#7f9142', 0.9),
  ],
  grah: [
    path('M3 15.6 C6 9.4 12 6.4 21 6.8 C19.6 12.6 13.6 17 3 15.6 Z', '#7fa64a'),
    path('M4.6 15 C7.4 11 12 8.6 19.4 8.2 C17.8 12 12.6 15.4 4.6 15 Z', '#cfe6a6'),
    circle(7.6, 13.2, 1.7, '#9cc06a'), circle(10.8, 11.7, 1.8, '#9cc06a'), circle(14.1, 10.4, 1.8, '#9cc06a'), circle(17.2, 9.4, 1.6, '#9cc06a'),
    circle(7.1, 12.7, 0.5, '#ffffff', { opacity: 0.5 }), circle(10.3, 11.2, 0.5, '#ffffff', { opacity: 0.5 }),
    circle(13.6, 9.9, 0.5, '#ffffff', { opacity: 0.5 }), circle(16.7, 8.9, 0.45, '#ffffff', { opacity: 0.5 }),
    stroke('M21 6.8 C21.8 5.6 22.2 4.4 21.8 3', '#4f7a2a', 1.1),
  ],
  zelje: rosette('#6f9e5a', '#86b06e', '#b8d39a'),
  brokoli: [
    path('M10 13 L14 13 L14.8 21.6 C13 22.4 11 22.4 9.2 21.6 Z', '#8cbf6a'),
    stroke('M11 14 L10.2 21 M13 14 L13.8 21', '#6fa04e', 0.7),
    circle(7.6, 10.4, 3.6, '#4f8a4f'), circle(16.4, 10.4, 3.6, '#4f8a4f'),
    circle(12, 7.6, 4.4, '#4f8a4f'), circle(12, 12, 3.4, '#4f8a4f'),
    circle(9.6, 6.8, 1.1, '#3b6e3b'), circle(14.6, 7.4, 1.1, '#3b6e3b'), circle(6.4, 11, 1, '#3b6e3b'),
    circle(17.4, 11.2, 1, '#3b6e3b'), circle(12, 11.4, 1, '#3b6e3b'), circle(12, 4.8, 0.9, '#3b6e3b'),
    circle(10.4, 5.6, 0.9, '#6faa6a'), circle(15.6, 9.4, 0.9, '#6faa6a'), circle(8, 9.2, 0.8, '#6faa6a'),
  ],
  cvetaca: [
    leafAt(12, 14, -62, 10, 4.6, '#5f8f4a'),
    leafAt(12, 14, 62, 10, 4.6, '#5f8f4a'),
    leafAt(12, 13, -150, 9, 4.4, '#6f9e5a'),
    leafAt(12, 13, 150, 9, 4.4, '#6f9e5a'),
    circle(8.6, 12.4, 3.2, '#e8e2c8'), circle(15.4, 12.4, 3.2, '#e8e2c8'),
    circle(12, 9.6, 3.6, '#e8e2c8'), circle(12, 14, 3.4, '#e8e2c8'),
    circle(10, 8.8, 1, '#d2c9a4'), circle(14.2, 9.6, 1, '#d2c9a4'), circle(8, 13.4, 0.9, '#d2c9a4'),
    circle(16, 13.2, 0.9, '#d2c9a4'), circle(12, 13.6, 1, '#d2c9a4'), circle(12.2, 7, 0.8, '#f8f5e8'),
  ],
  rdecapesa: [
    stroke('M12 9.6 C10.6 7 9 5.2 7 4', '#a23a52', 1),
    stroke('M12 9.6 C12.6 6.6 14 4.6 16.4 3.4', '#a23a52', 1),
    leafAt(9.2, 6.6, -40, 6.8, 4, '#4f8f48'),
    leafAt(14.2, 6, 42, 6.8, 4, '#5a9e52'),
    stroke('M6.6 4.6 L9.2 6.6 M16.6 3.8 L14.2 6', '#a23a52', 0.6),
    stroke('M12 19.8 C12.4 21.2 12 22.4 11 23.2', '#7a2a3e', 0.9),
    circle(12, 14.4, 6.2, '#a23a52'),
    path('M12 8.2 C15.4 8.2 18.2 11 18.2 14.4 C18.2 17.8 15.4 20.6 12 20.6 C14.8 18.8 16 16.6 15.8 14 C15.6 11.6 14.2 9.4 12 8.2 Z', '#7a2a3e', { opacity: 0.5 }),
    shine(9.6, 12, 1.6, 1.1, -35),
  ],
  spinaca: rosette('#357a3c', '#3f8a45', '#7cb36a'),
  blitva: [
    stroke('M12 22.6 C11 18 8.6 13.6 6.2 10.6', '#d94a4a', 1.6),
    stroke('M12 22.6 C12 18 12 13 12 8.6', '#f2c01d', 1.6),
    stroke('M12 22.6 C13 18 15.4 13.6 17.8 10.6', '#f5f0dc', 1.6),
    leafAt(6.8, 11.8, -38, 9.2, 5.4, '#5a9e5a'),
    leafAt(12, 9.6, 0, 9, 5.6, '#4f8f4f'),
    leafAt(17.2, 11.8, 38, 9.2, 5.4, '#5a9e5a'),
    stroke('M6.8 11.8 L4.2 8.4', '#d94a4a', 0.7),
    stroke('M12 9.6 L12 5.6', '#f2c01d', 0.7),
    stroke('M17.2 11.8 L19.8 8.4', '#f5f0dc', 0.7),
  ],
  cikorija: [
    leafAt(12, 15, -70, 9, 4, '#6f9e5a'),
    leafAt(12, 15, 70, 9, 4, '#6f9e5a'),
    circle(12, 13, 7.6, '#8a5a7a'),
    path('M12 5.4 C16.2 5.4 19.6 8.8 19.6 13 C19.6 17.2 16.2 20.6 12 20.6 C15.2 18.6 16.6 16 16.4 13 C16.2 10 14.6 7.2 12 5.4 Z', '#6e3f5e', { opacity: 0.55 }),
    stroke('M12 20 C10 17 9.6 13 11 8.6', '#f3e6ee', 0.8),
    stroke('M12 20 C14.6 17.4 15.4 13.4 14.4 9.6', '#f3e6ee', 0.8),
    stroke('M11.2 17 C9.4 15.6 8 13.8 7.2 11.6', '#f3e6ee', 0.7),
    stroke('M13.2 16.6 C15 15.8 16.4 14.4 17.2 12.6', '#f3e6ee', 0.7),
  ],
  bazilika: [
    stroke('M12 22.6 L12 5', STEM, 1.4),
    leafAt(12, 19, -62, 7.4, 4.6, '#4caf50'),
    leafAt(12, 19, 62, 7.4, 4.6, '#43a047'),
    leafAt(12, 13.6, -58, 6.6, 4.2, '#4caf50'),
    leafAt(12, 13.6, 58, 6.6, 4.2, '#43a047'),
    leafAt(12, 8.6, -44, 5.2, 3.4, '#66bb6a'),
    leafAt(12, 8.6, 44, 5.2, 3.4, '#5cb860'),
    leafAt(12, 6, 0, 4, 2.6, '#7cc47f'),
    stroke('M12 19 L6.2 15.6 M12 19 L17.8 15.6 M12 13.6 L6.8 10.6 M12 13.6 L17.2 10.6', '#a5d6a7', 0.5, { opacity: 0.8 }),
  ],
  petersilj: [
    stroke('M12 22.6 C11.6 17 8.6 12.4 6.6 9.4', STEM, 1.1),
    stroke('M12 22.6 C12 17 12 11 12 6.4', STEM, 1.1),
    stroke('M12 22.6 C12.4 17 15.4 12.4 17.4 9.4', STEM, 1.1),
    circle(5.6, 8, 2, '#3e8e41'), circle(7.6, 7.2, 1.8, '#4a9e4c'), circle(5.2, 10.2, 1.6, '#4a9e4c'),
    circle(12, 4.8, 2.1, '#3e8e41'), circle(10.2, 6.2, 1.7, '#4a9e4c'), circle(13.8, 6.2, 1.7, '#4a9e4c'),
    circle(18.4, 8, 2, '#3e8e41'), circle(16.4, 7.2, 1.8, '#4a9e4c'), circle(18.8, 10.2, 1.6, '#4a9e4c'),
    stroke('M12 16 L8.4 14.6 M12 14 L15.8 12.8', STEM, 0.8),
    circle(8, 14.4, 1.4, '#4a9e4c'), circle(16.2, 12.6, 1.4, '#4a9e4c'),
    circle(11.6, 4.2, 0.6, '#8fd08f'), circle(5.2, 7.4, 0.55, '#8fd08f'), circle(18, 7.4, 0.55, '#8fd08f'),
  ],
  drobnjak: [
    stroke('M9 22.6 C8.8 17 8 12 6.8 8', '#7cb342', 1.1),
    stroke('M10.6 22.6 C10.6 16 10.2 11 9.8 6', '#6aa235', 1.1),
    stroke('M12 22.6 L12 9.6', '#7cb342', 1.1),
    stroke('M13.4 22.6 C13.6 16 14 11 14.4 5.6', '#6aa235', 1.1),
    stroke('M15 22.6 C15.4 17 16.2 12.6 17.6 9', '#7cb342', 1.1),
    stroke('M12 22.6 C11.6 18 10.6 15 8.6 13', '#8cc352', 0.9),
    circle(9.8, 4.8, 2.3, '#b084d6'), circle(9.3, 4.2, 0.7, '#d9c2ee'),
    circle(14.4, 4.6, 2, '#a070c8'), circle(14, 4, 0.6, '#d9c2ee'),
  ],
  kopr: [
    stroke('M12 22.6 L12 9.4', '#6e9a3a', 1.2),
    stroke('M12 9.4 L6.6 5.4 M12 9.4 L9 4.2 M12 9.4 L12 3.6 M12 9.4 L15 4.2 M12 9.4 L17.4 5.4', '#8fb85a', 0.7),
    circle(6.6, 5.4, 1.2, '#d8d86a'), circle(9, 4.2, 1.2, '#e0dc70'), circle(12, 3.6, 1.3, '#d8d86a'),
    circle(15, 4.2, 1.2, '#e0dc70'), circle(17.4, 5.4, 1.2, '#d8d86a'),
    stroke('M12 18 C9.6 16.6 7.6 15.6 5 15.4 M8.4 16.4 L7.6 14.4 M6.6 15.6 L5.4 14', '#9ccc65', 0.7),
    stroke('M12 15 C14.4 13.6 16.4 13 19 13 M15.6 13.8 L16.2 11.8 M17.6 13.2 L18.6 11.6', '#9ccc65', 0.7),
    stroke('M12 20.6 C14.2 19.8 16.2 19.6 18.6 20 M15 19.8 L15.4 18 M17 19.8 L17.8 18.4', '#9ccc65', 0.7),
  ],
  rukola: [
    stroke('M12 22.8 C10.4 17 8.4 11 6 4.4', '#5a8a35', 0.9),
    stroke('M12 22.8 C13.6 17 15.6 11 18 4.4', '#5a8a35', 0.9),
    circle(5.8, 4.6, 2.4, '#6b9e3f'),
    ellipse(5.2, 9.2, 1.9, 1.4, '#6b9e3f', -20), ellipse(9.4, 8, 1.7, 1.3, '#6b9e3f', 20),
    ellipse(6.8, 13.2, 1.7, 1.2, '#6b9e3f', -20), ellipse(10.6, 12.4, 1.6, 1.2, '#6b9e3f', 20),
    ellipse(8.8, 16.6, 1.4, 1, '#6b9e3f', -20), ellipse(11.6, 16.2, 1.3, 1, '#6b9e3f', 20),
    circle(18.2, 4.6, 2.4, '#7bae4f'),
    ellipse(18.8, 9.2, 1.9, 1.4, '#7bae4f', 20), ellipse(14.6, 8, 1.7, 1.3, '#7bae4f', -20),
    ellipse(17.2, 13.2, 1.7, 1.2, '#7bae4f', 20), ellipse(13.4, 12.4, 1.6, 1.2, '#7bae4f', -20),
    ellipse(15.2, 16.6, 1.4, 1, '#7bae4f', 20), ellipse(12.4, 16.2, 1.3, 1, '#7bae4f', -20),
    stroke('M12 22.8 C10.4 17 8.4 11 6 4.4 M12 22.8 C13.6 17 15.6 11 18 4.4', '#4a7a28', 0.6),
  ],
  jagode: [
    path('M12 22 C8 20 4.8 15.2 5.4 11 C5.8 8.4 8.6 7.8 12 8.6 C15.4 7.8 18.2 8.4 18.6 11 C19.2 15.2 16 20 12 22 Z', '#d6395a'),
    path('M12 22 C16 20 19.2 15.2 18.6 11 C18.4 9.8 17.6 9 16.4 8.7 C17.2 13.4 15.6 18.4 12 22 Z', '#b02a48', { opacity: 0.6 }),
    circle(8.6, 12, 0.45, '#f7e08a'), circle(11.2, 11.4, 0.45, '#f7e08a'), circle(14, 11.6, 0.45, '#f7e08a'),
    circle(16, 13.6, 0.45, '#f7e08a'), circle(9.6, 15, 0.45, '#f7e08a'), circle(12.4, 14.6, 0.45, '#f7e08a'),
    circle(14.6, 16.6, 0.45, '#f7e08a'), circle(11, 18.2, 0.45, '#f7e08a'), circle(7.4, 14.4, 0.4, '#f7e08a'),
    polygon('12,10.4 13.6,7.6 17.4,8 14.4,6.6 15.4,4.4 12.8,5.8 12,3.6 11.2,5.8 8.6,4.4 9.6,6.6 6.6,8 10.4,7.6', '#3f8a2e'),
    stroke('M12 5.6 C12 4.2 12.4 3 13.4 2.2', '#2f6b2a', 1.1),
  ],
  buca: [
    ellipse(7.6, 14.6, 5.4, 6.8, '#c97a14'),
    ellipse(16.4, 14.6, 5.4, 6.8, '#c97a14'),
    ellipse(12, 14.6, 5, 7.2, '#e09020'),
    stroke('M9.2 8.6 C8.2 12 8.2 17 9.2 20.8 M14.8 8.6 C15.8 12 15.8 17 14.8 20.8', '#b36a10', 0.7),
    shine(10.4, 11.4, 1.1, 2.4, 5),
    path('M11 8.2 C11 6.4 11.4 4.6 12.6 3.2 L14 3.8 C13 5.2 12.8 6.6 13 8.2 Z', '#6b7a2a'),
    leafAt(13.4, 5, 60, 5.6, 3.2, LEAF),
    stroke('M14.6 7.4 C16.4 7.8 17.4 6.8 17 5.6', '#5a8a35', 0.6),
  ],
  zelena: [
    leafAt(9.6, 9, -30, 6, 3.6, '#4f8a3a'),
    leafAt(12, 7.8, 0, 6.4, 3.8, '#5a9e44'),
    leafAt(14.4, 9, 30, 6, 3.6, '#4f8a3a'),
    path('M8 10.4 C8.6 14 9 18 9.6 22.2 L11 22.4 C10.6 18 10.4 14 10.4 10.2 Z', '#8aae6a'),
    path('M10.6 9.6 L13.4 9.6 C13.2 14 13.2 18 13.2 22.6 L10.8 22.6 C10.8 18 10.8 14 10.6 9.6 Z', '#a6c486'),
    path('M16 10.4 C15.4 14 15 18 14.4 22.2 L13 22.4 C13.4 18 13.6 14 13.6 10.2 Z', '#8aae6a'),
    stroke('M12 11 L12 22', '#c7dcae', 0.5),
    stroke('M9.2 12 L10 21.6 M14.8 12 L14 21.6', '#6e9452', 0.5),
  ],
  zametnica: flower('#f0a51e', '#9a5a1a'),
  ognjic: flower('#f6c33a', '#c47812'),
  kapucinka: flower('#e2562b', '#f2c01d'),
  soncnica: flower('#f2bb1d', '#6e4a22', 3.2),
  sivka: [
    stroke('M12 22.6 L12 7.4', '#7d9a6d', 1),
    stroke('M12 22.6 C11 17 8.6 13 6.4 10.4', '#7d9a6d', 1),
    stroke('M12 22.6 C13 17 15.4 13 17.6 10.4', '#7d9a6d', 1),
    ellipse(12, 3.6, 1.2, 1.5, '#9a7cc0'), ellipse(12, 5.6, 1.5, 1.5, '#8a6ab4'), ellipse(12, 7.6, 1.6, 1.5, '#9a7cc0'),
    ellipse(5.2, 6.8, 1.1, 1.4, '#9a7cc0', -35), ellipse(6.2, 8.4, 1.4, 1.4, '#8a6ab4', -35), ellipse(7.2, 10, 1.4, 1.4, '#9a7cc0', -35),
    ellipse(18.8, 6.8, 1.1, 1.4, '#9a7cc0', 35), ellipse(17.8, 8.4, 1.4, 1.4, '#8a6ab4', 35), ellipse(16.8, 10, 1.4, 1.4, '#9a7cc0', 35),
    leafAt(12, 19, -55, 5.4, 1.6, '#8fae7d'), leafAt(12, 19, 55, 5.4, 1.6, '#8fae7d'),
  ],
};

function deepFreeze(art) {
  for (const s of art) { Object.freeze(s.attrs); Object.freeze(s); }
  return Object.freeze(art);
}

export const CROP_ART = Object.freeze(Object.fromEntries(
  Object.entries(ART).map(([id, art]) => [id, deepFreeze(art)]),
));

const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;

// A stored colour only when it is # and six hexadecimal digits, else the default.
export function safeColor(col, fallback = DEFAULT_CROP_COLOR) {
  return typeof col === 'string' && HEX_COLOR.test(col) ? col : fallback;
}

// A user plant's own icon drawn as a glyph of size 20, centred at (12, 19).
export function glyphArt(icon) {
  return deepFreeze([{ tag: 'text', attrs: { x: 12, y: 19, 'font-size': 20, 'text-anchor': 'middle' }, text: String(icon) }]);
}

// The generic leaf for a crop without a drawing: a leaf in the crop colour on a dark green stem.
export function leafArt(col) {
  const fill = safeColor(col);
  return deepFreeze([
    stroke('M12 22.4 C12 18 11.6 14 10.6 10', LEAF_DARK, 1.4),
    path('M10.6 10.4 C5 9.6 4 4.6 6.4 2.4 C10.8 2.6 15.8 4.2 17.2 9 C18.2 12.8 15.4 15.6 12 15.8 C11.2 14 10.8 12.2 10.6 10.4 Z', fill),
    stroke('M11.6 15 C10.4 11 8.8 7 6.6 3', LEAF_DARK, 0.7, { opacity: 0.6 }),
  ]);
}

// The 3D view's scene: projection and drawing size, object and zone heights,
// colours, face order, plant thinning, the reference grid, path words and
// polylines, the export size and bad input. Expected values are worked out by
// hand from the rules (S = min(860 / (W + L), 82) within [22, 82], T = max(115,
// H_max × S + 44), svgW = (W + L) S + 124, svgH = T + 0.52 (W + L) S + 72).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  buildIsoScene, isoProjection, objectHeight, darken, brighten, prismFaces, thinItems, isStonePath,
  isoPathUnitPoints, exportSize, isoZoomStep, glyphForm, treePalette, zoneHeight,
} from '../../app/js/designer/iso/scene.js';

const near = (a, b, eps = 0.01) => assert.ok(Math.abs(a - b) <= eps, `${a} ≉ ${b}`);
const scene = (plan, crops = [], view = {}) => buildIsoScene(plan, crops, view);
const plot = (w, l) => ({ designPlot: { w, l }, designZones: [], designObjects: [] });

test('projection and drawing size by plot (and a tall tree raising the top offset)', () => {
  const cases = [
    // [plot, objects, S, T, svgW, svgH]
    [[8, 6], [], 61.43, 203.71, 984, 723],
    [[30, 30], [], 22, 115, 1444, 873.4],
    [[2, 2], [], 82, 257.2, 452, 499.76],
    // a 4 m tree: H = min(1.55 × 4, 5.8) = 5.8 → T = 5.8 × 61.43 + 44 = 400.29
    [[8, 6], [{ id: 'o1', kind: 'tree', x: 2, y: 2, size: 4 }], 61.43, 400.29, 984, 919.43],
  ];
  for (const [[w, l], objects, S, T, svgW, svgH] of cases) {
    const s = scene({ ...plot(w, l), designObjects: objects });
    near(s.S, S);
    near(s.T, T);
    near(s.svgW, svgW, 0.5);
    near(s.svgH, svgH, 0.5);
    assert.equal(s.width, Math.round(s.svgW));
    assert.equal(s.height, Math.round(s.svgH));
  }
  // the displayed size follows the zoom; the view box does not
  const z = scene(plot(8, 6), [], { zoom: 1.7 });
  assert.equal(z.width, Math.round(984 * 1.7));
  near(z.svgW, 984, 0.5);
  // missing plot sides count as 8 × 6
  near(isoProjection({}).S, 61.43);
});

test('object heights from the footprint, with their clamps', () => {
  const cases = [
    ['house', 3.2, 2.55], ['house', 6, 4.68], ['house', 8, 5.25],
    ['greenhouse', 1, 1.65], ['greenhouse', 3, 2.34], ['greenhouse', 5, 3.15],
    ['tree', 1, 2.35], ['conifer', 3, 4.65], ['tree', 4, 5.8],
    ['pergola', 3, 2.82], ['parasol', 2, 2.5], ['tent', 2.5, 1.875],
    ['bench', 1.2, 0.816], ['flower', 0.5, 0.35], ['mystery', 3, 1.5],
  ];
  for (const [kind, s, h] of cases) near(objectHeight(kind, s), h, 1e-9);
  assert.deepEqual([zoneHeight('raised'), zoneHeight('veg'), zoneHeight('stones'), zoneHeight('grass'), zoneHeight('odd')], [0.43, 0.1, 0.06, 0.025, 0.025]);
});

test('darkening subtracts from each channel, clamps, expands three digits; negative brightens', () => {
  const cases = [
    [['#976744', 20], '#835330'],
    [['#777', 34], '#555555'],
    [['#101010', 38], '#000000'],
    [['#4f9b4f', -30], '#6db96d'],
  ];
  for (const [[c, n], out] of cases) assert.equal(darken(c, n), out);
  assert.equal(brighten('#f0f0f0', 30), '#ffffff');
});

test('side faces of a turned prism go back to front; the paints alternate from side 2', () => {
  // a 2 × 2 square centred at (2, 2), turned 30°: corner sums x + y are −1.73, 1, 1.73, −1
  // around the centre, so the base edges' mean depths are −0.37, 1.37, 0.37, −1.37
  const pr = isoProjection({ w: 8, l: 6 });
  const c = Math.cos(Math.PI / 6);
  const s = Math.sin(Math.PI / 6);
  const fp = [[-1, -1], [1, -1], [1, 1], [-1, 1]].map(([x, y]) => [2 + x * c - y * s, 2 + x * s + y * c]);
  assert.deepEqual(prismFaces(pr, fp, 0, 0.43).map((f) => f.index), [3, 0, 2, 1]);

  const sc = scene({ designPlot: { w: 8, l: 6 }, designZones: [{ id: 'z1', type: 'raised', shape: 'rect', x: 1, y: 1, w: 2, l: 2, rot: 30 }], designObjects: [] });
  const sides = sc.items.filter((i) => i.role === 'zone-raised-side').map((i) => i.fill);
  assert.deepEqual(sides, ['#7b4725', '#a46b38', '#7b4725', '#a46b38']);
  const roles = sc.items.map((i) => i.role);
  assert.ok(roles.indexOf('zone-raised-top') > roles.lastIndexOf('zone-raised-side'), 'the top comes after the sides');
});

test('plants: 100 of a zone are thinned to 42, spread evenly; unknown crops are skipped', () => {
  const items = Array.from({ length: 100 }, (_, i) => i);
  const thin = thinItems(items);
  assert.equal(thin.length, 42);
  assert.deepEqual([thin[0], thin[1], thin[2], thin[3], thin[41]], [0, 2, 4, 7, 97]);
  assert.deepEqual(thinItems([1, 2, 3]), [1, 2, 3]);

  const crops = [{ id: 'paradiznik', col: '#e0473b' }, { id: 'solata', col: '#66bb66' }];
  const plan = {
    designPlot: { w: 8, l: 6 },
    designZones: [
      { id: 'z1', type: 'veg', shape: 'rect', x: 1, y: 1, w: 3, l: 1 },
      { id: 'z2', type: 'raised', shape: 'rect', x: 5, y: 1, w: 1, l: 1 },
      { id: 'z3', type: 'grass', shape: 'rect', x: 1, y: 4, w: 1, l: 1 },
    ],
    designObjects: [],
    contents: { z1: { paradiznik: 60, solata: 40 }, z2: { solata: 2.6, nikjer: 5, paradiznik: -3 }, z3: { solata: 5 } },
  };
  // z1: 42 of 100; z2: round(2.6) = 3 lettuces, the unknown crop and the negative count none; a lawn none
  assert.equal(scene(plan, crops).plantGlyphs, 45);
  assert.equal(scene(plan, crops, { plants: false }).plantGlyphs, 0);
});

test('the 1 m grid: a line at every whole metre strictly inside the plot, only when on', () => {
  for (const [[w, l], on, n] of [[[8, 6], true, 12], [[8.5, 6], true, 13], [[1, 1], true, 0], [[8, 6], false, 0]]) {
    const s = scene(plot(w, l), [], { grid: on });
    assert.equal(s.gridLines, n, `${w} × ${l}`);
    assert.equal(s.items.some((i) => i.role === 'grid'), n > 0);
  }
});

test('stone-paved paths by their label; tree palettes by theirs', () => {
  const stone = [['Kamnita pot', true], ['Stone path', true], ['GRAVEL', true], ['Prodnata steza', true], ['Tlakovana pot', true],
    ['kamen', true], ['Travnata pot', false], ['', false], [undefined, false]];
  for (const [label, out] of stone) assert.equal(isStonePath(label), out, String(label));
  const sc = scene({ designPlot: { w: 8, l: 6 }, designZones: [{ id: 'z1', type: 'path', shape: 'rect', x: 0, y: 2, w: 6, l: 0.8, label: 'Kamnita pot' }], designObjects: [] });
  assert.ok(sc.items.some((i) => i.role === 'path-joints'));
  assert.ok(!sc.items.some((i) => i.role === 'path-centre'));

  const palettes = [['Jablana', 'fruit'], ['Old PEAR', 'fruit'], ['Češnja', 'fruit'], ['Oljka', 'olive'], ['Hrast', 'plain'], ['Bor', 'plain']];
  for (const [label, name] of palettes) assert.equal(treePalette(label).name, name, label);
});

test('plant glyph forms by crop id', () => {
  const cases = [['paradiznik', 'stem'], ['paprika', 'stem'], ['korenje', 'fan'], ['cesen', 'fan'], ['por', 'fan'],
    ['jagode', 'small'], ['rdecapesa', 'small'], ['bucke', 'vine'], ['grah', 'vine'], ['solata', 'rosette'], ['', 'rosette']];
  for (const [id, form] of cases) assert.equal(glyphForm(id), form, id);
});

test('path ribbons follow the same unit polylines as the 2D plan', () => {
  const cases = [
    [{ pathForm: 'straight', w: 3, l: 0.8 }, [[0.1, 0.5], [0.9, 0.5]]],
    // a straight path in a box longer than wide runs along its length
    [{ pathForm: 'straight', w: 0.8, l: 3 }, [[0.5, 0.1], [0.5, 0.9]]],
    [{ pathForm: 'right', w: 3, l: 2 }, [[0.12, 0.18], [0.82, 0.18], [0.82, 0.86]]],
    [{ pathForm: 'left', w: 3, l: 2 }, [[0.12, 0.82], [0.82, 0.82], [0.82, 0.14]]],
    [{ pathForm: 's', w: 3, l: 2 }, [[0.12, 0.16], [0.78, 0.16], [0.32, 0.84], [0.88, 0.84]]],
    [{ pathForm: 'custom', w: 3, l: 2, pathPoints: [[-1, 0.5], [2, 0.5]] }, [[0, 0.5], [1, 0.5]]],
  ];
  for (const [zone, pts] of cases) assert.deepEqual(isoPathUnitPoints(zone), pts, zone.pathForm);
  const arc = isoPathUnitPoints({ pathForm: 'arc', w: 3, l: 2 });
  assert.equal(arc.length, 19);
  for (const [p, q] of [[arc[0], [0.12, 0.82]], [arc[9], [0.5, 0.08]], [arc[18], [0.88, 0.82]]]) {
    near(p[0], q[0], 1e-9);
    near(p[1], q[1], 1e-9);
  }
});

test('zoom steps of 0.15 within 65 … 170 %; 0 returns to 100 %', () => {
  const up = [];
  let z = 1;
  for (let i = 0; i < 6; i++) up.push((z = isoZoomStep(z, 0.15)));
  assert.deepEqual(up, [1.15, 1.3, 1.45, 1.6, 1.7, 1.7]);
  const down = [];
  z = 1;
  for (let i = 0; i < 4; i++) down.push((z = isoZoomStep(z, -0.15)));
  assert.deepEqual(down, [0.85, 0.7, 0.65, 0.65]);
  assert.equal(isoZoomStep(1.45, 0), 1);
});

test('export size: twice the displayed size, scaled down to the canvas limit', () => {
  assert.deepEqual(exportSize(984, 723), { width: 1968, height: 1446, scale: 2, reduced: false });
  assert.deepEqual(exportSize(1673, 1229), { width: 3346, height: 2458, scale: 2, reduced: false });
  const big = exportSize(30000, 1000);
  assert.equal(big.reduced, true);
  assert.ok(big.width <= 16384 && big.width >= 16383, String(big.width));
  near(big.width / big.height, 30, 0.05);
  const area = exportSize(9000, 9000);
  assert.ok(area.width * area.height <= 134217728 && area.reduced);
});

test('bad input draws with fallbacks, keeps labels as text and never throws', () => {
  const plan = {
    designPlot: { w: 'x', l: null },
    designZones: [
      null,
      { id: 'z1', type: 'lava', shape: 'blob', x: 'a', y: undefined, w: 'b', l: -4, label: '<img src=x onerror=alert(1)>' },
      { id: 'z2', type: 'veg', shape: 'free', x: 1, y: 1, w: 2, l: 2, points: [[0, 0], ['q', 1]] },
      { id: 'z3', type: 'path', shape: 'rect', x: 1, y: 1, w: 2, l: 1, pathForm: 'zigzag', pathWidth: 'wide' },
    ],
    designObjects: [{ id: 'o1', kind: 'spaceship', x: 'n', y: 2, label: '<b>x</b>' }, { id: 'o2', kind: 'house', x: 3, y: 3, w: 'z' }],
    contents: { z2: { nobody: 10 } },
  };
  const s = scene(plan, [{ id: 'solata' }]);
  near(s.S, 61.43);
  assert.ok(s.items.every((i) => !/NaN|undefined|Infinity/.test(JSON.stringify(i))), 'every number finite');
  const labels = s.items.filter((i) => i.role === 'label').map((i) => i.text);
  assert.ok(labels.includes('<img src=x onerror=alert(1)>'));
  assert.ok(labels.includes('<b>x</b>'));
  assert.ok(s.items.some((i) => i.role === 'unknown-object'));
  // an unknown zone type takes #d9d9d9 and #888
  assert.ok(s.items.some((i) => i.role === 'zone-lava-top' && i.fill === '#d9d9d9' && i.stroke === '#888'));
  // the house has its pill without a label
  assert.equal(buildIsoScene({ designPlot: { w: 8, l: 6 }, designObjects: [{ id: 'o', kind: 'house', x: 4, y: 3 }] }, [], { houseText: 'Hiša' })
    .items.filter((i) => i.role === 'label').map((i) => i.text).join(), 'Hiša');
  assert.doesNotThrow(() => buildIsoScene(null, null, null));
});

test('a plot at the stored limit draws with the grid as one path', () => {
  const s = scene({ designPlot: { w: 10000, l: 10000 }, designZones: [], designObjects: [] }, [], { grid: true });
  assert.equal(s.S, 22);
  assert.equal(s.gridLines, 2 * 9999);
  assert.equal(s.items.filter((i) => i.role === 'grid').length, 1);
});

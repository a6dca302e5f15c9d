// The site plan model: creation sizes, areas, stored repairs, normalisation,
// inspector fallbacks, zoom, duplicate, contents, summary and whole-plan
// replacement. Expected values are worked out by hand from the plan's rules.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  createSite, addZone, addTypedZone, addSpatialPath, addDecor, placeZoneAt, placeObjectAt, placeToolbarItem, QUICK_ADDS,
  dzArea, dzScale, normalizeDesignState, siteFromStored, normalizePlot, normalizeZones, dzSet, dzoSet, dzPlot, dzRot,
  zoomStep, wheelStep, clampPathWidth, duplicateObject, addPathPoint, removePathPoint, contentsAdd, contentsSet,
  contentsDensity, badPairs, siteSummary, prepareSitePlan, decorDims, pathUnitPoints, FREE_SHAPE_POINTS,
} from '../../app/js/designer/model.js';
import { BAR_ORDER, registerBarItem, barItems } from '../../app/js/designer/bar.js';

const near = (a, b, eps = 1e-9) => assert.ok(Math.abs(a - b) < eps, `${a} ≈ ${b}`);
const box = (z) => ({ x: z.x, y: z.y, w: z.w, l: z.l });
const siteOf = (w, l) => ({ ...createSite(), designPlot: { w, l } });

test('zones from the menu and from the toolbar get their sizes and places', () => {
  const cases = [
    // [plot, how, shape, type, expected box]
    [[8, 6], 'menu', 'rect', 'veg', { x: 2.5, y: 2, w: 3, l: 2 }],
    [[4, 3], 'menu', 'rect', 'veg', { x: 0.8, y: 0.6, w: 2.4, l: 1.8 }],
    [[8, 6], 'menu', 'square', 'veg', { x: 3, y: 2, w: 2, l: 2 }],
    [[4, 3], 'menu', 'circle', 'veg', { x: 1, y: 0.5, w: 2, l: 2 }],
    [[8, 6], 'menu', 'free', 'veg', { x: 3, y: 2, w: 2, l: 2 }],
    [[4, 3], 'toolbar', 'rect', 'veg', { x: 0.5, y: 0.5, w: 3, l: 2 }],
    [[8, 6], 'toolbar', 'rect', 'veg', { x: 2.5, y: 2, w: 3, l: 2 }],
  ];
  for (const [[w, l], how, shape, type, want] of cases) {
    const site = siteOf(w, l);
    const z = how === 'menu' ? addTypedZone(site, shape, type) : placeZoneAt(site, shape, type);
    assert.deepEqual(box(z), want, `${how} ${shape} on ${w} × ${l}`);
    assert.equal(z.id, 'z1');
    assert.equal(site.dzSeq, 2);
    assert.equal(z.rot, 0);
    assert.equal(z.label, '');
  }
  const free = addZone(siteOf(8, 6), 'free');
  assert.deepEqual(free.points, FREE_SHAPE_POINTS.map((p) => [...p]));
  assert.notEqual(free.points[0], FREE_SHAPE_POINTS[0], 'every free zone has its own outline');
});

test('toolbar drops are kept on the plot; objects by their half sizes, round ones by their centre', () => {
  const site = siteOf(8, 6);
  assert.deepEqual(box(placeZoneAt(site, 'rect', 'veg', null, null, { x: 0.2, y: 0.1 })), { x: 0, y: 0, w: 3, l: 2 });
  assert.deepEqual(box(placeZoneAt(site, 'rect', 'veg', null, null, { x: 7.9, y: 5.9 })), { x: 5, y: 4, w: 3, l: 2 });
  const house = placeObjectAt(site, 'house', { x: 0, y: 0 });
  assert.deepEqual([house.x, house.y, house.w, house.l], [1.6, 1.2, 3.2, 2.4]);
  const tree = placeObjectAt(site, 'tree', { x: 10, y: 10 });
  assert.deepEqual([tree.x, tree.y, tree.size], [8, 6, 2.4]);
  const path = placeToolbarItem(site, QUICK_ADDS.find((q) => q.id === 'path')).zone;
  assert.deepEqual(box(path), { x: 2.7, y: 2.6, w: 2.6, l: 0.8 });
  assert.equal(path.type, 'path');
  const water = placeToolbarItem(site, QUICK_ADDS.find((q) => q.id === 'water')).zone;
  assert.deepEqual([water.shape, water.type, water.w, water.l], ['circle', 'water', 1.8, 1.8]);
  assert.equal(placeToolbarItem(site, QUICK_ADDS.find((q) => q.id === 'well')).object.kind, 'well');
  assert.equal(placeObjectAt(site, 'spaceship'), null);
});

test('paths, objects and their defaults', () => {
  const site = siteOf(8, 6);
  const u = addSpatialPath(site, 'u');
  assert.deepEqual([box(u), u.pathForm, u.pathWidth], [{ x: 2.4, y: 1.9, w: 3.2, l: 2.2 }, 'u', 0.55]);
  const custom = addSpatialPath(site, 'custom');
  assert.deepEqual(box(custom), { x: 2.5, y: 2.6, w: 3, l: 0.8 });
  assert.deepEqual(custom.pathPoints, [[0.1, 0.5], [0.55, 0.5], [0.9, 0.5]]);
  assert.equal(addSpatialPath(site, 'zigzag').pathForm, 'straight');
  const house = addDecor(site, 'house');
  assert.deepEqual(house, { id: 'o1', kind: 'house', x: 4, y: 3, size: 3.2, rot: 0, label: '', w: 3.2, l: 2.4 });
  assert.deepEqual(addDecor(site, 'bench'), { id: 'o2', kind: 'bench', x: 4, y: 3, size: 1.2, rot: 0, label: '' });
  assert.equal(addDecor(site, 'ufo'), null);
  // a straight path in a long, narrow box runs along its length
  assert.deepEqual(pathUnitPoints({ pathForm: 'straight', w: 0.55, l: 5.05 }), [[0.5, 0.1], [0.5, 0.9]]);
  assert.deepEqual(pathUnitPoints({ pathForm: 'straight', w: 3, l: 0.8 }), [[0.1, 0.5], [0.9, 0.5]]);
});

test('areas per shape and the drawing scale', () => {
  near(dzArea({ shape: 'rect', w: 3, l: 2 }), 6);
  near(dzArea({ shape: 'circle', w: 2, l: 2 }), Math.PI);
  near(dzArea({ shape: 'triangle', w: 3, l: 2 }), 3);
  near(dzArea({ shape: 'L', w: 3, l: 2 }), 4.8);
  near(dzArea({ shape: 'free', w: 2, l: 2, points: FREE_SHAPE_POINTS }), 0.5566 * 4);
  near(dzArea({ shape: 'free', w: 2, l: 2 }), 0.5566 * 4);
  assert.equal(dzScale({ w: 8, l: 6 }), 86.66666666666667);
  assert.equal(dzScale({ w: 100, l: 100 }), 20);
});

test('stored fields are repaired, unknown zone fields kept', () => {
  assert.deepEqual(normalizePlot({ w: 0.5, l: 'x' }), { w: 1, l: 6 });
  assert.deepEqual(normalizePlot({ w: -3, l: 1e9 }), { w: 1, l: 10000 });
  assert.deepEqual(normalizePlot(null), { w: 8, l: 6 });
  const zones = normalizeZones([null, 7, { id: 5, type: 'lava', shape: 'hex', x: 'a', w: 2, l: 1, avSourceKey: 'k' }, { id: 'z1', type: 'veg' }, { id: 'z1', type: 'raised' }, { type: 'veg' }]);
  assert.deepEqual(zones.map((z) => [z.id, z.type, z.shape, z.x]), [['5', 'grass', 'rect', 0], ['z1', 'veg', 'rect', 0]]);
  assert.equal(zones[0].avSourceKey, 'k');
  const site = siteFromStored({ designZoom: 3, dzSeq: 'x', designObjects: [{ id: 'o1', kind: 'rocket', x: 1, y: 1 }] });
  assert.equal(site.designZoom, 1);
  assert.equal(site.dzSeq, 1);
  assert.equal(site.designObjects[0].kind, 'rocket');
  assert.deepEqual(decorDims(site.designObjects[0]), { w: 0.8, l: 0.8 });
});

test('normalisation marks guided zones, fills outlines, paths and objects', () => {
  const cases = [
    [{ avGuidedLabel: 'A' }, true, 'guided'],
    [{ source: 'Raised3' }, true, 'raisedBed'],
    [{ source: 'pot2' }, true, 'pot'],
    [{ pot: true }, true, 'pot'],
    [{ source: 'ground1' }, true, 'groundBed'],
    [{ source: 'ground1', avGuidedRole: 'keep' }, true, 'keep'],
    [{ source: 'groundx' }, undefined, undefined],
  ];
  for (const [extra, guided, role] of cases) {
    const site = { ...createSite(), designZones: [{ id: 'z1', type: 'veg', shape: 'rect', x: 0, y: 0, w: 1, l: 1, ...extra }] };
    normalizeDesignState(site);
    const z = site.designZones[0];
    assert.equal(z.avGuidedSource, guided, JSON.stringify(extra));
    assert.equal(z.avGuidedRole, role, JSON.stringify(extra));
    assert.equal(z.rot, 0);
  }
  const site = {
    ...createSite(),
    designZones: [
      { id: 'z1', type: 'veg', shape: 'free', x: 0, y: 0, w: 2, l: 2 },
      { id: 'z2', type: 'path', shape: 'rect', x: 0, y: 0, w: 3, l: 0.8, pathForm: 'zig', pathWidth: 2 },
      { id: 'z3', type: 'path', shape: 'rect', x: 0, y: 0, w: 3, l: 1, pathForm: 'custom', pathPoints: [[0.2, 0.2]] },
    ],
    designObjects: [{ id: 'o1', kind: 'house', x: 1, y: 1, size: 4 }, { id: 'o2', kind: 'pergola', x: 1, y: 1, size: 1 }],
  };
  normalizeDesignState(site);
  assert.equal(site.designZones[0].points.length, 7);
  assert.deepEqual([site.designZones[1].pathForm, site.designZones[1].pathWidth], ['straight', 0.8]);
  assert.deepEqual(site.designZones[2].pathPoints, [[0.1, 0.5], [0.55, 0.5], [0.9, 0.5]]);
  assert.deepEqual(site.designObjects.map((o) => [o.w, o.l, o.rot, o.label]), [[3.2, 2.4, 0, ''], [3, 2, 0, '']]);
});

test('inspector edits fall back and clamp as the plan says', () => {
  const zone = () => ({ id: 'z1', type: 'veg', shape: 'rect', x: 0, y: 0, w: 3, l: 0.8, rot: 0 });
  const zcases = [
    ['w', '', 'w', 0.3], ['w', 'abc', 'w', 0.3], ['w', '0.1', 'w', 0.3], ['w', '2,5', 'w', 2.5],
    ['rot', -15, 'rot', 345], ['rot', 'x', 'rot', 0], ['rot', 725, 'rot', 5], ['label', '<b>x</b>', 'label', '<b>x</b>'],
  ];
  for (const [field, value, key, want] of zcases) {
    const z = zone();
    dzSet(z, field, value);
    assert.equal(z[key], want, `${field} ${value}`);
  }
  const z = zone();
  assert.equal(dzSet(z, 'type', 'lava'), false);
  assert.equal(z.type, 'veg');
  dzRot(z, -15);
  assert.equal(z.rot, 345);
  const ocases = [['size', '', 0.5], ['size', 0.1, 0.2], ['size', '1,5', 1.5], ['w', 'x', 0.4], ['l', 0.2, 0.4]];
  for (const [field, value, want] of ocases) {
    const o = { id: 'o1', kind: 'house', x: 1, y: 1 };
    dzoSet(o, field, value);
    assert.equal(o[field], want, `${field} ${value}`);
  }
  const o = { id: 'o1', kind: 'tree', x: 1, y: 1 };
  assert.equal(dzoSet(o, 'kind', 'house'), false);
  for (const [value, want] of [['', 1], [-5, 1], [1e9, 10000], ['12,5', 12.5]]) {
    const site = createSite();
    dzPlot(site, 'w', value);
    assert.equal(site.designPlot.w, want, `plot ${value}`);
  }
  // path width: [0.12, max(0.12, min(w, l))], a non-number counts as 0.55
  assert.equal(clampPathWidth(2, { w: 3, l: 0.8 }), 0.8);
  assert.equal(clampPathWidth(0.05, { w: 3, l: 0.8 }), 0.12);
  assert.equal(clampPathWidth('x', { w: 3, l: 0.8 }), 0.55);
  assert.equal(clampPathWidth(0.5, { w: 0.1, l: 0.1 }), 0.12);
});

test('zoom steps stop at 50 % and 250 %; the wheel needs Ctrl or Meta', () => {
  for (const [zoom, step, want] of [[1, 1, 1.2], [2.4, 1, 2.5], [0.6, -1, 0.5], [1.3, 0, 1], [1, 0.5, 1.1], [1, -0.5, 0.9]]) {
    assert.equal(zoomStep(zoom, step), want, `${zoom} ${step}`);
  }
  assert.equal(wheelStep({ ctrlKey: true, deltaY: -100 }), 0.5);
  assert.equal(wheelStep({ metaKey: true, deltaY: 30 }), -0.5);
  assert.equal(wheelStep({ deltaY: -100 }), null);
});

test('duplicate and the custom path points', () => {
  const site = siteOf(8, 6);
  site.designObjects.push({ id: 'o1', kind: 'bench', x: 7.9, y: 1, size: 1.2, rot: 30, label: 'Klop' });
  site.doSeq = 2;
  const copy = duplicateObject(site, 'o1');
  assert.deepEqual(copy, { id: 'o2', kind: 'bench', x: 7.8, y: 1.35, size: 1.2, rot: 30, label: 'Klop 2' });
  site.designObjects[0].label = '';
  assert.equal(duplicateObject(site, 'o1').label, '');
  assert.equal(duplicateObject(site, 'nope'), null);
  const path = { pathForm: 'custom', pathPoints: [[0.1, 0.5], [0.9, 0.5]] };
  assert.equal(removePathPoint(path), false);
  addPathPoint(path);
  assert.deepEqual(path.pathPoints, [[0.1, 0.5], [0.5, 0.5], [0.9, 0.5]]);
  addPathPoint(path);
  assert.deepEqual(path.pathPoints, [[0.1, 0.5], [0.5, 0.5], [0.5, 0.5], [0.9, 0.5]]);
  removePathPoint(path);
  assert.deepEqual(path.pathPoints, [[0.1, 0.5], [0.5, 0.5], [0.9, 0.5]]);
});

test('zone contents, their density and bad pairs', () => {
  assert.deepEqual(contentsAdd({}, 'a'), { a: 1 });
  assert.deepEqual(contentsAdd({ a: 9999 }, 'a'), { a: 9999 });
  for (const [value, want] of [['0', {}], ['2.7', { a: 2 }], ['-3', {}], ['x', {}], [20000, { a: 9999 }]]) {
    assert.deepEqual(contentsSet({ a: 3 }, 'a', value), want, String(value));
  }
  assert.deepEqual(contentsDensity({ shape: 'rect', w: 2, l: 1 }, { x: 4 }, () => ({ sp: 40, rows: 50 })), { n: 4, used: '0.80', area: '2.00', pct: 40 });
  assert.deepEqual(contentsDensity({ shape: 'rect', w: 0, l: 1 }, { x: 1 }, () => ({ sp: 40, rows: 50 })).pct, 0);
  const avoid = { a: ['b'], b: [], c: [] };
  assert.deepEqual(badPairs(['a', 'b', 'c'], (id) => avoid[id]), [['a', 'b']]);
  assert.deepEqual(badPairs(['c', 'a'], (id) => avoid[id]), []);
});

test('the summary sums areas per type in order of first appearance', () => {
  const site = siteOf(8, 6);
  site.designZones.push(
    { id: 'z1', type: 'veg', shape: 'rect', w: 3, l: 2 },
    { id: 'z2', type: 'path', shape: 'rect', w: 3, l: 0.8 },
    { id: 'z3', type: 'veg', shape: 'circle', w: 2, l: 2 },
  );
  assert.deepEqual(siteSummary(site), { plotArea: '48.0', types: [{ type: 'veg', area: '9.14' }, { type: 'path', area: '2.4' }] });
  assert.deepEqual(siteSummary(createSite()).types, []);
});

test('a whole plan replaces the site; zone ids the document cannot keep are renamed with their contents', () => {
  const r = prepareSitePlan({
    plot: { w: 10, l: 'x' },
    zones: [{ id: 'tpl-a', type: 'veg', shape: 'rect', x: 0, y: 0, w: 2, l: 1 }, { id: 'z7', type: 'raised', shape: 'rect', x: 3, y: 0, w: 1, l: 1 }],
    objects: [{ id: 'o4', kind: 'well', x: 5, y: 3 }],
    contents: { 'tpl-a': { paradiznik: 3, bad: 'x' }, z7: { korenje: 20000 }, gone: { b: 1 } },
    arrangements: { z7: { mode: 'rows', segs: [] } },
  });
  assert.deepEqual(r.site.designPlot, { w: 10, l: 6 });
  assert.deepEqual(r.site.designZones.map((z) => z.id), ['z8', 'z7']);
  assert.equal(r.site.dzSeq, 9);
  assert.equal(r.site.doSeq, 5);
  assert.deepEqual(r.renames, [['tpl-a', 'z8']]);
  assert.deepEqual(r.contents, { z8: { paradiznik: 3 }, z7: { korenje: 9999 } });
  assert.deepEqual(r.arrangements, { z7: { mode: 'rows', segs: [] } });
});

test('the bar lists its items in the declared order, whatever order they register in', () => {
  const remove = [registerBarItem('zoom', () => 'zoom'), registerBarItem('avTplOpen', () => 'tpl'), registerBarItem('plot', () => 'plot')];
  assert.deepEqual(barItems().map((b) => b.slot), ['plot', 'avTplOpen', 'zoom']);
  assert.throws(() => registerBarItem('nowhere', () => ''));
  remove.forEach((fn) => fn());
  assert.deepEqual(barItems(), []);
  assert.deepEqual(BAR_ORDER.slice(0, 2), ['plot', 'avTplOpen']);
});

test('a crop drawing becomes an inert image: known tags and attributes only, every value escaped', async () => {
  const { artSvgText, artDataUrl } = await import('../../app/js/designer/art.js');
  const text = artSvgText([
    { tag: 'circle', attrs: { cx: 12, cy: 12, r: 5, fill: '#f00', onload: 'alert(1)' } },
    { tag: 'script', attrs: {}, text: 'alert(1)' },
    { tag: 'text', attrs: { x: 2, y: 20, fill: '"><script>alert(1)</script>' }, text: '<b>&</b>' },
  ]);
  assert.equal(text, '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24">'
    + '<circle cx="12" cy="12" r="5" fill="#f00"></circle>'
    + '<text x="2" y="20" fill="&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;">&lt;b&gt;&amp;&lt;/b&gt;</text></svg>');
  assert.ok(artDataUrl([]).startsWith('data:image/svg+xml,%3Csvg'));
});

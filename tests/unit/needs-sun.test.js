// Sun exposure and layers: north, layer groups, exposure entries and the sun
// status, the path access check, obstacles, the overlay's geometry and the
// three site-plan templates. Expected values worked out by hand from the rules.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { registerLayerFilter, shownZones, shownObjects } from '../../app/js/designer/layers.js';
import {
  normalizeNorth, cleanSmart, setNorth, setLayer, setAllLayers, zoneShown, objectsShown, exposureOf, storedExposure, setExposure,
  plantingZones, sunStatus, accessCheck, makeObstacle, addObstacle, deleteObstacle, northMarker, obstacleBox, templatePlan,
  clearExposure, rekeyExposure,
} from '../../app/js/needs/sun.js';

test('north is stored as whole degrees 0 … 359', () => {
  for (const [v, want] of [[-30, 330], [360, 0], [359, 359], [725, 5], ['12,4', 12], [-0.2, 0]]) assert.equal(normalizeNorth(v), want, `${v}`);
  assert.equal(setNorth({ north: 40 }, 'abc').smart.north, 40);
});

test('layer groups: switching the paths layer hides only path zones', () => {
  const zones = ['veg', 'raised', 'path', 'water', 'grass', 'trees', 'stones'].map((type) => ({ type }));
  const layers = setLayer(cleanSmart({}), 'paths', false).smart.layers;
  assert.deepEqual(zones.filter((z) => !zoneShown(z, layers)).map((z) => z.type), ['path']);
  assert.equal(objectsShown(layers), true);
  const off = setAllLayers({}, false).smart.layers;
  assert.equal(zones.some((z) => zoneShown(z, off)), false);
  assert.equal(objectsShown(off), false);
  assert.equal(zones.every((z) => zoneShown(z, setAllLayers({ layers: off }, true).smart.layers)), true);
  const land = setLayer({}, 'landscape', false).smart.layers;
  assert.deepEqual(zones.filter((z) => !zoneShown(z, land)).map((z) => z.type), ['grass', 'trees', 'stones']);
});

test('exposure: a zone without an entry starts as part shade at all three times', () => {
  assert.equal(storedExposure({}, 'z1'), null);
  assert.deepEqual(exposureOf({}, 'z1'), { level: 'part', times: { morning: true, midday: true, afternoon: true } });
  let s = setExposure({}, 'z1', 'morning', false).smart;
  assert.deepEqual(s.exposure.z1, { level: 'part', times: { morning: false, midday: true, afternoon: true } });
  s = setExposure(s, 'z1', 'level', 'shade').smart;
  assert.equal(s.exposure.z1.level, 'shade');
  assert.equal(s.exposure.z1.times.morning, false);
  assert.equal(setExposure(s, 'z1', 'level', 'dark').ok, false);
  // stored rubbish is repaired, not thrown
  const c = cleanSmart({ north: 'x', layers: { paths: false, extra: 1 }, exposure: { z2: { level: 'x', times: { midday: false } }, z3: 7 }, obstacles: [{ id: 'o', w: -1 }, { id: 'o' }, 'x'] });
  assert.equal(c.north, 0);
  assert.equal(c.layers.paths, false);
  assert.equal(c.layers.water, true);
  assert.deepEqual(c.exposure, { z2: { level: 'part', times: { morning: true, midday: false, afternoon: true } } });
  assert.equal(c.obstacles.length, 1);
  assert.equal(c.obstacles[0].w, 0.2);
});

test('sun status of a planting zone', () => {
  const crops = { paradiznik: { sun: 'polno' }, solata: { sun: 'delna senca' }, fizol: { sun: 'Polno sonce' } };
  const find = (id) => crops[id] || null;
  const part = { level: 'part' };
  for (const [entry, ids, key, tone] of [
    [null, ['paradiznik'], 'none', ''],
    [part, [], 'part', ''],
    [part, ['paradiznik', 'solata'], 'sun_warn', 'warn'],
    [part, ['solata'], 'sun_shade', 'ok'],
    [{ level: 'full' }, ['paradiznik'], 'sun_ok', 'ok'],
    [{ level: 'shade' }, ['fizol'], 'sun_warn', 'bad'],
    [{ level: 'shade' }, ['solata'], 'sun_ok', 'ok'],
    [part, ['unknown'], 'part', ''],
  ]) {
    assert.deepEqual(sunStatus(entry, ids, find), { key, tone }, `${entry?.level} ${ids}`);
  }
});

test('planting zones are labelled by their label, else icon, word and place in the zone list', () => {
  const zones = [{ id: 'z1', type: 'path' }, { id: 'z2', type: 'raised', label: '' }, { id: 'z3', type: 'veg', label: 'Greda' }, { id: 'z4', type: 'veg', w: 0, l: 2 }];
  const list = plantingZones(zones, { areaWord: 'Area', area: (z) => (Number(z.w) || 0) * (Number(z.l) || 0) });
  assert.deepEqual(list.map((p) => [p.id, p.label, p.area]), [['z2', '🪵 Area 2', 0], ['z3', 'Greda', 0], ['z4', '🥕 Area 4', 0]]);
});

test('access check: 1.45 + max(w, l)/3 from the zone centre to the nearest path centre', () => {
  const bed = { id: 'b', type: 'raised', x: 0, y: 0, w: 1, l: 3.55 }; // centre 0.5, 1.775; limit 2.6333
  const pathAt = (dx) => ({ id: 'p', type: 'path', x: 0.5 + dx - 0.25, y: 0, w: 0.5, l: 3.55 });
  const far = accessCheck([bed, pathAt(2.9)]);
  assert.equal(far.state, 'warn');
  assert.equal(far.far.length, 1);
  assert.equal(Math.round(far.far[0].distance * 10) / 10, 2.9);
  assert.equal(accessCheck([bed, pathAt(2.6)]).state, 'ok');
  // the nearest of several paths counts
  assert.equal(accessCheck([bed, pathAt(9), pathAt(1)]).state, 'ok');
  assert.equal(accessCheck([bed]).state, 'no_paths');
  assert.equal(accessCheck([pathAt(1), { id: 'g', type: 'grass' }]).state, 'none');
});

test('obstacles: sizes at least their minimum, place at the plot centre when unreadable, name from the type', () => {
  const plot = { w: 4, l: 5 };
  const { obstacle, adjusted } = makeObstacle({ name: ' ', type: 'wall', h: '0.1', x: '', y: '1,5', w: 'abc', l: 0.05 }, {
    plot, now: 36 ** 3, random: () => 0.5, typeName: (t) => (t === 'wall' ? 'Zid' : t),
  });
  assert.deepEqual(obstacle, { id: 'obs-1000-iiiii', name: 'Zid', type: 'wall', x: 2, y: 1.5, w: 0.2, l: 0.1, h: 0.2 });
  assert.deepEqual(adjusted.sort(), ['h', 'l', 'w', 'x']);
  const ok = makeObstacle({ name: 'Hiša', type: 'house', h: 6, x: 1, y: 1, w: 3, l: 2 }, { plot }).obstacle;
  assert.deepEqual([ok.w, ok.l, ok.h, ok.type], [3, 2, 6, 'house']);
  let s = addObstacle({}, ok).smart;
  s = addObstacle(s, obstacle).smart;
  assert.deepEqual(deleteObstacle(s, 0).smart.obstacles.map((o) => o.name), ['Zid']);
});

test('overlay geometry: the north marker and an obstacle rectangle', () => {
  assert.deepEqual(northMarker(402), { x: 374, y: 29 });
  assert.deepEqual(northMarker(40), { x: 25, y: 29 });
  const box = obstacleBox({ x: 2, y: 3, w: 0.1, l: 0.05 }, 100);
  assert.deepEqual([box.x, box.y, box.w, box.h], [190, 294, 20, 12]);
});

test('templates: plots, zones, objects and counters', () => {
  const urban = templatePlan('urban');
  assert.deepEqual(urban.plot, { w: 4, l: 5 });
  assert.deepEqual(urban.zones.map((z) => [z.id, z.type, z.shape, z.x, z.y, z.w, z.l, z.rot, z.label]), [
    ['z1', 'raised', 'rect', 0.35, 0.45, 1.05, 3.55, 0, 'Greda A'],
    ['z2', 'veg', 'rect', 2.25, 0.45, 1.05, 3.55, 0, 'Greda B'],
    ['z3', 'path', 'rect', 1.55, 0.15, 0.5, 4.2, 0, 'Pot'],
    ['z4', 'water', 'circle', 3.2, 4.15, 0.65, 0.65, 0, 'Voda'],
  ]);
  assert.deepEqual(urban.objects, [{ id: 'o1', kind: 'pergola', x: 2, y: 4.45, size: 3, w: 1.9, l: 0.7, rot: 0 }]);
  assert.deepEqual([urban.dzSeq, urban.doSeq], [5, 2]);
  const raised = templatePlan('raised');
  assert.deepEqual(raised.plot, { w: 4.5, l: 5 });
  assert.deepEqual(raised.zones.map((z) => [z.id, z.type, z.shape, z.x, z.y, z.w, z.l, z.label]), [
    ['z1', 'raised', 'rect', 0.35, 0.45, 1.05, 3.9, 'Visoka greda 1'],
    ['z2', 'raised', 'rect', 1.75, 0.45, 1.05, 3.9, 'Visoka greda 2'],
    ['z3', 'raised', 'rect', 3.15, 0.45, 1.05, 3.9, 'Visoka greda 3'],
    ['z4', 'path', 'rect', 1.45, 0.15, 0.22, 4.45, 'Pot'],
    ['z5', 'path', 'rect', 2.85, 0.15, 0.22, 4.45, 'Pot'],
    ['z6', 'water', 'circle', 3.65, 4.45, 0.55, 0.55, 'Cisterna'],
  ]);
  assert.deepEqual([raised.objects, raised.dzSeq, raised.doSeq], [[], 7, 1]);
  const balcony = templatePlan('balcony', { herb_planter: 'Herb planter', access_label: 'Access', water_label: 'Water' });
  assert.deepEqual(balcony.plot, { w: 3, l: 2 });
  assert.deepEqual(balcony.zones.map((z) => [z.id, z.type, z.shape, z.x, z.y, z.w, z.l, z.label]), [
    ['z1', 'raised', 'rect', 0.2, 0.2, 2.55, 0.48, 'Herb planter'],
    ['z2', 'path', 'rect', 0.2, 0.92, 2.55, 0.62, 'Access'],
    ['z3', 'water', 'circle', 2.35, 1.7, 0.42, 0.42, 'Water'],
  ]);
  assert.deepEqual(balcony.objects, [{ id: 'o1', kind: 'parasol', x: 1.35, y: 1.2, size: 0.9, rot: 0 }]);
  assert.deepEqual([balcony.dzSeq, balcony.doSeq], [4, 2]);
  assert.equal(templatePlan('nope'), null);
  assert.deepEqual(clearExposure({ exposure: { z1: { level: 'full' } }, north: 90 }).exposure, {});
});

test('observations follow renamed zones and leave with removed ones', () => {
  const full = { level: 'full', times: { morning: true, midday: true, afternoon: false } };
  const shade = { level: 'shade', times: { morning: false, midday: false, afternoon: false } };
  // z2 → z1 and z3 → z2 at once: a rename never lands on a key another rename leaves
  const r = rekeyExposure({ exposure: { z1: full, z2: shade, z3: full } }, { renames: [['z2', 'z1'], ['z3', 'z2']], removed: ['z1'] });
  assert.equal(r.changed, true);
  assert.deepEqual(r.smart.exposure, { z1: shade, z2: full });
  assert.equal(rekeyExposure({ exposure: { z1: full } }, { renames: [['bed1', 'bed0']], removed: ['pot3'] }).changed, false);
});

test('the canvas draws what every registered layer filter lets through', () => {
  const zones = [{ id: 'a', type: 'path' }, { id: 'b', type: 'veg' }, { id: 'c', type: 'water' }];
  const objects = [{ id: 'o1' }];
  assert.equal(shownZones(zones), zones);
  const layers = setLayer({}, 'paths', false).smart.layers;
  const off = [
    registerLayerFilter(({ kind, item }) => (kind === 'zone' ? zoneShown(item, layers) : objectsShown(layers))),
    registerLayerFilter(({ item }) => item.id !== 'c'),
    // a failing filter hides nothing
    registerLayerFilter(() => { throw new Error('broken'); }),
  ];
  const logged = console.error;
  console.error = () => {};
  try {
    assert.deepEqual(shownZones(zones).map((z) => z.id), ['b']);
    assert.deepEqual(shownObjects(objects), objects);
  } finally {
    console.error = logged;
    for (const remove of off) remove();
  }
  assert.deepEqual(shownZones(zones).map((z) => z.id), ['a', 'b', 'c']);
});

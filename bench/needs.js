// Growing targets and sun exposure, the pure side of a site-plan draw: the layer
// filter over 500 zones and 10 objects (as the canvas asks it) with the stored
// section read once, and the overlay's geometry for 100 obstacles; and the needs
// tab's figures for 48 crops. Node only (the lit-html rendering of the overlay
// group is not in these figures).
//   node bench/needs.js
import { performance } from 'node:perf_hooks';
import { registerLayerFilter, shownZones, shownObjects } from '../app/js/designer/layers.js';
import { cleanSmart, zoneShown, objectsShown, obstacleBox, northMarker, accessCheck } from '../app/js/needs/sun.js';
import { needsRows, needsSummary, shoppingList } from '../app/js/needs/targets.js';

const TYPES = ['veg', 'raised', 'path', 'water', 'grass', 'trees', 'stones'];
const zones = Array.from({ length: 500 }, (_, i) => ({ id: `z${i + 1}`, type: TYPES[i % 7], x: i % 25, y: Math.floor(i / 25), w: 1, l: 1 }));
const objects = Array.from({ length: 10 }, (_, i) => ({ id: `o${i + 1}`, kind: 'tree', x: i, y: i }));
const stored = {
  north: 30,
  layers: { paths: false },
  exposure: Object.fromEntries(zones.slice(0, 200).map((z) => [z.id, { level: 'part', times: { morning: true, midday: false, afternoon: true } }])),
  obstacles: Array.from({ length: 100 }, (_, i) => ({ id: `obs-${i}`, name: `Zid ${i}`, type: 'wall', x: i % 10, y: i / 10, w: 2, l: 0.25, h: 2 })),
};
let layers = null;
registerLayerFilter(({ kind, item }) => {
  if (!layers) layers = cleanSmart(stored).layers;
  return kind === 'zone' ? zoneShown(item, layers) : objectsShown(layers);
});

function median(fn, n = 200) {
  const t = [];
  for (let i = 0; i < 20; i += 1) fn();
  for (let i = 0; i < n; i += 1) {
    const s = performance.now();
    fn();
    t.push(performance.now() - s);
  }
  t.sort((a, b) => a - b);
  return `${t[Math.floor(n / 2)].toFixed(3)} ms (slowest ${t[n - 1].toFixed(3)} ms)`;
}

console.log('layer filter, 500 zones + 10 objects:', median(() => {
  layers = null;
  shownZones(zones);
  shownObjects(objects);
}));
console.log('overlay geometry, 100 obstacles (section read + boxes):', median(() => {
  const s = cleanSmart(stored);
  northMarker(760);
  for (const o of s.obstacles) obstacleBox(o, 40);
}));
console.log('access check, 500 zones:', median(() => accessCheck(zones)));
const ids = Array.from({ length: 48 }, (_, i) => `crop${i}`);
console.log('needs figures, 48 crops:', median(() => {
  const rows = needsRows({ people: 4, goal: 'balanced' }, { crops: ids, spacing: () => ({ sp: 30, rows: 40 }), planCount: () => 5 });
  needsSummary(rows, {});
  shoppingList(rows);
}));

// Companion conflicts on every drawing of the plan: the pair analysis of each area
// (panel, overlay and dialog read it; an area is measured again only when its plants
// moved) and the automatic separation of one large bed. Goals: 40 areas of 2,000
// plants with bad pairs within 4 ms per draw; separating a 300-plant bed under 100 ms.
//
//   node bench/conflicts.js [runs]
import { performance } from 'node:perf_hooks';
import { setStorageBackend } from '../app/js/core/store.js';
import { setLastPlan } from '../app/js/core/state.js';
import { assembleCatalogue, findCrop, relIds } from '../app/js/catalogue/index.js';
import { setPlacementMaps } from '../app/js/planner/state.js';
import { analyzeInstances, autoSeparateList, badPairs } from '../app/js/planner/conflicts/analysis.js';
import { analyzeKey, confirmedPairs } from '../app/js/planner/conflicts/state.js';

const RUNS = Number(process.argv[2]) || 30;
const mem = new Map();
setStorageBackend({ getItem: (k) => mem.get(k) ?? null, setItem: (k, v) => mem.set(k, String(v)), removeItem: (k) => mem.delete(k) });
assembleCatalogue();

function median(fn, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    fn(i);
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

// 40 raised beds of 300 × 120 cm, each freely planted with 50 plants of four crops
// holding two bad pairs (tomato / potato, lettuce / parsley), mixed on one grid.
const IDS = ['paradiznik', 'krompir', 'solata', 'petersilj'];
const crops = new Map(IDS.map((id) => [id, findCrop(id)]));
const containers = [];
const placed = {};
for (let b = 0; b < 40; b++) {
  const key = `bed${b}`;
  const list = [];
  for (let i = 0; i < 50; i++) list.push({ id: IDS[(i + b) % 4], fx: ((i % 10) + 0.5) / 10, fy: (Math.floor(i / 10) + 0.5) / 5 });
  placed[key] = list;
  containers.push({
    key, type: `Greda ${b + 1}`, w: 300, l: 120, area: 3.6, h: 40,
    assign: IDS.map((id) => ({ crop: findCrop(id), count: list.filter((p) => p.id === id).length })),
  });
}
setPlacementMaps({ placed });
setLastPlan({ inp: {}, layout: { containers, potAssign: [] } });

const pairs = badPairs(IDS, crops, (c, f) => relIds(c, f));
const uncached = median(() => {
  for (const c of containers) analyzeInstances({ w: 300, l: 120, list: placed[c.key] }, pairs, crops);
}, RUNS);
for (const c of containers) analyzeKey(c.key);
const cached = median(() => {
  for (const c of containers) analyzeKey(c.key);
}, RUNS);
// one area's plants moved (a drag): that area is measured again, the others come from the cache
const oneMoved = median((i) => {
  placed.bed0[0].fx = 0.05 + ((i % 7) / 100);
  for (const c of containers) analyzeKey(c.key);
}, RUNS);

// A garden at the stored limit: 10,000 raised beds with tomatoes and potatoes, of which
// the drawing shows only the first 1,500 (the others have no positions: notes only).
const many = [];
for (let b = 0; b < 10000; b++) {
  many.push({ key: `big${b}`, type: `Greda ${b + 1}`, w: 200, l: 100, area: 2, h: 40, assign: [{ crop: findCrop('paradiznik'), count: 2 }, { crop: findCrop('krompir'), count: 2 }] });
}
const manyLayout = { containers: many, potAssign: [] };
const large = median(() => {
  setLastPlan({ inp: {}, layout: { ...manyLayout } });
  for (const c of many) confirmedPairs(c.key);
}, Math.max(3, Math.floor(RUNS / 5)));
setLastPlan({ inp: {}, layout: { containers, potAssign: [] } });

// A full 300-plant bed (750 × 250 cm, a 30 × 10 grid of 25 cm, the lettuce's spacing): five tomatoes and
// five potatoes side by side in the middle, lettuce everywhere else, so that no band
// is free of other plants and the plants trade slots (the slow way).
function bigBed() {
  const list = [];
  for (let i = 0; i < 300; i++) {
    const col = i % 30;
    const row = Math.floor(i / 30);
    const id = row < 5 && col === 14 ? 'paradiznik' : row < 5 && col === 15 ? 'krompir' : 'solata';
    list.push({ id, fx: (col + 0.5) / 30, fy: (row + 0.5) / 10 });
  }
  return list;
}
const big = bigBed();
const bigCrops = new Map(['paradiznik', 'krompir', 'solata'].map((id) => [id, findCrop(id)]));
let result = null;
const separate = median(() => {
  result = autoSeparateList({ w: 750, l: 250, list: big }, 'paradiznik', 'krompir', bigCrops, (c, f) => relIds(c, f));
}, RUNS);

console.log(`pair analysis, 40 areas × 50 plants (2,000), every area measured: ${uncached.toFixed(2)} ms`);
console.log(`same plan drawn again (cached): ${cached.toFixed(2)} ms; one area's plants moved: ${oneMoved.toFixed(2)} ms`);
console.log(`panel counts of 10,000 undrawn beds with a bad pair each: ${large.toFixed(1)} ms`);
console.log(`automatic separation of a 300-plant bed: ${separate.toFixed(1)} ms (${result.ok ? result.method : result.reason})`);

// Placement of several thousand plants across about a hundred beds: the part of
// a plan computation that decides where every plant stands (the positions each
// area is drawn with, remembered for the drawing) and the drawing data of every
// area's plants (placement/cells.js). Goal: under 16 ms.
//
//   node bench/placement.js [runs]
import { performance } from 'node:perf_hooks';
import { CROPS, relIds, cropNameRaw } from '../app/js/catalogue/index.js';
import * as placement from '../app/js/planner/placement/arrangement.js';
import { createAreaModel, addBed, readInputs } from '../app/js/planner/areas/model.js';
import { buildLayout } from '../app/js/planner/layout/layout.js';
import { createPlacementState } from '../app/js/planner/placement/records.js';
import { renderOrder, rememberPositions, plantCells } from '../app/js/planner/placement/cells.js';
import { stripOrder } from '../app/js/planner/placement/strips.js';
import { areaDrawSize } from '../app/js/planner/planting/geometry.js';

const RUNS = Number(process.argv[2]) || 30;

function median(fn, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    fn();
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

// 100 raised beds of 120 × 250–350 cm, a fifth of them laid out in rows with an
// intercrop, the rest filled automatically with twelve crops of 0.05 to 0.16 m².
let m = createAreaModel();
const arrange = {};
for (let i = 0; i < 100; i++) {
  const out = addBed(m, 120, 250 + (i % 3) * 50, 40);
  m = out.model;
  if (i % 5 === 0) arrange[`bed${i}`] = { mode: 'rows', segs: [{ name: 'A', crop: 'solata', n: 6, inter: 'redkvica', interN: 12 }] };
}
const small = CROPS.filter((c) => (c.sp || 25) * (c.rows || 25) >= 500 && (c.sp || 25) * (c.rows || 25) <= 1600).slice(0, 12);
const selected = Object.fromEntries(small.map((c) => [c.id, 0]));
const inp = readInputs({ ...m, arrange }, CROPS, selected);
const layout = buildLayout(inp, CROPS, { placement, arrange });
const order = renderOrder(layout);
const crops = new Map(CROPS.map((c) => [c.id, c]));
const sizeOf = (entry) => areaDrawSize(entry, null, true);
// what the planner hands the placement functions (state.js plannerEnv)
const env = { crops, lang: 'si', cropName: (c) => cropNameRaw(c, 'si'), relIds: (c, f) => relIds(c, f) };

let plants = 0;
const probe = createPlacementState();
rememberPositions(probe, layout, sizeOf, env);
for (const list of Object.values(probe.positions)) plants += list.length;

const compute = median(() => buildLayout(inp, CROPS, { placement, arrange }), RUNS);
const remember = median(() => rememberPositions(createPlacementState(), layout, sizeOf, env), RUNS);
// the same plan on one uniform grid per area (the layout before crop strips): an
// area with hand-set counts keeps the grid, so every area gets them here
const gridState = () => {
  const g = createPlacementState();
  for (const e of order) g.manual[e.key] = {};
  return g;
};
const uniform = median(() => rememberPositions(gridState(), layout, sizeOf, env), RUNS);
// the order of 12 crop strips (greedy and swaps), with the catalogue's relations
const twelve = CROPS.slice(0, 12);
const ids = new Set(twelve.map((c) => c.id));
const pairs = (f) => twelve.flatMap((c) => relIds(c, f).filter((o) => ids.has(o)).map((o) => [c.id, o]));
const comp = pairs('companion');
const avoid = pairs('avoid');
const orderSearch = median(() => stripOrder(twelve, comp, avoid, true), RUNS * 10);
const seven = twelve.slice(0, 7);
const orderSeven = median(() => stripOrder(seven, comp, avoid, true), RUNS * 10);
const st = createPlacementState();
rememberPositions(st, layout, sizeOf, env);
const again = median(() => rememberPositions(st, layout, sizeOf, env), RUNS);
const cells = median(() => {
  for (const e of order) {
    const { W, H } = sizeOf(e);
    plantCells(st, e.rec, e.ci, W, H, env);
  }
}, RUNS);
console.log(`${order.length} beds, ${plants} plants (median of ${RUNS}, ms):`);
console.log(`  plan computation (buildLayout, arrangements included) ${compute.toFixed(2)}`);
console.log(`  positions of a new plan       ${remember.toFixed(2)}   (goal < 16; uniform grid ${uniform.toFixed(2)}, ratio ${(remember / uniform).toFixed(1)})`);
console.log(`  order of 12 crop strips       ${orderSearch.toFixed(3)}   (goal < 2; 7 crops, every order: ${orderSeven.toFixed(3)})`);
console.log(`  positions of the same plan    ${again.toFixed(2)}`);
console.log(`  drawing data of every plant   ${cells.toFixed(2)}   (goal < 16)`);

// buildLayout timings: a home garden, a large packed garden, and growth from
// 10 to 1,000 raised beds.   node bench/layout.js
import { performance } from 'node:perf_hooks';
import { CROPS } from '../app/js/catalogue/index.js';
import * as placement from '../app/js/planner/placement/arrangement.js';
import { createAreaModel, addBed, addPot, addBedType, setGround, readInputs } from '../app/js/planner/areas/model.js';
import { buildLayout } from '../app/js/planner/layout/layout.js';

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

function garden({ ground, types = [], beds = 0, pots = 0, crops }) {
  let m = setGround(createAreaModel(), ground);
  for (const [w, l, c] of types) m = addBedType(m, w, l, c);
  for (let i = 0; i < beds; i++) m = addBed(m, 120, 200 + (i % 3) * 50, 40).model;
  for (let i = 0; i < pots; i++) m = addPot(m, ['round', 'square', 'rect'][i % 3], { d: 40, a: 40, w: 60, l: 30 }, 1 + (i % 4)).model;
  const selected = Object.fromEntries(CROPS.slice(0, crops).map((c) => [c.id, 0]));
  return readInputs(m, CROPS, selected);
}

const run = (inp) => buildLayout(inp, CROPS, { placement });

const home = garden({
  ground: { groundW: 4, groundL: 5, groundMode: 'auto' }, types: [[120, 200, 3]], beds: 2, pots: 3, crops: 10,
});
const large = garden({
  ground: { groundW: 30, groundL: 20, groundMode: 'auto' },
  types: [[120, 300, 40], [100, 200, 40], [80, 150, 20]], crops: CROPS.length,
});
console.log(`home garden (4 x 5 m auto, 2 raised beds, 3 pot groups, 10 crops): ${median(() => run(home), 200).toFixed(3)} ms`);
console.log(`large garden (30 x 20 m, ~100 packed beds, every crop):           ${median(() => run(large), 30).toFixed(3)} ms`);
for (const n of [10, 100, 1000]) {
  const inp = garden({ ground: { groundW: 0, groundL: 0 }, beds: n, crops: 10 });
  console.log(`${String(n).padStart(5)} raised beds, 10 crops: ${median(() => run(inp), n > 100 ? 5 : 30).toFixed(3)} ms`);
}

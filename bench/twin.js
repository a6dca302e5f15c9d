// Garden twin benchmark: 5,000 timeline entries over 100 beds of 4 crops (20 drawn
// plants a bed, 2,000 markers), through the pure steps the page takes: the repair
// of the stored entries on load, the merge before every save, indexing after a
// change (one recorded entry), the
// statuses of every drawn plant for one draw of the planting view, and the data of
// the twin's overview (figures, crop table, consistency check, location breakdown).
//
//   node bench/twin.js [entries] [beds]

import { performance } from 'node:perf_hooks';
import { createTwin } from '../app/js/twin/twin-engine.js';
import { mergeFutureRecord } from '../app/js/twin/future-model.js';
import { areaStatuses } from '../app/js/twin/status-model.js';

const ENTRIES = Number(process.argv[2]) || 5000;
const BEDS = Number(process.argv[3]) || 100;
const CROPS = ['solata', 'korenje', 'paradiznik', 'bazilika'];
const PER_CROP = 5;

let seed = 11;
const rand = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};

// The plan: every bed holds 5 plants of each crop.
const byArea = new Map();
const totals = new Map();
const areas = [];
for (let b = 0; b < BEDS; b += 1) {
  const key = `bed${b}`;
  areas.push({ key, label: `Visoka greda ${b + 1}` });
  byArea.set(key, new Map(CROPS.map((c) => [c, PER_CROP])));
  for (const c of CROPS) totals.set(c, (totals.get(c) || 0) + PER_CROP);
}
const figures = { byArea, totals, areas, labels: new Map(areas.map((a) => [a.key, a.label])) };

// Entries that keep every area-crop state sound: first the plantings, then failures,
// replacements, harvests (some by plant slot), observations.
const stored = [];
const day = (i) => `2026-${String(4 + (i % 5)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')}`;
let i = 0;
for (let b = 0; b < BEDS && i < ENTRIES; b += 1) {
  for (const c of CROPS) stored.push({ id: `evt-p${i}`, date: day(i++), type: 'planted', cropId: c, bedKey: `bed${b}`, quantity: PER_CROP, unit: 'pcs', plantingPurpose: 'initial' });
}
while (stored.length < ENTRIES) {
  const b = Math.floor(rand() * BEDS);
  const c = CROPS[Math.floor(rand() * CROPS.length)];
  const r = rand();
  const base = { id: `evt-x${i}`, date: day(i++), cropId: c, bedKey: `bed${b}` };
  if (r < 0.6) stored.push({ ...base, type: 'observation', note: 'Listi so zdravi.' });
  else if (r < 0.8) stored.push({ ...base, type: 'harvested', quantity: Math.round(rand() * 20) / 10, unit: 'kg' });
  else stored.push({ ...base, type: 'problem', note: 'Polži.' });
}
// a few plant-slot records
for (let b = 0; b < BEDS; b += 1) stored.push({ id: `evt-s${b}`, date: '2026-06-01', type: 'failed', cropId: 'solata', bedKey: `bed${b}`, quantity: 1, unit: 'pcs', plantSlot: `auto:bed${b}:solata:2` });

function time(fn, runs) {
  fn();
  const t = [];
  for (let k = 0; k < runs; k += 1) {
    const s = performance.now();
    fn();
    t.push(performance.now() - s);
  }
  t.sort((a, b) => a - b);
  return { median: t[Math.floor(t.length / 2)], max: t[t.length - 1] };
}
const ms = (x) => `${x.toFixed(2)} ms`;

const record = { twin: { entries: stored } };
const repair = time(() => mergeFutureRecord(record), 20);
let twin = createTwin({ record, plan: () => ({ figures, selected: {}, target: () => null }), today: () => '2026-07-01' });

const cells = (key) => CROPS.flatMap((c) => Array.from({ length: PER_CROP }, () => ({ id: c, slot: '' }))).map((x) => ({ ...x, key }));
const drawCells = areas.map((a) => cells(a.key));
const statuses = time(() => {
  for (let b = 0; b < BEDS; b += 1) areaStatuses(areas[b].key, drawCells[b], twin);
}, 50);

let n = 0;
const change = time(() => {
  twin.commit({ type: 'observation', note: `n${n++}`, date: '2026-07-01' });
}, 30);

const overview = time(() => {
  twin.consistencyIssues();
  for (const c of CROPS) {
    twin.actualFor(c);
    twin.planCountFor(c);
    twin.locationsFor(c);
  }
  for (const a of areas) for (const c of CROPS) twin.stateFor(a.key, c);
}, 30);

const resave = time(() => mergeFutureRecord(twin.record), 30);

console.log(`${stored.length} entries, ${BEDS} beds, ${BEDS * CROPS.length * PER_CROP} drawn plants`);
console.log(`repair on load          median ${ms(repair.median)} (slowest ${ms(repair.max)})`);
console.log(`statuses of every plant median ${ms(statuses.median)} (slowest ${ms(statuses.max)})`);
console.log(`one recorded entry      median ${ms(change.median)} (validate, save, re-index)`);
console.log(`merge before a save      median ${ms(resave.median)} (entries repaired once are kept)`);
console.log(`overview data           median ${ms(overview.median)} (slowest ${ms(overview.max)})`);

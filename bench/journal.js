// Journal benchmark: a diary of 1,000 entries, 50 of them with a reduced photo
// (about 60 KB of JPEG each, what an 850 px photo at quality 0.6 typically takes), through the pure model steps a redraw and a save
// take: load repair, filter and sort for every filter, yield summary, yearly
// chart, month suggestions, and the gather + JSON text of a save.
//
//   node bench/journal.js [entries] [photos]

import { performance } from 'node:perf_hooks';
import {
  normalizeDiary, serializeDiary, diaryRows, yieldSummary, yearChart, monthSuggestions, DIARY_CATS, DIARY_FILTERS,
} from '../app/js/journal/journal-model.js';
import { BUILTIN_CROPS } from '../app/js/catalogue/crops-data.js';

const ENTRIES = Number(process.argv[2]) || 1000;
const PHOTOS = Number(process.argv[3]) || 50;
const PHOTO_BYTES = 60 * 1024;

// Deterministic pseudo-random numbers, so runs compare.
let seed = 7;
const rand = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};

const photo = `data:image/jpeg;base64,${'/9j/'.padEnd(Math.ceil((PHOTO_BYTES * 4) / 3 / 4) * 4, 'A')}`;
const today = new Date(2024, 6, 15);
const iso = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;

const stored = [];
for (let i = 0; i < ENTRIES; i += 1) {
  const d = new Date(today.getFullYear(), today.getMonth(), today.getDate() - Math.floor(rand() * 500));
  const crop = BUILTIN_CROPS[Math.floor(rand() * BUILTIN_CROPS.length)];
  const harvest = rand() < 0.3;
  stored.push({
    date: iso(d),
    cat: harvest ? 'harvest' : DIARY_CATS[Math.floor(rand() * DIARY_CATS.length)],
    text: `Zapis ${i}: ${'opravilo na gredi '.repeat(1 + Math.floor(rand() * 4))}`,
    crop: rand() < 0.7 ? crop.id : '',
    qty: harvest ? Math.round(rand() * 50) / 10 : 0,
    unit: rand() < 0.2 ? 'pcs' : 'kg',
    photo: i % Math.max(1, Math.floor(ENTRIES / PHOTOS)) === 0 && i / Math.floor(ENTRIES / PHOTOS) < PHOTOS ? photo : '',
    wx: rand() < 0.5 ? '☀️' : '',
    temp: rand() < 0.5 ? Math.round(rand() * 30) : null,
  });
}
const storedText = JSON.stringify({ diary: stored });

function time(label, fn, runs = 50) {
  fn(); // warm-up
  const samples = [];
  let out;
  for (let i = 0; i < runs; i += 1) {
    const t0 = performance.now();
    out = fn();
    samples.push(performance.now() - t0);
  }
  samples.sort((a, b) => a - b);
  const median = samples[Math.floor(samples.length / 2)];
  console.log(`${label.padEnd(44)} median ${median.toFixed(3).padStart(8)} ms   max ${samples.at(-1).toFixed(3).padStart(8)} ms`);
  return out;
}

const todayIso = iso(today);
console.log(`journal: ${ENTRIES} entries, ${stored.filter((e) => e.photo).length} with photos, stored text ${(storedText.length / 1e6).toFixed(2)} MB\n`);

const diary = time('load: JSON.parse + repair', () => normalizeDiary(JSON.parse(storedText).diary), 20);
for (const f of DIARY_FILTERS) {
  const rows = time(`filter + sort "${f}"`, () => diaryRows(diary, f, todayIso));
  console.log(`${''.padEnd(44)} → ${rows.length} rows`);
}
time('yield summary', () => yieldSummary(diary));
time('yearly chart data', () => yearChart(diary, today.getFullYear()));
time('month suggestions (whole catalogue)', () => monthSuggestions({ catalogue: BUILTIN_CROPS, selected: {}, month: 7, offset: -1 }));
time('redraw data: all of the above once', () => {
  diaryRows(diary, 'all', todayIso);
  yieldSummary(diary);
  yearChart(diary, today.getFullYear());
  monthSuggestions({ catalogue: BUILTIN_CROPS, selected: {}, month: 7, offset: -1 });
});
time('save: gather + JSON text', () => JSON.stringify({ diary: serializeDiary(diary) }).length, 20);

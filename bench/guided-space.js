// The guided setup's space check with suggestions, as run on every quantity
// keystroke: a home draft (12 areas, 15 rows) and the largest draft (40 areas,
// 40 rows of 999 plants). Prints the median and slowest of n runs.
//   node bench/guided-space.js [runs]

import { BUILTIN_CROPS } from '../app/js/catalogue/crops-data.js';
import { ADDED_CROPS } from '../app/js/library/added-crops.js';
import { normalizeDraft } from '../app/js/guided/draft.js';
import { guidedModel } from '../app/js/guided/geometry.js';
import { spaceCheck } from '../app/js/guided/capacity.js';

const runs = Number(process.argv[2]) || 30;
const byId = new Map([...BUILTIN_CROPS, ...ADDED_CROPS].map((c) => [c.id, c]));
const cropOf = (id) => byId.get(id) || null;
const ids = [...byId.keys()];
const opts = { cropExists: (id) => byId.has(id), today: '2026-04-01' };

const home = normalizeDraft({
  version: '1.10.50',
  ground: { enabled: true, w: 4, l: 5, bedMode: 'auto' },
  raised: { enabled: true, items: [{ count: 2, w: 120, l: 240, h: 40 }] },
  pots: { enabled: true, items: [{ count: 4, shape: 'round', d: 35, h: 30 }] },
  crops: ids.slice(0, 15).map((id, i) => ({ id, qty: 4 + i, area: i % 3 === 0 ? `ground${(i % 6) + 1}` : 'auto' })),
}, opts);

const largest = normalizeDraft({
  version: '1.10.50',
  ground: { enabled: true, w: 12, l: 12, bedMode: 'manual', bedCount: 12 },
  raised: { enabled: true, items: [{ count: 12, w: 120, l: 240, h: 40 }] },
  pots: { enabled: true, items: [{ count: 16, shape: 'round', d: 40, h: 40 }] },
  crops: ids.slice(0, 40).map((id, i) => ({ id, qty: 999, area: i % 2 ? 'auto' : ['ground1', 'raised3', 'pot5'][i % 3] })),
}, opts);

function measure(name, draft) {
  const times = [];
  let report = null;
  for (let i = 0; i < runs; i += 1) {
    const t0 = performance.now();
    const model = guidedModel(draft);
    report = spaceCheck(draft.crops, model, cropOf);
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  const model = guidedModel(draft);
  console.log(`${name}: ${model.containers.length} areas, ${draft.crops.length} rows, ${report.blocking.length} blocking messages — `
    + `median ${times[Math.floor(times.length / 2)].toFixed(2)} ms, slowest ${times[times.length - 1].toFixed(2)} ms`);
}

measure('home draft', home);
measure('largest draft', largest);

// Garden twin in Chromium: the planting view of 2,000 freely placed plants (six
// ground beds of 300, two raised beds of 100) with 5,000 twin entries, timed inside
// the page with style and layout included (each sample ends by reading the panel's
// height):
//
//   statuses       the statuses of every drawn plant for one draw (index lookups)
//   full draw      the whole panel drawn, actual-status mode off and on (badges)
//   overview       the twin tab's overview drawn
//   timeline       the twin tab's timeline drawn (the first part of a long list)
//
//   node bench/twin-view.js [runs]      (build first: cmake --build build)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';

const RUNS = Number(process.argv[2]) || 20;
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking'];
const CROPS = ['solata', 'paradiznik', 'bazilika', 'korenje', 'paprika', 'cebula'];

function plants(n, offset) {
  const cols = Math.ceil(Math.sqrt(n));
  const rows = Math.ceil(n / cols);
  return Array.from({ length: n }, (_, i) => ({
    id: CROPS[(i + offset) % CROPS.length], fx: ((i % cols) + 0.5) / cols, fy: (Math.floor(i / cols) + 0.5) / rows,
  }));
}
const placed = {};
for (let g = 1; g <= 6; g++) placed[`ground${g}`] = plants(300, g);
placed.bed0 = plants(100, 0);
placed.bed1 = plants(100, 3);
const garden = {
  groundW: '10', groundL: '6', groundMode: 'grid', groundCols: '3', groundRows: '2', groundPathX: '40', groundPathY: '40',
  beds: [{ kind: 'raised', w: 120, l: 300, h: 40 }, { kind: 'raised', w: 120, l: 200, h: 40 }],
  crops: Object.fromEntries(CROPS.map((id) => [id, 0])),
  placed,
};
// 5,000 entries: a planting of every crop in every area, then observations, kg harvests
// and single-plant failures spread over the areas.
const keys = Object.keys(placed);
const entries = [];
let n = 0;
const day = (i) => `2026-0${4 + (i % 5)}-${String(1 + (i % 28)).padStart(2, '0')}`;
for (const key of keys) for (const c of CROPS) entries.push({ id: `evt-p${n}`, date: day(n++), type: 'planted', cropId: c, bedKey: key, quantity: 30, unit: 'pcs', plantingPurpose: 'initial' });
while (entries.length < 5000) {
  const key = keys[n % keys.length];
  const c = CROPS[n % CROPS.length];
  const kind = n % 10;
  const base = { id: `evt-x${n}`, date: day(n), cropId: c, bedKey: key };
  if (kind < 6) entries.push({ ...base, type: 'observation', note: 'Listi so zdravi.' });
  else if (kind < 9) entries.push({ ...base, type: 'harvested', quantity: 0.4, unit: 'kg' });
  else entries.push({ ...base, type: 'failed', quantity: 1, unit: 'pcs', plantSlot: `auto:${key}:${c}:${1 + (n % 5)}` });
  n += 1;
}

const server = await startServer();
const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS, headless: true });
try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
  await context.addInitScript(([doc, future]) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('vrtniPlaner_v1', JSON.stringify(doc));
    localStorage.setItem('brinel_future_v160', JSON.stringify(future));
  }, [garden, { profiles: { main: { twin: { entries } } } }]);
  const page = await context.newPage();
  await page.goto(new URL('index.html', server.baseUrl).href);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.locator('#layoutOut .pv-area[data-key="ground1"]').waitFor();
  const figures = await page.evaluate(async (runs) => {
    const { render, nothing } = await import('/vendor/lit-html/lit-html.js');
    const { lastPlan } = await import('/js/core/state.js');
    const view = await import('/js/planner/planting/drawing-view.js');
    const { areaStatuses } = await import('/js/twin/status-model.js');
    const { twin } = await import('/js/twin/twin-api.js');
    const { switchTab } = await import('/js/core/tabs.js');
    const { fxSetTwinSection } = await import('/js/twin/feature.js');
    const host = document.getElementById('layoutOut');
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const sample = (fn, el = host) => {
      const t0 = performance.now();
      fn();
      void el.offsetHeight;
      return performance.now() - t0;
    };
    const out = {};
    const areas = view.currentView().areas;
    out.plants = areas.reduce((s, a) => s + a.pc.cells.length, 0);
    out.entries = twin().entries().length;
    const st = [];
    for (let i = 0; i < runs; i += 1) {
      const t0 = performance.now();
      for (const a of areas) areaStatuses(a.key, a.pc.cells, twin());
      st.push(performance.now() - t0);
    }
    out.statuses = median(st);
    for (const on of [false, true]) {
      if (on) document.querySelector('#avStatusBar [data-action="avStatusMode"]').click();
      const full = [];
      for (let i = 0; i < runs; i += 1) {
        render(nothing, host);
        void host.offsetHeight;
        full.push(sample(() => view.renderPlantingView(lastPlan)));
      }
      out[on ? 'fullOn' : 'fullOff'] = median(full);
    }
    const tabHost = document.getElementById('fxTwinOut');
    switchTab('twin');
    for (const section of ['overview', 'timeline']) {
      const xs = [];
      for (let i = 0; i < runs; i += 1) {
        fxSetTwinSection(section === 'overview' ? 'soil' : 'bio');
        void tabHost.offsetHeight;
        xs.push(sample(() => fxSetTwinSection(section), tabHost));
      }
      out[section] = median(xs);
    }
    return out;
  }, RUNS);
  const f = (x) => x.toFixed(2);
  console.log(`${figures.plants} plants drawn, ${figures.entries} twin entries, median of ${RUNS} (ms, style and layout included)`);
  console.log(`  statuses of every plant  ${f(figures.statuses)}   (goal < 8)`);
  console.log(`  full draw, status off    ${f(figures.fullOff)}`);
  console.log(`  full draw, status on     ${f(figures.fullOn)}`);
  console.log(`  twin overview            ${f(figures.overview)}   (goal < 50)`);
  console.log(`  twin timeline            ${f(figures.timeline)}`);
} finally {
  await browser.close();
  server.stop();
}

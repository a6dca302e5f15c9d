// Planting view benchmark in Chromium: a garden of 2,000 plants (an 10 × 6 m ground
// garden in six beds of 300 freely placed plants, two raised beds of 100), timed
// inside the page with style and layout included (each sample ends by reading the
// panel's height).
//
//   full draw      the whole panel drawn into an empty host
//   redraw         the same plan drawn again over the panel (what a recomputation does)
//   stroke step    one pointer move of a brush stroke that plants a new cell: one
//                  edit action dispatched (its records captured for undo) and the
//                  changed area alone drawn again
//   stroke end     releasing the stroke: one history step, the plan computed again
//                  and drawn (the save follows with the next frame)
//   saves/stroke   writes of the plan document per stroke of 50 steps, counted at
//                  localStorage.setItem
//
// Goals: a stroke step under 16 ms, a full draw under 100 ms, one save per stroke.
//
//   node bench/planting-view.js [runs]      (build first: cmake --build build)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';

const RUNS = Number(process.argv[2]) || 30;
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking'];
const CROPS = ['solata', 'paradiznik', 'bazilika', 'korenje', 'paprika', 'cebula'];

// n plants of the crops above on an even grid of a bed, as a free placement list.
function plants(n, offset) {
  const cols = Math.ceil(Math.sqrt(n));
  const rows = Math.ceil(n / cols);
  return Array.from({ length: n }, (_, i) => ({
    id: CROPS[(i + offset) % CROPS.length],
    fx: ((i % cols) + 0.5) / cols,
    fy: (Math.floor(i / cols) + 0.5) / rows,
  }));
}

const placed = {};
for (let g = 1; g <= 6; g++) placed[`ground${g}`] = plants(300, g);
placed.bed0 = plants(100, 0);
placed.bed1 = plants(100, 3);
const garden = {
  groundW: '10', groundL: '6', groundMode: 'grid', groundCols: '3', groundRows: '2', groundPathX: '40', groundPathY: '40',
  beds: [{ kind: 'raised', w: 120, l: 300, h: 40 }, { kind: 'raised', w: 120, l: 200, h: 40 }],
  crops: Object.fromEntries([...CROPS, 'redkvica'].map((id) => [id, 0])),
  placed,
};

const server = await startServer();
const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS, headless: true });
try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
  await context.addInitScript((doc) => {
    const set = Storage.prototype.setItem;
    window.__docWrites = 0;
    Storage.prototype.setItem = function setItem(k, v) {
      if (k === 'vrtniPlaner_v1') window.__docWrites += 1;
      return set.call(this, k, v);
    };
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('vrtniPlaner_v1', JSON.stringify(doc));
    }
  }, garden);
  const page = await context.newPage();
  await page.goto(new URL('index.html', server.baseUrl).href);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  const figures = await page.evaluate(async (runs) => {
    const { render, nothing } = await import('/vendor/lit-html/lit-html.js');
    const { lastPlan } = await import('/js/core/state.js');
    const view = await import('/js/planner/planting/drawing-view.js');
    const { setPlannerBrush } = await import('/js/planner/planting/state.js');
    const host = document.getElementById('layoutOut');
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const sample = (fn) => {
      const t0 = performance.now();
      fn();
      void host.offsetHeight;
      return performance.now() - t0;
    };
    const plantsDrawn = host.querySelectorAll('.pv-plant').length;

    const full = [];
    for (let i = 0; i < runs; i++) {
      render(nothing, host);
      void host.offsetHeight;
      full.push(sample(() => view.renderPlantingView(lastPlan)));
    }
    const redraw = [];
    for (let i = 0; i < runs; i++) redraw.push(sample(() => view.renderPlantingView(lastPlan)));

    // radish is in no bed yet: every cell of the stroke plants one
    setPlannerBrush({ mode: 'plant', cropId: 'redkvica' });
    let area;
    let svgEl;
    let box;
    const ev = (type, x, y) => new PointerEvent(type, {
      bubbles: true, cancelable: true, pointerId: 1, pointerType: 'mouse', isPrimary: true, button: 0, buttons: 1,
      clientX: box.left + x, clientY: box.top + y,
    });
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const STEPS = 50;
    const steps = [];
    const ends = [];
    const saves = [];
    for (let s = 0; s < 3; s++) {
      await frame();
      // the area as drawn now (the end of a stroke draws the panel again)
      area = host.querySelector('.pv-area[data-key="ground1"]');
      svgEl = area.ownerSVGElement;
      box = area.querySelector('.pv-hit').getBoundingClientRect();
      const y = box.height * (0.2 + 0.3 * s);
      const writes = window.__docWrites;
      area.querySelector('.pv-hit').dispatchEvent(ev('pointerdown', 2, y));
      for (let i = 1; i <= STEPS; i++) {
        const x = (box.width * i) / (STEPS + 1);
        steps.push(sample(() => svgEl.dispatchEvent(ev('pointermove', x, y))));
      }
      ends.push(sample(() => svgEl.dispatchEvent(ev('pointerup', box.width - 2, y))));
      await frame();
      await frame();
      saves.push(window.__docWrites - writes);
    }
    setPlannerBrush({ mode: 'off', cropId: 'redkvica' });
    const radish = JSON.parse(localStorage.getItem('vrtniPlaner_v1')).placed.ground1.filter((p) => p.id === 'redkvica').length;
    return {
      plantsDrawn, radish, full: median(full), redraw: median(redraw), step: median(steps), stepMax: Math.max(...steps), end: median(ends), saves,
    };
  }, RUNS);
  console.log(`planting view, ${figures.plantsDrawn} plants drawn, median of ${RUNS} (ms, style and layout included):`);
  console.log(`  full draw     ${figures.full.toFixed(2)}   (goal < 100)`);
  console.log(`  redraw        ${figures.redraw.toFixed(2)}`);
  console.log(`  stroke step   ${figures.step.toFixed(2)}   (goal < 16; slowest ${figures.stepMax.toFixed(2)})`);
  console.log(`  stroke end    ${figures.end.toFixed(2)}   (one history step, recompute and draw; ${figures.radish} plants painted)`);
  console.log(`  saves/stroke  ${figures.saves.join(', ')}   (goal 1 per stroke of 50 steps)`);
} finally {
  await browser.close();
  server.stop();
}

// Bed layout editor benchmark in Chromium: a garden of 200 raised beds (each with
// plants) beside a ground garden divided into 6 beds, the editor open, one bed
// dragged. Timed inside the page with style and layout included (each sample ends
// by reading the canvas's size).
//
//   drag step      one pointer move of a bed: the move limited and the editor drawn
//                  again, where only the dragged bed's group may change
//   beds touched   how many bed groups a step changed in the DOM (a mutation observer)
//   release        the end of the drag: the edit dispatched (records captured for
//                  undo) and the editor drawn
//   open           the editor's state built and drawn in place of the stage
//   press          pressing a bed: selected, brought to the front, its handles drawn
//
// Goal: a drag step well inside a frame (16 ms), one bed touched per step.
//
//   node bench/bed-editor.js [steps]      (build first: cmake --build build)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';

const STEPS = Number(process.argv[2]) || 60;
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking'];

const garden = {
  groundW: '10', groundL: '6', groundMode: 'grid', groundCols: '3', groundRows: '2', groundPathX: '40', groundPathY: '40',
  beds: Array.from({ length: 200 }, (_, i) => ({ kind: 'raised', w: 100 + (i % 5) * 10, l: 150 + (i % 3) * 25, h: 40 })),
  crops: { solata: 0, paradiznik: 0, bazilika: 0, korenje: 0 },
};

const server = await startServer();
const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS, headless: true });
try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
  await context.addInitScript((doc) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('vrtniPlaner_v1', JSON.stringify(doc));
    }
  }, garden);
  const page = await context.newPage();
  await page.goto(new URL('index.html', server.baseUrl).href);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.waitForSelector('[data-tool="bedEditor"]');
  const figures = await page.evaluate(async (steps) => {
    const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const max = (xs) => Math.max(...xs);
    const btn = document.querySelector('[data-tool="bedEditor"]');
    let t0 = performance.now();
    btn.click();
    const canvas = document.getElementById('avBedEditorCanvas');
    void canvas.offsetHeight;
    const open = performance.now() - t0;
    const beds = document.querySelectorAll('#avBedEditor [data-bed-key]');
    const key = 'bed100';
    const body = document.querySelector(`#avBedEditor [data-bed-key="${key}"] .be-body`);
    const svg = document.querySelector('#avBedEditor .be-svg');
    const r = body.getBoundingClientRect();
    const at = (dx, dy) => ({ pointerId: 7, button: 0, clientX: r.x + r.width / 2 + dx, clientY: r.y + r.height / 2 + dy, bubbles: true });
    t0 = performance.now();
    body.dispatchEvent(new PointerEvent('pointerdown', at(0, 0)));
    void canvas.offsetHeight;
    const press = performance.now() - t0;
    await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const touched = [];
    const seen = new Set();
    const note = (list) => {
      for (const m of list) {
        const el = m.target instanceof Element ? m.target : m.target.parentElement;
        const k = el?.closest('[data-bed-key]')?.dataset.bedKey;
        if (k) seen.add(k);
        for (const n of m.addedNodes || []) if (n instanceof Element && n.dataset.bedKey) seen.add(n.dataset.bedKey);
      }
    };
    const mo = new MutationObserver(note);
    mo.observe(svg, { subtree: true, attributes: true, childList: true, characterData: true });
    const times = [];
    for (let i = 1; i <= steps; i++) {
      seen.clear();
      t0 = performance.now();
      svg.dispatchEvent(new PointerEvent('pointermove', at(i * 3, i * 2)));
      void canvas.offsetHeight;
      times.push(performance.now() - t0);
      note(mo.takeRecords());
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      touched.push(seen.size);
    }
    mo.disconnect();
    t0 = performance.now();
    svg.dispatchEvent(new PointerEvent('pointerup', at(steps * 3, steps * 2)));
    void canvas.offsetHeight;
    const release = performance.now() - t0;
    const slow = times.map((t, i) => [i + 1, Math.round(t * 10) / 10]).sort((a, b) => b[1] - a[1]).slice(0, 3);
    return { beds: beds.length, open, press, stepMedian: median(times), stepMax: max(times), touched: max(touched), release, slow };
  }, STEPS);
  const f = (x) => `${x.toFixed(2)} ms`;
  console.log(`beds in the editor: ${figures.beds}`);
  console.log(`open: ${f(figures.open)}`);
  console.log(`press (the bed selected and brought to the front): ${f(figures.press)}`);
  console.log(`drag step: median ${f(figures.stepMedian)}, slowest ${f(figures.stepMax)}; bed groups touched per step: at most ${figures.touched}`);
  console.log(`release (edit dispatched, editor drawn): ${f(figures.release)}`);
  console.log(`slowest steps [step, ms]: ${JSON.stringify(figures.slow)}`);
} finally {
  await browser.close();
  server.stop();
}

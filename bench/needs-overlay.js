// What the sun-exposure layers add to a garden plan draw, in Chromium, timed
// inside the page with style and layout included (each sample ends by reading
// the canvas's size), on a site plan of 500 zones and 100 objects with 100
// obstacles and the paths layer hidden:
//
//   layer filter    the canvas's shownZones + shownObjects (the stored section read once)
//   overlay draw    the overlay group drawn afresh (north marker, 100 obstacles with names)
//   overlay redraw  the same over a drawn overlay (what every designer redraw does)
//   designer redraw renderDesign with the filter in place, for scale
//
// Goal: under 2 ms added to a designer draw.
//
//   node bench/needs-overlay.js [runs]      (build first: cmake --build build)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';

const RUNS = Number(process.argv[2]) || 40;
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking'];
const TYPES = ['veg', 'raised', 'grass', 'path', 'stones', 'water', 'trees'];

function sitePlan(zones, objects, w, l) {
  const cols = Math.ceil(Math.sqrt(zones));
  const cw = w / cols;
  const ch = l / Math.ceil(zones / cols);
  return {
    plot: { w, l },
    zones: Array.from({ length: zones }, (_, i) => ({
      id: `z${i + 1}`, type: TYPES[i % 7], shape: 'rect', x: (i % cols) * cw + 0.1, y: Math.floor(i / cols) * ch + 0.1, w: cw * 0.8, l: ch * 0.8, rot: 0,
    })),
    objects: Array.from({ length: objects }, (_, i) => ({ id: `o${i + 1}`, kind: 'tree', x: (i * 7.3) % (w - 2) + 1, y: (i * 3.1) % (l - 2) + 1, size: 1.2, rot: 0 })),
    dzSeq: zones + 1,
    doSeq: objects + 1,
  };
}

const obstacles = Array.from({ length: 100 }, (_, i) => ({
  id: `obs-b-${i}`, name: `Zid ${i + 1}`, type: ['house', 'wall', 'fence'][i % 3], x: (i % 10) * 8 + 2, y: Math.floor(i / 10) * 6 + 2, w: 3, l: 0.3, h: 2,
}));

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(3)} ms (slowest ${Math.max(...a).toFixed(2)})`;

const server = await startServer();
const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS, headless: true });
try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(new URL('index.html', server.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.click('#tab-design');
  await page.waitForSelector('#dzSvg');
  const r = await page.evaluate(async ([plan, obs, runs]) => {
    const { replaceSitePlan, getSite } = await import('/js/designer/state.js');
    const { renderDesign } = await import('/js/designer/design-view.js');
    const { shownZones, shownObjects } = await import('/js/designer/layers.js');
    const { updateSection, futureRecord } = await import('/js/twin/future-store.js');
    const { drawOverlay } = await import('/js/needs/overlay-view.js');
    replaceSitePlan(plan);
    updateSection('smart', { ...futureRecord().smart, layers: { ...futureRecord().smart.layers, paths: false }, obstacles: obs });
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const svgSize = () => document.getElementById('dzSvg').getBoundingClientRect().width;
    renderDesign();
    await frame();
    const filter = [];
    const draw = [];
    const redraw = [];
    const design = [];
    for (let i = 0; i < runs; i++) {
      await Promise.resolve();
      const t0 = performance.now();
      shownZones(getSite().designZones);
      shownObjects(getSite().designObjects);
      filter.push(performance.now() - t0);
    }
    for (let i = 0; i < runs; i++) {
      document.querySelector('#dzSvg > g.fx-smart-overlay')?.remove();
      svgSize();
      const t0 = performance.now();
      drawOverlay();
      svgSize();
      draw.push(performance.now() - t0);
    }
    for (let i = 0; i < runs; i++) {
      const t0 = performance.now();
      drawOverlay();
      svgSize();
      redraw.push(performance.now() - t0);
    }
    for (let i = 0; i < runs; i++) {
      await frame();
      const t0 = performance.now();
      renderDesign();
      svgSize();
      design.push(performance.now() - t0);
    }
    return {
      filter, draw, redraw, design,
      zones: document.querySelectorAll('#dzSvg [data-zone-id]').length,
      drawn: document.querySelectorAll('#dzSvg .fx-obstacle').length,
    };
  }, [sitePlan(500, 100, 80, 60), obstacles, RUNS]);
  console.log(`500 zones (${r.zones} drawn, paths hidden), 100 objects, ${r.drawn} obstacles:`);
  console.log(`  layer filter   ${fmt(r.filter)}`);
  console.log(`  overlay draw   ${fmt(r.draw)}`);
  console.log(`  overlay redraw ${fmt(r.redraw)}`);
  console.log(`  designer redraw with the filter ${fmt(r.design)}`);
} finally {
  await browser.close();
  server.stop();
}

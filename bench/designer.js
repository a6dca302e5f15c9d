// Garden plan benchmark in Chromium, timed inside the page with style and layout
// included (each sample ends by reading the canvas's size):
//
//   full draw   renderDesign of the whole tab into an empty container, for a home plan
//               (15 zones, 10 objects, 150 plants) and a large one (300 zones, 200
//               objects, 5,000 plants)
//   redraw      renderDesign over the drawn tab (what every committed edit does)
//   drag step   one pointer move of a zone move session (model and SVG attributes only)
//   drag end    releasing it: one undo step, the save request and one redraw
//   10 km plot  the first draw of a 10 × 10 km plot (the grid as one path)
//
// Goals: home redraw under 8 ms, large under 60 ms, a drag step under 2 ms.
//
//   node bench/designer.js [runs]      (build first: cmake --build build)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';

const RUNS = Number(process.argv[2]) || 30;
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking'];
const CROPS = ['solata', 'paradiznik', 'bazilika', 'korenje', 'paprika', 'cebula'];
const TYPES = ['veg', 'raised', 'grass', 'path', 'stones', 'water', 'trees'];
const SHAPES = ['rect', 'square', 'circle', 'triangle', 'L', 'free'];
const KINDS = ['house', 'tree', 'bench', 'table', 'grill', 'well', 'pergola', 'shrub', 'flower', 'parasol'];

// n zones on a grid over a plot of w × l, the veg and raised ones sharing `plants`.
function plan(zones, objects, plants, w, l) {
  const cols = Math.ceil(Math.sqrt(zones));
  const cw = w / cols;
  const ch = l / Math.ceil(zones / cols);
  const list = [];
  const contents = {};
  let beds = 0;
  for (let i = 0; i < zones; i++) {
    const type = TYPES[i % TYPES.length];
    if (type === 'veg' || type === 'raised') beds += 1;
    list.push({
      id: `z${i + 1}`, type, shape: SHAPES[i % SHAPES.length], x: (i % cols) * cw + 0.1, y: Math.floor(i / cols) * ch + 0.1,
      w: cw * 0.8, l: ch * 0.8, rot: (i * 15) % 90, label: i % 3 ? '' : `Greda ${i + 1}`,
      ...(type === 'path' ? { pathForm: ['straight', 'u', 'custom', 'arc'][i % 4], pathWidth: 0.4 } : {}),
    });
  }
  let left = plants;
  let k = 0;
  for (const z of list) {
    if (z.type !== 'veg' && z.type !== 'raised') continue;
    const n = Math.round(plants / beds);
    const take = Math.min(left, n);
    left -= take;
    contents[z.id] = { [CROPS[k % 6]]: Math.ceil(take / 2), [CROPS[(k + 1) % 6]]: Math.floor(take / 2) };
    k += 1;
  }
  const objs = Array.from({ length: objects }, (_, i) => ({
    id: `o${i + 1}`, kind: KINDS[i % KINDS.length], x: ((i * 7.3) % (w - 2)) + 1, y: ((i * 3.1) % (l - 2)) + 1, size: 1.2, rot: 0, label: i % 4 ? '' : 'Objekt',
  }));
  return { plot: { w, l }, zones: list, objects: objs, contents, dzSeq: zones + 1, doSeq: objects + 1 };
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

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
  const cases = [
    ['home plan (15 zones, 10 objects, 150 plants)', plan(15, 10, 150, 12, 9)],
    ['large plan (300 zones, 200 objects, 5,000 plants)', plan(300, 200, 5000, 80, 60)],
  ];
  for (const [name, p] of cases) {
    const r = await page.evaluate(async ([sitePlan, runs]) => {
      const { replaceSitePlan, getSite } = await import('/js/designer/state.js');
      const { renderDesign } = await import('/js/designer/design-view.js');
      const { render, nothing } = await import('/vendor/lit-html/lit-html.js');
      replaceSitePlan(sitePlan);
      const svgSize = () => document.getElementById('dzSvg').getBoundingClientRect().width;
      const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      await frame();
      const full = [];
      for (let i = 0; i < runs; i++) {
        render(nothing, document.getElementById('designOut'));
        document.body.getBoundingClientRect();
        const t0 = performance.now();
        renderDesign();
        svgSize();
        full.push(performance.now() - t0);
      }
      const redraws = [];
      for (let i = 0; i < runs; i++) {
        const t0 = performance.now();
        renderDesign();
        svgSize();
        redraws.push(performance.now() - t0);
      }
      // a zone move: press on the first zone's body, then pointer moves
      const svg = document.getElementById('dzSvg');
      const z = getSite().designZones.find((x) => x.type === 'grass');
      const g = svg.querySelector(`[data-zone-id="${z.id}"] .dz-outline`).getBoundingClientRect();
      const x0 = g.left + g.width / 2;
      const y0 = g.top + g.height / 2;
      const ev = (type, x, y) => new PointerEvent(type, { bubbles: true, cancelable: true, composed: true, pointerId: 7, pointerType: 'mouse', button: 0, buttons: 1, isPrimary: true, clientX: x, clientY: y });
      const target = document.elementFromPoint(x0, y0);
      target.dispatchEvent(ev('pointerdown', x0, y0));
      const steps = [];
      for (let i = 1; i <= runs * 4; i++) {
        const t0 = performance.now();
        target.dispatchEvent(ev('pointermove', x0 + i, y0 + i / 2));
        svgSize();
        steps.push(performance.now() - t0);
      }
      const t0 = performance.now();
      target.dispatchEvent(ev('pointerup', x0 + runs * 4, y0 + runs * 2));
      svgSize();
      const end = performance.now() - t0;
      return { full, redraws, steps, end, elements: svg.querySelectorAll('*').length };
    }, [p, RUNS]);
    console.log(`${name}: full draw median ${median(r.full).toFixed(2)} ms (slowest ${Math.max(...r.full).toFixed(2)}), redraw median ${median(r.redraws).toFixed(2)} ms (slowest ${Math.max(...r.redraws).toFixed(2)}), `
      + `drag step median ${median(r.steps).toFixed(3)} ms (slowest ${Math.max(...r.steps).toFixed(2)}), drag end ${r.end.toFixed(2)} ms, ${r.elements} SVG elements`);
  }
  const big = await page.evaluate(async () => {
    const { replaceSitePlan } = await import('/js/designer/state.js');
    const { renderDesign } = await import('/js/designer/design-view.js');
    replaceSitePlan({ plot: { w: 10000, l: 10000 }, zones: [{ id: 'z1', type: 'veg', shape: 'rect', x: 10, y: 10, w: 3, l: 2 }] });
    const t0 = performance.now();
    renderDesign();
    document.getElementById('dzSvg').getBoundingClientRect();
    return performance.now() - t0;
  });
  console.log(`10 × 10 km plot: draw ${big.toFixed(2)} ms`);
} finally {
  await browser.close();
  server.stop();
}

// 3D view benchmark in Chromium, timed inside the page with style and layout
// included (each sample ends by reading the drawing's size):
//
//   scene       buildIsoScene alone (the pure part)
//   redraw      a toggle (scene + lit-html render over the drawn view) and a zoom
//               step (the drawn scene resized)
//   first draw  the view into an empty container (entering the 3D view)
//   export      exportIso of the default 8 × 6 plan at 170 % (the PNG encoded and
//               handed to the download; the download itself is stubbed out)
//
// Plans: home (12 zones, 8 objects, 120 plants) and large (100 zones, all veg or
// raised, 42+ plants each, 100 objects). Goals: a redraw under 16 ms for the home
// plan and under 100 ms for the large one.
//
//   node bench/designer-iso.js [runs]      (build first: cmake --build build)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';

const RUNS = Number(process.argv[2]) || 30;
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking'];
const CROPS = ['solata', 'paradiznik', 'bazilika', 'korenje', 'paprika', 'cebula', 'kumare', 'jagode'];
const KINDS = ['house', 'tree', 'conifer', 'greenhouse', 'bench', 'table', 'grill', 'well', 'pergola', 'shrub', 'flower', 'parasol', 'tent', 'stone'];

function plan({ zones, objects, w, l, types, plantsPerBed }) {
  const cols = Math.ceil(Math.sqrt(zones));
  const cw = w / cols;
  const ch = l / Math.ceil(zones / cols);
  const list = [];
  const contents = {};
  for (let i = 0; i < zones; i++) {
    const type = types[i % types.length];
    list.push({
      id: `z${i + 1}`, type, shape: ['rect', 'circle', 'L', 'free', 'triangle'][i % 5], x: (i % cols) * cw + 0.1, y: Math.floor(i / cols) * ch + 0.1,
      w: cw * 0.8, l: ch * 0.8, rot: (i * 15) % 90, label: i % 3 ? '' : `Greda ${i + 1}`,
      ...(type === 'path' ? { pathForm: ['straight', 'u', 'arc', 's'][i % 4], pathWidth: 0.5, label: i % 2 ? 'Kamnita pot' : '' } : {}),
    });
    if (type === 'veg' || type === 'raised') {
      contents[`z${i + 1}`] = { [CROPS[i % 8]]: Math.ceil(plantsPerBed / 2), [CROPS[(i + 3) % 8]]: Math.floor(plantsPerBed / 2) };
    }
  }
  const objs = Array.from({ length: objects }, (_, i) => ({
    id: `o${i + 1}`, kind: KINDS[i % KINDS.length], x: ((i * 7.3) % (w - 2)) + 1, y: ((i * 3.1) % (l - 2)) + 1, size: 1.2, rot: (i * 20) % 90, label: i % 4 ? '' : 'Jablana',
  }));
  return { plot: { w, l }, zones: list, objects: objs, contents };
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (v) => `${v.toFixed(1)} ms`;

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
    ['home plan (12 zones, 8 objects, 120 plants)', plan({ zones: 12, objects: 8, w: 12, l: 9, types: ['veg', 'raised', 'grass', 'path', 'stones', 'water'], plantsPerBed: 30 })],
    ['large plan (100 beds of 48 plants, 100 objects)', plan({ zones: 100, objects: 100, w: 40, l: 30, types: ['veg', 'raised'], plantsPerBed: 48 })],
  ];
  for (const [name, p] of cases) {
    const r = await page.evaluate(async ([sitePlan, runs]) => {
      const { replaceSitePlan, setIsoView } = await import('/js/designer/state.js');
      const { currentScene, av3dToggle, av3dZoom, renderDesignIso } = await import('/js/designer/iso/iso-view.js');
      const { render, nothing } = await import('/vendor/lit-html/lit-html.js');
      replaceSitePlan(sitePlan);
      setIsoView(true);
      const host = document.getElementById('designOut');
      const settle = () => document.getElementById('dzIso').getBoundingClientRect().width;
      const scene = [];
      const toggle = [];
      const zoom = [];
      const first = [];
      let items = 0;
      for (let i = 0; i < runs; i++) {
        let t = performance.now();
        items = currentScene().items.length;
        scene.push(performance.now() - t);
        t = performance.now();
        av3dToggle('grid');
        settle();
        toggle.push(performance.now() - t);
        t = performance.now();
        av3dZoom(i % 2 ? 0.15 : -0.15);
        settle();
        zoom.push(performance.now() - t);
        render(nothing, host);
        t = performance.now();
        renderDesignIso(host);
        settle();
        first.push(performance.now() - t);
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      }
      av3dZoom(0);
      setIsoView(false);
      return { scene, toggle, zoom, first, items };
    }, [p, RUNS]);
    console.log(`${name}: ${r.items} shapes; scene ${fmt(median(r.scene))}, redraw after a toggle ${fmt(median(r.toggle))} (slowest ${fmt(Math.max(...r.toggle))}), after a zoom step ${fmt(median(r.zoom))} (slowest ${fmt(Math.max(...r.zoom))}), first draw ${fmt(median(r.first))}`);
  }
  const ex = await page.evaluate(async (runs) => {
    const { replaceSitePlan, setIsoView } = await import('/js/designer/state.js');
    const { exportIso, av3dZoom } = await import('/js/designer/iso/iso-view.js');
    replaceSitePlan({ plot: { w: 8, l: 6 }, zones: [
      { id: 'z1', type: 'veg', shape: 'rect', x: 1, y: 1, w: 2, l: 1.2 }, { id: 'z2', type: 'raised', shape: 'rect', x: 1, y: 3, w: 2, l: 1 },
      { id: 'z3', type: 'path', shape: 'rect', x: 0, y: 4.8, w: 6, l: 0.8 }, { id: 'z4', type: 'water', shape: 'circle', x: 5, y: 3, w: 1.5, l: 1.5 },
    ], objects: [{ id: 'o1', kind: 'house', x: 6, y: 1.5, w: 3.2, l: 2.4 }, { id: 'o2', kind: 'tree', x: 4, y: 1, size: 2.4 }],
    contents: { z1: { solata: 12, korenje: 20 }, z2: { paradiznik: 6 } } });
    setIsoView(true);
    av3dZoom(0);
    for (let i = 0; i < 5; i++) av3dZoom(0.15);
    // the download is stubbed: only the image is made
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function noDownload() {};
    const times = [];
    let size = null;
    try {
      for (let i = 0; i < Math.min(runs, 10); i++) {
        const t = performance.now();
        size = await exportIso();
        times.push(performance.now() - t);
      }
    } finally {
      HTMLAnchorElement.prototype.click = click;
    }
    av3dZoom(0);
    setIsoView(false);
    return { times, size };
  }, RUNS);
  console.log(`export of the default plan at 170 % (${ex.size.width} × ${ex.size.height} px): median ${fmt(median(ex.times))}, slowest ${fmt(Math.max(...ex.times))}`);
} finally {
  await browser.close();
  server.stop();
}

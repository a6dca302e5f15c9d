// Crop list benchmark in Chromium: the plant card's list for the full catalogue
// (the 33 built-in crops plus 15 library crops = 48 rows), timed inside the page
// with style and layout included (each sample ends by reading the list's height).
//
//   first draw       mounting the list into an empty host
//   search key       one keystroke in the search field (rows hidden/shown)
//   tick             one crop ticked (its row and the count line change)
//   language         every name redrawn in another language
//
//   node bench/crop-list.js [runs]      (build first: cmake --build build)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';

const RUNS = Number(process.argv[2]) || 60;
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking'];

const server = await startServer();
const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS, headless: true });
try {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(new URL('index.html', server.baseUrl).href);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  const figures = await page.evaluate(async (runs) => {
    const cat = await import('/js/catalogue/index.js');
    const { mountCropList } = await import('/js/planner/selection/crop-list-view.js');
    const { setCurrentLang } = await import('/js/core/lang.js');
    // fifteen library crops, as the plant library adds them
    const library = cat.BUILTIN_CROPS.slice(0, 15).map((c, i) => ({ ...c, id: `lib${i}`, n: `${c.n} ${i}` }));
    cat.assembleCatalogue({ library });
    const rows = cat.CROPS.length;

    const card = document.getElementById('cardPlants');
    const newHost = () => {
      const el = document.createElement('div');
      el.className = 'crop-list';
      card.append(el);
      return el;
    };
    let host = newHost();
    let selected = {};
    let query = '';
    const opts = { getSelected: () => selected, getQuery: () => query, onToggle() {}, onQty() {} };
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const sample = (fn) => {
      const t0 = performance.now();
      fn();
      void host.offsetHeight;
      return performance.now() - t0;
    };

    const first = [];
    for (let i = 0; i < runs; i++) {
      host.remove();
      host = newHost();
      first.push(sample(() => mountCropList(host, opts)));
    }
    host.remove();
    host = newHost();
    const list = mountCropList(host, opts);
    const queries = ['p', 'pa', 'par', 'para', 'parad', 'para', 'par', 'pa', 'p', ''];
    const search = [];
    for (let i = 0; i < runs; i++) {
      query = queries[i % queries.length];
      search.push(sample(() => list.update()));
    }
    query = '';
    const tick = [];
    for (let i = 0; i < runs; i++) {
      const id = cat.CROPS[i % rows].id;
      selected = { ...selected };
      if (id in selected) delete selected[id];
      else selected[id] = 0;
      tick.push(sample(() => list.update()));
    }
    const language = [];
    for (let i = 0; i < runs; i++) {
      setCurrentLang(i % 2 ? 'si' : 'en');
      language.push(sample(() => list.update()));
    }
    setCurrentLang('si');
    return { rows, first: median(first), search: median(search), tick: median(tick), language: median(language) };
  }, RUNS);
  console.log(`crop list, ${figures.rows} rows, median of ${RUNS} (ms, style and layout included):`);
  console.log(`  first draw   ${figures.first.toFixed(2)}`);
  console.log(`  search key   ${figures.search.toFixed(2)}`);
  console.log(`  tick         ${figures.tick.toFixed(2)}`);
  console.log(`  language     ${figures.language.toFixed(2)}`);
} finally {
  await browser.close();
  server.stop();
}

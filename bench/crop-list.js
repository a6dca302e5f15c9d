// Plant library benchmark in Chromium: the plant card's library cards for the
// whole catalogue (33 built-in crops and the library's 15 = 48 cards) and the
// library dialog's grid, timed inside the page with style and layout included
// (each sample ends by reading the host's height). The goal is one frame (16 ms).
//
//   card list   first draw (mounting into an empty host), a search keystroke,
//               a filter change, a tick, every name in another language
//   dialog      opening it (first draw of the grid), a search keystroke, a filter change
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
    const { mountCropList } = await import('/js/library/card-list-view.js');
    const lib = await import('/js/library/state.js');
    const dialog = await import('/js/library/dialog-view.js');
    const { setCurrentLang } = await import('/js/core/lang.js');
    const cards = cat.CROPS.length;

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
    const opts = { getSelected: () => selected, getQuery: () => query, onToggle() {}, onQty() {}, onSelectMany() {} };
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const slowest = (xs) => Math.max(...xs);
    const sample = (fn, el = host) => {
      const t0 = performance.now();
      fn();
      void el.offsetHeight;
      return performance.now() - t0;
    };
    const stats = (xs) => ({ median: median([...xs]), slowest: slowest(xs) });

    const first = [];
    for (let i = 0; i < runs; i++) {
      host.remove();
      host = newHost();
      let mounted = null;
      first.push(sample(() => { mounted = mountCropList(host, opts); }));
      mounted.destroy();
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
    const filters = ['herb', 'all', 'veg', 'all', 'flower', 'all'];
    const filter = [];
    for (let i = 0; i < runs; i++) {
      lib.setFilter(filters[i % filters.length]);
      filter.push(sample(() => list.update()));
    }
    lib.setFilter('all');
    const tick = [];
    for (let i = 0; i < runs; i++) {
      const id = cat.CROPS[i % cards].id;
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
    list.destroy();

    const dialogHost = () => document.getElementById('plantLibrary') || document.body;
    const open = [];
    for (let i = 0; i < runs; i++) {
      open.push(sample(() => dialog.openLibrary(), dialogHost()));
      dialog.closeLibrary();
    }
    dialog.openLibrary();
    const dSearch = [];
    for (let i = 0; i < runs; i++) {
      lib.setUi({ modalSearch: queries[i % queries.length] });
      dSearch.push(sample(() => dialog.renderLibrary(), dialogHost()));
    }
    lib.setUi({ modalSearch: '' });
    const dFilter = [];
    const dFilters = ['herb', 'all', 'now', 'all', 'selected', 'all'];
    for (let i = 0; i < runs; i++) dFilter.push(sample(() => dialog.setModalFilter(dFilters[i % dFilters.length]), dialogHost()));
    dialog.setModalFilter('all');
    dialog.closeLibrary();
    return {
      cards,
      list: { first: stats(first), search: stats(search), filter: stats(filter), tick: stats(tick), language: stats(language) },
      dialog: { open: stats(open), search: stats(dSearch), filter: stats(dFilter) },
    };
  }, RUNS);
  const line = (name, s) => console.log(`  ${name.padEnd(12)} ${s.median.toFixed(2).padStart(6)}   (slowest ${s.slowest.toFixed(1)})`);
  console.log(`plant library, ${figures.cards} crops, median of ${RUNS} (ms, style and layout included):`);
  console.log(' card list');
  for (const [k, s] of Object.entries(figures.list)) line(k, s);
  console.log(' dialog');
  for (const [k, s] of Object.entries(figures.dialog)) line(k, s);
} finally {
  await browser.close();
  server.stop();
}

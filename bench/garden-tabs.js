#!/usr/bin/env node
// The garden tabs (Today, successive sowing, rotation, irrigation) in Chromium
// for gardens of 100, 1,000 and 10,000 raised beds with a drawn plan and a
// season recorded for every bed: opening each tab (its first drawing), a redraw
// after a change of the planner (the bed list made again), and a redraw of the
// same data (a tick in the rotation check list). Medians of the given rounds.
//
//   node bench/garden-tabs.js [rounds]     (default 7)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';

const rounds = Number(process.argv[2] || 7);
const TABS = ['today', 'succession', 'rotation', 'irrigation'];

function garden(n) {
  const beds = Array.from({ length: n }, (_, i) => ({ kind: 'raised', w: 100 + (i % 50), l: 200, h: 40, content: i % 3 ? null : { solata: 4 } }));
  const history = {};
  for (let i = 0; i < n; i += 1) history[`bed${i}`] = { 2025: [{ id: i % 2 ? 'fizol' : 'paradiznik', label: '', family: '' }] };
  return {
    vrtniPlaner_v1: { groundW: '0', groundL: '0', groundMode: 'none', beds, crops: { paradiznik: 0, solata: 0, fizol: 0 } },
    brinel_advanced_v130: {
      rotation: { history },
      irrigation: { zones: [{ id: 'z', name: 'Z', sourceId: 'src-tap', method: 'drip', beds: Object.keys(history).slice(0, 200), days: [1, 4] }] },
    },
  };
}

const server = await startServer();
const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'], headless: true });
try {
  console.log(`garden tabs, median of ${rounds} rounds, ms (Chromium ${browser.version()})`);
  for (const n of [100, 1000, 10000]) {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
    await context.addInitScript((entries) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, JSON.stringify(v));
    }, garden(n));
    const page = await context.newPage();
    await page.goto(new URL('index.html', server.baseUrl).href);
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1', null, { timeout: 300000 });
    const figures = await page.evaluate(async ({ tabs, rounds: r }) => {
      const { draw } = await import('/js/garden/feature.js');
      const { notify } = await import('/js/planner/state.js');
      const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
      const time = (fn) => {
        const t0 = performance.now();
        fn();
        return performance.now() - t0;
      };
      const turn = () => new Promise((done) => setTimeout(done, 0));
      const out = {};
      for (const id of tabs) {
        const open = [];
        const changed = [];
        const same = [];
        for (let i = 0; i < r; i += 1) {
          document.getElementById('tab-layout').click();
          await turn();
          open.push(time(() => document.getElementById(`tab-${id}`).click()));
          // the planner's change listeners run in the next microtasks: the tab redraws once
          const t0 = performance.now();
          notify('areas');
          for (let k = 0; k < 4; k += 1) await null;
          changed.push(performance.now() - t0);
          same.push(time(() => draw(id)));
        }
        out[id] = [median(open), median(changed), median(same)].map((x) => x.toFixed(1));
      }
      return out;
    }, { tabs: TABS, rounds });
    for (const id of TABS) console.log(`${String(n).padStart(6)} beds  ${id.padEnd(11)} open ${figures[id][0]}  after a planner change ${figures[id][1]}  same data ${figures[id][2]}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}

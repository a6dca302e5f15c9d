#!/usr/bin/env node
// Start-up to interactive in Chromium: from navigation start to the moment
// the page has restored the garden, applied the language, started the
// features and bound its inputs (the "brinel:ready" mark), for an empty
// start, a realistic garden, a heavy one (2 MB of photos) and gardens at the
// limits the plan keeps (10,000 raised beds; 10,000 pot groups of 1,000 pots).
// Each figure is the median of reloads of a page whose store already holds the
// garden.
//
//   node bench/startup.js [reloads] [case pattern]     (default 15, every case)

import { chromium } from 'playwright-core';
import { startServer, CHROMIUM } from '../tests/e2e/fixture.js';
import { realisticDocument } from './save-state.js';

const reloads = Number(process.argv[2] || 15);
const only = process.argv[3] ? new RegExp(process.argv[3]) : null;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await startServer();
const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'], headless: true });
try {
  const cases = [
    ['empty start', null],
    ['realistic garden', realisticDocument()],
    ['heavy garden (2 MB photos)', realisticDocument({ photoBytes: 2_000_000 })],
    ['10,000 raised beds', {
      groundW: '0', groundL: '0', groundMode: 'none',
      beds: Array.from({ length: 10000 }, (_, i) => ({ kind: 'raised', w: 100 + (i % 50), l: 200, h: 40, content: null, arr: null })),
    }],
    ['10,000 pot groups of 1,000', {
      groundW: '0', groundL: '0', groundMode: 'none',
      pots: Array.from({ length: 10000 }, () => ({ shape: 'round', material: 'les', d: 30, h: 30, c: 1000, content: null, contents: null })),
    }],
  ];
  console.log(`start-up to interactive, median of ${reloads} reloads (Chromium ${browser.version()})`);
  for (const [name, doc] of cases) {
    if (only && !only.test(name)) continue;
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    const url = new URL('index.html', server.baseUrl).href;
    await page.goto(url);
    await page.evaluate((d) => {
      localStorage.clear();
      if (d) localStorage.setItem('vrtniPlaner_v1', JSON.stringify(d));
    }, doc);
    const ready = [];
    const dcl = [];
    for (let i = 0; i < reloads + 2; i += 1) {
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
      const t = await page.evaluate(() => ({
        ready: performance.getEntriesByName('brinel:ready')[0]?.startTime,
        dcl: performance.getEntriesByType('navigation')[0]?.domContentLoadedEventEnd,
      }));
      if (i >= 2) { // two warm-up loads
        ready.push(t.ready);
        dcl.push(t.dcl);
      }
    }
    console.log(`  ${name.padEnd(28)} ready ${median(ready).toFixed(1).padStart(7)} ms   DOMContentLoaded ${median(dcl).toFixed(1).padStart(7)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}

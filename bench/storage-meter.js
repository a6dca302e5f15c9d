#!/usr/bin/env node
// The storage meter in Chromium (real localStorage, through build/brinel-web):
// what one measurement costs with the store holding 0.5, 2 and 4 MB of photos
// inside the plan document. storageUsage() runs after every save (once per
// task) and on each diary redraw; storageFullText() (which also finds the
// photos) only when a save was refused.
//
//   node bench/storage-meter.js [runs]

const runs = Number(process.argv[2]) || 30;
const { chromium } = await import('playwright-core');
const { startServer, CHROMIUM } = await import('../tests/e2e/fixture.js');
const server = await startServer();
const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'], headless: true });
try {
  const page = await browser.newPage();
  await page.goto(new URL('index.html', server.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  for (const mb of [0.5, 2, 4]) {
    const row = await page.evaluate(async ([megabytes, n]) => {
      const { storageUsage, storageFullText } = await import('/js/core/storage-status.js');
      // photos of 250 KB inside the plan document, as the journal keeps them
      const photos = Math.round((megabytes * 1e6) / 250e3);
      const doc = { diary: Array.from({ length: photos }, (_, i) => ({ date: '2025-05-01', photo: `data:image/jpeg;base64,${String.fromCharCode(65 + (i % 26)).repeat(125e3)}` })) };
      localStorage.setItem('vrtniPlaner_v1', JSON.stringify(doc));
      const time = (fn) => {
        const all = [];
        for (let i = 0; i < n; i += 1) {
          const t0 = performance.now();
          fn();
          all.push(performance.now() - t0);
        }
        all.sort((a, b) => a - b);
        return all[Math.floor(all.length / 2)];
      };
      return { pct: storageUsage().pct, usage: time(storageUsage), full: time(() => storageFullText('si')) };
    }, [mb, runs]);
    console.log(`${mb} MB of photos (${row.pct} %): storageUsage ${row.usage.toFixed(2)} ms, storageFullText ${row.full.toFixed(2)} ms (median of ${runs})`);
  }
} finally {
  await browser.close();
  server.stop();
}

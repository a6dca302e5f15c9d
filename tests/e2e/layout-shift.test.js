// The page does not jump while it starts: the cumulative layout shift of the
// start (every shift without user input, until the page is ready and two frames
// later) stays under 0.1 on a small desktop window and on a phone, for an empty
// start and for a stored garden that draws its plan at once.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

const GARDEN = {
  lang: 'si', postal: '1000', region: '1', groundW: '4', groundL: '5', groundMode: 'grid', groundCols: '2', groundRows: '1',
  groundPathX: '40', groundPathY: '40', crops: { paradiznik: 0, solata: 6, korenje: 0, bazilika: 2 },
  beds: [{ w: 120, l: 200, h: 40 }], pots: [{ shape: 'round', mat: 'terakota', d: 40, c: 1 }],
};

async function startShift(viewport, storage) {
  const page = await ctx.openPage(null, storage ? { storage } : {});
  await page.setViewportSize(viewport);
  await page.addInitScript(() => {
    window.__shifts = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        if (e.hadRecentInput) continue;
        window.__shifts.push({
          value: e.value,
          sources: (e.sources || []).map((s) => {
            const n = s.node;
            return n ? `${n.nodeName.toLowerCase()}${n.id ? `#${n.id}` : ''}${n.className && typeof n.className === 'string' ? `.${n.className.split(' ')[0]}` : ''}` : '?';
          }),
        });
      }
    }).observe({ type: 'layout-shift', buffered: true });
  });
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  // two frames after ready: whatever start-up drew has been laid out and reported
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve()))));
  const shifts = await page.evaluate(() => window.__shifts);
  await ctx.assertClean(page);
  return { cls: shifts.reduce((a, s) => a + s.value, 0), shifts };
}

const cases = [
  ['desktop 1024 × 700, empty start', { width: 1024, height: 700 }, null],
  ['desktop 1024 × 700, stored garden', { width: 1024, height: 700 }, { [LS_KEY]: GARDEN }],
  ['phone 390 × 844, empty start', { width: 390, height: 844 }, null],
  ['phone 390 × 844, stored garden', { width: 390, height: 844 }, { [LS_KEY]: GARDEN }],
];

for (const [name, viewport, storage] of cases) {
  test(`start-up layout shift under 0.1: ${name}`, async (t) => {
    const { cls, shifts } = await startShift(viewport, storage);
    t.diagnostic(`CLS ${cls.toFixed(4)}`);
    assert.ok(cls < 0.1, `CLS ${cls.toFixed(3)}: ${JSON.stringify(shifts)}`);
  });
}

// The plan's output tabs through the real page: the quantities of a known garden
// and the sowing calendar shifted by the region.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

// One 120 × 200 cm raised bed with four tomatoes and six lettuces (both raised as seedlings).
const garden = (extra = {}) => ({
  groundW: '0', groundL: '0', groundMode: 'none',
  beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }],
  crops: { paradiznik: 4, solata: 6 },
  ...extra,
});

async function open(doc) {
  const page = await ctx.openPage('index.html', { storage: { [LS_KEY]: doc } });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

const cells = (page, selector) => page.$$eval(selector, (rows) => rows.map((r) => [...r.querySelectorAll('td')].map((c) => c.textContent.trim())));

test('quantities of a known garden: seedlings with their factor, water per week and day, totals', async () => {
  const page = await open(garden());
  await page.click('.tabs [data-t="qty"]');
  // tomato: 4 plants × 1.2 → 5 seedlings; 4 × 45 × 80 cm = 1.44 m² × 25 L = 36 L a week
  // lettuce: 6 plants × 1.2 → 8 seedlings; 6 × 25 × 25 cm = 0.375 m² × 15 L = 5.6 L a week
  const seeds = Object.fromEntries((await cells(page, '#qtyOut .qty-seeds tbody tr')).map((r) => [r[0], r.slice(1)]));
  assert.deepEqual(seeds['Paradižnik'].slice(0, 1).concat(seeds['Paradižnik'][2]), ['4', '5 sadik']);
  assert.deepEqual(seeds['Solata'].slice(0, 1).concat(seeds['Solata'][2]), ['6', '8 sadik']);
  assert.deepEqual((await cells(page, '#qtyOut .qty-seeds tfoot tr'))[0].filter((c) => c !== '—'), ['10', '13']);
  const water = Object.fromEntries((await cells(page, '#qtyOut .qty-water tbody tr')).map((r) => [r[0], r.slice(1)]));
  assert.deepEqual(water['Paradižnik'], ['1.44', '25', '36', '5.1']);
  assert.deepEqual(water['Solata'], ['0.38', '15', '6', '0.8']);
  const total = (await cells(page, '#qtyOut .qty-water tfoot tr'))[0];
  assert.deepEqual([total[2], total[3]], ['42', '6'], 'the total row gives whole litres a day');
  await ctx.assertClean(page);
});

test('the calendar of region 5 is one month earlier than central Slovenia, wrapping at the year', async () => {
  const rowsOf = async (doc) => {
    const page = await open(doc);
    await page.click('.tabs [data-t="calendar"]');
    const rows = Object.fromEntries(await page.$$eval('#calOut .cal-table tbody tr', (trs) => trs.map((tr) => [
      tr.dataset.cropId, [...tr.querySelectorAll('.cal-cell')].map((c) => c.textContent.trim()),
    ])));
    const note = await page.textContent('#calOut .out-note');
    await ctx.assertClean(page);
    return { rows, note };
  };
  const central = await rowsOf(garden({ postal: '1000', region: '1' }));
  assert.deepEqual(central.rows.paradiznik, ['', '', 'P', '', 'S', '', '🌾', '🌾', '🌾', '🌾', '', '']);
  assert.match(central.note, /brez premika/);

  const coast = await rowsOf(garden({ postal: '5000', region: '5' }));
  assert.deepEqual(coast.rows.paradiznik, ['', 'P', '', 'S', '', '🌾', '🌾', '🌾', '🌾', '', '', '']);
  // lettuce pre-sown in February and March moves to January and February; sowing wins over
  // pre-sowing in February, and August holds both a sowing and a harvest
  assert.deepEqual(coast.rows.solata, ['P', 'S', 'S', '🌾', '🌾', '', 'S', 'S/🌾', '🌾', '', '', '']);
  assert.match(coast.note, /-1 mes\. prej/);
});

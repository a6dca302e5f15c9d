// The automatic layout of a garden with several crops: each crop in its own strip
// at its own spacing, read back from the drawn plants.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';
import { area } from './planting-helpers.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

// Catalogue spacings, in-row × between rows (cm).
const SPACING = {
  paradiznik: [45, 80], solata: [25, 25], bazilika: [25, 32], krompir: [35, 70], cebula: [9, 28],
  korenje: [4, 22], fizol: [9, 45], paprika: [35, 55], kumare: [35, 90], redkvica: [4, 18],
};

// Wanted counts that leave room: one row of 8 tomatoes (8 · 45 ≤ 400), one of 11
// potatoes, one of 16 basil, two of 16 lettuces, two of 44 onions: 80 + 70 + 32 + 50
// + 56 = 288 cm of the 500 at full spacing.
const WANTED = { paradiznik: 8, krompir: 11, bazilika: 16, solata: 32, cebula: 88 };

test('a 4 × 5 m garden with five crops is drawn crop by crop in strips, no two plants of a crop too close', async () => {
  const crops = WANTED;
  const page = await ctx.openPage('index.html', { storage: { [LS_KEY]: { groundW: '4', groundL: '5', groundMode: 'none', crops } } });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.waitForFunction((sel) => new Set([...document.querySelectorAll(`${sel} .pv-plant`)].map((e) => e.dataset.cropId)).size === 5, area('ground1'));

  // each plant at its fraction of the planting rectangle, in cm of the 400 × 500 plot
  const drawn = await page.$$eval(`${area('ground1')} .pv-plant`, (els) => {
    const hit = els[0].closest('.pv-area').querySelector('.pv-hit');
    const W = Number(hit.getAttribute('width'));
    const H = Number(hit.getAttribute('height'));
    return {
      ratio: W / H,
      plants: els.map((e) => {
        const [x, y] = e.getAttribute('transform').match(/translate\(([-\d.]+)[ ,]+([-\d.]+)\)/).slice(1).map(Number);
        return { id: e.dataset.cropId, x: (x / W) * 400, y: (y / H) * 500 };
      }),
    };
  });
  assert.ok(Math.abs(drawn.ratio - 0.8) < 0.01, `drawn as 4 × 5: ${drawn.ratio}`);
  const byCrop = new Map();
  for (const p of drawn.plants) {
    if (!byCrop.has(p.id)) byCrop.set(p.id, []);
    byCrop.get(p.id).push(p);
  }

  assert.deepEqual([...byCrop.keys()].sort(), Object.keys(WANTED).sort());
  for (const [id, n] of Object.entries(WANTED)) assert.equal(byCrop.get(id).length, n, id);

  // strips across the 4 m side, stacked north to south: the y ranges of two crops never overlap
  const bands = [...byCrop].map(([id, pts]) => ({ id, top: Math.min(...pts.map((p) => p.y)), bottom: Math.max(...pts.map((p) => p.y)) }))
    .sort((a, b) => a.top - b.top);
  for (let i = 1; i < bands.length; i++) {
    assert.ok(bands[i].top > bands[i - 1].bottom, `${bands[i - 1].id} and ${bands[i].id} share rows`);
  }
  // tomato avoids potato: they are not neighbours; tomato (the tall one) stands north
  const order = bands.map((b) => b.id);
  assert.equal(order[0], 'paradiznik', order.join(' '));
  assert.ok(Math.abs(order.indexOf('paradiznik') - order.indexOf('krompir')) > 1, order.join(' '));

  // the spacing test: two plants of one crop are too close when both |Δx| < 0.94 · in-row
  // and |Δy| < 0.94 · row spacing (0.1 drawing units of rounding allowed)
  let tooClose = 0;
  for (const [id, pts] of byCrop) {
    const [sp, rows] = SPACING[id];
    for (let i = 0; i < pts.length; i++) {
      for (let j = i + 1; j < pts.length; j++) {
        if (Math.abs(pts[i].x - pts[j].x) < 0.94 * sp - 0.2 && Math.abs(pts[i].y - pts[j].y) < 0.94 * rows - 0.2) tooClose++;
      }
    }
  }
  assert.equal(tooClose, 0);
  // and its area dialog marks no crop as planted densely
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="ground1"]');
  await page.waitForSelector('#bedModal .bi-crop');
  assert.equal(await page.locator('#bedModal .bi-crop').count(), 5);
  assert.equal(await page.locator('#bedModal .bi-dense, #bedModal [data-dense]').count(), 0);
  await ctx.assertClean(page);
});

test('ten crops with the counts the plan works out fill a 4 × 5 m garden at their spacing', async () => {
  // No wanted counts: the plan gives each crop about a tenth of the 20 m² (2 m²
  // each), 97.7 % of the plot in plant cells. Whole strips would need 0.87 × the
  // spacing; sharing the partial rows between neighbours keeps every crop above
  // the spacing test's 0.94.
  const ids = ['paradiznik', 'solata', 'korenje', 'cebula', 'fizol', 'paprika', 'kumare', 'krompir', 'redkvica', 'bazilika'];
  const page = await ctx.openPage('index.html', {
    storage: { [LS_KEY]: { groundW: '4', groundL: '5', groundMode: 'none', crops: Object.fromEntries(ids.map((id) => [id, 0])) } },
  });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.waitForFunction((sel) => new Set([...document.querySelectorAll(`${sel} .pv-plant`)].map((e) => e.dataset.cropId)).size === 10, area('ground1'));
  const plants = await page.$$eval(`${area('ground1')} .pv-plant`, (els) => {
    const hit = els[0].closest('.pv-area').querySelector('.pv-hit');
    const W = Number(hit.getAttribute('width'));
    const H = Number(hit.getAttribute('height'));
    return els.map((e) => {
      const [x, y] = e.getAttribute('transform').match(/translate\(([-\d.]+)[ ,]+([-\d.]+)\)/).slice(1).map(Number);
      return { id: e.dataset.cropId, x: (x / W) * 400, y: (y / H) * 500 };
    });
  });
  const tooClose = [];
  for (const id of ids) {
    const pts = plants.filter((p) => p.id === id);
    const [sp, rows] = SPACING[id];
    for (let i = 0; i < pts.length; i++) {
      for (let j = i + 1; j < pts.length; j++) {
        if (Math.abs(pts[i].x - pts[j].x) < 0.94 * sp - 0.2 && Math.abs(pts[i].y - pts[j].y) < 0.94 * rows - 0.2) tooClose.push(id);
      }
    }
  }
  assert.deepEqual(tooClose, []);
  // the tall tomato stands in the northernmost band (its row about half a tomato row
  // from the edge, basil beside it); it never shares a row with the potato it avoids
  const range = (id) => {
    const ys = plants.filter((p) => p.id === id).map((p) => p.y);
    return [Math.min(...ys), Math.max(...ys)];
  };
  assert.ok(range('paradiznik')[0] < 45, `${range('paradiznik')}`);
  assert.ok(range('krompir')[0] > range('paradiznik')[1] + 40, `${range('paradiznik')} / ${range('krompir')}`);
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="ground1"]');
  await page.waitForSelector('#bedModal .bi-crop');
  assert.equal(await page.locator('#bedModal .bi-crop').count(), 10);
  assert.equal(await page.locator('#bedModal [data-dense]').count(), 0);
  await ctx.assertClean(page);
});

test('a bed whose strips had to be tightened says so in its area dialog', async () => {
  // 120 × 200 with 5 tomatoes and 8 lettuces: 2 tomatoes a row would need 3 rows of
  // 80 cm; tightened to 3 a row (40 cm apart) and lettuce to 22 cm, both below 0.94
  const page = await ctx.openPage('index.html', {
    storage: { [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }], crops: { paradiznik: 5, solata: 8 } } },
  });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.waitForFunction((sel) => document.querySelectorAll(`${sel} .pv-plant`).length === 13, area('bed0'));
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="bed0"]');
  await page.waitForSelector('#bedModal .bi-crops');
  const marks = await page.$$eval('#bedModal .bi-crop', (els) => els.map((e) => [e.dataset.cropId, e.dataset.dense === 'true', e.querySelector('.bi-dense')?.textContent || '']));
  assert.deepEqual(marks.sort(), [['paradiznik', true, '(gosto posajeno)'], ['solata', true, '(gosto posajeno)']]);
  await ctx.assertClean(page);
});

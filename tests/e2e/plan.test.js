// Placement within an area: the content and arrangement editors of the area dialog
// change the plan and survive a reload; bad stored placement records are repaired.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';
const GARDEN = {
  groundW: '1', groundL: '1.2', groundMode: 'none',
  beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }],
  pots: [{ shape: 'round', d: 30, h: 30, c: 2 }],
  crops: { paradiznik: 0, solata: 0, bazilika: 0 },
};

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage } : {});
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await ctx.watchPreviews(page);
  return page;
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await ctx.watchPreviews(page);
}

// The stored document once the page has written what it had to save.
const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));
// crop id → plants of known crops drawn in the area of that key in the planting view
const tileCounts = (page, key) => page.$eval(`#layoutOut .pv-area[data-key="${key}"]`, (a) => {
  const counts = {};
  for (const p of a.querySelectorAll('.pv-plant:not(.pv-unknown)')) counts[p.dataset.cropId] = (counts[p.dataset.cropId] || 0) + 1;
  return counts;
});
const dialog = '#bedModal .area-editor';

async function openDialog(page, key) {
  await page.click(`#layoutOut [data-action="showBedInfo"][data-key="${key}"]`);
  await page.waitForSelector(dialog);
}

async function addContent(page, crop, n) {
  await page.selectOption(`${dialog} [data-ed="addCrop"]`, crop);
  await page.fill(`${dialog} [data-ed="addCount"]`, String(n));
  await page.click(`${dialog} [data-ed="add"]`);
}

// The base preview has drawn the last change.
const settled = (page) => ctx.basePreviewDrawn(page);

test('contents set in the area dialog change the plan, an over-full ground bed is optimised, and all of it survives a reload', async () => {
  const page = await open({ [LS_KEY]: GARDEN });
  await openDialog(page, 'ground1');
  await addContent(page, 'paradiznik', 10);
  await addContent(page, 'solata', 10);
  assert.equal(await page.textContent(`${dialog} .ae-cap`), 'Zasedeno ≈ 4.23 m² / 1.20 m² ⚠️ preveč za prostor');
  await settled(page);
  assert.deepEqual(await tileCounts(page, 'ground1'), { paradiznik: 10, solata: 10 });

  await page.click(`${dialog} [data-ed="optimize"]`);
  assert.equal(await page.textContent(`${dialog} .ae-msg`), '⚙️ Želeno (4.23 m²) ne gre v 1.20 m². Optimiran predlog: Paradižnik 10→2, Solata 10→7. Zasedeno 1.16 m².');
  await settled(page);
  assert.deepEqual(await tileCounts(page, 'ground1'), { paradiznik: 2, solata: 7 });

  // the second pot of the pot group gets contents of its own
  await page.keyboard.press('Escape');
  await openDialog(page, 'pot0#1');
  assert.equal(await page.inputValue(`${dialog} [data-ed="pot"]`), '1');
  await addContent(page, 'bazilika', 3);
  await page.fill(`${dialog} [data-ed="count"][data-crop="bazilika"]`, '2');
  await page.press(`${dialog} [data-ed="count"][data-crop="bazilika"]`, 'Tab');
  await settled(page);
  assert.deepEqual(await tileCounts(page, 'pot0#1'), { bazilika: 2 });

  const doc = await storedDoc(page);
  assert.deepEqual([doc.groundContent, doc.pots[0].content, doc.pots[0].contents], [{ ground1: { paradiznik: 2, solata: 7 } }, null, { 1: { bazilika: 2 } }]);
  await reload(page);
  assert.deepEqual([await tileCounts(page, 'ground1'), await tileCounts(page, 'pot0#1')], [{ paradiznik: 2, solata: 7 }, { bazilika: 2 }]);
  await openDialog(page, 'ground1');
  assert.deepEqual(await page.$$eval(`${dialog} [data-ed="count"]`, (els) => els.map((e) => [e.dataset.crop, e.value])), [['paradiznik', '2'], ['solata', '7']]);
  await ctx.assertClean(page);
});

test('rows with an intercrop set in the area dialog decide the bed, survive a reload, and the bed fills itself again without them', async () => {
  const page = await open({ [LS_KEY]: GARDEN });
  const auto = await tileCounts(page, 'bed0');
  await openDialog(page, 'bed0');
  await page.selectOption(`${dialog} [data-ed="mode"]`, 'rows');
  // one segment of the first selected crop, two rows: floor(120 / 45) = 2 tomatoes a row
  await settled(page);
  assert.deepEqual(await tileCounts(page, 'bed0'), { paradiznik: 4 });
  await page.selectOption(`${dialog} [data-ed="seg"][data-f="inter"]`, 'bazilika');
  assert.equal(await page.inputValue(`${dialog} [data-ed="seg"][data-f="interN"]`), '2', 'an intercrop starts with one plant a row');
  await page.fill(`${dialog} [data-ed="seg"][data-f="n"]`, '3');
  await page.press(`${dialog} [data-ed="seg"][data-f="n"]`, 'Tab');
  await page.fill(`${dialog} [data-ed="seg"][data-f="name"]`, 'Plodovke');
  await page.press(`${dialog} [data-ed="seg"][data-f="name"]`, 'Tab');
  await settled(page);
  assert.deepEqual(await tileCounts(page, 'bed0'), { paradiznik: 6, bazilika: 2 });
  assert.deepEqual((await storedDoc(page)).beds[0].arr, {
    mode: 'rows', segs: [{ name: 'Plodovke', crop: 'paradiznik', n: 3, inter: 'bazilika', interN: 2 }],
  });

  await reload(page);
  assert.deepEqual(await tileCounts(page, 'bed0'), { paradiznik: 6, bazilika: 2 });
  await openDialog(page, 'bed0');
  assert.equal(await page.inputValue(`${dialog} [data-ed="mode"]`), 'rows');
  assert.equal(await page.inputValue(`${dialog} [data-ed="seg"][data-f="n"]`), '3');
  await page.selectOption(`${dialog} [data-ed="mode"]`, 'counts');
  await settled(page);
  assert.deepEqual(await tileCounts(page, 'bed0'), auto);
  assert.equal((await storedDoc(page)).beds[0].arr, null);
  await ctx.assertClean(page);
});

test('bad stored placement records are repaired on load and never throw', async () => {
  const page = await open({
    [LS_KEY]: {
      ...GARDEN,
      beds: [{
        kind: 'raised', w: 120, l: 200, h: 40,
        content: { solata: -2, duh: 3, bazilika: '2.7', __proto__: { x: 1 } },
        arr: { mode: 'spiral', segs: [{ crop: 'duh', n: 4 }] },
      }],
      groundContent: { ground1: { solata: 'abc', paradiznik: '7.6', bazilika: -4 } },
      placed: { 'pot0#0': [{ id: 'solata', fx: 1.7, fy: -3 }, { id: 'duh', fx: 0.5, fy: 0.5 }, { id: 'solata', fx: 'x' }] },
      positions: { 0: [{ fx: 9, fy: null }], junk: 5 },
    },
  });
  assert.deepEqual(await tileCounts(page, 'bed0'), { bazilika: 2 });
  assert.deepEqual(await tileCounts(page, 'pot0#0'), { solata: 1 });
  assert.deepEqual(await tileCounts(page, 'ground1'), { paradiznik: 7 });
  // start-up writes nothing; the first edit stores the repaired records
  if (await page.isHidden('.input-col')) await page.click('#av11041SetupToggle');
  await page.fill('#groundL', '1,2');
  const doc = await storedDoc(page);
  assert.equal(doc.groundL, '1,2');
  // an unknown crop stays in the record (it places nothing); bad counts are gone
  assert.deepEqual([doc.beds[0].content, doc.beds[0].arr], [{ duh: 3, bazilika: 2 }, null]);
  assert.deepEqual(doc.placed['pot0#0'], [{ id: 'solata', fx: 1, fy: 0 }, { id: 'duh', fx: 0.5, fy: 0.5 }]);
  await ctx.assertClean(page);
});

// Actual status on the planting view: statuses from the twin's counts in drawing
// order, a press on a plant in status mode records that plant by its slot (and never
// drags it), the filter, and the area dialog's batch.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1024, height: 700 } });
const FUTURE = 'brinel_future_v160';
const BED = '#layoutOut .pv-area[data-key="bed0"]';

const garden = { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: { solata: 6 } };
const entry = (id, type, quantity, extra = {}) => ({
  id, date: '2026-05-01', type, cropId: 'solata', bedKey: 'bed0', quantity, unit: 'pcs', plantingPurpose: 'initial', ...extra,
});

async function open(entries) {
  const page = await ctx.openPage(null, { storage: { vrtniPlaner_v1: garden, [FUTURE]: { profiles: { main: { twin: { entries } } } } } });
  page.on('dialog', (d) => d.accept());
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.locator(BED).waitFor();
  return page;
}

const statuses = (page) => page.$$eval(`${BED} .pv-plant`, (els) => els.map((e) => e.dataset.avStatus));
const entriesOf = async (page) => JSON.parse(await page.evaluate((k) => localStorage.getItem(k), FUTURE)).profiles.main.twin.entries;

test('6 lettuces with 6 planted, 2 failed and 1 harvested: statuses in drawing order; a pressed plant records by its slot', async () => {
  const page = await open([entry('e3', 'harvested', 1), entry('e2', 'failed', 2), entry('e1', 'planted', 6)]);
  assert.deepEqual(await statuses(page), ['harvested', 'failed', 'failed', 'growing', 'growing', 'growing']);
  await page.click('#avStatusBar [data-action="avStatusMode"]');
  assert.equal(await page.evaluate(() => document.body.classList.contains('av-v11022-status-mode')), true);
  const plant = page.locator(`${BED} .pv-plant >> nth=5`);
  const before = await plant.getAttribute('transform');
  await plant.click();
  const dialog = page.locator('.av-st-dialog');
  await dialog.waitFor();
  // a growing plant may fail or be harvested, not be planted or replaced
  assert.deepEqual(await dialog.locator('[data-st="record"]').evaluateAll((bs) => bs.map((b) => [b.dataset.what, b.disabled])),
    [['plant', true], ['fail', false], ['replace', true], ['harvest', false]]);
  await dialog.locator('[data-what="fail"]').click();
  await page.waitForFunction(() => !document.querySelector('.av-st-dialog'));
  const [last] = await entriesOf(page);
  assert.deepEqual([last.type, last.quantity, last.plantSlot, last.source], ['failed', 1, 'auto:bed0:solata:6', 'layout-status']);
  // the plant keeps its own failed badge; the group's quotas now hold 3 failed and 2 growing
  assert.deepEqual(await statuses(page), ['harvested', 'failed', 'failed', 'growing', 'growing', 'failed']);
  assert.equal(await plant.getAttribute('transform'), before);
  // the filter shows only failed plants; choosing it is stored
  await page.click('#avStatusBar [data-filter="failed"]');
  const shown = await page.$$eval(`${BED} .pv-plant`, (els) => els.map((e) => getComputedStyle(e).display !== 'none'));
  assert.deepEqual(shown, [false, true, true, false, false, true]);
  assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('brinel_v11025_status_view'))), { filter: 'failed', hideHarvested: false });
  await ctx.assertClean(page);
});

test('"mark all remaining as planted" proposes the unrecorded plants and records them as one batch', async () => {
  const page = await open([entry('e1', 'planted', 2)]);
  await page.evaluate(async () => (await import('/js/planner/planting/area-dialog-view.js')).showBedInfo('bed0'));
  const plantAll = page.locator('#bedModal [data-st="review"][data-what="plant"]');
  assert.match(await plantAll.textContent(), /· 4$/);
  await plantAll.click();
  const qty = page.locator('#bedModal [data-review="qty"][data-crop="solata"]');
  assert.equal(await qty.inputValue(), '4');
  await page.click('#bedModal [data-st="confirm"]');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).profiles.main.twin.entries.length === 2, FUTURE);
  const [batch] = await entriesOf(page);
  // nothing remains: the whole-bed planting is offered no more
  await page.locator('#bedModal [data-st="review"][data-what="plant"][disabled]').waitFor();
  assert.deepEqual([batch.type, batch.quantity, batch.plantingPurpose, batch.source], ['planted', 4, 'initial', 'layout-bed-batch']);
  assert.match(batch.sourceActionId, /^layout-bed-[0-9a-z]+-[0-9a-z]{4}:solata$/);
  await ctx.assertClean(page);
});

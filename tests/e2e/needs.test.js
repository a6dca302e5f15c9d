// Growing targets and sun exposure in the page, as a new user meets them: the
// recommendation for tomatoes written into the plan, a site-plan template applied
// from the smart-layout tab with a sun observation and a hidden layer, and bad
// typed input kept out of the stored record.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1024, height: 700 } });
const FUTURE = 'brinel_future_v160';

async function open(storage = {}) {
  const page = await ctx.openPage(null, { storage });
  page.on('dialog', (d) => d.accept());
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}
const section = async (page, name) => JSON.parse(await page.evaluate((k) => localStorage.getItem(k), FUTURE) || 'null')?.profiles?.main?.[name];

test('the recommended tomatoes for four people go into the plan in one undoable step', async () => {
  const page = await open({ vrtniPlaner_v1: { groundW: '0', beds: [{ kind: 'raised', w: 400, l: 120, h: 40 }], crops: { solata: 2 } } });
  await page.click('#tab-needs');
  // without desired crops the table shows the selected ones
  await page.locator('#fxNeedsOut tr[data-crop="solata"]').waitFor();
  await page.selectOption('#fxNeedsCrop', 'paradiznik');
  await page.click('#fxNeedsOut [data-fx-act="add"]');
  const row = page.locator('#fxNeedsOut tr[data-crop="paradiznik"]');
  assert.deepEqual(await page.$$eval('#fxNeedsOut tr[data-crop]', (rows) => rows.map((r) => r.dataset.crop)), ['paradiznik']);
  // 4 people, balanced: 5.5 per person → 22 plants, 22 · 0.45 · 0.8 = 7.9 m²
  assert.deepEqual(await row.locator('td').allInnerTexts(), ['Paradižnik', '22', '0', '+22', '7.9 m²', '✕']);
  assert.equal(await page.innerText('#fxNeedsOut [data-fig="yield"]'), '~77 kg');
  assert.equal(await page.innerText('#fxNeedsOut [data-fig="value"]'), '~270 €');
  await page.click('#fxNeedsOut [data-fx-act="apply"]');
  await page.waitForFunction(() => document.querySelector('#fxNeedsOut tr[data-crop="paradiznik"] td:nth-child(3)')?.textContent === '22');
  assert.deepEqual(JSON.parse(await settledStored(page)).crops, { solata: 2, paradiznik: 22 });
  assert.equal(await page.innerText('#fxNeedsOut [data-fig="coverage"]'), '100 %');
  // one step of the planner's history: Ctrl+Z takes the counts back out of the plan
  await page.keyboard.press('Control+z');
  await page.waitForFunction(() => document.querySelector('#fxNeedsOut tr[data-crop="paradiznik"] td:nth-child(3)')?.textContent === '0');
  assert.deepEqual(JSON.parse(await settledStored(page)).crops, { solata: 2 });
  // typed nonsense and a household too large: the stored people stay clean
  await page.fill('#fxNeedsPeople', '25');
  await page.dispatchEvent('#fxNeedsPeople', 'change');
  await page.waitForFunction(async (k) => JSON.parse(localStorage.getItem(k)).profiles.main.needs.people === 20, FUTURE);
  assert.equal((await section(page, 'needs')).cropIds.join(), 'paradiznik');
  // scenarios: a named one, an unnamed one numbered after it, and loading the first back
  await page.fill('#fxScenarioName', 'Več ozimnice');
  await page.click('#fxNeedsOut [data-fx-act="save"]');
  await page.locator('#fxNeedsOut .fx-variants li').first().waitFor();
  assert.equal(await page.inputValue('#fxScenarioName'), '');
  await page.click('#fxNeedsOut [data-fx-act="save"]');
  await page.locator('#fxNeedsOut .fx-variants li').nth(1).waitFor();
  const names = await page.$$eval('#fxNeedsOut .fx-variants strong', (els) => els.map((e) => e.textContent));
  assert.deepEqual(names, ['Varianta 2', 'Več ozimnice']);
  // 20 people: 110 tomatoes, 0 planned now (the undo took them out)
  assert.match(await page.innerText('#fxNeedsOut .fx-variants li:nth-child(2)'), / · 20 os\. · uravnoteženo · 39\.6 m² · 0 %/);
  await page.fill('#fxNeedsPeople', '2');
  await page.dispatchEvent('#fxNeedsPeople', 'change');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).profiles.main.needs.people === 2, FUTURE);
  await page.click('#fxNeedsOut .fx-variants li:nth-child(2) [data-fx-act="load"]');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).profiles.main.needs.people === 20, FUTURE);
  assert.equal(await page.inputValue('#fxNeedsPeople'), '20');
  assert.equal((await section(page, 'needs')).variants.length, 2);
  await ctx.assertClean(page);
});

test('a template from the smart layout replaces the site plan; sun and layers follow on the plan', async () => {
  const page = await open();
  await page.click('#tab-smart');
  await page.locator('#fxSmartOut [data-fx-act="template"][data-name="urban"]').click();
  const rows = page.locator('#fxSmartOut tr[data-zone]');
  await rows.nth(1).waitFor();
  assert.deepEqual(await rows.locator('td:first-child').allInnerTexts(), ['Greda A', 'Greda B']);
  assert.equal(await rows.nth(0).locator('td:nth-child(2)').innerText(), '3.73'); // 1.05 · 3.55
  const doc = JSON.parse(await settledStored(page));
  assert.deepEqual(doc.designZones.map((z) => [z.id, z.type, z.label]), [['z1', 'raised', 'Greda A'], ['z2', 'veg', 'Greda B'], ['z3', 'path', 'Pot'], ['z4', 'water', 'Voda']]);
  assert.deepEqual(doc.designPlot, { w: 4, l: 5 });
  // the access check: both beds are within reach of the path
  assert.match(await page.innerText('#fxSmartOut .fx-access-ok'), /Vsako produktivno območje ima pot v bližini/);
  await page.selectOption('#fxSmartOut select[data-zone="z1"]', 'shade');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k) || '{}').profiles?.main?.smart?.exposure?.z1?.level === 'shade', FUTURE);
  assert.deepEqual((await section(page, 'smart')).exposure.z1.times, { morning: true, midday: true, afternoon: true });
  const status = (id) => page.innerText(`#fxSmartOut tr[data-zone="${id}"] .fx-sun`);
  assert.equal(await status('z1'), 'senca');
  assert.equal(await status('z2'), '—');
  // a tomato (full sun) in the shaded bed: the bed's contents as the designer's contents panel adds them
  await page.evaluate(async () => (await import('/js/designer/state.js')).dzAddCrop('z1', 'paradiznik'));
  await page.waitForFunction(() => document.querySelector('#fxSmartOut tr[data-zone="z1"] .fx-sun')?.textContent === 'potrebuje več sonca');
  // the path is selected in the plan; hiding its layer leaves nothing selected
  await page.evaluate(async () => (await import('/js/designer/state.js')).select('z', 'z3', { draw: false }));
  await page.uncheck('#fxSmartOut input[data-fx-layer="paths"]');
  assert.equal(await page.evaluate(async () => (await import('/js/designer/state.js')).getSession().dzSel), null);
  // the slider's value shows while it moves and is stored when released
  await page.locator('#fxNorth').evaluate((el) => {
    el.value = '40';
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
  assert.equal(await page.innerText('#fxSmartOut [data-fx-north-value]'), '40°');
  assert.equal((await section(page, 'smart')).north, 0);
  await page.locator('#fxNorth').evaluate((el) => el.dispatchEvent(new Event('change', { bubbles: true })));
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).profiles.main.smart.north === 40, FUTURE);
  await page.click('#tab-design');
  await page.locator('#dzSvg .fx-north-marker').waitFor();
  assert.deepEqual(await page.$$eval('#dzSvg [data-zone-id]', (els) => els.map((e) => e.dataset.zoneId)), ['z1', 'z2', 'z4']);
  assert.match(await page.innerText('#designOut .fx-smart-card'), /: 40°/);
  assert.match(await page.getAttribute('#dzSvg .fx-north-marker', 'transform'), /rotate\(40\)/);
  await page.click('#designOut [data-fx-smart="all"]');
  await page.waitForFunction(() => document.querySelectorAll('#dzSvg [data-zone-id]').length === 4);
  // a template again clears the sun observations
  await page.click('#tab-smart');
  await page.locator('#fxSmartOut [data-fx-act="template"][data-name="balcony"]').click();
  await page.waitForFunction((k) => Object.keys(JSON.parse(localStorage.getItem(k)).profiles.main.smart.exposure).length === 0, FUTURE);
  await ctx.assertClean(page);
});

test('a damaged stored record is shown repaired; a refused write says so and changes nothing', async () => {
  const page = await ctx.openPage(null, {
    storage: { [FUTURE]: { profiles: { main: { needs: { people: 'veliko', goal: 'x', costs: { seeds: '12 €', soil: 5 }, cropIds: ['cesen', 'nikjer', 7] }, smart: { north: -30, obstacles: [{ id: 'o', name: 'Zid', type: 'wall', w: 'x' }] } } } } },
  });
  await page.addInitScript(() => {
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function setItem(k, v) {
      if (k === 'brinel_future_v160') throw new DOMException('full', 'QuotaExceededError');
      return set.call(this, k, v);
    };
  });
  page.on('dialog', (d) => d.accept());
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  const before = await page.evaluate((k) => localStorage.getItem(k), FUTURE);
  await page.click('#tab-needs');
  // people and goal back to their defaults, unreadable costs 0, unknown crops skipped: garlic 18 · 4
  assert.deepEqual([await page.inputValue('#fxNeedsPeople'), await page.inputValue('#fxNeedsGoal'), await page.inputValue('#fxCostSeeds'), await page.inputValue('#fxCostSoil')], ['4', 'balanced', '0', '5']);
  assert.deepEqual(await page.$$eval('#fxNeedsOut tr[data-crop] td:nth-child(2)', (tds) => tds.map((td) => td.textContent)), ['72']);
  assert.equal(await page.innerText('#fxNeedsOut [data-fig="cost"]'), '5.00 €');
  // typed nonsense keeps the previous value with a message, before any write
  await page.fill('#fxCostSeeds', '');
  await page.dispatchEvent('#fxCostSeeds', 'change');
  await page.locator('.toast', { hasText: 'Vnesi število' }).first().waitFor();
  assert.equal(await page.inputValue('#fxCostSeeds'), '0');
  await page.fill('#fxNeedsPeople', '3');
  await page.dispatchEvent('#fxNeedsPeople', 'change');
  await page.locator('.toast', { hasText: 'shramba podatkov je polna' }).first().waitFor();
  assert.equal(await page.inputValue('#fxNeedsPeople'), '4');
  await page.click('#tab-smart');
  assert.equal(await page.inputValue('#fxNorth'), '330');
  assert.equal(await page.innerText('#fxSmartOut .fx-obstacles li'), 'Zid · zid · 2 × 0.25 m · 2.5 m ✕');
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), FUTURE), before);
  await ctx.assertClean(page);
});

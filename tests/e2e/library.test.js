// The plant library in the plant card: the own-plant form and deleting an own
// plant, the profile sheet's spacing editor (carrot 5 × 25 and back to its
// recommendation 4 × 22), filters over the 48 crops, a library group kept over a
// reload, the relations switch hiding the planting view's rings, and a quick
// planting session from the library dialog, stepped back and cancelled.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';
import { area, cellPoint, stroke } from './planting-helpers.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage } : {});
  await ready(page);
  return page;
}
const ready = (page) => page.waitForFunction(() => document.documentElement.dataset.ready === '1');
const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));
const storedKey = async (page, key) => JSON.parse(await page.evaluate((k) => localStorage.getItem(k), key));
const card = (id) => `#cropList [data-crop="${id}"]`;
const shown = (page) => page.$$eval('#cropList .crop-item', (els) => els.map((e) => e.dataset.crop));
const toastTexts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent));

test('the own-plant form stores the plant it describes, refuses bad sizes, and the ✕ deletes it everywhere', async () => {
  const page = await open({ [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: {} } });
  await page.click('[data-action="toggleCustomForm"]');
  await page.click('#cfSave');
  assert.ok((await toastTexts(page)).includes('Vnesi ime rastline.'));
  await page.fill('#cfName', ' Ajda <b>x</b> ');
  await page.fill('#cfIcon', '🌾🌾🌾');
  await page.click('#customForm .cf-months[data-field="start"] [data-month="3"]');
  await page.click('#customForm .cf-months[data-field="sow"] [data-month="5"]');
  await page.click('#customForm .cf-months[data-field="sow"] [data-month="4"]');
  await page.fill('#cfSp', '0');
  await page.click('#cfSave');
  assert.ok((await toastTexts(page)).includes('Razmik, razmik vrst in globina morajo biti cela števila od 1 do 500 cm.'));
  assert.deepEqual((await storedDoc(page)).customCrops ?? [], [], 'nothing added');
  await page.fill('#cfSp', '12.4');
  await page.selectOption('#cfWater', '3');
  await page.selectOption('#cfFert', 'low');
  await page.check('#cfHeat');
  await page.click('#cfSave');
  assert.equal(await page.isHidden('#customForm'), true);
  const doc = await storedDoc(page);
  assert.equal(doc.customCrops.length, 1);
  const rec = doc.customCrops[0];
  assert.match(rec.id, /^custom_[0-9a-z]+$/);
  const { id, ...rest } = rec;
  assert.deepEqual(rest, {
    n: 'Ajda <b>x</b>', col: '#5aa84a', icon: '🌾🌾', start: [3], sow: [4, 5], harvest: [], sp: 12, rows: 30, depth: 25,
    water: 3, waterRate: 22, sun: 'polno', transplant: true, fert: 'nizke — kompost zadošča', care: 'Po splošnih priporočilih.',
    warm: false, cool: true, companion: '-', avoid: '-', custom: true,
  });
  assert.deepEqual(doc.crops, { [id]: 0 });
  assert.equal(await page.textContent(`${card(id)} .crop-name`), 'Ajda <b>x</b> ★');

  // placed in the bed through its contents, then deleted: out of the contents, the catalogue and the selection
  await page.evaluate(async (cropId) => {
    const { dispatch } = await import('/js/planner/state.js');
    dispatch({ type: 'setManual', key: 'bed0', cropId, value: 2 });
  }, id);
  assert.deepEqual((await storedDoc(page)).beds[0].content, { [id]: 2 });
  await page.click(`${card(id)} [data-lib="delete"]`);
  const after = await storedDoc(page);
  assert.deepEqual([after.customCrops, after.crops, after.beds[0].content], [[], {}, null]);
  assert.equal(await page.$(card(id)), null);
  await ctx.assertClean(page);
});

test('the spacing editor: carrot at 5 × 25 cm gives 80/m² and a custom badge; 4 × 22 again removes the override', async () => {
  const page = await open();
  await page.click(`${card('korenje')} .lib-pic`);
  assert.equal(await page.textContent('#plantProfile .lib-rec'), 'Priporočilo: 4 × 22 cm');
  assert.equal(await page.isDisabled('#libSpacingReset'), true);
  await page.fill('#libSpacingSp', '5');
  await page.fill('#libSpacingRows', '25');
  assert.equal(await page.textContent('#plantProfile .lib-density-live'), 'Trenutna gostota: ≈80/m²');
  await page.click('#libSpacingSave');
  assert.equal(await page.textContent('#plantProfile .lib-status.ok'), 'Razmik je shranjen. Obstoječe rastline niso bile premaknjene.');
  assert.equal(await page.textContent('#plantProfile .lib-badge'), 'Prilagojeno');
  assert.equal(await page.isDisabled('#libSpacingReset'), false);
  assert.match(await page.textContent('#plantProfile .lib-facts'), /5 × 25 cm.*≈80\/m²/s);
  assert.deepEqual((await storedDoc(page)).cropSpacingOverrides, { korenje: { sp: 5, rows: 25 } });

  for (const bad of ['0', '501', '']) {
    await page.fill('#libSpacingSp', bad);
    await page.click('#libSpacingSave');
    assert.equal(await page.textContent('#plantProfile .lib-status.err'), 'Vnesi celo število od 1 do 500 cm v obe polji.', bad);
  }
  assert.deepEqual((await storedDoc(page)).cropSpacingOverrides, { korenje: { sp: 5, rows: 25 } }, 'refused values change nothing');
  await page.fill('#libSpacingSp', '4');
  await page.fill('#libSpacingRows', '22');
  await page.click('#libSpacingSave');
  assert.equal(await page.$('#plantProfile .lib-badge'), null);
  assert.equal(await page.isDisabled('#libSpacingReset'), true);
  assert.deepEqual((await storedDoc(page)).cropSpacingOverrides, {});
  assert.equal(await page.textContent(`${card('korenje')} .lib-tag:last-child`), '📐 4×22 cm');

  // Escape closes the sheet and lets the page scroll again
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('modal-open')), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.isHidden('#plantProfile'), true);
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('modal-open')), false);
  await ctx.assertClean(page);
});

test('filters over the 48 crops, favourites, and select / clear shown', async () => {
  const page = await open();
  const cases = [['herb', 9], ['flower', 6], ['fruit', 1], ['veg', 32], ['spread', 4], ['all', 48]];
  for (const [filter, n] of cases) {
    await page.click(`#cropList [data-lib="filter"][data-value="${filter}"]`);
    assert.equal((await shown(page)).length, n, filter);
    assert.equal(await page.textContent('#cropList .lib-count'), `Prikazanih ${n} od 48`);
  }
  assert.deepEqual((await storedKey(page, 'brinel_v1102_visual_library')).filter, 'all');
  await page.click(`${card('meta')} [data-lib="favourite"]`);
  await page.click(`${card('solata')} [data-lib="favourite"]`);
  await page.click('#cropList [data-lib="filter"][data-value="fav"]');
  assert.deepEqual((await shown(page)).sort(), ['meta', 'solata']);
  await page.click('#cropList [data-lib="selectVisible"]');
  assert.deepEqual((await storedDoc(page)).crops, { meta: 0, solata: 0 });
  await page.click('#cropList [data-lib="clearVisible"]');
  assert.deepEqual((await storedDoc(page)).crops, {});
  await page.reload();
  await ready(page);
  assert.deepEqual((await shown(page)).sort(), ['meta', 'solata'], 'the filter and the favourites are kept');
  await ctx.assertClean(page);
});

test('a library group set in the profile is kept over a reload; the primary group cannot be unticked', async () => {
  const page = await open();
  await page.click('#cropList [data-lib="filter"][data-value="veg"]');
  assert.equal((await shown(page)).includes('bazilika'), false);
  await page.click('#cropList [data-lib="filter"][data-value="herb"]');
  await page.click(`${card('bazilika')} .lib-pic`);
  assert.equal(await page.isDisabled('#plantProfile [data-group="herb"]'), true);
  assert.equal(await page.isChecked('#plantProfile [data-group="herb"]'), true);
  await page.check('#plantProfile [data-group="veg"]');
  assert.equal(await page.textContent('#plantProfile .lib-groups .lib-status'), '✓ Skupine so shranjene.');
  await page.click('#plantProfile .lib-close');
  await page.click('#cropList [data-lib="filter"][data-value="veg"]');
  assert.equal((await shown(page)).includes('bazilika'), true);
  assert.deepEqual((await storedDoc(page)).cropLibraryGroups, { bazilika: ['veg'] });
  assert.deepEqual(await storedKey(page, 'brinel_v11024_library_groups'), { bazilika: ['veg'] });

  await page.reload();
  await ready(page);
  assert.equal((await shown(page)).includes('bazilika'), true);
  await page.click(`${card('bazilika')} .lib-pic`);
  assert.equal(await page.isChecked('#plantProfile [data-group="veg"]'), true);
  await page.uncheck('#plantProfile [data-group="veg"]');
  await page.click('#plantProfile .lib-close');
  assert.equal((await shown(page)).includes('bazilika'), false);
  await ctx.assertClean(page);
});

test('the document\'s groups win over the library record; unknown crops\' groups are kept but not shown', async () => {
  const page = await open({
    [LS_KEY]: { crops: {}, cropLibraryGroups: { jagode: ['veg'], custom_gone: ['herb'] } },
    brinel_v11024_library_groups: { sivka: ['herb'] },
  });
  await page.click('#cropList [data-lib="filter"][data-value="herb"]');
  assert.equal((await shown(page)).includes('sivka'), false);
  await page.click('#cropList [data-lib="filter"][data-value="veg"]');
  assert.equal((await shown(page)).includes('jagode'), true);
  await page.click(`${card('jagode')} .crop-tick`);
  assert.deepEqual((await storedDoc(page)).cropLibraryGroups, { custom_gone: ['herb'], jagode: ['veg'] });
  await ctx.assertClean(page);
});

test('the relations switch hides the companion rings and the conflict overlay of the planting view and is remembered', async () => {
  const page = await open({
    [LS_KEY]: {
      groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: { paradiznik: 0, krompir: 0 },
      placed: { bed0: [{ id: 'paradiznik', fx: 0.4, fy: 0.5 }, { id: 'krompir', fx: 0.6, fy: 0.5 }] },
    },
  });
  const rings = () => page.$$eval('#layoutOut .pv-ring', (els) => els.length);
  // tomato and potato 24 cm apart, closer than their 120 cm: a confirmed pair
  const pairs = () => page.$$eval('#layoutOut .cf-pair', (els) => els.length);
  await page.waitForFunction(() => document.querySelectorAll('#layoutOut .pv-ring').length > 0);
  assert.equal(await pairs(), 1);
  await page.click('#av11041SetupToggle');
  await page.click('#cropList [data-lib="relations"]');
  assert.equal(await rings(), 0);
  assert.equal(await pairs(), 0);
  assert.ok((await toastTexts(page)).includes('Odnosi so skriti'));
  assert.equal(await page.getAttribute('#cropList [data-lib="relations"]', 'aria-pressed'), 'false');
  assert.equal((await storedKey(page, 'brinel_v1102_visual_library')).relations, false);
  await page.reload();
  await ready(page);
  await page.waitForSelector('#layoutOut .pv-plant');
  assert.equal(await rings(), 0);
  await page.click('#av11041SetupToggle');
  await page.click('#cropList [data-lib="relations"]');
  assert.ok(await rings() > 0);
  assert.equal(await pairs(), 1);
  await ctx.assertClean(page);
});

test('the library dialog\'s classic add opens the add-with-quantities dialog with its crop chosen', async () => {
  const page = await open({
    [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: { solata: 0 }, placed: { bed0: [] } },
  });
  await page.click('#avPlannerToolbar [data-action="av11014OpenLibrary"]');
  await page.click('#plantLibrary [data-crop="bazilika"] [data-d="classic"]');
  assert.equal(await page.isHidden('#plantLibrary'), true);
  await page.waitForSelector('#av1105Dialog');
  assert.equal(await page.inputValue('#av1105Crop'), 'bazilika');
  await ctx.assertClean(page);
});

test('quick planting from the library dialog: steps after arming, undo, and cancel restores the garden and reopens the library', async () => {
  const page = await open({
    [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: { solata: 0, paradiznik: 0 }, placed: { bed0: [] } },
  });
  const before = await storedDoc(page);
  const plants = () => page.$$eval(`${area('bed0')} .pv-plant`, (els) => els.length);
  const steps = (n) => page.waitForFunction((t) => document.querySelector('#quickPanel .lib-quick-steps')?.textContent === t,
    `Koraki v tej seji: ${n}`);
  await page.click('#avPlannerToolbar [data-action="av11014OpenLibrary"]');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'libSearch');
  await page.click('#plantLibrary [data-crop="solata"] [data-d="quick"]');
  assert.equal(await page.isHidden('#plantLibrary'), true);
  assert.equal(await page.textContent('#quickPanel .lib-quick-title'), '✥ Hitro sajenje: Solata');
  // the brush's instruction comes to the panel, not as a toast
  assert.equal(await page.textContent('#quickPanel .lib-quick-help'), 'Izbrano: Solata. Povleci po mreži za več sadik.');
  assert.equal((await toastTexts(page)).some((x) => x.startsWith('Izbrano: Solata')), false);
  await page.waitForSelector('#quickPanel[data-armed="1"]');
  await steps(0);
  assert.equal(await page.isDisabled('#quickPanel [data-q="undo"]'), true);

  for (const [row, n] of [[0, 1], [1, 2], [2, 3]]) {
    const at = await cellPoint(page, 'bed0', 4, 4); // the chips of placed crops may come in above
    await stroke(page, [at(0, row), at(3, row)]);
    await steps(n);
  }
  assert.equal(await plants(), 12);
  await page.click('#quickPanel [data-q="undo"]');
  await steps(2);
  await page.waitForFunction((s) => document.querySelectorAll(s).length === 8, `${area('bed0')} .pv-plant`);
  assert.equal((await storedDoc(page)).placed.bed0.length, 8);

  await page.click('#quickPanel [data-q="cancel"]');
  assert.equal(await page.isHidden('#quickPanel'), true);
  await page.waitForSelector('#plantLibrary:not([hidden])');
  await page.waitForFunction((s) => document.querySelectorAll(s).length === 0, `${area('bed0')} .pv-plant`);
  const after = await storedDoc(page);
  assert.deepEqual([after.placed, after.beds[0].content, after.crops], [before.placed, null, before.crops]);
  assert.equal(after.plannerBrush.mode, 'off');
  // Escape closes the library again
  await page.keyboard.press('Escape');
  assert.equal(await page.isHidden('#plantLibrary'), true);
  await ctx.assertClean(page);
});

test('the card list reports its changes for the activity log: a tick, a typed count once, an untick', async () => {
  const page = await open();
  await page.evaluate(async () => {
    const { libraryActivity } = await import('/js/library/state.js');
    window.__records = [];
    libraryActivity.add((r) => window.__records.push([r.action, r.cropId, r.qty, r.areaName, r.method, r.details]));
  });
  await page.click(`${card('solata')} .crop-tick`);
  await page.click(`${card('solata')} .crop-qty`, { clickCount: 3 });
  await page.keyboard.type('12');
  await page.press(`${card('solata')} .crop-qty`, 'Tab');
  await page.click(`${card('solata')} .crop-tick`);
  assert.deepEqual(await page.evaluate(() => window.__records), [
    ['add', 'solata', 1, 'Izbira rastlin', 'visual-library', 'dodano v izbiro'],
    ['change', 'solata', 12, 'Izbira rastlin', 'visual-library', '0 → 12'],
    ['remove', 'solata', 0, 'Izbira rastlin', 'visual-library', 'odstranjeno iz izbire'],
  ]);
  // the card list's own recent list follows, most recent first
  assert.deepEqual((await storedKey(page, 'brinel_v1102_visual_library')).recent, ['solata']);
  await ctx.assertClean(page);
});

test('the profile sheet in English: reference family, Latin name and health; an own plant\'s varieties as placeholders; a language change redraws it', async () => {
  const page = await open({
    [LS_KEY]: { crops: {}, customCrops: [{ id: 'custom_v', n: 'Moja <i>sorta</i>', sow: [5], harvest: [8], sp: 30, rows: 30, varieties: ['rdeča', 'bela'] }] },
  });
  await page.click('#langSwitch [data-l="en"]');
  await page.click(`${card('paprika')} .lib-pic`);
  assert.equal(await page.textContent('#plantProfile .lib-latin'), 'Capsicum annuum · Solanaceae');
  await page.click('#plantProfile .lib-tab[data-tab="health"]');
  assert.deepEqual(await page.$$eval('#plantProfile .lib-health-card p', (els) => els.map((e) => e.textContent)),
    ['aphids, whiteflies, Colorado potato beetle', 'blight, verticillium wilt, viral diseases', 'bees, bumblebees, ladybirds']);
  await page.click('#plantProfile .lib-tab[data-tab="calendar"]');
  assert.deepEqual(await page.$$eval('#plantProfile .lib-cal tr:first-child td.on', (els) => els.map((e) => e.textContent)), ['F', 'M']);
  // another crop replaces the content of the one sheet
  await page.evaluate(async () => (await import('/js/library/profile-view.js')).openProfile('custom_v'));
  assert.equal(await page.textContent('#libProfileTitle'), 'Moja <i>sorta</i>');
  assert.equal(await page.textContent('#plantProfile .lib-latin'), 'No specific data. · No specific data.');
  await page.click('#plantProfile .lib-tab[data-tab="varieties"]');
  assert.deepEqual(await page.$$eval('#plantProfile .lib-varieties b', (els) => els.map((e) => e.textContent)), ['More 1', 'More 2']);
  await page.evaluate(async () => (await import('/js/core/i18n-page.js')).setLang('sq'));
  assert.deepEqual(await page.$$eval('#plantProfile .lib-varieties b', (els) => els.map((e) => e.textContent)), ['Më shumë 1', 'Më shumë 2']);
  assert.equal(await page.$$eval('#plantProfile', (els) => els[0].querySelectorAll('i').length), 0);
  await ctx.assertClean(page);
});

test('an own plant\'s spacing override survives a reload and its first recommendation stays', async () => {
  const page = await open({
    [LS_KEY]: { groundW: '0', crops: { custom_r: 0 }, customCrops: [{ id: 'custom_r', n: 'Rž', sow: [9], harvest: [7], sp: 20, rows: 30 }] },
  });
  await page.click(`${card('custom_r')} [data-lib="profile"]`);
  await page.fill('#libSpacingSp', '25');
  await page.fill('#libSpacingRows', '35');
  await page.click('#libSpacingSave');
  const doc = await storedDoc(page);
  assert.deepEqual([doc.cropSpacingOverrides, doc.cropSpacingRecommendations], [{ custom_r: { sp: 25, rows: 35 } }, { custom_r: { sp: 20, rows: 30 } }]);
  await page.reload();
  await ready(page);
  await page.click(`${card('custom_r')} [data-lib="profile"]`);
  assert.equal(await page.textContent('#plantProfile .lib-rec'), 'Priporočilo: 20 × 30 cm');
  assert.deepEqual([await page.inputValue('#libSpacingSp'), await page.inputValue('#libSpacingRows')], ['25', '35']);
  assert.equal(await page.textContent('#plantProfile .lib-badge'), 'Prilagojeno');
  await page.click('#libSpacingReset');
  assert.equal(await page.textContent('#plantProfile .lib-status.ok'), 'Ponovno je uporabljeno priporočilo.');
  assert.deepEqual([await page.inputValue('#libSpacingSp'), await page.inputValue('#libSpacingRows')], ['20', '30']);
  assert.deepEqual((await storedDoc(page)).cropSpacingOverrides, {});
  await ctx.assertClean(page);
});

test('layers: the profile opened from the library dialog closes first (Escape, then a backdrop press); the dialog remembers its search', async () => {
  const page = await open({ [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 120, l: 100, h: 40 }], crops: { solata: 0 } } });
  await page.click('#avPlannerToolbar [data-action="av11014OpenLibrary"]');
  await page.keyboard.type('kam');
  assert.deepEqual(await page.$$eval('#plantLibrary .lib-dcard', (els) => els.map((e) => e.dataset.crop)), ['kamilica']);
  await page.click('#plantLibrary [data-crop="kamilica"] .lib-dpic');
  assert.equal(await page.textContent('#libProfileTitle'), 'Kamilica');
  await page.keyboard.press('Escape');
  assert.deepEqual([await page.isHidden('#plantProfile'), await page.isVisible('#plantLibrary')], [true, true]);
  await page.click('#plantLibrary [data-crop="kamilica"] [data-d="profile"]');
  await page.mouse.click(5, 5); // the profile's backdrop
  assert.deepEqual([await page.isHidden('#plantProfile'), await page.isVisible('#plantLibrary')], [true, true]);
  await page.mouse.click(5, 5); // now the dialog's
  assert.equal(await page.isHidden('#plantLibrary'), true);
  await page.click('#avPlannerToolbar [data-action="av11014OpenLibrary"]');
  assert.equal(await page.inputValue('#libSearch'), 'kam');
  assert.deepEqual((await storedKey(page, 'brinel_v11014_library_ui')).modalSearch, 'kam');
  await ctx.assertClean(page);
});

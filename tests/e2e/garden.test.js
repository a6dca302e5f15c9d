// The garden tabs through the page as a user meets them: Today (setup, cards of
// the coast in April, reminders for today), successive sowing (a series, its
// reminders, a full store), rotation (editor, history, successors, a removed bed)
// and irrigation (a zone's figures, deleting its source).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, fillStorage } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';
const ADV_KEY = 'brinel_advanced_v130';

async function open({ now = '2026-04-10T10:00:00', storage, tab } = {}) {
  const page = await ctx.openPage(null, storage ? { storage } : {});
  await page.clock.setFixedTime(new Date(now));
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  if (tab) await page.click(`#tab-${tab}`);
  return page;
}

const stored = (page, key) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) || 'null'), key);
const toasts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent));
const lastToast = async (page) => (await toasts(page)).at(-1);
const yearsOf = (page, key) => page.$$eval(`.gd-bed[data-key="${key}"] .gd-years li`, (els) => els.map((li) => [
  li.querySelector('b').textContent, ...[...li.querySelectorAll('.gd-chip')].map((c) => c.textContent.replace(/\s+/g, ' ').trim())]));
const texts = (page, selector) => page.$$eval(selector, (els) => els.map((e) => e.textContent.replace(/\s+/g, ' ').trim()));

test('today: a new user is sent to the plants; the coast in April; reminders for today', async () => {
  const empty = await open({ tab: 'today' });
  assert.equal(await empty.textContent('#avTodayOut .gd-setup p'), 'Najprej izberi vsaj eno rastlino v Sajenju in oskrbi.');
  assert.equal(await empty.$$eval('#avTodayOut .gd-card', (els) => els.length), 0, 'only the setup panel');
  await empty.click('#avTodayOut [data-action="brinelFocusPlants"]');
  assert.equal(await empty.getAttribute('#tab-layout', 'aria-selected'), 'true');
  assert.equal(await empty.evaluate(() => document.activeElement?.id), 'cropSearch');
  await ctx.assertClean(empty);

  // plants but no area yet: no plan, so the overview asks for one above the cards
  const noPlan = await open({ tab: 'today', storage: { [LS_KEY]: { groundW: '0', groundL: '0', crops: { solata: 0 } } } });
  assert.equal(await noPlan.textContent('#avTodayOut .gd-setup p'), 'Rastline so izbrane. Klikni »Pripravi pregled sajenja in oskrbe«.');
  assert.equal(await noPlan.locator('#avTodayOut .gd-card').count(), 5);
  // lettuce is sown in April in the centre; on the coast (a month earlier) it is harvested then
  assert.deepEqual(await texts(noPlan, '[data-card="sow"] .gd-chip'), ['🥗 Solata']);
  await noPlan.selectOption('#region', '6');
  await noPlan.waitForFunction(() => document.querySelectorAll('[data-card="sow"] .gd-chip').length === 0);
  assert.deepEqual(await texts(noPlan, '[data-card="harvest"] .gd-chip'), ['🥗 Solata']);
  await noPlan.click('#avTodayOut [data-action="brinelFocusPlanner"]');
  assert.equal(await noPlan.evaluate(() => document.activeElement?.id), 'plannerActionButton');
  await ctx.assertClean(noPlan);

  const page = await open({
    tab: 'today',
    storage: {
      [LS_KEY]: {
        postal: '6000', region: '6',
        beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }],
        crops: { paradiznik: 0, fizol: 0, grah: 0, solata: 0, bucke: 0 },
        reminders: [
          { date: '2026-04-09', text: 'Včeraj', done: false },
          { date: '2026-04-25', text: 'Čez 15 dni', done: false },
          { date: '2026-04-24', text: 'Čez 14 dni', done: false },
          { date: '2026-04-01', text: 'Opravljeno', done: true },
        ],
      },
      [ADV_KEY]: { succession: [{ id: 's', cropId: 'solata', bedKey: 'bed0', bedLabel: 'Visoka greda 1', start: '2026-03-27', interval: 1, runs: 5 }] },
    },
  });
  assert.equal(await page.textContent('#avTodayOut .gd-overline'), '10. 4. 2026');
  // offset −1: tomato (May → April), bean (May, June → April, May), courgette (May → April)
  assert.deepEqual(await texts(page, '[data-card="sow"] .gd-chip'), ['🍅 Paradižnik', '🫘 Fižol (nizki)', '🥬 Bučke']);
  assert.deepEqual(await texts(page, '[data-card="harvest"] .gd-chip'), ['🥗 Solata']);
  assert.deepEqual(await texts(page, '[data-card="water"] .gd-chip'), ['🍅 Paradižnik', '🥬 Bučke']);
  assert.deepEqual(await texts(page, '[data-card="support"] .gd-chip'), ['🍅 Paradižnik', '🫘 Fižol (nizki)', '🫛 Grah']);
  assert.deepEqual(await texts(page, '.gd-due li span'), ['9. 4. 2026 · Včeraj', '24. 4. 2026 · Čez 14 dni']);
  assert.deepEqual(await texts(page, '.gd-sowings li'), ['10. 4. 2026 · Solata · Visoka greda 1', '17. 4. 2026 · Solata · Visoka greda 1', '24. 4. 2026 · Solata · Visoka greda 1']);

  const water = '[data-card="water"] [data-action="brinelAddReminder"]';
  await page.click(water);
  assert.equal(await lastToast(page), 'Opomnik je dodan.');
  await page.click(water);
  assert.equal(await lastToast(page), 'Ta opomnik je že dodan.');
  const added = (await stored(page, LS_KEY)).reminders.filter((r) => r.source === 'today');
  assert.equal(added.length, 1);
  assert.match(added[0].id, /^rem-[0-9a-z]+$/);
  assert.deepEqual({ ...added[0], id: '' }, { id: '', date: '2026-04-10', text: 'Preveri vlago in zalij: Paradižnik, Bučke', done: false, source: 'today' });

  // marking it done lets the same reminder be added again
  await page.click('.gd-due li:has-text("Preveri vlago") [data-action="brinelDoneReminder"]');
  assert.equal((await stored(page, LS_KEY)).reminders.find((r) => r.source === 'today').done, true);
  assert.equal(await page.locator('.gd-due li:has-text("Preveri vlago")').count(), 0);
  await page.click(water);
  assert.equal(await lastToast(page), 'Opomnik je dodan.');
  assert.equal((await stored(page, LS_KEY)).reminders.filter((r) => r.source === 'today').length, 2);
  assert.equal(await page.locator('#diaryOut').getByText('Preveri vlago in zalij: Paradižnik, Bučke').count(), 2, 'the diary lists them too');

  await page.click('#langSwitch [data-l="en"]');
  assert.equal(await page.textContent('#avTodayOut .gd-title'), '🌿 Today in the garden');
  assert.equal(await page.textContent('#avTodayOut .gd-overline'), '10/04/2026');
  await ctx.assertClean(page);
});

test('successive sowing: a series with its dates and reminders, kept after a reload; a full store keeps nothing', async () => {
  const page = await open({
    tab: 'succession',
    storage: { [LS_KEY]: { beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }], crops: { paradiznik: 0, solata: 0 } } },
  });
  assert.deepEqual(await page.$$eval('#avrCrop option', (os) => os.map((o) => o.value)), ['paradiznik', 'solata']);
  // the ground garden of a fresh start (5 × 4 m, undivided), then the raised bed
  assert.deepEqual(await texts(page, '#avrBed option'), ['Vrt na zemlji · 20.00 m²', 'Visoka greda 1 · 2.40 m²']);
  assert.equal(await page.inputValue('#avrStart'), '2026-04-10');
  // April, no offset: tomato (planted out in May) and lettuce (sown in April)
  assert.deepEqual(await texts(page, '.gd-candidates .gd-chip'), ['🍅 Paradižnik', '🥗 Solata']);

  await page.selectOption('#avrCrop', 'solata');
  await page.selectOption('#avrBed', 'bed0');
  await page.fill('#avrStart', '2026-03-01');
  await page.fill('#avrInterval', '0');
  await page.fill('#avrRuns', '');
  await page.click('[data-action="brinelAddSuccession"]');
  assert.equal(await lastToast(page), 'Serija zaporednih setev je dodana.');
  assert.deepEqual(await texts(page, '.gd-series .gd-date'), ['1. 3. 2026', '15. 3. 2026', '29. 3. 2026', '12. 4. 2026']);
  const series = (await stored(page, ADV_KEY)).succession;
  assert.equal(series.length, 1);
  assert.match(series[0].id, /^suc-[0-9a-z]+$/);
  assert.deepEqual({ ...series[0], id: '' }, {
    id: '', cropId: 'solata', bedKey: 'bed0', bedLabel: 'Visoka greda 1', start: '2026-03-01', interval: 2, runs: 4,
  });

  for (let i = 0; i < 2; i += 1) {
    await page.click('[data-action="brinelSeriesReminders"]');
    assert.equal(await lastToast(page), 'Opomniki za serijo so dodani.');
  }
  const reminders = (await stored(page, LS_KEY)).reminders;
  assert.deepEqual(reminders.map((r) => [r.date, r.text, r.source]), [
    ['2026-03-01', 'Setev / sajenje: Solata', 'succession'], ['2026-03-15', 'Setev / sajenje: Solata', 'succession'],
    ['2026-03-29', 'Setev / sajenje: Solata', 'succession'], ['2026-04-12', 'Setev / sajenje: Solata', 'succession'],
  ], 'pressed twice, each date once');

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.click('#tab-succession');
  assert.equal(await page.locator('.gd-series').count(), 1);

  // a plan save refused for quota first drops the automatic restore points and is
  // tried again; with none left to drop, the store stays full
  await page.evaluate(() => localStorage.removeItem('brinel_restore_points_v170'));
  await fillStorage(page);
  const before = await page.evaluate((k) => localStorage.getItem(k), ADV_KEY);
  await page.click('[data-action="brinelAddSuccession"]');
  assert.equal(await lastToast(page), 'Shramba brskalnika je polna. Izvozi varnostno kopijo in zmanjša število fotografij.');
  assert.equal(await page.locator('.gd-series').count(), 1, 'the refused series is not shown');
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), ADV_KEY), before);
  assert.equal((await toasts(page)).includes('Serija zaporednih setev je dodana.'), false);
  // a reminder goes with the plan document: a refused save takes it back
  const docBefore = await page.evaluate((k) => localStorage.getItem(k), LS_KEY);
  const shown = (await toasts(page)).length;
  await page.click('#tab-today');
  await page.click('[data-card="water"] [data-action="brinelAddReminder"]');
  assert.deepEqual((await toasts(page)).slice(shown), ['Shramba brskalnika je polna. Izvozi varnostno kopijo in zmanjša število fotografij.']);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), LS_KEY), docBefore);
  assert.equal(await page.locator('.gd-due li:has-text("Preveri vlago")').count(), 0, 'the refused reminder is not listed');
  await page.click('#tab-succession');
  await page.evaluate(() => { for (const k of Object.keys(localStorage)) if (k.startsWith('filler')) localStorage.removeItem(k); });

  await page.click('[data-action="brinelDeleteSuccession"]');
  assert.equal(await page.locator('.gd-series').count(), 0);
  assert.equal(await page.getByText('Zaporednih setev še nimaš.').count(), 1);
  assert.deepEqual((await stored(page, ADV_KEY)).succession, []);
  await ctx.assertClean(page);
});

test('rotation: the editor starts from the bed\'s crops, saves a season, recommends successors; records follow a removed bed', async () => {
  const page = await open({
    tab: 'rotation',
    storage: {
      [LS_KEY]: {
        beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }, { kind: 'raised', w: 120, l: 100, h: 40, content: { fizol: 2 } }],
        crops: { fizol: 0, paradiznik: 0 },
      },
      [ADV_KEY]: { rotation: { history: { ground1: { 2024: ['neznana-rastlina', 'cebula'] } } } },
    },
  });
  assert.deepEqual(await texts(page, '#avrRotBed option'), ['Vrt na zemlji', 'Visoka greda 1', 'Visoka greda 2']);
  // an older record's plain ids; a crop the catalogue does not know shows "—"
  assert.deepEqual(await yearsOf(page, 'ground1'), [['2024', '—', '🧅 Čebula']]);
  assert.equal(await page.inputValue('#avrRotYear'), '2026');
  await page.selectOption('#avrRotBed', 'bed1');
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('brinel_advanced_v130') || '{}').ui?.rotationBed === 'bed1');
  const checked = () => page.$$eval('#avrcrops input:checked', (els) => els.map((e) => e.value));
  assert.deepEqual(await checked(), ['fizol'], 'no record yet: the bed\'s current crops');
  assert.equal(await page.textContent('.gd-count'), 'Izbranih kultur: 1');

  await page.click('[data-action="brinelRotationAll"][data-on="0"]');
  await page.click('[data-action="brinelSaveRotation"]');
  assert.equal(await lastToast(page), 'Kulture, ki so rasle');
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), ADV_KEY).then((t) => JSON.parse(t).rotation.history.bed1), undefined);

  await page.fill('.gd-search', 'PAP');
  assert.deepEqual(await texts(page, '#avrcrops label:not([hidden])'), ['🫑 Paprika']);
  await page.fill('.gd-search', '');
  // a new year shows that year's record, else the bed's crops again
  await page.fill('#avrRotYear', '2025');
  await page.press('#avrRotYear', 'Tab');
  assert.deepEqual(await checked(), ['fizol']);
  await page.check('#avrcrops input[value="paradiznik"]');
  await page.click('[data-action="brinelSaveRotation"]');
  assert.equal(await lastToast(page), 'Zgodovina shranjena.');
  const adv = await stored(page, ADV_KEY);
  assert.deepEqual(adv.rotation.history, {
    ground1: { 2024: ['neznana-rastlina', 'cebula'] },
    bed1: { 2025: [{ id: 'fizol', label: 'Fižol (nizki)', family: 'Fabaceae' }, { id: 'paradiznik', label: 'Paradižnik', family: 'Solanaceae' }] },
  }, 'in the order of the check list');
  assert.deepEqual([adv.ui.rotationBed, adv.ui.rotationYear, adv.ui.proSection], ['bed1', '2025', 'diagnostics']);
  const card = '.gd-bed[data-key="bed1"]';
  assert.deepEqual(await yearsOf(page, 'bed1'), [['2025', '🫘 Fižol (nizki)', '🍅 Paradižnik']]);
  assert.deepEqual(await texts(page, `${card} > .gd-chips:last-child .gd-chip`), ['🍅 Paradižnik', '🫑 Paprika', '🥬 Zelje', '🥦 Brokoli', '🎃 Buča']);
  assert.deepEqual(await yearsOf(page, 'bed0'), []);

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.click('#tab-rotation');
  assert.deepEqual([await page.inputValue('#avrRotBed'), await page.inputValue('#avrRotYear')], ['bed1', '2025']);
  assert.deepEqual(await checked(), ['fizol', 'paradiznik']);

  // the first raised bed goes: the second becomes bed0 and keeps its history
  await page.click('#tab-layout');
  if (await page.isHidden('.input-col')) await page.click('#av11041SetupToggle');
  await page.selectOption('#raisedSelect', 'bed0');
  await page.click('[data-action="removeBed"][data-key="bed0"]');
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('brinel_advanced_v130')).rotation.history.bed0);
  await page.click('#tab-rotation');
  assert.deepEqual(Object.keys((await stored(page, ADV_KEY)).rotation.history).sort(), ['bed0', 'ground1']);
  assert.equal((await stored(page, ADV_KEY)).ui.rotationBed, 'bed0');
  assert.deepEqual(await yearsOf(page, 'bed0'), [['2025', '🫘 Fižol (nizki)', '🍅 Paradižnik']]);
  await ctx.assertClean(page);
});

test('irrigation: a zone\'s weekly need and running time; deleting its source asks and takes the zone', async () => {
  const page = await open({
    tab: 'irrigation',
    storage: { [LS_KEY]: { groundW: '0', groundL: '0', beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }, { kind: 'raised', w: 120, l: 100, h: 40 }] } },
  });
  assert.deepEqual(await texts(page, '.gd-source'), ['Vodovod Vodovod · ∞ · 12 L/min ✕']);
  assert.equal(await page.inputValue('#avZoneName'), 'Cona 1');
  assert.deepEqual(await page.$$eval('input[name="avZoneDay"]:checked', (els) => els.map((e) => e.value)), ['1', '4']);
  assert.deepEqual(await page.$$eval('input[name="avZoneBed"]', (els) => els.map((e) => e.value)), ['bed0', 'bed1']);

  await page.fill('#avZoneName', ' ');
  await page.click('[data-action="avAddWaterZone"]');
  assert.equal(await lastToast(page), 'Vpiši ime, sicer ni kaj dodati.');
  assert.equal(await stored(page, ADV_KEY), null);

  await page.fill('#avZoneName', 'Grede ob hiši');
  await page.check('input[name="avZoneBed"][value="bed0"]');
  await page.check('input[name="avZoneBed"][value="bed1"]');
  await page.click('[data-action="avAddWaterZone"]');
  // 2.4 m² + 1.2 m², no crops: 12 L/m² each → 43.2 L; ceil(43.2 / 12) = 4 min
  assert.deepEqual(await texts(page, '.gd-zone .gd-chip'), ['Greda 1', 'Greda 2'], 'no plan yet: the raised beds by position');
  assert.deepEqual([await page.textContent('.gd-need'), await page.textContent('.gd-runtime'), await page.textContent('.gd-days')],
    ['43 L / teden', '4 min / teden', 'To, Pe']);
  const zone = (await stored(page, ADV_KEY)).irrigation.zones[0];
  assert.deepEqual({ ...zone, id: '' }, { id: '', name: 'Grede ob hiši', sourceId: 'src-tap', method: 'drip', beds: ['bed0', 'bed1'], days: [1, 4] });
  assert.equal(await page.inputValue('#avZoneName'), 'Cona 2');

  await page.fill('#avSrcName', 'Sod');
  await page.selectOption('#avSrcType', 'rain');
  await page.fill('#avSrcCap', '-5');
  await page.fill('#avSrcFlow', '');
  await page.click('[data-action="avAddWaterSource"]');
  assert.deepEqual(await texts(page, '.gd-source'), ['Vodovod Vodovod · ∞ · 12 L/min ✕', 'Sod Cisterna / deževnica · ∞ · 0.1 L/min ✕']);
  assert.deepEqual((await stored(page, ADV_KEY)).irrigation.sources.map((s) => [s.name, s.type, s.capacity, s.flow]),
    [['Vodovod', 'tap', 0, 12], ['Sod', 'rain', 0, 0.1]]);

  const questions = [];
  let answer = false;
  page.on('dialog', (d) => {
    questions.push(d.message());
    (answer ? d.accept() : d.dismiss()).catch(() => {});
  });
  const deleteFirst = '.gd-source >> nth=0 >> [data-action="avDeleteWaterSource"]';
  await page.click(deleteFirst);
  assert.deepEqual(questions, ['Z virom se izbrišejo tudi cone, ki jih napaja (1). Nadaljujem?']);
  assert.equal(await page.locator('.gd-zone').count(), 1, 'dismissed: nothing goes');
  answer = true;
  await page.click(deleteFirst);
  assert.equal(await page.locator('.gd-zone').count(), 0);
  assert.equal(await page.getByText('Namakalnih con še nimaš.').count(), 1);
  await page.click(deleteFirst);
  assert.equal(questions.length, 2, 'a source without zones goes without a question');
  assert.equal(await page.locator('#avZoneName').count(), 0, 'no source: no zone form');
  assert.equal(await page.locator('#avIrrigationOut .gd-no-source').count(), 1);
  assert.deepEqual((await stored(page, ADV_KEY)).irrigation, { sources: [], zones: [] });

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.click('#tab-irrigation');
  assert.deepEqual(await texts(page, '.gd-source'), ['Vodovod Vodovod · ∞ · 12 L/min ✕'], 'the mains are back after a start');
  assert.equal(await page.inputValue('#avSrcName'), '');
  await ctx.assertClean(page);
});

test('linked site-plan zones join the bed lists; pots never do', async () => {
  const page = await open({
    tab: 'succession',
    storage: {
      [LS_KEY]: {
        groundW: '0', groundL: '0',
        pots: [{ shape: 'round', d: 30, h: 30, c: 2 }],
        designToPlanner: true,
        designZones: [
          { id: 'dz1', type: 'veg', w: 2, l: 1.5, label: '<i>Zelišča</i>' },
          { id: 'dz2', type: 'raised', w: 1, l: 2 },
          { id: 'dz3', type: 'lawn', w: 5, l: 5 },
          { id: 'dz4', type: 'raised', w: 1, l: 1, pot: true },
        ],
        crops: { solata: 0 },
      },
    },
  });
  assert.deepEqual(await texts(page, '#avrBed option'), ['<i>Zelišča</i> · 3.00 m²', '🪵 Visoka greda 2 · 2.00 m²']);
  await page.click('#tab-rotation');
  assert.deepEqual(await page.$$eval('#avrRotBed option', (os) => os.map((o) => o.value)), ['dz1', 'dz2']);
  await page.click('#tab-irrigation');
  assert.deepEqual(await page.$$eval('input[name="avZoneBed"]', (els) => els.map((e) => e.value)), ['dz1', 'dz2']);
  await ctx.assertClean(page);
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage } : {});
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

// what is stored under `key` once the page has written what it had to save
const stored = (page, key = LS_KEY) => settledStored(page, key);
const storedDoc = async (page) => JSON.parse(await stored(page));
const location = (page) => page.evaluate(async () => {
  const { getCurrentRegion } = await import('/js/location/feature.js');
  return getCurrentRegion();
});
const options = (page) => page.$$eval('#region option', (els) => els.map((o) => o.value));
const optionTexts = (page) => page.$$eval('#region option', (els) => els.map((o) => o.textContent));
const infoLines = (page) => page.$$eval('#regionInfo > div', (els) => els.map((e) => e.textContent.replace(/\s+/g, ' ').trim()));
const infoBold = (page) => page.$$eval('#regionInfo b', (els) => els.map((e) => e.textContent));
const lang = (page, code) => page.click(`#langSwitch [data-l="${code}"]`);

const REGION_CODES = ['1', '2', '3', '4', '5', '6', '8', '9'];
const WARN_EN = '⚠️ The calendar is based on a Central-European continental model (zone 6–7). For a coastal/Mediterranean climate sow 2–4 weeks earlier; for mountains 1–2 weeks later. Check the local sowing calendar for your area.';

test('switching to Materni: page language hr, no postal field, three zones, the choice stored', async () => {
  const page = await open();
  assert.deepEqual(await options(page), REGION_CODES);
  assert.equal(await page.isVisible('#postalWrap'), true);

  await lang(page, 'mat');
  assert.equal(await page.getAttribute('html', 'lang'), 'hr');
  assert.equal(await page.isHidden('#postalWrap'), true);
  assert.deepEqual(await options(page), ['cont', 'coast', 'mount']);
  assert.deepEqual(await optionTexts(page), ['Kontinentalno / unutrašnjost', 'Obalno / mediteransko', 'Planinsko / brdsko']);
  assert.equal(await page.inputValue('#region'), 'cont', 'the zone of the Slovenian region');
  assert.deepEqual(await infoBold(page), ['Kontinentalno / unutrašnjost', 'nakon sredine svibnja']);
  assert.match(await page.textContent('#regionInfo .loc-warn'), /^⚠️ Kalendar se temelji na srednjoeuropskom/);
  assert.equal(await page.textContent('#cardLocation .card-title'), '1 · Lokacija');
  assert.equal(await stored(page, 'brinel_ui_language'), 'mat');
  const doc = await storedDoc(page);
  assert.deepEqual([doc.lang, doc.region, doc.regionState], ['mat', 'cont', { si: '1', generic: 'cont' }]);
  await ctx.assertClean(page);
});

test('start language: a chosen language wins over the garden\'s, which only helps a fresh installation', async () => {
  const garden = JSON.stringify({ lang: 'en', postal: '6320', region: 'coast', regionState: { si: '6', generic: 'coast' } });
  const cases = [
    // [stored preference, page language, selector value, postal field shown, first bold text]
    [null, 'en', 'coast', false, 'Coastal / Mediterranean'],
    ['sq', 'sq', 'coast', false, 'Bregdetare / mesdhetare'],
    ['si', 'sl', '6', true, 'Obalno-kraška (Koper)'],
  ];
  for (const [pref, htmlLang, value, postalShown, name] of cases) {
    const storage = { [LS_KEY]: garden };
    if (pref) storage.brinel_ui_language = pref;
    const page = await open(storage);
    const label = `preference ${pref}`;
    assert.equal(await page.getAttribute('html', 'lang'), htmlLang, label);
    assert.equal(await page.inputValue('#region'), value, label);
    assert.equal(await page.isVisible('#postalWrap'), postalShown, label);
    assert.equal(await page.inputValue('#postal'), '6320', label);
    assert.equal((await infoBold(page))[0], name, label);
    assert.equal((await location(page)).off, -1, label);
    assert.equal(await stored(page), garden, `${label}: start-up writes no document`);
    assert.equal(await stored(page, 'brinel_ui_language'), pref || 'en', `${label}: the language in use is remembered`);
    await ctx.assertClean(page);
    await page.context().close();
  }
});

test('a postal code selects its region and fills the information box', async () => {
  const page = await open();
  assert.equal(await page.inputValue('#postal'), '1000');
  assert.deepEqual(await location(page), { off: 0, name: 'Osrednjeslovenska (Ljubljana)', warm: 'po 15. maju' });

  await page.fill('#postal', '6320');
  assert.equal(await page.inputValue('#region'), '6');
  assert.deepEqual(await infoLines(page), [
    'Obalno-kraška (Koper)',
    '❄️ Zadnja spomladanska pozeba: začetek aprila (~5.4.)',
    '🍂 Prva jesenska pozeba: sredina novembra (~15.11.)',
    '🌶️ Tople kulture (paradižnik, paprika, bučke) sadi po 5. aprilu.',
  ]);
  assert.deepEqual(await infoBold(page), ['Obalno-kraška (Koper)', 'začetek aprila (~5.4.)', 'sredina novembra (~15.11.)', 'po 5. aprilu']);
  assert.deepEqual(await location(page), { off: -1, name: 'Obalno-kraška (Koper)', warm: 'po 5. aprilu' });
  const doc = await storedDoc(page);
  assert.deepEqual([doc.postal, doc.region, doc.regionState], ['6320', '6', { si: '6', generic: 'coast' }]);

  // the first digit decides while typing
  await page.fill('#postal', '');
  await page.type('#postal', '42');
  assert.equal(await page.inputValue('#region'), '4');
  assert.deepEqual(await location(page), { off: 1, name: 'Gorenjska — alpsko (Kranj)', warm: 'po 25. maju' });
  await ctx.assertClean(page);
});

test('a region choice writes its postal code; each language mode keeps its own choice', async () => {
  const page = await open();
  await page.selectOption('#region', '4');
  assert.equal(await page.inputValue('#postal'), '4000');
  assert.equal((await infoBold(page))[0], 'Gorenjska — alpsko (Kranj)');
  assert.equal((await storedDoc(page)).postal, '4000');

  await page.selectOption('#region', '5');
  assert.equal(await page.inputValue('#postal'), '5000');

  // English shows the zone of region 5, with the warning
  await lang(page, 'en');
  assert.equal(await page.inputValue('#region'), 'coast');
  assert.deepEqual(await infoLines(page), ['Coastal / Mediterranean · 🌶️ Plant warm crops (tomato, pepper, courgette) late March / early April.', WARN_EN]);
  await page.selectOption('#region', 'mount');
  assert.deepEqual(await location(page), { off: 1, name: 'Mountain / highland', warm: 'late May' });
  let doc = await storedDoc(page);
  assert.deepEqual([doc.region, doc.regionState, doc.postal], ['mount', { si: '5', generic: 'mount' }, '5000']);

  // back in Slovenian region 5 applies again, and the zone waits for the next English visit
  await lang(page, 'si');
  assert.equal(await page.inputValue('#region'), '5');
  assert.equal(await page.inputValue('#postal'), '5000');
  assert.deepEqual(await location(page), { off: -1, name: 'Goriška — submediteransko', warm: 'po 1. aprilu' });
  await lang(page, 'en');
  assert.equal(await page.inputValue('#region'), 'mount');

  // both choices survive a restart
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.equal(await page.inputValue('#region'), 'mount');
  await lang(page, 'si');
  assert.equal(await page.inputValue('#region'), '5');
  doc = await storedDoc(page);
  assert.deepEqual([doc.region, doc.regionState], ['5', { si: '5', generic: 'mount' }]);
  await ctx.assertClean(page);
});

test('with a plan, the output tabs are redrawn once per change, already with the new offset', async () => {
  const page = await open();
  await page.evaluate(async () => {
    const { setLastPlan } = await import('/js/core/state.js');
    const { registerOutput } = await import('/js/core/shell.js');
    const { getCurrentRegion } = await import('/js/location/feature.js');
    window.__offsets = [];
    registerOutput('calendar', () => window.__offsets.push(getCurrentRegion().off));
    setLastPlan({ inp: { ground: null, beds: [], pots: [], crops: {} }, layout: { containers: [], assignments: [] } });
  });
  const offsets = () => page.evaluate(() => window.__offsets.splice(0));
  await page.selectOption('#region', '6');
  assert.deepEqual(await offsets(), [-1]);
  await page.fill('#postal', '4000');
  assert.deepEqual(await offsets(), [1]);
  await page.fill('#postal', '7'); // no region: nothing to redraw
  assert.deepEqual(await offsets(), []);
  await lang(page, 'en');
  assert.deepEqual(await offsets(), [1], 'the language switch redraws once, with the zone of region 4');
  await ctx.assertClean(page);
});

test('every region and zone name fits its selector, on a desktop window and on a phone', async () => {
  const page = await open();
  // room the text needs: its width in the selector's font, both paddings and the arrow (24 px)
  const tooLong = () => page.evaluate(() => {
    const sel = document.getElementById('region');
    const cs = getComputedStyle(sel);
    const g = document.createElement('canvas').getContext('2d');
    g.font = `${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
    const room = sel.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight) - 24;
    return [...sel.options].filter((o) => g.measureText(o.text).width > room).map((o) => `${o.text} (${Math.round(g.measureText(o.text).width)} > ${Math.round(room)})`);
  });
  for (const viewport of [{ width: 1024, height: 700 }, { width: 390, height: 844 }]) {
    await page.setViewportSize(viewport);
    for (const l of ['si', 'en', 'mat', 'sq']) {
      await lang(page, l);
      assert.deepEqual(await tooLong(), [], `${viewport.width} ${l}`);
    }
  }
  await ctx.assertClean(page);
});

test('bad postal input and a damaged stored location change nothing and throw nothing', async () => {
  const garden = { postal: '6000', region: '6', regionState: { si: '6', generic: 'coast' } };
  const page = await open({ [LS_KEY]: garden });
  const before = {
    info: await page.innerHTML('#regionInfo'),
    loc: await location(page),
    region: await page.inputValue('#region'),
  };
  assert.equal(before.region, '6');
  // not a region ("7", "0"), letters, leading zeros, five digits (the field keeps four), blanks
  const inputs = [['7000', '7000'], ['0123', '0123'], ['ABCD', 'ABCD'], ['x1', 'x1'], ['70000', '7000'], ['01000', '0100'], ['  ', '  '], ['', '']];
  for (const [typed, shown] of inputs) {
    await page.fill('#postal', '');
    await page.type('#postal', typed);
    assert.equal(await page.inputValue('#postal'), shown, typed);
    assert.equal(await page.inputValue('#region'), '6', typed);
    assert.equal(await page.innerHTML('#regionInfo'), before.info, typed);
    assert.deepEqual(await location(page), before.loc, typed);
  }
  assert.deepEqual((await storedDoc(page)).regionState, { si: '6', generic: 'coast' });
  // a code that names no region is stored by itself, with no other change, and comes back
  await page.fill('#postal', '7000');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).postal === '7000', LS_KEY);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.equal(await page.inputValue('#postal'), '7000');
  assert.equal(await page.inputValue('#region'), '6');
  // the field still works afterwards
  await page.fill('#postal', '9250');
  assert.equal(await page.inputValue('#region'), '9');
  assert.deepEqual(await page.evaluate(async () => (await import('/js/core/errors.js')).recentErrors()), []);
  await ctx.assertClean(page);

  const damaged = { postal: '12345', region: '<img src=x id=inj>', regionState: { si: '7', generic: 'arctic' } };
  const page2 = await open({ [LS_KEY]: damaged });
  assert.equal(await page2.inputValue('#postal'), '', 'an unusable postal code leaves the field empty');
  assert.equal(await page2.inputValue('#region'), '1');
  assert.equal((await infoBold(page2))[0], 'Osrednjeslovenska (Ljubljana)');
  assert.equal(await page2.$('#inj'), null);
  await lang(page2, 'en');
  assert.equal(await page2.inputValue('#region'), 'cont');
  await ctx.assertClean(page2);
});

test('manual location editor: typed and stored localities are text, the profile drives the card', async () => {
  const hostile = '<img src=x id=inj onerror="window.__pwned=1">Split';
  const page = await open({
    brinel_guided_setup_profile_v172: { country: 'HR', postal: '21000', locality: hostile, climate: 'coast' },
    brinel_guided_setup_draft_v172: { step: 3, location: { country: 'SI' }, updatedAt: 1 },
  });
  await page.evaluate(async () => (await import('/js/location/feature.js')).openManualLocation());
  assert.equal(await page.isVisible('#av11010ManualLocation'), true);
  assert.equal(await page.isHidden('#regionInfo'), true);
  assert.equal(await page.isHidden('#postal'), true);
  assert.equal(await page.inputValue('#av11010Country'), 'HR');
  assert.equal(await page.inputValue('#av11010Locality'), hostile);
  assert.equal(await page.inputValue('#av11010Climate'), 'coast');

  const typed = '<b id=bold>Makarska</b> & "okolica"';
  await page.fill('#av11010Locality', typed);
  await page.press('#av11010Locality', 'Tab');
  assert.equal(await page.inputValue('#av11010Locality'), typed);
  assert.equal(await page.textContent('#av11010Status'), '✓ Lokacijski profil je usklajen z vodeno in ročno konfiguracijo.');
  const profile = { country: 'HR', postal: '21000', locality: typed, climate: 'coast' };
  assert.deepEqual(JSON.parse(await stored(page, 'brinel_guided_setup_profile_v172')), profile);
  const draft = JSON.parse(await stored(page, 'brinel_guided_setup_draft_v172'));
  assert.deepEqual(draft.location, profile);
  assert.ok(draft.step === 3 && draft.updatedAt > 1);
  // a coastal place abroad applies the coastal zone in the Slovenian interface
  assert.deepEqual(await location(page), { off: -1, name: 'Obalno / sredozemsko', warm: 'konec marca / začetek aprila' });
  assert.equal(await page.$('#inj, #bold, #locationHost img, #locationHost b#bold'), null);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);

  // a Slovenian place typed as "4260 — Bled"
  await page.selectOption('#av11010Country', 'SI');
  await page.fill('#av11010Locality', '');
  await page.press('#av11010Locality', 'Tab');
  await page.fill('#av11010Postal', '4260 — Bled');
  await page.press('#av11010Postal', 'Tab');
  assert.equal(await page.inputValue('#av11010Postal'), '4260');
  assert.equal(await page.inputValue('#av11010Locality'), 'Bled');
  assert.equal(await page.inputValue('#av11010Climate'), 'mountain');
  assert.deepEqual(JSON.parse(await stored(page, 'brinel_guided_setup_profile_v172')), { country: 'SI', postal: '4260', locality: 'Bled', climate: 'mountain' });

  await page.evaluate(async () => (await import('/js/location/feature.js')).closeManualLocation());
  assert.equal(await page.$('#av11010ManualLocation'), null);
  assert.equal(await page.inputValue('#postal'), '4260');
  assert.equal(await page.inputValue('#region'), '4');
  assert.equal((await infoBold(page))[0], 'Gorenjska — alpsko (Kranj)');
  const doc = await storedDoc(page);
  assert.deepEqual([doc.postal, doc.region, doc.regionState], ['4260', '4', { si: '4', generic: 'mount' }]);
  await ctx.assertClean(page);
});

// The plant card: ticking, counts, search, starter set, clearing, and stored user
// plants that carry bad data. (The library's own controls: library.test.js.)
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

const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));
const row = (id) => `#cropList [data-crop="${id}"]`;
const visibleRows = (page) => page.$$eval('#cropList .crop-item:not([hidden])', (els) => els.map((e) => e.dataset.crop));
const toastTexts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent));
const listState = (page) => page.$$eval('#cropList .crop-item', (els) => els
  .filter((e) => e.querySelector('.crop-tick').checked)
  .map((e) => [e.dataset.crop, e.querySelector('.crop-qty').value])
  .sort((a, b) => (a[0] < b[0] ? -1 : 1)));

async function typeCount(page, id, text) {
  const input = `${row(id)} .crop-qty`;
  await page.click(input, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  if (text) await page.keyboard.type(text);
  await page.press(input, 'Tab');
}

test('ticks and counts are stored at once and come back after a reload', async () => {
  const page = await open();
  await page.click(`${row('paradiznik')} .crop-tick`);
  await page.click(`${row('solata')} .crop-tick`);
  assert.deepEqual((await storedDoc(page)).crops, { paradiznik: 0, solata: 0 });

  // what the count field makes of typed text (letters cannot be typed into it)
  for (const [typed, want] of [['5', 5], ['7.9', 7], ['-3', 0], ['abc', 0], ['12', 12]]) {
    await typeCount(page, 'paradiznik', typed);
    assert.equal((await storedDoc(page)).crops.paradiznik, want, typed);
    assert.equal(await page.inputValue(`${row('paradiznik')} .crop-qty`), String(want), `${typed} shown`);
  }
  // a count typed for an unticked crop selects it
  await typeCount(page, 'korenje', '30');
  assert.deepEqual((await storedDoc(page)).crops, { paradiznik: 12, solata: 0, korenje: 30 });

  // unticking forgets the count; ticking again starts at 0 (automatic)
  await page.click(`${row('paradiznik')} .crop-tick`);
  assert.equal('paradiznik' in (await storedDoc(page)).crops, false);
  await page.click(`${row('paradiznik')} .crop-tick`);
  assert.deepEqual((await storedDoc(page)).crops, { solata: 0, korenje: 30, paradiznik: 0 });

  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.deepEqual(await listState(page), [['korenje', '30'], ['paradiznik', '0'], ['solata', '0']]);
  assert.equal(await page.textContent('#cropList .lib-count'), 'Prikazanih 48 od 48');
  await ctx.assertClean(page);
});

test('search matches the translated and the Slovenian name, any case, any accents', async () => {
  const page = await open();
  const cases = [
    ['si', 'parad', ['paradiznik']],
    ['si', 'CEBU', ['cebula']], // Čebula without its accent
    ['si', 'šPIN', ['spinaca']],
    ['en', 'tom', ['paradiznik']],
    ['en', 'parad', ['paradiznik']], // the Slovenian name also counts
    ['en', 'bean', ['fizol']],
    ['mat', 'krastav', ['kumare']],
    ['mat', 'parad', ['paradiznik']],
    ['sq', 'domat', ['paradiznik']],
    ['sq', 'qepe', ['cebula']], // Qepë
    ['sq', 'parad', ['paradiznik']],
  ];
  for (const [lang, query, want] of cases) {
    await page.click(`#langSwitch [data-l="${lang}"]`);
    await page.fill('#cropSearch', query);
    assert.deepEqual(await visibleRows(page), want, `${lang}: ${query}`);
  }
  await page.fill('#cropSearch', 'xyz');
  assert.deepEqual(await visibleRows(page), []);
  assert.equal(await page.textContent('#cropList .crop-none'), '🌱 Asnjë bimë nuk përputhet me filtrat e zgjedhur.');
  assert.equal(await page.textContent('#cropList .lib-count'), 'Po shfaqen 0 nga 48');
  await page.fill('#cropSearch', '');
  assert.equal((await visibleRows(page)).length, 48);
  await ctx.assertClean(page);
});

test('the starter set replaces the selection; clearing plants asks first and keeps site-plan zones', async () => {
  const page = await open({
    [LS_KEY]: {
      groundW: '0', groundL: '0', groundMode: 'none',
      beds: [{ kind: 'raised', w: 120, l: 200, h: 40, content: { sivka: 2 } }],
      groundContent: { z1: { sivka: 1 } },
      placed: { bed0: [{ id: 'sivka', fx: 0.5, fy: 0.5 }] },
      crops: { sivka: 0 },
    },
  });
  await page.click('#av11041SetupToggle'); // the garden has a plan: the input column is in the settings drawer
  await page.click('[data-action="suggestCrops"]');
  const starter = ['paradiznik', 'solata', 'korenje', 'redkvica', 'bazilika', 'cebula', 'bucke', 'fizol', 'spinaca', 'jagode'];
  assert.equal(JSON.stringify((await storedDoc(page)).crops), JSON.stringify(Object.fromEntries(starter.map((id) => [id, 0]))));

  let question = null;
  page.once('dialog', (d) => { question = d.message(); d.dismiss(); });
  await page.click('#plannerResetPlants');
  assert.equal(question, 'Počistim izbrane rastline in njihove razporeditve v Sajenju in oskrbi? Grede, lonci in Načrt vrta ostanejo.');
  assert.equal(Object.keys((await storedDoc(page)).crops).length, 10, 'cancelled: nothing cleared');

  page.once('dialog', (d) => d.accept());
  await page.click('#plannerResetPlants');
  const doc = await storedDoc(page);
  assert.deepEqual([doc.crops, doc.beds[0].content, doc.placed, doc.groundContent], [{}, null, {}, { z1: { sivka: 1 } }]);
  assert.deepEqual(await listState(page), []);
  assert.ok((await toastTexts(page)).includes('Izbrane rastline in njihove razporeditve so počiščene.'));
  assert.equal(await page.textContent('#panel-calendar .empty'), 'Še ni načrta.');
  await ctx.assertClean(page);
});

test('a stored user plant with markup, a bad colour and bad spacing is shown as text and planned; an unknown id is kept and named once', async () => {
  const evil = '<img src=x onerror="window.__hit=1"><b>Zel</b>';
  const page = await open({
    [LS_KEY]: {
      groundW: '2', groundL: '2', groundMode: 'none',
      customCrops: [{ id: 'custom_k1', n: evil, col: 'red;background:url(x)', sp: -5, rows: 'abc', icon: '<i>', sow: [5, 13, 'x'] }],
      crops: { custom_k1: 0, custom_gone: 3 },
      cropSpacingOverrides: { custom_gone: { sp: 40, rows: 50 } },
    },
  });
  assert.equal(await page.textContent(`${row('custom_k1')} .crop-name`), `${evil} ★`);
  assert.equal(await page.$$eval('#cropList img, #layoutOut img, #cropList b', (els) => els.length), 0);
  assert.equal(await page.getAttribute(row('custom_k1'), 'style'), '--crop:#5aa84a');
  assert.equal(await page.evaluate(() => window.__hit), undefined);
  // the plant counts with the default spacing (25 × 25 cm): 4 m² / 0.0625 m²; its icon
  // is drawn as a text glyph
  assert.equal((await page.textContent('#layoutOut .pv-chip[data-crop-id="custom_k1"]')).replace(/\s+/g, ' ').trim(), `<i> 64× ${evil}`);
  assert.deepEqual(await toastTexts(page), [
    'Rastlin, ki jih katalog ne pozna, ni v načrtu; v izbiri ostanejo: custom_gone.',
  ]);
  // an edit of the input column writes the repaired plant and keeps the unknown id
  // with its count and its spacing override
  await page.click('#av11041SetupToggle');
  await page.fill('#groundW', '3');
  const doc = await storedDoc(page);
  assert.deepEqual(doc.crops, { custom_k1: 0, custom_gone: 3 });
  assert.deepEqual(doc.cropSpacingOverrides, { custom_gone: { sp: 40, rows: 50 } });
  assert.deepEqual([doc.customCrops[0].n, doc.customCrops[0].col, doc.customCrops[0].sp, doc.customCrops[0].sow], [evil, '#5aa84a', 25, [5]]);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.click('#av11041SetupToggle');
  await typeCount(page, 'custom_k1', '2');
  assert.deepEqual((await storedDoc(page)).crops, { custom_k1: 2, custom_gone: 3 }, 'still there after a reload and another edit');
  await page.click('.tabs [data-t="calendar"]');
  assert.match(await page.textContent('#calOut'), /<img src=x/);
  await ctx.assertClean(page);
});

test('a count over 9999 is 9999 in the list, in the stored document and after a reload', async () => {
  const page = await open();
  await page.click(`${row('solata')} .crop-tick`);
  await typeCount(page, 'solata', '12000');
  assert.equal((await storedDoc(page)).crops.solata, 9999);
  assert.equal(await page.inputValue(`${row('solata')} .crop-qty`), '9999');
  await page.evaluate((k) => {
    const doc = JSON.parse(localStorage.getItem(k));
    doc.crops.solata = 12000; // as an older version stored it
    localStorage.setItem(k, JSON.stringify(doc));
  }, LS_KEY);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.deepEqual(await listState(page), [['solata', '9999']], 'clamped, never turned into automatic');
  await ctx.assertClean(page);
});

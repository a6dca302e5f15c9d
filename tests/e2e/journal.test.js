// The journal through the page: reminders, entries, photos, tips, month
// suggestions, the tree invitation, a full store, and stored markup shown as text.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, fillStorage } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

// Opens the page with the clock fixed at `now` (local time) and optional seeded storage.
async function open({ now = '2025-05-14T10:00:00', storage, tab = 'diary' } = {}) {
  const page = await ctx.openPage(null, storage ? { storage } : {});
  await page.clock.setFixedTime(new Date(now));
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  if (tab) await page.click(`#tab-${tab}`);
  return page;
}

async function reload(page, tab = 'diary') {
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  if (tab) await page.click(`#tab-${tab}`);
}

const storedDoc = (page) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) || 'null'), LS_KEY);
const toastTexts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => `${e.className.replace(/\s*show\s*/, ' ').trim()}|${e.textContent}`));
const reminderRows = (page) => page.$$eval('#diaryOut .jr-rem-item', (els) => els.map((li) => [
  li.querySelector('.jr-rem-date').textContent,
  li.querySelector('.jr-rem-text').textContent,
  li.querySelector('.jr-badge')?.textContent ?? '',
  li.querySelector('input[type=checkbox]').checked,
]));
const entryRows = async (page) => {
  // rows are drawn lazily: bring the list into view first
  await page.$eval('#diaryOut .jr-entry', (e) => e.scrollIntoView({ block: 'start' })).catch(() => {});
  return page.$$eval('#diaryOut .jr-entry', (els) => els.map((e) => e.innerText.replace(/\s+/g, ' ').trim()));
};

// A photo of w × h made in the page (JPEG), as a file for the photo input.
async function photoFile(page, w, h) {
  const base64 = await page.evaluate(async ([width, height]) => {
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    const g = c.getContext('2d');
    const grad = g.createLinearGradient(0, 0, width, height);
    grad.addColorStop(0, '#2f6b39');
    grad.addColorStop(1, '#e0473b');
    g.fillStyle = grad;
    g.fillRect(0, 0, width, height);
    const blob = await new Promise((resolve) => c.toBlob(resolve, 'image/jpeg', 0.9));
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let bin = '';
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(bin);
  }, [w, h]);
  return { name: 'vrt.jpg', mimeType: 'image/jpeg', buffer: Buffer.from(base64, 'base64') };
}

async function choosePhoto(page, file) {
  await page.setInputFiles('#diPhotoFile', file);
  await page.waitForSelector('#diPhotoPre img');
}

const imageSize = (page, src) => page.evaluate(async (url) => {
  const img = new Image();
  img.src = url;
  await img.decode();
  return [img.naturalWidth, img.naturalHeight];
}, src);

test('reminders: sorted, overdue and today marks, ticking, refused when empty, kept after a reload', async () => {
  const page = await open();
  assert.equal(await page.textContent('#diaryOut .jr-rem .jr-muted'), 'Ni opomnikov.');
  assert.equal(await page.inputValue('#remDate'), '2025-05-14', 'the date field starts at today');

  await page.click('#diaryOut [data-act="rem-add"]');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'remText', 'an empty text adds nothing and focuses the field');
  assert.equal(await storedDoc(page), null);

  for (const [date, text] of [['2025-05-20', 'Okopati krompir'], ['2025-05-13', '  Dognojiti paradižnik  '], ['', 'Zaliti sadike']]) {
    if (date) await page.fill('#remDate', date);
    await page.fill('#remText', text);
    await page.click('#diaryOut [data-act="rem-add"]');
  }
  assert.equal(await page.inputValue('#remText'), '', 'the form is cleared after adding');
  const expected = [
    ['13. 5. 2025', 'Dognojiti paradižnik', '⏰ zamujeno', false],
    ['14. 5. 2025', 'Zaliti sadike', '⏰ danes', false],
    ['20. 5. 2025', 'Okopati krompir', '', false],
  ];
  assert.deepEqual(await reminderRows(page), expected);
  assert.deepEqual((await storedDoc(page)).reminders, [
    { date: '2025-05-20', text: 'Okopati krompir', done: false },
    { date: '2025-05-13', text: 'Dognojiti paradižnik', done: false },
    { date: '2025-05-14', text: 'Zaliti sadike', done: false },
  ]);

  await page.check('#diaryOut .jr-rem-item[data-index="1"] input[type=checkbox]');
  expected[0] = ['13. 5. 2025', 'Dognojiti paradižnik', '', true];
  assert.deepEqual(await reminderRows(page), expected, 'a done reminder has no mark');
  assert.equal((await storedDoc(page)).reminders[1].done, true);

  await page.click('#diaryOut .jr-rem-item[data-index="0"] [data-act="rem-del"]');
  expected.pop();
  assert.deepEqual(await reminderRows(page), expected);

  await reload(page);
  assert.deepEqual(await reminderRows(page), expected);

  // the date follows the interface language; the stored value stays ISO
  for (const [lang, shown] of [['en', '13/05/2025'], ['mat', '13. 05. 2025.'], ['sq', '13.5.2025'], ['si', '13. 5. 2025']]) {
    await page.click(`#langSwitch [data-l="${lang}"]`);
    assert.equal((await reminderRows(page))[0][0], shown, lang);
  }
  assert.deepEqual((await storedDoc(page)).reminders.map((r) => r.date).sort(), ['2025-05-13', '2025-05-14']);
  await ctx.assertClean(page);
});

test('entries: stored with every field, newest first, deleted only after confirmation, kept after a reload', async () => {
  const page = await open({ storage: { [LS_KEY]: { crops: { paradiznik: 0, solata: 0 } } } });
  assert.deepEqual(await page.$$eval('#diCrop option', (os) => os.map((o) => o.value)), ['', 'paradiznik', 'solata'],
    'the crop selector offers the selected crops');

  await page.click('#diaryOut [data-act="diary-add"]');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'diText', 'an empty entry adds nothing');

  await page.fill('#diDate', '2025-05-10');
  await page.selectOption('#diCat', 'harvest');
  await page.fill('#diText', ' Prvi paradižniki ');
  await page.selectOption('#diCrop', 'paradiznik');
  await page.fill('#diQty', '2.5');
  await page.selectOption('#diWx', '☀️');
  await page.fill('#diTemp', '21');
  await page.click('#diaryOut [data-act="diary-add"]');
  // same date, added later: listed first; amount alone is enough
  await page.fill('#diDate', '2025-05-10');
  await page.selectOption('#diCrop', 'solata');
  await page.fill('#diQty', '12');
  await page.selectOption('#diUnit', 'pcs');
  await page.click('#diaryOut [data-act="diary-add"]');
  await page.fill('#diText', 'Zalito');
  await page.selectOption('#diCat', 'water');
  await page.click('#diaryOut [data-act="diary-add"]');

  const stored = (await storedDoc(page)).diary;
  assert.deepEqual(stored, [
    { date: '2025-05-10', cat: 'harvest', text: 'Prvi paradižniki', crop: 'paradiznik', qty: 2.5, unit: 'kg', photo: '', wx: '☀️', temp: 21 },
    { date: '2025-05-10', cat: 'sow', text: '', crop: 'solata', qty: 12, unit: 'pcs', photo: '', wx: '', temp: null },
    { date: '2025-05-14', cat: 'water', text: 'Zalito', crop: '', qty: 0, unit: 'kg', photo: '', wx: '', temp: null },
  ]);
  const rows = [
    '14. 5. 2025 💧 Zalivanje Zalito ✕',
    '10. 5. 2025 🌱 Setev Solata — 12 kos ✕',
    '10. 5. 2025 🌾 Pobiranje ☀️ 21°C Paradižnik — 2.5 kg Prvi paradižniki ✕',
  ];
  assert.deepEqual(await entryRows(page), rows);
  assert.equal((await page.innerText('#diaryOut .jr-yield')).replace(/\s+/g, ' ').trim(), '🧺 Pridelek po vrstah: Paradižnik 2.5 kg · Solata 12 kos');
  assert.equal(await page.getAttribute('#diaryOut .jr-bar[data-month="5"]', 'data-value'), '2.5');

  page.once('dialog', (d) => d.dismiss());
  await page.click('#diaryOut .jr-entry[data-index="2"] [data-act="diary-del"]');
  assert.equal((await storedDoc(page)).diary.length, 3, 'a cancelled delete keeps the entry');
  page.once('dialog', (d) => {
    assert.equal(d.message(), 'Izbrišem ta zapis iz dnevnika?');
    d.accept();
  });
  await page.click('#diaryOut .jr-entry[data-index="2"] [data-act="diary-del"]');
  await page.waitForFunction(() => document.querySelectorAll('#diaryOut .jr-entry').length === 2);
  assert.deepEqual((await storedDoc(page)).diary, stored.slice(0, 2));

  await reload(page);
  assert.deepEqual(await entryRows(page), rows.slice(1));
  await page.click('#diaryOut [data-act="filter"][data-filter="day"]');
  assert.equal(await page.textContent('#diaryOut .jr-empty'), 'Ni zapisov za izbrano obdobje.');
  await page.click('#diaryOut [data-act="filter"][data-filter="week"]');
  assert.deepEqual(await entryRows(page), rows.slice(1));
  await ctx.assertClean(page);
});

test('a 4000 × 3000 photo is stored as an 850 × 638 JPEG and opens in the full view', async () => {
  const page = await open();
  await choosePhoto(page, await photoFile(page, 4000, 3000));
  await page.click('#diaryOut [data-act="diary-add"]');
  assert.equal(await page.locator('#diPhotoPre img').count(), 0, 'the pending photo is cleared once stored');

  const [entry] = (await storedDoc(page)).diary;
  assert.match(entry.photo, /^data:image\/jpeg;base64,[A-Za-z0-9+/]+=*$/);
  assert.deepEqual(await imageSize(page, entry.photo), [850, 638]);

  await page.click('#diaryOut .jr-thumb');
  assert.equal(await page.getAttribute('#lightbox img', 'src'), entry.photo);
  await page.click('#lightbox');
  assert.equal(await page.locator('#lightbox').count(), 0);

  // a portrait photo: height 850; a small one keeps its size
  for (const [w, h, expected] of [[1200, 3000, [340, 850]], [640, 480, [640, 480]]]) {
    await choosePhoto(page, await photoFile(page, w, h));
    assert.deepEqual(await imageSize(page, await page.getAttribute('#diPhotoPre img', 'src')), expected);
  }
  await ctx.assertClean(page);
});

test('tips: "javascript:" links are refused, "example.org" becomes https', async () => {
  const page = await open({ tab: 'guide' });
  assert.equal(await page.locator('#guideOut details.jr-topic').count(), 8);

  await page.fill('#gtUrl', 'javascript:alert(1)');
  await page.click('#guideOut [data-act="tip-add"]');
  assert.equal(await storedDoc(page), null, 'a tip of only a refused link is not stored');
  assert.deepEqual(await toastTexts(page), ['toast warn|Povezava ni spletni naslov (http ali https), zato ni shranjena.']);

  await page.fill('#gtTitle', 'Škropivo');
  await page.fill('#gtUrl', ' JavaScript:alert(document.cookie) ');
  await page.click('#guideOut [data-act="tip-add"]');
  await page.fill('#gtUrl', 'example.org/kompost');
  await page.click('#guideOut [data-act="tip-add"]');

  assert.deepEqual((await storedDoc(page)).tips, [
    { title: 'Škropivo', text: '', url: '' },
    { title: '🔗', text: '', url: 'https://example.org/kompost' },
  ]);
  const links = await page.$$eval('#guideOut .jr-tip', (cards) => cards.map((c) => {
    const a = c.querySelector('a');
    return a && [a.getAttribute('href'), a.target, a.rel];
  }));
  assert.deepEqual(links, [null, ['https://example.org/kompost', '_blank', 'noopener noreferrer']]);
  await ctx.assertClean(page);
});

test('stored markup in entries, reminders, tips and photos is shown as text', async () => {
  const markup = '<img src=x onerror="document.title=1"><b>krepko</b>';
  const doc = {
    diary: [
      { date: '2025-05-01', cat: 'observe', text: markup, crop: '<i>x</i>', qty: 1, unit: 'kg', photo: 'data:image/svg+xml;base64,PHN2Zy8+', wx: '', temp: null },
      { date: '2025-05-02', cat: 'other', text: 'slika', crop: '', qty: 0, unit: 'kg', photo: 'javascript:alert(1)//data:image/png;base64,AAAA', wx: '', temp: null },
    ],
    reminders: [{ date: '2025-05-20', text: markup, done: false }],
    tips: [{ title: markup, text: markup, url: 'javascript:alert(1)' }],
  };
  const page = await open({ storage: { [LS_KEY]: doc } });
  const title = await page.title();
  assert.equal(await page.textContent('#diaryOut .jr-entry[data-index="0"] .jr-text'), markup);
  assert.equal(await page.textContent('#diaryOut .jr-entry[data-index="0"] .jr-crop'), '<i>x</i> — 1 kg', 'an unknown crop shows its stored id');
  assert.equal(await page.textContent('#diaryOut .jr-rem-text'), markup);
  assert.equal(await page.locator('#diaryOut img, #diaryOut b > b, #diaryOut i').count(), 0, 'no element comes from stored text or unsafe photos');
  await page.click('#tab-guide');
  assert.deepEqual(await page.$$eval('#guideOut .jr-tip', (c) => c.map((e) => [e.querySelector('.jr-tip-title').textContent, e.querySelector('.jr-tip-text').textContent, e.querySelectorAll('a, img').length])), [[markup, markup, 0]]);
  assert.equal(await page.title(), title);
  await ctx.assertClean(page);
});

test('a full store: the entry with its photo is refused visibly, the form keeps it, nothing stored is lost', async () => {
  const seed = { crops: { paradiznik: 0 }, diary: [{ date: '2025-05-01', cat: 'sow', text: 'Sejal', crop: 'paradiznik', qty: 0, unit: 'kg', photo: '', wx: '', temp: null }] };
  const page = await open({ storage: { [LS_KEY]: seed } });
  const before = await page.evaluate((k) => localStorage.getItem(k), LS_KEY);
  await choosePhoto(page, await photoFile(page, 4000, 3000));
  const photo = await page.getAttribute('#diPhotoPre img', 'src');
  await page.fill('#diText', 'Presajeno');
  await page.selectOption('#diCat', 'plant');
  await page.fill('#diQty', '3');
  await fillStorage(page);

  await page.click('#diaryOut [data-act="diary-add"]');
  // the stored garden holds no photo: the message says what is full and how full, nothing about photos
  assert.deepEqual(await toastTexts(page), ['toast err|Ni shranjeno — shramba podatkov je polna (100 %). Vneseni podatki so ostali v obrazcu.']);
  assert.equal(await page.textContent('#savedTag'), '⚠️ Ni shranjeno — shramba podatkov je polna (100 %).');
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), LS_KEY), before, 'the stored document is unchanged');
  assert.deepEqual(await entryRows(page), ['1. 5. 2025 🌱 Setev Paradižnik Sejal ✕'], 'the refused entry is not listed as if saved');
  assert.deepEqual(
    [await page.inputValue('#diText'), await page.inputValue('#diCat'), await page.inputValue('#diQty'), await page.getAttribute('#diPhotoPre img', 'src')],
    ['Presajeno', 'plant', '3', photo],
  );

  // with room again, the same form is stored as it stands
  await page.evaluate(() => { for (const k of Object.keys(localStorage)) if (k.startsWith('filler')) localStorage.removeItem(k); });
  await page.click('#diaryOut [data-act="diary-add"]');
  const { diary } = await storedDoc(page);
  assert.deepEqual(diary.map((e) => [e.text, e.cat, e.qty, e.photo === photo]), [['Sejal', 'sow', 0, false], ['Presajeno', 'plant', 3, true]]);
  // the stored change takes the warning away: indicator and message
  assert.match(await page.textContent('#savedTag'), /^✓ \d\d:\d\d$/);
  assert.deepEqual((await toastTexts(page)).filter((t) => t.startsWith('toast err')), []);
  await ctx.assertClean(page);
});

test('the diary shows how full the store is; one warning per crossing of 80 %', async () => {
  const page = await open();
  const meter = () => page.textContent('#storageMeter span');
  assert.equal(await meter(), '💾 Shramba: 0 %');
  await page.evaluate(() => {
    window.__toastsSeen = [];
    new MutationObserver((list) => {
      for (const m of list) for (const n of m.addedNodes) if (n.classList?.contains('toast')) window.__toastsSeen.push(n.textContent);
    }).observe(document.body, { childList: true, subtree: true });
  });
  const warnings = () => page.evaluate(() => window.__toastsSeen.filter((t) => t.startsWith('Shramba je zasedena')));
  // 'pad' + its value: 2,228,224 characters = 4,456,448 bytes = 85.0 % of 5 MiB (the small plan adds < 0.1 %)
  const pad = (chars) => page.evaluate((n) => localStorage.setItem('pad', 'x'.repeat(n - 3)), chars);
  const addReminder = async (text) => {
    await page.fill('#remText', text);
    await page.click('#diaryOut [data-act="rem-add"]');
  };
  const measured = (pct) => page.waitForFunction((p) => document.documentElement.dataset.storagePct === p, String(pct));

  await pad(2228224);
  await addReminder('A');
  await measured(85);
  await page.waitForFunction(() => window.__toastsSeen.some((t) => t.startsWith('Shramba je zasedena')));
  assert.deepEqual(await warnings(), [
    'Shramba je zasedena 85 %. Ko se napolni, sprememb ni več mogoče shraniti: izvozi varnostno kopijo ali odstrani kakšno fotografijo.',
  ]);
  assert.equal(await meter(), '💾 Shramba: 85 %');
  assert.equal(await page.getAttribute('#storageMeter', 'class'), 'jr-storage high');

  // still above the mark: measured again, no second warning
  await pad(2359296); // 90.0 %
  await addReminder('B');
  await measured(90);
  assert.equal((await warnings()).length, 1);

  // below the mark and above it again: a new crossing, a new warning
  await page.evaluate(() => localStorage.removeItem('pad'));
  await addReminder('C');
  await measured(0);
  await pad(2228224);
  await addReminder('D');
  await measured(85);
  await page.waitForFunction(() => window.__toastsSeen.filter((t) => t.startsWith('Shramba je zasedena')).length === 2);

  await page.click('#langSwitch [data-l="en"]');
  assert.equal(await meter(), '💾 Storage: 85 %');
  await ctx.assertClean(page);
});

test('month suggestions follow the region offset; "→ vpiši" fills the entry form', async () => {
  const cases = [
    // tomato: pre-sowing in March, planting out in May, harvest July to October
    { region: '1', postal: '1000', now: '2025-04-10T09:00:00', sow: [], harvest: [] },
    { region: '5', postal: '5000', now: '2025-04-10T09:00:00', sow: ['paradiznik'], harvest: [] },
    { region: '1', postal: '1000', now: '2025-10-10T09:00:00', sow: [], harvest: ['paradiznik'] },
    { region: '5', postal: '5000', now: '2025-10-10T09:00:00', sow: [], harvest: [] },
  ];
  for (const c of cases) {
    const page = await open({ now: c.now, storage: { [LS_KEY]: { postal: c.postal, region: c.region, regionState: { si: c.region }, crops: { paradiznik: 0 } } } });
    const seen = await page.$$eval('#diaryOut .jr-sug-line', (lines) => lines.map((l) => [...l.querySelectorAll('.jr-sug-crop')].map((s) => s.dataset.cropId)));
    assert.deepEqual(seen, [c.sow, c.harvest], `region ${c.region} at ${c.now}`);
    if (c.region === '5' && c.sow.length) {
      assert.match(await page.innerText('#diaryOut .jr-sug'), /^Ta mesec iz koledarja \(Apr\):/);
      await page.click('#diaryOut .jr-sug-line[data-kind="sow"] [data-act="sug"]');
      assert.deepEqual([await page.inputValue('#diText'), await page.inputValue('#diCat')], ['Setev/sajenje: Paradižnik', 'sow']);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'diText');
    }
    await ctx.assertClean(page);
  }

  // a region chosen on the location card shows when the journal is opened
  const page = await open({ now: '2025-04-10T09:00:00', tab: null, storage: { [LS_KEY]: { postal: '1000', region: '1', crops: { paradiznik: 0 } } } });
  await page.click('#av11041SetupToggle'); // the garden has a plan: the input column is in the settings drawer
  await page.selectOption('#region', '5');
  await page.click('#tab-diary');
  assert.deepEqual(await page.$$eval('#diaryOut .jr-sug-line[data-kind="sow"] .jr-sug-crop', (s) => s.map((e) => e.dataset.cropId)), ['paradiznik']);
  await ctx.assertClean(page);
});

test('the tree invitation writes an entry in the current language and opens the journal', async () => {
  const page = await open({ tab: null });
  await page.click('#langSwitch [data-l="en"]');
  assert.equal(await page.textContent('#diaryOut .jr-title'), '📓 Garden activity log', 'the journal follows the language');
  await page.click('.site-foot [data-action="plantTree"]');
  assert.equal(await page.getAttribute('#tab-diary', 'aria-selected'), 'true');
  assert.deepEqual((await storedDoc(page)).diary, [
    { date: '2025-05-14', cat: 'plant', text: 'I planted a tree 🌳', crop: '', qty: 0, unit: 'kg', photo: '', wx: '', temp: null },
  ]);
  // entries render lazily (content-visibility): bring the list into view before reading it
  await page.evaluate(() => new Promise((done) => {
    document.querySelector('#diaryOut .jr-entry').scrollIntoView();
    requestAnimationFrame(() => requestAnimationFrame(done));
  }));
  assert.deepEqual(await entryRows(page), ['14/05/2025 🌿 Planting I planted a tree 🌳 ✕']);
  assert.deepEqual(await toastTexts(page), ['toast ok|Thank you! 🌳 I added an entry to your diary — add a photo to it if you like.']);
  await ctx.assertClean(page);
});

test('a long note is clipped in the form with a counter; a longer stored note is kept whole', async () => {
  const stored = 'n'.repeat(25000); // written by an earlier version without the limit
  const page = await open({ storage: { [LS_KEY]: { diary: [{ date: '2025-05-01', cat: 'other', text: stored }] } } });
  assert.equal(await page.isHidden('[data-count-for="diText"]'), true, 'no counter for a short note');
  await page.fill('#diText', 'x'.repeat(30000));
  assert.equal((await page.inputValue('#diText')).length, 20000, 'the field takes 20000 characters');
  assert.equal(await page.textContent('[data-count-for="diText"]'), '20000 / 20000');
  await page.click('#diaryOut [data-act="diary-add"]');
  const diary = (await storedDoc(page)).diary;
  assert.deepEqual(diary.map((e) => e.text.length).sort((a, b) => a - b), [20000, 25000], 'the older note is not cut');
  await ctx.assertClean(page);
});

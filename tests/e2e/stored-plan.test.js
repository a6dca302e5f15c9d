// Stored plan documents that are damaged, odd or from elsewhere, each opened in the
// real page, edited as a user would, and read back from localStorage: nothing the
// user had is lost, nothing is written before the first change.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored, fillStorage } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';
const COPY_KEY = 'vrtniPlaner_v1_unreadable';

async function open(storage, context) {
  const page = await ctx.openPage('index.html', { storage, context });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

// With a plan drawn at start the input column waits in the closed drawer: open it.
async function showInputs(page) {
  if (await page.evaluate(() => document.body.classList.contains('av-planner-focus') && document.getElementById('avPlannerDrawer').hidden)) {
    await page.click('#av11041SetupToggle');
  }
  await page.waitForSelector('#groundL', { state: 'visible' });
}

// what is stored under `key` once the page has written what it had to save
const stored = (page, key = LS_KEY) => settledStored(page, key);
const toastTexts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent));
const notice = (page) => page.$$eval('#docNotice .doc-notice-text', (els) => els.map((e) => e.textContent.trim()));

// A garden with years of journal.
const GARDEN = {
  version: '1.10.50', postal: '4000', groundW: '6', groundL: '5', groundMode: 'none',
  crops: { solata: 4 },
  diary: [{ date: '2021-05-01', cat: 'sow', text: 'Posejal solato', crop: 'solata', qty: 0, unit: 'kg', photo: '', wx: '', temp: null }],
};
const MB = 1_000_000;
const longId = `x${'i'.repeat(MB)}`;

// [name, stored text, what start-up shows, what the document holds after an edit]
const CASES = [
  ['cut short by one character', JSON.stringify(GARDEN).slice(0, -1), {
    notice: ['⚠️ Shranjenega načrta ni bilo mogoče prebrati; kopija je shranjena.'],
    groundW: '0',
  }, (doc) => assert.equal(doc.diary.length, 0, 'the empty garden is saved; the copy keeps the journal')],
  ['with a byte-order mark', `\uFEFF${JSON.stringify(GARDEN)}`, { notice: [], groundW: '6' }, (doc) => {
    assert.equal(doc.diary[0].text, 'Posejal solato');
    assert.deepEqual([doc.postal, doc.crops], ['4000', { solata: 4 }]);
  }],
  ['from a newer version, with fields this one does not know',
    JSON.stringify({ ...GARDEN, version: '9.2.0', twinTimeline: [{ at: 1, what: 'harvest' }], gardenMood: 'sunny' }), {
      notice: [],
      toasts: ['Načrt je shranila novejša različica programa (9.2.0); polja, ki jih ta različica ne pozna, ostanejo shranjena.'],
      groundW: '6',
    }, (doc) => {
      assert.equal(doc.version, '9.2.0', 'an older program never claims the newer document');
      assert.deepEqual([doc.twinTimeline, doc.gardenMood], [[{ at: 1, what: 'harvest' }], 'sunny']);
    }],
  ['with a 1 MB diary text', JSON.stringify({ ...GARDEN, diary: [{ ...GARDEN.diary[0], text: 'd'.repeat(MB) }] }),
    { notice: [], groundW: '6' },
    (doc) => assert.equal(doc.diary[0].text.length, MB, 'the text is the user’s own: never clipped')],
  ['with a 1 MB crop id', JSON.stringify({ ...GARDEN, crops: { solata: 4, [longId]: 2 }, groundContent: { ground1: { [longId]: 1 } } }),
    { notice: [], groundW: '6' }, (doc) => {
      assert.deepEqual(doc.crops, { solata: 4 }, 'an id no catalogue could hold is refused');
      assert.ok(JSON.stringify(doc).length < 10_000);
    }],
];

test('damaged and unusual stored plans open, keep what they hold and are written only after an edit', async () => {
  for (const [name, text, shown, check] of CASES) {
    const page = await open({ [LS_KEY]: text });
    assert.deepEqual(await notice(page), shown.notice, name);
    if (shown.toasts) assert.deepEqual(await toastTexts(page), shown.toasts, name);
    assert.equal(await page.inputValue('#groundW'), shown.groundW, name);
    assert.equal(await stored(page), text, `${name}: start-up writes nothing`);
    if (shown.notice.length) {
      const copy = JSON.parse(await stored(page, COPY_KEY));
      assert.equal(copy.text, text, `${name}: the copy is the stored text, untouched`);
      assert.ok(Date.parse(copy.savedAt) > 0);
    }

    await showInputs(page);
    await page.fill('#groundW', '3');
    await page.fill('#groundL', '4,5');
    const doc = JSON.parse(await stored(page));
    assert.deepEqual([doc.groundW, doc.groundL], ['3', '4,5'], `${name}: the edit is saved as typed`);
    check(doc);
    if (shown.notice.length) assert.equal(JSON.parse(await stored(page, COPY_KEY)).text, text, 'the copy stays');

    // and the saved document opens again as it was left
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
    assert.equal(await page.inputValue('#groundL'), '4,5', name);
    // planned as 4.5 m, not 45 or 4
    await showInputs(page);
    assert.match(await page.textContent('#groundAreaInfo'), /3×4\.5 m = 13\.5 m²/, name);
    assert.deepEqual(await notice(page), [], `${name}: nothing to warn about any more`);
    await ctx.assertClean(page);
    await page.context().close();
  }
});

test('the unreadable text is saved as a file from the warning; a later unreadable text gets its own copy', async () => {
  const first = JSON.stringify(GARDEN).slice(0, -1);
  const page = await open({ [LS_KEY]: first });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#docNotice .doc-notice-save')]);
  assert.match(download.suggestedFilename(), /^brinel-v1\.10\.50-.*-unreadable\.txt$/);
  const chunks = await (await download.createReadStream()).toArray();
  assert.equal(Buffer.concat(chunks).toString('utf8'), first);

  // the language switch relabels the warning
  await page.click('#langSwitch [data-l="en"]');
  assert.deepEqual(await notice(page), ['⚠️ The saved plan could not be read; a copy was kept.']);
  assert.equal((await page.textContent('#docNotice .doc-notice-save')).trim(), 'Save the copy as a file');

  const second = '{"groundW":"2"';
  await page.evaluate(([k, v]) => localStorage.setItem(k, v), [LS_KEY, second]);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.equal(JSON.parse(await stored(page, COPY_KEY)).text, first, 'the earlier copy is never replaced');
  assert.equal(JSON.parse(await stored(page, `${COPY_KEY}_2`)).text, second);
  await ctx.assertClean(page);
});

test('with no room for the copy, saving stays off and the stored text is never replaced', async () => {
  const page = await open();
  const text = JSON.stringify(GARDEN).slice(0, -1);
  // storage filled to the last few characters, then the unreadable text in place
  await page.evaluate(([key, value]) => {
    localStorage.clear();
    localStorage.setItem(key, value);
  }, [LS_KEY, text]);
  await fillStorage(page);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.match((await notice(page))[0], /^⚠️ Shranjenega načrta ni bilo mogoče prebrati in kopije ni bilo mogoče shraniti/);
  assert.equal(await stored(page, COPY_KEY), null);
  await page.fill('#groundW', '9');
  await page.waitForFunction(() => document.getElementById('savedTag').textContent !== '');
  assert.equal(await page.textContent('#savedTag'), '⚠️ ni shranjeno');
  assert.equal(await stored(page), text);
  await page.evaluate(() => localStorage.clear());
  await ctx.assertClean(page);
});

test('a plan over the limits opens at once with a message; the first 10,000 beds are there', async () => {
  const beds = Array.from({ length: 10001 }, (_, i) => ({ kind: 'raised', w: 100 + (i % 7), l: 200, h: 40, content: null, arr: null }));
  const page = await open({ [LS_KEY]: { groundW: '0', groundL: '0', groundMode: 'none', beds } });
  assert.deepEqual(await toastTexts(page), ['Shranjeni načrt ima preveč elementov (10001); odprtih je prvih 10000.']);
  assert.equal(await page.$$eval('#raisedSelect option', (os) => os.length), 10000);
  assert.equal(await page.inputValue('#raisedSelect'), 'bed9999', 'the last bed is selected, as after adding one');
  assert.equal(await page.$$eval('#bedsList .bed-item', (els) => els.length), 1, 'only the selected bed is drawn');
  await page.selectOption('#raisedSelect', 'bed3');
  assert.equal(await page.inputValue('#bedsList .bed-item [data-f="w"]'), '103');
  await ctx.assertClean(page);
});

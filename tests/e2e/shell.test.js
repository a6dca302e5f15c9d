import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored, fillStorage } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage } : {});
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

const values = (page, ids) => page.evaluate((list) => list.map((id) => document.getElementById(id).value), ids);
// what is stored under `key` once the page has written what it had to save
const stored = (page, key = LS_KEY) => settledStored(page, key);
const toastTexts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent));

test('first start: empty-start values, version, the page\'s ten tabs, the garden tabs, smart layout, growing targets and the twin tab, empty panels, nothing written', async () => {
  const page = await open();
  assert.deepEqual(
    await values(page, ['postal', 'groundW', 'groundL', 'groundMode', 'groundCols', 'groundRows', 'groundPathX', 'groundPathY']),
    ['1000', '0', '0', 'none', '1', '1', '40', '40'],
  );
  assert.deepEqual(await page.$$eval('#gridFields, #autoFields, #pathField', (els) => els.map((e) => e.hidden)), [true, true, true]);
  assert.equal(await page.title(), 'Brinel Pro v1.10.50');
  assert.equal(await page.textContent('#avVersionBadge'), 'v1.10.50');
  assert.equal(await page.getAttribute('meta[name="application-version"]', 'content'), '1.10.50');
  assert.equal(await page.evaluate(() => document.documentElement.dataset.brinelVersion), '1.10.50');
  assert.deepEqual(await page.$$eval('.tabs [role=tab]', (els) => els.map((e) => e.dataset.t)), [
    'layout', 'design', 'calendar', 'water', 'fert', 'qty', 'care', 'diary', 'guide', 'res',
    'today', 'succession', 'rotation', 'irrigation', 'pro', 'smart', 'needs', 'twin',
  ]);
  // the planting tab: its guide panel, then the empty state
  assert.equal(await page.innerText('#layoutOut'), '');
  assert.equal(await page.innerText('#panel-layout .empty'), 'Vnesi površine in rastline, nato klikni »Pripravi pregled sajenja in oskrbe«.');
  assert.match(await page.innerText('#layoutGuide'), /^🌱\s+Sajenje in oskrba\s/);
  for (const id of ['calendar', 'water', 'fert', 'qty', 'care']) {
    assert.equal(await page.$eval(`#panel-${id}`, (p) => p.textContent.trim()), 'Še ni načrta.', id);
  }
  assert.equal(await stored(page), null, 'a start without changes writes no plan document');
  await page.fill('#groundW', '3.5');
  // typing is saved once, with the preview that follows the keystrokes
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k) || 'null')?.groundW === '3.5', LS_KEY);
  const doc = JSON.parse(await stored(page));
  assert.equal(doc.groundW, '3.5');
  assert.equal(doc.version, '1.10.50');
  assert.match(await page.textContent('#savedTag'), /^✓ \d\d:\d\d$/);
  await ctx.assertClean(page);
});

test('an older document loads as it always did, and restoring writes nothing', async () => {
  const legacy = { bedW: 100, bedL: 250, groundPath: 30, groundW: 6, groundL: '7.5', layoutZoom: 3, beds: [{ kind: 'ground', w: 150, l: 400 }], lang: 'sq' };
  const page = await open({ [LS_KEY]: legacy });
  assert.deepEqual(await values(page, ['groundW', 'groundL', 'groundMode', 'groundPathX', 'groundPathY']), ['6', '7.5', 'grid', '30', '30']);
  assert.equal(await page.getAttribute('html', 'lang'), 'sq', 'with no stored preference the garden brings its language');
  assert.equal(JSON.parse(await stored(page)).bedW, 100, 'the stored document is untouched after start-up');
  const doc = await page.evaluate(async () => (await import('/js/core/document.js')).gatherState());
  assert.deepEqual(doc.bedTypes, [{ w: 100, l: 250, count: 0 }]);
  assert.deepEqual([doc.layoutZoom, doc.beds, 'bedW' in doc, 'groundPath' in doc], [1, [], false, false]);
  await ctx.assertClean(page);
});

test('damaged stored documents start with defaults and never throw', async () => {
  const huge = 'x'.repeat(2_000_000);
  const docs = [
    '{"groundW": 5, "groundL":',
    '[1, 2, 3]',
    JSON.stringify({ groundW: huge, groundMode: 42, postal: '<b>1</b>', crops: 'all', beds: { a: 1 }, diary: [null, [1]], layoutZoom: '2', lang: 'klingon' }),
  ];
  const want = [
    ['1000', '0', 'none'],
    ['1000', '0', 'none'],
    ['', '4', 'grid'], // a document without a usable postal code leaves the field as the page has it
  ];
  for (const [i, text] of docs.entries()) {
    const page = await open({ [LS_KEY]: text });
    assert.deepEqual(await values(page, ['postal', 'groundW', 'groundMode']), want[i], `document ${i}`);
    assert.equal(await page.getAttribute('html', 'lang'), 'sl');
    if (i < 2) assert.equal(await stored(page), text, 'an unreadable document stays until the first change');
    await ctx.assertClean(page);
    await page.context().close();
  }
});

test('the ten tabs switch one panel at a time and change no label', async () => {
  const page = await open();
  const labels = () => page.$$eval('.tabs [role=tab]', (els) => els.map((e) => e.textContent));
  const before = await labels();
  for (const id of ['design', 'calendar', 'water', 'fert', 'qty', 'care', 'diary', 'guide', 'res', 'layout']) {
    await page.click(`.tabs [data-t="${id}"]`);
    const state = await page.evaluate(() => ({
      selected: [...document.querySelectorAll('.tabs [aria-selected="true"]')].map((b) => b.dataset.t),
      active: [...document.querySelectorAll('.tabs .tab.active')].map((b) => b.dataset.t),
      panels: [...document.querySelectorAll('.panel.active')].map((p) => p.id),
      visible: [...document.querySelectorAll('.panel')].filter((p) => p.offsetParent !== null).map((p) => p.id),
    }));
    assert.deepEqual(state, { selected: [id], active: [id], panels: [`panel-${id}`], visible: [`panel-${id}`] }, id);
  }
  assert.deepEqual(await labels(), before);
  await page.focus('.tabs [data-t="layout"]');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.getAttribute('.tabs [data-t="design"]', 'aria-selected'), 'true');
  await ctx.assertClean(page);
});

test('generating a plan without crops or without an area says why, in the interface language', async () => {
  const page = await open();
  await page.click('#plannerActionButton');
  // the planner action asks for an area first, then for a plant
  assert.deepEqual(await toastTexts(page), ['Najprej dodaj vrt na zemlji, visoko gredo, lonec/korito ali povezano gredo iz Načrta vrta.']);
  const page2 = await open({ [LS_KEY]: { crops: { solata: 0 }, groundW: '0', groundL: '0', groundMode: 'none' }, brinel_ui_language: 'en' });
  await page2.click('#plannerActionButton');
  assert.deepEqual(await toastTexts(page2), [
    'First add ground garden area, a raised bed, pot/planter or a linked bed from Garden plan.',
  ]);
  await ctx.assertClean(page);
  await ctx.assertClean(page2);
});

test('toasts stay min(6000, 2400 + 45 per character) ms, fade for 320 ms, and replace alert', async () => {
  const page = await ctx.openPage(null);
  await page.clock.install({ time: new Date('2026-05-01T08:00:00') });
  await page.goto(new URL('index.html', ctx.baseUrl).href);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.clock.pauseAt(new Date('2026-05-01T08:10:00'));
  await page.evaluate(async () => {
    const { showToast } = await import('/js/core/toast.js');
    showToast('x'.repeat(20), 'ok'); // 3300 ms
    showToast('y'.repeat(400), 'err'); // capped at 6000 ms
    window.alert('Neblokirno'); // 2850 ms
  });
  const state = () => page.$$eval('#toastHost .toast', (els) => els.map((e) => `${e.className}|${e.textContent.slice(0, 3)}`));
  let now = 0;
  const at = async (ms) => { await page.clock.runFor(ms - now); now = ms; return state(); };
  assert.deepEqual(await at(50), ['toast ok show|xxx', 'toast err show|yyy', 'toast show|Neb']);
  assert.equal(await page.$eval('#toastHost', (h) => h.getAttribute('aria-live')), 'polite');
  assert.equal(await page.evaluate(() => typeof window.__nativeAlert), 'function');
  assert.equal((await at(3299))[0], 'toast ok show|xxx');
  assert.equal((await at(3300))[0], 'toast ok leaving|xxx');
  assert.deepEqual(await at(3620), ['toast err show|yyy'], 'the short ones are gone 320 ms after fading');
  assert.deepEqual(await at(5999), ['toast err show|yyy']);
  assert.deepEqual(await at(6000), ['toast err leaving|yyy']);
  assert.deepEqual(await at(6320), []);
  await ctx.assertClean(page);
});

test('a full store shows the warning, keeps the stored plan and recovers', async () => {
  const seed = { groundW: '2', groundL: '3', groundMode: 'none' };
  const page = await open({ [LS_KEY]: seed });
  await fillStorage(page);
  await page.fill('#groundW', '9');
  await page.waitForFunction(() => document.getElementById('savedTag').textContent.startsWith('⚠️'));
  // a garden without photos: the indicator says what is full and how full, nothing about photos
  assert.equal(await page.textContent('#savedTag'), '⚠️ Ni shranjeno — shramba podatkov je polna (100 %).');
  assert.deepEqual(JSON.parse(await stored(page)), seed);
  await page.evaluate(() => { for (let i = 0; i < 4; i += 1) localStorage.removeItem(`filler${i}`); });
  await page.fill('#groundW', '8');
  // (a preview of the earlier change may be written first, now that there is room)
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).groundW === '8', LS_KEY);
  await page.waitForFunction(() => document.getElementById('savedTag').textContent.startsWith('✓'));
  assert.match(await page.textContent('#savedTag'), /^✓ \d\d:\d\d$/);
  await page.evaluate(() => localStorage.clear());
  await ctx.assertClean(page);
});

test('clear asks first: cancelled keeps everything, confirmed removes plan and advanced store only', async () => {
  const storage = {
    [LS_KEY]: { groundW: '5', groundL: '5', groundMode: 'none' },
    brinel_advanced_v130: { ui: {} },
    brinel_profiles_v130: { active: 'a', gardens: [] },
    brinel_ui_language: 'en',
  };
  const page = await open(storage);
  const snapshot = () => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).sort().map((k) => [k, localStorage.getItem(k)])));
  const before = await snapshot();
  let question = null;
  page.once('dialog', (d) => { question = d.message(); d.dismiss(); });
  await page.click('#clearSavedBtn');
  assert.equal(question, 'Delete the saved plan from this browser and reset to the defaults?');
  // cancelled: nothing changed but the "Before clearing" restore point taken before the question
  const { brinel_restore_points_v170: points, ...rest } = await snapshot();
  assert.deepEqual(rest, before);
  assert.deepEqual(JSON.parse(points).map((p) => [p.reason, p.garden.groundW]), [['Before clearing', '5']]);

  page.once('dialog', (d) => d.accept());
  await Promise.all([page.waitForEvent('load'), page.click('#clearSavedBtn')]);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  const after = await snapshot();
  // the restore points stay: the clear can be undone from its "Before clearing" point
  assert.deepEqual(Object.keys(after).sort(), ['brinel_profiles_v130', 'brinel_restore_points_v170', 'brinel_ui_language']);
  assert.deepEqual(await values(page, ['postal', 'groundW', 'groundMode']), ['1000', '0', 'none']);
  await ctx.assertClean(page);
});

test('a prepared document prints from a hidden frame once, styled by a linked sheet', async () => {
  const page = await ctx.openPage(null);
  await page.addInitScript(() => {
    window.print = () => { (window.top.__prints ||= []).push(window === window.top ? 'page' : document.title); };
  });
  await page.goto(new URL('index.html', ctx.baseUrl).href);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await page.evaluate(async () => {
    const { brinelPrintDoc } = await import('/js/core/print.js');
    brinelPrintDoc('<!doctype html><html><head><title>Poročilo</title><link rel="stylesheet" href="css/print-doc.css"></head><body><h1 style="color:#3a7d44">Brinel</h1></body></html>');
  });
  assert.equal(await page.locator('iframe.print-frame').count(), 1);
  await page.waitForFunction(() => (window.__prints || []).length > 0);
  // the frame goes only after its printing is over: any second print would have come by then
  await page.waitForFunction(() => !document.querySelector('iframe.print-frame'), null, { timeout: 4000 });
  assert.deepEqual(await page.evaluate(() => window.__prints), ['Poročilo']);
  await ctx.assertClean(page);
});

test('preview cycles: areas alone redraw through the planner preview, crops and areas through both', async () => {
  const page = await open();
  await ctx.watchPreviews(page);
  await page.evaluate(async () => {
    const { registerPlanner, registerOutput } = await import('/js/core/shell.js');
    window.__runs = [];
    window.__baseChecks = [];
    registerPlanner({
      // only the base cycle asks for crops: its call shows that cycle has run
      hasCrops: (inp) => {
        window.__baseChecks.push(performance.now());
        return Array.isArray(inp?.crops) && inp.crops.length > 0;
      },
      buildLayout: (inp) => ({ area: inp.ground.area, crops: inp.crops.length }),
      renderLayout: (plan) => {
        window.__runs.push(`layout:${plan.layout.area}:${plan.layout.crops}`);
        document.getElementById('layoutOut').textContent = `plan ${plan.layout.area} m²`;
      },
    });
    registerOutput('calendar', (plan) => window.__runs.push(`calendar:${plan.layout.crops}`));
  });
  await page.fill('#groundW', '2');
  await page.fill('#groundL', '3');
  // the base cycle of the last change has run (it asked for crops after its delay)
  await page.waitForFunction(() => {
    const w = window.__previewWatch;
    return window.__runs.length > 0 && window.__baseChecks.some((t) => t >= w.lastAction + w.delay - 2);
  });
  assert.deepEqual(await page.evaluate(() => window.__runs), ['layout:6:0', 'calendar:0'], 'only the planner preview drew');
  assert.equal(await page.isVisible('#panel-layout .empty'), false, 'the drawn plan replaces the empty message');
  assert.equal(JSON.parse(await stored(page)).groundL, '3');

  await page.click('.tabs [data-t="water"]');
  // what generatePlan itself draws, read in the same turn (the change of the
  // field left by the click has its own previews, run first)
  const drawn = await page.evaluate(async () => {
    const { setSelected } = await import('/js/planner/state.js');
    const shell = await import('/js/core/shell.js');
    // leaving the field committed it: its previews run now, not in the middle of what follows
    shell.avRefreshPlannerPreview(true);
    setSelected({ solata: 0 }); // the user ticks a crop
    window.__runs.length = 0;
    shell.generatePlan();
    return [...window.__runs];
  });
  assert.deepEqual(drawn, ['layout:6:1', 'calendar:1']);
  assert.equal(await page.getAttribute('.tabs [data-t="layout"]', 'aria-selected'), 'true');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k) || 'null')?.crops?.solata === 0, LS_KEY);
  await ctx.assertClean(page);
});

test('export downloads the backup of the gathered document', async () => {
  const page = await open({ [LS_KEY]: { groundW: '2.5', groundL: '4', groundMode: 'none', crops: { solata: 3 } } });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#exportBtn')]);
  assert.match(download.suggestedFilename(), /^brinel-v1\.10\.50-\d{8}-\d{6}\.json$/);
  const backup = JSON.parse(await (await download.createReadStream()).toArray().then((c) => Buffer.concat(c).toString('utf8')));
  assert.equal(backup.format, 'BrinelBackup');
  const doc = backup.garden;
  assert.deepEqual([doc.version, doc.groundW, doc.crops.solata], ['1.10.50', '2.5', 3]);
  await ctx.assertClean(page);
});

test('start-up leaves the page at its top; only the prepare button scrolls to the plan', async () => {
  const page = await ctx.openPage(null, {
    storage: { [LS_KEY]: { groundW: '3', groundL: '4', groundMode: 'none', beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }], crops: { solata: 0, paradiznik: 2 } } },
  });
  await page.setViewportSize({ width: 1024, height: 700 });
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  assert.equal(await page.locator('#layoutOut .pv-area').count(), 2, 'the stored garden was planned at start');
  // a smooth scroll begun at start-up would move the page within a few frames
  const highest = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    let max = window.scrollY;
    const step = () => {
      max = Math.max(max, window.scrollY);
      if (++frames < 30) requestAnimationFrame(step);
      else done(max);
    };
    requestAnimationFrame(step);
  }));
  assert.equal(highest, 0);
  const lang = await page.locator('#langSwitch').boundingBox();
  assert.ok(lang.y >= 0 && lang.y + lang.height <= 700, 'the language switch is in view');

  await page.click('#av11041SetupToggle'); // once a plan is drawn the input column is in the drawer
  await page.click('#plannerActionButton');
  await page.waitForFunction(() => Math.abs(document.querySelector('.output-col').getBoundingClientRect().top) < 2);
  assert.ok(await page.evaluate(() => window.scrollY) > 0);
  await ctx.assertClean(page);
});

test('the footer says where the plan is kept: in this browser, or on this computer in the desktop window', async () => {
  const foot = (page) => page.textContent('#footNote');
  const web = await open();
  assert.equal(await foot(web), 'Brinel · okviren vodič. Prilagodi lokalnim razmeram in vremenu. Načrt se samodejno shrani v ta brskalnik.');
  await ctx.assertClean(web);

  const desktop = await ctx.openPage(null);
  await desktop.addInitScript(() => {
    // the desktop window's bridge, standing in: nothing is answered
    Object.defineProperty(window, '__BRINEL_BRIDGE__', { value: Object.freeze({ invoke: () => new Promise(() => {}) }) });
  });
  await desktop.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await desktop.waitForFunction(() => document.documentElement.dataset.ready === '1');
  const cases = [
    ['si', 'Brinel · okviren vodič. Prilagodi lokalnim razmeram in vremenu. Načrt se samodejno shrani na ta računalnik.'],
    ['en', 'Brinel · a rough guide. Adapt to local conditions and weather. The plan is saved automatically on this computer.'],
    ['mat', 'Brinel · okvirni vodič. Prilagodi ga lokalnim uvjetima i vremenu. Plan se automatski sprema na ovo računalo.'],
    ['sq', 'Brinel · udhëzues i përafërt. Përshtate me kushtet vendore dhe motin. Plani ruhet automatikisht në këtë kompjuter.'],
  ];
  for (const [lang, text] of cases) {
    await desktop.click(`#langSwitch [data-l="${lang}"]`);
    assert.equal(await foot(desktop), text, lang);
  }
  await ctx.assertClean(desktop);
});

// The planner flow: the action's steps and checks, each reset of the planting side
// with what it leaves stored, and the way back to automatic filling of one area.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage: { [LS_KEY]: storage } } : {});
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));
const toastTexts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent));

async function showSetup(page) {
  if (await page.isHidden('.input-col')) await page.click('#av11041SetupToggle');
}

// One of everything: a ground grid of two beds with a stored layout, two raised
// beds, a pot group, a linked site-plan zone z1 with its own content, plants.
const GARDEN = {
  groundW: '4', groundL: '3', groundMode: 'grid', groundCols: '2', groundRows: '1', groundPathX: '30', groundPathY: '50',
  bedTypes: [{ w: 100, l: 200, count: 1 }],
  beds: [
    { kind: 'raised', w: 120, l: 200, h: 40, content: { sivka: 2 } },
    { kind: 'raised', w: 100, l: 100, h: 40 },
  ],
  pots: [{ shape: 'round', material: 'plastika', d: 30, h: 30, c: 2, content: { bazilika: 1 } }],
  groundContent: { ground1: { solata: 4 }, z1: { sivka: 1 } },
  placed: { ground2: [{ id: 'solata', fx: 0.5, fy: 0.5 }], bed1: [{ id: 'sivka', fx: 0.5, fy: 0.5 }], 'pot0#1': [{ id: 'bazilika', fx: 0.5, fy: 0.5 }] },
  crops: { sivka: 0, solata: 0, bazilika: 0 },
  designZones: [{ id: 'z1', type: 'veg', x: 0, y: 0, w: 2, l: 2 }],
  designToPlanner: true,
  avGroundSpatial: { owner: 'planner-layout-editor-v1631', active: true, signature: 'old', beds: { ground1: { x: 0, y: 0, w: 180, l: 300, rot: 0 } } },
};

test('each reset asks, clears only its own part, saves and says so', async () => {
  const cases = [
    ['ground', 'Počistim vrt na zemlji? Odstranjen bo tloris na zemlji in rastline, določene tem območjem.', 'Vrt na zemlji je počiščen.',
      (d) => {
        assert.deepEqual([d.groundW, d.groundL, d.groundMode, d.groundCols, d.groundRows, d.groundPathX, d.groundPathY, d.bedTypes],
          ['0', '0', 'none', '1', '1', '40', '40', []]);
        assert.deepEqual([d.groundContent, Object.keys(d.placed).sort(), d.beds.length, d.pots.length], [{ z1: { sivka: 1 } }, ['bed1', 'pot0#1'], 2, 1]);
        assert.deepEqual(d.avGroundSpatial, { owner: 'planner-layout-editor-v1631', active: false, signature: '', beds: {} });
      }],
    ['raised', 'Počistim vse visoke grede? Odstranjene bodo tudi rastline, določene tem gredam.', 'Visoke grede so počiščene.',
      (d) => {
        assert.deepEqual([d.beds, Object.keys(d.placed).sort(), d.groundW, d.pots.length], [[], ['ground2', 'pot0#1'], '4', 1]);
      }],
    ['pots', 'Počistim vse lonce in korita? Odstranjene bodo tudi rastline, določene tem posodam.', 'Lonci in korita so počiščeni.',
      (d) => {
        assert.deepEqual([d.pots, Object.keys(d.placed).sort(), d.beds.length], [[], ['bed1', 'ground2'], 2]);
      }],
    ['all', 'Ponastavim Sajenje in oskrbo na prazno? Odstranjeni bodo vrt na zemlji, visoke grede, lonci/korita, izbrane rastline, njihove razporeditve in trenutni pregled. Načrt vrta, Dnevnik, Kolobar in opomniki ostanejo.',
      'Prazno izhodišče za Sajenje in oskrbo je pripravljeno.',
      (d) => {
        assert.deepEqual([d.groundW, d.beds, d.pots, d.crops, d.placed, d.groundContent, d.designToPlanner],
          ['0', [], [], {}, {}, { z1: { sivka: 1 } }, false]);
        assert.equal(d.designZones.length, 1, 'the site plan stays');
      }],
  ];
  for (const [kind, question, done, check] of cases) {
    const page = await open(GARDEN);
    await showSetup(page);
    let asked = null;
    page.once('dialog', (dlg) => { asked = dlg.message(); dlg.accept(); });
    await page.click(`#plannerReset-${kind}`);
    assert.equal(asked, question, kind);
    check(await storedDoc(page));
    assert.equal(await page.textContent('#plannerResetStatus'), `✓ ${done}`, kind);
    assert.ok((await toastTexts(page)).includes(done), kind);
    await ctx.assertClean(page);
  }
});

test('a cancelled reset changes nothing; after clearing raised beds a new bed is bed0 again', async () => {
  const page = await open(GARDEN);
  await showSetup(page);
  const before = await settledStored(page, LS_KEY);
  page.once('dialog', (dlg) => dlg.dismiss());
  await page.click('#plannerReset-all');
  assert.equal(await settledStored(page, LS_KEY), before);

  page.once('dialog', (dlg) => dlg.accept());
  await page.click('#plannerReset-raised');
  await page.click('[data-action="addBed"]');
  assert.deepEqual(await page.$$eval('#bedsList .bed-item', (els) => els.map((e) => e.id)), ['bed0']);
  assert.equal((await storedDoc(page)).beds.length, 1);
  await ctx.assertClean(page);
});

test('the action says what is missing, then prepares the overview', async () => {
  const page = await open({ groundW: '0', groundL: '0', groundMode: 'none' });
  const steps = () => page.$$eval('#plannerActionStatus li', (els) => els.map((e) => e.dataset.done));
  assert.deepEqual(await steps(), ['0', '0']);
  await page.click('#plannerActionButton');
  assert.ok((await toastTexts(page)).includes('Najprej dodaj vrt na zemlji, visoko gredo, lonec/korito ali povezano gredo iz Načrta vrta.'));

  await page.click('[data-action="addBed"]');
  await page.waitForFunction(() => document.querySelector('#plannerActionStatus li')?.dataset.done === '1');
  await page.click('#plannerActionButton');
  assert.ok((await toastTexts(page)).includes('Najprej izberi vsaj eno rastlino v koraku 3.'));
  await page.waitForFunction(() => document.activeElement?.id === 'cropSearch');

  await page.click('#cropList [data-crop="sivka"] .crop-tick');
  await page.waitForSelector('#plannerActionStatus .action-ready');
  await showSetup(page);
  await page.click('#plannerActionButton');
  assert.ok((await toastTexts(page)).includes('Pregled sajenja in oskrbe je pripravljen. Rezultate odpreš v zavihkih spodaj.'));
  await ctx.assertClean(page);
});

test('a hand-arranged area goes back to automatic filling in one undoable step', async () => {
  const page = await open({
    groundW: '0', groundL: '0', groundMode: 'none',
    beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }, { kind: 'raised', w: 100, l: 100, h: 40 }],
    placed: { bed0: [{ id: 'sivka', fx: 0.5, fy: 0.5 }] },
    crops: { sivka: 0 },
  });
  // counts set by hand in the area dialog's editor make bed1 hand-arranged too
  await page.evaluate(async () => {
    const { dispatch } = await import('/js/planner/state.js');
    dispatch({ type: 'setManual', key: 'bed1', cropId: 'sivka', value: 2 });
  });
  await showSetup(page);
  const hand = '#plannerReset [data-action="plannerAutoFill"]';
  await page.waitForSelector(hand);
  await page.waitForFunction((sel) => document.querySelectorAll(sel).length === 2, hand);
  assert.deepEqual(await page.$$eval(hand, (els) => els.map((e) => [e.dataset.key, e.textContent])),
    [['bed0', '↺ Visoka greda 1'], ['bed1', '↺ Visoka greda 2']]);

  let asked = null;
  page.once('dialog', (dlg) => { asked = dlg.message(); dlg.accept(); });
  await page.click(hand);
  assert.equal(asked, 'Odstranim ročno postavitev območja »Visoka greda 1«? Območje se bo znova samodejno zapolnilo.');
  assert.equal((await storedDoc(page)).placed.bed0, undefined);
  assert.ok((await toastTexts(page)).includes('✓ Območje »Visoka greda 1« se znova samodejno zapolni.'));
  await page.waitForFunction((sel) => document.querySelectorAll(sel).length === 1, hand);

  // the area dialog of bed1 has the same way back
  await page.click('.av-drawer-close');
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="bed1"]');
  page.once('dialog', (dlg) => { asked = dlg.message(); dlg.accept(); });
  await page.click('#bedModal [data-action="plannerAutoFill"]');
  assert.equal(asked, 'Odstranim ročno postavitev območja »Visoka greda 2«? Območje se bo znova samodejno zapolnilo.');
  assert.equal((await storedDoc(page)).beds[1].content, null);
  await page.waitForSelector('#bedModal [data-action="plannerAutoFill"]', { state: 'detached' });
  await page.keyboard.press('Escape');
  await page.click('#layoutOut [data-action="plannerUndo"]');
  assert.deepEqual((await storedDoc(page)).beds[1].content, { sivka: 2 });

  await page.click('#layoutOut [data-action="plannerUndo"]');
  assert.deepEqual((await storedDoc(page)).placed.bed0, [{ id: 'sivka', fx: 0.5, fy: 0.5 }]);
  await ctx.assertClean(page);
});

// The guided setup in the real page: the first opening, an older draft resumed
// on its step, Next refused while plants do not fit, and a created garden read
// back from the stored records.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1024, height: 700 } });

test('opens by itself for a user with nothing yet, and not once skipped', async () => {
  const page = await ctx.openPage('index.html', { guided: true });
  await page.waitForSelector('#av171Root.open');
  assert.equal(await page.evaluate(() => document.documentElement.dataset.guidedStart), 'opened');
  assert.equal((await page.textContent('#av171Head .gd-progress-text')).trim(), 'Korak 1 od 8');
  assert.ok(await page.isVisible('#av171Launch'));
  await page.click('#av171Foot >> text=Preskoči – uporabi ročni vnos');
  await page.waitForSelector('#av171Root', { state: 'hidden' });
  assert.equal(await page.evaluate(() => localStorage.getItem('brinel_guided_setup_intro_v172')), '1');
  // A new page of the same profile: the intro flag keeps it closed.
  const again = await ctx.openPage('index.html', { context: page.context() });
  await again.waitForFunction(() => document.documentElement.dataset.guidedStart);
  assert.equal(await again.evaluate(() => document.documentElement.dataset.guidedStart), 'closed');
  assert.equal(await again.isVisible('#av171Root'), false);
  await ctx.assertClean(page);
});

test('an older draft is resumed on its step and copied to the new key', async () => {
  const old = { version: '1.8.0', step: 4, ground: { enabled: true, w: 3, l: 4 }, crops: [{ id: 'solata', qty: 6 }] };
  const page = await ctx.openPage('index.html', { storage: { brinel_guided_setup_draft_v171: old } });
  await page.waitForSelector('#av171Launch >> text=Korak 7 od 8');
  await page.click('#av171Action');
  await page.waitForSelector('#av171Root.open');
  assert.equal((await page.textContent('#av171Head .gd-progress-text')).trim(), 'Korak 7 od 8');
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('brinel_guided_setup_draft_v172')));
  assert.deepEqual([stored.version, stored.step, stored.crops[0].id, stored.crops[0].qty], ['1.10.50', 6, 'solata', 6]);
  await ctx.assertClean(page);
});

test('Next is refused while plants do not fit; a created garden is stored', async () => {
  // A 1 × 1 m garden (one bed of 1 m²) with 10 tomatoes (0.36 m² each) tied to it.
  const draft = {
    version: '1.10.50', step: 6, timing: { startDate: '2026-03-10', environment: 'outdoor', createTasks: true },
    ground: { enabled: true, w: 1, l: 1 }, crops: [{ id: 'paradiznik', qty: 10, area: 'ground1', place: 'ground' }],
    plantingUi: { area: 'ground1' },
  };
  const page = await ctx.openPage('index.html', { storage: { brinel_guided_setup_draft_v172: draft } });
  page.on('dialog', (d) => d.accept());
  await page.click('#av171Action');
  await page.waitForSelector('#av171Root.open');
  await page.click('#av171NextButton');
  assert.equal((await page.textContent('#av171Head .gd-progress-text')).trim(), 'Korak 7 od 8');
  // floor(1.00 / 0.36) = 2 tomatoes fit.
  assert.match(await page.textContent('#av199IssueDock'), /Paradižnik ne ustreza v Zemeljska greda 1: izbrano 10, ocenjena zmogljivost 2\./);
  // A quantity that is no whole number 1…999 is refused while typing; the row keeps 10.
  await page.fill('#av192Qty_paradiznik', '12a');
  await page.waitForSelector('.gd-card[data-crop-id="paradiznik"] >> text=Vnesi celo število od 1 do 999.');
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('brinel_guided_setup_draft_v172'))).crops[0].qty, 10);
  await page.fill('#av192Qty_paradiznik', '10');
  await page.evaluate(() => document.activeElement.blur());
  await page.waitForSelector('.gd-card[data-crop-id="paradiznik"] .gd-err', { state: 'detached' });
  // The dock's suggestion: reduce to the 2 that fit.
  assert.match(await page.textContent('#av199IssueDock'), /V območju Zemeljska greda 1 zmanjša količino na 2 \(8 manj\)\./);
  await page.click('#av199IssueDock >> text=Uporabi predlog');
  await page.waitForSelector('#av199IssueDock.is-ok');
  assert.match(await page.textContent('#av197ActionFeedback'), /Količina za Paradižnik je na območju »Zemeljska greda 1« zmanjšana z 10 na 2\./);
  assert.equal(await page.inputValue('#av192Qty_paradiznik'), '2');
  await page.click('#av171NextButton');
  await page.waitForSelector('#av171CreateButton');
  await page.click('#av171CreateButton');
  await page.waitForSelector('#av171Root', { state: 'hidden' });
  const doc = JSON.parse(await settledStored(page));
  assert.deepEqual([Number(doc.groundW), Number(doc.groundL), doc.groundMode], [1, 1, 'none']);
  // The stored plan: `crops` the selection, `groundContent` every area's hand-set contents.
  assert.deepEqual(doc.crops, { paradiznik: 2 });
  assert.deepEqual(doc.groundContent.ground1, { paradiznik: 2 });
  assert.deepEqual(doc.designZones.map((z) => [z.id, z.type, z.label]), [['z1', 'grass', 'Vrt na zemlji'], ['z2', 'veg', 'Zemeljska greda 1']]);
  assert.deepEqual(doc.groundContent.z2, { paradiznik: 2 });
  // Tomato in March outdoors: sow 15 May, feed 31 March, harvest 15 July.
  assert.deepEqual(doc.reminders.map((r) => [r.date, r.text, r.source]), [
    ['2026-03-31', 'Preveri potrebo po dognojevanju: Paradižnik', 'guided-v188'],
    ['2026-05-15', 'Sej ali posadi: Paradižnik', 'guided-v188'],
    ['2026-07-15', 'Predviden začetek pobiranja: Paradižnik', 'guided-v188'],
  ]);
  const keys = await page.evaluate(() => ['brinel_guided_setup_draft_v172', 'brinel_guided_setup_draft_v171', 'brinel_guided_setup_intro_v172', 'brinel_guided_season_context_v188']
    .map((k) => localStorage.getItem(k)));
  assert.deepEqual(keys.slice(0, 3), [null, null, '1']);
  const context = JSON.parse(keys[3]);
  assert.deepEqual([context.version, context.isoWeek, context.crops[0].status], ['1.10.2', 11, 'soon']);
  // The zone labels follow the interface language.
  await page.click('#langSwitch [data-l="en"]');
  await page.waitForFunction(() => {
    const doc = JSON.parse(localStorage.getItem('vrtniPlaner_v1'));
    return doc.designZones[1].label === 'Ground bed 1';
  });
  assert.equal(JSON.parse(await settledStored(page)).designZones[0].label, 'Ground garden');
  await ctx.assertClean(page);
});

test('creating over a garden that holds something takes a restore point of it first', async () => {
  const draft = {
    version: '1.10.50', step: 7, timing: { startDate: '2026-03-10', environment: 'outdoor', createTasks: false },
    ground: { enabled: true, w: 2, l: 2 }, crops: [{ id: 'solata', qty: 4, area: 'ground1', place: 'ground' }],
  };
  const old = { groundW: '5', groundL: '6', groundMode: 'none', crops: { paradiznik: 3 } };
  const page = await ctx.openPage('index.html', { storage: { vrtniPlaner_v1: old, brinel_guided_setup_draft_v172: draft } });
  page.on('dialog', (d) => d.accept());
  // with a plan on screen the input column (and its button) sits in the planner's drawer
  await page.evaluate(async () => (await import('/js/core/actions.js')).runAction('av171Action'));
  await page.waitForSelector('#av171CreateButton');
  await page.click('#av171CreateButton');
  await page.waitForSelector('#av171Root', { state: 'hidden' });
  assert.deepEqual(JSON.parse(await settledStored(page)).crops, { solata: 4 });
  const points = JSON.parse(await page.evaluate(() => localStorage.getItem('brinel_restore_points_v170')));
  const before = points.find((p) => p.reason.startsWith('Pred vodeno postavitvijo'));
  assert.ok(before, JSON.stringify(points.map((p) => p.reason)));
  assert.deepEqual([before.garden.groundW, before.garden.crops], ['5', { paradiznik: 3 }]);
  await ctx.assertClean(page);
});

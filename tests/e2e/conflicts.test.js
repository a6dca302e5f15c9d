// Companion conflicts in the real page: the panel, the overlay and the area dialog of
// a confirmed pair; automatic separation and its cancel; a move of plants to another
// bed and its cancel; removing an area's only crop; growth over the edge kept off
// across a restart; a pending move accepted by the next edit.
//
// Catalogue spacings: tomato 45 × 80, potato 35 × 70 (they avoid each other; warning
// separation 120 cm), lettuce 25 × 25, carrot 4 × 22, pumpkin 125 × 175.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1024, height: 700 } });
const LS_KEY = 'vrtniPlaner_v1';
const SPATIAL = 'brinel_v1101_spatial_conflicts';
const WARN = 'brinel_v1100_warning_state';
const dialog = '#bedModal';

async function open(storage, page = null) {
  const p = page || await ctx.openPage(null, { storage });
  await p.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await p.waitForFunction(() => document.documentElement.dataset.ready === '1');
  await p.waitForSelector('#layoutOut .pv');
  return p;
}

const storedDoc = async (page) => JSON.parse(await settledStored(page, LS_KEY));
const stored = (page, key) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) || 'null'), key);

// tomato and potato 40 cm apart in a 200 × 100 bed, 48 cm apart in a 120 × 100 one
const PAIR_BEDS = {
  groundW: '0',
  beds: [{ kind: 'raised', w: 200, l: 100, h: 40 }, { kind: 'raised', w: 120, l: 100, h: 40 }],
  crops: { paradiznik: 0, krompir: 0 },
  placed: {
    bed0: [{ id: 'paradiznik', fx: 0.4, fy: 0.5 }, { id: 'krompir', fx: 0.6, fy: 0.5 }],
    bed1: [{ id: 'paradiznik', fx: 0.3, fy: 0.5 }, { id: 'krompir', fx: 0.7, fy: 0.5 }],
  },
};

test('a confirmed pair: panel, overlay and the area dialog with its actions or the too-small note', async () => {
  const page = await open({ [LS_KEY]: PAIR_BEDS });
  const panel = page.locator('#layoutOut .cf-panel');
  await panel.waitFor();
  assert.match(await panel.innerText(), /🔧 Neustrezna postavitev — popravki \(2\) · klikni gredo za podrobnosti/);
  assert.deepEqual(await page.locator('#layoutOut .cf-chip').evaluateAll((els) => els.map((e) => [e.dataset.key, e.innerText.replace(/\s+/g, ' ').trim()])),
    [['bed0', '⛔ Visoka greda 1 1'], ['bed1', '⛔ Visoka greda 2 1']]);
  // the overlay: a line and two rings between the closest plants, the pair as tooltip
  const pair = page.locator('#layoutOut .pv-area[data-key="bed0"] .cf-pair');
  assert.equal(await pair.locator('title').textContent(), 'Paradižnik ↔ Krompir — 40/120 cm');
  assert.equal(await pair.locator('.cf-ring').count(), 2);
  assert.equal(await page.locator('#layoutOut .pv-area[data-key="bed0"] .cf-badge text').textContent(), '1');

  await page.click('#layoutOut .cf-chip[data-key="bed0"]');
  const entry = page.locator(`${dialog} .cf-pairs[data-pairs="confirmed"] .cf-pair-entry`);
  await entry.waitFor();
  const text = await entry.innerText();
  assert.match(text, /Paradižnik ↔ Krompir — Konfliktna bližina/);
  assert.match(text, /približno 40 cm; priporočena ločitev za opozorilo je 120 cm\. Preblizu je 1 parov sadik\./);
  assert.deepEqual(await entry.locator('button').allInnerTexts(), [
    '↔ Samodejno razmakni', '✋ Premakni znotraj grede', '↪ Premakni Paradižnik', '↪ Premakni Krompir', '✓ Prezri ta par',
  ]);
  // the 120 cm bed needs 45 + 80 + 35 = 160 cm for the two bands
  await page.click(`${dialog} .modal-close`);
  await page.click('#layoutOut .cf-chip[data-key="bed1"]');
  await page.waitForSelector(`${dialog} [data-dialog-area="bed1"] .cf-impossible`);
  assert.equal(await page.locator(`${dialog} .cf-impossible`).innerText(),
    '⛔ Ta greda je premajhna za 120 cm razmika: potrebovala bi približno 160 cm po daljši stranici, meri pa 120 cm.');
  assert.equal(await page.locator(`${dialog} [data-action="av1101AutoSeparate"]`).count(), 0);
  // accepting the pair greys it and takes it off the panel
  await page.click(`${dialog} [data-action="av1101TogglePair"]`);
  await page.waitForSelector(`${dialog} .cf-pair-entry[data-accepted="true"]`);
  assert.match(await panel.innerText(), /\(1\)/);
  assert.deepEqual(Object.keys((await stored(page, SPATIAL)).ignoredPairs), ['bed1|krompir|paradiznik']);
  await ctx.assertClean(page);
});

test('automatic separation moves the pair apart; cancelling restores the exact positions', async () => {
  const page = await open({ [LS_KEY]: PAIR_BEDS });
  await page.click('#layoutOut .cf-chip[data-key="bed0"]');
  await page.click(`${dialog} [data-action="av1101AutoSeparate"]`);
  await page.waitForSelector(`${dialog} .cf-pending`);
  const status = await page.locator('#av1100Status').innerText();
  assert.match(status, /Vrsti sta razmaknjeni/);
  assert.match(status, /Premaknjeni sta bili samo konfliktni vrsti/);
  const moved = (await storedDoc(page)).placed.bed0;
  const d = Math.hypot((moved[0].fx - moved[1].fx) * 200, (moved[0].fy - moved[1].fy) * 100);
  assert.ok(d >= 119.5, `now ${d} cm apart`);
  assert.equal((await stored(page, SPATIAL)).pendingMove.kind, 'automatic');
  // the panel no longer counts the bed
  assert.equal(await page.locator('#layoutOut .cf-chip[data-key="bed0"]').count(), 0);
  // the open dialog and its report follow the language
  await page.evaluate(() => document.querySelector('#langSwitch [data-l="en"]').click());
  await page.waitForFunction(() => /The species were separated/.test(document.getElementById('av1100Status')?.innerText || ''));
  assert.match(await page.locator('#av1100Status').innerText(), /• Tomato: left side of the area/);
  assert.equal(await page.locator(`${dialog} [data-action="av1101CancelPending"]`).innerText(), '↩ Cancel move');
  await page.evaluate(() => document.querySelector('#langSwitch [data-l="si"]').click());

  await page.click(`${dialog} [data-action="av1101CancelPending"]`);
  await page.waitForFunction(() => /Premik je preklican/.test(document.getElementById('av1100Status')?.innerText || ''));
  assert.deepEqual((await storedDoc(page)).placed.bed0, PAIR_BEDS.placed.bed0);
  assert.equal((await stored(page, SPATIAL)).pendingMove, null);
  await ctx.assertClean(page);
});

test('moving 3 of 5 lettuces to another bed; cancelling restores both beds exactly', async () => {
  // 5 lettuces (0.0625 m² each) in a 50 × 50 bed are too dense: its card opens the editor
  const page = await open({
    [LS_KEY]: {
      groundW: '0',
      beds: [{ kind: 'raised', w: 50, l: 50, h: 40, content: { solata: 5 } }, { kind: 'raised', w: 120, l: 100, h: 40, content: { korenje: 4 } }],
      crops: { solata: 5, korenje: 4 },
    },
  });
  const before = await storedDoc(page);
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="bed0"]');
  await page.click(`${dialog} .cf-card[data-warning="density"] [data-action="av1100OpenEditor"]`);
  await page.fill('#av1100Qty', '3');
  await page.selectOption('#av1100Target', 'bed1');
  await page.click(`${dialog} [data-action="av1100Move"]`);
  await page.waitForSelector(`${dialog} [data-dialog-area="bed1"] .cf-pending`);
  assert.match(await page.locator('#av1100Status').innerText(), /Rastlina je premaknjena\. Obe območji sta ponovno izračunani\./);
  const after = await storedDoc(page);
  assert.deepEqual(after.placed.bed0.map((p) => p.id), ['solata', 'solata']);
  assert.deepEqual(after.placed.bed1.map((p) => p.id).sort(), ['korenje', 'korenje', 'korenje', 'korenje', 'solata', 'solata', 'solata']);
  assert.ok(after.placed.bed1.filter((p) => p.id === 'solata').every((p) => /^solata@move[0-9a-z]+-\d$/.test(p.slot)));

  await page.click(`${dialog} [data-action="av1101CancelPending"]`);
  await page.waitForSelector(`${dialog} [data-dialog-area="bed0"]`);
  const back = await storedDoc(page);
  const beds = (doc) => doc.beds.map((b) => ({ w: b.w, l: b.l, content: b.content, arr: b.arr ?? null }));
  assert.deepEqual(beds(back), beds(before));
  assert.deepEqual(back.placed ?? {}, before.placed ?? {});
  assert.deepEqual(back.crops, before.crops);
  await ctx.assertClean(page);
});

test('a quantity outside 0 … 999 changes nothing; removing the only crop leaves the area empty after a reload', async () => {
  const storage = {
    [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 50, l: 50, h: 40, content: { solata: 5 } }], crops: { solata: 0 } },
  };
  const page = await open(storage);
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="bed0"]');
  await page.click(`${dialog} .cf-card[data-warning="density"] [data-action="av1100OpenEditor"]`);
  for (const bad of ['1000', '-1', 'pet']) {
    await page.fill('#av1100Qty', bad);
    await page.click(`${dialog} [data-action="av1100ApplyQty"]`);
    await page.waitForFunction(() => document.getElementById('av1100Status')?.innerText === 'Količina mora biti med 0 in 999.');
  }
  assert.deepEqual((await storedDoc(page)).beds[0].content, { solata: 5 });
  await page.click(`${dialog} [data-action="av1100Remove"]`);
  await page.waitForFunction(() => document.getElementById('av1100Status')?.innerText === 'Rastlina je odstranjena.');
  assert.deepEqual((await storedDoc(page)).placed.bed0, []);
  await open(null, page);
  assert.equal(await page.locator('#layoutOut .pv-area[data-key="bed0"] .pv-plant').count(), 0);
  assert.deepEqual((await storedDoc(page)).placed.bed0, []);
  await ctx.assertClean(page);
});

test('growth over the edge from the season context, switched off, stays off across a restart', async () => {
  // two pumpkins in 1 m²: 0.55 m² each over the edge
  const page = await open({
    [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 100, l: 100, h: 40, content: { buca: 2 } }], crops: { buca: 2 } },
    brinel_guided_season_context_v188: { crops: [{ id: 'buca', externalSpread: true, area: 'raised0' }] },
  });
  assert.deepEqual((await stored(page, WARN)).external, { 'bed0|buca': true });
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="bed0"]');
  assert.equal(await page.locator(`${dialog} [data-fig="required"] b`).innerText(), '1.10 m²');
  await page.click(`${dialog} .cf-card[data-warning="density"] [data-action="av1100OpenEditor"]`);
  await page.click(`${dialog} [data-action="av1100External"]`);
  await page.waitForFunction(() => /Ponovno se upošteva celotna/.test(document.getElementById('av1100Status')?.innerText || ''));
  assert.deepEqual((await stored(page, WARN)).external, { 'bed0|buca': false });
  await open(null, page);
  assert.deepEqual((await stored(page, WARN)).external, { 'bed0|buca': false });
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="bed0"]');
  // 2 × 125 × 175 cm
  assert.equal(await page.locator(`${dialog} [data-fig="required"] b`).innerText(), '4.38 m²');
  await ctx.assertClean(page);
});

test('a pending move is accepted by the next edit of the garden', async () => {
  const page = await open({ [LS_KEY]: PAIR_BEDS });
  await page.click('#layoutOut .cf-chip[data-key="bed0"]');
  await page.click(`${dialog} [data-action="av1101AutoSeparate"]`);
  await page.waitForSelector(`${dialog} .cf-pending`);
  const separated = (await storedDoc(page)).placed.bed0;
  await page.click(`${dialog} .modal-close`);
  // another edit: the remembered positions reset
  await page.click('#layoutOut [data-action="resetPositions"]');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).pendingMove === null, SPATIAL);
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="bed0"]');
  await page.waitForSelector(`${dialog} [data-dialog-area="bed0"]`);
  assert.equal(await page.locator(`${dialog} .cf-pending`).count(), 0);
  assert.deepEqual((await storedDoc(page)).placed.bed0, separated);
  await ctx.assertClean(page);
});

test('manual separation: the banner while editing, finish leaves a pending move; a correction is undone by Ctrl+Z', async () => {
  const page = await open({ [LS_KEY]: PAIR_BEDS });
  await page.click('#layoutOut .cf-chip[data-key="bed0"]');
  await page.click(`${dialog} [data-action="av1101StartManual"]`);
  const banner = page.locator('#layoutOut .cf-banner');
  await banner.waitFor();
  assert.match(await banner.innerText(), /✋ Urejate: Visoka greda 1 — Paradižnik in Krompir\./);
  assert.equal((await stored(page, SPATIAL)).editing.key, 'bed0');
  await page.click('#layoutOut [data-action="av1101FinishManual"]');
  await page.waitForSelector(`${dialog} .cf-pending`);
  assert.match(await page.locator('#av1100Status').innerText(), /Na območju je še 1 rdečih prostorskih konfliktov\./);
  assert.equal(await banner.count(), 0);
  assert.equal((await stored(page, SPATIAL)).pendingMove.kind, 'manual');
  await page.click(`${dialog} [data-action="av1101CommitPending"]`);
  await page.waitForFunction(() => document.getElementById('av1100Status')?.innerText === 'Nova razporeditev je potrjena.');

  // a correction is one step of the planner's history
  await page.click(`${dialog} [data-action="av1101MoveOther"][data-crop="krompir"]`);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'av1100Target');
  await page.selectOption('#av1100Crop', 'krompir');
  await page.click(`${dialog} [data-action="av1100Remove"]`);
  await page.waitForFunction(() => document.getElementById('av1100Status')?.innerText === 'Rastlina je odstranjena.');
  assert.deepEqual((await storedDoc(page)).beds[0].content, { paradiznik: 1 });
  await page.click(`${dialog} .modal-close`);
  await page.keyboard.press('Control+z');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).placed?.bed0?.length === 2, LS_KEY);
  await ctx.assertClean(page);
});

test('accepting a density warning keeps its card with the badge; new dimensions clear it', async () => {
  const page = await open({
    [LS_KEY]: { groundW: '0', beds: [{ kind: 'raised', w: 50, l: 50, h: 40, content: { solata: 5 } }], crops: { solata: 5 } },
  });
  await page.click('#layoutOut [data-action="showBedInfo"][data-key="bed0"]');
  const card = page.locator(`${dialog} .cf-card[data-warning="density"]`);
  // 5 × 0.0625 = 0.3125 m² in 0.25 m²: 0.06 over, 25 %, room for 4
  assert.match(await card.innerText(), /⚠️ Priporočena zasedenost presega prostor za 0\.06 m²\./);
  assert.match(await card.innerText(), /To je 25% nad priporočeno zmogljivostjo\.\s+Priporočena zmogljivost je približno 4 rastlin; izbrano je 5 \(1 preveč\)\./);
  await card.locator('[data-action="av1100ToggleIgnore"]').click();
  await page.waitForSelector(`${dialog} .cf-card[data-warning="density"][data-accepted="true"]`);
  assert.match(await card.innerText(), /^✓ .*Sprejeto opozorilo/);
  assert.deepEqual(Object.keys((await stored(page, WARN)).ignored), ['bed0|density']);
  await card.locator('[data-action="av1100ToggleIgnore"]').click();
  await page.waitForSelector(`${dialog} .cf-card[data-warning="density"][data-accepted="false"]`);
  assert.match(await card.innerText(), /^⚠️/);

  await card.locator('[data-action="av1100OpenEditor"]').click();
  await page.click(`${dialog} .cf-dims summary`);
  await page.fill('#av1100Dim-w', '100');
  await page.fill('#av1100Dim-l', '100');
  await page.click(`${dialog} [data-action="av1100ApplyDimensions"]`);
  await page.waitForFunction(() => document.querySelector('#bedModal .cf-all-good'));
  assert.equal(await page.locator(`${dialog} .cf-all-good`).innerText(), '✅ Na tem območju ni nerešenih opozoril.');
  const bed = (await storedDoc(page)).beds[0];
  assert.deepEqual([bed.w, bed.l, bed.h], [100, 100, 40]);
  await ctx.assertClean(page);
});

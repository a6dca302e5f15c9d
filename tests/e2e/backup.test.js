// Restore points, backups, the status check and gardens as a new user meets them:
// export, Ctrl+Shift+S, import with its preflight, reset then restore, a garden
// round trip, and a full store.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { withBrowser, settledStored } from './fixture.js';

const ctx = withBrowser();
const LS_KEY = 'vrtniPlaner_v1';
const ADV_KEY = 'brinel_advanced_v130';
const POINTS_KEY = 'brinel_restore_points_v170';
const PROFILES_KEY = 'brinel_profiles_v130';

const GARDEN = {
  version: '1.10.50', lang: 'en', groundW: '6', groundL: '4', groundMode: 'whole',
  beds: [{ key: 'bed1', w: '120', l: '200' }], pots: [{ shape: 'round', c: 3 }], crops: { paradiznik: 0, solata: 6 },
};

async function open(storage, { context } = {}) {
  const page = await ctx.openPage(null, { ...(storage ? { storage } : {}), ...(context ? { context } : {}) });
  await page.goto(new URL('index.html', ctx.baseUrl).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

const stored = (page, key) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) || 'null'), key);
const toasts = (page) => page.$$eval('#toastHost .toast', (els) => els.map((e) => e.textContent));
const ready = (page) => page.waitForFunction(() => document.documentElement.dataset.ready === '1');

test('export downloads the backup file; Ctrl+Shift+S stores a manual point shown in the restore list', async () => {
  const page = await open({ [LS_KEY]: GARDEN, brinel_ui_language: 'en' });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#avBackupExport')]);
  assert.match(download.suggestedFilename(), /^brinel-v1\.10\.50-\d{8}-\d{6}\.json$/);
  const backup = JSON.parse(await readFile(await download.path(), 'utf8'));
  assert.deepEqual([backup.format, backup.schema, backup.schemaVersion, backup.meta.source], ['BrinelBackup', 'brinel-backup', '1.10.50', 'Brinel Pro Stable Release']);
  assert.equal(backup.garden.groundW, '6');
  assert.equal(backup.meta.restorePoints, 1); // the manual point taken before the export
  assert.ok((await toasts(page)).includes('Export is ready.'));

  await page.keyboard.press('Control+Shift+S');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k) || '[]').length === 2, POINTS_KEY);
  await page.keyboard.press('Control+Shift+R');
  await page.waitForSelector('#av170Modal.open .av170-point');
  const rows = await page.$$eval('.av170-point', (els) => els.map((e) => e.textContent.replace(/\s+/g, ' ')));
  assert.equal(rows.length, 2);
  assert.match(rows[0], /Manual point/);
  assert.match(rows[0], /Full local copy/);
  // 2D, obj., beds, pots, crops
  assert.match(rows[0], /0 2D 0 obj\. 1 beds 3 pots 2 crops/);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#av170Modal', { state: 'hidden' });
  await ctx.assertClean(page);
});

test('import: preflight of a bare plan document, then the garden is replaced and a point kept', async () => {
  const page = await open({ [LS_KEY]: GARDEN, brinel_ui_language: 'en' });
  const bare = { ...GARDEN, groundW: '11', datum: '2026-05-01', beds: [] };
  await page.setInputFiles('#avBackupImport input[type=file]', { name: 'old.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(bare)) });
  await page.waitForSelector('#av170Modal.open .av170-import');
  const text = (await page.textContent('#av170Modal')).replace(/\s+/g, ' ');
  assert.match(text, /old\.json/);
  assert.match(text, /Created 2026-05-01/);
  assert.match(text, /0 2D zones 0 objects 0 beds 3 pots 2 crops/);
  await Promise.all([page.waitForEvent('load'), page.click('#av170ApplyImport')]);
  await ready(page);
  assert.equal((await stored(page, LS_KEY)).groundW, '11');
  const points = await stored(page, POINTS_KEY);
  assert.equal(points[0].reason, 'Before import');
  assert.equal(points[0].garden.groundW, '6');

  // files that are not backups change nothing
  for (const body of ['[1,2]', '42', 'not json']) {
    await page.setInputFiles('#avBackupImport input[type=file]', { name: 'bad.json', mimeType: 'application/json', buffer: Buffer.from(body) });
    await page.waitForFunction((n) => document.querySelectorAll('#toastHost .toast.err').length >= n, ['[1,2]', '42', 'not json'].indexOf(body) + 1);
  }
  assert.ok((await toasts(page)).includes('The file is not a valid Brinel backup.'));
  assert.equal((await stored(page, LS_KEY)).groundW, '11');
  await ctx.assertClean(page);
});

test('a confirmed reset can be undone from its "Before clearing" point', async () => {
  const page = await open({ [LS_KEY]: GARDEN, [ADV_KEY]: { diagnostics: [{ id: 'diag-1', cropId: 'tomato', symptom: 'wet' }] }, brinel_ui_language: 'en' });
  page.on('dialog', (d) => d.accept());
  await Promise.all([page.waitForEvent('load'), page.click('#clearSavedBtn')]);
  await ready(page);
  const plan = await settledStored(page);
  assert.notEqual(plan && JSON.parse(plan).groundW, '6');
  const points = await stored(page, POINTS_KEY);
  assert.equal(points[0].reason, 'Before clearing');
  await page.click('#av170Restore');
  await page.waitForSelector('#av170Modal.open .av170-point');
  await Promise.all([page.waitForEvent('load'), page.click('.av170-point:first-child [data-rp="restore"]')]);
  await ready(page);
  assert.equal((await stored(page, LS_KEY)).groundW, '6');
  assert.equal((await stored(page, ADV_KEY)).diagnostics[0].id, 'diag-1');
  assert.equal((await stored(page, POINTS_KEY))[0].reason, 'Before restore');
  await ctx.assertClean(page);
});

test('gardens: a new garden opens empty, and the first one comes back whole', async () => {
  const page = await open({ [LS_KEY]: GARDEN, brinel_ui_language: 'en' });
  assert.equal((await stored(page, PROFILES_KEY)).activeId, 'main');
  page.on('dialog', (d) => d.accept());
  await page.click('#tab-pro');
  await page.click('[data-pro="section"][data-id="gardens"]');
  await page.fill('#avGardenName', 'Weekend house');
  await page.click('#avNewProfile');
  await page.waitForSelector('.pro-card:nth-child(2)');
  const second = await page.getAttribute('.pro-card:nth-child(2)', 'data-profile');
  await Promise.all([page.waitForEvent('load'), page.click(`.pro-card[data-profile="${second}"] [data-pro="switch"]`)]);
  await ready(page);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), LS_KEY), null);
  const profiles = await stored(page, PROFILES_KEY);
  assert.equal(profiles.activeId, second);
  assert.equal(profiles.profiles[0].base.groundW, '6');

  // the new garden's advanced store starts with its defaults: the first section
  await page.click('#tab-pro');
  await page.click('[data-pro="section"][data-id="gardens"]');
  await Promise.all([page.waitForEvent('load'), page.click('.pro-card[data-profile="main"] [data-pro="switch"]')]);
  await ready(page);
  assert.equal((await stored(page, LS_KEY)).groundW, '6');
  assert.equal((await stored(page, PROFILES_KEY)).profiles[0].base, null);
  await ctx.assertClean(page);
});

test('a full store: the manual point is refused with the storage-full text and the plan stays', async () => {
  const page = await open({ [LS_KEY]: GARDEN, brinel_ui_language: 'en' });
  await page.evaluate(() => {
    let chunk = 'f'.repeat(1 << 20);
    for (let i = 0; chunk.length > 0; i += 1) {
      try {
        localStorage.setItem(`filler${i}`, chunk);
      } catch {
        chunk = chunk.slice(0, chunk.length >> 1);
        i -= 1;
      }
    }
  });
  await page.keyboard.press('Control+Shift+S');
  await page.waitForFunction(() => [...document.querySelectorAll('#toastHost .toast.warn')].some((t) => /restore point could not be stored/.test(t.textContent)));
  assert.ok((await toasts(page)).some((t) => /restore point could not be stored\. Export a backup as a file\. Not saved — the data storage is full/.test(t)));
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), POINTS_KEY), null);
  assert.equal((await stored(page, LS_KEY)).groundW, '6');
  // a reset now stops and offers the export instead of clearing without a copy
  let asked = 0;
  page.on('dialog', (d) => { asked += 1; d.accept(); });
  await page.click('#clearSavedBtn');
  await page.waitForSelector('#av170Modal.open .av170-safety');
  assert.equal(asked, 0);
  assert.equal((await stored(page, LS_KEY)).groundW, '6');
  // once the backup file is made, the clear asks its question and goes on
  const [download] = await Promise.all([page.waitForEvent('download'), page.waitForEvent('load'), page.click('#av170ExportContinue')]);
  assert.equal(JSON.parse(await readFile(await download.path(), 'utf8')).garden.groundW, '6');
  assert.equal(asked, 1);
  await ready(page);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), LS_KEY), null);
  await ctx.assertClean(page);
});

// a 1 × 1 PNG
const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';

test('Pro tab: a diagnosis shows its advice, growth heights never go below 0, only safe photos are shown', async () => {
  const page = await open({
    [LS_KEY]: GARDEN,
    [ADV_KEY]: { diagnostics: [{ id: 'diag-a', date: '2026-06-01', cropId: 'solata', symptom: 'spots', soil: 'moist', note: '<b>x</b>', photo: 'javascript:alert(1)' },
      { id: 'diag-b', date: '2026-06-02', cropId: 'solata', symptom: 'holes', soil: 'dry', note: '', photo: PNG }] },
    brinel_ui_language: 'en',
  });
  await page.click('#tab-pro');
  await page.waitForSelector('[data-diag="diag-a"]');
  assert.equal(await page.$$eval('[data-diag="diag-a"] img', (els) => els.length), 0);
  assert.equal(await page.textContent('[data-diag="diag-a"] .pro-note'), '<b>x</b>');
  await page.click('[data-diag="diag-b"] .pro-thumb');
  await page.waitForSelector('.lightbox img');
  await page.click('.lightbox');
  await page.waitForSelector('.lightbox', { state: 'detached' });

  // a 4000 × 3000 photo is kept as a 900 × 675 JPEG
  const big = await page.evaluate(() => {
    const c = document.createElement('canvas');
    c.width = 4000;
    c.height = 3000;
    c.getContext('2d').fillRect(0, 0, 10, 10);
    return c.toDataURL('image/png').split(',')[1];
  });
  await page.setInputFiles('#avDiagPhoto', { name: 'leaf.png', mimeType: 'image/png', buffer: Buffer.from(big, 'base64') });
  await page.waitForSelector('.pro-form .pro-thumb img');
  await page.selectOption('#avDiagCrop', 'paradiznik');
  await page.selectOption('#avDiagSymptom', 'yellow');
  await page.selectOption('#avDiagSoil', 'wet');
  await page.click('#avAddDiagnostic');
  await page.waitForFunction((k) => JSON.parse(localStorage.getItem(k)).diagnostics.length === 3, ADV_KEY);
  const first = (await stored(page, ADV_KEY)).diagnostics[0];
  assert.deepEqual([first.cropId, first.symptom, first.soil], ['paradiznik', 'yellow', 'wet']);
  assert.match(first.id, /^diag-[0-9a-z]+-[0-9a-z]{5}$/);
  assert.match(first.photo, /^data:image\/jpeg;base64,/);
  assert.deepEqual(await page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    return [img.naturalWidth, img.naturalHeight];
  }, first.photo), [900, 675]);
  assert.match(await page.textContent('.pro-list .pro-item:first-child .pro-cause'), /^Too much water, poor root aeration or root stress\.$/);

  await page.click('[data-pro="section"][data-id="growth"]');
  await page.fill('#avGrowthHeight', '-3');
  await page.fill('#avGrowthStage', ' flowering ');
  await page.click('#avAddGrowth');
  await page.waitForFunction((k) => (JSON.parse(localStorage.getItem(k)).growth || []).length === 1, ADV_KEY);
  const g = (await stored(page, ADV_KEY)).growth[0];
  assert.deepEqual([g.height, g.stage], [0, 'flowering']);
  assert.equal((await stored(page, ADV_KEY)).ui.proSection, 'growth');
  await ctx.assertClean(page);
});

test('the printable report copies the drawn views without controls or scripts', async () => {
  const page = await open({ [LS_KEY]: GARDEN, brinel_ui_language: 'en' });
  await page.evaluate(() => {
    window.print = () => {};
  });
  await page.click('#avReportBtn');
  const doc = await page.waitForFunction(() => document.querySelector('iframe.print-frame')?.srcdoc || null).then((h) => h.jsonValue());
  assert.match(doc, /<title>Brinel Pro — My garden<\/title>/);
  assert.match(doc, /Plan, calendar, water, quantities, rotation and tasks/);
  for (const heading of ['🗺️', '✅ Today in the garden', '📅', '💧', '📦', '🔄 Crop rotation']) assert.ok(doc.includes(heading), heading);
  assert.doesNotMatch(doc, /<(script|button|input|select|textarea|iframe)\b/i);
  assert.doesNotMatch(doc, /\son[a-z]+=/i);
  await ctx.assertClean(page);
});

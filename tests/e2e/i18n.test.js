import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';

const ctx = withBrowser();

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage } : {});
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

const tabLabels = (page) => page.$$eval('.tabs [role=tab]', (els) => els.map((e) => e.textContent));

test('switching to Materni relabels everything at once, added tabs and buttons included', async () => {
  const page = await open();
  // features add tabs and a toolbar button in an arbitrary order
  await page.evaluate(async () => {
    const { registerTab } = await import('/js/core/tabs.js');
    const { registerToolbarButton } = await import('/js/core/toolbar.js');
    const { registerMessages } = await import('/js/core/i18n.js');
    registerMessages('probe', { si: { backup: 'Varnostna kopija' }, en: { backup: 'Backup' }, mat: { backup: 'Sigurnosna kopija' }, sq: { backup: 'Kopje rezervë' } });
    for (const id of ['twin', 'today', 'pro', 'needs', 'succession', 'smart', 'irrigation', 'rotation']) registerTab(id);
    registerToolbarButton('backup', { id: 'avBackupExport', icon: '🧰', label: 'backup', ns: 'probe' });
  });
  assert.deepEqual(await page.$$eval('.tabs [role=tab]', (els) => els.map((e) => e.dataset.t)), [
    'layout', 'design', 'calendar', 'water', 'fert', 'qty', 'care', 'diary', 'guide', 'res',
    'today', 'succession', 'rotation', 'irrigation', 'pro', 'smart', 'needs', 'twin',
  ]);
  assert.deepEqual(await page.$$eval('.toolbar > [data-slot]', (els) => els.map((e) => e.dataset.slot)), [
    'backup', 'importBackup', 'report', 'print', 'export', 'restore', 'health', 'clearSaved', 'update', 'savedTag',
  ]);
  assert.equal(await page.getAttribute('#panel-today', 'role'), 'tabpanel');
  assert.equal(await page.$eval('#panel-twin > div', (d) => d.id), 'fxTwinOut');

  // the switch and the relabel happen in one step, without waiting
  const seen = await page.evaluate(() => {
    document.querySelector('#langSwitch [data-l="mat"]').click();
    return {
      lang: document.documentElement.lang,
      tabs: [...document.querySelectorAll('.tabs [role=tab]')].map((e) => e.textContent),
      backup: document.getElementById('avBackupExport').textContent,
      print: document.getElementById('printBtn').textContent,
      search: document.getElementById('cropSearch').placeholder,
      months: null,
    };
  });
  assert.equal(seen.lang, 'hr');
  assert.deepEqual(seen.tabs.slice(0, 3), ['🌱 Sadnja i njega', '🗺️ Plan vrta', '📅 Kalendar']);
  assert.deepEqual(seen.tabs.slice(10, 12), ['✅ Danas', '🔁 Uzastopne sjetve']);
  assert.equal(seen.backup, '🧰 Sigurnosna kopija');
  assert.equal(seen.print, '🖨️ Ispis / PDF');
  assert.equal(seen.search, '🔍 Pretraga…');
  assert.equal(await page.textContent('#panel-calendar .empty'), 'Još nema plana.');
  assert.equal(await page.getAttribute('#langSwitch [data-l="mat"]', 'class'), 'active');
  assert.equal(await page.evaluate(() => localStorage.getItem('brinel_ui_language')), 'mat');
  assert.deepEqual((await page.evaluate(async () => (await import('/js/core/i18n.js')).MONTHS)).slice(0, 3), ['Sij', 'Velj', 'Ožu']);
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('vrtniPlaner_v1'))).lang, 'mat');

  await page.click('#langSwitch [data-l="sq"]');
  assert.equal(await page.getAttribute('html', 'lang'), 'sq');
  assert.equal((await tabLabels(page))[17], '🪞 Binjaku dixhital');
  await page.click('#langSwitch [data-l="si"]');
  assert.equal(await page.getAttribute('html', 'lang'), 'sl');
  assert.equal((await tabLabels(page))[0], '🌱 Sajenje in oskrba');
  assert.equal(await page.textContent('#avBackupExport'), '🧰 Varnostna kopija');
  await ctx.assertClean(page);
});

test('after a restart the chosen language wins over the one stored with the garden', async () => {
  const page = await open({ brinel_ui_language: 'en', vrtniPlaner_v1: { lang: 'sq', groundW: '2' } });
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.equal((await tabLabels(page))[0], '🌱 Planting & care');
  assert.equal(await page.textContent('.foot'), 'Brinel · a rough guide. Adapt to local conditions and weather. The plan is saved automatically in this browser.');
  assert.equal(await page.getAttribute('#langSwitch [data-l="en"]', 'aria-pressed'), 'true');
  const page2 = await open({ brinel_ui_language: 'de' });
  assert.equal(await page2.getAttribute('html', 'lang'), 'sl');
  const ignored = await page2.evaluate(async () => (await import('/js/core/i18n-page.js')).setLang('de'));
  assert.equal(ignored, false);
  assert.equal(await page2.evaluate(() => localStorage.getItem('brinel_ui_language')), 'si', 'the start remembers a supported code only');
  await ctx.assertClean(page);
  await ctx.assertClean(page2);
});

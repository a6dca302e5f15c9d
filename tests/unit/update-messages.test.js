import { test } from 'node:test';
import assert from 'node:assert/strict';
import { featureText } from '../../app/js/core/i18n.js';
import {
  DESKTOP_MESSAGES, WEB_MESSAGES, PROMPT_MESSAGES, DESKTOP_NS, WEB_NS, PROMPT_NS, desktopText, webText,
} from '../../app/js/update/messages.js';

const TABLES = { desktop: DESKTOP_MESSAGES, web: WEB_MESSAGES, prompt: PROMPT_MESSAGES };

test('the quoted texts are used as they stand', () => {
  const quoted = {
    desktop: {
      si: {
        check: '🔄 Preveri posodobitve', checking: 'Preverjam posodobitve …', current: 'Aplikacija je posodobljena.',
        currentDetail: 'Uporabljaš najnovejšo namizno različico v{version}.', available: 'Na voljo je nova namizna različica',
        availableDetail: 'Različica v{version} je pripravljena za varen prenos in namestitev.', activate: 'Prenesi in namesti',
        later: 'Pozneje', offline: 'Posodobitve trenutno ni mogoče preveriti.', offlineDetail: 'Preveri internetno povezavo in poskusi znova.',
        downloading: 'Prenašam posodobitev …', installing: 'Nameščam posodobitev …', error: 'Posodobitev ni uspela.', version: 'Različica',
      },
      en: {
        check: '🔄 Check for updates', checking: 'Checking for updates …', current: 'The app is up to date.',
        currentDetail: 'You are using the latest desktop version v{version}.', available: 'A new desktop version is available',
        availableDetail: 'Version v{version} is ready for secure download and installation.', activate: 'Download and install',
        later: 'Later', offline: 'The update cannot be checked right now.', offlineDetail: 'Check your internet connection and try again.',
        downloading: 'Downloading update …', installing: 'Installing update …', error: 'The update failed.', version: 'Version',
      },
    },
    web: {
      si: {
        check: '🔄 Preveri posodobitve', currentDetail: 'Uporabljaš najnovejšo različico v{version}.', available: 'Na voljo je nova različica',
        availableDetail: 'Različica v{version} je pripravljena. Posodobitev se bo prenesla in aktivirala po tvoji potrditvi.',
        activate: 'Posodobi zdaj', preparing: 'Pripravljam posodobitev …', reload: 'Osveži aplikacijo', later: 'Pozneje',
      },
      en: {
        check: '🔄 Check for updates', currentDetail: 'You are using the latest version v{version}.', available: 'A new version is available',
        availableDetail: 'Version v{version} is ready. It will be downloaded and activated after your confirmation.',
        activate: 'Update now', preparing: 'Preparing the update …', reload: 'Reload app', later: 'Later',
      },
    },
    prompt: {
      si: { title: 'Na voljo je posodobitev', body: 'Nova različica je pripravljena. Osveži aplikacijo, ko želiš preklopiti nanjo.', reload: 'Osveži zdaj' },
      en: { title: 'Update available', body: 'A new version is ready. Reload when you want to switch to it.', reload: 'Reload now' },
    },
  };
  for (const [name, langs] of Object.entries(quoted)) {
    for (const [lang, keys] of Object.entries(langs)) {
      for (const [key, text] of Object.entries(keys)) assert.equal(TABLES[name][lang][key], text, `${name}.${lang}.${key}`);
    }
  }
});

test('a language without a table falls back to English', () => {
  assert.equal(desktopText.tf('availableDetail', { version: '1.10.51' }, 'de'), 'Version v1.10.51 is ready for secure download and installation.');
  assert.equal(webText.t('reload', 'xx'), 'Reload app');
  assert.equal(featureText(PROMPT_NS, 'title', 'xx'), 'Update available');
  assert.equal(featureText(DESKTOP_NS, 'check', 'sq'), '🔄 Kontrollo për përditësime');
  assert.equal(featureText(WEB_NS, 'check', 'mat'), '🔄 Provjeri ažuriranja');
});

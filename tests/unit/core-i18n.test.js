import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  T, DT, t, dt, tf, fill, registerMessages, featureText, missingKeys,
  monthNames, hasLanguageTable,
} from '../../app/js/core/i18n.js';
import { setCurrentLang, LANG, htmlLang, dateLocale } from '../../app/js/core/lang.js';
import { setStorageBackend } from '../../app/js/core/store.js';
import { readUiLanguage, rememberUiLanguage } from '../../app/js/core/ui-language.js';

test('month names of every language', () => {
  for (const lang of ['si', 'en', 'mat', 'sq']) assert.equal(monthNames(lang).length, 12);
  assert.deepEqual(monthNames('mat'), ['Sij', 'Velj', 'Ožu', 'Tra', 'Svi', 'Lip', 'Srp', 'Kol', 'Ruj', 'Lis', 'Stu', 'Pro']);
  assert.deepEqual(monthNames('sq').slice(-3), ['Tet', 'Nën', 'Dhj']);
});

test('lookups fall back T[lang] → DT[lang] → T.si → DT.si → key', () => {
  T.si.only_si_t = 'samo T';
  DT.si.only_si_dt = 'samo DT';
  DT.en.only_en_dt = 'DT only';
  try {
    setCurrentLang('en');
    assert.equal(LANG, 'en');
    assert.equal(t('tab_care'), '📋 Care');
    assert.equal(t('tab_design'), '🗺️ Garden plan'); // DT key through t
    assert.equal(t('only_si_t'), 'samo T');
    assert.equal(t('only_si_dt'), 'samo DT');
    assert.equal(t('only_en_dt'), 'DT only');
    assert.equal(t('no_such_key'), 'no_such_key');
    assert.equal(dt('tab_care'), 'tab_care'); // dt does not read T
    assert.equal(dt('foot_privacy'), 'Privacy policy');
    assert.equal(t('tab_care', 'mat'), '📋 Njega');
  } finally {
    delete T.si.only_si_t;
    delete DT.si.only_si_dt;
    delete DT.en.only_en_dt;
    setCurrentLang('si');
  }
});

test('placeholders: every given name is filled, unknown ones stay as written', () => {
  assert.equal(fill('{a} + {a} = {b}; {c}', { a: 1, b: 2 }), '1 + 1 = 2; {c}');
  assert.equal(fill('x{n}y', { n: null }), 'xy');
  assert.equal(fill('{n}', { n: '$& {n}' }), '$& {n}'); // no pattern expansion, no re-fill
  T.si.tf_probe = 'Tloris {w}×{l} m';
  try {
    assert.equal(tf('tf_probe', { w: 4, l: 5 }), 'Tloris 4×5 m');
  } finally {
    delete T.si.tf_probe;
  }
});

test('feature tables fall back to their own fallback language, then the key', () => {
  const m = registerMessages('probe', {
    si: { hello: 'Živijo', only_si: 'samo si' },
    en: { hello: 'Hello', only_en: 'only en' },
    sq: { hello: 'Përshëndetje', n: '{n} bimë' },
  });
  const e = registerMessages('probe-en', { si: { hi: 'Živ' }, en: { hi: 'Hi' } }, { fallback: 'en' });
  const cases = [
    [m, 'hello', 'sq', 'Përshëndetje'],
    [m, 'hello', 'mat', 'Živijo'], // no mat table → Slovenian
    [m, 'only_si', 'en', 'samo si'], // missing in en → fallback table
    [m, 'only_en', 'en', 'only en'],
    [m, 'nothing', 'en', 'nothing'],
    [e, 'hi', 'mat', 'Hi'], // English fallback
    [e, 'hi', 'si', 'Živ'],
  ];
  for (const [tr, key, lang, want] of cases) assert.equal(tr.t(key, lang), want, `${tr.feature} ${key} ${lang}`);
  assert.equal(m.tf('n', { n: 3 }, 'sq'), '3 bimë');
  assert.equal(featureText('probe', 'hello', 'en'), 'Hello');
  assert.equal(featureText('unknown-ns', 'hello', 'en'), 'hello');
  assert.equal(featureText(undefined, 'tab_res', 'en'), '🔗 Resources');
  assert.deepEqual(missingKeys({ si: { a: 1, b: 1 }, en: { a: 1, c: 1 } }, 'si', ['si', 'en']), [
    { lang: 'en', key: 'b', problem: 'missing' },
    { lang: 'en', key: 'c', problem: 'extra' },
  ]);
});

test('the stored preference: only supported codes, store failures give the fallback', () => {
  const map = new Map();
  const ok = { getItem: (k) => (map.has(k) ? map.get(k) : null), setItem: (k, v) => map.set(k, String(v)), removeItem: (k) => map.delete(k) };
  setStorageBackend(ok);
  assert.equal(readUiLanguage(), 'si');
  assert.equal(readUiLanguage('sq'), 'sq');
  assert.equal(rememberUiLanguage('de'), false);
  assert.equal(map.has('brinel_ui_language'), false);
  assert.equal(rememberUiLanguage('mat'), true);
  assert.equal(readUiLanguage(), 'mat');
  map.set('brinel_ui_language', 'xx');
  assert.equal(readUiLanguage('en'), 'en');
  const broken = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); }, removeItem() {} };
  setStorageBackend(broken);
  assert.equal(readUiLanguage(), 'si');
  assert.equal(rememberUiLanguage('en'), false);
  setStorageBackend(null);
  assert.equal(hasLanguageTable('mat'), true);
  assert.equal(hasLanguageTable('de'), false);
  assert.deepEqual(['si', 'en', 'mat', 'sq'].map((l) => [htmlLang(l), dateLocale(l)]), [
    ['sl', 'sl-SI'], ['en', 'en-GB'], ['hr', 'hr-HR'], ['sq', 'sq-AL'],
  ]);
});

test('the clear question and the prepare messages are asked in the interface language; Slovenian keeps its wording', async () => {
  const { coreText } = await import('../../app/js/core/i18n.js');
  const cases = [
    ['si', 'clear_question', 'Pobrišem shranjeni načrt iz brskalnika in ponastavim na privzeto?'],
    ['si', 'need_plant', 'Izberi vsaj eno rastlino.'],
    ['si', 'need_area', 'Vnesi vsaj eno površino (zemljo, gredo, lonec ali območje v Načrtu z vklopljeno možnostjo »combine«).'],
    ['en', 'clear_question', 'Delete the saved plan from this browser and reset to the defaults?'],
    ['en', 'need_plant', 'Choose at least one plant.'],
    ['mat', 'need_plant', 'Odaberi barem jednu biljku.'],
    ['sq', 'need_plant', 'Zgjidh të paktën një bimë.'],
    ['de', 'need_plant', 'Izberi vsaj eno rastlino.'],
  ];
  for (const [lang, key, text] of cases) assert.equal(coreText.t(key, lang), text, `${lang}.${key}`);
});

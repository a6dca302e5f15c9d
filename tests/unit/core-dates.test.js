import { test } from 'node:test';
import assert from 'node:assert/strict';
import { formatDate } from '../../app/js/core/dates.js';
import { setCurrentLang } from '../../app/js/core/lang.js';

test('a stored day is shown in the local form of each interface language', () => {
  const cases = [
    ['2026-12-15', 'si', '15. 12. 2026'],
    ['2026-12-15', 'en', '15/12/2026'],
    ['2026-12-15', 'mat', '15. 12. 2026.'],
    ['2026-12-15', 'sq', '15.12.2026'],
    ['2026-03-05', 'si', '5. 3. 2026'],
    ['2026-03-05', 'en', '05/03/2026'],
    ['2026-03-05', 'mat', '05. 03. 2026.'],
    ['2026-03-05', 'sq', '5.3.2026'],
    ['2024-02-29', 'en', '29/02/2024'],
    // an unknown language uses the Slovenian form
    ['2026-12-15', 'de', '15. 12. 2026'],
  ];
  for (const [iso, lang, want] of cases) assert.equal(formatDate(iso, lang), want, `${iso} ${lang}`);
});

test('the interface language is the default', () => {
  try {
    setCurrentLang('en');
    assert.equal(formatDate('2026-01-31'), '31/01/2026');
  } finally {
    setCurrentLang('si');
  }
  assert.equal(formatDate('2026-01-31'), '31. 1. 2026');
});

test('a time is shown as its local day', () => {
  const local = new Date(2026, 11, 15, 23, 30); // 23:30 local on 15 Dec
  assert.equal(formatDate(local.toISOString(), 'en'), '15/12/2026');
});

test('anything that is not a real date is shown as stored, never thrown', () => {
  const cases = [
    ['2026-02-30', '2026-02-30'], ['2026-13-01', '2026-13-01'], ['15.12.2026', '15.12.2026'],
    ['', ''], [null, ''], [undefined, ''], [42, '42'], ['soon', 'soon'], ['2026-12-15 ', '2026-12-15 '],
    ['2026-12-15T99:99', '2026-12-15T99:99'], [{ toString: () => 'x' }, 'x'],
  ];
  for (const [value, want] of cases) assert.equal(formatDate(value, 'si'), want, String(value));
  assert.equal(formatDate(Object.create(null), 'si'), ''); // no text form at all
});

test('an engine without a language\'s locale data still shows that language\'s form', async () => {
  const Real = Intl.DateTimeFormat;
  // a reduced engine: knows English only and answers everything in American form
  Intl.DateTimeFormat = function Reduced(locale, options) {
    const us = new Real('en-US', options);
    return { format: (t) => us.format(t), resolvedOptions: () => ({ ...us.resolvedOptions(), locale: String(locale).startsWith('en') ? locale : 'en-US' }) };
  };
  try {
    const { formatDate: reduced } = await import('../../app/js/core/dates.js?reduced-engine');
    const cases = [['sq', '15.12.2026'], ['si', '15. 12. 2026'], ['mat', '15. 12. 2026.']];
    for (const [lang, want] of cases) assert.equal(reduced('2026-12-15', lang), want, lang);
    assert.equal(reduced('2026-03-05', 'mat'), '05. 03. 2026.');
  } finally {
    Intl.DateTimeFormat = Real;
  }
});

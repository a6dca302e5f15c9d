import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import {
  sortedReminders, reminderMark, makeReminder, makeEntry, diaryRows, diaryMonthShift, consideredCrops,
  monthSuggestions, suggestionText, yieldSummary, yieldAmountText, formatAmount, yearChart, photoTargetSize,
  makeTip, normalizeDiary, normalizeReminders, normalizeTips, removeAt, toggleReminderAt, treeEntry,
  guideTopics, resourceGroups, LIMITS, CHART_BAR_MAX_PX,
} from '../../app/js/journal/journal-model.js';
import { BUILTIN_CROPS } from '../../app/js/catalogue/crops-data.js';

const JPEG = 'data:image/jpeg;base64,/9j/4AAQSkZJRg==';
const entry = (date, extra = {}) => ({
  date, cat: 'other', text: '', crop: '', qty: 0, unit: 'kg', photo: '', wx: '', temp: null, ...extra,
});

describe('reminders', () => {
  const today = '2024-05-10';

  test('sorted by date, equal dates in stored order, undated last; indices are stored positions', () => {
    const list = [
      { date: '2024-05-12', text: 'c' }, { date: '', text: 'x' }, { date: '2024-05-01', text: 'a' },
      { date: '2024-05-12', text: 'd' }, { date: '2024-05-01', text: 'b' },
    ];
    assert.deepEqual(sortedReminders(list).map(({ r, index }) => `${r.text}${index}`), ['a2', 'b4', 'c0', 'd3', 'x1']);
  });

  test('marks around today', () => {
    const cases = [
      [{ date: '2024-05-09', done: false }, 'overdue'],
      [{ date: '2024-05-09', done: true }, null],
      [{ date: '2024-05-10', done: false }, 'today'],
      [{ date: '2024-05-10', done: true }, null],
      [{ date: '2024-05-11', done: false }, null],
      [{ date: '', done: false }, null],
      [{ date: '2023-12-31', done: false }, 'overdue'],
    ];
    for (const [r, mark] of cases) assert.equal(reminderMark(r, today), mark, JSON.stringify(r));
  });

  test('adding needs a text; the date defaults to today', () => {
    assert.equal(makeReminder({ date: '2024-06-01', text: '   ' }, today), null);
    assert.equal(makeReminder({}, today), null);
    assert.deepEqual(makeReminder({ date: '', text: ' feed tomatoes ' }, today), { date: today, text: 'feed tomatoes', done: false });
    assert.deepEqual(makeReminder({ date: '2024-02-31', text: 'x' }, today).date, today);
  });

  test('toggle and delete by stored index; a bad index changes nothing', () => {
    const list = [{ date: 'a', text: '1', done: false, id: 'r1', source: 'today' }, { date: 'b', text: '2', done: false }];
    const toggled = toggleReminderAt(list, 0);
    assert.deepEqual(toggled[0], { date: 'a', text: '1', done: true, id: 'r1', source: 'today' });
    assert.equal(list[0].done, false);
    for (const bad of [-1, 2, 0.5, NaN, '0']) {
      assert.equal(toggleReminderAt(list, bad), list);
      assert.equal(removeAt(list, bad), list);
    }
    assert.deepEqual(removeAt(list, 0).map((r) => r.text), ['2']);
  });
});

describe('this month from the calendar', () => {
  const tomato = BUILTIN_CROPS.find((c) => c.id === 'paradiznik');
  const lettuce = BUILTIN_CROPS.find((c) => c.id === 'solata');
  const ids = (list) => list.map((c) => c.id);

  test('month shift wraps, keeps order and duplicates', () => {
    assert.deepEqual(diaryMonthShift([1, 12, 5, 5], -1), [12, 11, 4, 4]);
    assert.deepEqual(diaryMonthShift([12, 1], 1), [1, 2]);
    assert.deepEqual(diaryMonthShift([3], 0), [3]);
    assert.deepEqual(diaryMonthShift(undefined, 1), []);
  });

  test('offset -1 moves tomato planting from May to April', () => {
    // tomato: pre-sowing in March, planting out in May
    assert.deepEqual([tomato.start, tomato.sow], [[3], [5]]);
    const may = monthSuggestions({ catalogue: BUILTIN_CROPS, selected: { paradiznik: 0 }, month: 5, offset: -1 });
    const april = monthSuggestions({ catalogue: BUILTIN_CROPS, selected: { paradiznik: 0 }, month: 4, offset: -1 });
    assert.deepEqual(ids(may.sow), []);
    assert.deepEqual(ids(april.sow), ['paradiznik']);
    assert.deepEqual(ids(monthSuggestions({ catalogue: BUILTIN_CROPS, selected: { paradiznik: 0 }, month: 5, offset: 0 }).sow), ['paradiznik']);
    // harvest July-October shifts to June-September
    assert.deepEqual(ids(monthSuggestions({ catalogue: [tomato], month: 6, offset: -1 }).harvest), ['paradiznik']);
    assert.deepEqual(ids(monthSuggestions({ catalogue: [tomato], month: 10, offset: -1 }).harvest), []);
  });

  test('selected crops in catalogue order, else the whole catalogue', () => {
    const cat = [tomato, lettuce];
    assert.deepEqual(ids(consideredCrops(cat, { solata: 2, paradiznik: 0 })), ['paradiznik', 'solata']);
    assert.deepEqual(ids(consideredCrops(cat, {})), ['paradiznik', 'solata']);
    assert.deepEqual(ids(consideredCrops(cat, { gone: 1 })), ['paradiznik', 'solata']);
    assert.deepEqual(ids(consideredCrops(cat, { solata: 0 })), ['solata']);
    assert.deepEqual(ids(consideredCrops(cat, null)), ['paradiznik', 'solata']);
  });

  test('"→ vpiši" text', () => {
    assert.equal(suggestionText('sow', ['Paradižnik', 'Solata'], 'si'), 'Setev/sajenje: Paradižnik, Solata');
    assert.equal(suggestionText('harvest', ['Lettuce'], 'en'), 'Harvest: Lettuce');
  });
});

describe('entries', () => {
  const today = '2024-05-10';

  test('newest date first, same date later entry first', () => {
    const diary = [entry('2024-05-01', { text: 'a' }), entry('2024-05-03', { text: 'b' }), entry('2024-05-01', { text: 'c' }), entry('', { text: 'd' })];
    assert.deepEqual(diaryRows(diary, 'all', today).map(({ e, index }) => `${e.text}${index}`), ['b1', 'c2', 'a0', 'd3']);
  });

  test('filters around today', () => {
    const dates = ['2024-05-10', '2024-05-04', '2024-05-03', '2024-04-30', '2024-05-11', '2023-05-10', ''];
    const diary = dates.map((d) => entry(d));
    const shown = (f) => diaryRows(diary, f, today).map(({ e }) => e.date).sort();
    assert.deepEqual(shown('day'), ['2024-05-10']);
    assert.deepEqual(shown('week'), ['2024-05-04', '2024-05-10', '2024-05-11']);
    assert.deepEqual(shown('month'), ['2024-05-03', '2024-05-04', '2024-05-10', '2024-05-11']);
    assert.equal(shown('all').length, 7);
    assert.equal(shown('nonsense').length, 7);
    // the week reaches back over a month boundary
    assert.deepEqual(diaryRows([entry('2024-02-26'), entry('2024-02-25')], 'week', '2024-03-03').map(({ e }) => e.date), ['2024-02-26']);
  });

  test('an entry needs a text, a photo or an amount', () => {
    const opts = { today, photo: '' };
    assert.deepEqual(makeEntry({ text: '  ', qty: '0' }, opts), { ok: false, reason: 'empty' });
    assert.deepEqual(makeEntry({ qty: '-3' }, opts), { ok: false, reason: 'empty' });
    assert.deepEqual(makeEntry({}, { today, photo: 'data:text/html;base64,PGI+' }), { ok: false, reason: 'empty' });
    assert.equal(makeEntry({}, { today, photo: JPEG }).entry.photo, JPEG);
    assert.deepEqual(makeEntry({ qty: '2,5', crop: 'paradiznik', cat: 'harvest', unit: 'pcs', wx: '☀️', temp: ' 21 ' }, opts).entry, {
      date: today, cat: 'harvest', text: '', crop: 'paradiznik', qty: 2.5, unit: 'pcs', photo: '', wx: '☀️', temp: 21,
    });
    const e = makeEntry({ date: '2024-04-01', text: ' weeded ', temp: '', unit: '', cat: 'x' }, opts).entry;
    assert.deepEqual([e.date, e.text, e.temp, e.unit, e.cat, e.qty], ['2024-04-01', 'weeded', null, 'kg', 'other', 0]);
  });

  test('tree entry in the current language', () => {
    assert.deepEqual(treeEntry(today, 'en'), entry(today, { cat: 'plant', text: 'I planted a tree 🌳' }));
    assert.equal(treeEntry(today, 'si').text, 'Posadil sem drevo 🌳');
  });
});

describe('yield', () => {
  const diary = [
    entry('2024-05-01', { crop: 'paradiznik', qty: 2.5 }),
    entry('2024-05-02', { crop: 'solata', qty: 12, unit: 'pcs' }),
    entry('2024-06-02', { crop: 'paradiznik', qty: 3 }),
    entry('2024-06-03', { crop: '', qty: 9 }),
    entry('2024-06-04', { crop: 'korenje', qty: 0 }),
    entry('2024-07-01', { crop: 'solata', qty: 0.7 }),
    entry('2024-07-02', { crop: 'solata', qty: 0.3 }),
  ];

  test('sums per crop in order of first appearance', () => {
    const rows = yieldSummary(diary);
    assert.deepEqual(rows.map((r) => [r.crop, r.kg, r.pcs]), [['paradiznik', 5.5, 0], ['solata', 1, 12]]);
    assert.equal(yieldAmountText(rows[0], 'si'), '5.5 kg');
    assert.equal(yieldAmountText(rows[1], 'si'), '1 kg + 12 kos');
    assert.equal(yieldAmountText({ kg: 0, pcs: 12 }, 'en'), '12 pcs');
  });

  test('amounts: one decimal only with a fraction', () => {
    for (const [n, text] of [[5.5, '5.5'], [12, '12'], [0.1 + 0.2, '0.3'], [0.7 + 0.3 - 1e-12, '1'], [2.04, '2'], [0, '0']]) {
      assert.equal(formatAmount(n), text, String(n));
    }
  });

  test('yearly chart: kilograms of the year per month', () => {
    const chart = yearChart([...diary, entry('2023-05-01', { crop: 'x', qty: 50 }), entry('2024-08-01', { qty: 1 })], 2024);
    assert.deepEqual(chart.values, [0, 0, 0, 0, 2.5, 3 + 9, 1, 1, 0, 0, 0, 0]);
    assert.equal(chart.max, 12);
    assert.deepEqual(chart.bars.map((b) => b.height), [0, 0, 0, 0, 22, CHART_BAR_MAX_PX, 9, 9, 0, 0, 0, 0]);
    assert.deepEqual(chart.bars.slice(3, 7).map((b) => b.label), ['', '2.5', '12', '1']);
    assert.equal(yearChart(diary, 2025), null);
    assert.equal(yearChart([entry('2024-05-01', { qty: 12, unit: 'pcs' })], 2024), null);
  });
});

test('photo reduction size: longer side at most 850 px', () => {
  const cases = [
    [[4000, 3000], { width: 850, height: 638 }],
    [[3000, 4000], { width: 638, height: 850 }],
    [[1000, 1000], { width: 850, height: 850 }],
    [[850, 600], { width: 850, height: 600 }],
    [[640, 480], { width: 640, height: 480 }],
    [[10000, 4], { width: 850, height: 1 }],
    [[0, 100], null],
    [[NaN, 100], null],
    [[100, Infinity], null],
  ];
  for (const [[w, h], want] of cases) assert.deepEqual(photoTargetSize(w, h), want, `${w}×${h}`);
});

describe('tips and links', () => {
  test('links other than web addresses are refused', () => {
    for (const url of ['javascript:alert(1)', 'data:text/html;base64,PHNjcmlwdD4=', 'JaVaScRiPt:alert(1)', 'ftp://example.org', 'file:///etc/passwd']) {
      assert.deepEqual(makeTip({ title: 'T', url }), { tip: { title: 'T', text: '', url: '' }, linkRefused: true }, url);
      assert.deepEqual(makeTip({ url }), { tip: null, linkRefused: true }, url);
    }
  });

  test('links are normalised; the title falls back to the text, then 🔗', () => {
    assert.deepEqual(makeTip({ url: ' example.org ' }), { tip: { title: '🔗', text: '', url: 'https://example.org/' }, linkRefused: false });
    assert.equal(makeTip({ title: 'x', url: 'http://example.org/a?b=1' }).tip.url, 'http://example.org/a?b=1');
    const long = `🌱${'a'.repeat(50)}`;
    assert.equal(makeTip({ text: long }).tip.title, `🌱${'a'.repeat(39)}`);
    assert.deepEqual(makeTip({ title: '  ', text: ' ', url: '' }), { tip: null, linkRefused: false });
  });
});

describe('stored junk is repaired', () => {
  test('non-lists and non-records', () => {
    for (const junk of [undefined, null, 'x', 42, {}, { length: 3 }]) {
      assert.deepEqual(normalizeDiary(junk), []);
      assert.deepEqual(normalizeReminders(junk), []);
      assert.deepEqual(normalizeTips(junk), []);
    }
    assert.deepEqual(normalizeDiary([null, 'x', 3, [], {}]), [entry('', { cat: 'other' })]);
  });

  test('entry fields', () => {
    const [e] = normalizeDiary([{
      date: '2024-05-01T10:00:00Z', cat: 'bogus', text: 'x'.repeat(LIMITS.text + 10), crop: { id: 'a' },
      qty: '2,5', unit: 'kos', photo: 'javascript:alert(1)', wx: '<b>', temp: 'hot', extra: { deep: 1 },
    }]);
    // a stored text longer than the form allows is the user's own: kept whole
    assert.deepEqual({ ...e, text: e.text.length }, {
      date: '2024-05-01', cat: 'other', text: LIMITS.text + 10, crop: '', qty: 2.5, unit: 'kg', photo: '', wx: '', temp: null,
    });
    const cases = [
      [{ date: '2024-02-30' }, 'date', ''],
      [{ date: 20240501 }, 'date', ''],
      [{ qty: -1 }, 'qty', 0],
      [{ qty: 'abc' }, 'qty', 0],
      [{ qty: Infinity }, 'qty', 0],
      [{ temp: '21' }, 'temp', 21],
      [{ temp: -5.5 }, 'temp', -5.5],
      [{ temp: 1e9 }, 'temp', null],
      [{ temp: '' }, 'temp', null],
      [{ unit: 'pcs' }, 'unit', 'pcs'],
      [{ wx: '⛈️' }, 'wx', '⛈️'],
      [{ photo: JPEG }, 'photo', JPEG],
      [{ photo: `${JPEG}"><script>` }, 'photo', ''],
      [{ photo: 'data:image/svg+xml;base64,PHN2Zz4=' }, 'photo', ''],
      [{ photo: 12 }, 'photo', ''],
      [{ text: 7 }, 'text', '7'],
      [{ text: '<img src=x onerror=alert(1)>' }, 'text', '<img src=x onerror=alert(1)>'],
    ];
    for (const [raw, field, want] of cases) assert.deepEqual(normalizeDiary([raw])[0][field], want, JSON.stringify(raw));
  });

  test('reminders keep the plain fields of other features; tips re-check their link', () => {
    const raw = JSON.parse('[{"date":"2024-05-01","text":"a","done":"true","id":"r7","source":"today","deep":{"x":1},"__proto__":{"polluted":1}}]');
    const [r] = normalizeReminders(raw);
    assert.deepEqual(r, { id: 'r7', source: 'today', date: '2024-05-01', text: 'a', done: false });
    assert.equal({}.polluted, undefined);
    assert.equal(Object.getPrototypeOf(r), Object.prototype);
    assert.deepEqual(normalizeTips([{ title: 1, text: null, url: 'javascript:alert(1)' }, { title: 'ok', url: 'example.org' }]), [
      { title: '1', text: '', url: '' },
      { title: 'ok', text: '', url: 'https://example.org/' },
    ]);
  });
});

test('guide and resources are complete in every language', () => {
  const langs = ['si', 'en', 'mat', 'sq'];
  for (const lang of langs) {
    const topics = guideTopics(lang);
    assert.equal(topics.length, 8);
    for (const t of topics) assert.ok(t.title && t.text.length > 40, `${lang}: ${t.title}`);
    const groups = resourceGroups(lang);
    assert.deepEqual(groups.map((g) => g.items.length), [4, 5]);
    for (const r of groups.flatMap((g) => g.items)) assert.match(r.url, /^https:\/\//);
    assert.equal(groups.flatMap((g) => g.items).filter((r) => r.warn).length, 1);
  }
  assert.deepEqual(guideTopics('xx'), guideTopics('si'));
});

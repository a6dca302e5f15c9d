import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  compareVersions, isNewerVersion, isCheckDue, CHECK_INTERVAL_MS, pickNotes, readWebManifest, readDesktopRelease,
  startInstallProgress, applyInstallEvent, installProgressView,
} from '../../app/js/update/update-model.js';

test('versions compare part by part as numbers', () => {
  const cases = [
    ['1.10.50', '1.10.5', 1],
    ['1.10.50', '1.10.50+build', 0],
    ['1.10.50-rc.1', '1.10.50', 0],
    ['1.10', '1.10.0', 0],
    ['2', '1.99.99', 1],
    ['1.9.0', '1.10.0', -1],
    ['1.10.50', '1.10.51', -1],
    ['1.10.50.1', '1.10.50', 1],
    ['1.2.3.4.9', '1.2.3.4', 0], // only four parts count
    ['v2', '1.0', -1], // a part that is not a number counts as 0
    ['', '0.0.0', 0],
    [null, undefined, 0],
  ];
  for (const [a, b, want] of cases) {
    assert.equal(compareVersions(a, b), want, `${a} vs ${b}`);
    assert.equal(compareVersions(b, a), want === 0 ? 0 : -want, `${b} vs ${a}`);
  }
  assert.equal(isNewerVersion('1.10.51', '1.10.50'), true);
  assert.equal(isNewerVersion('1.10.50+build', '1.10.50'), false);
});

test('an automatic check is due without a usable record, after a day, or when the record lies ahead', () => {
  const now = 1_800_000_000_000;
  const minute = 60_000;
  const cases = [
    [null, true],
    ['', true],
    ['0', true],
    ['abc', true],
    ['NaN', true],
    ['-5', true],
    [String(now), false],
    [String(now - (CHECK_INTERVAL_MS - minute)), false], // 23 h 59 min ago
    [String(now - CHECK_INTERVAL_MS), true], // exactly 24 h
    [String(now - 3 * CHECK_INTERVAL_MS), true],
    [String(now + minute), true], // the clock was set back
    [` ${now - 1000} `, false],
  ];
  for (const [record, due] of cases) assert.equal(isCheckDue(record, now), due, JSON.stringify(record));
});

test('release notes follow the interface language, then English, Slovenian and the first entry', () => {
  const all = { si: 'SI', en: 'EN', mat: 'MAT', sq: 'SQ' };
  assert.equal(pickNotes(all, 'mat'), 'MAT');
  assert.equal(pickNotes({ si: 'SI', en: 'EN' }, 'sq'), 'EN');
  assert.equal(pickNotes({ si: 'SI', de: 'DE' }, 'sq'), 'SI');
  assert.equal(pickNotes({ de: 'DE', fr: 'FR' }, 'en'), 'DE');
  assert.equal(pickNotes({ sq: '   ', en: 'EN' }, 'sq'), 'EN', 'an empty entry counts as missing');
  assert.equal(pickNotes({ sq: 5, de: ['x'], fr: 'FR' }, 'sq'), 'FR', 'entries that are not text are skipped');
  assert.equal(pickNotes('  Plain notes  ', 'sq'), 'Plain notes');
  for (const none of [undefined, null, 7, ['EN'], {}]) assert.equal(pickNotes(none, 'en'), '', JSON.stringify(none));
  // own properties only
  assert.equal(pickNotes(Object.create({ en: 'inherited' }), 'en'), '');
});

test('the web manifest needs a version; the desktop answer is null or a release', () => {
  assert.deepEqual(readWebManifest({ version: ' 1.10.51 ', notes: { en: 'x' } }), {
    ok: true, version: '1.10.51', notes: { en: 'x' }, manifest: { version: ' 1.10.51 ', notes: { en: 'x' } },
  });
  for (const bad of [null, [], 'text', 12, {}, { version: '' }, { version: 2 }, { Version: '1.0' }]) {
    assert.equal(readWebManifest(bad).ok, false, JSON.stringify(bad));
  }
  assert.deepEqual(readDesktopRelease(null), { ok: true, release: null });
  assert.deepEqual(readDesktopRelease({ version: '1.10.51', body: ' Notes \n', date: '2026-07-20T07:30:00Z' }), {
    ok: true, release: { version: '1.10.51', body: 'Notes', date: '2026-07-20T07:30:00Z' },
  });
  assert.deepEqual(readDesktopRelease({ version: '1.10.51', body: null }).release, { version: '1.10.51', body: '', date: null });
  for (const bad of ['1.10.51', [], { body: 'x' }, { version: 7 }]) assert.equal(readDesktopRelease(bad).ok, false, JSON.stringify(bad));
});

test('install progress counts chunks against the announced size', () => {
  const run = (events) => {
    let state = startInstallProgress();
    const views = [];
    for (const e of events) {
      state = applyInstallEvent(state, e);
      views.push(installProgressView(state));
    }
    return views;
  };
  assert.deepEqual(run([
    { event: 'Started', data: { contentLength: 400 } },
    { event: 'Progress', data: { chunkLength: 100 } },
    { event: 'progress', data: { chunk_length: 133 } },
    { event: 'PROGRESS', data: { chunkLength: 500 } }, // more than announced: clamped
    { event: 'Finished' },
  ]), [
    { phase: 'downloading', percent: 0 },
    { phase: 'downloading', percent: 25 },
    { phase: 'downloading', percent: 58 },
    { phase: 'downloading', percent: 100 },
    { phase: 'installing', percent: 100 },
  ]);
  // unknown size: no percentage, the phase still changes on Finished
  assert.deepEqual(run([
    { event: 'Started', data: { contentLength: null } },
    { event: 'Progress', data: { chunkLength: 100 } },
    { event: 'Finished' },
  ]), [
    { phase: 'downloading', percent: null },
    { phase: 'downloading', percent: null },
    { phase: 'installing', percent: null },
  ]);
  // the older field name, a restart of the count, and noise
  assert.deepEqual(run([
    { event: 'Started', data: { content_length: 200 } },
    { event: 'Progress', data: { chunkLength: 150 } },
    { event: 'Started', data: { contentLength: 200 } },
    { event: 'Progress', data: { chunkLength: -5 } },
    { event: 'Progress' },
    { event: 'Other', data: { chunkLength: 50 } },
    null,
    { event: 'Progress', data: { chunkLength: '50' } },
  ]).map((v) => v.percent), [0, 75, 0, 0, 0, 0, 0, 25]);
});

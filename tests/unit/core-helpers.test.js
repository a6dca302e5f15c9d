import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  localDateISO, parseLocalDate, isSafeImageDataUrl, normalizeHttpUrl,
} from '../../app/js/core/helpers.js';

test('local dates are written and read in local time', () => {
  assert.equal(localDateISO(new Date(2024, 0, 5, 23, 59)), '2024-01-05');
  assert.equal(localDateISO(new Date(2024, 11, 31, 0, 0)), '2024-12-31');
  assert.equal(localDateISO(new Date('nope')), '');
  const d = parseLocalDate('2024-03-31');
  assert.deepEqual([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours()], [2024, 2, 31, 0]);
  assert.equal(localDateISO(parseLocalDate('2024-02-29T10:00:00Z')), '2024-02-29');
  for (const bad of ['2023-02-29', '2024-13-01', '2024-00-10', '24-01-01', '2024-1-1', '', null, 20240101, '2024-01-011']) {
    assert.equal(parseLocalDate(bad), null, String(bad));
  }
});

test('only whole base64 JPEG, PNG or WebP data URLs count as safe images', () => {
  const cases = [
    ['data:image/jpeg;base64,/9j/4AAQSkZJRg==', true],
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['data:image/webp;base64,UklGRg==', true],
    ['data:image/JPEG;base64,/9j/4AAQ', true],
    ['data:image/svg+xml;base64,PHN2Zz4=', false],
    ['data:image/gif;base64,R0lGODlh', false],
    ['data:image/png,iVBORw0KGgo=', false], // not base64
    ['data:image/png;base64,', false],
    ['data:image/png;base64,iVBORw0KGgo="><script>', false],
    ['data:image/png;base64,iVBORw0KGgo= ', false],
    [' data:image/png;base64,iVBORw0KGgo=', false],
    ['data:image/png;base64,iVBORw0KGg', false], // truncated
    ['javascript:alert(1)', false],
    ['https://example.com/a.png', false],
    [null, false],
    [{ toString: () => 'data:image/png;base64,iVBORw0KGgo=' }, false],
  ];
  for (const [value, want] of cases) assert.equal(isSafeImageDataUrl(value), want, String(value));
});

test('links are trimmed, get https when they have no scheme, and only http(s) pass', () => {
  const cases = [
    ['  www.kis.si/setev ', 'https://www.kis.si/setev'],
    ['kis.si', 'https://kis.si/'],
    ['http://example.com/a?b=1#c', 'http://example.com/a?b=1#c'],
    ['HTTPS://Example.com', 'https://example.com/'],
    ['localhost:8080/x', 'https://localhost:8080/x'],
    ['//cdn.example.com/x', 'https://cdn.example.com/x'],
    ['javascript:alert(1)', ''],
    ['JavaScript:alert(1)', ''],
    ['data:text/html,<b>x</b>', ''],
    ['mailto:a@b.si', ''],
    ['ftp://example.com', ''],
    ['http://', ''],
    ['', ''],
    ['   ', ''],
    [42, ''],
  ];
  for (const [value, want] of cases) assert.equal(normalizeHttpUrl(value), want, String(value));
});

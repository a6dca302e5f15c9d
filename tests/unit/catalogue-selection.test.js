import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  CROPS, assembleCatalogue, findCrop, STARTER_SET, normaliseQty, toggleCrop, setQty, clearCrops,
  suggestCrops, normaliseSelection, pruneSelection, filterCrops,
} from '../../app/js/catalogue/index.js';
import { SUPPORTED_UI_LANGUAGES } from '../../app/js/core/lang.js';

assembleCatalogue();

test('ticking a crop always starts it on automatic; unticking removes it', () => {
  const start = Object.freeze({ korenje: 5, solata: 2 });
  const off = toggleCrop(start, 'korenje', false);
  assert.deepEqual(off, { solata: 2 });
  assert.deepEqual(toggleCrop(off, 'korenje', true), { solata: 2, korenje: 0 });
  assert.deepEqual(toggleCrop(start, 'korenje', true), { korenje: 0, solata: 2 });
  // without `on` it flips
  assert.deepEqual(toggleCrop(start, 'korenje'), { solata: 2 });
  assert.deepEqual(toggleCrop({}, 'korenje'), { korenje: 0 });
  // bad input leaves the selection as it was
  assert.deepEqual(toggleCrop(start, '', true), start);
  assert.deepEqual(toggleCrop(start, null, true), start);
  assert.deepEqual(toggleCrop(null, 'korenje', true), { korenje: 0 });
  assert.deepEqual(start, { korenje: 5, solata: 2 });
});

test('counts are whole numbers from 0 up to 9999; anything else is 0', () => {
  const cases = [
    [3, 3], ['7', 7], [' 4 ', 4], [2.9, 2], ['2.9', 2], ['2,9', 2], ['1e2', 0], [0, 0],
    // a count over the top is clamped, as loading clamps it, never turned into 0
    [12000, 9999], ['12000', 9999], [9999, 9999],
    [-3, 0], ['-3', 0], [-0.5, 0], ['abc', 0], ['12abc', 0], ['', 0], [NaN, 0],
    [Infinity, 0], ['Infinity', 0], [null, 0], [undefined, 0], [true, 0], [[5], 0], [{}, 0],
  ];
  for (const [input, want] of cases) {
    const got = normaliseQty(input);
    assert.ok(Object.is(got, want), `${JSON.stringify(input)} → ${got}`);
  }
  const start = Object.freeze({ solata: 0 });
  assert.deepEqual(setQty(start, 'korenje', '12'), { solata: 0, korenje: 12 });
  assert.deepEqual(setQty(start, 'solata', 'abc'), { solata: 0 });
  assert.deepEqual(setQty(start, 42, 3), { solata: 0 });
  // a count survives the trip through the stored document
  assert.deepEqual(JSON.parse(JSON.stringify(setQty({}, 'korenje', Infinity))), { korenje: 0 });
});

test('starter set replaces the selection; clearing empties it', () => {
  const s = suggestCrops({ korenje: 4, custom_x: 1 });
  assert.deepEqual(Object.keys(s), ['paradiznik', 'solata', 'korenje', 'redkvica', 'bazilika', 'cebula', 'bucke', 'fizol', 'spinaca', 'jagode']);
  assert.deepEqual(Object.keys(s), [...STARTER_SET]);
  assert.ok(Object.values(s).every((n) => n === 0));
  assert.ok(STARTER_SET.every((id) => findCrop(id)));
  assert.deepEqual(clearCrops(), {});
});

test('a stored selection is cleaned and unknown crops can be pruned', () => {
  const raw = JSON.parse('{"korenje": 3, "solata": "2", "paprika": -1, "buca": null, "x": 1.7, "__proto__": 4}');
  const sel = normaliseSelection(raw);
  assert.deepEqual(Object.entries(sel), [['korenje', 3], ['solata', 2], ['paprika', 0], ['buca', 0], ['x', 1], ['__proto__', 4]]);
  for (const bad of [null, 'x', [1]]) assert.deepEqual(normaliseSelection(bad), {});

  const { selected, removed } = pruneSelection(sel, (id) => Boolean(findCrop(id)));
  assert.deepEqual(selected, { korenje: 3, solata: 2, paprika: 0, buca: 0 });
  assert.deepEqual(removed, ['x', '__proto__']);
});

test('search matches the translated or the Slovenian name, ignoring case and accents', () => {
  const ids = (q, lang) => filterCrops(CROPS, q, lang).map((c) => c.id);
  assert.deepEqual(ids('tom', 'en'), ['paradiznik']);
  for (const lang of SUPPORTED_UI_LANGUAGES) assert.ok(ids('parad', lang).includes('paradiznik'), lang);
  assert.deepEqual(ids('tom', 'si'), []);
  assert.deepEqual(ids('CEBULA', 'si'), ['cebula']);
  assert.deepEqual(ids('špin', 'en'), ['spinaca']);
  assert.deepEqual(ids('spin', 'mat'), ['spinaca']);
  assert.deepEqual(ids(' lulelaker ', 'sq'), ['cvetaca']);
  assert.deepEqual(ids('ceSnjak', 'mat'), ['cesen']);
  assert.deepEqual(ids('grah', 'mat'), ['fizol', 'grah']);
  assert.equal(filterCrops(CROPS, '', 'en').length, 33);
  assert.equal(filterCrops(CROPS, '   ', 'en').length, 33);
  assert.equal(filterCrops(CROPS, null, 'en').length, 33);
  assert.deepEqual(filterCrops(null, 'x', 'en'), []);
  assert.deepEqual(ids('zzz', 'en'), []);
});


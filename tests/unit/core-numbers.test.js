import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseNumber, toCount, isReadableNumber } from '../../app/js/core/numbers.js';
import { createAreaModel, readInputs, readBedTypes, groundAreaInfo } from '../../app/js/planner/areas/model.js';
import { toNumber as journalNumber } from '../../app/js/journal/journal-model.js';
import { AREA_NORMALIZERS } from '../../app/js/planner/areas/stored.js';

// [typed or stored value, the number it is (NaN: refused)]
const CASES = [
  ['4,5', 4.5], ['4.5', 4.5], [' 4,5 ', 4.5], ['4', 4], [4.5, 4.5], ['0,25', 0.25], [',5', 0.5], ['4,', 4],
  ['-2', -2], ['+3', 3],
  ['4,5,6', NaN], ['4.5.6', NaN], ['1.234,5', NaN], ['', NaN], ['   ', NaN], ['abc', NaN], ['12px', NaN],
  ['1e3', NaN], [Infinity, NaN], [null, NaN], [true, NaN], ['1'.repeat(40), NaN],
];

test('one number rule: a decimal point or comma, nothing else', () => {
  for (const [value, want] of CASES) {
    assert.ok(Object.is(parseNumber(value), want), `${JSON.stringify(value)} → ${want}`);
    assert.ok(Object.is(journalNumber(value), want), `journal reads ${JSON.stringify(value)} the same`);
  }
  assert.deepEqual(['', ' ', '4,5', '4,5,6', 'abc'].map(isReadableNumber), [true, true, true, false, false]);
});

test('counts are whole, never below 0 and clamped to 9999, never turned into 0', () => {
  const cases = [['12000', 9999], [12000, 9999], [1e9, 9999], ['9999', 9999], ['3,7', 3], ['-4', 0], ['abc', 0], ['', 0], [0, 0]];
  for (const [value, want] of cases) assert.equal(toCount(value), want, JSON.stringify(value));
});

test('every size reader plans what was typed, decimal comma included', () => {
  // [typed value, metres or centimetres read]
  const typed = [['4,5', 4.5], ['4.5', 4.5], [' 4,5 ', 4.5], ['4,5,6', 0], ['', 0], ['abc', 0]];
  for (const [text, want] of typed) {
    const m = createAreaModel({
      groundW: text, groundL: '2', groundMode: 'none', groundPathX: text,
      bedTypes: [{ w: text, l: '100', c: '2' }],
      beds: [{ key: 'bed0', kind: 'raised', w: text, l: '100', h: text }],
      pots: [{ key: 'pot0', shape: 'rect', material: 'les', w: text, l: '10', h: '30', c: '1' }],
    });
    const inp = readInputs(m, [], {});
    const label = JSON.stringify(text);
    assert.equal(inp.ground.w, want * 100, `plot width ${label}`);
    assert.equal(inp.ground.area, want * 2, `plot area ${label}`);
    assert.equal(inp.ground.pathX, want, `path ${label}`);
    assert.equal(readBedTypes(m)[0].w, want, `bed type ${label}`);
    assert.deepEqual([inp.beds[0].w, inp.beds[0].h], [want, want], `raised bed ${label}`);
    assert.equal(inp.pots[0].w, want, `pot ${label}`);
    // the repair of a stored value agrees
    const stored = AREA_NORMALIZERS.groundW(text);
    assert.equal(parseNumber(stored), want || 4, `stored ${label} (unreadable: the default 4 m)`);
  }
  // the summary line speaks of the plot as planned
  assert.equal(groundAreaInfo(createAreaModel({ groundW: '4,5', groundL: '2', groundMode: 'none' }), 'en'), 'Plot 4.5×2 m = 9.0 m² (one area).');
});

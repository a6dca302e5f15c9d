import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  GROUND_LAYOUT_NOTE,
  GROUND_LAYOUT_OWNER,
  PACK_MAX_PASSES,
  computeGroundBeds,
  groundSignature,
  shelfPack,
} from '../../app/js/planner/layout/layout.js';

const place = (b) => [b.x, b.y, b.w, b.l];

test('shelf packing lays wanted beds longest first, rotating when only that fits', () => {
  const r = shelfPack(400, 500, [{ w: 80, l: 200, count: 2 }, { w: 120, l: 300, count: 2 }], 40, 40, 'si');
  assert.deepEqual(r.beds.map(place), [
    [0, 0, 120, 300],
    [160, 0, 120, 300],
    [320, 0, 80, 200],
    [0, 340, 200, 80],
  ]);
  assert.deepEqual(r.beds.map((b) => b.ti), [1, 1, 0, 0]);
  assert.deepEqual([r.placed, r.unplaced], [4, 0]);
  assert.equal(r.note, 'Razporejenih 4 gred; ostane ~48% tlorisa — prostor za dodatne grede ali širše poti.');
});

test('shelf packing fills with count-0 types pass by pass', () => {
  const r = shelfPack(400, 500, [{ w: 120, l: 300, count: 0 }], 40, 40, 'en');
  assert.deepEqual(r.beds.map(place), [
    [0, 0, 120, 300],
    [160, 0, 120, 300],
    [0, 340, 300, 120],
  ]);
  assert.equal(r.fill, 3);
  assert.equal(r.note, '3 beds placed (3 auto-added to fill the space).');
});

test('shelf packing notes: unplaced, tight, no types', () => {
  const cases = [
    [[400, 500, [{ w: 120, l: 300, count: 5 }], 40, 40], 'en', '⚠️ 2 of the wanted beds did not fit — 3 placed. Try fewer/smaller beds or narrower paths.', 3],
    [[240, 300, [{ w: 120, l: 300, count: 2 }], 0, 0], 'si', 'Razporejenih 2 gred — prostor dobro izkoriščen.', 2],
    [[400, 500, [{ w: 0, l: 300, count: 2 }, { w: 'x', l: 1, count: 1 }], 40, 40], 'en', 'Add at least one bed type.', 0],
    [[100, 100, [{ w: 200, l: 200, count: 3 }], 40, 40], 'si', '⚠️ Od želenih gred jih 3 ni šlo v prostor — razporejenih 0. Predlog: zmanjšaj število ali velikost gred oz. širino poti.', 0],
  ];
  for (const [args, lang, note, placed] of cases) {
    const r = shelfPack(...args, lang);
    assert.equal(r.note, note);
    assert.equal(r.placed, placed);
  }
});

test('shelf packing fit tests allow 0.01 cm, not more', () => {
  // Two 200 cm beds with a 40 cm path need 440 cm across.
  const at = (plotW) => shelfPack(plotW, 300, [{ w: 200, l: 300, count: 2 }], 40, 40, 'en').placed;
  assert.equal(at(440), 2);
  assert.equal(at(439.995), 2);
  assert.equal(at(439.98), 1);
});

test('shelf packing loops are bounded for huge counts and plots', () => {
  const fill = shelfPack(1e9, 1e9, [{ w: 20, l: 20, count: 0 }], 0, 0, 'en');
  assert.equal(fill.placed, PACK_MAX_PASSES, 'one fill bed per pass, at most 3000 passes');
  // a wanted count is clamped to 9999, like every count
  const wanted = shelfPack(100, 100, [{ w: 60, l: 60, count: 1e9 }], 0, 0, 'en');
  assert.deepEqual([wanted.placed, wanted.unplaced], [1, 9998]);
  const many = shelfPack(1e9, 1e9, [{ w: 20, l: 20, count: 1e9 }], 0, 0, 'en');
  assert.ok(many.placed <= 5000 && many.placed + many.unplaced === 9999);
});

test('grid division: beds row by row; paths too wide fall back to one area', () => {
  const ground = { w: 400, l: 500, mode: 'grid', cols: 2, rows: 2, pathX: 40, pathY: 60, bedTypes: [] };
  const r = computeGroundBeds(ground, null, 'si');
  assert.deepEqual(r.beds.map(place), [
    [0, 0, 180, 220],
    [220, 0, 180, 220],
    [0, 280, 180, 220],
    [220, 280, 180, 220],
  ]);
  assert.equal(r.note, '');
  const wide = computeGroundBeds({ ...ground, pathX: 400 }, null, 'si');
  assert.deepEqual(wide.beds.map(place), [[0, 0, 400, 500]]);
  assert.equal(wide.note, 'Poti so preširoke — ena površina.');
  assert.deepEqual(computeGroundBeds({ ...ground, w: 0 }), { beds: [], note: '' });
  assert.deepEqual(computeGroundBeds({ ...ground, mode: 'none' }).beds.map(place), [[0, 0, 400, 500]]);
});

test('auto division falls back to the whole plot with the packing note', () => {
  const ground = { w: 400, l: 500, mode: 'auto', cols: 1, rows: 1, pathX: 40, pathY: 40, bedTypes: [] };
  const none = computeGroundBeds(ground, null, 'en');
  assert.deepEqual(none.beds.map(place), [[0, 0, 400, 500]]);
  assert.equal(none.note, 'Add at least one bed type.');
  const packed = computeGroundBeds({ ...ground, bedTypes: [{ w: 120, l: 300, count: 1 }] }, null, 'en');
  assert.deepEqual(packed.beds.map((b) => [b.x, b.y, b.w, b.l, b.rot, b.ti]), [[0, 0, 120, 300, 0, 0]]);
});

test('a physical layout replaces the division only while it matches the current inputs', () => {
  const ground = { w: 400, l: 500, mode: 'grid', cols: 2, rows: 1, pathX: 40, pathY: 40, bedTypes: [] };
  const spatial = {
    active: true,
    owner: GROUND_LAYOUT_OWNER,
    signature: groundSignature(ground),
    beds: { ground2: { x: 200, y: 10, w: 150, l: 400, rot: 90 }, ground1: { x: 0, y: 0, w: 150, l: 400 } },
  };
  assert.equal(groundSignature(ground), 'grid~400~500~2~1~40~40~');
  const on = computeGroundBeds(ground, spatial, 'en');
  assert.deepEqual(on.beds, [
    { x: 0, y: 0, w: 150, l: 400, rot: 0 },
    { x: 200, y: 10, w: 150, l: 400, rot: 90 },
  ]);
  assert.equal(on.note, GROUND_LAYOUT_NOTE);
  const rejected = [
    { ...spatial, active: false },
    { ...spatial, owner: 'someone-else' },
    { ...spatial, signature: groundSignature({ ...ground, pathX: 41 }) },
    { ...spatial, beds: { ground1: spatial.beds.ground1 } },
    { ...spatial, beds: { ...spatial.beds, ground2: { x: 0, y: 0, w: 0, l: 400 } } },
    { ...spatial, beds: { ground1: spatial.beds.ground1, ground3: spatial.beds.ground2 } },
    { ...spatial, beds: [] },
  ];
  for (const s of rejected) assert.equal(computeGroundBeds(ground, s, 'en').beds[0].w, 180);
  const typed = { ...ground, mode: 'auto', bedTypes: [{ w: 120, l: 300, count: 2 }, { w: 80, l: 200, count: 0 }] };
  assert.equal(groundSignature(typed), 'auto~400~500~2~1~40~40~120x300x2|80x200x0');
});


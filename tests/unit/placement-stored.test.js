import test from 'node:test';
import assert from 'node:assert/strict';
import { createPlacementState, serializePlacementState } from '../../app/js/planner/placement/records.js';
import {
  plantCells, syncManualFromPlaced, ensurePlacedForContainer,
} from '../../app/js/planner/placement/cells.js';
import { arrangePlants } from '../../app/js/planner/placement/arrangement.js';
import { MAX_COUNT, MAX_ROWS } from '../../app/js/planner/placement/common.js';
import { BUILTIN_CROPS } from '../../app/js/catalogue/crops-data.js';

// The catalogue's tomato (45 × 80 cm), lettuce (25 × 25 cm) and basil (25 × 32 cm);
// the lettuce carries a colour that is not #rrggbb, which must be drawn neutrally.
const catalogued = (id) => BUILTIN_CROPS.find((c) => c.id === id);
const CROPS = [catalogued('paradiznik'), { ...catalogued('solata'), col: 'red; x' }, catalogued('bazilika')];
const env = { crops: CROPS, lang: 'si' };

test('stored per-area records are sanitised on reading', () => {
  const st = createPlacementState({
    manual: {
      bed0: { solata: 2.7, paradiznik: -1, bazilika: 0, gone: 3, x: 'abc', y: '4' },
      bed1: { solata: 0 },
      bed2: { solata: 1e12 },
      ground1: 'nonsense',
      ['__proto__']: { solata: 1 },
    },
    arrange: {
      bed0: { mode: 'rows', segs: [{ crop: 'solata', n: 2.6, interN: -3, inter: 5 }, 'junk', { crop: 'paradiznik', n: 1e9 }] },
      bed1: { mode: 'spiral', segs: [{ crop: 'solata', n: 2 }] },
      bed2: { mode: 'zones-len', segs: [] },
      'pot0#0': { mode: 'rows', segs: [{ crop: 'solata', n: 2 }] },
    },
    placed: {
      bed0: [
        { id: 'solata', fx: 1.7, fy: -0.2, visualRadius: -4, slot: 'solata@1:2' },
        { id: 'solata', fx: 'x', fy: 0.5 },
        { id: 'solata', fy: 0.5 },
        { id: '', fx: 0.5, fy: 0.5 },
        { id: 'gone', fx: '0.25', fy: 0.75, visualRadius: 12 },
        null,
      ],
      bed1: [],
      bed2: 'junk',
    },
    positions: { 0: [{ fx: 2, fy: 0.5 }, { fx: null }], x: [], 1: 'junk' },
    positionsSig: 42,
  });
  assert.deepEqual(st.manual, { bed0: { solata: 2, gone: 3, y: 4 }, bed2: { solata: MAX_COUNT } });
  assert.equal(Object.getPrototypeOf(st.manual), Object.prototype);
  assert.deepEqual(st.arrange, {
    bed0: { mode: 'rows', segs: [
      { name: '', crop: 'solata', n: 2, inter: '', interN: 0 },
      { name: '', crop: 'paradiznik', n: MAX_ROWS, inter: '', interN: 0 },
    ] },
  });
  assert.deepEqual(st.placed, {
    bed0: [{ id: 'solata', fx: 1, fy: 0, slot: 'solata@1:2' }, { id: 'gone', fx: 0.25, fy: 0.75, visualRadius: 12 }],
    bed1: [], // an emptied area stays empty
  });
  assert.deepEqual(st.positions, { 0: [{ fx: 1, fy: 0.5 }, { fx: 0.5, fy: 0.5 }] });
  assert.equal(st.positionsSig, '');
  assert.deepEqual(JSON.parse(JSON.stringify(serializePlacementState(st))), serializePlacementState(st));
  assert.deepEqual(createPlacementState(serializePlacementState(st)).placed, st.placed);
  for (const bad of [null, 'x', 5, []]) assert.deepEqual(createPlacementState(bad).manual, {});
});

test('unknown crops in a free list are drawn neutrally and not counted', () => {
  const st = createPlacementState({ placed: { bed0: [
    { id: 'gone', fx: 0.2, fy: 0.2 }, { id: 'solata', fx: 0.8, fy: 0.8 }, { id: 'solata', fx: 0.5, fy: 0.5 }] } });
  const d = plantCells(st, { key: 'bed0', w: 100, l: 100, assign: [] }, 0, 100, 100, env);
  assert.deepEqual(d.cells.map((c) => [c.id, c.known, c.color, c.name]), [
    ['gone', false, '#5aa84a', 'gone'], ['solata', true, '#5aa84a', 'Solata'], ['solata', true, '#5aa84a', 'Solata']]);
  assert.equal(d.cells[0].vr, 11);
  st.arrange.bed0 = { mode: 'rows', segs: [{ crop: 'solata', n: 1, inter: '', interN: 0 }] };
  syncManualFromPlaced(st, 'bed0', CROPS);
  assert.deepEqual(st.manual.bed0, { solata: 2 });
  assert.equal(st.arrange.bed0, undefined);
  st.placed.bed0 = [{ id: 'gone', fx: 0.5, fy: 0.5 }];
  syncManualFromPlaced(st, 'bed0', CROPS);
  assert.equal(st.manual.bed0, undefined);
});

test('every plant of a plan lies inside its area', () => {
  const solata = CROPS[1];
  const arranged = (w, l, arr) => {
    const r = arrangePlants({ w, l }, arr, CROPS);
    return { w, l, arrPlants: r.plants, arrZones: r.zones, assign: [] };
  };
  const recs = [
    { w: 300, l: 40, assign: [{ crop: solata, count: 9999 }, { crop: CROPS[0], count: 7 }] }, // far more than fits
    { w: 1, l: 500, assign: [{ crop: solata, count: 3 }] },
    { w: 0, l: 0, assign: [{ crop: solata, count: 4 }] },
    arranged(120, 300, { mode: 'rows', segs: [{ crop: 'paradiznik', n: 3, inter: 'bazilika', interN: 40 }] }),
    arranged(80, 200, { mode: 'zones-len', segs: [{ crop: 'solata', n: 3, inter: 'bazilika', interN: 30 }, { crop: 'paradiznik', n: 2, inter: 'solata', interN: 9 }] }),
    arranged(200, 50, { mode: 'zones-wid', segs: [{ crop: 'bazilika', n: 17 }, { crop: 'paradiznik', n: 1, inter: 'bazilika', interN: 5 }] }),
    { pot: { key: 'pot0', shape: 'hex', d: 30 }, crops: [{ crop: solata, count: 11 }] },
    { pot: { key: 'pot1', shape: 'rect', w: 'x', l: -5 }, crops: [{ crop: solata, count: 2 }] },
  ];
  const layout = { containers: recs.filter((r) => !r.pot).map((r, i) => ({ ...r, key: `bed${i}` })), potAssign: recs.filter((r) => r.pot).map((r, i) => ({ ...r, key: `pot${i}#0` })) };
  const st = createPlacementState();
  // free lists whose positions were pushed outside by a bad edit are still drawn inside
  st.placed.bed9 = [{ id: 'solata', fx: 3, fy: -1 }, { id: 'solata', fx: NaN, fy: 0.5 }];
  layout.containers.push({ key: 'bed9', w: 100, l: 100, assign: [] });
  const all = [...layout.containers, ...layout.potAssign];
  all.forEach((rec, ci) => {
    const d = plantCells(st, rec, ci, 240, 180, env);
    assert.ok(d.total > 0, rec.key);
    for (const c of d.cells) {
      assert.ok(c.fx >= 0 && c.fx <= 1 && c.fy >= 0 && c.fy <= 1, `${rec.key}: ${c.fx} ${c.fy}`);
      assert.ok(c.x >= 0 && c.x <= 240 && c.y >= 0 && c.y <= 180, rec.key);
    }
    const list = ensurePlacedForContainer(st, layout, ci, env);
    assert.equal(list.length, d.total);
    assert.ok(list.every((p) => p.fx >= 0 && p.fx <= 1 && p.fy >= 0 && p.fy <= 1), rec.key);
  });
  assert.equal(plantCells(st, layout.containers[0], 0, 240, 180, env).total, 9999 + 7);
});

// Edits of the planting view on the placement state (brush cells, strokes, removing,
// dropping) and the view's geometry (pot sizes, the ground caption's bed sizes, the
// figures above the drawing).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPlacementState } from '../../app/js/planner/placement/records.js';
import {
  applyBrushCell, paintBrushStroke, newStroke, removePlantAt, dropPlant, movePlantTo,
} from '../../app/js/planner/planting/edit.js';
import { brushCellAt } from '../../app/js/planner/planting/pointer.js';
import {
  potDrawing, containerDrawing, groundDrawing, bedSizeGroups, summaryFigures, areaText,
} from '../../app/js/planner/planting/geometry.js';

const SOLATA = { id: 'solata', n: 'Solata', col: '#8bc34a', sp: 25, rows: 25 };
const BAZILIKA = { id: 'bazilika', n: 'Bazilika', col: '#4caf50', sp: 25, rows: 32 };
const env = { crops: new Map([[SOLATA.id, SOLATA], [BAZILIKA.id, BAZILIKA]]) };

// One automatic 100 × 100 cm bed with four lettuces (drawn on a 2 × 2 grid) and an emptied pot.
function garden() {
  const layout = {
    containers: [{ key: 'bed0', w: 100, l: 100, assign: [{ crop: SOLATA, count: 4 }] }],
    potAssign: [{ key: 'pot0#0', pot: { key: 'pot0', shape: 'round', d: 30 }, crops: [] }],
  };
  const st = createPlacementState({ placed: { 'pot0#0': [] } });
  return { layout, st };
}
const meta = (cols, rows) => ({ ci: 0, key: 'bed0', cropId: 'solata', cols, rows, W: 200, H: 200 });
const at = (m, gx, gy) => brushCellAt(m, gx, gy);
const spots = (list) => list.map((p) => `${p.id}@${p.fx},${p.fy}`);

test('planting a cell makes the area freely placed, skips a cell that holds the crop, and takes another crop there', () => {
  const { layout, st } = garden();
  const m = meta(2, 2);
  let r = applyBrushCell(st, layout, at(m, 0, 0), { mode: 'plant', cropId: 'solata' }, env);
  assert.deepEqual(r, { changed: false, added: 0, removed: 0 });
  assert.deepEqual(spots(st.placed.bed0), ['solata@0.25,0.25', 'solata@0.75,0.25', 'solata@0.25,0.75', 'solata@0.75,0.75'],
    'the drawn plants became the free list');
  assert.deepEqual(st.manual.bed0, { solata: 4 });

  r = applyBrushCell(st, layout, at(m, 0, 0), { mode: 'plant', cropId: 'bazilika' }, env);
  assert.equal(r.added, 1);
  const basil = st.placed.bed0[4];
  assert.deepEqual([basil.id, basil.fx, basil.fy, basil.slot], ['bazilika', 0.25, 0.25, 'bazilika@0:0']);
  assert.ok(basil.visualRadius >= 8.5 && basil.visualRadius <= 18);
  assert.deepEqual(st.manual.bed0, { solata: 4, bazilika: 1 });
  assert.deepEqual(st.positions['0'][4], { fx: 0.25, fy: 0.25 });

  // off mode, plant mode without a crop, or a cell of another area change nothing
  assert.equal(applyBrushCell(st, layout, at(m, 1, 1), { mode: 'off', cropId: 'solata' }, env).changed, false);
  assert.equal(applyBrushCell(st, layout, at(m, 1, 1), { mode: 'plant', cropId: null }, env).changed, false);
  assert.equal(applyBrushCell(st, layout, { ...at(m, 1, 1), key: 'bed7' }, { mode: 'plant', cropId: 'solata' }, env).changed, false);
});

test('erasing removes the plants of the cell, else the nearest one within reach', () => {
  const { layout, st } = garden();
  const erase = { mode: 'erase', cropId: null };
  // a 4 × 4 grid: cell (0, 0) has its centre at 0.125; the plant at 0.25 is 0.5 cells away
  let r = applyBrushCell(st, layout, at(meta(4, 4), 0, 0), erase, env);
  assert.equal(r.removed, 1);
  assert.deepEqual(spots(st.placed.bed0), ['solata@0.75,0.25', 'solata@0.25,0.75', 'solata@0.75,0.75']);
  // nothing in cell (0, 0) any more; the nearest is 2.5 cells away in x: too far
  r = applyBrushCell(st, layout, at(meta(4, 4), 0, 0), erase, env);
  assert.equal(r.changed, false);
  // a 2 × 2 grid: the nearest plant is one cell away (distance² 1 ≤ 1.2)
  r = applyBrushCell(st, layout, at(meta(2, 2), 0, 0), erase, env);
  assert.deepEqual(spots(st.placed.bed0), ['solata@0.25,0.75', 'solata@0.75,0.75']);
  for (const [gx, gy] of [[0, 1], [1, 1]]) applyBrushCell(st, layout, at(meta(2, 2), gx, gy), erase, env);
  assert.deepEqual([st.placed.bed0, st.manual.bed0], [[], undefined], 'an emptied list stays, the counts go');
});

test('a stroke visits each cell once and marks itself dirty only when something changed', () => {
  const { layout, st } = garden();
  st.placed.bed0 = [];
  const m = meta(4, 4);
  const stroke = newStroke(m);
  const brush = { mode: 'plant', cropId: 'solata' };
  let done = paintBrushStroke(st, layout, stroke, at(m, 0, 0), brush, env);
  done = done.concat(paintBrushStroke(st, layout, stroke, at(m, 3, 1), brush, env));
  done = done.concat(paintBrushStroke(st, layout, stroke, at(m, 0, 0), brush, env)); // back over the same cells
  assert.deepEqual(done.map((c) => `${c.gx}:${c.gy}`), ['0:0', '1:0', '2:1', '3:1']);
  assert.deepEqual(st.placed.bed0.map((p) => p.slot), ['solata@0:0', 'solata@1:0', 'solata@2:1', 'solata@3:1']);
  assert.equal(stroke.dirty, true);

  const again = newStroke(m);
  paintBrushStroke(st, layout, again, at(m, 3, 1), brush, env);
  assert.deepEqual([again.dirty, st.placed.bed0.length], [false, 4]);
});

test('removing, moving and dropping single plants', () => {
  const { layout, st } = garden();
  assert.equal(removePlantAt(st, layout, 0, 0, env), false, 'an automatic area has no single plants to remove');
  assert.equal(dropPlant(st, layout, 1, 'bazilika', 0.04, 0.5, env), true);
  assert.deepEqual([spots(st.placed['pot0#0']), st.manual['pot0#0']], [['bazilika@0.04,0.5'], { bazilika: 1 }]);
  assert.equal(movePlantTo(st, layout, 1, 0, 0.7, 0.2), true);
  assert.deepEqual([st.placed['pot0#0'][0].fx, st.positions['1'][0]], [0.7, { fx: 0.7, fy: 0.2 }]);
  assert.equal(removePlantAt(st, layout, 1, 3, env), false);
  assert.equal(removePlantAt(st, layout, 1, 0, env), true);
  assert.deepEqual([st.placed['pot0#0'], st.manual['pot0#0']], [[], undefined]);
  assert.equal(dropPlant(st, layout, 9, 'bazilika', 0.5, 0.5, env), false, 'no such area');
});

test('drawing sizes of pots, beds and the plot; bed sizes and figures of the captions', () => {
  for (const [pot, W, H] of [
    [{ shape: 'round', d: 10 }, 44, 44], // k = 2.2 gives 22: the minimum wins
    [{ shape: 'round', d: 80 }, 120, 120],
    [{ shape: 'round', d: 0 }, 44, 44], // no size: the minimum
    [{ shape: 'rect', w: 80, l: 30 }, 120, 45],
    [{ shape: 'rect', w: 20, l: 10 }, 54, 34],
    [{ shape: 'pyramid', a: 60 }, 120, 120],
  ]) {
    const d = potDrawing(pot);
    assert.deepEqual([Math.round(d.W * 100) / 100, Math.round(d.H * 100) / 100], [W, H], JSON.stringify(pot));
  }
  assert.deepEqual(containerDrawing(120, 200), { scale: 2.35, W: 282, H: 470 });
  assert.deepEqual(containerDrawing(20, 10, false), { scale: 1.6, W: 120, H: 80 });
  assert.equal(groundDrawing(800, 500).scale, 1.52);
  assert.equal(groundDrawing(100, 120).scale, 2.4);

  const beds = [{ w: 120, l: 300 }, { w: 200, l: 80 }, { w: 120.2, l: 299.6 }, { w: 200, l: 80 }];
  assert.deepEqual(bedSizeGroups(beds).map((g) => `${g.count}× ${g.w}×${g.l} cm`).join(', '), '2× 120×300 cm, 2× 200×80 cm');
  assert.deepEqual([areaText(2.4), areaText(3), areaText(1.235)], ['2.4', '3', '1.24']);

  const plan = {
    inp: { pots: [{ count: 3 }, { count: 1 }] },
    layout: {
      containers: [
        { area: 2.4, assign: [{ crop: SOLATA, count: 5 }, { crop: BAZILIKA, count: 2 }] },
        { area: 6, designZone: true, assign: [{ crop: SOLATA, count: 4 }] },
      ],
      potAssign: [{ crops: [{ crop: BAZILIKA, count: 1 }] }, { crops: [] }],
    },
  };
  assert.deepEqual(summaryFigures(plan), { area: 2.4, beds: 1, pots: 4, plants: 12, kinds: 2 });
});

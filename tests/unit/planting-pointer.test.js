// Pointer arithmetic of the planting view: the client point in an area's drawing
// units, the grid cell under it, the cells of a stroke, zoom steps, drag and drop
// positions and the page scroll while a chip is dragged.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  toLocalPoint, cellAt, brushCellAt, strokeCells, nextZoom, validZoom, dragFraction, dropFraction, pastThreshold,
  edgeScroll,
} from '../../app/js/planner/planting/pointer.js';

// The inverse screen matrix of a drawing placed at (left, top) on the page, drawn at `zoom`.
const inverseOf = (left, top, zoom) => ({ a: 1 / zoom, b: 0, c: 0, d: 1 / zoom, e: -left / zoom, f: -top / zoom });

test('a client point maps into the drawing units of a zoomed drawing, and from there to its grid cell', () => {
  // a 120 × 100 unit area with a 4 × 4 grid, drawn at 200 % with its corner at (300, 50)
  const meta = { ci: 2, key: 'bed0', cropId: 'solata', cols: 4, rows: 4, W: 120, H: 100 };
  const inv = inverseOf(300, 50, 2);
  const cases = [
    // client point → cell (null outside the area)
    [[300, 50], { gx: 0, gy: 0 }],
    [[300 + 2 * 29.9, 50 + 2 * 24.9], { gx: 0, gy: 0 }],
    [[300 + 2 * 30, 50 + 2 * 25], { gx: 1, gy: 1 }],
    [[300 + 2 * 119, 50 + 2 * 99], { gx: 3, gy: 3 }],
    [[300 + 2 * 120, 50 + 2 * 100], { gx: 3, gy: 3 }], // the far edge is still inside, clamped to the grid
    [[299, 60], null],
    [[320, 50 + 2 * 100.5], null],
  ];
  for (const [[x, y], want] of cases) {
    const p = toLocalPoint(inv, x, y);
    const cell = cellAt(meta, p.x, p.y);
    assert.deepEqual(cell && { gx: cell.gx, gy: cell.gy }, want, `${x},${y}`);
  }
  const cell = cellAt(meta, 45, 80);
  assert.deepEqual([cell.ci, cell.key, cell.cropId, cell.gx, cell.gy, cell.fx, cell.fy], [2, 'bed0', 'solata', 1, 3, 0.375, 0.875]);
  // a rotated ground bed: the matrix carries the rotation
  const quarter = { a: 0, b: -1, c: 1, d: 0, e: 0, f: 100 }; // client (x, y) → local (y, 100 − x)
  assert.deepEqual(toLocalPoint(quarter, 10, 20), { x: 20, y: 90 });
  assert.equal(toLocalPoint(null, 1, 2), null);
  assert.equal(toLocalPoint(inv, NaN, 2), null);
  assert.equal(cellAt({ cols: 0, rows: 4, W: 10, H: 10 }, 1, 1), null);
  assert.deepEqual(brushCellAt(meta, 9, -2) && [brushCellAt(meta, 9, -2).gx, brushCellAt(meta, 9, -2).gy], [3, 0]);
});

test('a stroke paints the cells on the line between two samples, each once', () => {
  const cells = (a, b) => strokeCells(a, b).map((c) => `${c.gx}:${c.gy}`);
  // round(i / 3) for i = 1, 2 gives rows 0 and 1
  assert.deepEqual(cells({ gx: 0, gy: 0 }, { gx: 3, gy: 1 }), ['0:0', '1:0', '2:1', '3:1']);
  assert.deepEqual(cells({ gx: 3, gy: 1 }, { gx: 0, gy: 0 }), ['3:1', '2:1', '1:0', '0:0']);
  assert.deepEqual(cells({ gx: 2, gy: 5 }, { gx: 2, gy: 1 }), ['2:5', '2:4', '2:3', '2:2', '2:1']);
  assert.deepEqual(cells({ gx: 1, gy: 1 }, { gx: 1, gy: 1 }), ['1:1']);
  assert.deepEqual(cells(null, { gx: 4, gy: 2 }), ['4:2']);
  assert.deepEqual(cells({ gx: 0, gy: 0 }, null), []);
  // a long diagonal has no gaps: every step moves at most one cell in each direction
  const line = strokeCells({ gx: 0, gy: 0 }, { gx: 17, gy: 6 });
  assert.equal(line.length, 18);
  for (let i = 1; i < line.length; i++) {
    assert.ok(Math.abs(line[i].gx - line[i - 1].gx) <= 1 && Math.abs(line[i].gy - line[i - 1].gy) <= 1);
  }
});

test('zoom steps stay in 0.6 … 2.6 and 0 resets; drag and drop positions are clamped', () => {
  for (const [zoom, d, want] of [
    [1, 1, 1.2], [2.6, 1, 2.6], [2.5, 1, 2.6], [0.6, -1, 0.6], [0.8, -1, 0.6], [1.4, 0, 1], [1, -2, 0.6], [NaN, 1, 1.2], [1, 'x', 1],
  ]) assert.equal(nextZoom(zoom, d), want, `${zoom} ${d}`);
  for (const [v, want] of [[0.6, 0.6], [2.6, 2.6], [3, 1], [0.5, 1], ['1.2', 1], [null, 1]]) assert.equal(validZoom(v), want);

  assert.deepEqual(dragFraction(-5, 50, 200, 100), { fx: 0, fy: 0.5 });
  assert.deepEqual(dragFraction(250, 120, 200, 100), { fx: 1, fy: 1 });
  assert.deepEqual(dropFraction(0, 50, 200, 100), { fx: 0.04, fy: 0.5 });
  assert.deepEqual(dropFraction(199, 99, 200, 100), { fx: 0.96, fy: 0.96 });
  assert.equal(dropFraction(1, 1, 0, 100), null);

  assert.equal(pastThreshold({ x: 10, y: 10 }, 12, 12), false); // 2.83 px
  assert.equal(pastThreshold({ x: 10, y: 10 }, 13, 12), true); // 3.61 px
  assert.deepEqual([edgeScroll(50, 900), edgeScroll(450, 900), edgeScroll(850, 900)], [-22, 0, 22]);
});

test('the workspace settings button reads as quoted', async () => {
  const { setStorageBackend } = await import('../../app/js/core/store.js');
  setStorageBackend({ getItem: () => null, setItem() {}, removeItem() {} });
  const { PLANTING_TEXT } = await import('../../app/js/planner/planting/messages.js');
  assert.equal(PLANTING_TEXT.t('ws_settings', 'si'), '⚙️ Način Konfiguracije');
  assert.equal(PLANTING_TEXT.t('ws_settings', 'en'), '⚙️ Configuration mode');
});

// The geometry of the plan's pointer gestures, worked out by hand: rotated
// half-extents, moves against the plot edges, 5° rotation, resizes in the
// item's own frame, node mapping, bend insertion and the drawn plant grid.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  snap, halfExtents, moveObject, moveZone, rotateAngle, resizeRectObject, resizeRoundObject, resizeZone, nodePoint,
  insertBend, isBendPress, plantGrid,
} from '../../app/js/designer/transform.js';

const plot = { w: 8, l: 6 };
const close = (actual, want, eps = 1e-9) => {
  for (const k of Object.keys(want)) assert.ok(Math.abs(actual[k] - want[k]) < eps, `${k}: ${actual[k]} vs ${want[k]}`);
};

test('snap and rotated half-extents', () => {
  assert.deepEqual([snap(1.024), snap(1.026), snap(-0.03)], [1, 1.05, -0.05]);
  close(halfExtents(2, 1, 0), { ex: 1, ey: 0.5 });
  close(halfExtents(2, 1, 90), { ex: 0.5, ey: 1 });
  close(halfExtents(2, 2, 45), { ex: Math.SQRT2, ey: Math.SQRT2 });
});

test('moves stop at the plot edges by the rotated half-extents', () => {
  const zone = { x: 2.5, y: 2, w: 3, l: 2, rot: 0 };
  assert.deepEqual(moveZone(zone, -5, 0, plot), { x: 0, y: 2 });
  assert.deepEqual(moveZone(zone, 10, 0, plot), { x: 5, y: 2 });
  assert.deepEqual(moveZone(zone, 0, -10, plot), { x: 2.5, y: 0 });
  assert.deepEqual(moveZone(zone, 1, 0.5, plot), { x: 3.5, y: 2.5 });
  // turned a quarter, the 3 × 2 box stands 2 wide: its centre stops 1 m from the left edge
  assert.deepEqual(moveZone({ ...zone, rot: 90 }, -10, 0, plot), { x: -0.5, y: 2 });
  const house = { x: 4, y: 3, w: 3.2, l: 2.4, rot: 0 };
  close(moveObject(house, -10, 10, plot), { x: 1.6, y: 4.8 });
  close(moveObject({ ...house, rot: 90 }, 10, 0, plot), { x: 6.8, y: 3 });
});

test('rotation handles snap to 5°, 0° straight up', () => {
  for (const [px, py, want] of [[0, -1, 0], [1, 0, 90], [0, 1, 180], [-1, 0, 270], [1, -1.02, 45], [-0.01, -1, 0]]) {
    assert.equal(rotateAngle(0, 0, px, py), want, `${px},${py}`);
  }
});

test('resizes work in the item own frame; the opposite side stays, no side below its minimum', () => {
  const house = { x: 4, y: 3, w: 3.2, l: 2.4, rot: 0 };
  // west handle dragged to x = 1: east side stays at 5.6
  close(resizeRectObject(house, 'w', 1, 3, plot), { x: 3.3, y: 3, w: 4.6, l: 2.4 });
  // dragged past the east side: 0.35 m left, east side still at 5.6
  close(resizeRectObject(house, 'w', 7, 3, plot), { x: 5.425, w: 0.35 });
  // turned a quarter: its east handle moves down the screen
  close(resizeRectObject({ ...house, rot: 90 }, 'e', 4, 5.6, plot), { x: 4, y: 3.5, w: 4.2, l: 2.4 });
  assert.equal(resizeRoundObject({ x: 4, y: 3 }, 5, 3), 2);
  assert.equal(resizeRoundObject({ x: 4, y: 3 }, 4.01, 3), 0.2);
  const zone = { x: 2.5, y: 2, w: 3, l: 2, rot: 0 };
  // south-east corner: the top-left corner stays, lengths snap to 0.05
  close(resizeZone(zone, 'se', 7, 4.53, plot), { x: 2.5, y: 2, w: 4.5, l: 2.55 });
  // north edge dragged below the bottom: 0.3 m left above the bottom side at 4
  close(resizeZone(zone, 'n', 4, 9, plot), { x: 2.5, y: 3.7, w: 3, l: 0.3 });
});

test('nodes map into the zone unit frame, clamped; bends go into the nearest segment', () => {
  const zone = { x: 1, y: 1, w: 2, l: 2, rot: 0 };
  assert.deepEqual(nodePoint(zone, 2.5, 1.5), [0.75, 0.25]);
  assert.deepEqual(nodePoint(zone, 9, -9), [1, 0]);
  assert.deepEqual(nodePoint({ ...zone, rot: 90 }, 2.5, 2), [0.5, 0.25]);
  const pts = [[0.1, 0.5], [0.55, 0.5], [0.9, 0.5]];
  assert.deepEqual(insertBend(pts, [0.7, 0.6]), [[0.1, 0.5], [0.55, 0.5], [0.7, 0.6], [0.9, 0.5]]);
  // equally near both segments: the first wins
  assert.deepEqual(insertBend(pts, [0.55, 0.6]), [[0.1, 0.5], [0.55, 0.6], [0.55, 0.5], [0.9, 0.5]]);
  assert.deepEqual(pts.length, 3, 'the points given are not changed');
  const last = { id: 'z1', time: 1000, x: 100, y: 100 };
  for (const [press, want] of [
    [{ id: 'z1', time: 1400, x: 110, y: 100 }, true],
    [{ id: 'z1', time: 1430, x: 100, y: 100 }, false],
    [{ id: 'z1', time: 1100, x: 118, y: 100 }, false],
    [{ id: 'z2', time: 1100, x: 100, y: 100 }, false],
  ]) assert.equal(isBendPress(last, press), want, JSON.stringify(press));
});

test('drawn plants: one per plant on a grid, at most 400, thinned evenly', () => {
  const g = plantGrid({ a: 2, b: 1, c: 0 }, 110, 60);
  assert.equal(g.r, 9.5);
  assert.deepEqual(g.items, [{ id: 'a', cx: 30, cy: 17.5 }, { id: 'a', cx: 80, cy: 17.5 }, { id: 'b', cx: 30, cy: 42.5 }]);
  const big = plantGrid({ a: 500, b: 500 }, 400, 400);
  assert.equal(big.items.length, 400);
  assert.equal(big.total, 1000);
  assert.deepEqual([big.items[199].id, big.items[200].id], ['a', 'b']);
  assert.deepEqual(plantGrid({}, 10, 10).items, []);
});

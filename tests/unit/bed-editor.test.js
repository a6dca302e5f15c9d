// The bed layout editor's model: snapping, moving, rotating and resizing in a
// bed's own frame, the limits, the editor state of a plan, the zoom, the stored
// records and their repair, and the plant word.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  snapSize, normRot, rotateBed, resizeBed, moveBed, limitBed, buildEditorState, clampZoom, stepZoom, fitZoom,
  keepCentre, editorRecords, normalizeGroundSpatial, normalizeRaisedSpatial, renameRaisedSpatial, avBedEditorPlantWord,
  dotLayout, cardSize, EDITOR_OWNER,
} from '../../app/js/planner/bed-editor/model.js';

const near = (a, b, msg) => assert.ok(Math.abs(a - b) < 1e-6, `${msg}: ${a} vs ${b}`);

test('sizes snap to 5 cm and never below 25; angles to 15° in 0 … 359', () => {
  for (const [v, want] of [[27, 25], [28, 30], [3, 25], [-40, 25], [142.4, 140], [142.5, 145], [NaN, 25]]) {
    assert.equal(snapSize(v), want, String(v));
  }
  for (const [v, want] of [[360, 0], [-15, 345], [725, 5], [NaN, 0]]) assert.equal(normRot(v), want, String(v));
});

test('rotation follows the pointer around the centre, on the 15° step', () => {
  const bed = { x: 0, y: 0, w: 100, l: 100, rot: 0 }; // centre (50, 50)
  const at = (deg) => {
    const a = (deg * Math.PI) / 180; // clockwise from the top
    return { x: 50 + 80 * Math.sin(a), y: 50 - 80 * Math.cos(a) };
  };
  for (const [deg, want] of [[0, 0], [100, 105], [97, 90], [180, 180], [359.9, 0], [360, 0], [270, 270]]) {
    assert.equal(rotateBed(bed, at(deg)).rot, want, `${deg}°`);
  }
});

test('resizing works in the bed frame: corners, edges and a turned bed', () => {
  const raised = { x: 700, y: 40, w: 120, l: 200, rot: 0 };
  const se = resizeBed(raised, 'se', { x: 700 + 143, y: 40 + 198 });
  assert.deepEqual([se.w, se.l, se.x, se.y], [145, 200, 700, 40]);

  // west edge: the corner moves right by what the width lost
  const w = resizeBed(raised, 'w', { x: 730, y: 100 });
  assert.deepEqual([w.w, w.l, w.x, w.y], [90, 200, 730, 40]);
  const n = resizeBed(raised, 'n', { x: 760, y: 98 });
  assert.deepEqual([n.w, n.l, n.x, n.y], [120, 140, 700, 100]);

  // turned by 90°: the bed's own x axis points down the plan, so the east handle
  // dragged 80 cm below the centre (50, 100) makes it 130 wide; its length stays
  const turned = { x: 0, y: 0, w: 100, l: 200, rot: 90 };
  const e = resizeBed(turned, 'e', { x: 50, y: 180 });
  assert.deepEqual([e.w, e.l], [130, 200]);
  // the west edge of a turned bed: the corner shift is turned back into the plan (down)
  const west = resizeBed(turned, 'w', { x: 50, y: 80 });
  assert.equal(west.w, 70);
  near(west.x, 0, 'x');
  near(west.y, 30, 'y');
});

test('limits: ground beds stay in the plot, other beds in the world, never negative', () => {
  const st = { plotW: 400, plotL: 300, W: 900, H: 450 };
  const cases = [
    [{ kind: 'ground', x: 500, y: -20, w: 100, l: 100, rot: 370 }, [300, 0, 100, 100, 10]],
    [{ kind: 'ground', x: 10, y: 10, w: 900, l: 12, rot: 0 }, [0, 10, 400, 25, 0]],
    [{ kind: 'raised', x: -50, y: 2000, w: 120, l: 200, rot: 0 }, [0, 250, 120, 200, 0]],
    [{ kind: 'raised', x: 880, y: 10, w: 120, l: 200, rot: 0 }, [780, 10, 120, 200, 0]],
  ];
  for (const [bed, want] of cases) {
    const b = limitBed(bed, st);
    assert.deepEqual([b.x, b.y, b.w, b.l, b.rot], want, JSON.stringify(bed));
  }
  const moved = limitBed(moveBed({ kind: 'ground', x: 100, y: 0, w: 150, l: 300, rot: 0 }, 500, 0), st);
  assert.equal(moved.x, 250, 'a ground bed stops at plot width − w');
});

// A plan of a 400 × 300 cm plot divided into two beds, a raised bed, a separate
// ground bed, a site-plan zone and a pot.
function plan() {
  const grid = (idx, x, w) => ({ plotW: 400, plotL: 300, x, y: 0, w, l: 300, rot: 0, idx });
  return {
    containers: [
      { key: 'ground1', type: 'Greda G1', w: 180, l: 300, grid: grid(1, 0, 180) },
      { key: 'ground2', type: 'Greda G2', w: 180, l: 300, grid: grid(2, 220, 180) },
      { key: 'bed1', type: 'Zemeljska greda 1', w: 150, l: 400 },
      { key: 'bed0', type: 'Visoka greda 1', w: 120, l: 200 },
      { key: 'z3', type: 'Zelenjava', w: 200, l: 200, designZone: true },
    ],
    potAssign: [{ key: 'pot0#0' }],
  };
}

test('the editor state: ground beds from the plan or the stored layout, other beds in two columns, the world', () => {
  const st = buildEditorState(plan(), {});
  assert.deepEqual(st.beds.map((b) => [b.key, b.kind, b.num, b.x, b.y, b.w, b.l]), [
    ['ground1', 'ground', 1, 0, 0, 180, 300],
    ['ground2', 'ground', 2, 220, 0, 180, 300],
    // slot 0: x = 400 + 80, y = 40; slot 1: x = 480 + max(150, 120) + 70 = 700
    ['bed1', 'raised', 1, 480, 40, 150, 400],
    ['bed0', 'raised', 1, 700, 40, 120, 200],
  ]);
  // W: max(650, 820) = 820, beds + 100: 700 + 120 + 100 = 920 → 950;
  // H: max(430, 400) = 430, bed1 reaches 440 + 100 = 540 → 550
  assert.deepEqual([st.W, st.H, st.plotW, st.plotL], [950, 550, 400, 300]);

  const stored = buildEditorState(plan(), {
    ground: { owner: 'someone', active: false, beds: { ground2: { x: 390, y: 10, w: 100, l: 100, rot: 45 } } },
    raised: { bed0: { x: 5, y: 6, w: 130, l: 210, rot: 90 } },
  });
  const g2 = stored.beds.find((b) => b.key === 'ground2');
  assert.deepEqual([g2.x, g2.y, g2.w, g2.l, g2.rot], [300, 10, 100, 100, 45], 'clamped into the current plot');
  const b0 = stored.beds.find((b) => b.key === 'bed0');
  assert.deepEqual([b0.x, b0.y, b0.w, b0.l, b0.rot], [5, 6, 120, 200, 90], 'the place stored, the size of the bed');
  assert.deepEqual(buildEditorState(null).beds, []);
});

test('zoom: two decimals in 0.6 … 2.4, fit, and the centre kept', () => {
  assert.deepEqual([stepZoom(1, 0.2), stepZoom(2.3, 0.2), stepZoom(0.7, -0.2), clampZoom(1.234), clampZoom('x')], [1.2, 2.4, 0.6, 1.23, 1]);
  // (1128 − 128) / 1000 = 1, (628 − 128) / 400 = 1.25 → 1; a tiny view → 0.6; a huge one → 1.4
  assert.deepEqual([fitZoom(1128, 628, 1000, 400), fitZoom(200, 200, 1000, 400), fitZoom(5000, 5000, 500, 300)], [1, 0.6, 1.4]);
  assert.equal(keepCentre(100, 400, 1, 2), 400); // centre 300 → 600, minus half the view
});

test('records to store: owner, active, signature, rounded sizes for the inputs', () => {
  const st = buildEditorState(plan(), {});
  st.beds[3] = { ...st.beds[3], w: 145, l: 200 };
  const r = editorRecords(st, 'grid~400');
  assert.deepEqual([r.ground.owner, r.ground.active, r.ground.signature, Object.keys(r.ground.beds)],
    [EDITOR_OWNER, true, 'grid~400', ['ground1', 'ground2']]);
  assert.deepEqual(r.raised.bed0, { x: 700, y: 40, w: 145, l: 200, rot: 0 });
  assert.deepEqual(r.sizes, [{ key: 'bed1', w: 150, l: 400 }, { key: 'bed0', w: 145, l: 200 }]);
});

test('stored layouts are repaired: 20 cm floor, limits, bad entries and unknown keys dropped', () => {
  const g = normalizeGroundSpatial({
    owner: EDITOR_OWNER, active: 'yes', signature: 's', extra: 1,
    beds: {
      ground1: { x: -5, y: 'a', w: 3, l: 1e9, rot: 370, colour: 'red' },
      ground2: { x: 1, y: 1, w: NaN, l: 10 },
      bed0: { x: 1, y: 1, w: 100, l: 100 },
      __proto__: { x: 1 },
    },
  });
  assert.deepEqual(g, { active: false, owner: EDITOR_OWNER, signature: 's', beds: { ground1: { x: 0, y: 0, w: 20, l: 100000, rot: 10 } } });
  assert.deepEqual(normalizeGroundSpatial([1]), { active: false, beds: {} });
  assert.deepEqual(normalizeRaisedSpatial({ bed0: { x: 1, y: 2, w: 30, l: 40 }, ground1: { x: 1, y: 1, w: 30, l: 30 }, bed1: 'x' }),
    { bed0: { x: 1, y: 2, w: 30, l: 40, rot: 0 } });
  assert.deepEqual(renameRaisedSpatial({ bed0: 'a', bed1: 'b', bed2: 'c' }, { renames: [['bed1', 'bed0'], ['bed2', 'bed1']], removed: ['bed0'] }),
    { bed0: 'b', bed1: 'c' });
});

test('the plant word in each language', () => {
  const counts = [1, 2, 3, 5, 11, 21, 101, 102];
  assert.deepEqual(counts.map((n) => avBedEditorPlantWord(n, 'si')),
    ['rastlina', 'rastlini', 'rastline', 'rastlin', 'rastlin', 'rastlin', 'rastlina', 'rastlini']);
  assert.deepEqual(counts.map((n) => avBedEditorPlantWord(n, 'mat')),
    ['biljka', 'biljke', 'biljke', 'biljaka', 'biljaka', 'biljka', 'biljka', 'biljke']);
  assert.deepEqual(counts.map((n) => avBedEditorPlantWord(n, 'en')), ['plant', ...Array(7).fill('plants')]);
  assert.deepEqual([avBedEditorPlantWord(1, 'sq'), avBedEditorPlantWord(5, 'sq'), avBedEditorPlantWord(-1, 'si')], ['bimë', 'bimë', 'rastlina']);
});

test('dots below the label band and the label card size', () => {
  // 4 plants in 100 × 200: cols = ceil(√(4 · 0.5)) = 2, rows 2; band min(76, max(48, 76)) = 76;
  // cells 50 × 62, radius max(5, 0.14 · 50) = 7
  const d = dotLayout(100, 200, 4);
  assert.deepEqual([d.r, d.dots], [7, [{ x: 25, y: 107 }, { x: 75, y: 107 }, { x: 25, y: 169 }, { x: 75, y: 169 }]]);
  assert.equal(dotLayout(300, 300, 500).dots.length, 28);
  assert.deepEqual([cardSize(50, 100), cardSize(100, 40), cardSize(111, 100), cardSize(120, 91), cardSize(120, 100)],
    ['tiny', 'tiny', 'compact', 'compact', '']);
});

// The guided setup's model: season status and reminders, the ground-bed grid,
// the area geometry with its zones. Expected figures are worked out by hand from
// the rules and the catalogue's values (paradiznik: start 3, sow 5, harvest 7-10,
// feeding "visoke"; fizol: sow 5-6, feeding "nizke").

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BUILTIN_CROPS } from '../../app/js/catalogue/crops-data.js';
import {
  shiftSeasonMonth, addDays, addMonths, isoWeek, isValidDay, seasonStatus, reminderBlueprints,
} from '../../app/js/guided/season.js';
import {
  pathGaps, bestGrid, largestCount, recommendedCount, groundGrid, countWord,
} from '../../app/js/guided/grid.js';
import { guidedModel } from '../../app/js/guided/geometry.js';

const byId = new Map(BUILTIN_CROPS.map((c) => [c.id, c]));
const cropOf = (id) => byId.get(id) || null;
const close = (a, b, msg) => assert.ok(Math.abs(a - b) < 1e-9, `${msg}: ${a} ≠ ${b}`);

test('dates: day and month steps, ISO weeks, validity', () => {
  const cases = [
    [addMonths('2026-01-31', 1), '2026-02-28'],
    [addMonths('2028-01-31', 1), '2028-02-29'],
    [addMonths('2026-12-15', 1), '2027-01-15'],
    [addDays('2026-03-10', 21), '2026-03-31'],
    [addDays('2026-12-25', 10), '2027-01-04'],
    [addDays('2026-02-30', 1), null],
  ];
  for (const [got, want] of cases) assert.equal(got, want);
  // 1 January 2026 is a Thursday: week 1. 29 December 2025 (Monday) is in week 1 of 2026;
  // 1 January 2027 is a Friday: still week 53 of 2026.
  assert.deepEqual(['2026-01-01', '2025-12-29', '2027-01-01', '2026-12-16'].map(isoWeek), [1, 1, 53, 51]);
  assert.deepEqual(['2026-02-29', '2026-13-01', '26-01-01', 20260101, '2028-02-29'].map(isValidDay), [false, false, false, false, true]);
  assert.deepEqual([shiftSeasonMonth(4, -1), shiftSeasonMonth(1, -1), shiftSeasonMonth(12, 1), shiftSeasonMonth(0, 0)], [3, 12, 1, 1]);
});

test('season status by month, climate and environment', () => {
  const tomato = cropOf('paradiznik');
  const cases = [
    // month, offset, environment → key, rank, action
    [5, 0, 'outdoor', 'now', 0, 'sow'],
    [3, 0, 'outdoor', 'soon', 4, 'soon'], // May is two months on
    [4, 0, 'outdoor', 'soon', 3, 'soon'],
    [3, 0, 'protected', 'now', 1, 'indoor'],
    [3, 0, 'both', 'now', 1, 'indoor'],
    [5, 0, 'protected', 'other', 7, 'other'], // indoor months only: March, nothing near May
    [11, 0, 'outdoor', 'other', 7, 'other'],
    [4, -1, 'outdoor', 'now', 0, 'sow'], // coast sows a month earlier
    [5, 1, 'outdoor', 'soon', 3, 'soon'], // mountain: June
  ];
  for (const [month, offset, environment, key, rank, action] of cases) {
    const s = seasonStatus(tomato, { month, offset, environment });
    assert.deepEqual([s.key, s.rank, s.action], [key, rank, action], `month ${month} offset ${offset} ${environment}`);
  }
  // Lettuce sows in October in the guided setup (its record says 3, 4, 8, 9).
  assert.equal(seasonStatus(cropOf('solata'), { month: 10 }).key, 'now');
  assert.equal(seasonStatus(null, { month: 5 }).rank, 9);
  assert.equal(seasonStatus({ id: 'custom_x', sow: [], start: [] }, { month: 5 }).rank, 8);
});

const draftWith = (timing, crops, climate = 'cont') => ({
  location: { climate }, timing: { environment: 'outdoor', createTasks: true, ...timing }, crops,
});

test('reminder blueprints: sow, feed, harvest dates and their order', () => {
  const text = (b) => `${b.key} ${b.crop}`; // the displayed text: same date → by text
  const rows = [{ id: 'paradiznik' }, { id: 'unknown-crop' }];
  assert.deepEqual(reminderBlueprints(draftWith({ startDate: '2026-03-10' }, rows), cropOf, text).map((b) => [b.date, b.key]), [
    ['2026-03-31', 'taskFeed'], ['2026-05-15', 'taskSow'], ['2026-07-15', 'taskHarvest'],
  ]);
  // A harvest month reached in the start month never falls before the start date; a low feeder
  // gets no feeding reminder; fizol sows now (July is outside 5-6, so: other, no sow reminder).
  assert.deepEqual(reminderBlueprints(draftWith({ startDate: '2026-07-20' }, [{ id: 'paradiznik' }, { id: 'fizol' }]), cropOf, text)
    .map((b) => [b.date, b.key, b.crop]), [
    ['2026-07-20', 'taskHarvest', 'fizol'], ['2026-07-20', 'taskHarvest', 'paradiznik'], ['2026-08-10', 'taskFeed', 'paradiznik'],
  ]);
  // Soon in December: the sowing month is in the next year.
  assert.deepEqual(reminderBlueprints(draftWith({ startDate: '2026-12-01', environment: 'protected' }, [{ id: 'paprika' }]), cropOf, text)
    .map((b) => [b.date, b.key]), [['2026-12-22', 'taskFeed'], ['2027-02-15', 'taskIndoor'], ['2027-07-15', 'taskHarvest']]);
  assert.deepEqual(reminderBlueprints(draftWith({ startDate: '2026-03-10', createTasks: false }, rows), cropOf), []);
  assert.deepEqual(reminderBlueprints(draftWith({ startDate: '2026-02-30' }, rows), cropOf), []);
  const twice = reminderBlueprints(draftWith({ startDate: '2026-03-10' }, [{ id: 'paradiznik' }, { id: 'paradiznik' }]), cropOf);
  assert.equal(twice.length, 6);
  assert.ok(twice.every((b) => b.source === 'guided-v188'));
});

test('ground-bed grid: gaps, best grid, recommendation, grid in use', () => {
  assert.deepEqual(pathGaps({ pathXcm: 10, pathYcm: 500 }), { gapX: 0.2, gapY: 1.2 });
  assert.deepEqual(pathGaps({ pathCm: 50 }), { gapX: 0.5, gapY: 0.5 });
  assert.deepEqual(pathGaps({}), { gapX: 0.35, gapY: 0.35 });
  const g45 = { enabled: true, w: 4, l: 5, pathXcm: 35, pathYcm: 35, bedMode: 'auto', autoCount: 0 };
  assert.equal(largestCount(4, 5), 12);
  assert.equal(recommendedCount(g45), 6);
  const six = groundGrid(g45);
  assert.deepEqual([six.count, six.cols, six.rows, six.valid], [6, 3, 2, true]);
  close(six.bw, 1.1, 'bed width'); close(six.bl, 2.325, 'bed length');
  close(six.score, 1.15 * 0.075, 'score');
  close(six.pathArea, 20 - 6 * 1.1 * 2.325, 'path area');
  const g11 = { enabled: true, w: 1, l: 1, bedMode: 'auto' };
  assert.equal(largestCount(1, 1), 6);
  assert.equal(recommendedCount(g11), 1);
  const one = groundGrid(g11);
  assert.deepEqual([one.count, one.bw, one.bl, one.valid], [1, 1, 1, true]);
  const manual = (bedCount, layoutRows) => groundGrid({ ...g45, bedMode: 'manual', bedCount, layoutRows });
  assert.deepEqual([manual(5, 2).cols, manual(5, 2).rows], [3, 2]);
  assert.deepEqual([manual(3, 9).cols, manual(3, 9).rows], [1, 3]);
  assert.equal(manual(40, 0).count, 12);
  assert.equal(groundGrid({ ...g45, autoCount: 4 }).count, 4);
  assert.equal(recommendedCount({ ...g45, enabled: false }), 0);
  assert.equal(groundGrid({ ...g45, enabled: false }), null);
  // Width 0 gives no positive bed: the highest score.
  assert.equal(bestGrid(0, 5, 2, 0, pathGaps({})).score, 1e9);
});

test('bed, row and column words', () => {
  assert.deepEqual([1, 2, 3, 4, 5, 12].map((n) => countWord('bed', n, 'si')), ['greda', 'gredi', 'grede', 'grede', 'gred', 'gred']);
  assert.deepEqual([1, 2, 5].map((n) => countWord('column', n, 'si')), ['stolpec', 'stolpca', 'stolpcev']);
  assert.deepEqual([1, 2].map((n) => countWord('row', n, 'en')), ['row', 'rows']);
});

const baseDraft = (over = {}) => ({
  ground: { enabled: true, w: 4, l: 5, bedMode: 'auto', autoCount: 0, pathXcm: 35, pathYcm: 35 },
  raised: { enabled: false, items: [] },
  pots: { enabled: false, items: [] },
  ...over,
});

test('area model: containers, zones and plot of ground, raised beds and pots', () => {
  const m = guidedModel(baseDraft({
    raised: { enabled: true, items: [{ count: 2, w: 120, l: 240, h: 40 }] },
    pots: { enabled: true, items: [{ count: 3, shape: 'round', d: 35, h: 30 }, { count: 2, shape: 'rect', w: 45, l: 80, h: 10 }] },
  }));
  assert.deepEqual(m.containers.map((c) => c.source), [
    'ground1', 'ground2', 'ground3', 'ground4', 'ground5', 'ground6', 'raised0', 'raised1', 'pot0', 'pot1', 'pot2', 'pot3', 'pot4',
  ]);
  assert.deepEqual(m.zones.map((z) => z.id).slice(0, 3), ['z1', 'z2', 'z3']);
  assert.deepEqual(m.zones.map((z) => z.type), ['grass', 'path', 'veg', 'veg', 'veg', 'veg', 'veg', 'veg', 'raised', 'raised', 'raised', 'raised', 'raised', 'raised', 'raised']);
  const pot0 = m.containers[8]; const pot3 = m.containers[11];
  close(pot0.area, Math.PI * 0.175 * 0.175, 'round pot area');
  assert.deepEqual([pot0.shape, pot0.h, pot3.shape, pot3.h, pot3.group, pot3.local], ['round', 30, 'rect', 15, 1, 0]);
  // Side area: raised 2 beds in 2 columns (ceil √2 = 2) of 1.2 × 2.4: 2.66 × 2.4; pots 4 columns
  // of 0.8 cells (the largest pot side) with 0.18 gaps: 3.74 × 1.78 in 2 rows.
  // Width 3.74 + 0.6 = 4.34; length 0.6 + 2.4 + 0.26 + 1.78 = 5.04. Plot 4 + 0.58 + 4.34 = 8.92 × 5.04.
  close(m.plotW, 8.92, 'plot width'); close(m.plotL, 5.04, 'plot length');
  const side = m.zones[1];
  close(side.x, 4.58, 'side x'); close(side.w, 4.34, 'side w'); close(side.l, 5.04, 'side l');
  close(m.zones[0].y, 0.02, 'ground centred');
  const firstPot = m.zones[10];
  assert.deepEqual([firstPot.shape, firstPot.avGuidedLabel, firstPot.avGuidedIndex, firstPot.pot], ['circle', 'potsLabel', 5, true]);
  assert.equal(m.zones[11].avGuidedLabel, '');
  // The first pot is centred in its 0.8 cell: x = 4.58 + 0.3 + (0.8 − 0.35) / 2.
  close(firstPot.x, 4.58 + 0.3 + 0.225, 'pot x');
  close(firstPot.y, 0.3 + 2.4 + 0.26 + 0.225, 'pot y');
  const bed4 = m.zones[5]; // ground4: column 0, row 1
  close(bed4.y, 0.02 + 2.325 + 0.35, 'bed row');
});

test('area model: a 1 × 1 m garden is drawn 2 × 2; nothing gives a 4 × 4 plot', () => {
  const small = guidedModel(baseDraft({ ground: { enabled: true, w: 1, l: 1, bedMode: 'auto' } }));
  assert.deepEqual([small.plotW, small.plotL, small.zones[0].w, small.containers.length], [2, 2, 2, 1]);
  const none = guidedModel(baseDraft({ ground: { enabled: false, w: 4, l: 5 } }));
  assert.deepEqual([none.plotW, none.plotL, none.zones.length, none.containers.length], [4, 4, 0, 0]);
});

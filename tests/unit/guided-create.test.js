// The garden a guided draft creates: planner areas and their container keys,
// selection, contents, site plan, reminders without repeats, season context.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BUILTIN_CROPS } from '../../app/js/catalogue/crops-data.js';
import { normalizeDraft } from '../../app/js/guided/draft.js';
import { guidedModel } from '../../app/js/guided/geometry.js';
import { allocate } from '../../app/js/guided/capacity.js';
import { buildGuidedGarden, plannerGround } from '../../app/js/guided/create.js';
import { groundGrid } from '../../app/js/guided/grid.js';

const byId = new Map(BUILTIN_CROPS.map((c) => [c.id, c]));
const cropOf = (id) => byId.get(id) || null;
const draftOf = (raw) => normalizeDraft({ version: '1.10.50', ...raw }, { cropExists: (id) => byId.has(id), today: '2026-03-10' });

const DRAFT = draftOf({
  timing: { startDate: '2026-03-10', environment: 'outdoor', createTasks: true },
  ground: { enabled: true, w: 4, l: 5, bedMode: 'auto' },
  raised: { enabled: true, items: [{ count: 2, w: 100, l: 200, h: 50 }] },
  pots: { enabled: true, items: [{ count: 3, shape: 'round', d: 35, h: 30 }, { count: 2, shape: 'rect', w: 45, l: 80, h: 30 }] },
  previousMixByArea: { ground1: [{ id: 'fizol', share: 100 }] },
  crops: [
    { id: 'paradiznik', qty: 4, area: 'ground1', place: 'ground' },
    { id: 'paradiznik', qty: 2, area: 'ground2', place: 'ground' },
    { id: 'bazilika', qty: 3 },
  ],
});

function build(draft, extra = {}) {
  const model = guidedModel(draft);
  return buildGuidedGarden({
    draft, model, allocation: allocate(draft.crops, model, cropOf), cropOf, cropIds: [...byId.keys()],
    statusOf: () => 'now', textOf: (b) => `${b.key} ${b.crop}`, now: 36 ** 3, rand: () => 0.5, ...extra,
  });
}

test('areas, container keys, selection and contents', () => {
  const g = build(DRAFT);
  assert.deepEqual(g.keyMap, {
    ground1: 'ground1', ground2: 'ground2', ground3: 'ground3', ground4: 'ground4', ground5: 'ground5', ground6: 'ground6',
    raised0: 'bed0', raised1: 'bed1', pot0: 'pot0#0', pot1: 'pot0#1', pot2: 'pot0#2', pot3: 'pot1#0', pot4: 'pot1#1',
  });
  const a = g.areas;
  assert.deepEqual([a.groundW, a.groundL, a.groundMode, a.groundCols, a.groundRows, a.groundPathX, a.groundPathY], [4, 5, 'grid', 3, 2, 35, 35]);
  assert.deepEqual(a.beds.map((b) => [b.key, b.kind, b.w, b.l, b.h]), [['bed0', 'raised', 100, 200, 50], ['bed1', 'raised', 100, 200, 50]]);
  assert.deepEqual(a.pots.map((p) => [p.key, p.shape, p.c, p.d, p.w, p.l, p.h]), [
    ['pot0', 'round', 3, 35, undefined, undefined, 30], ['pot1', 'rect', 2, undefined, 45, 80, 30],
  ]);
  assert.deepEqual([a.bedSeq, a.potSeq], [2, 2]);
  assert.deepEqual(g.selected, { paradiznik: 6, bazilika: 3 });
  // Basil is compact and a round pot has room: pot0 takes all three.
  assert.deepEqual(g.manual, { ground1: { paradiznik: 4 }, ground2: { paradiznik: 2 }, 'pot0#0': { bazilika: 3 } });
  // Zones: ground surface z1, side area z2, beds z3…z8, raised z9 z10, pots z11…z15.
  assert.deepEqual(g.site.contents, { z3: { paradiznik: 4 }, z4: { paradiznik: 2 }, z11: { bazilika: 3 } });
  assert.deepEqual([g.site.dzSeq, g.site.doSeq, g.site.designToPlanner, g.site.objects.length, g.site.zones.length], [16, 1, false, 0, 15]);
  assert.deepEqual(g.summary, { areas: 13, rows: 3, plants: 9, hasRows: true });
});

test('a grid with an empty cell is packed with one bed type; one bed leaves the ground whole', () => {
  const five = groundGrid({ enabled: true, w: 4, l: 5, bedMode: 'manual', bedCount: 5, layoutRows: 0, pathXcm: 35, pathYcm: 35 });
  // 3 × 2 cells of 1.10 × 2.325 m, one left empty.
  assert.deepEqual(plannerGround({ ground: { w: 4, l: 5 } }, five), {
    patch: { groundW: 4, groundL: 5, groundPathX: 35, groundPathY: 35, groundMode: 'auto', groundCols: 3, groundRows: 2 },
    bedType: { w: 110, l: 232, c: 5 },
  });
  const one = groundGrid({ enabled: true, w: 1, l: 1, bedMode: 'auto', pathXcm: 35, pathYcm: 35 });
  assert.equal(plannerGround({ ground: { w: 1, l: 1 } }, one).patch.groundMode, 'none');
  assert.deepEqual(plannerGround({ ground: {} }, null).patch, { groundW: 0, groundL: 0, groundMode: 'none', groundCols: 1, groundRows: 1 });
});

test('reminders: blueprints added once, never repeating a stored one; the season context', () => {
  const existing = [{ id: 'r1', date: '2026-03-31', text: 'taskFeed paradiznik', done: false }];
  const g = build(DRAFT, { reminders: existing });
  // paradiznik in March: soon (May) → sow 15 May, feed 31 March (stored already), harvest 15 July;
  // both paradiznik rows give the same three; bazilika (sow 5, harvest 6-9, feeding "nizke"):
  // soon → sow 15 May, harvest 15 June, no feeding reminder.
  assert.deepEqual(g.added.map((r) => [r.date, r.text]), [
    ['2026-05-15', 'taskSow bazilika'], ['2026-05-15', 'taskSow paradiznik'],
    ['2026-06-15', 'taskHarvest bazilika'], ['2026-07-15', 'taskHarvest paradiznik'],
  ]);
  assert.equal(g.reminders.length, 5);
  assert.ok(g.added.every((r) => r.id === 'rem-1000iiii' && r.source === 'guided-v188' && r.done === false));
  const c = g.seasonContext;
  assert.deepEqual([c.version, c.schema, c.startDate, c.isoWeek, c.environment, c.createTasks], ['1.10.2', 'per-area-history', '2026-03-10', 11, 'outdoor', true]);
  assert.deepEqual(c.crops[2], { id: 'bazilika', qty: 3, place: 'auto', area: 'auto', externalSpread: false, status: 'now' });
  assert.equal(c.successorsByArea.ground1.length, 6);
  assert.deepEqual(c.successorsByArea.ground2, []);
  const none = build({ ...DRAFT, timing: { ...DRAFT.timing, createTasks: false } });
  assert.deepEqual(none.added, []);
});

test('the created garden location: Austria in the mountains is the mountain zone, a month later', async () => {
  const { createLocationModel, reduceLocation } = await import('../../app/js/location/model.js');
  const profile = { country: 'AT', postal: '6020', locality: 'Innsbruck', climate: 'mountain' };
  const { model, effects } = reduceLocation(createLocationModel({ lang: 'si', postal: '1000' }), { type: 'guidedProfile', profile });
  assert.equal(model.currentRegion.off, 1);
  assert.equal(model.postal, '6020');
  assert.deepEqual([effects.apply, effects.storeProfile], [true, profile]);
  // Slovenian coast from a Koper postal code: region 6, a month earlier.
  const si = reduceLocation(createLocationModel({ lang: 'si', postal: '' }), { type: 'guidedProfile', profile: { country: 'SI', postal: '6000', climate: 'coast' } }).model;
  assert.deepEqual([si.currentRegion.off, si.selected], [-1, '6']);
});

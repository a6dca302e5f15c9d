import { test } from 'node:test';
import assert from 'node:assert/strict';

import { addBed, addPot, createAreaModel, readInputs } from '../../app/js/planner/areas/model.js';
import {
  buildLayout,
  isPlannerDesignZone,
  layoutSignature,
  pa,
  zoneArea,
} from '../../app/js/planner/layout/layout.js';
import { plantShortfall } from '../../app/js/planner/layout/summary.js';

// Tomato, lettuce, cucumber and pumpkin with the catalogue's spacings; the others are made up.
const CROPS = [
  { id: 'paradiznik', n: 'Paradižnik', sp: 45, rows: 80, depth: 40 },
  { id: 'solata', n: 'Solata', sp: 25, rows: 25, depth: 20 },
  { id: 'kumare', n: 'Kumare', sp: 35, rows: 90, depth: 40 },
  { id: 'buca', n: 'Buča', sp: 125, rows: 175, depth: 45 },
  { id: 'globok', n: 'Globok', sp: 30, rows: 30, depth: 46 },
  { id: 'a15', n: 'A', sp: 20, rows: 20, depth: 15 },
  { id: 'b20', n: 'B', sp: 20, rows: 20, depth: 20 },
];

const counts = (c) => c.assign.map((a) => [a.crop.id, a.count]);
const potCounts = (p) => p.crops.map((a) => [a.crop.id, a.count]);

/** An input record with one undivided ground garden w × l metres. */
function groundInput(w, l, selected, more = {}) {
  return readInputs(createAreaModel({ groundW: w, groundL: l, ...more }), CROPS, selected);
}

/** An input record with raised beds [w, l, h] and no ground garden. */
function bedsInput(beds, selected) {
  let m = createAreaModel();
  for (const [w, l, h] of beds) m = addBed(m, w, l, h).model;
  return readInputs(m, CROPS, selected);
}

test('pa is sp · rows / 10 000, with 25 cm for missing spacing', () => {
  assert.equal(pa({ sp: 45, rows: 80 }), 0.36);
  assert.equal(pa({ sp: 40 }), 0.1);
  assert.equal(pa({}), 0.0625);
  assert.equal(pa(null), 0.0625);
});

test('automatic filling shares an area between crops', () => {
  // 2 × 1 m = 2 m², 1 m² share each: tomato (0.36 m²) min(floor(1 / 0.36) = 2, floor(2 / 0.36) = 5) = 2,
  // free 1.28; lettuce (0.0625 m²) min(16, floor(1.28 / 0.0625) = 20) = 16, free 0.28.
  let layout = buildLayout(groundInput(2, 1, { paradiznik: 0, solata: 0 }), CROPS);
  const [c] = layout.containers;
  assert.deepEqual(counts(c), [['paradiznik', 2], ['solata', 16]]);
  assert.ok(Math.abs(c._free - 0.28) < 1e-9);
  assert.equal(c._over, false);
  assert.equal(c.assign[0].crop.perPlantArea, 0.36);
  assert.equal(c.assign[0].cont, 'Vrt na zemlji');

  // 5 tomatoes wanted: all 5 fit (1.8 m²), lettuce gets floor(0.2 / 0.0625) = 3.
  layout = buildLayout(groundInput(2, 1, { paradiznik: 5, solata: 0 }), CROPS);
  assert.deepEqual(counts(layout.containers[0]), [['paradiznik', 5], ['solata', 3]]);
});

test('counts floor with a small tolerance: a 270 × 350 cm bed holds 30 cucumbers', () => {
  const layout = buildLayout(bedsInput([[270, 350, 40]], { kumare: 0 }), CROPS);
  assert.deepEqual(counts(layout.containers[0]), [['kumare', 30]]);
  assert.equal(layout.containers[0]._over, false);
});

test('depth rule: a crop fits when its depth ≤ the area depth + 5 cm', () => {
  const layout = buildLayout(bedsInput([[200, 200, 40]], { buca: 0, globok: 0 }), CROPS);
  assert.deepEqual(counts(layout.containers[0]).map(([id]) => id), ['buca']);
  const onlyDeep = buildLayout(bedsInput([[200, 200, 40]], { globok: 0 }), CROPS);
  assert.deepEqual(counts(onlyDeep.containers[0]), []);
  const ground = buildLayout(groundInput(2, 2, { globok: 0 }), CROPS);
  assert.equal(counts(ground.containers[0])[0][0], 'globok');
});

test('a wanted quantity is a total for the whole garden, in container order', () => {
  // the first bed (1.2 m²) holds floor(1.2 / 0.36) = 3 of the 6, the second only the other 3
  let layout = buildLayout(bedsInput([[100, 120, 40], [300, 300, 40]], { paradiznik: 6 }), CROPS);
  assert.deepEqual(layout.containers.map(counts), [[['paradiznik', 3]], [['paradiznik', 3]]]);

  // Four tomatoes already placed by hand: automatic areas get none of them.
  const inp = bedsInput([[100, 100, 40], [300, 300, 40]], { paradiznik: 4, solata: 0 });
  layout = buildLayout(inp, CROPS, { manual: { bed0: { paradiznik: 4, ghost: 3, solata: 0 } } });
  assert.deepEqual(counts(layout.containers[0]), [['paradiznik', 4]]);
  assert.equal(layout.containers[0].manual, true);
  assert.deepEqual(counts(layout.containers[1]).map(([id]) => id), ['solata']);
});

test('pots: explicit contents first, then one crop per pot rotating through the pool', () => {
  // Tomato (depth 40) fits no 30 cm pot; A (15) and B (20) alternate.
  let m = createAreaModel();
  m = addPot(m, 'round', { d: 30, h: 30 }, 3).model;
  m = addPot(m, 'rect', { w: 40, l: 80, h: 10 }, 1).model;
  const inp = readInputs(m, CROPS, { b20: 0, a15: 0, paradiznik: 0 });
  let layout = buildLayout(inp, CROPS);
  assert.deepEqual(
    layout.potAssign.map((p) => [p.num, p.key, potCounts(p)]),
    [
      [1, 'pot0#0', [['a15', 1]]],
      [2, 'pot0#1', [['b20', 1]]],
      [3, 'pot0#2', [['a15', 1]]],
      [4, 'pot1#0', [['a15', 8]]],
    ],
  );

  // Own contents beat the group's shared contents; a shared record fills the other pots.
  layout = buildLayout(inp, CROPS, { manual: { pot0: { solata: 2 }, 'pot0#1': { a15: 3 } } });
  assert.deepEqual(layout.potAssign.slice(0, 3).map(potCounts), [[['solata', 2]], [['a15', 3]], [['solata', 2]]]);
  assert.ok(layout.potAssign.slice(0, 3).every((p) => p.manual));
  assert.equal(layout.potAssign[3].manual, false);

  // A pot crop with a quantity is limited to what remains.
  layout = buildLayout(readInputs(m, CROPS, { a15: 3 }), CROPS);
  assert.deepEqual(layout.potAssign.map(potCounts), [[['a15', 1]], [['a15', 1]], [['a15', 1]], []]);
});

test('free placement lists decide an area; an emptied list keeps the area empty', () => {
  const inp = bedsInput([[120, 120, 40], [200, 200, 40]], { solata: 6, paradiznik: 0 });
  const placed = {
    bed0: [
      { id: 'solata', fx: 0.2, fy: 0.2 },
      { id: 'solata', fx: 0.25, fy: 0.2 },
      { id: 'ghost', fx: 0.5, fy: 0.5 },
      { id: 'paradiznik', fx: 0.8, fy: 0.8 },
    ],
    bed1: [],
  };
  const layout = buildLayout(inp, CROPS, { placed, manual: { bed1: { solata: 4 } } });
  const [a, b] = layout.containers;
  assert.deepEqual(counts(a), [['solata', 2], ['paradiznik', 1]]);
  assert.equal(a.freePlaced && a.manual, true);
  assert.equal(a._spacingIssues, 1, 'two lettuces 6 cm apart on a 120 cm bed');
  assert.ok(Math.abs(a._used - (2 * 0.0625 + 0.36)) < 1e-12);
  assert.deepEqual(counts(b), [], 'the emptied bed stays empty');
  assert.deepEqual([b.freePlaced, b.manual, b._used, b._free, b._over, b._spacingIssues], [true, true, 0, 4, false, 0]);
});

test('arrangements come from the placement module and take their tally', () => {
  const inp = bedsInput([[120, 200, 40], [120, 200, 40]], { paradiznik: 5 });
  const seen = [];
  const placement = {
    arrangePlants(container, arr, crops) {
      seen.push([container.key, arr.mode, [...crops.keys()]]);
      return {
        plants: [{ cropId: 'paradiznik', fx: 0.5, fy: 0.25 }, { cropId: 'paradiznik', fx: 0.5, fy: 0.75 }],
        zones: [{ name: 'A', ax: 'y', start: 0, end: 1 }],
        assign: [{ cropId: 'paradiznik', count: 2 }, { cropId: 'ghost', count: 1 }],
      };
    },
  };
  const arrange = { bed0: { mode: 'rows', segs: [{ crop: 'paradiznik', n: 2 }] }, bed1: { mode: 'counts', segs: [] } };
  const layout = buildLayout(inp, CROPS, { arrange, placement });
  assert.deepEqual(seen, [['bed0', 'rows', ['paradiznik']]]);
  const [a, b] = layout.containers;
  assert.deepEqual(counts(a), [['paradiznik', 2]]);
  assert.equal(a.arrPlants.length, 2);
  assert.equal(a.arrZones[0].name, 'A');
  assert.equal(a.manual, true);
  assert.deepEqual(counts(b), [['paradiznik', 3]], 'the rest of the quantity goes to the automatic bed');

  // Without the placement module, or when it fails, the bed falls back to automatic filling.
  const failing = buildLayout(inp, CROPS, { arrange, placement: { arrangePlants: () => { throw new Error('x'); } } });
  assert.deepEqual(failing.containers.map(counts), [[['paradiznik', 5]], []]);
});

test('container records: ground beds, bed items and site-plan zones', () => {
  let m = createAreaModel({ groundW: 4, groundL: 5, groundMode: 'grid', groundCols: 2, groundPathX: 40 });
  m = addBed(m, 100, 200, 35).model;
  const zones = [
    { id: 'z1', type: 'veg', shape: 'rect', w: 2.004, l: 1.5, label: '' },
    { id: 'z2', type: 'raised', shape: 'circle', w: 2, l: 2, label: 'Moja greda' },
    { id: 'z3', type: 'raised', shape: 'rect', w: 1, l: 1, avPhysical: true },
    { id: 'z4', type: 'grass', shape: 'rect', w: 1, l: 1 },
  ];
  const inp = readInputs(m, CROPS, {});
  const layout = buildLayout(inp, CROPS, { designToPlanner: true, designZones: zones, lang: 'en' });
  const rows = layout.containers.map((c) => [c.type, c.key, c.w, c.l, c.h, Number(c.area.toFixed(4)), !!c.designZone]);
  assert.deepEqual(rows, [
    ['Greda G1', 'ground1', 180, 500, 60, 9, false],
    ['Greda G2', 'ground2', 180, 500, 60, 9, false],
    ['Visoka greda 1', 'bed0', 100, 200, 35, 2, false],
    ['🥕 Vegetables (ground) 1', 'z1', 200, 150, 60, 3.006, true],
    ['Moja greda', 'z2', 200, 200, 40, 3.1416, true],
  ]);
  assert.deepEqual(layout.containers[1].grid, { plotW: 400, plotL: 500, x: 220, y: 0, w: 180, l: 500, rot: 0, idx: 2 });
  assert.deepEqual([layout.containers[2].tkey, layout.containers[2].tidx], ['raised_one', 1]);
  assert.equal(layout.groundNote, '');
  const off = buildLayout(inp, CROPS, { designToPlanner: false, designZones: zones });
  assert.equal(off.containers.length, 3);
});

test('isPlannerDesignZone and zoneArea', () => {
  const cases = [
    [{ type: 'veg' }, true],
    [{ type: 'raised' }, true],
    [{ type: 'path' }, false],
    [{ type: 'veg', avPhysical: true }, false],
    [{ type: 'veg', pot: true }, false],
    [{ type: 'veg', avGuidedSource: true }, false],
    [{ type: 'raised', avGuidedRole: 'pot' }, false],
    [{ type: 'raised', avGuidedRole: 'groundBed' }, true],
    [null, false],
  ];
  for (const [zone, want] of cases) assert.equal(isPlannerDesignZone(zone), want, JSON.stringify(zone));
  const areas = [
    [{ shape: 'rect', w: 2, l: 3 }, 6],
    [{ shape: 'triangle', w: 2, l: 3 }, 3],
    [{ shape: 'L', w: 2, l: 3 }, 4.8],
    [{ shape: 'circle', w: 2, l: 2 }, Math.PI],
    [{ shape: 'free', w: 2, l: 3, points: [[0, 0], [1, 0], [1, 1], [0, 1]] }, 6],
    [{ shape: 'free', w: 2, l: 3, points: 'bad' }, 0],
  ];
  for (const [zone, want] of areas) assert.ok(Math.abs(zoneArea(zone) - want) < 1e-9, zone.shape);
});

test('occupancy uses the reduced footprint where growth over the edge is allowed', () => {
  const inp = bedsInput([[100, 100, 60]], { buca: 2 });
  const manual = { bed0: { buca: 2 } };
  let c = buildLayout(inp, CROPS, { manual }).containers[0];
  assert.ok(Math.abs(c._used - 4.375) < 1e-9);
  assert.equal(c._over, true);
  c = buildLayout(inp, CROPS, { manual, overEdge: { 'bed0|buca': true } }).containers[0];
  assert.ok(Math.abs(c._used - 1.1) < 1e-9);
  c = buildLayout(inp, CROPS, { manual, overEdge: (key, id) => key === 'bed0' && id === 'buca' }).containers[0];
  assert.ok(Math.abs(c._used - 1.1) < 1e-9);
});

test('layoutSignature is type:count per container and ignores positions and pots', () => {
  let m = createAreaModel({ groundW: 2, groundL: 1 });
  m = addBed(m, 120, 120, 40).model;
  m = addPot(m).model;
  const inp = readInputs(m, CROPS, { solata: 0 });
  const placed = (fx) => ({ bed0: [{ id: 'solata', fx, fy: 0.5 }, { id: 'solata', fx: 0.1, fy: 0.1 }] });
  const a = layoutSignature(buildLayout(inp, CROPS, { placed: placed(0.5) }));
  const b = layoutSignature(buildLayout(inp, CROPS, { placed: placed(0.9) }));
  assert.equal(a, 'Vrt na zemlji:32|Visoka greda 1:2');
  assert.equal(a, b, 'moving a plant keeps the signature');
  assert.equal(layoutSignature(buildLayout(inp, CROPS, { placed: { bed0: [{ id: 'solata', fx: 0.5, fy: 0.5 }] } })), 'Vrt na zemlji:32|Visoka greda 1:1');
  assert.equal(layoutSignature(null), '');
});

test('bad input never throws', () => {
  const inputs = [
    null,
    {},
    { ground: null, beds: 'x', pots: [null, { key: 'pot0', count: 1e12, area: NaN, h: -3 }], crops: [null, { id: 5 }] },
    { ground: { w: -400, l: -500, area: 20, mode: 'grid', cols: 1e9, rows: NaN }, beds: [], pots: [], crops: [] },
    { ground: { w: 1e15, l: 1e15, area: 1e26, mode: 'auto', bedTypes: [{ w: 1, l: 1, count: 1e9 }] }, beds: [], pots: [], crops: [] },
    readInputs({ beds: [{ key: 'bed0', w: NaN, l: -1, h: 'x' }], pots: [{ key: 'pot0', shape: 'rect', w: 1e100, l: 1e100, h: 30 }] }, CROPS, { solata: 0, ghost: 3 }),
    readInputs({ pots: [{ key: 'pot0', shape: 'rect', w: 1e300, l: 1e300, h: 30 }] }, CROPS, { solata: 0 }),
  ];
  for (const inp of inputs) {
    const layout = buildLayout(inp, CROPS, { manual: 'x', placed: { bed0: 'nope', 'pot0#0': [null, { id: 'ghost' }] }, arrange: null });
    assert.ok(Array.isArray(layout.containers) && Array.isArray(layout.potAssign));
    layoutSignature(layout);
  }
  const huge = buildLayout(inputs[5], CROPS);
  assert.ok(huge.potAssign[0].crops[0].count > 1e20, 'a huge pot still gets a finite count');
  assert.equal(inputs[6].pots[0].area, 0, 'an overflowing pot area reads as 0');
  assert.ok(buildLayout(inputs[2], CROPS).potAssign.length <= 1000);
  assert.ok(buildLayout(inputs[4], CROPS).containers.length <= 5000);
  // Unknown catalogue forms are tolerated.
  buildLayout(groundInput(1, 1, { solata: 0 }), () => { throw new Error('x'); });
  buildLayout(groundInput(1, 1, { solata: 0 }), 'not a catalogue');
});

test('wired to the placement module: arrangements and the spacing test', async () => {
  const placement = await import('../../app/js/planner/placement/arrangement.js');
  const crops = [...CROPS, { id: 'bazilika', n: 'Bazilika', sp: 25, rows: 32, depth: 20 }];
  const inp = readInputs(
    (() => {
      let m = createAreaModel();
      m = addBed(m, 120, 300, 40).model;
      return addBed(m, 120, 120, 40).model;
    })(),
    crops,
    { paradiznik: 0, bazilika: 0 },
  );
  const arrange = { bed0: { mode: 'rows', segs: [{ crop: 'paradiznik', n: 3, inter: 'bazilika', interN: 4 }] } };
  const placed = { bed1: [{ id: 'solata', fx: 0.2, fy: 0.2 }, { id: 'solata', fx: 0.25, fy: 0.2 }] };
  const layout = buildLayout(inp, new Map(crops.map((c) => [c.id, c])), { arrange, placed, placement });
  const [a, b] = layout.containers;
  assert.deepEqual(counts(a), [['paradiznik', 6], ['bazilika', 4]]);
  assert.equal(a.arrPlants.length, 10);
  assert.equal(b._spacingIssues, 1);
});

test('the shortfall: wanted plants the plan found no room for, in selection order', () => {
  const tomato = { id: 'paradiznik' };
  const lettuce = { id: 'solata' };
  const layout = {
    containers: [{ assign: [{ crop: tomato, count: 4 }, { crop: lettuce, count: 9 }] }, { assign: [{ crop: tomato, count: 2 }] }],
    potAssign: [{ crops: [{ crop: lettuce, count: 1 }] }],
  };
  const cases = [
    // [wanted (id, qty) in selection order, expected [id, missing]]
    [[['solata', 12], ['paradiznik', 10]], [['solata', 2], ['paradiznik', 4]]],
    [[['paradiznik', 6], ['solata', 10]], []],
    [[['paradiznik', 0], ['solata', 0], ['kumare', 0]], [], 'automatic crops are never short'],
    [[['kumare', 3], ['paradiznik', 5]], [['kumare', 3]], 'more placed than wanted is no shortfall'],
    [[['paradiznik', 7], ['paradiznik', 9]], [['paradiznik', 1]], 'a crop counts once'],
  ];
  for (const [wanted, want, note] of cases) {
    const inp = { crops: wanted.map(([id, qty]) => ({ id, qty })) };
    assert.deepEqual(plantShortfall(layout, inp).map((r) => [r.id, r.n]), want, note || JSON.stringify(wanted));
  }
  assert.deepEqual(plantShortfall(null, { crops: [{ id: 'x', qty: 2 }] }).map((r) => r.n), [2]);
  assert.deepEqual(plantShortfall(layout, null), []);
});

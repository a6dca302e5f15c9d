import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import {
  shiftMonths, cropForCal, calendarRows, shiftLabel, fertLevel, waterLevel, quantities, seedNeed,
  recommendationKeys, plantRecommendation, spacingInfo,
  spacingText, relationText, outText, outFormat, safeColour,
} from '../../app/js/outputs/outputs-model.js';
import { layoutCropCounts, cropSummaryRows } from '../../app/js/planner/layout/summary.js';

// A few catalogue records with their final values.
const CROPS = {
  paradiznik: {
    id: 'paradiznik', n: 'Paradižnik', col: '#e0473b', start: [3], sow: [5], harvest: [7, 8, 9, 10],
    sp: 45, rows: 80, water: 3, waterRate: 25, sun: 'polno', depth: 40, transplant: true,
    fert: 'visoke potrebe — kompost ob saditvi + tednsko tekoče gnojilo z visokim K (npr. izvleček gabeza) od cvetenja',
    care: 'Privezovanje na opore, redno odstranjevanje zalistnikov. Zastiranje tal proti boleznim.',
    companion: 'bazilika, ognjič, korenje', avoid: 'krompir, koromač',
  },
  solata: {
    id: 'solata', n: 'Solata', col: '#8bc34a', start: [2, 3], sow: [3, 4, 8, 9], harvest: [5, 6, 9, 10],
    sp: 25, rows: 25, water: 2, waterRate: 15, sun: 'delna senca', depth: 20, transplant: true,
    fert: 'nizke-srednje — kompost zadošča',
    care: 'Setev v zaporedjih na 2–3 tedne za stalno bero. V vročini hitro uhaja v cvet.',
    companion: 'korenje, redkvica, kapusnice', avoid: 'peteršilj',
  },
  korenje: {
    id: 'korenje', n: 'Korenje', col: '#e87c20', sow: [3, 4, 5, 6, 7], harvest: [6, 7, 8, 9, 10],
    sp: 4, rows: 22, water: 2, waterRate: 12, sun: 'polno', depth: 30,
    fert: 'nizke — NE svež gnoj (razrašča korene); samo zrel kompost',
    care: 'Rahla, kamenja prosta tla. Redčenje sadik je nujno.', companion: 'čebula, por, solata', avoid: 'kopr',
  },
  redkvica: {
    id: 'redkvica', n: 'Redkvica', col: '#d6406a', sow: [3, 4, 5, 8, 9], harvest: [4, 5, 6, 9, 10],
    sp: 4, rows: 18, water: 2, waterRate: 12, sun: 'delna senca', depth: 15, fert: 'nizke',
    care: 'Najhitrejša kultura (3–5 tednov). Idealna za zapolnitev vrzeli.', companion: 'solata, korenje, kumare', avoid: 'ohrovt',
  },
  kumare: {
    id: 'kumare', n: 'Kumare', col: '#4a9d4a', start: [4], sow: [5], harvest: [7, 8, 9],
    sp: 35, rows: 90, water: 3, waterRate: 28, sun: 'polno', depth: 40, transplant: true,
    fert: 'visoke — bogata kompostna tla + tedensko tekoče gnojilo',
    care: 'Vzpenjanje na mrežo prihrani prostor. Stalno enakomerno zalivanje.', companion: 'koruza, fižol, kopr', avoid: 'krompir',
  },
  por: {
    id: 'por', n: 'Por', col: '#7ab87a', start: [2, 3], sow: [5], harvest: [9, 10, 11, 12],
    sp: 12, rows: 35, water: 2, waterRate: 13, sun: 'polno', depth: 30, transplant: true, fert: 'srednje — kompost',
    care: 'Osipanje za daljši beli del. Odporen na zmrzal.', companion: 'korenje, zelena', avoid: 'fižol, grah',
  },
};

const as = (crop, count) => ({ cont: 'x', crop, count });

// Two beds and two pots; tomato appears in both beds, one assignment carries no id.
const PLAN = {
  containers: [
    { type: 'Greda G1', key: 'ground1', assign: [as(CROPS.paradiznik, 6), as(CROPS.korenje, 7)] },
    { type: 'Visoka greda 1', key: 'bed1', assign: [as(CROPS.solata, 4), as(CROPS.paradiznik, 2), as({ n: 'brez id' }, 5)] },
    { type: 'Greda G2', key: 'ground2', assign: [] },
  ],
  potAssign: [
    { num: 1, key: 'pot1#1', crops: [as(CROPS.redkvica, 3)] },
    { num: 2, key: 'pot1#2', crops: [] },
  ],
};

describe('month shifting', () => {
  test('shiftMonths wraps, sorts and removes duplicates', () => {
    const cases = [
      [[3], -1, [2]],
      [[1], -1, [12]],
      [[12], 1, [1]],
      [[7, 8, 9, 10], -1, [6, 7, 8, 9]],
      [[9, 10, 11, 12], 1, [1, 10, 11, 12]],
      [[5, 3, 3], 0, [3, 5]],
      [[1, 12], -1, [11, 12]],
      [undefined, 1, []],
      [null, 0, []],
    ];
    for (const [months, off, want] of cases) {
      assert.deepEqual(shiftMonths(months, off), want, `${JSON.stringify(months)} ${off}`);
    }
  });

  test('cropForCal shifts start, sow and harvest without touching the record', () => {
    const cal = cropForCal(CROPS.paradiznik, -1);
    assert.deepEqual([cal.start, cal.sow, cal.harvest], [[2], [4], [6, 7, 8, 9]]);
    assert.deepEqual(CROPS.paradiznik.harvest, [7, 8, 9, 10]);
    assert.deepEqual(cropForCal(CROPS.korenje, 1).start, []);
  });

  test('shift label of the calendar note', () => {
    assert.equal(shiftLabel(-1, 'si'), '-1 mes. prej');
    assert.equal(shiftLabel(1, 'si'), '+1 mes. kasneje');
    assert.equal(shiftLabel(0, 'si'), 'brez premika');
    assert.equal(shiftLabel(-1, 'en'), '-1 mo. earlier');
    assert.equal(shiftLabel(1, 'en'), '+1 mo. later');
    assert.equal(shiftLabel(0, 'en'), 'no shift');
  });
});

describe('calendar marks', () => {
  // Month → mark text, only the months that carry one.
  const marksOf = (crop, off) => {
    const [row] = calendarRows([crop], off);
    const out = {};
    row.marks.forEach((m, i) => { if (m) out[i + 1] = `${m.kind}:${m.text}`; });
    return out;
  };

  test('tomato one month earlier and one month later', () => {
    assert.deepEqual(marksOf(CROPS.paradiznik, -1), {
      2: 'sow:P', 4: 'sow:S', 6: 'harvest:🌾', 7: 'harvest:🌾', 8: 'harvest:🌾', 9: 'harvest:🌾',
    });
    assert.deepEqual(marksOf(CROPS.paradiznik, 1), {
      4: 'sow:P', 6: 'sow:S', 8: 'harvest:🌾', 9: 'harvest:🌾', 10: 'harvest:🌾', 11: 'harvest:🌾',
    });
  });

  test('later rules win: sowing over pre-sowing, sow and harvest combined', () => {
    assert.deepEqual(marksOf(CROPS.solata, 0), {
      2: 'sow:P', 3: 'sow:S', 4: 'sow:S', 5: 'harvest:🌾', 6: 'harvest:🌾',
      8: 'sow:S', 9: 'harvest:S/🌾', 10: 'harvest:🌾',
    });
  });

  test('a December harvest moves to January in the mountains', () => {
    const m = marksOf(CROPS.por, 1);
    assert.equal(m[1], 'harvest:🌾');
    assert.equal(m[12], 'harvest:🌾');
    assert.equal(m[3], 'sow:P');
    assert.equal(m[9], undefined);
  });

  test('a crop without start has no P and one with no harvest no harvest cells', () => {
    const bare = { id: 'x', sow: [4] };
    assert.deepEqual(marksOf(bare, 0), { 4: 'sow:S' });
    assert.deepEqual(marksOf(CROPS.korenje, 0)[3], 'sow:S');
  });
});

describe('quantities', () => {
  test('seeds and seedlings from the reserve factors', () => {
    const cases = [
      [CROPS.korenje, 7, 14], // direct: 2 per spot
      [CROPS.paradiznik, 7, 9], // transplant: ceil(8.4)
      [CROPS.paradiznik, 6, 8], // ceil(7.2)
      [CROPS.paradiznik, 5, 6], // exactly 6
      [CROPS.redkvica, 1, 2],
    ];
    for (const [crop, count, need] of cases) assert.equal(seedNeed(crop, count), need, `${crop.id} × ${count}`);
  });

  test('rows in order of first appearance with area and water, and the totals', () => {
    const q = quantities(PLAN);
    const rows = q.rows.map((r) => [r.id, r.count, r.need, +r.area.toFixed(4), +r.weekly.toFixed(4)]);
    assert.deepEqual(rows, [
      ['paradiznik', 8, 10, 2.88, 72], // 8 × 0.36 m², × 25 L
      ['korenje', 7, 14, 0.0616, 0.7392], // 7 × 0.0088 m², × 12 L
      ['solata', 4, 5, 0.25, 3.75], // 4 × 0.0625 m², × 15 L
      ['redkvica', 3, 6, 0.0216, 0.2592], // 3 × 0.0072 m², × 12 L (pot)
    ]);
    assert.equal(q.totals.count, 22);
    assert.equal(q.totals.need, 35);
    assert.equal(q.totals.area.toFixed(2), '3.21');
    assert.equal(Math.round(q.totals.weekly), 77);
    assert.equal(Math.round(q.totals.daily), 11);
  });

  test('the worked example: six tomatoes', () => {
    const q = quantities({ containers: [{ assign: [as(CROPS.paradiznik, 6)] }], potAssign: [] });
    const [r] = q.rows;
    assert.deepEqual(
      [r.area.toFixed(2), r.need, Math.round(r.weekly), r.daily.toFixed(1)],
      ['2.16', 8, 54, '7.7'],
    );
  });

  test('nothing placed gives no quantities', () => {
    for (const layout of [null, undefined, {}, { containers: [{ assign: [] }], potAssign: [{ crops: [] }] }]) {
      assert.equal(quantities(layout), null);
    }
  });
});

describe('layoutCropCounts', () => {
  test('sums beds then pots per crop id in order of first appearance', () => {
    const counts = layoutCropCounts(PLAN);
    assert.deepEqual([...counts].map(([id, r]) => [id, r.count]),
      [['paradiznik', 8], ['korenje', 7], ['solata', 4], ['redkvica', 3]]);
    assert.equal(counts.get('paradiznik').crop, CROPS.paradiznik);
  });

  test('skips zero or bad counts and records without an id', () => {
    const layout = {
      containers: [{ assign: [as(CROPS.korenje, 0), as(CROPS.korenje, -2), as(CROPS.korenje, 'x'), as(null, 3), { count: 2 }] }],
      potAssign: [{ crops: [as({ n: 'no id' }, 4), as(CROPS.korenje, 1)] }, null],
    };
    assert.deepEqual([...layoutCropCounts(layout)].map(([id, r]) => [id, r.count]), [['korenje', 1]]);
  });

  test('summary rows are sorted by the displayed name', () => {
    const en = { paradiznik: 'Tomato', korenje: 'Carrot', solata: 'Lettuce', redkvica: 'Radish' };
    const rows = cropSummaryRows(PLAN, (c) => en[c.id], 'en');
    assert.deepEqual(rows.map((r) => `${r.count}× ${r.name}`), ['7× Carrot', '4× Lettuce', '3× Radish', '8× Tomato']);
    assert.deepEqual(cropSummaryRows(null, null, 'si'), []);
  });
});

describe('care', () => {
  test('the nine recommendation rules', () => {
    const cases = [
      ['tomato', CROPS.paradiznik, ['rec_sun_full', 'rec_space', 'rec_support', 'rec_water', 'rec_feeder', 'rec_frost']],
      ['cucumber: climbing care text', CROPS.kumare, ['rec_sun_full', 'rec_space', 'rec_support', 'rec_water', 'rec_feeder', 'rec_frost']],
      ['radish: part shade, cool, pot', CROPS.redkvica, ['rec_sun_part', 'rec_heat', 'rec_container']],
      ['carrot: long roots, not a pot', CROPS.korenje, ['rec_sun_full', 'rec_root']],
      ['lettuce', CROPS.solata, ['rec_sun_part', 'rec_heat', 'rec_container']],
      ['user plant with flags, root by size, fert with blanks',
        { id: 'custom_a', sun: 'delna senca', sp: 8, rows: 30, depth: 30, water: 3, fert: '  Visoke', warm: true, cool: true, care: 'Potrebuje MREŽO.' },
        ['rec_sun_part', 'rec_support', 'rec_root', 'rec_water', 'rec_feeder', 'rec_frost', 'rec_heat']],
      ['small but transplanted: no root rule',
        { id: 'custom_b', sun: 'polno', sp: 10, rows: 30, depth: 25, transplant: true, waterRate: 20 },
        ['rec_sun_full', 'rec_water', 'rec_container']],
      ['wide rows block the container rule', { id: 'custom_c', sun: 'polno', sp: 20, rows: 70, depth: 20 }, ['rec_sun_full', 'rec_space']],
      ['wide spacing alone', { id: 'custom_d', sun: 'polno', sp: 50, rows: 60, depth: 20 }, ['rec_sun_full', 'rec_space']],
      ['no data at all', { id: 'custom_e' }, ['rec_sun_part']],
    ];
    for (const [name, crop, want] of cases) assert.deepEqual(recommendationKeys(crop), want, name);
  });

  test('the sentence is joined with single spaces in the language', () => {
    assert.equal(plantRecommendation(CROPS.redkvica, 'en'),
      'Tolerates partial shade (4–6 h of sun is enough). Bolts in heat — give it some afternoon shade and moist soil in summer. Also thrives in pots and containers.');
    assert.equal(plantRecommendation(CROPS.korenje, 'si'),
      'Ljubi polno sonce (6–8 ur dnevno). Za ravne korenine potrebuje rahlo, globoko in odcedno zemljo brez kamnov.');
  });

  test('spacing of the care card', () => {
    const cases = [
      [CROPS.paradiznik, { plant: 45, row: 80, pot: 80, depth: 40 }],
      [{}, { plant: 25, row: 25, pot: 25, depth: 20 }],
      [{ sp: 30 }, { plant: 30, row: 30, pot: 30, depth: 20 }],
      [{ sp: 0, rows: 4.6, depth: 0 }, { plant: 1, row: 5, pot: 5, depth: 1 }],
      [{ sp: 60, rows: 40 }, { plant: 60, row: 40, pot: 60, depth: 20 }],
    ];
    for (const [crop, want] of cases) assert.deepEqual(spacingInfo(crop), want, JSON.stringify(crop));
    assert.equal(spacingText(CROPS.paradiznik, 'si'),
      'greda: 45 cm med sadikami · 80 cm med vrstami · lonec/posoda: približno 80 cm med sadikami · min. koristna globina: 40 cm');
    assert.equal(spacingText(CROPS.paradiznik, 'en'),
      'bed: 45 cm between plants · 80 cm between rows · pot/container: about 80 cm between seedlings · min. useful depth: 40 cm');
  });

  test('relations, colours and levels', () => {
    assert.deepEqual(['', '-', ' - ', undefined, 'bazilika'].map(relationText), ['–', '–', '–', '–', 'bazilika']);
    assert.deepEqual(['#e0473b', 'red', '#fff', undefined].map((col) => safeColour({ col })),
      ['#e0473b', '#5aa84a', '#5aa84a', '#5aa84a']);
    const fert = [
      ['visoke potrebe — kompost', 'high'], ['  Visoke', 'high'], ['nizke', 'low'],
      ['nizke — vezave dušik', 'low'], ['nizke-srednje', 'med'], ['srednje-visoke — kompost', 'med'],
      ['srednje', 'med'], [undefined, 'med'],
    ];
    for (const [text, want] of fert) assert.equal(fertLevel(text), want, String(text));
    assert.deepEqual([1, 2, 3, undefined, 5].map((water) => waterLevel({ water })), [1, 2, 3, 2, 3]);
  });
});

describe('messages', () => {
  test('lookup falls back to Slovenian, then to the key; placeholders are filled', () => {
    assert.equal(outText('xx', 'empty'), 'Še ni načrta.');
    assert.equal(outText('en', 'no_such_key'), 'no_such_key');
    assert.equal(outFormat('si', 'sp_depth', { depth: 30 }), 'min. koristna globina: 30 cm');
    assert.equal(outFormat('si', 'sp_bed', { plant: 4 }), 'greda: 4 cm med sadikami · {row} cm med vrstami');
  });
});

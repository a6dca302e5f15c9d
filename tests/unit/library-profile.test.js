// The profile sheet's data (family, Latin name, varieties, garden health,
// calendar) and the own-plant form's record with its limits, worked out from the
// reference tables and the form's rules.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';

import * as cat from '../../app/js/catalogue/index.js';
import { LIBRARY_LAYER } from '../../app/js/library/added-crops.js';
import { familyOf, varietiesOf, healthOf, calendarOf, factsOf } from '../../app/js/library/profile.js';
import {
  buildOwnPlant, ownPlantId, iconText, addressesWithCrop, removeCropFromAreas,
} from '../../app/js/library/own-plant.js';

before(() => cat.assembleCatalogue({ library: LIBRARY_LAYER }));
const crop = (id) => cat.findCrop(id);

test('family and Latin name: the record, else the reference table, else nothing', () => {
  assert.deepEqual(familyOf(crop('paprika')), { family: 'Solanaceae', latin: 'Capsicum annuum' });
  assert.deepEqual(familyOf(crop('motovilec')), { family: 'Caprifoliaceae', latin: 'Valerianella locusta' });
  assert.deepEqual(familyOf(crop('ognjic')), { family: null, latin: null });
  assert.deepEqual(familyOf({ id: 'custom_x', family: ' - ', latin: '' }), { family: null, latin: null });
});

test('garden health: own Slovenian texts, else the family row in the language, else nothing', () => {
  const cases = [
    ['jajcevec', 'si', ['uši, pršice, koloradski hrošč', 'verticilijska uvelost, siva plesen', 'čebele, pikapolonice']],
    ['jajcevec', 'en', ['aphids, whiteflies, Colorado potato beetle', 'blight, verticillium wilt, viral diseases', 'bees, bumblebees, ladybirds']],
    ['paprika', 'en', ['aphids, whiteflies, Colorado potato beetle', 'blight, verticillium wilt, viral diseases', 'bees, bumblebees, ladybirds']],
    ['paprika', 'si', ['uši, ščitkarji, koloradski hrošč', 'plesen, verticilijska uvelost, virusne bolezni', 'čebele, čmrlji, pikapolonice']],
    ['koruza', 'en', [null, null, null]], // Poaceae has no row
    ['ognjic', 'si', [null, null, null]],
  ];
  for (const [id, lang, want] of cases) {
    const h = healthOf(crop(id), lang);
    assert.deepEqual([h.pests, h.diseases, h.beneficials], want, `${id} ${lang}`);
  }
  // a user plant's own texts count in Slovenian only; its family gives the rest
  const own = { id: 'custom_p', custom: true, family: 'Fabaceae', pests: 'polži' };
  assert.deepEqual(healthOf(own, 'si'), { pests: 'polži', diseases: 'rja, mozaiki, antraknoza', beneficials: 'čebele, pikapolonice' });
  assert.equal(healthOf(own, 'en').pests, 'aphids, bean weevil, slugs');
});

test('varieties: the reference list, else the record\'s own (placeholders outside Slovenian), else none', () => {
  const two = { id: 'custom_v', custom: true, varieties: ['rdeča', 'bela'] };
  const five = { id: 'custom_w', custom: true, varieties: ['a', 'b', 'c', 'd', 'e'] };
  const cases = [
    [crop('paradiznik'), 'en', ['cherry', 'beefsteak', 'determinate / indeterminate']],
    [crop('jagode'), 'si', ['enkrat rodne', 'večkrat rodne', 'mesečne']],
    [two, 'en', ['More 1', 'More 2']],
    [two, 'si', ['rdeča', 'bela']],
    [five, 'sq', ['Më shumë 1', 'Më shumë 2', 'Më shumë 3']],
    [crop('kamilica'), 'si', ['prava', 'rimska']],
    [crop('kamilica'), 'mat', ['Više 1', 'Više 2']],
    [crop('rukola'), 'si', []],
  ];
  const more = { si: 'Več', en: 'More', mat: 'Više', sq: 'Më shumë' };
  for (const [c, lang, want] of cases) assert.deepEqual(varietiesOf(c, lang, more[lang]), want, `${c.id} ${lang}`);
});

test('calendar rows and facts', () => {
  const cal = calendarOf(crop('motovilec'));
  assert.deepEqual(cal.sowIndoor, Array(12).fill(false));
  assert.deepEqual(cal.harvest.map((on, i) => (on ? i + 1 : 0)).filter(Boolean), [1, 2, 3, 10, 11, 12]);
  assert.deepEqual(factsOf(crop('korenje')), {
    family: 'Apiaceae', latin: 'Daucus carota', spacing: '4 × 22 cm', sun: 'polno', water: 2, density: '≈114/m²',
  });
});

test('the own plant\'s record: defaults, months, levels and the limits of its sizes', () => {
  const r = buildOwnPlant({ name: '  Ajda ', start: [4, 2, 2, 13], sow: ['5'], harvest: [], water: '3', fert: 'high', frost: true },
    { now: 1700000000000 });
  assert.equal(r.ok, true);
  assert.deepEqual(r.record, {
    id: `custom_${(1700000000000).toString(36)}`, n: 'Ajda', col: '#5aa84a', icon: '🌱', start: [2, 4], sow: [5], harvest: [],
    sp: 25, rows: 30, depth: 25, water: 3, waterRate: 22, sun: 'polno', transplant: true,
    fert: 'visoke — kompost + redno tekoče gnojilo', care: 'Po splošnih priporočilih.', warm: true, cool: false,
    companion: '-', avoid: '-', custom: true,
  });
  const bad = [
    [{ name: '   ' }, 'name'], [{ name: 'x', sp: '0' }, 'sp'], [{ name: 'x', rows: '501' }, 'rows'],
    [{ name: 'x', depth: 'abc' }, 'depth'], [{ name: 'x', sp: '-4' }, 'sp'], [{ name: 'x', sp: 'Infinity' }, 'sp'],
  ];
  for (const [input, error] of bad) assert.deepEqual(buildOwnPlant(input), { ok: false, error }, JSON.stringify(input));
  const ok = buildOwnPlant({ name: 'x', sp: '12.4', rows: '7,6', depth: '500', water: 1, fert: 'low', sun: 'delna senca', col: 'red', care: ' voda ' }).record;
  assert.deepEqual([ok.sp, ok.rows, ok.depth, ok.waterRate, ok.transplant, ok.sun, ok.col, ok.care, ok.fert],
    [12, 8, 500, 10, false, 'delna senca', '#5aa84a', 'voda', 'nizke — kompost zadošča']);
});

test('own plant ids move on by a millisecond while taken; the icon keeps two whole characters', () => {
  const taken = new Set([`custom_${(1000).toString(36)}`, `custom_${(1001).toString(36)}`]);
  assert.equal(ownPlantId(1000, (id) => taken.has(id)), `custom_${(1002).toString(36)}`);
  assert.equal(ownPlantId(999, (id) => taken.has(id)), `custom_${(999).toString(36)}`);
  assert.equal(iconText(' 🍅🥕🌽 '), '🍅🥕');
  assert.equal(buildOwnPlant({ name: 'x', icon: '   ' }).record.icon, '🌱');
});

test('a deleted own plant leaves every area\'s contents and placement lists', () => {
  const st = {
    manual: { bed0: { custom_a: 2, solata: 1 }, bed1: { custom_a: 3 }, pot0: { solata: 1 } },
    placed: { bed0: [{ id: 'custom_a', fx: 0.2, fy: 0.2 }, { id: 'solata', fx: 0.5, fy: 0.5 }], bed2: [{ id: 'solata', fx: 0.1, fy: 0.1 }] },
  };
  assert.deepEqual(addressesWithCrop(st, 'custom_a'), [{ field: 'manual', key: 'bed0' }, { field: 'manual', key: 'bed1' }, { field: 'placed', key: 'bed0' }]);
  assert.deepEqual(removeCropFromAreas(st, 'custom_a'), { changed: true });
  assert.deepEqual(st, {
    manual: { bed0: { solata: 1 }, pot0: { solata: 1 } },
    placed: { bed0: [{ id: 'solata', fx: 0.5, fy: 0.5 }], bed2: [{ id: 'solata', fx: 0.1, fy: 0.1 }] },
  });
  assert.deepEqual(removeCropFromAreas(st, 'custom_a'), { changed: false });
});

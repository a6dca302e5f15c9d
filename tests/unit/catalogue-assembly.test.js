import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';

import * as cat from '../../app/js/catalogue/index.js';

const {
  assembleCatalogue, setUserLayers, catalogueVersion, findCrop, nameIndex, relIds, cropIdByName,
  cropNameRaw, cropArt, addUserPlant, removeUserPlant, userPlants, spacingOf, setSpacing, resetSpacing,
  spacingOverrides, userPlantRecommendations, density, onCatalogueChange,
} = cat;

const LIBRARY = {
  crops: [
    { id: 'koromac', n: 'Koromač', col: '#8db663', start: [3], sow: [4, 5, 6], harvest: [8, 9, 10], sp: 30, rows: 45, depth: 30, water: 2, waterRate: 14, sun: 'polno', fert: 'srednje', transplant: true, care: 'x', companion: '-', avoid: 'paradižnik, fižol, koper' },
    { id: 'koruza', n: 'Koruza', col: '#e4ba32', sow: [5, 6], harvest: [8, 9], sp: 25, rows: 70, depth: 30, water: 2, waterRate: 18, sun: 'polno', fert: 'visoke', care: 'x', companion: 'fižol', avoid: 'paradižnik' },
    { id: 'paradiznik', n: 'Ponaredek', col: '#000000', sow: [1], harvest: [2], sp: 1, rows: 1 },
  ],
  translations: {
    koromac: { en: { n: 'Fennel' }, mat: { n: 'Komorač' }, sq: { n: 'Marathua' } },
    paradiznik: { en: { n: 'Not a tomato' } },
  },
  art: { koromac: [{ tag: 'circle', attrs: { cx: 12, cy: 12, r: 6, fill: '#8db663' } }] },
};

const plant = (id, n, more = {}) => ({ id, n, col: '#5aa84a', sow: [4], harvest: [7], sp: 25, rows: 30, custom: true, ...more });

beforeEach(() => assembleCatalogue());

test('every change of the catalogue moves the version on', () => {
  const seen = [];
  const stop = onCatalogueChange((v) => seen.push(v));
  const failing = onCatalogueChange(() => { throw new Error('listener fault'); });
  const errors = console.error;
  console.error = () => {};
  try {
    const v0 = catalogueVersion();
    addUserPlant(plant('custom_a', 'Ajda'));
    setSpacing('korenje', 5, 25);
    resetSpacing('korenje');
    removeUserPlant('custom_a');
    setUserLayers({});
    assembleCatalogue({ library: LIBRARY });
    assert.equal(catalogueVersion(), v0 + 6);
    assert.deepEqual(seen, [v0 + 1, v0 + 2, v0 + 3, v0 + 4, v0 + 5, v0 + 6]);
  } finally {
    console.error = errors;
    stop();
    failing();
  }
});

test('replacing one user plant by another rebuilds the indexes although the count is unchanged', () => {
  const a = addUserPlant(plant('custom_a', 'Mangold (rdeči)'));
  assert.equal(cat.CROPS.length, 34);
  assert.equal(nameIndex().get('mangold'), 'custom_a');
  assert.equal(findCrop('custom_a'), a);

  removeUserPlant('custom_a');
  const b = addUserPlant(plant('custom_b', 'Ajda', { companion: 'korenje, Mangold' }));
  assert.equal(cat.CROPS.length, 34);
  assert.equal(nameIndex().get('mangold'), undefined);
  assert.equal(nameIndex().get('ajda'), 'custom_b');
  assert.equal(findCrop('custom_a'), null);
  assert.equal(findCrop('custom_b'), b);
  assert.equal(cropIdByName('Ajda', 'en'), 'custom_b');
  assert.deepEqual(relIds(b, 'companion'), ['korenje']);
  assert.deepEqual(userPlants().map((c) => c.id), ['custom_b']);
});

test('user plants from a stored document: appended when new, normalised, input untouched', () => {
  const stored = [
    plant('custom_a', '  Ajda  ', { col: 'javascript:alert(1)', sow: [4, 13, 0, 2.5, '5'], start: 'x', companion: 7 }),
    plant('paradiznik', 'Moj paradižnik'),
    plant('custom_a', 'Dvojnik'),
    plant('custom_b', 'Paradižnik'),
    { n: 'no id' }, null, 'custom_c', [plant('custom_d', 'in an array')],
    { id: 'custom_e' },
  ];
  const before = JSON.stringify(stored);
  setUserLayers({ userPlants: stored });
  assert.equal(JSON.stringify(stored), before);

  assert.deepEqual(cat.CROPS.slice(33).map((c) => c.id), ['custom_a', 'custom_b', 'custom_e']);
  const a = findCrop('custom_a');
  assert.equal(a.n, 'Ajda');
  assert.equal(a.col, '#5aa84a');
  assert.deepEqual(a.sow, [4]);
  assert.equal(a.start, undefined);
  assert.equal(a.companion, '-');
  assert.equal(a.custom, true);
  assert.equal(findCrop('paradiznik').n, 'Paradižnik');
  // a user plant named like a built-in crop does not take over its relations
  assert.equal(nameIndex().get('paradižnik'), 'paradiznik');
  const e = findCrop('custom_e');
  assert.deepEqual([e.n, e.sow, e.harvest, e.care, e.fert, e.sp, e.rows], ['custom_e', [], [], 'Po splošnih priporočilih.', 'srednje — kompost + občasno dognojevanje', 25, 25]);

  assert.equal(addUserPlant(plant('custom_a', 'again')), null);
  assert.equal(addUserPlant({ n: 'no id' }), null);
  assert.equal(removeUserPlant('paradiznik'), false);
  assert.equal(removeUserPlant('custom_zz'), false);
});

test('spacing overrides: set, equal-to-recommendation removes, invalid values refused, reset', () => {
  assert.deepEqual(spacingOf('korenje'), { base: { sp: 4, rows: 22 }, value: { sp: 4, rows: 22 }, custom: false });

  assert.equal(setSpacing('korenje', 5, 25), true);
  assert.deepEqual([findCrop('korenje').sp, findCrop('korenje').rows], [5, 25]);
  assert.equal(spacingOf('korenje').custom, true);
  assert.equal(density(5, 25), 80);
  assert.deepEqual(spacingOverrides(), { korenje: { sp: 5, rows: 25 } });

  for (const [sp, rows] of [[0, 22], [501, 22], [4, NaN], ['', 22], [null, 22], [4, 0.4]]) {
    assert.equal(setSpacing('korenje', sp, rows), false, `${sp} × ${rows}`);
  }
  assert.equal(setSpacing('nothing', 10, 10), false);
  assert.deepEqual(spacingOverrides(), { korenje: { sp: 5, rows: 25 } });

  assert.equal(setSpacing('korenje', 12.4, '30'), true);
  assert.deepEqual(spacingOf('korenje').value, { sp: 12, rows: 30 });

  assert.equal(setSpacing('korenje', 4, 22), true);
  assert.deepEqual(spacingOverrides(), {});
  assert.equal(spacingOf('korenje').custom, false);

  setSpacing('paradiznik', 60, 90);
  assert.equal(resetSpacing('paradiznik'), true);
  assert.deepEqual([findCrop('paradiznik').sp, findCrop('paradiznik').rows], [45, 80]);
  assert.equal(resetSpacing('nothing'), false);
});

test('stored overrides are normalised when the catalogue is assembled', () => {
  assembleCatalogue({
    overrides: {
      korenje: { sp: 5, rows: 25 },
      paradiznik: { sp: 45, rows: 80 },
      paprika: { sp: 0, rows: 40 },
      bucke: { sp: '100', rows: 140.6 },
      gone: { sp: 10, rows: 10 },
      solata: 'x',
    },
  });
  // the override of a crop this catalogue does not know is kept for the crop's return
  assert.deepEqual(spacingOverrides(), { gone: { sp: 10, rows: 10 }, korenje: { sp: 5, rows: 25 }, bucke: { sp: 100, rows: 141 } });
  assert.equal(findCrop('gone'), null);
  assert.deepEqual([findCrop('bucke').sp, findCrop('bucke').rows], [100, 141]);
  assert.deepEqual([findCrop('paprika').sp, findCrop('paprika').rows], [35, 55]);
  for (const bad of [null, 'x', [1, 2]]) {
    assembleCatalogue({ overrides: bad, recommendations: bad, userPlants: bad });
    assert.equal(cat.CROPS.length, 33);
    assert.deepEqual(spacingOverrides(), {});
  }
});

test('a user plant keeps its first recommendation across a save and reload', () => {
  addUserPlant(plant('custom_a', 'Ajda', { sp: 20, rows: 30 }));
  setSpacing('custom_a', 50, 60);
  setSpacing('korenje', 5, 25);

  // what the plan document carries
  const doc = JSON.parse(JSON.stringify({
    customCrops: userPlants(),
    cropSpacingOverrides: spacingOverrides(),
    cropSpacingRecommendations: userPlantRecommendations(),
  }));
  assert.equal(doc.customCrops[0].sp, 50);
  assert.deepEqual(doc.cropSpacingRecommendations, { custom_a: { sp: 20, rows: 30 } });

  assembleCatalogue({ userPlants: doc.customCrops, overrides: doc.cropSpacingOverrides, recommendations: doc.cropSpacingRecommendations });
  assert.deepEqual(spacingOf('custom_a'), { base: { sp: 20, rows: 30 }, value: { sp: 50, rows: 60 }, custom: true });
  assert.deepEqual(spacingOf('korenje').value, { sp: 5, rows: 25 });

  // a stored record without a stored recommendation recommends its own values
  assembleCatalogue({ userPlants: [plant('custom_z', 'Z', { sp: 7, rows: 'x' })] });
  assert.deepEqual(spacingOf('custom_z').base, { sp: 7, rows: 7 });
  // recommendations are only taken for current user plants
  assembleCatalogue({ recommendations: { korenje: { sp: 99, rows: 99 } } });
  assert.deepEqual(spacingOf('korenje').base, { sp: 4, rows: 22 });
});

test('library additions join the catalogue after the built-in crops', () => {
  assembleCatalogue({ library: LIBRARY, userPlants: [plant('koruza', 'Moja koruza'), plant('custom_a', 'Ajda')] });
  assert.deepEqual(cat.CROPS.slice(33).map((c) => c.id), ['koromac', 'koruza', 'custom_a']);
  assert.equal(findCrop('paradiznik').n, 'Paradižnik');
  assert.equal(findCrop('koruza').custom, undefined);

  assert.deepEqual(relIds('paradiznik', 'avoid'), ['krompir', 'koromac']);
  assert.deepEqual(relIds('kumare', 'companion'), ['koruza', 'fizol', 'kopr']);
  assert.equal(cropNameRaw('koromac', 'en'), 'Fennel');
  assert.equal(cropNameRaw('koromac', 'sq'), 'Marathua');
  assert.equal(cropNameRaw('paradiznik', 'en'), 'Tomato');
  assert.equal(cropIdByName('komorač', 'mat'), 'koromac');
  assert.equal(cropArt('koromac'), LIBRARY.art.koromac);
  assert.equal(cropArt('koruza')[1].attrs.fill, '#e4ba32');

  assert.equal(setSpacing('koromac', 40, 50), true);
  assert.deepEqual(spacingOf('koromac').base, { sp: 30, rows: 45 });

  // new user layers keep the library layer
  setUserLayers({ userPlants: [] });
  assert.ok(findCrop('koromac'));
  assert.equal(spacingOf('koromac').custom, false);
  assert.equal(findCrop('custom_a'), null);
});

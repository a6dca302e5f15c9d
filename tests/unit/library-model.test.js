// The plant library's rules over the final catalogue (built-in crops, the
// fifteen library crops): categories and groups, density, size and pots, the
// season of the card list, what a list shows and in which order, relations and
// the repair of stored library records. Expected values are worked out from the
// crop tables by hand.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';

import * as cat from '../../app/js/catalogue/index.js';
import { LIBRARY_LAYER, ADDED_CROPS, ADDED_TRANSLATIONS, ADDED_ART } from '../../app/js/library/added-crops.js';
import {
  libraryCategory, cropDensity, sizeClass, potSuitable, spreading, cropSeason, normaliseGroups, groupsOf, setGroup,
  visibleCrops, relationOf, normaliseLibraryRecord, normaliseModeRecord, normaliseUiRecord, markRecent,
} from '../../app/js/library/model.js';

before(() => cat.assembleCatalogue({ library: LIBRARY_LAYER }));

const crop = (id) => cat.findCrop(id);

test('the catalogue holds 48 crops; each added crop once, with its height, translations and drawing', () => {
  assert.equal(cat.CROPS.length, 48);
  assert.equal(ADDED_CROPS.length, 15);
  for (const c of ADDED_CROPS) {
    assert.equal(cat.CROPS.filter((x) => x.id === c.id).length, 1, c.id);
    assert.ok(['low', 'medium', 'tall'].includes(c.height), `${c.id} height`);
    for (const l of ['en', 'mat', 'sq']) assert.ok(ADDED_TRANSLATIONS[c.id][l].n, `${c.id} ${l}`);
    assert.ok(ADDED_ART[c.id].length > 0, `${c.id} art`);
  }
  // rows of the table: months, spacing, water rate, transplant
  assert.deepEqual([crop('meta').harvest, crop('origano').harvest], [[5, 6, 7, 8, 9, 10], [6, 7, 8, 9]]);
  assert.deepEqual([crop('koruza').sp, crop('koruza').rows, crop('koruza').transplant], [25, 70, undefined]);
  assert.deepEqual([crop('motovilec').harvest, crop('motovilec').waterRate], [[10, 11, 12, 1, 2, 3], 9]);
  assert.equal(cat.cropNameRaw('brsticni_ohrovt', 'en'), 'Brussels sprouts');
  assert.equal(cat.cropCareT('koruza', 'en'), 'Follow the recommended spacing and seasonal window; keep moisture even and adapt to local conditions.');
  assert.equal(cat.cropCareT('koruza', 'si'), 'Sadi v blokih, ne v eni dolgi vrsti, da se bolje opraši.');
  // relations resolve through the Slovenian names: meta avoids kamilica, kamilica avoids meta
  assert.deepEqual([cat.relIds('meta', 'avoid'), cat.relIds('kamilica', 'avoid')], [['kamilica'], ['meta']]);
});

test('a crop already in the catalogue keeps its record; the library does not add it twice', () => {
  const own = { id: 'meta', n: 'Moja meta', col: '#112233', sow: [4], harvest: [6], sp: 20, rows: 20 };
  try {
    cat.assembleCatalogue({ library: { ...LIBRARY_LAYER, crops: [own, ...ADDED_CROPS] } });
    assert.equal(cat.CROPS.length, 48);
    assert.equal(crop('meta').n, 'Moja meta');
  } finally {
    cat.assembleCatalogue({ library: LIBRARY_LAYER });
  }
});

test('primary groups: by a user plant\'s category word, else by id; sivka and kapucinka are flowers', () => {
  const cases = [
    [crop('sivka'), 'flower'], [crop('kapucinka'), 'flower'], [crop('kamilica'), 'flower'], [crop('jagode'), 'fruit'],
    [crop('koromac'), 'herb'], [crop('bazilika'), 'herb'], [crop('paradiznik'), 'veg'], [crop('koruza'), 'veg'],
    [{ id: 'custom_a', custom: true, category: ' Zelišče ' }, 'herb'],
    [{ id: 'custom_b', custom: true, category: 'LULE' }, 'flower'],
    [{ id: 'custom_c', custom: true, category: 'sadje' }, 'fruit'],
    [{ id: 'custom_d', custom: true, category: 'weeds' }, 'veg'],
    [{ id: 'jagode', category: 'flower' }, 'fruit'], // only the user's own plants name their category
  ];
  for (const [c, want] of cases) assert.equal(libraryCategory(c), want, JSON.stringify(c.category ?? c.id));
});

test('density, size class, pots and spreading', () => {
  const cases = [
    // sp, rows, depth → density, size, pot
    [{ sp: 10, rows: 15 }, 67, 'dense', true],
    [{ sp: 50, rows: 60 }, 3, '', true],
    [{ sp: 75, rows: 75 }, 2, 'large', false],
    [{}, 16, '', true], // 25 × 25 cm
    [{ sp: 20 }, 25, '', true], // rows = sp
    [{ sp: 40, rows: 80 }, 3, '', true], // 0.32 m²: still a pot plant
    [{ sp: 40, rows: 81 }, 3, '', false],
    [{ sp: 10, rows: 10, depth: 45 }, 100, 'dense', true],
    [{ sp: 10, rows: 10, depth: 46 }, 100, 'dense', false],
    [{ sp: 0.1, rows: 0.1 }, 10000, 'dense', true], // footprint floored at 0.0001 m²
  ];
  for (const [c, dens, size, pot] of cases) {
    assert.deepEqual([cropDensity(c), sizeClass(c), potSuitable(c)], [dens, size, pot], JSON.stringify(c));
  }
  assert.deepEqual(cat.CROPS.filter(spreading).map((c) => c.id).sort(), ['bucke', 'buca', 'kapucinka', 'kumare'].sort());
});

test('season of the card list: the crop\'s months move by the offset, the month does not', () => {
  const janOnly = { sow: [1] };
  const cases = [
    // crop, month, offset → season
    [janOnly, 12, 1, 'soon'], // sown in February here: the month after next
    [janOnly, 12, 0, 'soon'],
    [janOnly, 12, -1, 'now'], // sown in December on the coast
    [janOnly, 11, 1, 'later'],
    [{ sow: [12] }, 12, 1, 'soon'], // January
    [{ start: [3], sow: [5] }, 5, 0, 'now'],
    [{ start: [3], sow: [5] }, 5, 1, 'soon'], // April and June: June is next
    [{ start: [3], sow: [5] }, 2, 0, 'soon'], // pre-sowing months count
    [{ sow: [] }, 6, 0, 'later'],
  ];
  for (const [c, month, off, want] of cases) assert.equal(cropSeason(c, month, off), want, `${JSON.stringify(c)} ${month} ${off}`);
});

test('groups: the primary group is fixed, extra groups are kept per crop, unknown ones dropped', () => {
  const basil = crop('bazilika');
  let m = setGroup({}, basil, 'veg', true);
  assert.deepEqual(m, { bazilika: ['veg'] });
  assert.deepEqual(groupsOf(basil, m), ['herb', 'veg']);
  assert.deepEqual(setGroup(m, basil, 'herb', false), m, 'the primary group cannot be unset');
  m = setGroup(m, basil, 'veg', false);
  assert.deepEqual(m, {});
  const stored = {
    bazilika: ['herb', 'veg', 'x', 'veg', 'flower'], paradiznik: ['veg'], custom_gone: ['herb'], sivka: 'herb', '': ['veg'],
  };
  assert.deepEqual(normaliseGroups(stored, cat.findCrop), { bazilika: ['veg', 'flower'] });
  // before the catalogue is known every crop stays, with only the four groups
  assert.deepEqual(normaliseGroups(stored), { bazilika: ['veg', 'herb', 'flower'], paradiznik: ['veg'], custom_gone: ['herb'] });
});

function listCtx(over = {}) {
  return {
    season: (c) => cropSeason(c, 6, 0), memberships: {}, favorites: {}, recent: [], selected: {},
    name: (c) => cat.cropNameRaw(c, 'en'), compare: new Intl.Collator('en-GB').compare, ...over,
  };
}

test('filter counts over the 48 crops', () => {
  const count = (filter, over) => visibleCrops(cat.CROPS, { filter, ...listCtx(over) }).length;
  assert.equal(count('all'), 48);
  assert.equal(count('herb'), 9); // bazilika petersilj drobnjak kopr koromac meta timijan origano melisa
  assert.equal(count('flower'), 6); // zametnica ognjic kapucinka soncnica sivka kamilica
  assert.equal(count('fruit'), 1);
  assert.equal(count('veg'), 32);
  assert.equal(count('spread'), 4);
  // in June: sown or pre-sown in June (jun-sowing crops of the tables)
  const june = visibleCrops(cat.CROPS, { filter: 'now', ...listCtx() }).map((c) => c.id).sort();
  assert.deepEqual(june, ['endivija', 'fizol', 'koromac', 'koleraba', 'ohrovt', 'cikorija', 'zelje', 'brokoli', 'cvetaca', 'rdecapesa', 'kopr', 'korenje', 'koruza'].sort());
  assert.equal(count('veg', { memberships: { bazilika: ['veg'] } }), 33);
  assert.equal(count('fav', { favorites: { meta: true, solata: true } }), 2);
  assert.equal(count('selected', { selected: { meta: 0 } }), 1);
});

test('order: by season then name; the recent filter keeps the recent order; search by either name', () => {
  const ids = (opts, over) => visibleCrops(cat.CROPS, { ...opts, ...listCtx(over) }).map((c) => c.id);
  // flowers in March: calendula, chamomile, lavender and marigold are sown now (by English
  // name), nasturtium and sunflower in April or May (soon)
  assert.deepEqual(ids({ filter: 'flower' }, { season: (c) => cropSeason(c, 3, 0) }),
    ['ognjic', 'kamilica', 'sivka', 'zametnica', 'kapucinka', 'soncnica']);
  assert.deepEqual(ids({ filter: 'fruit' }), ['jagode']);
  assert.deepEqual(ids({ filter: 'recent' }, { recent: ['meta', 'paradiznik', 'gone'] }), ['meta', 'paradiznik']);
  assert.deepEqual(ids({ query: 'tom' }), ['paradiznik']);
  assert.deepEqual(ids({ query: 'BRSTI' }), ['brsticni_ohrovt']); // the Slovenian name, without accents
  assert.deepEqual(ids({ query: 'xyz' }), []);
});

test('relations to the crops already chosen', () => {
  const deps = { relIds: cat.relIds, findCrop: cat.findCrop };
  const cases = [
    ['bazilika', ['paradiznik'], 'good'], // the tomato names basil as companion
    ['paradiznik', ['bazilika'], 'good'],
    ['krompir', ['paradiznik'], 'warn'],
    ['paradiznik', ['krompir', 'bazilika'], 'warn'], // an avoid pair wins
    ['kamilica', ['meta'], 'warn'],
    ['paradiznik', ['paradiznik'], null], // only itself
    ['rukola', ['paradiznik'], null],
    ['rukola', [], null],
  ];
  for (const [id, chosen, want] of cases) assert.equal(relationOf(crop(id), chosen, deps), want, `${id} ${chosen}`);
});

test('stored library records are repaired; unreadable ones give the defaults', () => {
  assert.deepEqual(normaliseLibraryRecord('<b>'), { filter: 'all', view: 'cards', relations: true, favorites: {}, recent: [] });
  const recent = Array.from({ length: 15 }, (_, i) => `c${i}`);
  assert.deepEqual(normaliseLibraryRecord({
    filter: 'herb', view: 'grid', relations: 'no', favorites: { meta: true, solata: 1, '': true }, recent: ['meta', 'meta', 3, ...recent],
  }), { filter: 'herb', view: 'cards', relations: true, favorites: { meta: true }, recent: ['meta', ...recent.slice(0, 11)] });
  assert.deepEqual(normaliseModeRecord({ mode: 'quick' }), { mode: 'quick' });
  assert.deepEqual(normaliseModeRecord({ mode: 'fast' }), { mode: 'classic' });
  assert.deepEqual(normaliseUiRecord({ modalSearch: 5, modalFilter: 'selected', guidedFilter: 'pot' }),
    { modalSearch: '', modalFilter: 'selected', guidedSearch: '', guidedFilter: 'all' });
  assert.deepEqual(markRecent(['a', 'b', 'c'], 'c'), ['c', 'a', 'b']);
  assert.equal(markRecent(recent.slice(0, 12), 'new').length, 12);
});

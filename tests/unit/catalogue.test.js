import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  CROPS, CROP_T, CROP_ART, CROP_ICONS, BUILTIN_CROPS, SPACING_UPDATE, ART_TAGS, ART_ATTRS,
  assembleCatalogue, findCrop, ctf, cropNameRaw, cropName, cropCareT, cropFertT, cropCompT, cropAvoidT,
  cropIcon, cropArt, cropSvg, cropColor, nameIndex, relIds, cropIdByName, fertLevel, pa, escapeHtml,
} from '../../app/js/catalogue/index.js';
import { setCurrentLang } from '../../app/js/core/lang.js';

assembleCatalogue();

// id | si | en | mat | sq | fertiliser level
const REFERENCE = `
paradiznik|Paradižnik|Tomato|Rajčica|Domate|high
paprika|Paprika|Pepper|Paprika|Spec|medium
kumare|Kumare|Cucumber|Krastavac|Kastravec|high
bucke|Bučke|Zucchini|Tikvica|Kungull i njomë|high
solata|Solata|Lettuce|Salata|Marule|medium
korenje|Korenje|Carrot|Mrkva|Karotë|low
redkvica|Redkvica|Radish|Rotkvica|Rrepkë|low
cebula|Čebula|Onion|Luk|Qepë|medium
cesen|Česen|Garlic|Češnjak|Hudhër|medium
por|Por|Leek|Poriluk|Presh|medium
krompir|Krompir|Potato|Krumpir|Patate|medium
fizol|Fižol (nizki)|Bean (bush)|Grah (niski)|Fasule|low
grah|Grah|Pea|Grašak|Bizele|low
zelje|Zelje|Cabbage|Kupus|Lakër|high
brokoli|Brokoli|Broccoli|Brokula|Brokoli|high
cvetaca|Cvetača|Cauliflower|Cvjetača|Lulelakër|high
rdecapesa|Rdeča pesa|Beetroot|Cikla|Panxhar|medium
spinaca|Špinača|Spinach|Špinat|Spinaq|medium
blitva|Blitva|Chard|Blitva|Pazi|medium
cikorija|Radič|Chicory|Radič|Cikore|medium
bazilika|Bazilika|Basil|Bosiljak|Borzilok|low
petersilj|Peteršilj|Parsley|Peršin|Majdanoz|low
drobnjak|Drobnjak|Chives|Vlasac|Qepujkë|low
kopr|Koper|Dill|Kopar|Kopër|low
rukola|Rukola|Arugula|Rikula|Rukola|low
jagode|Jagode|Strawberries|Jagode|Luleshtrydhe|medium
buca|Buča|Pumpkin|Bundeva|Kungull|high
zelena|Zelena|Celery|Celer|Selino|high
zametnica|Žametnica|Marigold (Tagetes)|Kadifica (Tagetes)|Kadife (Tagetes)|low
ognjic|Ognjič|Calendula|Neven (Calendula)|Kalendula|low
kapucinka|Kapucinka|Nasturtium|Dragoljub|Nasturcë|low
soncnica|Sončnica|Sunflower|Suncokret|Luledielli|medium
sivka|Sivka|Lavender|Lavanda|Livandë|low
`.trim().split('\n').map((l) => l.split('|'));

const FLOWERS = ['zametnica', 'ognjic', 'kapucinka', 'soncnica', 'sivka'];
const listLen = (s) => (s === '-' ? 0 : s.split(',').length);

test('built-in records: 33 crops in order, valid fields, names and fertiliser levels as listed', () => {
  assert.equal(CROPS.length, 33);
  assert.deepEqual(CROPS.map((c) => c.id), REFERENCE.map((r) => r[0]));
  assert.equal(new Set(CROPS.map((c) => c.id)).size, 33);
  for (const [id, si, en, mat, sq, level] of REFERENCE) {
    const c = findCrop(id);
    assert.match(c.id, /^[a-z_]+$/);
    assert.equal(c.n, si);
    assert.deepEqual([cropNameRaw(c, 'en'), cropNameRaw(c, 'mat'), cropNameRaw(c, 'sq')], [en, mat, sq], id);
    assert.equal(fertLevel(c), level, id);
    assert.match(c.col, /^#[0-9a-f]{6}$/);
    for (const k of ['start', 'sow', 'harvest']) {
      if (k === 'start' && c.start === undefined) continue;
      const months = c[k];
      assert.ok(Array.isArray(months) && months.length > 0, `${id}.${k}`);
      assert.ok(months.every((m, i) => Number.isInteger(m) && m >= 1 && m <= 12 && (i === 0 || m > months[i - 1])), `${id}.${k}`);
    }
    assert.ok(Number.isInteger(c.sp) && Number.isInteger(c.rows) && c.sp > 0 && c.rows > 0);
    assert.ok([1, 2, 3].includes(c.water) && c.waterRate > 0 && Number.isInteger(c.depth));
    assert.ok(['polno', 'delna senca'].includes(c.sun));
    assert.ok(c.transplant === true || !('transplant' in c));
    for (const k of ['fert', 'care', 'companion', 'avoid']) assert.ok(typeof c[k] === 'string' && c[k].length > 0);
  }
  assert.deepEqual([findCrop('paradiznik').sp, findCrop('paradiznik').rows], [45, 80]);
  assert.deepEqual([findCrop('buca').sp, findCrop('buca').rows], [125, 175]);
  assert.deepEqual(findCrop('cebula').start, [2]);
  assert.equal(findCrop('cebula').transplant, undefined);
});

test('spacing update covers every built-in crop except lettuce and matches the final records', () => {
  assert.equal(Object.keys(SPACING_UPDATE).length, 32);
  assert.ok(!('solata' in SPACING_UPDATE));
  for (const c of BUILTIN_CROPS) {
    const final = SPACING_UPDATE[c.id] ?? { sp: 25, rows: 25 };
    assert.deepEqual({ sp: findCrop(c.id).sp, rows: findCrop(c.id).rows }, final, c.id);
  }
});

test('every crop has an icon, a drawing on the 24 × 24 grid and all translations', () => {
  const coord = ['cx', 'cy', 'x', 'y', 'x1', 'y1', 'x2', 'y2'];
  for (const c of CROPS) {
    assert.ok(typeof CROP_ICONS[c.id] === 'string' && CROP_ICONS[c.id].length > 0, c.id);
    const art = CROP_ART[c.id];
    assert.ok(Array.isArray(art) && art.length >= 3, c.id);
    for (const s of art) {
      assert.ok(ART_TAGS.includes(s.tag), `${c.id} ${s.tag}`);
      for (const [k, v] of Object.entries(s.attrs)) {
        assert.ok(ART_ATTRS.includes(k), `${c.id} ${k}`);
        if (coord.includes(k)) assert.ok(v >= 0 && v <= 24, `${c.id} ${k}=${v}`);
      }
    }
    for (const lang of ['en', 'mat', 'sq']) {
      const t = CROP_T[c.id][lang];
      for (const k of ['n', 'care', 'companion', 'avoid']) assert.ok(typeof t[k] === 'string' && t[k].length > 0, `${c.id} ${lang} ${k}`);
      assert.equal('fert' in t, !FLOWERS.includes(c.id), `${c.id} ${lang} fert`);
      // the displayed lists name as many plants as the Slovenian ones
      assert.equal(listLen(t.companion), listLen(c.companion), `${c.id} ${lang} companion`);
      assert.equal(listLen(t.avoid), listLen(c.avoid), `${c.id} ${lang} avoid`);
      if (lang !== 'en') assert.notEqual(t.care, CROP_T[c.id].en.care, `${c.id} ${lang} care copied from English`);
    }
  }
  // drawings in the colours of the crops they share a form with
  assert.equal(CROP_ART.solata.find((s) => s.tag === 'ellipse').attrs.fill, '#8bc34a');
  assert.equal(CROP_ART.soncnica.find((s) => s.tag === 'ellipse' && s.attrs.fill === '#f2bb1d').attrs.fill, '#f2bb1d');
  assert.equal(CROP_ART.paradiznik[0].attrs.fill, '#e0473b');
});

test('texts follow the language and fall back to Slovenian', () => {
  const tomato = findCrop('paradiznik');
  assert.equal(cropFertT(tomato, 'en'), 'High — compost at planting + weekly liquid feed high in K (e.g. comfrey) from flowering');
  assert.equal(cropCareT(tomato, 'en'), 'Tie to supports, remove side-shoots regularly. Mulch against disease.');
  assert.equal(cropCompT(tomato, 'en'), 'basil, marigold, carrot');
  assert.equal(cropAvoidT(tomato, 'en'), 'potato, fennel');
  assert.equal(cropCareT(tomato, 'si'), tomato.care);
  assert.equal(cropFertT('zametnica', 'en'), 'nizke');
  assert.equal(ctf(tomato, 'n', 'de'), 'Paradižnik');
  assert.equal(ctf({ id: 'custom_x', n: 'Moja' }, 'n', 'en'), 'Moja');
  assert.equal(cropNameRaw('no-such-crop', 'en'), '');
  // the default language is the current interface language
  setCurrentLang('sq');
  try {
    assert.equal(cropNameRaw(tomato), 'Domate');
  } finally {
    setCurrentLang('si');
  }
  assert.equal(cropNameRaw(tomato), 'Paradižnik');
  assert.equal(cropName({ id: 'custom_x', n: '<b>"A&B\'</b>' }, 'si'), '&lt;b&gt;&quot;A&amp;B&#39;&lt;/b&gt;');
  assert.equal(escapeHtml(null), '');
});

test('fertiliser level rule', () => {
  const cases = [
    ['visoke', 'high'], ['visoke potrebe — kompost', 'high'], ['  Visoke', 'high'],
    ['nizke', 'low'], ['nizke — vezave dušik', 'low'], ['NIZKE', 'low'],
    ['nizke-srednje', 'medium'], ['nizke in srednje', 'medium'], ['srednje-visoke', 'medium'],
    ['srednje', 'medium'], ['zelo visoke', 'medium'], ['', 'medium'], [undefined, 'medium'],
  ];
  for (const [fert, level] of cases) assert.equal(fertLevel({ fert }), level, String(fert));
  assert.equal(fertLevel('visoke'), 'high');
  // the level always comes from the Slovenian text, not the translation
  assert.equal(fertLevel(findCrop('solata')), 'medium');
});

test('names resolve through the Slovenian index; translated names only through cropIdByName', () => {
  const idx = nameIndex();
  assert.equal(idx.get('fižol'), 'fizol');
  assert.equal(idx.get('fižol (nizki)'), 'fizol');
  assert.equal(idx.get('kopr'), 'kopr');
  assert.equal(idx.get('koper'), 'kopr');
  assert.equal(idx.get('tomato'), undefined);

  const lookups = [
    ['Tomato', 'en', 'paradiznik'], ['rajčica', 'mat', 'paradiznik'], [' DOMATE ', 'sq', 'paradiznik'],
    ['Domate', 'en', 'paradiznik'], ['Bean', 'en', 'fizol'], ['kadife', 'sq', 'zametnica'],
    ['grah', 'mat', 'grah'], ['Grah (niski)', 'mat', 'fizol'], ['Rdeča pesa', 'en', 'rdecapesa'],
    ['mango', 'en', null], ['', 'en', null], [42, 'en', null],
  ];
  for (const [name, lang, id] of lookups) assert.equal(cropIdByName(name, lang), id, `${name} (${lang})`);
});

test('relations resolve from the Slovenian lists only', () => {
  assert.deepEqual(relIds(findCrop('paradiznik'), 'avoid'), ['krompir']);
  assert.deepEqual(relIds('paradiznik', 'companion'), ['bazilika', 'ognjic', 'korenje']);
  assert.deepEqual(relIds('solata', 'companion'), ['korenje', 'redkvica']);
  assert.deepEqual(relIds('korenje', 'avoid'), ['kopr']);
  assert.deepEqual(relIds('fizol', 'avoid'), ['cebula', 'cesen']);
  assert.deepEqual(relIds('spinaca', 'avoid'), []);
  assert.deepEqual(relIds('paradiznik', 'care'), []);
  assert.deepEqual(relIds({ id: 'x', companion: 'rajčica, , Korenje ,-' }, 'companion'), ['korenje']);
  assert.deepEqual(relIds({ id: 'x', companion: 42 }, 'companion'), []);

  // every name in the built-in lists is a crop, a group name, or a crop the plant library adds
  const external = new Set(['kapusnice', 'koruza', 'ohrovt', 'koromač']);
  const idx = nameIndex();
  for (const c of CROPS) {
    for (const field of ['companion', 'avoid']) {
      for (const name of c[field].split(',').map((s) => s.trim().toLowerCase())) {
        if (name === '-') continue;
        assert.ok(idx.has(name) || external.has(name), `${c.id}.${field}: ${name}`);
      }
    }
  }
});

test('icons, colours, drawings and area per plant', () => {
  assert.equal(cropIcon('paradiznik'), '🍅');
  assert.equal(cropIcon({ id: 'paradiznik', icon: '🌶' }), '🌶');
  assert.equal(cropIcon({ id: 'custom_a', icon: '  ' }), '🌱');
  assert.equal(cropIcon(null), '🌱');

  assert.equal(cropColor({ col: '#AbCdEf' }), '#AbCdEf');
  for (const col of ['red', '#12345', '#1234567', 'url(x)', undefined]) assert.equal(cropColor({ col }), '#5aa84a');

  assert.equal(cropArt('korenje'), CROP_ART.korenje);
  const glyph = cropArt({ id: 'custom_a', custom: true, icon: '🌶', col: '#ff0000' });
  assert.deepEqual(glyph, [{ tag: 'text', attrs: { x: 12, y: 19, 'font-size': 20, 'text-anchor': 'middle' }, text: '🌶' }]);
  const leaf = cropArt({ id: 'custom_b', custom: true, col: '"><script>' });
  assert.ok(leaf.some((s) => s.attrs.fill === '#5aa84a'));
  assert.ok(leaf.some((s) => s.attrs.fill === '#c0ffee') === false);
  assert.ok(cropArt({ id: 'lib_x', col: '#c0ffee' }).some((s) => s.attrs.fill === '#c0ffee'));

  assert.deepEqual(
    { ...cropSvg('solata'), shapes: undefined },
    { width: 20, height: 20, viewBox: '0 0 24 24', shapes: undefined },
  );
  assert.equal(cropSvg('solata', 32).width, 32);
  for (const px of [0, -5, NaN, '40']) assert.equal(cropSvg('solata', px).width, 20);

  assert.equal(pa('paradiznik'), 0.36);
  assert.equal(pa({ sp: 4, rows: 22 }), 0.0088);
  assert.equal(pa({ sp: 'x' }), 0.0625);
});

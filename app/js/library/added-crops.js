// The fifteen crops the plant library adds to the catalogue (each only when no
// crop with its id exists yet), with their translations and drawings, as the
// catalogue's library layer: { crops, translations, art } for assembleCatalogue.
// Plain data; the Slovenian texts are the records' own.
//
// Besides the fields of every crop record (see catalogue/crops-data.js) these
// records carry the profile fields `latin`, `family`, `varieties` (list of
// Slovenian names), `pests`, `diseases` and `beneficials` (Slovenian texts);
// user plants may carry them too.

const months = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => a + i);

const crop = (r) => Object.freeze(r);

export const ADDED_CROPS = Object.freeze([
  crop({
    id: 'jajcevec', n: 'Jajčevec', col: '#7251a3', height: 'medium',
    start: [2, 3], sow: [5], harvest: [7, 8, 9],
    sp: 50, rows: 60, depth: 35, water: 3, waterRate: 22, sun: 'polno', fert: 'visoke', transplant: true,
    latin: 'Solanum melongena', family: 'Solanaceae',
    care: 'Toploljubna kultura. Potrebuje enakomerno toploto, oporo in redno pobiranje.',
    companion: 'bazilika, fižol, paprika', avoid: 'krompir',
    varieties: ['podolgovati vijolični', 'okrogli', 'beli'],
    pests: 'uši, pršice, koloradski hrošč', diseases: 'verticilijska uvelost, siva plesen', beneficials: 'čebele, pikapolonice',
  }),
  crop({
    id: 'koruza', n: 'Koruza', col: '#e4ba32', height: 'tall',
    sow: [5, 6], harvest: [8, 9],
    sp: 25, rows: 70, depth: 30, water: 2, waterRate: 18, sun: 'polno', fert: 'visoke',
    latin: 'Zea mays', family: 'Poaceae',
    care: 'Sadi v blokih, ne v eni dolgi vrsti, da se bolje opraši.',
    companion: 'fižol, buče, kumare', avoid: 'paradižnik',
    varieties: ['sladka', 'pokovka', 'barvna'],
    pests: 'koruzna vešča, uši', diseases: 'snet, listne pegavosti', beneficials: 'ptice žužkojede, plenilske stenice',
  }),
  crop({
    id: 'ohrovt', n: 'Ohrovt', col: '#4b8246', height: 'medium',
    start: [3, 6], sow: [4, 7], harvest: [6, 9, 10, 11, 12],
    sp: 45, rows: 55, depth: 30, water: 2, waterRate: 17, sun: 'polno', fert: 'visoke', transplant: true,
    latin: 'Brassica oleracea var. sabellica', family: 'Brassicaceae',
    care: 'Dobro prenaša hlad. Mlade liste obiraj postopoma od spodaj navzgor.',
    companion: 'zelena, čebula, koper', avoid: 'jagode',
    varieties: ['kodrolistni', 'toskanski', 'rdeči'],
    pests: 'kapusov belin, bolhači, uši', diseases: 'golšavost, peronospora', beneficials: 'parazitske osice, trepetavke',
  }),
  crop({
    id: 'brsticni_ohrovt', n: 'Brstični ohrovt', col: '#5c8f50', height: 'tall',
    start: [3, 4], sow: [5], harvest: [9, 10, 11, 12],
    sp: 55, rows: 65, depth: 35, water: 2, waterRate: 18, sun: 'polno', fert: 'visoke', transplant: true,
    latin: 'Brassica oleracea var. gemmifera', family: 'Brassicaceae',
    care: 'Dolga rastna doba. Brste obiraj od spodaj navzgor po prvem hladu.',
    companion: 'čebula, zelena, koper', avoid: 'jagode',
    varieties: ['zgodnji', 'pozni', 'vijolični'],
    pests: 'kapusov belin, bolhači, uši', diseases: 'golšavost, peronospora', beneficials: 'parazitske osice, trepetavke',
  }),
  crop({
    id: 'koleraba', n: 'Koleraba', col: '#83ad65', height: 'low',
    start: [2, 3, 6], sow: [4, 7], harvest: [5, 6, 8, 9, 10],
    sp: 25, rows: 30, depth: 25, water: 2, waterRate: 14, sun: 'polno', fert: 'srednje', transplant: true,
    latin: 'Brassica oleracea var. gongylodes', family: 'Brassicaceae',
    care: 'Pobiraj mlado, preden oleseni. Uspeva spomladi in jeseni.',
    companion: 'čebula, rdeča pesa, solata', avoid: 'jagode',
    varieties: ['bela', 'vijolična', 'velikanska'],
    pests: 'bolhači, kapusov belin', diseases: 'golšavost, peronospora', beneficials: 'trepetavke, parazitske osice',
  }),
  crop({
    id: 'repa', n: 'Repa', col: '#b887b5', height: 'low',
    sow: [3, 4, 7, 8], harvest: [5, 6, 9, 10, 11],
    sp: 12, rows: 30, depth: 25, water: 2, waterRate: 13, sun: 'polno', fert: 'nizke-srednje',
    latin: 'Brassica rapa subsp. rapa', family: 'Brassicaceae',
    care: 'Najboljša je pri hitri rasti v hladnejšem delu leta.',
    companion: 'grah, čebula', avoid: 'krompir',
    varieties: ['bela', 'rumena', 'jesenska'],
    pests: 'bolhači, koreninske muhe', diseases: 'golšavost, črna gniloba', beneficials: 'trepetavke, plenilski hrošči',
  }),
  crop({
    id: 'pastinak', n: 'Pastinak', col: '#dbc69a', height: 'low',
    sow: [3, 4], harvest: [9, 10, 11, 12],
    sp: 10, rows: 35, depth: 35, water: 2, waterRate: 12, sun: 'polno', fert: 'nizke',
    latin: 'Pastinaca sativa', family: 'Apiaceae',
    care: 'Počasno kali in potrebuje globoka rahla tla. Po mrazu postane slajši.',
    companion: 'čebula, grah', avoid: 'korenje',
    varieties: ['dolgi', 'okrogli', 'zgodnji'],
    pests: 'korenjeva muha, uši', diseases: 'listna pegavost, rak korenin', beneficials: 'parazitske osice, trepetavke',
  }),
  crop({
    id: 'endivija', n: 'Endivija', col: '#7aa85b', height: 'low',
    start: [5, 6], sow: [6, 7], harvest: [9, 10, 11],
    sp: 30, rows: 35, depth: 20, water: 2, waterRate: 14, sun: 'delna senca', fert: 'srednje', transplant: true,
    latin: 'Cichorium endivia', family: 'Asteraceae',
    care: 'Primerna za pozno poletje in jesen. Srce lahko pred pobiranjem blanširaš.',
    companion: 'fižol, redkvica, korenje', avoid: '-',
    varieties: ['kodrolistna', 'eskariol', 'zimska'],
    pests: 'polži, uši', diseases: 'siva plesen, listne pegavosti', beneficials: 'pikapolonice, trepetavke',
  }),
  crop({
    id: 'motovilec', n: 'Motovilec', col: '#4f8b45', height: 'low',
    sow: [8, 9, 10], harvest: [10, 11, 12, 1, 2, 3],
    sp: 10, rows: 15, depth: 15, water: 1, waterRate: 9, sun: 'delna senca', fert: 'nizke',
    latin: 'Valerianella locusta', family: 'Caprifoliaceae',
    care: 'Hladno odporna listnata kultura za jesensko in zimsko bero.',
    companion: 'por, čebula, zelje', avoid: '-',
    varieties: ['velikolistni', 'zimski', 'kompaktni'],
    pests: 'polži, uši', diseases: 'pepelasta plesen, gniloba', beneficials: 'hrošči brzci, pikapolonice',
  }),
  crop({
    id: 'koromac', n: 'Koromač', col: '#8db663', height: 'medium',
    start: [3], sow: [4, 5, 6], harvest: [8, 9, 10],
    sp: 30, rows: 45, depth: 30, water: 2, waterRate: 14, sun: 'polno', fert: 'srednje', transplant: true,
    latin: 'Foeniculum vulgare', family: 'Apiaceae',
    care: 'Gomoljni koromač potrebuje enakomerno vlago in dovolj prostora.',
    companion: '-', avoid: 'paradižnik, fižol, koper',
    varieties: ['gomoljni', 'zeliščni', 'bronasti'],
    pests: 'uši, gosenice lastovičarja', diseases: 'listne pegavosti, gniloba', beneficials: 'čebele, trepetavke, parazitske osice',
  }),
  crop({
    id: 'meta', n: 'Meta', col: '#4f9e6b', height: 'low',
    start: [3, 4], sow: [4, 5], harvest: months(5, 10),
    sp: 30, rows: 35, depth: 25, water: 2, waterRate: 13, sun: 'delna senca', fert: 'nizke', transplant: true,
    latin: 'Mentha spp.', family: 'Lamiaceae',
    care: 'Hitro se širi; pogosto jo je smiselno gojiti v omejeni posodi.',
    companion: 'zelje, paradižnik', avoid: 'kamilica',
    varieties: ['poprova', 'spearmint', 'čokoladna'],
    pests: 'uši, pršice', diseases: 'rja mete, pepelasta plesen', beneficials: 'čebele, trepetavke',
  }),
  crop({
    id: 'timijan', n: 'Timijan', col: '#5f8c52', height: 'low', perennial: true,
    start: [3], sow: [4, 5], harvest: months(5, 10),
    sp: 25, rows: 30, depth: 20, water: 1, waterRate: 7, sun: 'polno', fert: 'nizke', transplant: true,
    latin: 'Thymus vulgaris', family: 'Lamiaceae',
    care: 'Trajnica za sončna, suha in dobro odcedna tla.',
    companion: 'zelje, jagode, jajčevec', avoid: '-',
    varieties: ['navadni', 'limonski', 'plazeči'],
    pests: 'pršice', diseases: 'koreninska gniloba ob zastajanju vode', beneficials: 'čebele, čmrlji',
  }),
  crop({
    id: 'origano', n: 'Origano', col: '#5c914b', height: 'low', perennial: true,
    start: [3], sow: [4, 5], harvest: months(6, 9),
    sp: 30, rows: 35, depth: 20, water: 1, waterRate: 8, sun: 'polno', fert: 'nizke', transplant: true,
    latin: 'Origanum vulgare', family: 'Lamiaceae',
    care: 'Trajnica; najbolj aromatičen je tik pred cvetenjem.',
    companion: 'paprika, paradižnik, kapusnice', avoid: '-',
    varieties: ['grški', 'navadni', 'zlati'],
    pests: 'uši, pršice', diseases: 'koreninska gniloba', beneficials: 'čebele, metulji',
  }),
  crop({
    id: 'melisa', n: 'Melisa', col: '#6aa35e', height: 'medium', perennial: true,
    start: [3], sow: [4, 5], harvest: months(5, 10),
    sp: 35, rows: 40, depth: 25, water: 2, waterRate: 11, sun: 'delna senca', fert: 'nizke', transplant: true,
    latin: 'Melissa officinalis', family: 'Lamiaceae',
    care: 'Trajnica, ki se lahko močno razširi in zaseje. Redno jo prikrajšuj.',
    companion: 'paradižnik, sadne rastline', avoid: '-',
    varieties: ['navadna', 'zlata', 'limonasta'],
    pests: 'uši, ščitkarji', diseases: 'pepelasta plesen, listne pegavosti', beneficials: 'čebele, čmrlji',
  }),
  crop({
    id: 'kamilica', n: 'Kamilica', col: '#f0cf45', height: 'low',
    sow: [3, 4, 5], harvest: [6, 7, 8],
    sp: 20, rows: 25, depth: 15, water: 1, waterRate: 8, sun: 'polno', fert: 'nizke',
    latin: 'Matricaria chamomilla', family: 'Asteraceae',
    care: 'Cvetove pobiraj v suhem vremenu. Pogosto se sama zaseje.',
    companion: 'kapusnice, čebula', avoid: 'meta',
    varieties: ['prava', 'rimska'],
    pests: 'uši, tripsi', diseases: 'pepelasta plesen', beneficials: 'čebele, trepetavke',
  }),
]);

for (const c of ADDED_CROPS) {
  for (const k of ['start', 'sow', 'harvest', 'varieties']) if (c[k]) Object.freeze(c[k]);
}

// Generic texts of an added crop in the other languages (its name is its own).
const GENERIC = Object.freeze({
  en: {
    care: 'Follow the recommended spacing and seasonal window; keep moisture even and adapt to local conditions.',
    fert: 'According to crop needs',
    companion: 'See the plant profile and local rotation guidance.',
    avoid: 'Check spacing and crop-family conflicts.',
  },
  mat: {
    care: 'Držite se preporučenog razmaka i sezonskog prozora; održavajte ravnomjernu vlagu i prilagodite se lokalnim uvjetima.',
    fert: 'Prema potrebama kulture',
    companion: 'Pogledajte profil biljke i lokalne smjernice za plodored.',
    avoid: 'Provjerite razmak i sukobe unutar iste porodice.',
  },
  sq: {
    care: 'Ndiqni largësinë e rekomanduar dhe periudhën sezonale; mbajeni lagështinë të njëtrajtshme dhe përshtatuni kushteve vendore.',
    fert: 'Sipas nevojave të kulturës',
    companion: 'Shihni profilin e bimës dhe udhëzimet vendore për qarkullimin.',
    avoid: 'Kontrolloni largësinë dhe konfliktet brenda së njëjtës familje.',
  },
});

// id → [en, mat, sq] names.
const NAMES = Object.freeze({
  jajcevec: ['Eggplant', 'Patlidžan', 'Patëllxhan'],
  koruza: ['Sweet corn', 'Kukuruz šećerac', 'Misër i ëmbël'],
  ohrovt: ['Kale', 'Kelj', 'Lakër jeshile'],
  brsticni_ohrovt: ['Brussels sprouts', 'Prokulica', 'Lakër Brukseli'],
  koleraba: ['Kohlrabi', 'Korabica', 'Kolrabi'],
  repa: ['Turnip', 'Repa', 'Rrepë'],
  pastinak: ['Parsnip', 'Pastrnjak', 'Pastinakë'],
  endivija: ['Endive', 'Endivija', 'Endivie'],
  motovilec: ['Corn salad', 'Matovilac', 'Sallatë fushe'],
  koromac: ['Fennel', 'Komorač', 'Marathua'],
  meta: ['Mint', 'Metvica', 'Mendër'],
  timijan: ['Thyme', 'Timijan', 'Trumzë'],
  origano: ['Oregano', 'Origano', 'Rigon'],
  melisa: ['Lemon balm', 'Matičnjak', 'Melisë'],
  kamilica: ['Chamomile', 'Kamilica', 'Kamomil'],
});

export const ADDED_TRANSLATIONS = Object.freeze(Object.fromEntries(Object.entries(NAMES).map(([id, [en, mat, sq]]) => [id, Object.freeze({
  en: Object.freeze({ n: en, ...GENERIC.en }),
  mat: Object.freeze({ n: mat, ...GENERIC.mat }),
  sq: Object.freeze({ n: sq, ...GENERIC.sq }),
})])));

// ---- drawings on the 24 × 24 grid (see catalogue/crop-art.js for the shape records)

const LEAF = '#4f8b45';
const SPROUT_DARK = '#3f7c42';
const sh = (tag, attrs) => Object.freeze({ tag, attrs: Object.freeze(attrs) });
const stroke = (d, color, width) => sh('path', { d, fill: 'none', stroke: color, 'stroke-width': width, 'stroke-linecap': 'round' });

// A root: a downward triangle in the crop colour with three leaf strokes.
const root = (col) => [
  stroke('M12 9 L12 2.5', LEAF, 1.4), stroke('M12 9 L8.5 3.5', LEAF, 1.4), stroke('M12 9 L15.5 3.5', LEAF, 1.4),
  sh('polygon', { points: '6.5,9 17.5,9 12,22.5', fill: col }),
];

// A two-leaf sprout in the crop colour and a dark green.
const sprout = (col) => [
  stroke('M12 22 L12 11', SPROUT_DARK, 1.6),
  sh('ellipse', { cx: 8.2, cy: 9.5, rx: 4.6, ry: 2.6, fill: col, transform: 'rotate(-30 8.2 9.5)' }),
  sh('ellipse', { cx: 15.8, cy: 9.5, rx: 4.6, ry: 2.6, fill: SPROUT_DARK, transform: 'rotate(30 15.8 9.5)' }),
];

const flower = () => [
  stroke('M12 22.5 L12 13', '#4f8b45', 1.4),
  ...[0, 72, 144, 216, 288].map((deg) => sh('ellipse', { cx: 12, cy: 5.2, rx: 2.2, ry: 3.4, fill: '#ffffff', transform: `rotate(${deg} 12 9)` })),
  sh('circle', { cx: 12, cy: 9, r: 2.4, fill: '#e3b51e' }),
];

const eggplant = (col) => [
  sh('ellipse', { cx: 12.5, cy: 14.5, rx: 5.6, ry: 7.4, fill: col, transform: 'rotate(-18 12.5 14.5)' }),
  sh('path', { d: 'M9 7.6 C10.5 5.2 13.5 5 15.4 7 C13.8 8.2 11 8.6 9 7.6 Z', fill: LEAF }),
  stroke('M12.4 6.6 L13.4 2', LEAF, 1.4),
];

const cob = (col) => [
  sh('path', { d: 'M12 22 C6 19 4.5 12 6 5 C8 10 9.5 15 12 22 Z', fill: LEAF }),
  sh('path', { d: 'M12 22 C18 19 19.5 12 18 5 C16 10 14.5 15 12 22 Z', fill: LEAF }),
  sh('ellipse', { cx: 12, cy: 11.5, rx: 3.4, ry: 8.2, fill: col }),
];

const sprouts = (col) => [
  stroke('M12 23 L12 2.5', '#6f8f4f', 1.8),
  sh('circle', { cx: 9, cy: 6.5, r: 2.4, fill: col }), sh('circle', { cx: 15, cy: 10.5, r: 2.4, fill: col }),
  sh('circle', { cx: 9, cy: 14.5, r: 2.4, fill: col }), sh('circle', { cx: 15, cy: 18.5, r: 2.4, fill: col }),
];

const artOf = (c) => {
  switch (c.id) {
    case 'repa': case 'pastinak': return root(c.col);
    case 'kamilica': return flower();
    case 'jajcevec': return eggplant(c.col);
    case 'koruza': return cob(c.col);
    case 'brsticni_ohrovt': return sprouts(c.col);
    default: return sprout(c.col);
  }
};

export const ADDED_ART = Object.freeze(Object.fromEntries(ADDED_CROPS.map((c) => [c.id, Object.freeze(artOf(c))])));

/** The library layer of the catalogue (assembleCatalogue({ library })). */
export const LIBRARY_LAYER = Object.freeze({ crops: ADDED_CROPS, translations: ADDED_TRANSLATIONS, art: ADDED_ART });

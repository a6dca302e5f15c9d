// What the plant profile sheet shows of a crop, from its record and the
// built-in reference tables (family and Latin name by crop id, garden health by
// family, varieties by crop id, each in the four interface languages). Pure.
// A value nobody knows is null; the sheet shows its "no data" text.

import { cropDensity } from './model.js';

// crop id → [family, Latin name], for records that carry neither.
export const FAMILY_REF = Object.freeze({
  paradiznik: ['Solanaceae', 'Solanum lycopersicum'], paprika: ['Solanaceae', 'Capsicum annuum'],
  kumare: ['Cucurbitaceae', 'Cucumis sativus'], bucke: ['Cucurbitaceae', 'Cucurbita pepo'],
  buca: ['Cucurbitaceae', 'Cucurbita maxima'], solata: ['Asteraceae', 'Lactuca sativa'],
  korenje: ['Apiaceae', 'Daucus carota'], redkvica: ['Brassicaceae', 'Raphanus sativus'],
  cebula: ['Amaryllidaceae', 'Allium cepa'], cesen: ['Amaryllidaceae', 'Allium sativum'],
  por: ['Amaryllidaceae', 'Allium porrum'], krompir: ['Solanaceae', 'Solanum tuberosum'],
  fizol: ['Fabaceae', 'Phaseolus vulgaris'], grah: ['Fabaceae', 'Pisum sativum'],
  zelje: ['Brassicaceae', 'Brassica oleracea'], brokoli: ['Brassicaceae', 'Brassica oleracea var. italica'],
  cvetaca: ['Brassicaceae', 'Brassica oleracea var. botrytis'], rdecapesa: ['Amaranthaceae', 'Beta vulgaris'],
  spinaca: ['Amaranthaceae', 'Spinacia oleracea'], blitva: ['Amaranthaceae', 'Beta vulgaris var. cicla'],
  cikorija: ['Asteraceae', 'Cichorium intybus'], bazilika: ['Lamiaceae', 'Ocimum basilicum'],
  petersilj: ['Apiaceae', 'Petroselinum crispum'], drobnjak: ['Amaryllidaceae', 'Allium schoenoprasum'],
  kopr: ['Apiaceae', 'Anethum graveolens'], rukola: ['Brassicaceae', 'Eruca vesicaria'],
  jagode: ['Rosaceae', 'Fragaria × ananassa'], zelena: ['Apiaceae', 'Apium graveolens'],
});

// family → language → [pests, diseases, beneficial organisms].
export const HEALTH_REF = Object.freeze({
  Solanaceae: {
    si: ['uši, ščitkarji, koloradski hrošč', 'plesen, verticilijska uvelost, virusne bolezni', 'čebele, čmrlji, pikapolonice'],
    en: ['aphids, whiteflies, Colorado potato beetle', 'blight, verticillium wilt, viral diseases', 'bees, bumblebees, ladybirds'],
    mat: ['lisne uši, bijele mušice, krumpirova zlatica', 'plamenjača, verticilijsko venuće, virusne bolesti', 'pčele, bumbari, bubamare'],
    sq: ['morra, miza të bardha, brumbulli i patates', 'vrugë, vyshkje verticiliale, sëmundje virale', 'bletë, grerëza të mëdha, mollëkuqe'],
  },
  Cucurbitaceae: {
    si: ['uši, polži, pršice', 'pepelasta in peronospora', 'čebele, čmrlji, plenilske stenice'],
    en: ['aphids, slugs, spider mites', 'powdery and downy mildew', 'bees, bumblebees, predatory bugs'],
    mat: ['lisne uši, puževi, grinje', 'pepelnica i plamenjača', 'pčele, bumbari, grabežljive stjenice'],
    sq: ['morra, kërmij, marimanga të kuqe', 'hiri dhe vrugu', 'bletë, grerëza të mëdha, çimkë grabitqare'],
  },
  Brassicaceae: {
    si: ['kapusov belin, bolhači, uši', 'golšavost, črna gniloba, peronospora', 'parazitske osice, trepetavke'],
    en: ['cabbage white, flea beetles, aphids', 'clubroot, black rot, downy mildew', 'parasitic wasps, hoverflies'],
    mat: ['kupusov bijelac, buhači, lisne uši', 'kila kupusa, crna trulež, plamenjača', 'parazitske osice, osolike muhe'],
    sq: ['flutura e lakrës, pleshtat e tokës, morra', 'hernia e lakrës, kalbëzimi i zi, vrugu', 'grerëza parazite, miza lulesh'],
  },
  Apiaceae: {
    si: ['korenjeva muha, uši', 'listne pegavosti, gnilobe', 'trepetavke, parazitske osice'],
    en: ['carrot fly, aphids', 'leaf spots, rots', 'hoverflies, parasitic wasps'],
    mat: ['mrkvina muha, lisne uši', 'pjegavosti lišća, truleži', 'osolike muhe, parazitske osice'],
    sq: ['miza e karotës, morra', 'njolla gjethesh, kalbëzime', 'miza lulesh, grerëza parazite'],
  },
  Amaryllidaceae: {
    si: ['čebulna muha, tripsi', 'bela gniloba, peronospora', 'trepetavke, plenilski hrošči'],
    en: ['onion fly, thrips', 'white rot, downy mildew', 'hoverflies, predatory beetles'],
    mat: ['lukova muha, tripsi', 'bijela trulež, plamenjača', 'osolike muhe, grabežljivi kornjaši'],
    sq: ['miza e qepës, tripsa', 'kalbëzimi i bardhë, vrugu', 'miza lulesh, brumbuj grabitqarë'],
  },
  Fabaceae: {
    si: ['uši, fižolar, polži', 'rja, mozaiki, antraknoza', 'čebele, pikapolonice'],
    en: ['aphids, bean weevil, slugs', 'rust, mosaic viruses, anthracnose', 'bees, ladybirds'],
    mat: ['lisne uši, graškov žižak, puževi', 'hrđa, mozaici, antraknoza', 'pčele, bubamare'],
    sq: ['morra, gargulli i fasules, kërmij', 'ndryshk, mozaikë, antraknozë', 'bletë, mollëkuqe'],
  },
  Asteraceae: {
    si: ['polži, uši', 'siva plesen, solatna plesen', 'pikapolonice, trepetavke'],
    en: ['slugs, aphids', 'grey mould, lettuce downy mildew', 'ladybirds, hoverflies'],
    mat: ['puževi, lisne uši', 'siva plijesan, plamenjača salate', 'bubamare, osolike muhe'],
    sq: ['kërmij, morra', 'myku gri, vrugu i sallatës', 'mollëkuqe, miza lulesh'],
  },
  Lamiaceae: {
    si: ['uši, pršice', 'rja, pepelasta plesen', 'čebele, čmrlji, metulji'],
    en: ['aphids, spider mites', 'rust, powdery mildew', 'bees, bumblebees, butterflies'],
    mat: ['lisne uši, grinje', 'hrđa, pepelnica', 'pčele, bumbari, leptiri'],
    sq: ['morra, marimanga të kuqe', 'ndryshk, hiri', 'bletë, grerëza të mëdha, flutura'],
  },
  Amaranthaceae: {
    si: ['listni zavrtači, uši', 'listne pegavosti, peronospora', 'pikapolonice, trepetavke'],
    en: ['leaf miners, aphids', 'leaf spots, downy mildew', 'ladybirds, hoverflies'],
    mat: ['lisni mineri, lisne uši', 'pjegavosti lišća, plamenjača', 'bubamare, osolike muhe'],
    sq: ['minuesit e gjetheve, morra', 'njolla gjethesh, vrugu', 'mollëkuqe, miza lulesh'],
  },
});

// crop id → language → three varieties.
export const VARIETY_REF = Object.freeze({
  paradiznik: {
    si: ['češnjev', 'mesnat', 'determinantni / indeterminantni'], en: ['cherry', 'beefsteak', 'determinate / indeterminate'],
    mat: ['cherry', 'mesnata', 'determinantna / indeterminantna'], sq: ['qershi', 'mishtore', 'me rritje të kufizuar / të pakufizuar'],
  },
  paprika: {
    si: ['sladka babura', 'podolgovata', 'pekoča'], en: ['sweet bell', 'long sweet', 'hot pepper'],
    mat: ['slatka babura', 'duguljasta', 'ljuta'], sq: ['spec i ëmbël kambanë', 'spec i gjatë i ëmbël', 'spec djegës'],
  },
  kumare: {
    si: ['solatne', 'za vlaganje', 'mini'], en: ['slicing', 'pickling', 'mini'],
    mat: ['salatni', 'za kiseljenje', 'mini'], sq: ['për sallatë', 'për turshi', 'mini'],
  },
  solata: {
    si: ['glavnata', 'berivka', 'romanska'], en: ['butterhead', 'leaf', 'romaine'],
    mat: ['glavatica', 'kristalka za branje', 'rimska'], sq: ['me kokë', 'me gjethe', 'romane'],
  },
  korenje: {
    si: ['zgodnje', 'poletno', 'skladiščno'], en: ['early', 'summer', 'storage'],
    mat: ['rana', 'ljetna', 'za skladištenje'], sq: ['e hershme', 'verore', 'për ruajtje'],
  },
  cebula: {
    si: ['rumena', 'rdeča', 'bela'], en: ['yellow', 'red', 'white'],
    mat: ['žuti', 'crveni', 'bijeli'], sq: ['e verdhë', 'e kuqe', 'e bardhë'],
  },
  krompir: {
    si: ['zgodnji', 'srednje pozni', 'pozni'], en: ['early', 'maincrop', 'late'],
    mat: ['rani', 'srednje kasni', 'kasni'], sq: ['e hershme', 'sezonale', 'e vonë'],
  },
  fizol: {
    si: ['nizki', 'visoki', 'stročji'], en: ['bush', 'pole', 'green bean'],
    mat: ['niski', 'visoki', 'mahunar'], sq: ['e ulët', 'me hardhi', 'bishtaja'],
  },
  zelje: {
    si: ['zgodnje', 'jesensko', 'rdeče'], en: ['early', 'autumn', 'red'],
    mat: ['rani', 'jesenski', 'crveni'], sq: ['e hershme', 'vjeshtore', 'e kuqe'],
  },
  bazilika: {
    si: ['genovese', 'grška', 'vijolična'], en: ['Genovese', 'Greek', 'purple'],
    mat: ['genovese', 'grčki', 'ljubičasti'], sq: ['Genovese', 'greke', 'vjollcë'],
  },
  jagode: {
    si: ['enkrat rodne', 'večkrat rodne', 'mesečne'], en: ['June-bearing', 'everbearing', 'alpine'],
    mat: ['jednorodne', 'višerodne', 'mjesečarke'], sq: ['me një korrje', 'me shumë korrje', 'alpine'],
  },
});

const text = (v) => (typeof v === 'string' && v.trim() && v.trim() !== '-' ? v : null);
const hasOwn = (o, k) => o !== null && typeof o === 'object' && Object.prototype.hasOwnProperty.call(o, k);

/** Family and Latin name: the record's own, else the reference table's, else null. */
export function familyOf(crop) {
  const ref = hasOwn(FAMILY_REF, crop?.id) ? FAMILY_REF[crop.id] : null;
  return {
    family: text(crop?.family) ?? (ref ? ref[0] : null),
    latin: text(crop?.latin) ?? (ref ? ref[1] : null),
  };
}

/**
 * The varieties shown in `lang`: the reference list of the crop; else, for a record
 * with its own list, that list in Slovenian, or in another language one placeholder
 * per variety (at most three) as `more` followed by 1, 2, 3; else [].
 */
export function varietiesOf(crop, lang, more) {
  if (hasOwn(VARIETY_REF, crop?.id) && hasOwn(VARIETY_REF[crop.id], lang)) return [...VARIETY_REF[crop.id][lang]];
  const own = Array.isArray(crop?.varieties) ? crop.varieties.filter((v) => typeof v === 'string' && v.trim()) : [];
  if (!own.length) return [];
  if (lang === 'si') return own.slice();
  return own.slice(0, 3).map((_, i) => `${more} ${i + 1}`);
}

const HEALTH_FIELDS = ['pests', 'diseases', 'beneficials'];

/** Pests, diseases and beneficial organisms: in Slovenian the record's own where it has them, else its family's row in `lang`, else null. */
export function healthOf(crop, lang) {
  const { family } = familyOf(crop);
  const row = family && hasOwn(HEALTH_REF, family) ? HEALTH_REF[family][lang] || null : null;
  const out = {};
  HEALTH_FIELDS.forEach((f, i) => {
    const own = lang === 'si' ? text(crop?.[f]) : null;
    out[f] = own ?? (row ? row[i] : null);
  });
  return out;
}

/** The months of the calendar tab: three rows of twelve flags. */
export function calendarOf(crop) {
  const row = (list) => Array.from({ length: 12 }, (_, i) => Array.isArray(list) && list.includes(i + 1));
  return { sowIndoor: row(crop?.start), sowOutside: row(crop?.sow), harvest: row(crop?.harvest) };
}

/** The overview's facts. sunText(value) translates "polno" / "delna senca". */
export function factsOf(crop, { sunText = (s) => s } = {}) {
  const { family, latin } = familyOf(crop);
  return {
    family,
    latin,
    spacing: `${crop.sp} × ${crop.rows} cm`,
    sun: crop.sun ? sunText(crop.sun) : null,
    water: Number.isInteger(crop.water) ? crop.water : null,
    density: `≈${cropDensity(crop)}/m²`,
  };
}

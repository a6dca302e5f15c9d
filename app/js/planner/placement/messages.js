// Texts of the content editor, the arrangement editor, the planting grid of the
// brush and the neighbour rings of the planting view.
//
// The results of "Check / optimize" are Slovenian in every language (they only
// have an `si` entry and fall back to it).

import { currentLang } from '../../core/lang.js';

export const PLACEMENT_MESSAGES = Object.freeze({
  si: {
    ce_need_plants: 'Najprej izberi rastline v koraku 3.',
    pot_label: 'Lonec',
    arr_mode: 'Razporeditev',
    arr_counts: 'Količine (samodejno)',
    arr_rows: 'Vrstice',
    arr_zlen: 'Cone po dolžini',
    arr_zwid: 'Cone po širini',
    ce_kom: 'kom',
    ce_pick: '— izberi rastlino —',
    ce_add: '+ Dodaj',
    ce_used: 'Zasedeno',
    ce_over: '⚠️ preveč za prostor',
    ce_free: 'Razpoložljivo',
    ce_auto_hint: 'pusti vse na 0 za samodejno',
    ce_optimize: '⚙️ Preveri / optimiziraj',
    ce_clear: 'Počisti',
    arr_hint_rows: 'Vsaka vrstica = ena linija rastlin po širini. »Vmesna« se posadi med glavne v isti vrstici.',
    arr_hint_zones: 'Cone si sledijo po izbrani smeri; velikost cone je sorazmerna številu in velikosti rastlin.',
    arr_name: 'ime cone (neobvezno)',
    arr_main: '— glavna —',
    arr_rows_u: 'vrst',
    arr_inter: '— vmesna (neobvezno) —',
    arr_add: '+ Dodaj vrsto/cono',
    pc_neighbor: '{x}: neugoden sosed v tej gredi',
    pc_good: '{x}: dober sosed v tej gredi 🌱',
    bg_grid: 'Mreža: ',
    bg_dense: 'Gosta ročna mreža · priporočilo: ',
    bg_erase: 'Brisanje: povleci po celicah',
    opt_need: 'Najprej vnesi želene količine, nato optimiziraj.',
    opt_invalid: 'Ni veljavnih količin.',
    opt_fits: '✅ Vse gre v prostor (po standardnih razmikih). Zasedeno {used} / {cap} m² · ostane {rest} m².',
    opt_scaled: '⚙️ Želeno ({want} m²) ne gre v {cap} m². Optimiran predlog: {list}. Zasedeno {used} m².',
  },
  en: {
    ce_need_plants: 'First choose plants in step 3.',
    pot_label: 'Pot',
    arr_mode: 'Arrangement',
    arr_counts: 'Quantities (auto)',
    arr_rows: 'Rows',
    arr_zlen: 'Zones along length',
    arr_zwid: 'Zones along width',
    ce_kom: 'pcs',
    ce_pick: '— pick a plant —',
    ce_add: '+ Add',
    ce_used: 'Used',
    ce_over: '⚠️ too much for the space',
    ce_free: 'Available',
    ce_auto_hint: 'leave all at 0 for automatic',
    ce_optimize: '⚙️ Check / optimize',
    ce_clear: 'Clear',
    arr_hint_rows: 'Each row = one line of plants across the width. The intercrop is planted between the mains in the same row.',
    arr_hint_zones: 'Zones follow one another in the chosen direction; zone size is proportional to plant count and size.',
    arr_name: 'zone name (optional)',
    arr_main: '— main —',
    arr_rows_u: 'rows',
    arr_inter: '— intercrop (optional) —',
    arr_add: '+ Add row/zone',
    pc_neighbor: '{x}: incompatible neighbour in this bed',
    pc_good: '{x}: good companion in this bed 🌱',
    bg_grid: 'Grid: ',
    bg_dense: 'Fine manual grid · recommendation: ',
    bg_erase: 'Erase: drag across the cells',
  },
  mat: {
    ce_need_plants: 'Najprije odaberi biljke u koraku 3.',
    pot_label: 'Posuda',
    arr_mode: 'Raspored',
    arr_counts: 'Količine (automatski)',
    arr_rows: 'Redovi',
    arr_zlen: 'Zone po dužini',
    arr_zwid: 'Zone po širini',
    ce_kom: 'kom',
    ce_pick: '— odaberi biljku —',
    ce_add: '+ Dodaj',
    ce_used: 'Zauzeto',
    ce_over: '⚠️ previše za ovaj prostor',
    ce_free: 'Raspoloživo',
    ce_auto_hint: 'ostavi sve na 0 za automatsko popunjavanje',
    ce_optimize: '⚙️ Provjeri / optimiziraj',
    ce_clear: 'Očisti',
    arr_hint_rows: 'Svaki red = jedna linija biljaka po širini. »Međukultura« se sadi između glavnih biljaka u istom redu.',
    arr_hint_zones: 'Zone slijede jedna drugu u odabranom smjeru; veličina zone razmjerna je broju i veličini biljaka.',
    arr_name: 'naziv zone (neobavezno)',
    arr_main: '— glavna —',
    arr_rows_u: 'redova',
    arr_inter: '— međukultura (neobavezno) —',
    arr_add: '+ Dodaj red/zonu',
    pc_neighbor: '{x}: nepovoljan susjed u ovoj gredici',
    pc_good: '{x}: dobar susjed u ovoj gredici 🌱',
    bg_grid: 'Mreža: ',
    bg_dense: 'Gusta ručna mreža · preporuka: ',
    bg_erase: 'Brisanje: povuci preko ćelija',
  },
  sq: {
    ce_need_plants: 'Së pari zgjidh bimët në hapin 3.',
    pot_label: 'Vazo',
    arr_mode: 'Rregullimi',
    arr_counts: 'Sasitë (automatikisht)',
    arr_rows: 'Rreshta',
    arr_zlen: 'Zona sipas gjatësisë',
    arr_zwid: 'Zona sipas gjerësisë',
    ce_kom: 'copë',
    ce_pick: '— zgjidh një bimë —',
    ce_add: '+ Shto',
    ce_used: 'E zënë',
    ce_over: '⚠️ tepër për këtë hapësirë',
    ce_free: 'Në dispozicion',
    ce_auto_hint: 'lëri të gjitha në 0 për plotësim automatik',
    ce_optimize: '⚙️ Kontrollo / optimizo',
    ce_clear: 'Pastro',
    arr_hint_rows: 'Çdo rresht = një vijë bimësh përgjatë gjerësisë. Kultura e ndërmjetme mbillet midis bimëve kryesore në të njëjtin rresht.',
    arr_hint_zones: 'Zonat vijnë njëra pas tjetrës në drejtimin e zgjedhur; madhësia e zonës është në përpjesëtim me numrin dhe madhësinë e bimëve.',
    arr_name: 'emri i zonës (opsional)',
    arr_main: '— kryesore —',
    arr_rows_u: 'rreshta',
    arr_inter: '— kulturë e ndërmjetme (opsionale) —',
    arr_add: '+ Shto rresht/zonë',
    pc_neighbor: '{x}: fqinj i papërshtatshëm në këtë shtrat',
    pc_good: '{x}: fqinj i mirë në këtë shtrat 🌱',
    bg_grid: 'Rrjeta: ',
    bg_dense: 'Rrjetë e dendur manuale · rekomandim: ',
    bg_erase: 'Fshirje: tërhiq nëpër qeliza',
  },
});

/**
 * Text of `key` in `lang` (default: the current language), falling back to
 * Slovenian and then to the key; `{name}` placeholders are filled from `vars`.
 */
export function placementText(key, vars, lang) {
  const l = lang || currentLang();
  const table = PLACEMENT_MESSAGES[l] || PLACEMENT_MESSAGES.si;
  let s = table[key];
  if (s === undefined) s = PLACEMENT_MESSAGES.si[key];
  if (s === undefined) s = key;
  if (vars) {
    s = s.replace(/\{(\w+)\}/g, (m, name) => (Object.prototype.hasOwnProperty.call(vars, name) ? String(vars[name]) : m));
  }
  return s;
}

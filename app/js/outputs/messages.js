// Texts of the output tabs (calendar, watering, fertilising, quantities, care) in the
// four interface languages. Every language has every key. Placeholders: {name}.
// `months` is a list of twelve short month names; `care_rhythm` is structured so that
// its bold labels can be rendered without building markup from text. The keys the page's
// base table (T) holds for these tabs are taken from there, so both say the same; this
// table adds the tabs' own texts.

import { T } from '../core/messages.js';

const SHARED_KEYS = [
  'months', 'cal_region', 'cal_shift_e', 'cal_shift_b', 'cal_shift_0', 'cal_warm',
  'leg_sow', 'leg_harvest', 'th_plant', 'leg_foot', 'water_note', 'th_need',
  'th_freq', 'th_tip', 'w_low', 'w_med', 'w_high', 'wf_low',
  'wf_med', 'wf_high', 'wt_low', 'wt_med', 'wt_high', 'fert_note',
  'th_fert_rec', 'fl_low', 'fl_med', 'fl_high', 'seeds_h', 'seeds_note',
  'th_count', 'th_method', 'th_seeds_need', 'm_transplant', 'm_direct', 'u_seedlings',
  'u_seeds', 'total', 'water_h', 'water_note2', 'th_area', 'th_norm',
  'th_wweek', 'th_wday', 'water_foot', 'care_expand', 'care_collapse', 'th_care',
  'th_good', 'th_avoid', 'care_rhythm', 'rec_sun_full', 'rec_sun_part', 'rec_space',
  'rec_support', 'rec_root', 'rec_water', 'rec_feeder', 'rec_frost', 'rec_heat',
  'rec_container',
];
const shared = (lang) => Object.fromEntries(SHARED_KEYS.map((k) => [k, T[lang][k]]));

export const MESSAGES = {
  si: {
    ...shared('si'),
    empty: 'Še ni načrta.',
    print_calendar: '📅 Koledar',
    print_water: '💧 Zalivanje',
    print_fert: '🪴 Gnojenje',
    print_qty: '📦 Količine',
    print_care: '📋 Oskrba',
    sun_full: 'polno sonce',
    sun_part: 'delna senca',
    sp_title: 'Priporočene razdalje',
    sp_bed: 'greda: {plant} cm med sadikami · {row} cm med vrstami',
    sp_pot: 'lonec/posoda: približno {pot} cm med sadikami',
    sp_depth: 'min. koristna globina: {depth} cm',
  },

  en: {
    ...shared('en'),
    empty: 'No plan yet.',
    print_calendar: '📅 Calendar',
    print_water: '💧 Watering',
    print_fert: '🪴 Fertilizing',
    print_qty: '📦 Quantities',
    print_care: '📋 Care',
    sun_full: 'full sun',
    sun_part: 'partial shade',
    sp_title: 'Recommended spacing',
    sp_bed: 'bed: {plant} cm between plants · {row} cm between rows',
    sp_pot: 'pot/container: about {pot} cm between seedlings',
    sp_depth: 'min. useful depth: {depth} cm',
  },

  mat: {
    ...shared('mat'),
    empty: 'Još nema plana.',
    print_calendar: '📅 Kalendar',
    print_water: '💧 Zalijevanje',
    print_fert: '🪴 Gnojidba',
    print_qty: '📦 Količine',
    print_care: '📋 Njega',
    sun_full: 'puno sunce',
    sun_part: 'djelomična sjena',
    sp_title: 'Preporučeni razmaci',
    sp_bed: 'gredica: {plant} cm između biljaka · {row} cm između redova',
    sp_pot: 'posuda/žardinjera: oko {pot} cm između sadnica',
    sp_depth: 'min. korisna dubina: {depth} cm',
  },

  sq: {
    ...shared('sq'),
    empty: 'Ende nuk ka plan.',
    print_calendar: '📅 Kalendari',
    print_water: '💧 Ujitja',
    print_fert: '🪴 Plehërimi',
    print_qty: '📦 Sasitë',
    print_care: '📋 Kujdesi',
    sun_full: 'diell i plotë',
    sun_part: 'gjysmëhije',
    sp_title: 'Largësitë e rekomanduara',
    sp_bed: 'shtrat: {plant} cm midis bimëve · {row} cm midis rreshtave',
    sp_pot: 'vazo/enë: rreth {pot} cm midis fidanëve',
    sp_depth: 'thellësia min. e dobishme: {depth} cm',
  },
};

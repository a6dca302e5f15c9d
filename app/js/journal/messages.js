// Texts of the journal, guide and resources tabs and of the tree invitation in
// the four interface languages. Every language has every key; lookups fall back
// to Slovenian, then to the key. Placeholders: {name}. `months` is the list of
// twelve short month names. The keys the page's base table (DT) holds for the
// journal, guide and resources are taken from there, so both say the same; this
// table adds the journal's own texts.

import { DT } from '../core/messages.js';

const SHARED_KEYS = [
  'diary_log_title', 'rem_title', 'rem_ph', 'rem_add', 'rem_empty', 'rem_del',
  'rem_today', 'rem_overdue', 'diary_month_hint', 'diary_sow', 'diary_harvest', 'diary_none',
  'diary_to_log', 'diary_yield', 'diary_yield_none', 'chart_title', 'chart_none', 'diary_note_ph',
  'diary_crop', 'diary_qty', 'unit_kg', 'unit_pcs', 'diary_photo', 'diary_add',
  'diary_filter', 'df_all', 'df_day', 'df_week', 'df_month', 'diary_empty',
  'diary_del', 'cat_sow', 'cat_plant', 'cat_water', 'cat_fert', 'cat_weed',
  'cat_harvest', 'cat_observe', 'cat_other', 'tree_title', 'tree_text', 'tree_btn',
  'tree_log_text', 'tree_thanks', 'guide_builtin', 'guide_mine', 'guide_t_ph', 'guide_url_ph',
  'guide_x_ph', 'guide_add', 'guide_open', 'guide_del', 'guide_empty', 'res_title',
  'res_si', 'res_intl', 'res_open', 'res_note',
];
const shared = (lang) => Object.fromEntries(SHARED_KEYS.map((k) => [k, DT[lang][k]]));

export const JOURNAL_MESSAGES = {
  si: {
    ...shared('si'),
    months: ['Jan', 'Feb', 'Mar', 'Apr', 'Maj', 'Jun', 'Jul', 'Avg', 'Sep', 'Okt', 'Nov', 'Dec'],
    rem_done: 'Opravljeno',
    rem_date: 'Datum opomnika',
    diary_date: 'Datum',
    diary_cat: 'Kategorija',
    diary_unit: 'Enota',
    diary_wx: 'Vreme',
    diary_temp: 'Temperatura (°C)',
    diary_photo_pending: 'Izbrana fotografija',
    diary_del_q: 'Izbrišem ta zapis iz dnevnika?',
    photo_open: 'Odpri fotografijo',
    photo_close: 'Zapri',
    photo_bad: 'Fotografije ni bilo mogoče prebrati.',
    save_full: '{full} Vneseni podatki so ostali v obrazcu.',
    save_failed: 'Ni shranjeno — shranjevanje ni uspelo.',
    guide_del_q: 'Izbrišem ta nasvet?',
    guide_url_bad: 'Povezava ni spletni naslov (http ali https), zato ni shranjena.',
  },

  en: {
    ...shared('en'),
    months: ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'],
    rem_done: 'Done',
    rem_date: 'Reminder date',
    diary_date: 'Date',
    diary_cat: 'Category',
    diary_unit: 'Unit',
    diary_wx: 'Weather',
    diary_temp: 'Temperature (°C)',
    diary_photo_pending: 'Chosen photo',
    diary_del_q: 'Delete this diary entry?',
    photo_open: 'Open photo',
    photo_close: 'Close',
    photo_bad: 'The photo could not be read.',
    save_full: '{full} What you entered is still in the form.',
    save_failed: 'Not saved — saving failed.',
    guide_del_q: 'Delete this tip?',
    guide_url_bad: 'The link is not a web address (http or https), so it was not saved.',
  },

  mat: {
    ...shared('mat'),
    months: ['Sij', 'Velj', 'Ožu', 'Tra', 'Svi', 'Lip', 'Srp', 'Kol', 'Ruj', 'Lis', 'Stu', 'Pro'],
    rem_done: 'Obavljeno',
    rem_date: 'Datum podsjetnika',
    diary_date: 'Datum',
    diary_cat: 'Kategorija',
    diary_unit: 'Jedinica',
    diary_wx: 'Vrijeme',
    diary_temp: 'Temperatura (°C)',
    diary_photo_pending: 'Odabrana fotografija',
    diary_del_q: 'Izbrisati ovaj zapis iz dnevnika?',
    photo_open: 'Otvori fotografiju',
    photo_close: 'Zatvori',
    photo_bad: 'Fotografiju nije bilo moguće pročitati.',
    save_full: '{full} Uneseni podaci ostali su u obrascu.',
    save_failed: 'Nije spremljeno — spremanje nije uspjelo.',
    guide_del_q: 'Izbrisati ovaj savjet?',
    guide_url_bad: 'Poveznica nije web-adresa (http ili https), pa nije spremljena.',
  },

  sq: {
    ...shared('sq'),
    months: ['Jan', 'Shk', 'Mar', 'Pri', 'Maj', 'Qer', 'Kor', 'Gush', 'Sht', 'Tet', 'Nën', 'Dhj'],
    rem_done: 'Kryer',
    rem_date: 'Data e kujtesës',
    diary_date: 'Data',
    diary_cat: 'Kategoria',
    diary_unit: 'Njësia',
    diary_wx: 'Moti',
    diary_temp: 'Temperatura (°C)',
    diary_photo_pending: 'Fotografia e zgjedhur',
    diary_del_q: 'Ta fshij këtë shënim nga ditari?',
    photo_open: 'Hap fotografinë',
    photo_close: 'Mbyll',
    photo_bad: 'Fotografia nuk mund të lexohej.',
    save_full: '{full} Të dhënat e futura mbetën në formular.',
    save_failed: 'Nuk u ruajt — ruajtja dështoi.',
    guide_del_q: 'Ta fshij këtë këshillë?',
    guide_url_bad: 'Lidhja nuk është adresë uebi (http ose https), prandaj nuk u ruajt.',
  },
};

const has = (o, k) => !!o && Object.prototype.hasOwnProperty.call(o, k);

// The text of `key` in `lang` (Slovenian fallback, then the key).
export function jt(key, lang = 'si') {
  const own = JOURNAL_MESSAGES[lang];
  if (has(own, key)) return own[key];
  if (has(JOURNAL_MESSAGES.si, key)) return JOURNAL_MESSAGES.si[key];
  return key;
}

// jt with {name} placeholders filled (null and undefined give empty text).
export function jtf(key, values, lang = 'si') {
  let out = String(jt(key, lang));
  for (const [name, v] of Object.entries(values || {})) {
    out = out.split(`{${name}}`).join(v === null || v === undefined ? '' : String(v));
  }
  return out;
}

// Texts of the location card and the manual location editor, in the four interface languages.
// A language without a table, or a key missing from a table, falls back to Slovenian and then
// to the key itself. Placeholders are written {name}.
// Region names and frost dates are Slovenian only and live in data.js. The card's
// labels, the zone names and the climate texts are the page's base texts (T), so both
// places always show the same words; the manual location editor's texts are here.

import { currentLang } from '../core/lang.js';
import { T } from '../core/messages.js';

const SHARED_KEYS = [
  'sec_location', 'postal', 'region', 'zone_cont', 'zone_coast', 'zone_mount', 'warm_cont', 'warm_coast',
  'warm_mount', 'frost_last', 'frost_first', 'warm_crops', 'climate_warn',
];
const shared = (lang) => Object.fromEntries(SHARED_KEYS.map((k) => [k, T[lang][k]]));

const si = {
  ...shared('si'),
  ml_title: 'Lokacija vrta',
  ml_country: 'Država',
  ml_postal: 'Poštna številka',
  ml_locality: 'Kraj',
  ml_locality_ph: 'npr. Ljubljana',
  ml_climate: 'Podnebni profil',
  climate_cont: 'Celinsko',
  climate_coast: 'Obalno / mediteransko',
  climate_mountain: 'Gorsko / hladnejše',
  ml_help: 'Slovenija: začni vpisovati poštno številko ali kraj in izberi predlog. Za druge države vnesi poštno številko in kraj ročno. Podnebni profil lahko vedno popraviš zaradi lokalne mikroklime.',
  ml_sum_cont: 'Celinski profil · toploljubne rastline praviloma presajaj po nevarnosti pozebe, približno sredi maja.',
  ml_sum_coast: 'Obalni / mediteranski profil · toploljubne rastline so pogosto primerne 2–4 tedne prej kot v celinskem območju.',
  ml_sum_mountain: 'Gorski / hladnejši profil · setev in presajanje sta pogosto 1–2 tedna poznejša; zaščita pred pozebo je pomembnejša.',
  ml_synced: 'Lokacijski profil je usklajen z vodeno in ročno konfiguracijo.',
  country_SI: 'Slovenija',
  country_HR: 'Hrvaška',
  country_BA: 'Bosna in Hercegovina',
  country_RS: 'Srbija',
  country_XK: 'Kosovo',
  country_AL: 'Albanija',
  country_AT: 'Avstrija',
  country_IT: 'Italija',
  country_DE: 'Nemčija',
  country_OTHER: 'Druga država / ročni vnos',
};

const en = {
  ...shared('en'),
  ml_title: 'Garden location',
  ml_country: 'Country',
  ml_postal: 'Postal code',
  ml_locality: 'Town',
  ml_locality_ph: 'e.g. Ljubljana',
  ml_climate: 'Climate profile',
  climate_cont: 'Continental',
  climate_coast: 'Coastal / Mediterranean',
  climate_mountain: 'Mountain / cooler',
  ml_help: 'Slovenia: start typing a postal code or town and choose a suggestion. For other countries, enter the postal code and town manually. You can always adjust the climate profile for the local microclimate.',
  ml_sum_cont: 'Continental profile · transplant warm crops after the main frost risk, usually around mid-May.',
  ml_sum_coast: 'Coastal / Mediterranean profile · warm crops are often suitable 2–4 weeks earlier than in continental areas.',
  ml_sum_mountain: 'Mountain / cooler profile · sowing and transplanting are often 1–2 weeks later; frost protection matters more.',
  ml_synced: 'The location profile is shared by guided and manual configuration.',
  country_SI: 'Slovenia',
  country_HR: 'Croatia',
  country_BA: 'Bosnia and Herzegovina',
  country_RS: 'Serbia',
  country_XK: 'Kosovo',
  country_AL: 'Albania',
  country_AT: 'Austria',
  country_IT: 'Italy',
  country_DE: 'Germany',
  country_OTHER: 'Other country / manual entry',
};

const mat = {
  ...shared('mat'),
  ml_title: 'Lokacija vrta',
  ml_country: 'Država',
  ml_postal: 'Poštanski broj',
  ml_locality: 'Mjesto',
  ml_locality_ph: 'npr. Ljubljana',
  ml_climate: 'Klimatski profil',
  climate_cont: 'Kontinentalno',
  climate_coast: 'Obalno / mediteransko',
  climate_mountain: 'Planinsko / hladnije',
  ml_help: 'Slovenija: počni upisivati poštanski broj ili mjesto i odaberi prijedlog. Za druge države poštanski broj i mjesto upiši ručno. Klimatski profil uvijek možeš prilagoditi lokalnoj mikroklimi.',
  ml_sum_cont: 'Kontinentalni profil · biljke koje vole toplinu u pravilu presađuj nakon opasnosti od mraza, otprilike sredinom svibnja.',
  ml_sum_coast: 'Obalni / mediteranski profil · biljke koje vole toplinu često su prikladne 2–4 tjedna ranije nego u kontinentalnom području.',
  ml_sum_mountain: 'Planinski / hladniji profil · sjetva i presađivanje često su 1–2 tjedna kasnije; zaštita od mraza je važnija.',
  ml_synced: 'Lokacijski profil usklađen je s vođenom i ručnom konfiguracijom.',
  country_SI: 'Slovenija',
  country_HR: 'Hrvatska',
  country_BA: 'Bosna i Hercegovina',
  country_RS: 'Srbija',
  country_XK: 'Kosovo',
  country_AL: 'Albanija',
  country_AT: 'Austrija',
  country_IT: 'Italija',
  country_DE: 'Njemačka',
  country_OTHER: 'Druga država / ručni unos',
};

const sq = {
  ...shared('sq'),
  ml_title: 'Vendndodhja e kopshtit',
  ml_country: 'Shteti',
  ml_postal: 'Kodi postar',
  ml_locality: 'Vendbanimi',
  ml_locality_ph: 'p.sh. Ljubljana',
  ml_climate: 'Profili klimatik',
  climate_cont: 'Kontinental',
  climate_coast: 'Bregdetar / mesdhetar',
  climate_mountain: 'Malor / më i ftohtë',
  ml_help: 'Slovenia: fillo të shkruash kodin postar ose vendbanimin dhe zgjidh një sugjerim. Për shtetet e tjera shkruaj kodin postar dhe vendbanimin me dorë. Profilin klimatik mund ta përshtatësh gjithmonë sipas mikroklimës vendore.',
  ml_sum_cont: 'Profil kontinental · bimët që duan ngrohtësi zakonisht mbillen jashtë pasi të kalojë rreziku i ngricave, rreth mesit të majit.',
  ml_sum_coast: 'Profil bregdetar / mesdhetar · bimët që duan ngrohtësi shpesh mund të mbillen 2–4 javë më herët se në zonat kontinentale.',
  ml_sum_mountain: 'Profil malor / më i ftohtë · mbjellja dhe transplantimi shpesh bëhen 1–2 javë më vonë; mbrojtja nga ngricat ka më shumë rëndësi.',
  ml_synced: 'Profili i vendndodhjes është i përbashkët për konfigurimin e udhëhequr dhe atë manual.',
  country_SI: 'Sllovenia',
  country_HR: 'Kroacia',
  country_BA: 'Bosnja dhe Hercegovina',
  country_RS: 'Serbia',
  country_XK: 'Kosova',
  country_AL: 'Shqipëria',
  country_AT: 'Austria',
  country_IT: 'Italia',
  country_DE: 'Gjermania',
  country_OTHER: 'Shtet tjetër / plotësim me dorë',
};

export const MESSAGES = Object.freeze({
  si: Object.freeze(si), en: Object.freeze(en), mat: Object.freeze(mat), sq: Object.freeze(sq),
});

/** Language whose table is used: the given one when there is a table for it, else Slovenian. */
export function locationLang(lang = currentLang()) {
  return typeof lang === 'string' && Object.prototype.hasOwnProperty.call(MESSAGES, lang) ? lang : 'si';
}

/**
 * Text of a key: current (or given) language, then Slovenian, then the key itself.
 * Every {name} with a value in `values` is replaced by that value; a name without a value
 * becomes empty text.
 */
export function locationText(key, lang = currentLang(), values) {
  const k = typeof key === 'string' ? key : String(key);
  const table = MESSAGES[locationLang(lang)];
  let text = Object.prototype.hasOwnProperty.call(table, k) ? table[k]
    : Object.prototype.hasOwnProperty.call(MESSAGES.si, k) ? MESSAGES.si[k] : k;
  if (values && typeof values === 'object') {
    text = text.replace(/\{(\w+)\}/g, (_, name) => (values[name] == null ? '' : String(values[name])));
  }
  return text;
}

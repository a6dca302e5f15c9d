// Texts of the crop-selection card, in the four interface languages.

import { currentLang } from '../core/lang.js';

export const CATALOGUE_MESSAGES = Object.freeze({
  si: Object.freeze({
    cardTitle: '3 · Izbira rastlin',
    searchPlaceholder: '🔍 Iskanje…',
    suggest: '✨ Predlagaj začetni set',
    hint: 'Kljukica = vključi rastlino. Številka = koliko sadik želiš (0 = samodejno zapolni prostor).',
  }),
  en: Object.freeze({
    cardTitle: '3 · Choose plants',
    searchPlaceholder: '🔍 Search…',
    suggest: '✨ Suggest a starter set',
    hint: 'Tick = include the plant. Number = how many seedlings you want (0 = auto-fill the space).',
  }),
  mat: Object.freeze({
    cardTitle: '3 · Odabir biljaka',
    searchPlaceholder: '🔍 Pretraga…',
    suggest: '✨ Predloži početni izbor',
    hint: 'Kvačica = uključi biljku. Broj = koliko sadnica želiš (0 = automatski popuni prostor).',
  }),
  sq: Object.freeze({
    cardTitle: '3 · Zgjidh bimët',
    searchPlaceholder: '🔍 Kërko…',
    suggest: '✨ Sugjero një grup fillestar',
    hint: 'Shenja = përfshin bimën. Numri = sa fidanë dëshiron (0 = hapësira mbushet automatikisht).',
  }),
});

/** A message of this feature: the language's text, else Slovenian, else the key. */
export function catalogueMsg(key, lang = currentLang()) {
  const own = CATALOGUE_MESSAGES[lang];
  if (own && Object.hasOwn(own, key)) return own[key];
  if (Object.hasOwn(CATALOGUE_MESSAGES.si, key)) return CATALOGUE_MESSAGES.si[key];
  return key;
}

/** The hint line under the crop list. */
export function cropHint(lang = currentLang()) {
  return catalogueMsg('hint', lang);
}

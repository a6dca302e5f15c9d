// Location and climate data: climate zones, Slovenian regions, the postal table,
// the countries and climate profiles of the location profile, and the storage
// keys and document fields this subsystem reads and writes.
// Pure data: no DOM, no storage, safe to import from Node.

/** Climate zone key → month offset (−1 a month earlier, +1 a month later). */
export const ZONES = Object.freeze({ cont: 0, coast: -1, mount: 1 });

/** Zone keys in the order the selector lists them. */
export const ZONE_KEYS = Object.freeze(['cont', 'coast', 'mount']);

/**
 * Slovenian regions keyed by the first digit of the postal code.
 * Texts are Slovenian only (regions are shown only in the Slovenian interface).
 * Record: { name, off, lastFrost, firstFrost, warm }.
 */
export const REGIONS = Object.freeze({
  1: Object.freeze({ name: 'Osrednjeslovenska (Ljubljana)', off: 0, lastFrost: 'sredina maja (~15.5.)', firstFrost: 'sredina oktobra (~15.10.)', warm: 'po 15. maju' }),
  2: Object.freeze({ name: 'Podravska/Štajerska (Maribor)', off: 0, lastFrost: '~10. maj', firstFrost: '~20. oktober', warm: 'po 10. maju' }),
  3: Object.freeze({ name: 'Savinjska (Celje)', off: 0, lastFrost: '~12. maj', firstFrost: '~18. oktober', warm: 'po 12. maju' }),
  4: Object.freeze({ name: 'Gorenjska — alpsko (Kranj)', off: 1, lastFrost: 'konec maja (~25.5.)', firstFrost: 'začetek oktobra (~5.10.)', warm: 'po 25. maju' }),
  5: Object.freeze({ name: 'Goriška — submediteransko', off: -1, lastFrost: 'konec marca (~31.3.)', firstFrost: 'sredina novembra (~15.11.)', warm: 'po 1. aprilu' }),
  6: Object.freeze({ name: 'Obalno-kraška (Koper)', off: -1, lastFrost: 'začetek aprila (~5.4.)', firstFrost: 'sredina novembra (~15.11.)', warm: 'po 5. aprilu' }),
  8: Object.freeze({ name: 'JV Slovenija/Posavje (N. mesto)', off: 0, lastFrost: '~13. maj', firstFrost: '~15. oktober', warm: 'po 13. maju' }),
  9: Object.freeze({ name: 'Pomurska — celinsko (M. Sobota)', off: 0, lastFrost: '~15. maj', firstFrost: '~10. oktober', warm: 'po 15. maju' }),
});

/** Region codes in selector order. There is no region "0" or "7". */
export const REGION_CODES = Object.freeze(['1', '2', '3', '4', '5', '6', '8', '9']);

/** Region of a fresh start (postal field preset to DEFAULT_POSTAL). */
export const DEFAULT_REGION = '1';
export const DEFAULT_ZONE = 'cont';
export const DEFAULT_POSTAL = '1000';

/** Slovenian postal codes with their towns, in suggestion order. */
export const POSTAL_TABLE = Object.freeze([
  ['1000', 'Ljubljana'], ['1230', 'Domžale'], ['1260', 'Ljubljana-Polje'], ['1290', 'Grosuplje'],
  ['2000', 'Maribor'], ['2204', 'Miklavž na Dravskem polju'], ['2250', 'Ptuj'], ['2280', 'Markovci'],
  ['3000', 'Celje'], ['3220', 'Štore'], ['3230', 'Šentjur'], ['3240', 'Šmarje pri Jelšah'],
  ['3250', 'Rogaška Slatina'], ['3310', 'Žalec'], ['3320', 'Velenje'],
  ['4000', 'Kranj'], ['4201', 'Zgornje Bitnje'], ['4220', 'Škofja Loka'], ['4240', 'Radovljica'],
  ['4260', 'Bled'], ['4270', 'Jesenice'],
  ['5000', 'Nova Gorica'], ['5210', 'Deskle'], ['5220', 'Tolmin'], ['5230', 'Bovec'], ['5270', 'Ajdovščina'],
  ['6000', 'Koper'], ['6210', 'Sežana'], ['6230', 'Postojna'], ['6240', 'Kozina'], ['6250', 'Ilirska Bistrica'],
  ['6310', 'Izola'], ['6320', 'Portorož'], ['6330', 'Piran'],
  ['8000', 'Novo mesto'], ['8250', 'Brežice'], ['8270', 'Krško'], ['8330', 'Metlika'], ['8340', 'Črnomelj'],
  ['9000', 'Murska Sobota'], ['9220', 'Lendava'], ['9231', 'Beltinci'], ['9240', 'Ljutomer'], ['9250', 'Gornja Radgona'],
].map(([code, town]) => Object.freeze({ code, town })));

/** Countries of the location profile, in selector order ("OTHER" = manual entry). */
export const COUNTRIES = Object.freeze(['SI', 'HR', 'BA', 'RS', 'XK', 'AL', 'AT', 'IT', 'DE', 'OTHER']);
export const DEFAULT_COUNTRY = 'SI';

/** Climate profiles of the location profile, in selector order. */
export const CLIMATE_PROFILES = Object.freeze(['cont', 'coast', 'mountain']);

/** Storage key of the guided location profile (shared with the guided setup). */
export const GUIDED_PROFILE_KEY = 'brinel_guided_setup_profile_v172';
/** Guided draft keys whose `location` the manual location editor keeps in step. */
export const GUIDED_DRAFT_KEY = 'brinel_guided_setup_draft_v172';
export const GUIDED_DRAFT_KEY_OLD = 'brinel_guided_setup_draft_v171';
export const GUIDED_DRAFT_KEYS = Object.freeze([GUIDED_DRAFT_KEY, GUIDED_DRAFT_KEY_OLD]);

/** Plan document fields owned by the location card. */
export const DOC_FIELDS = Object.freeze(['postal', 'region', 'regionState']);

// The location model: region selection, applied location, month shift and the manual
// location editor, as pure transitions over one plain record. No DOM, no storage.
//
// Location model record (every transition returns a new record, never mutates):
//   {
//     lang:            'si' | 'en' | 'mat' | 'sq'    interface language the model was filled for
//     postal:          string                        text of the card's postal field
//     regionSelection: { si: region code, generic: zone key }
//                                                    remembered Slovenian region and remembered
//                                                    generic zone, kept apart across languages
//     selected:        string                        value the region selector shows ('' = none)
//     currentRegion:   { off: -1 | 0 | 1, name: string, warm: string }
//                                                    the applied location
//     applied:         { kind: 'region', code } | { kind: 'zone', key }
//                                                    what currentRegion was taken from
//     manual:          null | { country, postal, locality, climate, status: '' | 'synced' }
//                                                    the manual location editor while it is open
//                                                    (postal and locality are the field texts)
//   }
//
// `reduceLocation(model, action)` is the one entry point for user actions; it returns
// { model, effects } and leaves storage, saving and redrawing to the caller (see below).

import { SUPPORTED_UI_LANGUAGES, currentLang } from '../core/lang.js';
import {
  ZONES, ZONE_KEYS, REGIONS, REGION_CODES, DEFAULT_REGION, DEFAULT_ZONE, DEFAULT_POSTAL,
  COUNTRIES, DEFAULT_COUNTRY, POSTAL_TABLE,
} from './data.js';
import {
  asText, isRegionCode, isZoneKey, isClimateProfile, genericZoneForRegion, regionForPostal,
  parsePostalCode, localityFromPostalText, townForPostalCode, inferClimate, climateToZone,
  zoneToClimate, regionForProfile, parseGuidedProfile, normalizeGuidedProfile,
} from './profile.js';
import { locationText } from './messages.js';

export {
  isRegionCode, isZoneKey, genericZoneForRegion, regionForPostal, parsePostalCode,
  localityFromPostalText, inferClimate, climateToZone, zoneToClimate, regionForProfile,
};

function uiLang(lang) {
  return SUPPORTED_UI_LANGUAGES.includes(lang) ? lang : 'si';
}

function isModel(model) {
  return !!model && typeof model === 'object' && !!model.regionSelection && typeof model.regionSelection === 'object';
}

// ---------------------------------------------------------------------------------------------
// Months

/** A month (1…12) moved by a month offset, wrapped into 1…12. Returns null for a value that is
 *  not a whole month number; an unusable offset counts as 0. */
export function shiftMonth(month, off) {
  const m = typeof month === 'string' && month.trim() !== '' ? Number(month) : month;
  if (typeof m !== 'number' || !Number.isInteger(m)) return null;
  const o = typeof off === 'number' && Number.isFinite(off) ? Math.trunc(off) : 0;
  return ((((m - 1 + o) % 12) + 12) % 12) + 1;
}

// ---------------------------------------------------------------------------------------------
// Region selection

export function defaultRegionSelection() {
  return { si: DEFAULT_REGION, generic: DEFAULT_ZONE };
}

/** Region selection restored from a plan document's `regionState` and, for entries that are
 *  missing or unusable there, its `region` field. */
export function normalizeRegionSelection(regionState, region) {
  const st = regionState && typeof regionState === 'object' ? regionState : {};
  const si = isRegionCode(st.si) ? st.si : isRegionCode(region) ? region : DEFAULT_REGION;
  const generic = isZoneKey(st.generic) ? st.generic : isZoneKey(region) ? region : genericZoneForRegion(si);
  return { si, generic };
}

/**
 * Repair of the location's plan-document fields (registered as their normalisers):
 * postal code text of at most 4 characters (null: the control keeps its value), the
 * region selector's value, and the remembered region and zone.
 */
export const LOCATION_NORMALIZERS = Object.freeze({
  postal: (v) => (typeof v === 'string' && v.trim() && v.trim().length <= 4 ? v.trim() : null),
  region: (v) => (typeof v === 'string' && v.length <= 16 ? v : ''),
  regionState: (v, raw) => normalizeRegionSelection(v, raw?.region),
});

/** Options of the region selector: Slovenian regions in Slovenian, else the three zones. */
export function regionOptions(lang = currentLang()) {
  const l = uiLang(lang);
  if (l === 'si') return REGION_CODES.map((code) => ({ value: code, label: REGIONS[code].name }));
  return ZONE_KEYS.map((key) => ({ value: key, label: locationText(`zone_${key}`, l) }));
}

/** `currentRegion` of a Slovenian region code (unknown codes give region "1"). */
export function regionRecord(code) {
  const r = REGIONS[isRegionCode(code) ? code : DEFAULT_REGION];
  return { off: r.off, name: r.name, warm: r.warm };
}

/** `currentRegion` of a climate zone in a language (unknown keys give `cont`). */
export function zoneRecord(key, lang = currentLang()) {
  const k = isZoneKey(key) ? key : DEFAULT_ZONE;
  return { off: ZONES[k], name: locationText(`zone_${k}`, lang), warm: locationText(`warm_${k}`, lang) };
}

/**
 * Rebuilds the selector for the model's language. Slovenian: the remembered region when it is
 * a known code, else the selector's previous value when that is one, else "1"; other languages:
 * the remembered zone, else the previous value when it is a zone key, else the zone of the
 * remembered region. The result is remembered for that mode.
 */
export function fillRegionSelect(model) {
  if (!isModel(model)) return createLocationModel();
  const sel = model.regionSelection;
  if (uiLang(model.lang) === 'si') {
    const value = isRegionCode(sel.si) ? sel.si : isRegionCode(model.selected) ? model.selected : DEFAULT_REGION;
    return { ...model, selected: value, regionSelection: { ...sel, si: value } };
  }
  const value = isZoneKey(sel.generic) ? sel.generic
    : isZoneKey(model.selected) ? model.selected : genericZoneForRegion(sel.si);
  return { ...model, selected: value, regionSelection: { ...sel, generic: value } };
}

/**
 * Applies a selector value. In Slovenian a region code applies that region and is remembered
 * as the Slovenian region; anything else applies a zone (an unknown value gives `cont`) and is
 * remembered as the generic zone. Applying never overwrites the other mode's choice, so a
 * language switch brings back what was chosen in that mode. The selector value itself is not
 * changed here.
 */
export function applyRegion(model, value) {
  if (!isModel(model)) return createLocationModel();
  const lang = uiLang(model.lang);
  const sel = model.regionSelection;
  if (lang === 'si' && isRegionCode(value)) {
    return {
      ...model,
      regionSelection: { ...sel, si: value },
      currentRegion: regionRecord(value),
      applied: { kind: 'region', code: value },
    };
  }
  const key = isZoneKey(value) ? value : DEFAULT_ZONE;
  return {
    ...model,
    regionSelection: { ...sel, generic: key },
    currentRegion: zoneRecord(key, lang),
    applied: { kind: 'zone', key },
  };
}

/**
 * A new model for a fresh start: postal field "1000", region "1", zone `cont` (or the given
 * values), filled and applied for the language.
 */
export function createLocationModel({ lang = currentLang(), postal = DEFAULT_POSTAL, regionSelection } = {}) {
  const base = {
    lang: uiLang(lang),
    postal: asText(postal),
    regionSelection: regionSelection && typeof regionSelection === 'object'
      ? normalizeRegionSelection(regionSelection) : defaultRegionSelection(),
    selected: '',
    currentRegion: regionRecord(DEFAULT_REGION),
    applied: { kind: 'region', code: DEFAULT_REGION },
    manual: null,
  };
  const filled = fillRegionSelect(base);
  return applyRegion(filled, filled.selected);
}

/**
 * The model after loading a plan document: `regionState` (falling back to `region`) gives the
 * selection; a non-empty `postal` replaces the field text, otherwise the field keeps the
 * previous model's text ("1000" without one). Filled and applied, nothing is written.
 */
export function restoreLocationModel(doc, { lang = currentLang(), previous = null } = {}) {
  const d = doc && typeof doc === 'object' ? doc : {};
  const prev = isModel(previous) ? previous : null;
  const docPostal = asText(d.postal);
  const base = {
    lang: uiLang(lang),
    postal: docPostal !== '' ? docPostal : prev ? prev.postal : DEFAULT_POSTAL,
    regionSelection: normalizeRegionSelection(d.regionState, d.region),
    selected: prev ? prev.selected : '',
    currentRegion: regionRecord(DEFAULT_REGION),
    applied: { kind: 'region', code: DEFAULT_REGION },
    manual: prev ? prev.manual : null,
  };
  const filled = fillRegionSelect(base);
  return applyRegion(filled, filled.selected);
}

/** The plan document fields of the location card. */
export function gatherLocation(model) {
  const m = isModel(model) ? model : createLocationModel();
  return {
    postal: m.postal,
    region: m.selected,
    regionState: { si: m.regionSelection.si, generic: m.regionSelection.generic },
  };
}

/** Language application: the selector is rebuilt for the language and its value applied. */
export function setLocationLang(model, lang) {
  const m = isModel(model) ? model : createLocationModel({ lang });
  const filled = fillRegionSelect({ ...m, lang: uiLang(lang) });
  return applyRegion(filled, filled.selected);
}

/**
 * Input in the card's postal field. When the first character of the trimmed text is a region
 * code, that region and its zone are remembered, selected and applied; other text only updates
 * the field text.
 */
export function onPostal(model, text) {
  const m = isModel(model) ? model : createLocationModel();
  const next = { ...m, postal: asText(text) };
  const code = regionForPostal(text);
  if (!code) return next;
  const zone = genericZoneForRegion(code);
  const chosen = { ...next, regionSelection: { si: code, generic: zone } };
  // The field is only shown in Slovenian; elsewhere the selector can only show the zone.
  const value = uiLang(m.lang) === 'si' ? code : zone;
  return applyRegion({ ...chosen, selected: value }, value);
}

/**
 * A choice in the region selector. In Slovenian a region code is remembered with its zone and
 * the postal field becomes the code followed by "000"; a zone key is remembered as the
 * generic zone. Then the value is applied.
 */
export function onRegionSelect(model, value) {
  const m = isModel(model) ? model : createLocationModel();
  const v = asText(value);
  let next = m;
  if (uiLang(m.lang) === 'si' && isRegionCode(v)) {
    next = { ...m, regionSelection: { si: v, generic: genericZoneForRegion(v) }, postal: `${v}000` };
  } else if (isZoneKey(v)) {
    next = { ...m, regionSelection: { ...m.regionSelection, generic: v } };
  }
  const shown = regionOptions(m.lang).some((o) => o.value === v) ? v : '';
  return applyRegion({ ...next, selected: shown }, v);
}

/**
 * What the information box shows:
 *   { kind: 'region', name, lastFrost, firstFrost, warm }  a Slovenian region
 *   { kind: 'zone', key, name, warm }                      a climate zone (with the warning)
 */
export function regionInfo(model) {
  const m = isModel(model) ? model : createLocationModel();
  const a = m.applied || {};
  if (a.kind === 'region' && isRegionCode(a.code)) {
    const r = REGIONS[a.code];
    return { kind: 'region', name: r.name, lastFrost: r.lastFrost, firstFrost: r.firstFrost, warm: r.warm };
  }
  const key = isZoneKey(a.key) ? a.key : DEFAULT_ZONE;
  return { kind: 'zone', key, name: m.currentRegion.name, warm: m.currentRegion.warm };
}

// ---------------------------------------------------------------------------------------------
// Manual location editor

function nonBlank(value) {
  return typeof value === 'string' && value.trim() !== '';
}

/**
 * Initial editor values: the stored profile (stored JSON text or parsed value); a missing
 * country is "SI"; a missing postal code comes from the card's postal field; a missing town
 * from the text after a dash in the postal text, else (Slovenia) from the postal table; a
 * missing or invalid climate from the remembered generic zone.
 */
export function initialManualLocation(storedProfile, model) {
  const m = isModel(model) ? model : createLocationModel();
  const p = parseGuidedProfile(storedProfile) || {};
  const country = p.country || DEFAULT_COUNTRY;
  const postal = nonBlank(p.postal) ? p.postal : m.postal;
  const locality = nonBlank(p.locality) ? p.locality : localityFromPostalText(postal, country);
  const climate = isClimateProfile(p.climate) ? p.climate : zoneToClimate(m.regionSelection.generic);
  return { country, postal, locality, climate, status: '' };
}

/** Message key of the climate summary line. */
export function climateSummaryKey(climate) {
  return `ml_sum_${isClimateProfile(climate) ? climate : 'cont'}`;
}

/** Value the country selector shows: a stored country outside the list shows "OTHER". */
export function countryOptionValue(country) {
  return COUNTRIES.includes(country) ? country : 'OTHER';
}

/** Suggestions of the editor's postal field ("1000 — Ljubljana"); Slovenia only. */
export function postalSuggestions(country) {
  if (country !== 'SI') return [];
  return POSTAL_TABLE.map((e) => `${e.code} — ${e.town}`);
}

/** Suggestions of the editor's town field; Slovenia only. */
export function localitySuggestions(country) {
  if (country !== 'SI') return [];
  return [...new Set(POSTAL_TABLE.map((e) => e.town))];
}

/** Typing in the editor's postal field. For Slovenia an empty town is filled from the table
 *  and the climate follows the code; nothing is stored. */
export function manualPostalInput(manual, text) {
  if (!manual || typeof manual !== 'object') return manual;
  const next = { ...manual, postal: asText(text) };
  if (next.country !== 'SI') return next;
  if (!nonBlank(next.locality)) next.locality = townForPostalCode(parsePostalCode(text));
  next.climate = inferClimate('SI', text);
  return next;
}

/**
 * A committed editor change: field 'postal' | 'locality' | 'climate' | 'country' with the
 * control's value. `left` marks a commit caused by leaving a field (no status message).
 * Returns { manual, profile }: the editor values after the commit and the profile to store.
 */
export function commitManualLocation(manual, field, value, { left = false } = {}) {
  const cur = manual && typeof manual === 'object' ? manual : {
    country: DEFAULT_COUNTRY, postal: '', locality: '', climate: 'cont', status: '',
  };
  const next = { ...cur };
  const text = asText(value);
  if (field === 'postal') {
    next.postal = parsePostalCode(text);
    next.locality = localityFromPostalText(text, next.country) || asText(next.locality).trim();
  } else if (field === 'locality') {
    next.locality = text.trim();
  } else if (field === 'climate') {
    if (isClimateProfile(text)) next.climate = text;
  } else if (field === 'country') {
    next.country = countryOptionValue(text);
    if (next.country === 'SI') next.climate = inferClimate('SI', next.postal);
  }
  const profile = normalizeGuidedProfile({
    country: next.country,
    postal: parsePostalCode(next.postal),
    locality: asText(next.locality),
    climate: isClimateProfile(next.climate) ? next.climate : 'cont',
  });
  next.postal = profile.postal;
  next.locality = profile.locality;
  next.climate = profile.climate;
  next.country = profile.country;
  if (!left) next.status = 'synced';
  return { manual: next, profile };
}

/**
 * The planner after a stored profile: the card's postal field takes the code, the generic zone
 * the profile's climate; for Slovenia the Slovenian region follows the profile. The selector is
 * rebuilt; it shows the Slovenian region when the interface is Slovenian and the country is
 * Slovenia, else the zone (which a Slovenian selector cannot show: it then shows no region);
 * the zone is applied when no region can be shown.
 */
export function syncPlannerFromProfile(model, profile) {
  const m = isModel(model) ? model : createLocationModel();
  const p = normalizeGuidedProfile(profile);
  const zone = climateToZone(p.climate);
  const sel = { ...m.regionSelection, generic: zone };
  if (p.country === 'SI') sel.si = regionForProfile(p);
  const filled = fillRegionSelect({ ...m, postal: p.postal, regionSelection: sel });
  const wantRegion = uiLang(filled.lang) === 'si' && p.country === 'SI';
  const target = wantRegion ? filled.regionSelection.si : filled.regionSelection.generic;
  const shown = regionOptions(filled.lang).some((o) => o.value === target) ? target : '';
  return applyRegion({ ...filled, selected: shown }, shown || zone);
}

// ---------------------------------------------------------------------------------------------
// Actions

/**
 * Effects a caller carries out after an action:
 *   apply            the applied location may have changed: redraw the output tabs when a plan
 *                    exists and save the plan document (unless updates are suppressed)
 *   storeProfile     profile record to write under GUIDED_PROFILE_KEY and into the `location`
 *                    of each stored guided draft (withDraftLocation); write failures are
 *                    ignored, the planner is already synchronised in the returned model
 *   touchManualDraft mark the manual configuration draft as touched
 *   save             only the stored fields changed (no new location): store them
 */
export const NO_EFFECTS = Object.freeze({ apply: false, save: false, storeProfile: null, touchManualDraft: false });

/**
 * Actions (what the view reports):
 *   { type: 'postalInput', text }            input in the card's postal field
 *   { type: 'regionSelect', value }          region selector changed
 *   { type: 'guidedProfile', profile }       a created garden's location profile
 *   { type: 'language', lang }               language applied
 *   { type: 'manualOpen', profile }          manual editor opened with the stored profile
 *   { type: 'manualClose' }
 *   { type: 'manualPostalInput', text }      typing in the editor's postal field
 *   { type: 'manualLocalityInput', text }    typing in the editor's town field
 *   { type: 'manualCommit', field, value, left }
 *                                            field 'postal' | 'locality' | 'climate' | 'country'
 * Returns { model, effects }. Unknown actions leave the model as it is.
 */
export function reduceLocation(model, action) {
  const m = isModel(model) ? model : createLocationModel();
  const a = action && typeof action === 'object' ? action : {};
  switch (a.type) {
    case 'postalInput': {
      const next = onPostal(m, a.text);
      const apply = next.applied !== m.applied;
      // a code that names no region is still the user's text: it is stored on its own
      return { model: next, effects: { ...NO_EFFECTS, apply, save: !apply && next.postal !== m.postal } };
    }
    case 'regionSelect':
      return { model: onRegionSelect(m, a.value), effects: { ...NO_EFFECTS, apply: true } };
    case 'guidedProfile':
      // a garden created from a location profile: the planner follows it, the profile is stored
      return { model: syncPlannerFromProfile(m, a.profile), effects: { ...NO_EFFECTS, apply: true, storeProfile: normalizeGuidedProfile(a.profile) } };
    case 'language':
      return { model: setLocationLang(m, a.lang), effects: { ...NO_EFFECTS, apply: true } };
    case 'manualOpen':
      return { model: { ...m, manual: initialManualLocation(a.profile, m) }, effects: NO_EFFECTS };
    case 'manualClose':
      return { model: { ...m, manual: null }, effects: NO_EFFECTS };
    case 'manualPostalInput':
      if (!m.manual) return { model: m, effects: NO_EFFECTS };
      return { model: { ...m, manual: manualPostalInput(m.manual, a.text) }, effects: NO_EFFECTS };
    case 'manualLocalityInput':
      if (!m.manual) return { model: m, effects: NO_EFFECTS };
      return { model: { ...m, manual: { ...m.manual, locality: asText(a.text) } }, effects: NO_EFFECTS };
    case 'manualCommit': {
      if (!m.manual) return { model: m, effects: NO_EFFECTS };
      const { manual, profile } = commitManualLocation(m.manual, a.field, a.value, { left: !!a.left });
      let synced;
      try {
        synced = syncPlannerFromProfile(m, profile);
      } catch (err) {
        console.error('location: synchronising the planner from the manual location failed', err);
        return { model: { ...m, manual }, effects: { ...NO_EFFECTS, storeProfile: profile } };
      }
      return {
        model: { ...synced, manual },
        effects: { apply: true, storeProfile: profile, touchManualDraft: true },
      };
    }
    default:
      return { model: m, effects: NO_EFFECTS };
  }
}

// Postal codes, towns, climate inference and the guided location profile record.
// Pure: no DOM, no storage. Every function accepts any value and never throws.
//
// Guided location profile (stored under GUIDED_PROFILE_KEY as JSON):
//   { country: "SI" | "HR" | … | "OTHER", postal: string, locality: string,
//     climate: "cont" | "coast" | "mountain" }
// The same record is the `location` of a guided draft.

import {
  REGIONS, ZONES, POSTAL_TABLE, COUNTRIES, CLIMATE_PROFILES, DEFAULT_COUNTRY, DEFAULT_REGION,
} from './data.js';
import { parseJSONText } from '../core/helpers.js';

const TOWN_BY_CODE = new Map(POSTAL_TABLE.map((e) => [e.code, e.town]));

/** Text of a value that may come from a field, a stored record or anywhere: strings as they
 *  are, finite numbers as digits, anything else as empty text. */
export function asText(value) {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

export function isRegionCode(value) {
  return typeof value === 'string' && Object.prototype.hasOwnProperty.call(REGIONS, value);
}

export function isZoneKey(value) {
  return typeof value === 'string' && Object.prototype.hasOwnProperty.call(ZONES, value);
}

export function isClimateProfile(value) {
  return typeof value === 'string' && CLIMATE_PROFILES.includes(value);
}

export function isCountry(value) {
  return typeof value === 'string' && COUNTRIES.includes(value);
}

/** Zone that a Slovenian region belongs to: earlier → coast, later → mount, else cont.
 *  An unknown code gives cont. */
export function genericZoneForRegion(code) {
  if (!isRegionCode(code)) return 'cont';
  const off = REGIONS[code].off;
  if (off < 0) return 'coast';
  if (off > 0) return 'mount';
  return 'cont';
}

/** Region selected by text typed into the card's postal field: the first character of the
 *  trimmed text when it is a region code, else null (the selection stays as it is). */
export function regionForPostal(text) {
  const first = asText(text).trim().charAt(0);
  return isRegionCode(first) ? first : null;
}

/** Postal code inside a free text: the first standalone group of 4 to 6 digits, else the
 *  trimmed text. "4260 — Bled" → "4260"; "SI-1000" → "1000". */
export function parsePostalCode(text) {
  const s = asText(text);
  const m = /(?<!\d)(\d{4,6})(?!\d)/.exec(s);
  return m ? m[1] : s.trim();
}

/** Town of a Slovenian postal code from the postal table, else ''. */
export function townForPostalCode(code) {
  return TOWN_BY_CODE.get(asText(code).trim()) || '';
}

/** Town named by a postal text: the trimmed text after the first dash or em dash; else, for
 *  Slovenia, the table's town of the code; else ''. The table is Slovenian, so for any other
 *  country a code is never turned into a town. */
export function localityFromPostalText(text, country = DEFAULT_COUNTRY) {
  const s = asText(text);
  const at = s.search(/[-—]/);
  if (at >= 0) {
    const after = s.slice(at + 1).trim();
    if (after) return after;
  }
  return country === 'SI' ? townForPostalCode(parsePostalCode(s)) : '';
}

/** Climate profile inferred from country and postal text: for Slovenia the first digit of the
 *  code decides ("5"/"6" → coast, "4" → mountain, anything else → cont); elsewhere cont. */
export function inferClimate(country, postal) {
  if (country !== 'SI') return 'cont';
  const first = parsePostalCode(postal).charAt(0);
  if (first === '5' || first === '6') return 'coast';
  if (first === '4') return 'mountain';
  return 'cont';
}

/** Zone key of a climate profile ("mountain" → "mount"); anything unknown → "cont". */
export function climateToZone(climate) {
  if (climate === 'mountain') return 'mount';
  if (climate === 'coast') return 'coast';
  return 'cont';
}

/** Climate profile of a zone key ("mount" → "mountain"); anything unknown → "cont". */
export function zoneToClimate(zone) {
  if (zone === 'mount') return 'mountain';
  if (zone === 'coast') return 'coast';
  return 'cont';
}

/** Slovenian region a Slovenian profile stands for: coastal → "5" when the code starts with
 *  "5", else "6"; mountain → "4"; otherwise the code's first character ("1" without a code).
 *  The result may be no known region (e.g. "7"); filling the selector then falls back. */
export function regionForProfile(profile) {
  const p = profile && typeof profile === 'object' ? profile : {};
  const code = parsePostalCode(p.postal);
  if (p.climate === 'coast') return code.charAt(0) === '5' ? '5' : '6';
  if (p.climate === 'mountain') return '4';
  return code.charAt(0) || DEFAULT_REGION;
}

/**
 * Reads a stored profile. Accepts the stored JSON text or an already parsed value.
 * Returns null when nothing usable is there, else an object holding only the fields that are
 * usable: `country` (non-empty text), `postal` and `locality` (text), `climate` (one of the
 * three profiles). Missing fields are filled by whoever uses the record.
 */
export function parseGuidedProfile(stored) {
  let value = stored;
  if (typeof value === 'string') {
    try { value = parseJSONText(value); } catch { return null; }
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const out = {};
  if (typeof value.country === 'string' && value.country.trim()) out.country = value.country.trim();
  if (typeof value.postal === 'string') out.postal = value.postal;
  if (typeof value.locality === 'string') out.locality = value.locality;
  if (isClimateProfile(value.climate)) out.climate = value.climate;
  return out;
}

/** A complete profile record from any value (missing country "SI", climate "cont"). */
export function normalizeGuidedProfile(value) {
  const p = parseGuidedProfile(value) || {};
  return {
    country: p.country || DEFAULT_COUNTRY,
    postal: (p.postal || '').trim(),
    locality: (p.locality || '').trim(),
    climate: p.climate || 'cont',
  };
}

/** JSON text stored under GUIDED_PROFILE_KEY. */
export function serializeGuidedProfile(profile) {
  return JSON.stringify(normalizeGuidedProfile(profile));
}

/**
 * A guided draft with its `location` replaced by the profile and a fresh `updatedAt`
 * (milliseconds). Returns null when the draft is not an object (nothing to update), so a
 * missing draft key is never created.
 */
export function withDraftLocation(draft, profile, now = Date.now()) {
  if (!draft || typeof draft !== 'object' || Array.isArray(draft)) return null;
  return { ...draft, location: normalizeGuidedProfile(profile), updatedAt: Number.isFinite(now) ? now : Date.now() };
}

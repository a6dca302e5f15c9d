// Spacing of crops: the start-up spacing update of the built-in crops, the
// limits of a spacing value, recommendations and the normalising of stored
// overrides. Pure functions over plain records; catalogue.js applies them.

export const MIN_CM = 1;
export const MAX_CM = 500;
export const FALLBACK_SP = 25;

// The recommended distances of the built-in crops (cm), written into the
// records at start-up. Lettuce (solata) keeps its own 25 × 25 and is not listed.
export const SPACING_UPDATE = Object.freeze(Object.fromEntries(Object.entries({
  paradiznik: [45, 80], paprika: [35, 55], kumare: [35, 90], bucke: [90, 135],
  korenje: [4, 22], redkvica: [4, 18], cebula: [9, 28], cesen: [10, 25], por: [12, 35],
  krompir: [35, 70], fizol: [9, 45], grah: [4, 45], zelje: [45, 65], brokoli: [40, 55],
  cvetaca: [45, 65], rdecapesa: [10, 28], spinaca: [7, 22], blitva: [35, 45],
  cikorija: [25, 30], bazilika: [25, 32], petersilj: [4, 22], drobnjak: [15, 20],
  kopr: [7, 22], rukola: [10, 20], jagode: [30, 40], buca: [125, 175], zelena: [30, 40],
  zametnica: [20, 25], ognjic: [20, 25], kapucinka: [25, 30], soncnica: [40, 50], sivka: [40, 50],
}).map(([id, [sp, rows]]) => [id, Object.freeze({ sp, rows })])));

// A whole number of centimetres within MIN_CM … MAX_CM after rounding, else null.
// Numeric text ("12.4") counts as a number; blank text, null, booleans do not.
export function validCm(value) {
  let v = value;
  if (typeof v === 'string') {
    if (v.trim() === '') return null;
    v = Number(v);
  }
  if (typeof v !== 'number' || !Number.isFinite(v)) return null;
  const r = Math.round(v);
  return r >= MIN_CM && r <= MAX_CM ? r : null;
}

// The recommendation taken from a crop record: sp rounded when valid, else 25;
// rows likewise, else that sp.
export function recommendationOf(crop) {
  const sp = validCm(crop?.sp) ?? FALLBACK_SP;
  const rows = validCm(crop?.rows) ?? sp;
  return { sp, rows };
}

// A stored {sp, rows} pair when both values are valid, else null.
export function validPair(pair) {
  if (!pair || typeof pair !== 'object') return null;
  const sp = validCm(pair.sp);
  const rows = validCm(pair.rows);
  return sp === null || rows === null ? null : { sp, rows };
}

export const samePair = (a, b) => a.sp === b.sp && a.rows === b.rows;

// Plants per m² at the given spacing: max(1, round(10000 / max(1, sp × rows))).
export function density(sp, rows) {
  return Math.max(1, Math.round(10000 / Math.max(1, Number(sp) * Number(rows) || 0)));
}

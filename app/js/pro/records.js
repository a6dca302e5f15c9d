// Diagnoses and growth records of the Pro tab (kept in the advanced store's
// `diagnostics` and `growth` lists, newest first) and the advice a diagnosis
// shows. Pure.

import { isPlainObject, isSafeImageDataUrl } from '../core/helpers.js';
import { parseNumber } from '../core/numbers.js';


export const SYMPTOMS = Object.freeze(['yellow', 'spots', 'curl', 'holes', 'wilt', 'mold', 'slow']);
export const SOILS = Object.freeze(['dry', 'moist', 'wet']);
export const PRO_SECTIONS = Object.freeze(['diagnostics', 'growth', 'gardens']);
export const AV_MAX_PHOTO = 900;
export const PHOTO_QUALITY = 0.62;
const MAX_NOTE = 2000;
const MAX_RECORDS = 500;

const trimmed = (v, max = MAX_NOTE) => (typeof v === 'string' ? v.trim().slice(0, max) : '');

export function recordId(prefix, now = Date.now(), random = Math.random) {
  let tail = '';
  for (let i = 0; i < 5; i += 1) tail += Math.floor(random() * 36).toString(36);
  return `${prefix}-${now.toString(36)}-${tail}`;
}

/** A new diagnosis from the form's values. */
export function makeDiagnosis({ cropId, symptom, soil, note, photo, date, id }) {
  return {
    id,
    date,
    cropId: trimmed(cropId, 200),
    symptom: SYMPTOMS.includes(symptom) ? symptom : 'slow',
    soil: SOILS.includes(soil) ? soil : 'moist',
    note: trimmed(note),
    photo: isSafeImageDataUrl(photo) ? photo : '',
  };
}

/** A new growth record: height max(0, value) (unreadable: 0), stage and note trimmed. */
export function makeGrowth({ cropId, bedKey, height, stage, note, photo, date, id }) {
  const h = parseNumber(height);
  return {
    id,
    date,
    cropId: trimmed(cropId, 200),
    bedKey: trimmed(bedKey, 200),
    height: Number.isFinite(h) && h > 0 ? Math.round(h * 10) / 10 : 0,
    stage: trimmed(stage, 200),
    note: trimmed(note),
    photo: isSafeImageDataUrl(photo) ? photo : '',
  };
}

/** The list with `record` in front (at most MAX_RECORDS kept). */
export function withRecord(list, record) {
  return [record, ...(Array.isArray(list) ? list : [])].slice(0, MAX_RECORDS);
}

export function withoutIndex(list, index) {
  const arr = Array.isArray(list) ? list : [];
  if (!Number.isInteger(index) || index < 0 || index >= arr.length) return null;
  return [...arr.slice(0, index), ...arr.slice(index + 1)];
}

/** Stored list entries as shown: records only; a photo only when it is a safe image. */
export function shownRecords(list) {
  return (Array.isArray(list) ? list : []).map((r, index) => ({ r, index })).filter(({ r }) => isPlainObject(r)).map(({ r, index }) => ({
    index,
    id: typeof r.id === 'string' ? r.id : '',
    date: typeof r.date === 'string' ? r.date : '',
    cropId: typeof r.cropId === 'string' ? r.cropId : '',
    symptom: SYMPTOMS.includes(r.symptom) ? r.symptom : 'slow',
    soil: SOILS.includes(r.soil) ? r.soil : 'moist',
    bedKey: typeof r.bedKey === 'string' ? r.bedKey : '',
    height: Number.isFinite(r.height) && r.height > 0 ? r.height : 0,
    stage: typeof r.stage === 'string' ? r.stage : '',
    note: typeof r.note === 'string' ? r.note : '',
    photo: isSafeImageDataUrl(r.photo) ? r.photo : '',
  }));
}

/**
 * The advice of a diagnosis in one language's table: { cause, steps }. Yellow
 * leaves and wilting give the wet-soil cause on wet soil; an unknown symptom
 * reads as slow growth.
 */
export function advice(table, symptom, soil) {
  const entry = table[SYMPTOMS.includes(symptom) ? symptom : 'slow'] || table.slow;
  const cause = soil === 'wet' && entry.wet ? entry.wet : entry.other;
  return { cause, steps: [...entry.steps] };
}

export const proSection = (ui) => (isPlainObject(ui) && PRO_SECTIONS.includes(ui.proSection) ? ui.proSection : 'diagnostics');

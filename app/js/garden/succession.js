// Successive sowing: series from the form, their dates, the reminders they give
// and the crops worth sowing next. Pure.

import { localDateISO, parseLocalDate } from '../core/helpers.js';
import { shiftMonth } from '../location/model.js';
import { parseInterval, parseRuns, cleanDay } from './advanced-model.js';

/** The date `days` calendar days after a local date 'YYYY-MM-DD' ('' for no date). */
export function addDays(iso, days) {
  const d = parseLocalDate(iso);
  if (!d) return '';
  return localDateISO(new Date(d.getFullYear(), d.getMonth(), d.getDate() + days));
}

/**
 * The sowing dates of a series: start + i × interval weeks for i = 0 … runs − 1,
 * counted on the calendar (a clock change moves no date).
 */
export function seriesDates({ start, interval, runs }) {
  const first = parseLocalDate(start);
  if (!first) return [];
  const step = parseInterval(interval) * 7;
  const n = parseRuns(runs);
  const out = [];
  for (let i = 0; i < n; i += 1) {
    out.push(localDateISO(new Date(first.getFullYear(), first.getMonth(), first.getDate() + i * step)));
  }
  return out;
}

/**
 * A new series from the form ({cropId, bedKey, start, interval, runs}) and the bed
 * list: → {ok: true, series} or {ok: false, reason: 'crop' | 'bed'}.
 */
export function makeSeries(form, { beds, today, now = Date.now() }) {
  const cropId = typeof form?.cropId === 'string' ? form.cropId : '';
  if (!cropId) return { ok: false, reason: 'crop' };
  const bed = (Array.isArray(beds) ? beds : []).find((b) => b.key === form?.bedKey);
  if (!bed) return { ok: false, reason: 'bed' };
  return {
    ok: true,
    series: {
      id: `suc-${now.toString(36)}`,
      cropId,
      bedKey: bed.key,
      bedLabel: bed.label,
      start: cleanDay(form.start) || today,
      interval: parseInterval(form.interval),
      runs: parseRuns(form.runs),
    },
  };
}

/** A month list moved by the region's offset. */
const shifted = (months, offset) => (Array.isArray(months) ? months.map((m) => shiftMonth(m, offset)) : []);

/** True when the crop is sown or planted out in `month` (region offset applied). */
export function sownIn(crop, month, offset) {
  return shifted(crop?.start, offset).includes(month) || shifted(crop?.sow, offset).includes(month);
}

/**
 * Up to eight chosen crops (records, in order) sown or planted between this month
 * and min(12, month + 3).
 */
export function nextCandidates(crops, month, offset, limit = 8) {
  const last = Math.min(12, month + 3);
  const out = [];
  for (const c of crops) {
    if (out.length >= limit) break;
    const months = [...shifted(c?.start, offset), ...shifted(c?.sow, offset)];
    if (months.some((m) => m >= month && m <= last)) out.push(c);
  }
  return out;
}

/**
 * The reminders list with one reminder for every date of the series that has no
 * open reminder of the same date and text yet. → {list, added}.
 */
export function withSeriesReminders(reminders, dates, text, { makeId }) {
  const list = [...reminders];
  let added = 0;
  for (const date of dates) {
    if (list.some((r) => !r.done && r.date === date && r.text === text)) continue;
    list.push({ id: makeId(), date, text, done: false, source: 'succession' });
    added += 1;
  }
  return { list, added };
}

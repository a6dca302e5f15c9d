// The Today overview: this month's crop sets, the reminders and sowing dates of
// the next two weeks, and the reminders its buttons add. Pure.

import { parseNumber } from '../core/numbers.js';
import { sownIn, seriesDates, addDays } from './succession.js';
import { shiftMonth } from '../location/model.js';

/** Days ahead the overview looks (today + 14 included). */
export const WINDOW_DAYS = 14;

/** Crops that need a look at their supports. */
export const SUPPORT_CROPS = Object.freeze(['paradiznik', 'kumare', 'grah', 'fizol']);

export const REMINDER_KINDS = Object.freeze(['sow', 'harvest', 'water', 'support']);

/**
 * The crop sets of month M (1 … 12) for the chosen crops (records, in order):
 * {sow, harvest, water, care}, every month list shifted by the region's offset.
 */
export function cropSets(crops, month, offset) {
  const sets = { sow: [], harvest: [], water: [], care: [] };
  for (const c of Array.isArray(crops) ? crops : []) {
    if (!c || typeof c.id !== 'string') continue;
    if (sownIn(c, month, offset)) sets.sow.push(c);
    const harvest = Array.isArray(c.harvest) ? c.harvest.map((m) => shiftMonth(m, offset)) : [];
    if (harvest.includes(month)) sets.harvest.push(c);
    if (parseNumber(c.water) >= 3) sets.water.push(c);
    if (SUPPORT_CROPS.includes(c.id)) sets.care.push(c);
  }
  return sets;
}

/**
 * Open reminders dated on or before today + 14 days (overdue ones included), by
 * date (equal dates in stored order): [{r, index}] with the index in the stored list.
 */
export function dueReminders(reminders, today) {
  const last = addDays(today, WINDOW_DAYS);
  return (Array.isArray(reminders) ? reminders : [])
    .map((r, index) => ({ r, index }))
    .filter(({ r }) => r && !r.done && typeof r.date === 'string' && r.date && r.date <= last)
    .sort((a, b) => (a.r.date < b.r.date ? -1 : a.r.date > b.r.date ? 1 : a.index - b.index));
}

/** Every date of every series from today to today + 14 days: [{date, series}] by date. */
export function upcomingSowings(series, today) {
  const last = addDays(today, WINDOW_DAYS);
  const out = [];
  for (const s of Array.isArray(series) ? series : []) {
    for (const date of seriesDates(s)) if (date >= today && date <= last) out.push({ date, series: s });
  }
  return out.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

const TASK_KEY = { sow: 'task_sow', harvest: 'task_harvest', water: 'task_water', support: 'task_support' };

/** The reminder text of a kind for the crops' display names ('' for an unknown kind or no crop). */
export function taskText(kind, names, tf) {
  if (!TASK_KEY[kind] || !names.length) return '';
  const list = names.join(', ');
  return tf(TASK_KEY[kind], { crop: list, crops: list });
}

/**
 * The reminder list with a reminder for today added, unless an open reminder of the
 * same date and text exists. → {list, added: boolean}.
 */
export function withTodayReminder(reminders, { today, text, id }) {
  const list = Array.isArray(reminders) ? reminders : [];
  if (list.some((r) => r && !r.done && r.date === today && r.text === text)) return { list, added: false };
  return { list: [...list, { id, date: today, text, done: false, source: 'today' }], added: true };
}

// The guided setup's season model: calendar dates, the climate's month offset,
// the season windows of a crop, its season status for a month and the reminder
// blueprints of a draft. Pure: crops come in through `cropOf(id)` (the
// catalogue's findCrop, or a table in tests); nothing here reads the clock
// except `todayISO` when no date is given.

const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})$/;
const DAY_MS = 86400000;

/** Month offset of a climate profile: coast −1, mountain +1, anything else 0. */
export function climateOffset(climate) {
  if (climate === 'coast') return -1;
  if (climate === 'mountain') return 1;
  return 0;
}

/** Month m moved by offset, wrapping within 1…12 (months below 1 count as 1). */
export function shiftSeasonMonth(m, offset) {
  const month = Math.max(1, Math.trunc(Number(m)) || 1);
  const off = Math.trunc(Number(offset)) || 0;
  return ((month - 1 + off + 120) % 12) + 1;
}

/** {y, m, d} of a valid YYYY-MM-DD calendar date, else null (2026-02-30 is no date). */
export function parseDay(text) {
  if (typeof text !== 'string') return null;
  const m = ISO_DAY.exec(text);
  if (!m) return null;
  const y = Number(m[1]); const mo = Number(m[2]); const d = Number(m[3]);
  const t = Date.UTC(y, mo - 1, d, 12);
  const back = new Date(t);
  if (back.getUTCFullYear() !== y || back.getUTCMonth() !== mo - 1 || back.getUTCDate() !== d) return null;
  return { y, m: mo, d };
}

export const isValidDay = (text) => parseDay(text) !== null;

const pad = (n, w = 2) => String(n).padStart(w, '0');
export function formatDay(y, m, d) {
  return `${pad(y, 4)}-${pad(m)}-${pad(d)}`;
}

/** The local calendar date of a Date as YYYY-MM-DD. */
export function todayISO(now = new Date()) {
  return formatDay(now.getFullYear(), now.getMonth() + 1, now.getDate());
}

/** The date n days after a valid date (n may be negative); null for an invalid date. */
export function addDays(text, n) {
  const p = parseDay(text);
  if (!p) return null;
  const t = new Date(Date.UTC(p.y, p.m - 1, p.d, 12) + Math.trunc(Number(n) || 0) * DAY_MS);
  return formatDay(t.getUTCFullYear(), t.getUTCMonth() + 1, t.getUTCDate());
}

/** The date n months later, the day kept and clamped to the target month's last day
 *  (31 January + 1 month = 28 or 29 February). */
export function addMonths(text, n) {
  const p = parseDay(text);
  if (!p) return null;
  const idx = p.y * 12 + (p.m - 1) + Math.trunc(Number(n) || 0);
  const y = Math.floor(idx / 12); const m = idx - y * 12 + 1;
  const last = new Date(Date.UTC(y, m, 0, 12)).getUTCDate();
  return formatDay(y, m, Math.min(p.d, last));
}

/** ISO-8601 week number of a valid date, else 0. */
export function isoWeek(text) {
  const p = parseDay(text);
  if (!p) return 0;
  const t = new Date(Date.UTC(p.y, p.m - 1, p.d));
  const dow = t.getUTCDay() || 7;
  t.setUTCDate(t.getUTCDate() + 4 - dow); // the Thursday of this week decides its year
  const yearStart = Date.UTC(t.getUTCFullYear(), 0, 1);
  return Math.ceil(((t.getTime() - yearStart) / DAY_MS + 1) / 7);
}

// Sowing months the guided setup uses in place of a crop's direct-sowing months.
export const GUIDED_SOW_MONTHS = Object.freeze({
  cebula: Object.freeze([3, 4, 10, 11]),
  cesen: Object.freeze([10, 11]),
  spinaca: Object.freeze([3, 4, 8, 9, 10]),
  solata: Object.freeze([3, 4, 8, 9, 10]),
  rukola: Object.freeze([3, 4, 5, 8, 9, 10]),
});

const months = (list) => (Array.isArray(list)
  ? list.map(Number).filter((m) => Number.isInteger(m) && m >= 1 && m <= 12)
  : []);

/** Season windows of a crop record under a month offset: {direct, indoor, harvest}. */
export function seasonWindows(crop, offset = 0) {
  const id = crop && crop.id;
  const sow = Object.prototype.hasOwnProperty.call(GUIDED_SOW_MONTHS, id) ? GUIDED_SOW_MONTHS[id] : months(crop && crop.sow);
  const shift = (list) => [...new Set(list.map((m) => shiftSeasonMonth(m, offset)))];
  return {
    direct: shift(sow),
    indoor: shift(months(crop && crop.start)),
    harvest: shift(months(crop && crop.harvest)),
  };
}

export const SEASON_LABELS = Object.freeze({ now: 'sowNow', soon: 'soon', other: 'outsideWindow', unknown: 'noSeasonData' });

/**
 * Season status of a crop for a month:
 *   {key: now|soon|other|unknown, rank, label (message key), action: sow|indoor|soon|other|unknown, months?}
 * environment "outdoor" allows direct sowing only, "protected" indoor starts only, "both" either.
 */
export function seasonStatus(crop, { month, offset = 0, environment = 'outdoor' } = {}) {
  if (!crop) return { key: 'unknown', rank: 9, label: 'noSeasonData', action: 'unknown' };
  const M = Math.min(12, Math.max(1, Math.trunc(Number(month)) || 1));
  const outdoor = environment !== 'protected';
  const indoorOk = environment !== 'outdoor';
  const w = seasonWindows(crop, offset);
  if (outdoor && w.direct.includes(M)) return { key: 'now', rank: 0, label: 'sowNow', action: 'sow' };
  if (indoorOk && w.indoor.includes(M)) return { key: 'now', rank: 1, label: 'startIndoors', action: 'indoor' };
  for (const d of [1, 2]) {
    const m = shiftSeasonMonth(M, d);
    if ((outdoor && w.direct.includes(m)) || (indoorOk && w.indoor.includes(m))) {
      return { key: 'soon', rank: 2 + d, label: 'soon', action: 'soon', months: d };
    }
  }
  if (!w.direct.length && !w.indoor.length) return { key: 'unknown', rank: 8, label: 'noSeasonData', action: 'unknown' };
  return { key: 'other', rank: 7, label: 'outsideWindow', action: 'other' };
}

/** Season status of a crop for a draft's timing and climate (the start date's month). */
export function draftSeasonStatus(draft, crop, month) {
  const start = parseDay(draft && draft.timing && draft.timing.startDate);
  return seasonStatus(crop, {
    month: month || (start ? start.m : 1),
    offset: climateOffset(draft && draft.location && draft.location.climate),
    environment: draft && draft.timing && draft.timing.environment,
  });
}

// The 15th of the first month of `list` from the start month on: this year, or next
// year for a month before the start month. null when the list is empty.
function firstMonthDate(list, start) {
  for (let d = 0; d < 12; d += 1) {
    const m = shiftSeasonMonth(start.m, d);
    if (list.includes(m)) return formatDay(m < start.m ? start.y + 1 : start.y, m, 15);
  }
  return null;
}

export const REMINDER_SOURCE = 'guided-v188';

/**
 * Reminder blueprints of a draft: [{date, key (taskSow|taskIndoor|taskFeed|taskHarvest), crop, source}],
 * sorted by date, then by text (`textOf(blueprint)`, default the key and crop id).
 * None for an invalid start date or createTasks false. A date is never before the start date.
 */
export function reminderBlueprints(draft, cropOf, textOf = (b) => `${b.key}:${b.crop}`) {
  const timing = (draft && draft.timing) || {};
  const start = parseDay(timing.startDate);
  if (!start || timing.createTasks === false) return [];
  const startDate = timing.startDate;
  const offset = climateOffset(draft.location && draft.location.climate);
  const env = timing.environment;
  const out = [];
  const push = (date, key, crop) => {
    if (!date) return;
    out.push({ date: date < startDate ? startDate : date, key, crop, source: REMINDER_SOURCE });
  };
  for (const row of Array.isArray(draft.crops) ? draft.crops : []) {
    const crop = row && cropOf(row.id);
    if (!crop) continue;
    const status = seasonStatus(crop, { month: start.m, offset, environment: env });
    const w = seasonWindows(crop, offset);
    if (status.action === 'sow') push(startDate, 'taskSow', crop.id);
    else if (status.action === 'indoor') push(startDate, 'taskIndoor', crop.id);
    else if (status.action === 'soon') {
      const cand = env === 'protected' ? w.indoor : env === 'both' ? [...w.indoor, ...w.direct] : w.direct;
      const date = firstMonthDate(cand, start);
      if (date) {
        const m = Number(date.slice(5, 7));
        push(date, w.indoor.includes(m) && !w.direct.includes(m) ? 'taskIndoor' : 'taskSow', crop.id);
      }
    }
    const fert = typeof crop.fert === 'string' ? crop.fert.trim().toLowerCase() : '';
    if (fert && !fert.startsWith('nizke') && !fert.startsWith('low')) push(addDays(startDate, 21), 'taskFeed', crop.id);
    push(firstMonthDate(w.harvest, start), 'taskHarvest', crop.id);
  }
  const keyed = out.map((b) => ({ b, text: String(textOf(b)) }));
  keyed.sort((a, b) => (a.b.date < b.b.date ? -1 : a.b.date > b.b.date ? 1 : a.text < b.text ? -1 : a.text > b.text ? 1 : 0));
  return keyed.map((k) => k.b);
}

// Actual status of the drawn plants. Pure.
//
//   STATUS_VIEW_KEY, readStatusView(value)  {filter, hideHarvested}
//   nextStatusView(view, change)            the filter and hide rules
//   plantSlot(key, crop, n, slot)           a plant's identity on the drawing
//   areaStatuses(key, cells, twin)          statuses of one area's plants in drawing order
//   badgeOf(status, pickR)                  what the badge of a plant draws
//   plantActions(status)                    which single-plant actions are possible
//   areaActionMax(action, state)            the most an area-level action may record

import { assignGroupStatuses } from './twin-model.js';

export const STATUS_VIEW_KEY = 'brinel_v11025_status_view';
export const STATUS_MODE_CLASS = 'av-v11022-status-mode';
export const STATUSES = Object.freeze(['planned', 'growing', 'failed', 'harvested']);
export const FILTERS = Object.freeze(['all', ...STATUSES]);

export function readStatusView(value) {
  const v = value && typeof value === 'object' ? value : {};
  return { filter: FILTERS.includes(v.filter) ? v.filter : 'all', hideHarvested: v.hideHarvested === true };
}

/** change: {filter} or {hideHarvested}. Choosing "harvested" clears the hide option; hiding while "harvested" resets the filter. */
export function nextStatusView(view, change) {
  const v = readStatusView(view);
  if (change.filter !== undefined) {
    const filter = FILTERS.includes(change.filter) ? change.filter : 'all';
    return { filter, hideHarvested: filter === 'harvested' ? false : v.hideHarvested };
  }
  const hide = !!change.hideHarvested;
  return { filter: hide && v.filter === 'harvested' ? 'all' : v.filter, hideHarvested: hide };
}

export function plantSlot(key, crop, n, slot) {
  return typeof slot === 'string' && slot ? slot : `auto:${key}:${crop}:${n}`;
}

/**
 * Statuses of the plants of one area, cells in drawing order ({id, slot}). twin:
 * {stateFor(key, crop), statusForPlant(key, crop, slot)}; without it every plant is
 * planned. → [{status, slot}] in the cells' order.
 */
export function areaStatuses(key, cells, twin) {
  const out = new Array(cells.length);
  const groups = new Map();
  cells.forEach((c, i) => {
    if (!groups.has(c.id)) groups.set(c.id, []);
    groups.get(c.id).push(i);
  });
  for (const [crop, idx] of groups) {
    const slots = idx.map((i, n) => plantSlot(key, crop, n + 1, cells[i].slot));
    let statuses;
    if (twin) {
      const state = twin.stateFor(key, crop);
      statuses = assignGroupStatuses(idx.length, state, (n) => twin.statusForPlant(key, crop, slots[n]));
    } else statuses = idx.map(() => 'planned');
    idx.forEach((i, n) => {
      out[i] = { status: statuses[n], slot: slots[n] };
    });
  }
  return out;
}

/** The badge of a plant of pick radius r (at least 6). */
export function badgeOf(status, pickR) {
  const r = Math.max(6, Number(pickR) || 0);
  if (status === 'failed') return { kind: 'cross', half: 0.62 * r };
  return { kind: 'disc', cx: 0.72 * r, cy: -0.72 * r, r: Math.max(3, 0.28 * r) };
}

/** Single-plant actions possible in a status. */
export function plantActions(status) {
  return {
    plant: status === 'planned',
    fail: status === 'growing',
    replace: status === 'failed',
    harvest: status === 'growing',
  };
}

/** Area level: how many an action may record. */
export function areaActionMax(action, s) {
  if (!s) return 0;
  if (action === 'plant') return s.remainingInitial;
  if (action === 'replace') return s.outstandingFailures;
  if (action === 'fail' || action === 'harvest') return s.current;
  return 0;
}

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { readStatusView, nextStatusView, areaStatuses, badgeOf } from '../../app/js/twin/status-model.js';
import { normalizeEntry, indexEntries, areaCropState, plantStatus } from '../../app/js/twin/twin-model.js';

test('the status view: stored values repaired, "harvested" and "hide harvested" exclude each other', () => {
  assert.deepEqual(readStatusView({ filter: 'dead', hideHarvested: 'yes' }), { filter: 'all', hideHarvested: false });
  const cases = [
    [{ filter: 'all', hideHarvested: true }, { filter: 'harvested' }, { filter: 'harvested', hideHarvested: false }],
    [{ filter: 'harvested', hideHarvested: false }, { hideHarvested: true }, { filter: 'all', hideHarvested: true }],
    [{ filter: 'failed', hideHarvested: false }, { hideHarvested: true }, { filter: 'failed', hideHarvested: true }],
  ];
  for (const [view, change, want] of cases) assert.deepEqual(nextStatusView(view, change), want);
});

test('drawn plants: slots of their own or by ordinal per crop; statuses per crop group', () => {
  const DAY = '2026-05-01';
  const entries = [
    { type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: 2, date: DAY },
    { type: 'planted', cropId: 'por', bedKey: 'bed0', quantity: 1, date: DAY },
    { type: 'failed', cropId: 'por', bedKey: 'bed0', quantity: 1, date: DAY, plantSlot: 'por@add5:0' },
  ].map((e) => normalizeEntry(e));
  const index = indexEntries(entries);
  const twin = { stateFor: (k, c) => areaCropState(index, k, c, 0), statusForPlant: (k, c, s) => plantStatus(index, k, c, s) };
  const cells = [{ id: 'solata' }, { id: 'por', slot: 'por@add5:0' }, { id: 'solata' }, { id: 'solata' }];
  assert.deepEqual(areaStatuses('bed0', cells, twin), [
    { status: 'growing', slot: 'auto:bed0:solata:1' },
    { status: 'failed', slot: 'por@add5:0' },
    { status: 'growing', slot: 'auto:bed0:solata:2' },
    { status: 'planned', slot: 'auto:bed0:solata:3' },
  ]);
  assert.deepEqual(areaStatuses('bed0', cells, null).map((s) => s.status), ['planned', 'planned', 'planned', 'planned']);
});

test('badges follow the pick radius (at least 6)', () => {
  const round = (b) => Object.fromEntries(Object.entries(b).map(([k, v]) => [k, typeof v === 'number' ? Math.round(v * 100) / 100 : v]));
  const cases = [
    ['failed', 10, { kind: 'cross', half: 6.2 }],
    ['growing', 10, { kind: 'disc', cx: 7.2, cy: -7.2, r: 3 }],
    ['planned', 2, { kind: 'disc', cx: 4.32, cy: -4.32, r: 3 }],
    ['harvested', 20, { kind: 'disc', cx: 14.4, cy: -14.4, r: 5.6 }],
  ];
  for (const [status, r, want] of cases) assert.deepEqual(round(badgeOf(status, r)), want, `${status} ${r}`);
});

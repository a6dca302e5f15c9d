import { test } from 'node:test';
import assert from 'node:assert/strict';

import { blankForm, coherentForm, formEntry } from '../../app/js/twin/twin-form.js';
import { createTwin } from '../../app/js/twin/twin-engine.js';

const DAY = '2026-05-01';

function setup(planned, entries = []) {
  const byArea = new Map();
  const totals = new Map();
  for (const [key, n] of Object.entries(planned)) {
    byArea.set(key, new Map([['solata', n]]));
    totals.set('solata', (totals.get('solata') || 0) + n);
  }
  const labels = new Map([...byArea.keys()].map((k) => [k, k.toUpperCase()]));
  const figures = { byArea, totals, areas: [...labels].map(([key, label]) => ({ key, label })), labels };
  const twin = createTwin({ record: { twin: { entries } }, plan: () => ({ figures, selected: {}, target: () => null }), today: () => DAY });
  const ctx = {
    twin, areas: figures.areas, series: [], labelOf: (k) => k, t: (k) => k, tf: (k, v) => `${k}:${JSON.stringify(v)}`,
  };
  return ctx;
}

test('an initial planting offers only planned locations with a remainder, "all" when there are several', () => {
  const planted = { id: 'e1', date: DAY, type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: 4, unit: 'pcs', plantingPurpose: 'initial' };
  const cases = [
    // two beds (4 and 6), 4 recorded in the first: only the second, its remainder preset, no "all"
    [{ bed0: 4, bed1: 6 }, [planted], ['bed1'], 'bed1', '6', false],
    // nothing recorded: "all" first and chosen, the total preset and locked
    [{ bed0: 4, bed1: 6 }, [], ['__all__', 'bed0', 'bed1'], '__all__', '10', true],
    // one bed left: chosen by itself
    [{ bed0: 4 }, [], ['bed0'], 'bed0', '4', false],
  ];
  for (const [planned, entries, offered, chosen, qty, locked] of cases) {
    const { form, view } = coherentForm({ ...blankForm(DAY), cropId: 'solata' }, setup(planned, entries));
    assert.deepEqual(view.areaOptions.map((o) => o.value), offered);
    assert.deepEqual([form.bedKey, form.qty, view.locked], [chosen, qty, locked]);
  }
});

test('failures, replacements and harvests are limited by the area state; planted and failed are pieces', () => {
  const entries = [
    { id: 'e2', date: DAY, type: 'failed', cropId: 'solata', bedKey: 'bed0', quantity: 1, unit: 'pcs' },
    { id: 'e1', date: DAY, type: 'planted', cropId: 'solata', bedKey: 'bed0', quantity: 4, unit: 'pcs', plantingPurpose: 'initial' },
  ];
  const ctx = setup({ bed0: 4 }, entries);
  const cases = [
    [{ type: 'failed', unit: 'kg' }, 3, 'pcs', 'failed_limit'],
    [{ type: 'planted', purpose: 'replacement' }, 1, 'pcs', 'replacement_limit'],
    [{ type: 'harvested', unit: 'pcs' }, 3, 'pcs', 'harvest_limit'],
    [{ type: 'harvested', unit: 'kg' }, null, 'kg', ''],
  ];
  for (const [patch, max, unit, help] of cases) {
    const { form, view } = coherentForm({ ...blankForm(DAY), cropId: 'solata', bedKey: 'bed0', ...patch }, ctx);
    assert.deepEqual([view.max, form.unit, view.help.split(':')[0]], [max, unit, help], JSON.stringify(patch));
  }
  assert.deepEqual(formEntry({ ...blankForm(DAY), type: 'failed', unit: 'kg', qty: '2,6', cropId: 'solata', bedKey: 'bed0' }),
    { type: 'failed', plantingPurpose: '', date: DAY, cropId: 'solata', bedKey: 'bed0', quantity: 3, unit: 'pcs', note: '', photo: '', plantSlot: '' });
});

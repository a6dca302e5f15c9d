import { test } from 'node:test';
import assert from 'node:assert/strict';
import { TAB_ORDER, PAGE_TABS, TABS, TOOLBAR_ORDER, TAB_LABELS, slotInsertIndex } from '../../app/js/core/slots.js';

// Inserts slots one by one, as features would, and returns the resulting row.
function mount(order, initial, arrivals) {
  const row = [...initial];
  for (const slot of arrivals) row.splice(slotInsertIndex(order, slot, row), 0, slot);
  return row;
}

test('the eighteen tabs keep their final order whatever order features add them in', () => {
  assert.deepEqual(TAB_ORDER, [
    'layout', 'design', 'calendar', 'water', 'fert', 'qty', 'care', 'diary', 'guide', 'res',
    'today', 'succession', 'rotation', 'irrigation', 'pro', 'smart', 'needs', 'twin',
  ]);
  assert.deepEqual(PAGE_TABS, TAB_ORDER.slice(0, 10));
  assert.deepEqual(TABS.map((t) => t.host).slice(10), [
    'avTodayOut', 'avSuccessionOut', 'avRotationOut', 'avIrrigationOut', 'avProOut', 'fxSmartOut', 'fxNeedsOut', 'fxTwinOut',
  ]);
  const added = TAB_ORDER.slice(10);
  const orders = [added, [...added].reverse(), ['twin', 'today', 'needs', 'pro', 'smart', 'rotation', 'irrigation', 'succession']];
  for (const arrivals of orders) assert.deepEqual(mount(TAB_ORDER, PAGE_TABS, arrivals), TAB_ORDER, arrivals.join());
  // a tab the order does not know goes to the end
  assert.deepEqual(mount(TAB_ORDER, PAGE_TABS, ['extra', 'today']), [...PAGE_TABS, 'today', 'extra']);
});

test('toolbar buttons land in their slot between the page\'s own buttons', () => {
  const page = ['print', 'export', 'clearSaved', 'savedTag'];
  const features = ['settings', 'guide', 'backup', 'importBackup', 'report', 'restore', 'health', 'update', 'activityLog'];
  const want = [
    'settings', 'guide', 'backup', 'importBackup', 'report', 'print', 'export',
    'restore', 'health', 'clearSaved', 'update', 'activityLog', 'savedTag',
  ];
  assert.deepEqual(TOOLBAR_ORDER, want);
  for (const arrivals of [features, [...features].reverse(), ['update', 'settings', 'health', 'backup', 'activityLog', 'report', 'guide', 'restore', 'importBackup']]) {
    assert.deepEqual(mount(TOOLBAR_ORDER, page, arrivals), want, arrivals.join());
  }
  // a partial set keeps its relative order
  assert.deepEqual(mount(TOOLBAR_ORDER, page, ['activityLog', 'report']), ['report', 'print', 'export', 'clearSaved', 'activityLog', 'savedTag']);
});

test('the added tabs carry labels in all four languages', () => {
  for (const lang of ['si', 'en', 'mat', 'sq']) {
    assert.deepEqual(Object.keys(TAB_LABELS[lang]).sort(), TAB_ORDER.slice(10).sort(), lang);
  }
  assert.equal(TAB_LABELS.si.today, '✅ Danes');
  assert.equal(TAB_LABELS.en.needs, '🌾 Grow what you need');
});

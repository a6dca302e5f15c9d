// The live site plan through the planner's one edit path: each edit one undo
// step (a gesture too), a deleted zone taking its plants along and getting them
// back on undo, contents capped and undone, a whole plan replaced as one step,
// and the stored fields read back as they were written.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { setStorageBackend } from '../../app/js/core/store.js';
import { gatherState, applyDocument } from '../../app/js/core/document.js';
import { sitePlanChanged } from '../../app/js/core/hooks.js';
import { getPlacement, undo, redo, _resetPlannerStateForTests, containerKeysRenamed, registerPlannerFields } from '../../app/js/planner/state.js';
import {
  registerSiteFields, getSite, getSession, createItem, dzDelId, dzAddCrop, dzCropQty, replaceSitePlan, gestureStart,
  commitGesture, editSelectedZone, _resetSiteForTests, toggleCombine,
} from '../../app/js/designer/state.js';
import { addTypedZone, addDecor, dzSet } from '../../app/js/designer/model.js';

const map = new Map();
setStorageBackend({ getItem: (k) => (map.has(k) ? map.get(k) : null), setItem: (k, v) => map.set(k, String(v)), removeItem: (k) => map.delete(k) });
registerPlannerFields();
registerSiteFields();

const fired = [];
sitePlanChanged.add((e) => fired.push(e.reason));
const removed = [];
containerKeysRenamed.add((e) => removed.push(...e.removed));

beforeEach(() => {
  _resetPlannerStateForTests();
  _resetSiteForTests();
  fired.length = 0;
  removed.length = 0;
});

const ids = () => getSite().designZones.map((z) => z.id);

test('creating, editing and deleting are one undo step each; a deleted zone takes its plants along', () => {
  createItem((s) => addTypedZone(s, 'rect', 'veg'));
  assert.deepEqual(ids(), ['z1']);
  assert.equal(getSession().dzSel, 'z1');
  assert.equal(dzAddCrop('z1', 'paradiznik'), true);
  assert.equal(dzAddCrop('z1', 'paradiznik'), true);
  assert.deepEqual(getPlacement().manual.z1, { paradiznik: 2 });
  editSelectedZone((z) => dzSet(z, 'w', '4'));
  assert.equal(getSite().designZones[0].w, 4);
  dzDelId('z', 'z1');
  assert.deepEqual(ids(), []);
  assert.equal(getPlacement().manual.z1, undefined);
  assert.deepEqual(removed, ['z1']);
  assert.equal(getSession().dzSel, null);
  // a new zone never inherits the old one's plants
  createItem((s) => addTypedZone(s, 'rect', 'veg'));
  assert.deepEqual(ids(), ['z2']);
  assert.equal(getPlacement().manual.z2, undefined);
  undo();
  undo();
  assert.deepEqual(ids(), ['z1']);
  assert.deepEqual(getPlacement().manual.z1, { paradiznik: 2 });
  undo();
  assert.equal(getSite().designZones[0].w, 3);
  undo();
  assert.deepEqual(getPlacement().manual.z1, { paradiznik: 1 });
  redo();
  assert.deepEqual(getPlacement().manual.z1, { paradiznik: 2 });
  assert.deepEqual(fired, ['plan', 'contents', 'contents', 'plan', 'plan', 'plan', 'plan', 'plan', 'plan', 'contents', 'contents']);
});

test('contents: only vegetable and raised zones, counts capped, 0 removes', () => {
  createItem((s) => addTypedZone(s, 'rect', 'grass'));
  assert.equal(dzAddCrop('z1', 'paradiznik'), false);
  createItem((s) => addTypedZone(s, 'rect', 'raised'));
  dzCropQty('z2', 'korenje', 20000);
  assert.deepEqual(getPlacement().manual.z2, { korenje: 9999 });
  dzCropQty('z2', 'korenje', '0');
  assert.equal(getPlacement().manual.z2, undefined);
});

test('a gesture is one step, saved once; a gesture that changed nothing records none', () => {
  createItem((s) => addDecor(s, 'bench'));
  const start = gestureStart();
  for (let i = 1; i <= 20; i++) getSite().designObjects[0].x = 4 + i * 0.05;
  fired.length = 0;
  assert.equal(commitGesture(start), true);
  assert.equal(getSite().designObjects[0].x, 5);
  assert.deepEqual(fired, ['plan']);
  assert.equal(commitGesture(gestureStart()), false);
  undo();
  assert.equal(getSite().designObjects[0].x, 4);
});

test('a whole plan replaces the site in one step; the old zones\' plants go and come back on undo', () => {
  createItem((s) => addTypedZone(s, 'rect', 'veg'));
  dzAddCrop('z1', 'solata');
  const r = replaceSitePlan({
    plot: { w: 12, l: 9 },
    zones: [{ id: 'tpl-1', type: 'veg', shape: 'rect', x: 1, y: 1, w: 2, l: 2 }],
    contents: { 'tpl-1': { paradiznik: 4 } },
  });
  assert.deepEqual(r.renames, [['tpl-1', 'z2']]);
  assert.deepEqual(ids(), ['z2']);
  assert.deepEqual(getSite().designPlot, { w: 12, l: 9 });
  assert.deepEqual(getPlacement().manual, { z2: { paradiznik: 4 } });
  assert.deepEqual(removed, ['z1']);
  undo();
  assert.deepEqual(ids(), ['z1']);
  assert.deepEqual(getPlacement().manual, { z1: { solata: 1 } });
});

test('the stored fields are gathered as they are and read back; zone contents travel in groundContent', () => {
  createItem((s) => addTypedZone(s, 'circle', 'raised'));
  getSite().designZones[0].avSourceKind = 'kept';
  dzAddCrop('z1', 'paradiznik');
  toggleCombine(true);
  const doc = JSON.parse(JSON.stringify(gatherState()));
  assert.deepEqual(doc.designZones, [{ id: 'z1', shape: 'circle', type: 'raised', x: 3, y: 2, w: 2, l: 2, label: '', rot: 0, avSourceKind: 'kept' }]);
  assert.equal(doc.dzSeq, 2);
  assert.equal(doc.designToPlanner, true);
  assert.deepEqual(doc.groundContent, { z1: { paradiznik: 1 } });
  _resetPlannerStateForTests();
  _resetSiteForTests();
  applyDocument({ ...doc, designPlot: { w: 0.2, l: 'x' }, groundArr: { z1: { mode: 'rows', segs: [{ crop: 'paradiznik', n: 1 }] } } });
  assert.deepEqual(getSite().designZones, doc.designZones);
  assert.deepEqual(getSite().designPlot, { w: 1, l: 6 });
  assert.deepEqual(getPlacement().manual.z1, { paradiznik: 1 });
  assert.ok(getPlacement().arrange.z1, 'a zone arrangement survives a reload');
});

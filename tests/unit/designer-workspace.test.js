// Mirror zones of planner beds never stay in the site plan.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dropMirrorZones, isMirrorZone } from '../../app/js/designer/workspace/mirrors.js';

test('mirror zones are removed in place and counted; other zones and their order stay', () => {
  const site = {
    designZones: [
      { id: 'z1', type: 'veg' },
      { id: 'z2', type: 'raised', avPhysical: true, avSourceKey: 'bed1', avSourceKind: 'raised' },
      { id: 'z3', type: 'grass', avPhysical: false },
      { id: 'z4', type: 'veg', avPhysical: 1, avSourceKey: 'ground1' },
    ],
  };
  assert.equal(dropMirrorZones(site), 2);
  assert.deepEqual(site.designZones.map((z) => z.id), ['z1', 'z3']);
  const same = site.designZones;
  assert.equal(dropMirrorZones(site), 0);
  assert.equal(site.designZones, same, 'nothing to remove: the list is left as it is');
  for (const bad of [null, {}, { designZones: 'x' }]) assert.equal(dropMirrorZones(bad), 0);
  assert.deepEqual([null, 'z', { avPhysical: true }].map(isMirrorZone), [false, false, true]);
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { hasCrops, hasPlanArea, hasPreviewArea, isPlannerDesignZone } from '../../app/js/core/inputs.js';

test('preconditions of the preview cycles and of plan generation', () => {
  const empty = { ground: { w: 0, l: 0, area: 0 }, beds: [], pots: [], crops: [] };
  const veg = { id: 'z1', type: 'veg' };
  const cases = [
    // [input changes, zone link, crops?, plan area?, preview area?]
    [{}, {}, false, false, false],
    [{ crops: [{ id: 'solata', qty: 0 }] }, {}, true, false, false],
    [{ ground: { area: 0.5 } }, {}, false, true, true],
    [{ beds: [{}] }, {}, false, true, true],
    [{ pots: [{}] }, {}, false, true, true],
    [{}, { designToPlanner: true, designZones: [veg] }, false, true, true],
    [{}, { designToPlanner: false, designZones: [veg] }, false, false, false],
    [{}, { designToPlanner: true, designZones: [{ type: 'veg', avGuidedSource: 'guided' }] }, false, false, true],
    [{}, { designToPlanner: true, designZones: [{ type: 'raised', avGuidedRole: 'pot' }] }, false, false, true],
    [{}, { designToPlanner: true, designZones: [{ type: 'grass' }] }, false, false, false],
  ];
  for (const [change, link, crops, plan, preview] of cases) {
    const inp = { ...empty, ...change };
    const label = JSON.stringify([change, link]);
    assert.equal(hasCrops(inp), crops, label);
    assert.equal(hasPlanArea(inp, link), plan, label);
    assert.equal(hasPreviewArea(inp, link), preview, label);
  }
  assert.equal(isPlannerDesignZone({ type: 'veg', pot: true }), false);
  assert.equal(isPlannerDesignZone({ type: 'raised' }), true);
  assert.equal(isPlannerDesignZone(null), false);
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { inputsFromFields, hasCrops, hasPlanArea, hasPreviewArea, isPlannerDesignZone } from '../../app/js/core/inputs.js';
import { emptyStartDocument, normalizeDocument } from '../../app/js/core/document-model.js';
import { AREA_NORMALIZERS } from '../../app/js/planner/areas/stored.js';

const inputsOf = (doc) => inputsFromFields((k) => doc[k]);

test('the input record read from the document fields', () => {
  const inp = inputsOf(normalizeDocument({
    groundW: '4', groundL: '2.5', groundMode: 'grid', groundCols: '2', groundRows: 'x', groundPathX: '-5',
    beds: [{ kind: 'raised', w: 120, l: 200, h: 40 }], pots: [{ shape: 'hex', d: 40, c: 3 }], crops: { solata: 4, bucke: 0 },
  }, AREA_NORMALIZERS));
  assert.deepEqual(inp.ground, {
    w: 400, l: 250, area: 10, mode: 'grid', cols: 2, rows: 1, pathX: 40, pathY: 40,
    bedTypes: [{ w: 120, l: 300, count: 2 }, { w: 80, l: 200, count: 2 }],
  });
  assert.deepEqual(inp.beds, [{ idx: 1, kind: 'raised', key: 'bed0', w: 120, l: 200, h: 40 }]);
  assert.deepEqual(inp.pots.map((p) => [p.key, p.shape, p.d, p.count]), [['pot0', 'hex', 40, 3]]);
  assert.deepEqual(inp.crops, [{ id: 'solata', qty: 4 }, { id: 'bucke', qty: 0 }]);
});

test('preconditions of the preview cycles and of plan generation', () => {
  const empty = inputsOf(emptyStartDocument());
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

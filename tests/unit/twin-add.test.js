import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import {
  allocate, crowdPositions, regionOf, pinnedSelection, clampQuantity, readAddAction,
} from '../../app/js/twin/add-model.js';

describe('adding plants with quantities', () => {
  test('10 lettuces over two options with 4 and 3 recommended places: 6 and 4', () => {
    // A (2 m², empty) and B (1 m², empty): 4 + 3 recommended, then the 3 crowded ones go
    // to the lowest load per m²: A (tie, first wins), B (0 < 0.5), A (0.5 < 1)
    const options = [{ key: 'A', ci: 0, cap: 4, count: 0, area: 2 }, { key: 'B', ci: 1, cap: 3, count: 0, area: 1 }];
    assert.deepEqual(allocate(10, options).map((a) => [a.key, a.recommended, a.crowded]), [['A', 4, 2], ['B', 3, 1]]);
    // within capacity nothing is crowded; existing plants weigh in the load
    assert.deepEqual(allocate(5, options).map((a) => [a.recommended, a.crowded]), [[4, 0], [1, 0]]);
    const full = [{ key: 'A', ci: 0, cap: 0, count: 6, area: 2 }, { key: 'B', ci: 1, cap: 0, count: 1, area: 1 }];
    assert.deepEqual(allocate(2, full).map((a) => a.crowded), [0, 2]);
  });

  test('crowded positions: a grid with the area aspect, farthest from existing plants first', () => {
    // 200 × 100 cm, no plants, 2 wanted: cols = ceil(√(2·2)) = 2, rows = 1
    assert.deepEqual(crowdPositions([], 200, 100, 2), [{ fx: 0.25, fy: 0.5 }, { fx: 0.75, fy: 0.5 }]);
    // one plant at the left cell centre: total 2 → same grid, the right cell is the only free one
    assert.deepEqual(crowdPositions([{ fx: 0.25, fy: 0.5 }], 200, 100, 1), [{ fx: 0.75, fy: 0.5 }]);
    // 100 × 100 with plants at the quarter points, 1 wanted: total 5 → 3 columns × 2 rows;
    // the middle column's cells are 25 cm from the nearest plant (625 cm²), the outer ones
    // 8.3 cm (69 cm²); of the two middle cells the top one wins the tie
    const four = [{ fx: 0.25, fy: 0.25 }, { fx: 0.75, fy: 0.25 }, { fx: 0.25, fy: 0.75 }, { fx: 0.75, fy: 0.75 }];
    const [p] = crowdPositions(four, 100, 100, 1);
    assert.deepEqual([Math.round(p.fx * 1000) / 1000, p.fy], [0.5, 0.25]);
  });

  test('regions: thirds split at 0.34 and 0.66', () => {
    const cases = [[0.1, 0.1, 'ul'], [0.339, 0.5, 'cl'], [0.34, 0.5, 'cc'], [0.659, 0.2, 'uc'], [0.66, 0.66, 'lr'], [0.5, 0.9, 'lc']];
    for (const [fx, fy, want] of cases) assert.equal(regionOf(fx, fy), want, `${fx},${fy}`);
  });

  test('pinning: automatic crops keep their planned count, the added crop wants baseline + added', () => {
    const baseline = new Map([['paradiznik', 6], ['solata', 4]]);
    assert.deepEqual(pinnedSelection({ paradiznik: 0, korenje: 0, bazilika: 2 }, 'bazilika', baseline, 2),
      { paradiznik: 6, bazilika: 2 });
    assert.deepEqual(pinnedSelection({ solata: 4 }, 'solata', baseline, 10), { solata: 14 });
  });

  test('quantities are clamped to 1 … 999; the remembered action reads as plan unless "planted"', () => {
    assert.deepEqual([0, 1.4, 999, 1000, 'x', -5].map(clampQuantity), [1, 1, 999, 999, 1, 1]);
    assert.deepEqual(['planted', 'plan', 'other', null].map(readAddAction), ['planted', 'plan', 'plan', 'plan']);
  });
});

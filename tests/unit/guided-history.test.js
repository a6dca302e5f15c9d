// Previous crops per guided area and the successor scores, worked by hand from
// the rotation tables (krompir solanaceae, fizol legume, zelje heavy feeder).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  normalizeMix, primaryPrevious, syncHistory, addPreviousCrop, successorScore, areaSuccessors,
  allSuccessors, bestSuccessorScore,
} from '../../app/js/guided/history.js';

const KNOWN = new Set(['paradiznik', 'krompir', 'fizol', 'zelje', 'korenje', 'solata', 'grah', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i']);
const exists = (id) => KNOWN.has(id);

test('mixes are normalised as stored', () => {
  const cases = [
    ['fizol', [{ id: 'fizol', share: 100 }]],
    ['gone', [{ id: 'unset', share: 100 }]],
    [[], [{ id: 'unset', share: 100 }]],
    [[{ id: 'fizol', share: 60.4 }, { id: 'zelje', share: '0' }, { id: 'fizol', share: 5 }], [{ id: 'fizol', share: 60 }, { id: 'zelje', share: 1 }]],
    [[{ id: 'fizol', share: 40 }, { id: 'none' }], [{ id: 'none', share: 100 }]],
    // A crop that no longer exists is "unset", a marker: the whole mix becomes unset.
    [[{ id: 'fizol', share: 500 }, { id: '__proto__', share: NaN }], [{ id: 'unset', share: 100 }]],
    [[{ id: 'fizol', share: 500 }, { id: 'zelje', share: NaN }], [{ id: 'fizol', share: 100 }, { id: 'zelje', share: 100 }]],
    [['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'].map((id) => ({ id, share: 10 })), ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'].map((id) => ({ id, share: 10 }))],
  ];
  for (const [value, want] of cases) assert.deepEqual(normalizeMix(value, exists), want, JSON.stringify(value));
  assert.equal(primaryPrevious([{ id: 'fizol', share: 40 }, { id: 'zelje', share: 60 }]), 'zelje');
  assert.equal(primaryPrevious([{ id: 'fizol', share: 50 }, { id: 'zelje', share: 50 }]), 'fizol');
});

test('adding previous crops spreads the shares; a ninth is refused', () => {
  const names = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'];
  let mix = [{ id: 'unset', share: 100 }];
  const steps = [];
  for (let i = 0; i < 9; i += 1) { mix = addPreviousCrop(mix, names); steps.push(mix.map((e) => e.share)); }
  assert.deepEqual(steps[0], [100]);
  assert.deepEqual(steps[1], [50, 50]);
  assert.deepEqual(steps[2], [34, 33, 33]);
  assert.deepEqual(steps[7], [13, 13, 13, 13, 12, 12, 12, 12]);
  assert.deepEqual(steps[8], steps[7]);
  assert.equal(mix.length, 8);
});

test('history follows the areas; an old draft\'s single crop seeds new areas', () => {
  const draft = {
    previousByArea: { ground1: 'fizol', ground9: 'zelje', pot0: 'gone' },
    previousMixByArea: { ground1: [{ id: 'krompir', share: 70 }, { id: 'fizol', share: 30 }] },
  };
  assert.equal(syncHistory(draft, ['ground1', 'pot0', 'raised0'], exists), true);
  assert.deepEqual(draft.previousByArea, { ground1: 'krompir', pot0: 'unset', raised0: 'unset' });
  assert.deepEqual(draft.previousMixByArea.ground1, [{ id: 'krompir', share: 70 }, { id: 'fizol', share: 30 }]);
  assert.equal(syncHistory(draft, ['ground1', 'pot0', 'raised0'], exists), false);
  const old = { previousByArea: {}, historyMigrationPending: true, historyMigrationCrop: 'grah' };
  syncHistory(old, ['ground1', 'ground2'], exists);
  assert.deepEqual(old.previousByArea, { ground1: 'grah', ground2: 'grah' });
  assert.ok(!('historyMigrationPending' in old) && !('historyMigrationCrop' in old));
});

test('successor scores', () => {
  const cases = [
    // crop, previous, status → score
    ['paradiznik', 'krompir', 'now', -40], // same family
    ['zelje', 'fizol', 'now', 60 + 22 + 18], // legume → heavy feeder, and after beans
    ['paradiznik', 'fizol', 'now', 82],
    ['fizol', 'zelje', 'soon', 35 + 18], // heavy feeder → legume
    ['solata', 'krompir', 'now', 60 + 35],
    ['solata', 'solata', 'now', -999],
    ['solata', 'unknown', 'now', -999],
    ['solata', 'krompir', 'other', -50],
  ];
  for (const [c, p, s, want] of cases) assert.equal(successorScore(c, p, s), want, `${c} after ${p}`);
});

test('successor candidates of a mix and over all areas', () => {
  const status = () => 'now';
  const ids = ['paradiznik', 'korenje', 'krompir', 'zelje'];
  // After korenje 60 % and krompir 40 %, paradiznik scores 60 and −40:
  // (60 × 60 − 40 × 40) / 100 + (−40) × 0.35 = 20 − 14 = 6.
  const mix = [{ id: 'korenje', share: 60 }, { id: 'krompir', share: 40 }];
  const got = areaSuccessors(mix, ids, status);
  const tomato = got.find((x) => x.id === 'paradiznik');
  assert.ok(Math.abs(tomato.score - 6) < 1e-9);
  // zelje: 60 after both → 60; korenje after itself −999 → dropped.
  assert.deepEqual(got.map((x) => x.id), ['zelje', 'paradiznik']);
  assert.deepEqual(areaSuccessors([{ id: 'none', share: 100 }], ids, status), []);
  const all = allSuccessors({ ground1: [{ id: 'fizol', share: 100 }], ground2: [{ id: 'krompir', share: 100 }] }, ['zelje', 'solata', 'paradiznik', 'fizol'], status);
  // zelje after fizol 100; solata after krompir 95 (after fizol 60 + 18 = 78); paradiznik after fizol 82;
  // fizol after krompir 60 + 35 = 95 (after itself −999); equal scores by name.
  assert.deepEqual(all.map((x) => [x.id, x.score]), [['zelje', 100], ['fizol', 95], ['solata', 95], ['paradiznik', 82]]);
  assert.equal(bestSuccessorScore('zelje', [], status), 0);
});

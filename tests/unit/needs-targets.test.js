// Growing targets: recommendations, the table's figures, the shopping list, the
// stored section's repair and the scenarios. Expected values are worked out by
// hand from the per-person table and the catalogue's spacings (tomato 45 × 80 cm,
// garlic 10 × 25 cm; tomato and lettuce are planted out as seedlings).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  recommendedCount, needsRows, needsSummary, shoppingList, consideredCrops, cleanNeeds, setNeedsField, setCost,
  addNeedCrop, removeNeedCrop, saveVariant, loadVariant, deleteVariant, variantFigures,
} from '../../app/js/needs/targets.js';

const SPACING = { paradiznik: { sp: 45, rows: 80 }, cesen: { sp: 10, rows: 25 }, solata: { sp: 25, rows: 25 }, korenje: { sp: 4, rows: 22 } };
const spacing = (id) => SPACING[id] || null;

test('recommended plants per crop, people and goal', () => {
  for (const [crop, people, goal, want] of [
    ['paradiznik', 4, 'balanced', 22], // (4 + 7)/2 = 5.5 per person
    ['paradiznik', 4, 'pantry', 28],
    ['paradiznik', 4, 'fresh', 16],
    ['cesen', 3, 'balanced', 54], // (12 + 24)/2 = 18
    ['neznana', 3, 'balanced', 17], // 5.5 · 3 = 16.5 → 17
    ['bucke', 1, 'balanced', 2], // (1 + 1.5)/2 = 1.25 → 1.3 → ceil 1.3 = 2
    ['paradiznik', 'abc', 'balanced', 22], // unreadable people: 4
    ['paradiznik', 0, 'fresh', 4], // at least one person
  ]) {
    assert.equal(recommendedCount(crop, people, goal), want, `${crop} ${people} ${goal}`);
  }
});

test('a row: area from the effective spacing, yield, value and the difference', () => {
  const needs = cleanNeeds({ people: 4, goal: 'balanced' });
  const [row] = needsRows(needs, { crops: ['paradiznik'], spacing, planCount: () => 10 });
  assert.equal(row.recommended, 22);
  assert.equal(row.planned, 10);
  assert.equal(row.gap, 12);
  assert.equal(Math.round(row.area * 10) / 10, 7.9); // 22 · 0.36 = 7.92
  const s = needsSummary([row], needs);
  assert.equal(Math.round(s.yieldKg), 77); // 22 · 3.5
  assert.equal(Math.round(s.value), 270); // 77 · 3.5 = 269.5
  assert.equal(s.coverage, 45); // 10 / 22
  // an overridden spacing is what the area follows; a crop without spacing takes 1 cm²
  const [wide] = needsRows(needs, { crops: ['paradiznik'], spacing: () => ({ sp: 50, rows: 100 }) });
  assert.equal(wide.area, 11);
  const [none] = needsRows(needs, { crops: ['x'], spacing: () => null });
  assert.equal(Math.round(none.area * 1e6) / 1e6, 0.0022); // a crop without an entry: 5.5 · 4 = 22 plants
});

test('coverage is the mean of each row capped at 100 %, 0 without rows; costs add up', () => {
  const rows = [{ recommended: 20, planned: 10, area: 0, yieldKg: 0 }, { recommended: 40, planned: 40, area: 0, yieldKg: 0 }];
  assert.equal(needsSummary(rows, {}).coverage, 75);
  const over = [{ recommended: 20, planned: 10, area: 0, yieldKg: 0 }, { recommended: 20, planned: 30, area: 0, yieldKg: 0 }];
  assert.equal(needsSummary(over, {}).coverage, 75);
  assert.equal(needsSummary([], {}).coverage, 0);
  const costs = { seeds: 4.5, seedlings: 12, soil: 20, water: 3.5, other: 'abc' };
  assert.equal(needsSummary([], { costs }).totalCost, 40);
});

test('the shopping list: missing plants as seedlings or seeds, compost and mulch over the whole area', () => {
  const needs = cleanNeeds({ people: 4, goal: 'balanced' });
  const planned = { paradiznik: 10, korenje: 100 };
  const rows = needsRows(needs, { crops: ['paradiznik', 'korenje', 'cesen'], spacing, planCount: (id) => planned[id] || 0 });
  // korenje: 26.5 · 4 = 106 recommended, 100 planned; cesen 18 · 4 = 72, none planned
  const list = shoppingList(rows, { transplant: (id) => id === 'paradiznik' });
  assert.deepEqual(list.items, [
    { id: 'paradiznik', qty: 12, kind: 'seedlings' },
    { id: 'korenje', qty: 6, kind: 'seeds' },
    { id: 'cesen', qty: 72, kind: 'seeds' },
  ]);
  // area: 22 · 0.36 + 106 · 0.0088 + 72 · 0.025 = 7.92 + 0.9328 + 1.8 = 10.6528
  assert.equal(list.compostL, 32); // ceil(31.9584)
  assert.equal(list.mulchL, 54); // ceil(53.264)
  const full = needsRows(needs, { crops: ['paradiznik'], spacing, planCount: () => 30 });
  assert.deepEqual(shoppingList(full), { items: [], compostL: 0, mulchL: 0 });
});

test('considered crops: the desired ones the catalogue knows, else the selection', () => {
  const known = (id) => id !== 'gone';
  assert.deepEqual(consideredCrops({ cropIds: ['gone', 'cesen'] }, { known, selected: { solata: 0 } }), ['cesen']);
  assert.deepEqual(consideredCrops({ cropIds: ['gone'] }, { known, selected: { solata: 0, paradiznik: 3 } }), ['solata', 'paradiznik']);
});

test('form fields store clean values; unreadable input keeps the previous value', () => {
  const base = cleanNeeds({ people: 3, costs: { seeds: 2 } });
  for (const [field, value, want, ok] of [
    ['people', 25, 20, true],
    ['people', '0', 1, true],
    ['people', '2,6', 3, true],
    ['people', 'abc', 3, false],
    ['people', '', 3, false],
  ]) {
    const r = setNeedsField(base, field, value);
    assert.equal(r.needs.people, want, `${value}`);
    assert.equal(r.ok, ok);
  }
  assert.equal(setNeedsField(base, 'goal', 'pantry').needs.goal, 'pantry');
  assert.equal(setNeedsField(base, 'goal', 'lots').ok, false);
  assert.equal(setNeedsField(base, 'effort', 'high').needs.effort, 'high');
  assert.equal(setCost(base, 'seeds', '4,5').needs.costs.seeds, 4.5);
  assert.equal(setCost(base, 'seeds', -3).needs.costs.seeds, 0);
  const bad = setCost(base, 'seeds', 'veliko');
  assert.equal(bad.ok, false);
  assert.equal(bad.needs.costs.seeds, 2);
  assert.equal(setCost(base, 'valuePerKg', '2.2').needs.valuePerKg, 2.2);
  // a damaged stored section is repaired, unknown keys kept
  const repaired = cleanNeeds({ people: 'x', goal: 'lots', costs: { seeds: 'x', water: -1 }, cropIds: ['a', 'a', 3, 'b'], extra: 1, variants: [null, { name: 5 }] });
  assert.equal(repaired.people, 4);
  assert.equal(repaired.goal, 'balanced');
  assert.deepEqual(repaired.costs, { seeds: 0, seedlings: 0, soil: 0, water: 0, other: 0 });
  assert.deepEqual(repaired.cropIds, ['a', 'b']);
  assert.equal(repaired.extra, 1);
  assert.equal(repaired.variants.length, 1);
  assert.equal(repaired.variants[0].name, '5');
});

test('desired crops: no duplicates, unknown crops refused, removal', () => {
  const known = (id) => id !== 'gone';
  let n = addNeedCrop({}, 'cesen', known).needs;
  assert.equal(addNeedCrop(n, 'cesen', known).ok, false);
  assert.equal(addNeedCrop(n, 'gone', known).ok, false);
  n = addNeedCrop(n, 'solata', known).needs;
  assert.deepEqual(n.cropIds, ['cesen', 'solata']);
  assert.deepEqual(removeNeedCrop(n, 'cesen').needs.cropIds, ['solata']);
});

test('scenarios: saved at the front, unnamed ones numbered, loaded without losing the list, deleted', () => {
  let n = cleanNeeds({ people: 2, goal: 'fresh', cropIds: ['cesen'] });
  n = saveVariant(n, { date: '2026-12-16', id: 'a' }).needs;
  n = saveVariant({ ...n, people: 6 }, { name: '  Več ozimnice ', date: '2026-12-16', id: 'b' }).needs;
  n = saveVariant(n, { date: '2026-12-17', id: 'c' }).needs;
  assert.deepEqual(n.variants.map((v) => v.name), ['Varianta 3', 'Več ozimnice', 'Varianta 1']);
  assert.equal(n.variants[1].needs.people, 6);
  const loaded = loadVariant({ ...n, people: 9, goal: 'pantry' }, 2).needs;
  assert.equal(loaded.people, 2);
  assert.equal(loaded.goal, 'fresh');
  assert.equal(loaded.variants.length, 3);
  assert.deepEqual(deleteVariant(n, 1).needs.variants.map((v) => v.id), ['c', 'a']);
  // figures from the scenario's own crops, or the current ones when it has none
  const f = variantFigures(n.variants[2], { spacing, planCount: () => 12, current: ['paradiznik'] });
  assert.equal(f.coverage, 50); // garlic fresh 12 · 2 = 24, 12 planned
  assert.equal(Math.round(f.area * 100) / 100, 0.6); // 24 · 0.025
  const none = variantFigures({ needs: { people: 4, goal: 'balanced' } }, { spacing, planCount: () => 22, current: ['paradiznik'] });
  assert.equal(none.coverage, 100);
});

#!/usr/bin/env node
// What the restore-point guard adds to a save of the plan document: a save
// without the guard, a save with it inside the 12 s gap (the usual case: nothing
// is copied or hashed), and a save that takes an automatic point (the stored
// document before the save is fingerprinted and joined into the point list), for
// the realistic garden of save-state.js and for a 1.2 MB document.
//
//   node --expose-gc bench/restore-points.js   Node, in-memory localStorage

import { performance } from 'node:perf_hooks';
import { realisticDocument, measure } from './save-state.js';

class MemoryStorage {
  constructor() { this.map = new Map(); }
  getItem(k) { return this.map.has(k) ? this.map.get(k) : null; }
  setItem(k, v) { this.map.set(k, String(v)); }
  removeItem(k) { this.map.delete(k); }
}

const { setStorageBackend } = await import('../app/js/core/store.js');
const { loadState, settleStart, saveState, registerDocField, LS_KEY, _resetDocumentForTests } = await import('../app/js/core/document.js');
const { registerAfterSave } = await import('../app/js/core/hooks.js');
const { automaticPoint, setPointSources, _resetPointsForTests } = await import('../app/js/backup/point-store.js');

const storage = new MemoryStorage();
setStorageBackend(storage);
setPointSources({ advancedKey: 'brinel_advanced_v130', futureKey: 'brinel_future_v160', profileId: () => 'main' });

let tick = 0;
registerDocField('benchTick', { gather: () => tick });
let clock = 0;
let guard = null; // 'gap' | 'point' | null
const own = { gap: [], point: [] }; // the guard's own time per save
registerAfterSave('restorePointGuard', (ctx) => {
  if (!guard) return;
  // inside the gap every save is 1 ms after the last point; outside it 13 s later
  clock += guard === 'gap' ? 1 : 13_000;
  const t0 = performance.now();
  automaticPoint(ctx, 'Pred nedavno spremembo', clock);
  own[guard].push(performance.now() - t0);
});
const median = (list) => {
  const s = [...list].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)] ?? 0;
};

const save = () => {
  tick += 1;
  return saveState();
};

const CASES = [
  ['realistic (20 crops, 6 beds, 50 entries)', { photoBytes: 0 }],
  ['1.2 MB document (photos inline)', { photoBytes: 1_200_000 }],
];

console.log(`restore-point guard on the save path (Node ${process.version}, in-memory store)`);
for (const [name, opts] of CASES) {
  _resetDocumentForTests();
  _resetPointsForTests();
  storage.map.clear();
  own.gap.length = 0;
  own.point.length = 0;
  const doc = realisticDocument(opts);
  storage.setItem(LS_KEY, JSON.stringify(doc));
  storage.setItem('brinel_advanced_v130', JSON.stringify({ succession: [], diagnostics: [] }));
  loadState();
  settleStart();
  let bare = Infinity;
  let gap = Infinity;
  let point = Infinity;
  const gc = globalThis.gc || (() => {});
  for (let round = 0; round < 3; round += 1) {
    gc();
    guard = null;
    bare = Math.min(bare, measure(save));
    gc();
    guard = 'gap';
    gap = Math.min(gap, measure(save));
    gc();
    guard = 'point';
    point = Math.min(point, measure(save, { batches: 7 }));
  }
  const size = storage.getItem(LS_KEY).length;
  console.log(`  ${name.padEnd(42)} ${(size / 1024).toFixed(0).padStart(5)} KiB   save ${bare.toFixed(3)} ms   `
    + `in the gap ${gap.toFixed(3)} ms (+${(((gap - bare) / bare) * 100).toFixed(1)} %)   `
    + `with a point ${point.toFixed(3)} ms (+${(((point - bare) / bare) * 100).toFixed(0)} %)\n`
    + `  ${''.padEnd(42)}         the guard itself: ${median(own.gap).toFixed(4)} ms in the gap, ${median(own.point).toFixed(3)} ms taking a point`);
}

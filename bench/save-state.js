#!/usr/bin/env node
// saveState against a bare JSON.stringify + localStorage.setItem of the same
// object, for a realistic garden (20 crops, 6 raised beds, 50 journal entries
// without photos) and a heavy one (the same with 2 MB of photos inline).
// The ratio (saveState / bare) is the figure: it shows what gathering, the
// save indicator and the after-save hooks add to the write itself.
//
//   node bench/save-state.js            Node, with an in-memory localStorage
//   node bench/save-state.js --browser  Chromium through playwright-core and
//                                        build/brinel-web, real localStorage

import { performance } from 'node:perf_hooks';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const CROP_IDS = ['paradiznik', 'solata', 'korenje', 'redkvica', 'bazilika', 'cebula', 'bucke', 'fizol', 'spinaca', 'jagode',
  'paprika', 'kumara', 'blitva', 'por', 'cesen', 'grah', 'rukola', 'peteršilj', 'drobnjak', 'ognjic'];

export function realisticDocument({ photoBytes = 0 } = {}) {
  const photos = Math.max(0, Math.round(photoBytes / 250_000));
  const photo = (i) => `data:image/jpeg;base64,${String.fromCharCode(65 + (i % 26)).repeat(photoBytes ? Math.floor(photoBytes / photos / 4) * 4 : 0)}`;
  return {
    version: '1.10.50', lang: 'si', postal: '1000', region: '1', regionState: { si: '1', generic: 'cont' },
    groundW: '6', groundL: '8', groundMode: 'auto', groundCols: '2', groundRows: '3', groundPathX: '40', groundPathY: '40',
    bedTypes: [{ w: 120, l: 300, count: 2 }, { w: 80, l: 200, count: 2 }],
    groundContent: { ground1: { paradiznik: 6, bazilika: 4 }, ground2: { solata: 12 } },
    groundArr: { ground1: { mode: 'rows', rows: [{ main: 'paradiznik', inter: 'bazilika' }] } },
    beds: Array.from({ length: 6 }, (_, i) => ({ kind: 'raised', w: 120, l: 200 + i * 20, h: 40, content: i % 2 ? { solata: 8 } : null, arr: null })),
    pots: [{ shape: 'round', material: 'terakota', d: 30, a: 30, w: 40, l: 80, h: 30, c: 4, content: { bazilika: 1 }, contents: null }],
    crops: Object.fromEntries(CROP_IDS.map((id, i) => [id, i % 3 ? 0 : i + 2])),
    customCrops: [{ id: 'c_cili', n: 'Čili', sp: 40, rows: 50, icon: '🌶️' }],
    diary: Array.from({ length: 50 }, (_, i) => ({
      date: `2024-${String(3 + (i % 6)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')}`,
      cat: ['sow', 'plant', 'water', 'harvest'][i % 4], text: `Zapis ${i}: zalil, pobral plevel in pregledal liste.`,
      crop: CROP_IDS[i % 20], qty: i % 4 === 3 ? 1.5 : 0, unit: 'kg', photo: i < photos ? photo(i) : null, wx: '☀️', temp: 18,
    })),
    reminders: Array.from({ length: 10 }, (_, i) => ({ date: `2024-06-${String(i + 1).padStart(2, '0')}`, text: `Opomnik ${i}`, done: i % 2 === 0 })),
    tips: [{ title: 'KIS', text: 'setveni koledar', url: 'https://www.kis.si/' }],
    positions: {}, positionsSig: 'sig',
    placed: { bed0: Array.from({ length: 30 }, (_, i) => ({ id: CROP_IDS[i % 20], fx: (i % 6) / 6, fy: Math.floor(i / 6) / 5, visualRadius: 9, slot: 'brush' })) },
    avGroundSpatial: { active: false, beds: {} }, layoutZoom: 1, plannerBrush: { mode: 'off', cropId: null },
    designPlot: { w: 12, l: 10 },
    designZones: Array.from({ length: 8 }, (_, i) => ({ id: `z${i + 1}`, type: i % 2 ? 'veg' : 'grass', x: i, y: i, w: 2, l: 3, rot: 0 })),
    dzSeq: 9, designObjects: Array.from({ length: 12 }, (_, i) => ({ id: `o${i + 1}`, kind: 'tree', x: i, y: 2 })), doSeq: 13,
    designToPlanner: false, designZoom: 1, myTemplateLibrary: null,
    avRaisedSpatial: {}, avPlannerFixVersion: '1.6.3.2', cropSpacingOverrides: { solata: { sp: 25, rows: 30 } },
    cropSpacingRecommendations: {}, cropLibraryGroups: {},
  };
}

// Median time per call over batches that each run at least `batchMs`.
export function measure(fn, { batches = 15, batchMs = 40 } = {}) {
  for (let i = 0; i < 3; i += 1) fn();
  const per = [];
  for (let b = 0; b < batches; b += 1) {
    let n = 0;
    const t0 = performance.now();
    let t = t0;
    while (t - t0 < batchMs) {
      fn();
      n += 1;
      t = performance.now();
    }
    per.push((t - t0) / n);
  }
  per.sort((a, b) => a - b);
  return per[Math.floor(per.length / 2)];
}

class MemoryStorage {
  constructor() { this.map = new Map(); }
  getItem(k) { return this.map.has(k) ? this.map.get(k) : null; }
  setItem(k, v) { this.map.set(k, String(v)); }
  removeItem(k) { this.map.delete(k); }
}

const CASES = [
  ['realistic (20 crops, 6 beds, 50 entries)', { photoBytes: 0 }],
  ['heavy (the same + 2 MB of photos)', { photoBytes: 2_000_000 }],
];

function report(rows, where) {
  console.log(`saveState vs bare JSON.stringify + setItem (${where})`);
  for (const r of rows) {
    console.log(`  ${r.name.padEnd(42)} ${(r.size / 1024).toFixed(0).padStart(6)} KiB   saveState ${r.save.toFixed(3).padStart(8)} ms   bare ${r.bare.toFixed(3).padStart(8)} ms   ratio ${(r.save / r.bare).toFixed(2)}`);
  }
}

async function inNode() {
  const { setStorageBackend } = await import('../app/js/core/store.js');
  const { loadState, saveState, LS_KEY } = await import('../app/js/core/document.js');
  const storage = new MemoryStorage();
  setStorageBackend(storage);
  const rows = [];
  for (const [name, opts] of CASES) {
    const doc = realisticDocument(opts);
    storage.setItem(LS_KEY, JSON.stringify(doc));
    loadState();
    // alternate the two, three rounds, and keep each one's best median
    let save = Infinity;
    let bare = Infinity;
    for (let round = 0; round < 3; round += 1) {
      save = Math.min(save, measure(() => saveState()));
      bare = Math.min(bare, measure(() => storage.setItem(LS_KEY, JSON.stringify(doc))));
    }
    rows.push({ name, size: storage.getItem(LS_KEY).length, save, bare });
  }
  report(rows, `Node ${process.version}, in-memory store`);
}

async function inBrowser() {
  const { chromium } = await import('playwright-core');
  const { startServer, CHROMIUM } = await import('../tests/e2e/fixture.js');
  const server = await startServer();
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'], headless: true });
  try {
    const page = await browser.newPage();
    await page.goto(new URL('index.html', server.baseUrl).href);
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
    const rows = [];
    for (const [name, opts] of CASES) {
      const doc = realisticDocument(opts);
      const row = await page.evaluate(async ({ doc: d, measureSrc }) => {
        const measure = new Function(`return (${measureSrc})`)();
        const { loadState, saveState, LS_KEY } = await import('/js/core/document.js');
        localStorage.clear();
        localStorage.setItem(LS_KEY, JSON.stringify(d));
        loadState();
        const save = measure(() => saveState());
        const text = localStorage.getItem(LS_KEY);
        localStorage.removeItem(LS_KEY);
        const bare = measure(() => localStorage.setItem('bench_bare', JSON.stringify(d)));
        localStorage.removeItem('bench_bare');
        return { save, bare, size: text.length };
      }, { doc, measureSrc: measure.toString() });
      rows.push({ name, ...row });
    }
    report(rows, `Chromium ${browser.version()}, real localStorage`);
  } finally {
    await browser.close();
    server.stop();
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  if (process.argv.includes('--browser')) await inBrowser();
  else await inNode();
}

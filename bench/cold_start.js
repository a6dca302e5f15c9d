#!/usr/bin/env node
// Cold start of the desktop program to the start page's load event, next to
// the same WebKitGTK showing an empty page (build/brinel-bench-empty).
//
//   node bench/cold_start.js [runs]        (default 10 runs of each)
//
// BRINEL_DESKTOP and BRINEL_BENCH_EMPTY name other builds of the two programs.
//
// Each run is a new process on a private Xvfb display; the time is taken from
// just before the process is spawned to the "loaded" line it prints once the
// main frame's load event has run (brinel --exit-after-load). "empty profile"
// runs get fresh data and cache folders, as on a first start; "existing
// profile" runs reuse the folders of an earlier start, as on every later one.
// The operating system's file cache is warm after one unmeasured start of
// each program.

import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startXvfb } from '../tests/desktop/driver.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const BRINEL = process.env.BRINEL_DESKTOP || path.join(ROOT, 'build/brinel');
const EMPTY = process.env.BRINEL_BENCH_EMPTY || path.join(ROOT, 'build/brinel-bench-empty');
const runs = Number(process.argv[2] || 10);

for (const bin of [BRINEL, EMPTY]) {
  if (!existsSync(bin)) {
    console.error(`${bin} is missing: build first (cmake --build build)`);
    process.exit(1);
  }
}

// Milliseconds from spawn to the "loaded" line; waits for the process to end.
function timeOne(bin, args, env) {
  return new Promise((resolve, reject) => {
    const t0 = process.hrtime.bigint();
    const child = spawn(bin, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let loadedAt = null;
    let out = '';
    let err = '';
    child.stderr.on('data', (d) => { err = (err + d).slice(-2000); });
    const timer = setTimeout(() => child.kill('SIGKILL'), 30000);
    child.stdout.on('data', (d) => {
      out += d;
      if (loadedAt === null && out.includes('loaded\n')) loadedAt = process.hrtime.bigint();
    });
    child.once('error', reject);
    child.once('exit', (code, signal) => {
      clearTimeout(timer);
      if (loadedAt === null) {
        reject(new Error(`${path.basename(bin)} did not report its load event (${signal || `status ${code}`}): ${err}`));
      } else {
        resolve(Number(loadedAt - t0) / 1e6);
      }
    });
  });
}

// WebKit's helper processes end shortly after their program; the next run
// starts once they have, so that runs do not overlap.
async function helpersGone(dir, timeout = 5000) {
  const wanted = `XDG_DATA_HOME=${path.join(dir, 'data')}`;
  const end = Date.now() + timeout;
  for (;;) {
    const alive = readdirSync('/proc').some((name) => {
      if (!/^\d+$/.test(name)) return false;
      try { return readFileSync(`/proc/${name}/environ`, 'latin1').split('\0').includes(wanted); } catch { return false; }
    });
    if (!alive || Date.now() > end) return;
    await new Promise((r) => setTimeout(r, 20));
  }
}

async function run(bin, args, display, dir) {
  const ms = await timeOne(bin, args, profileEnv(display, dir));
  await helpersGone(dir);
  return ms;
}

function profileEnv(display, dir) {
  return {
    ...process.env,
    DISPLAY: display,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
    HOME: dir,
    XDG_DATA_HOME: path.join(dir, 'data'),
    XDG_CACHE_HOME: path.join(dir, 'cache'),
    XDG_CONFIG_HOME: path.join(dir, 'config'),
  };
}

function stats(values) {
  const s = [...values].sort((a, b) => a - b);
  const median = s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  return { median, min: s[0], max: s[s.length - 1] };
}

const xvfb = await startXvfb();
const dirs = [];
const freshDir = () => { const d = mkdtempSync(path.join(os.tmpdir(), 'brinel-bench-')); dirs.push(d); return d; };
try {
  const cases = {
    'brinel, empty profile': [],
    'brinel, existing profile': [],
    'empty page, same WebKitGTK': [],
  };
  const existing = freshDir();
  // Warm-up (not counted): fills the OS file cache and the reused profile.
  await run(BRINEL, ['--exit-after-load'], xvfb.display, existing);
  await run(EMPTY, [], xvfb.display, freshDir());

  for (let i = 0; i < runs; ++i) {
    cases['brinel, empty profile'].push(await run(BRINEL, ['--exit-after-load'], xvfb.display, freshDir()));
    cases['brinel, existing profile'].push(await run(BRINEL, ['--exit-after-load'], xvfb.display, existing));
    cases['empty page, same WebKitGTK'].push(await run(EMPTY, [], xvfb.display, freshDir()));
  }

  console.log(`Cold start to the load event, ${runs} runs each (ms; Xvfb, ${os.cpus().length} CPUs)`);
  console.log(`${'case'.padEnd(30)} ${'median'.padStart(8)} ${'min'.padStart(8)} ${'max'.padStart(8)}`);
  const baseline = stats(cases['empty page, same WebKitGTK']).median;
  for (const [name, values] of Object.entries(cases)) {
    const { median, min, max } = stats(values);
    const diff = median - baseline;
    const extra = name.startsWith('brinel')
      ? `   (${diff < 0 ? '-' : '+'}${Math.abs(diff).toFixed(0)} against the empty page)` : '';
    console.log(`${name.padEnd(30)} ${median.toFixed(0).padStart(8)} ${min.toFixed(0).padStart(8)} ${max.toFixed(0).padStart(8)}${extra}`);
  }
} finally {
  xvfb.child.kill('SIGTERM');
  for (const d of dirs) rmSync(d, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

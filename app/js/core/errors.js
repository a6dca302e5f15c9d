// Failure log. A feature's failure is logged and never stops the base
// operation; runtime errors and unhandled rejections are collected (the last 20)
// for the status check.

const MAX_ERRORS = 20;
const collected = [];

function remember(entry) {
  collected.push(entry);
  if (collected.length > MAX_ERRORS) collected.splice(0, collected.length - MAX_ERRORS);
}

function messageOf(err) {
  if (err instanceof Error) return err.message || String(err);
  if (typeof err === 'string') return err;
  try {
    return JSON.stringify(err) ?? String(err);
  } catch {
    return String(err);
  }
}

// Logs a guarded failure (console and collector). `where` names the feature or hook.
export function reportError(where, err) {
  remember({ time: Date.now(), source: where, message: messageOf(err) });
  console.error(`[${where}]`, err);
}

// The collected errors, oldest first (copies).
export function recentErrors() {
  return collected.map((e) => ({ ...e }));
}

export function clearRecentErrors() {
  collected.length = 0;
}

// Runs fn; a throw is reported and `fallback` returned instead.
export function guard(where, fn, fallback) {
  try {
    return fn();
  } catch (err) {
    reportError(where, err);
    return fallback;
  }
}

const IGNORED = /ResizeObserver loop/i;

// Collects the page's runtime errors and unhandled rejections. Idempotent.
let installed = false;
export function installErrorCollector(target = globalThis) {
  if (installed || !target?.addEventListener) return;
  installed = true;
  target.addEventListener('error', (e) => {
    const message = e?.message || messageOf(e?.error);
    if (IGNORED.test(message)) return;
    remember({ time: Date.now(), source: e?.filename ? `${e.filename}:${e.lineno}` : 'error', message });
  });
  target.addEventListener('unhandledrejection', (e) => {
    const message = messageOf(e?.reason);
    if (IGNORED.test(message)) return;
    remember({ time: Date.now(), source: 'unhandledrejection', message });
  });
}

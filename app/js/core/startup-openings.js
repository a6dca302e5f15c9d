// Dialogs that may open by themselves after start-up (the guided setup for a
// user with nothing yet, later the tour or the launcher): each entry names its
// delay and a check made when the delay has passed; start-up runs them once.
//
//   registerStartupOpening(name, { delayMs, open })   open() decides again and opens
//   runStartupOpenings(schedule = setTimeout)          called once by shell/startup.js

const entries = [];
let started = false;

export function registerStartupOpening(name, { delayMs = 0, open } = {}) {
  if (typeof open !== 'function') throw new TypeError(`startup opening ${name}: open() required`);
  entries.push({ name, delayMs: Math.max(0, Number(delayMs) || 0), open });
}

export function runStartupOpenings(schedule = (fn, ms) => setTimeout(fn, ms)) {
  if (started) return false;
  started = true;
  for (const e of entries) {
    schedule(() => {
      try {
        e.open();
      } catch (err) {
        console.error(`startup opening ${e.name} failed`, err);
      }
    }, e.delayMs);
  }
  return true;
}

// Non-blocking messages. One host (#toastHost, created on first use) stacks
// the messages; each fades in on the next frame, stays
// min(6000, 2400 + 45 × characters) ms, fades out and is removed 320 ms later.

export const TOAST_TONES = Object.freeze(['', 'ok', 'warn', 'err']);
export const TOAST_FADE_MS = 320;

export function toastDuration(message) {
  return Math.min(6000, 2400 + 45 * [...String(message ?? '')].length);
}

function nativeAlert(text) {
  const fn = globalThis.__nativeAlert || globalThis.alert;
  try {
    fn?.call(globalThis, text);
  } catch {
    /* no way left to show it */
  }
}

function host() {
  let el = document.getElementById('toastHost');
  if (el) return el;
  el = document.createElement('div');
  el.id = 'toastHost';
  el.className = 'toast-host';
  el.setAttribute('role', 'status');
  el.setAttribute('aria-live', 'polite');
  document.body.append(el);
  return el;
}

// message: text; tone: '', 'ok', 'warn' or 'err'. Returns the element (null
// when the page had no body yet and the platform alert was used).
export function showToast(message, tone = '') {
  const text = message === null || message === undefined ? '' : String(message);
  if (typeof document === 'undefined' || !document.body) {
    nativeAlert(text);
    return null;
  }
  try {
    const el = document.createElement('div');
    el.className = TOAST_TONES.includes(tone) && tone ? `toast ${tone}` : 'toast';
    el.textContent = text;
    host().append(el);
    requestAnimationFrame(() => el.classList.add('show'));
    setTimeout(() => {
      el.classList.remove('show');
      el.classList.add('leaving');
      setTimeout(() => el.remove(), TOAST_FADE_MS);
    }, toastDuration(text));
    return el;
  } catch {
    nativeAlert(text);
    return null;
  }
}

// window.alert becomes a toast; the platform's blocking alert stays reachable
// as window.__nativeAlert. Idempotent.
export function installAlertReplacement(win = globalThis) {
  if (win.__nativeAlert) return;
  const native = win.alert;
  win.__nativeAlert = native;
  win.alert = function alert(message) {
    const text = message === undefined ? '' : String(message);
    if (!win.document?.body) {
      native.call(win, text);
      return;
    }
    try {
      if (!showToast(text, '')) native.call(win, text);
    } catch {
      native.call(win, text);
    }
  };
}

// Printing a prepared document (reports). The document is written into an
// invisible zero-size frame and that frame is printed once: 350 ms after it
// has loaded, or after 1400 ms at the latest. The frame goes 2000 ms after
// printing. Anything failing prints the main page instead.
//
// The frame's document inherits the page's policy: it styles itself with a
// linked style sheet (PRINT_DOC_STYLESHEET, relative to the page) or style
// attributes; style blocks in it do not apply. The frame is sandboxed
// (PRINT_FRAME_SANDBOX): no script of any kind runs in it (script elements,
// event attributes, javascript: links), so a printed document can never reach
// the page or its bridge; it keeps the page's origin so that the page may
// print it, and may show the print dialog.

import { reportError } from './errors.js';

export const PRINT_DOC_STYLESHEET = 'css/print-doc.css';
export const PRINT_AFTER_LOAD_MS = 350;
export const PRINT_LATEST_MS = 1400;
export const PRINT_FRAME_KEEP_MS = 2000;
export const PRINT_FRAME_SANDBOX = 'allow-same-origin allow-modals';

export function brinelPrintDoc(html, { win = globalThis } = {}) {
  const doc = win.document;
  let frame = null;
  const fallback = (err) => {
    if (err) reportError('brinelPrintDoc', err);
    frame?.remove();
    try {
      win.print();
    } catch (e) {
      reportError('print', e);
    }
  };
  try {
    frame = doc.createElement('iframe');
    frame.className = 'print-frame';
    frame.setAttribute('aria-hidden', 'true');
    frame.tabIndex = -1;
    frame.setAttribute('sandbox', PRINT_FRAME_SANDBOX);
    Object.assign(frame.style, { position: 'fixed', right: '0', bottom: '0', width: '0', height: '0', border: '0' });
    let printed = false;
    let latest = null;
    const printOnce = () => {
      if (printed) return;
      printed = true;
      clearTimeout(latest);
      try {
        frame.contentWindow.focus();
        frame.contentWindow.print();
      } catch (err) {
        fallback(err);
        return;
      }
      setTimeout(() => frame.remove(), PRINT_FRAME_KEEP_MS);
    };
    frame.addEventListener('load', () => setTimeout(printOnce, PRINT_AFTER_LOAD_MS), { once: true });
    latest = setTimeout(printOnce, PRINT_LATEST_MS);
    frame.srcdoc = String(html ?? '');
    doc.body.append(frame);
    return frame;
  } catch (err) {
    fallback(err);
    return null;
  }
}

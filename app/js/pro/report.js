// The printable report as one HTML document. Pure: the page gives the texts and
// the copied views (already stripped of controls and scripts); every text put in
// here is escaped.

export function esc(value) {
  if (value === null || value === undefined) return '';
  return String(value).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

/**
 * { lang, garden, date, texts: { report_sections, report_date, report_garden },
 *   sections: [{ icon, title, html, pageBreak }], stylesheet }
 */
export function reportDocument({ lang, garden, date, texts, sections, stylesheet }) {
  const parts = sections.map((s) => `<section class="rp-section${s.pageBreak ? ' rp-break' : ''}">`
    + `<h2>${esc(s.icon)} ${esc(s.title)}</h2><div class="rp-view">${s.html || ''}</div></section>`);
  return `<!DOCTYPE html><html lang="${esc(lang)}"><head><meta charset="utf-8">`
    + `<title>Brinel Pro — ${esc(garden)}</title><link rel="stylesheet" href="${esc(stylesheet)}"></head>`
    + '<body class="rp-report"><header class="rp-head"><span class="rp-badge">PRO</span>'
    + `<h1>🌱 Brinel Pro</h1><p class="muted">${esc(texts.report_sections)}</p>`
    + `<p class="rp-line"><b>${esc(texts.report_date)}:</b> ${esc(date)} · <b>${esc(texts.report_garden)}:</b> ${esc(garden)}</p>`
    + `</header>${parts.join('')}</body></html>`;
}

// What a copied view must not carry into the printed document.
export const STRIP_SELECTOR = [
  'script', 'iframe', 'object', 'embed', 'button', 'input', 'select', 'textarea', 'form', 'label', 'dialog',
  '[role=tablist]', '.toolbar', '.tabs', '[data-action]', '[contenteditable]', '.no-print',
].join(',');

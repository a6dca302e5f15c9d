// A crop drawing as a self-contained SVG image (a data: URL), so the plan can
// show thousands of plants as one <image> each instead of thousands of drawn
// shapes. Only the catalogue's known tags and attributes are written, every
// value escaped; an SVG shown as an image runs nothing and loads nothing.

import { ART_TAGS, ART_ATTRS } from '../catalogue/index.js';

const xml = (v) => String(v).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&apos;');

/** The shapes of a drawing ({tag, attrs, text}) as an SVG document on the 24 × 24 grid. */
export function artSvgText(shapes) {
  const parts = [];
  for (const s of Array.isArray(shapes) ? shapes : []) {
    if (!s || !ART_TAGS.includes(s.tag)) continue;
    const attrs = [];
    for (const name of ART_ATTRS) {
      const v = s.attrs && Object.hasOwn(s.attrs, name) ? s.attrs[name] : undefined;
      if (typeof v === 'number' ? Number.isFinite(v) : typeof v === 'string') attrs.push(` ${name}="${xml(v)}"`);
    }
    const body = s.tag === 'text' && typeof s.text === 'string' ? xml(s.text) : '';
    parts.push(`<${s.tag}${attrs.join('')}>${body}</${s.tag}>`);
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24">${parts.join('')}</svg>`;
}

/** The drawing as a data: URL for an <image>. */
export function artDataUrl(shapes) {
  return `data:image/svg+xml,${encodeURIComponent(artSvgText(shapes))}`;
}

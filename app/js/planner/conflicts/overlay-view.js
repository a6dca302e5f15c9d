// The conflict overlay over each area's plants (the planting view's 'conflicts'
// layer): for up to OVERLAY_PAIRS confirmed, not accepted pairs (closest first) a red
// dashed line between their two closest plants, red dashed rings around them
// (radius max(8, nominal + 3)) with the pair's tooltip, and a badge in the area's top
// right corner with the number of such pairs ("+" when not all are drawn). The area
// of a running manual separation is outlined. Hidden while conflictOverlayHidden().

import { svg, nothing } from '../../../vendor/lit-html/lit-html.js';
import { findCrop, cropNameRaw } from '../../catalogue/index.js';
import { OVERLAY_PAIRS } from './analysis.js';
import { confirmedPairs, conflictOverlayHidden, analyzeKey } from './state.js';
import { editing } from './marks/spatial-store.js';

const r1 = (x) => Math.round(x * 10) / 10;

function nameOf(id, lang) {
  const c = findCrop(id);
  return c ? cropNameRaw(c, lang) : String(id);
}

/** The tooltip of a pair: "a ↔ b — nearest/threshold cm" and "(n×)" for several plant pairs. */
export function pairTitle(p, lang) {
  const count = p.violationCount > 1 ? ` (${p.violationCount}×)` : '';
  return `${nameOf(p.a, lang)} ↔ ${nameOf(p.b, lang)} — ${Math.round(p.nearest)}/${p.threshold} cm${count}`;
}

// While a manual separation of this area runs: every plant of the two crops gets a
// ring, red when it stands too close to the other crop, orange otherwise.
function editingMarks(pairs, edit, cells, a) {
  const p = pairs.find((x) => (x.a === edit.a && x.b === edit.b) || (x.a === edit.b && x.b === edit.a));
  if (!p) return nothing;
  const red = new Set();
  for (const v of p.violations) {
    red.add(v.i);
    red.add(v.j);
  }
  const rr = Math.max(8, (Number(a.pc.r) || 0) + 3);
  return svg`<g class="cf-editing-marks">${cells.map((c, i) => (c.id === edit.a || c.id === edit.b
    ? svg`<circle class=${red.has(i) ? 'cf-ring' : 'cf-ring cf-ring-orange'} cx=${r1(c.x)} cy=${r1(c.y)} r=${r1(rr)}></circle>`
    : nothing))}</g>`;
}

export function conflictLayer(a, lang) {
  const edit = editing();
  const outline = edit && edit.key === a.key
    ? svg`<rect class="cf-editing" x="1" y="1" width=${r1(Math.max(0, a.W - 2))} height=${r1(Math.max(0, a.H - 2))} rx="4"></rect>`
    : nothing;
  if (conflictOverlayHidden()) return outline;
  const cells = a.pc && Array.isArray(a.pc.cells) ? a.pc.cells : [];
  if (!cells.length) return outline;
  const pairs = confirmedPairs(a.key);
  const { record, pairs: all } = analyzeKey(a.key);
  if (!record || record.list.length !== cells.length) return outline;
  const marks = edit && edit.key === a.key ? editingMarks(all, edit, cells, a) : nothing;
  if (!pairs.length) return svg`${outline}${marks}`;
  const shown = pairs.slice(0, OVERLAY_PAIRS);
  const rr = Math.max(8, (Number(a.pc.r) || 0) + 3);
  return svg`${outline}${marks}<g class="cf-overlay" data-conflicts=${pairs.length}>
    ${shown.map((p) => {
      const [i, j] = p.nearestPair || [];
      const c1 = cells[i];
      const c2 = cells[j];
      if (!c1 || !c2) return nothing;
      const title = pairTitle(p, lang);
      return svg`<g class="cf-pair" data-pair=${p.key}><title>${title}</title>
        <line class="cf-line" x1=${r1(c1.x)} y1=${r1(c1.y)} x2=${r1(c2.x)} y2=${r1(c2.y)}></line>
        <circle class="cf-ring" cx=${r1(c1.x)} cy=${r1(c1.y)} r=${r1(rr)}></circle>
        <circle class="cf-ring" cx=${r1(c2.x)} cy=${r1(c2.y)} r=${r1(rr)}></circle></g>`;
    })}
    <g class="cf-badge" transform=${`translate(${r1(a.W - 12)} 12)`}><circle r="10"></circle>
      <text text-anchor="middle" y="4">${pairs.length > shown.length ? `${shown.length}+` : String(pairs.length)}</text></g>
  </g>`;
}

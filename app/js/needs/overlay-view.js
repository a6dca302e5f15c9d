// What the sun-exposure layers add to the garden plan tab: the layer filter the
// canvas asks for every zone and object (hidden groups are not drawn), an
// overlay drawn after every site-plan draw (designRendered) into its own group
// of #dzSvg (the north marker and the obstacles with their names, bound as
// text), and the bar's card 🧭 with the north angle and its two buttons.

import { html, svg, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { currentLang } from '../core/lang.js';
import { designRendered } from '../core/hooks.js';
import { getSite } from '../designer/state.js';
import { dzScale } from '../designer/model.js';
import { registerLayerFilter } from '../designer/layers.js';
import { registerBarItem } from '../designer/bar.js';
import { futureRecord } from '../twin/future-store.js';
import { cleanSmart, zoneShown, objectsShown, northMarker, obstacleBox, OBSTACLE_FILL } from './sun.js';
import { SMART_TEXT as M } from './messages.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const r1 = (v) => Math.round(v * 10) / 10;

/** The overlay of a site plan at S pixels per metre (plot PW × PL pixels). */
export function overlayTemplate(smart, S, PW) {
  const m = northMarker(PW + 2);
  return svg`<g class="fx-north-marker" transform=${`translate(${r1(m.x - 1)} ${r1(m.y - 1)}) rotate(${smart.north})`}>
      <circle r="15" fill="#ffffffd9" stroke="#2c5e34" stroke-width="1.2"></circle>
      <path d="M0 -12 L5 4 L0 1 L-5 4 Z" fill="#2c5e34"></path>
      <text y="13" text-anchor="middle" font-size="8" font-weight="700" fill="#2c5e34">N</text>
    </g>
    ${smart.layers.obstacles === false ? nothing : smart.obstacles.map((o) => {
      const b = obstacleBox(o, S);
      return svg`<g class="fx-obstacle" data-obstacle-id=${o.id} opacity="0.88">
        <rect x=${r1(b.x)} y=${r1(b.y)} width=${r1(b.w)} height=${r1(b.h)} rx="3" fill=${OBSTACLE_FILL[o.type] || OBSTACLE_FILL.house} stroke="#777" stroke-width="1.2"></rect>
        <text x=${r1(b.cx)} y=${r1(b.cy)} dominant-baseline="central" text-anchor="middle" font-size="10" fill="#333">${o.name}</text>
      </g>`;
    })}`;
}

/** Draws the overlay into the canvas (its own group, added once per canvas). */
export function drawOverlay() {
  const svgEl = document.getElementById('dzSvg');
  if (!svgEl) return;
  let layer = svgEl.querySelector(':scope > g.fx-smart-overlay');
  if (!layer) {
    layer = document.createElementNS(SVG_NS, 'g');
    layer.setAttribute('class', 'fx-smart-overlay');
    layer.setAttribute('pointer-events', 'none');
    svgEl.appendChild(layer);
  }
  const site = getSite();
  const S = dzScale(site.designPlot);
  render(overlayTemplate(cleanSmart(futureRecord().smart), S, site.designPlot.w * S), layer);
}

/** Installs the filter, the overlay and the bar card; deps: {openTab(), showAllLayers()}. */
export function installSmartOverlay(deps) {
  // the layers are read once per draw, not once per zone
  let layers = null;
  registerLayerFilter(({ kind, item }) => {
    if (!layers) {
      layers = cleanSmart(futureRecord().smart).layers;
      queueMicrotask(() => { layers = null; });
    }
    return kind === 'zone' ? zoneShown(item, layers) : objectsShown(layers);
  });
  designRendered.add(() => {
    try {
      drawOverlay();
    } catch (err) {
      console.error('[smart] overlay not drawn', err);
    }
  });
  registerBarItem('fxSmartLayout', () => {
    const lang = currentLang();
    const north = cleanSmart(futureRecord().smart).north;
    return html`<span class="fx-smart-card" role="group" aria-label=${M.t('smart', lang)}>
      <strong>${M.t('smart', lang)}</strong>
      <span class="fx-muted">${M.t('north_hint', lang)}: ${north}°</span>
      <button type="button" class="dz-btn" data-fx-smart="open">${M.t('open_tab', lang)}</button>
      <button type="button" class="dz-btn" data-fx-smart="all">${M.t('show_all', lang)}</button>
    </span>`;
  });
  document.getElementById('designOut')?.addEventListener('click', (e) => {
    const b = e.target.closest?.('[data-fx-smart]');
    if (!b) return;
    if (b.dataset.fxSmart === 'open') deps.openTab();
    else deps.showAllLayers();
  });
}

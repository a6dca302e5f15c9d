// The 3D view of the garden plan: drawn into the design tab's container in
// place of the 2D editor while the session's isoView is set (registerIsoView).
// It reads the site plan and the zone contents, builds the scene (scene.js)
// and renders it with lit-html; it never changes the plan.
//
//   renderDesignIso(container)   the head, the stage with #dzIso, the legend
//   av3dToggle(key)              labels, plants or grid on/off (this view only)
//   av3dZoom(delta)              0: 100 %; else ±0.15 within 65 … 170 %
//   av3dBack()                   back to the 2D editor
//   av3dExport() / exportIso()   the drawing as "brinel-3d.png"
//   __av3dState                  the view state of this session (never saved)

import { html, svg, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { repeat } from '../../../vendor/lit-html/directives/repeat.js';
import { findCrop } from '../../catalogue/index.js';
import { showToast } from '../../core/toast.js';
import { reportError } from '../../core/errors.js';
import { downloadBlob } from '../../core/download.js';
import { layerCount } from '../../core/modal-stack.js';
import { getPlacement } from '../../planner/state.js';
import { getSite, getSession, setIsoView } from '../state.js';
import {
  buildIsoScene, isoZoomStep, exportSize, DEFAULT_VIEW, GRADIENT_PREFIX,
} from './scene.js';
import { isoText as M } from './messages.js';

export const EXPORT_FILE = 'brinel-3d.png';

/** The view state for the running session; it survives switching between 2D and 3D. */
export const __av3dState = { ...DEFAULT_VIEW };

let host = null;

// ---------------------------------------------------------------- the drawing

const opt = (v) => (v === undefined || v === null ? nothing : v);

function shape(it) {
  const p = {
    fill: opt(it.fill), stroke: opt(it.stroke), sw: opt(it.sw), op: opt(it.op), filter: opt(it.filter),
    cap: opt(it.cap), join: opt(it.join), dash: opt(it.dash),
  };
  switch (it.k) {
    case 'path':
      return svg`<path d=${it.d} fill=${p.fill} stroke=${p.stroke} stroke-width=${p.sw} opacity=${p.op} filter=${p.filter}
        stroke-linecap=${p.cap} stroke-linejoin=${p.join} stroke-dasharray=${p.dash}></path>`;
    case 'rect':
      return svg`<rect x=${it.x} y=${it.y} width=${it.w} height=${it.h} rx=${opt(it.rx)} fill=${p.fill} stroke=${p.stroke} stroke-width=${p.sw} opacity=${p.op}></rect>`;
    case 'circle':
      return svg`<circle cx=${it.cx} cy=${it.cy} r=${it.r} fill=${p.fill} opacity=${p.op}></circle>`;
    case 'text':
      return svg`<text x=${it.x} y=${it.y} fill=${p.fill} font-size=${it.size} font-weight=${it.bold ? 'bold' : nothing}
        text-anchor=${opt(it.anchor)} font-family="system-ui, sans-serif">${it.text}</text>`;
    default:
      return nothing;
  }
}

function defsTemplate(defs) {
  const f = defs.filter;
  return svg`<defs>
    ${defs.gradients.map((g) => svg`<linearGradient id=${`${GRADIENT_PREFIX}${g.id}`} x1=${g.x1} y1=${g.y1} x2=${g.x2} y2=${g.y2}>
      ${g.stops.map(([o, c]) => svg`<stop offset=${o} stop-color=${c}></stop>`)}</linearGradient>`)}
    <filter id=${`${GRADIENT_PREFIX}${f.id}`} x=${`${f.x * 100}%`} y=${`${f.y * 100}%`} width=${`${f.w * 100}%`} height=${`${f.h * 100}%`}>
      <feGaussianBlur stdDeviation=${f.std}></feGaussianBlur></filter>
  </defs>`;
}

/** The scene of the current plan and view state. */
export function currentScene() {
  const site = getSite();
  return buildIsoScene({ ...site, contents: getPlacement().manual }, findCrop, {
    ...__av3dState, houseText: M.t('house'), northText: M.t('north'),
  });
}

function drawingTemplate(scene) {
  return html`<svg id="dzIso" xmlns="http://www.w3.org/2000/svg" role="img" aria-label=${M.t('drawing')}
    viewBox=${`0 0 ${scene.svgW} ${scene.svgH}`} width=${scene.width} height=${scene.height}
    data-svg-w=${Math.round(scene.svgW)} data-svg-h=${Math.round(scene.svgH)}>
    ${defsTemplate(scene.defs)}${repeat(scene.groups, (g) => g.id, (g) => svg`<g>${g.items.map(shape)}</g>`)}</svg>`;
}

// ---------------------------------------------------------------- the view

function toggle(key, icon, label, title) {
  const on = __av3dState[key] === true;
  return html`<button type="button" class="iso-btn iso-toggle ${on ? 'active' : ''}" data-iso="toggle" data-key=${key}
    aria-pressed=${on ? 'true' : 'false'} title=${opt(title)}>${icon ? `${icon} ` : ''}${label}</button>`;
}

function viewTemplate(scene) {
  const pct = Math.round(__av3dState.zoom * 100);
  return html`<section class="iso-wrap" aria-labelledby="isoTitle">
    <header class="iso-head">
      <div class="iso-titles">
        <p class="iso-overline">BRINEL · ${M.t('summer').toLocaleUpperCase()}</p>
        <h3 id="isoTitle" class="iso-title">🌿 ${M.t('title')}</h3>
        <p class="iso-subtitle">${M.t('subtitle')}</p>
      </div>
      <div class="iso-actions">
        <button type="button" class="iso-btn" data-iso="back">🗺️ ${M.t('back')}</button>
        ${toggle('labels', '🏷️', M.t('labels'))}
        ${toggle('plants', '🌱', M.t('plants'))}
        ${toggle('grid', '', M.t('grid'), M.t('gridHelp'))}
        <span class="iso-zoom" role="group" aria-label=${`${M.t('zoomOut')} / ${M.t('zoomIn')}`}>
          <button type="button" class="iso-btn iso-sq" data-iso="zoom" data-delta="-0.15" title=${M.t('zoomOut')} aria-label=${M.t('zoomOut')}>−</button>
          <span class="iso-zoom-val" data-iso-zoom>${pct}%</span>
          <button type="button" class="iso-btn iso-sq" data-iso="zoom" data-delta="0.15" title=${M.t('zoomIn')} aria-label=${M.t('zoomIn')}>+</button>
          <button type="button" class="iso-btn iso-sq" data-iso="zoom" data-delta="0" title=${M.t('fit')} aria-label=${M.t('fit')}>↺</button>
        </span>
        <button type="button" class="iso-btn iso-export" data-iso="export">🖼️ ${M.t('download')}</button>
      </div>
    </header>
    <div class="iso-stage" data-iso-stage>${drawingTemplate(scene)}</div>
    <footer class="iso-legend">
      <span>🪵 ${M.t('legendRaised')}</span><span>🥕 ${M.t('legendBed')}</span><span>🟫 ${M.t('legendPath')}</span>
      <span>💧 ${M.t('legendWater')}</span><span>🏠 ${M.t('legendHouse')}</span>
      <p class="iso-hint">${M.t('hint')}</p>
    </footer>
  </section>`;
}

// The last scene drawn; a zoom step only resizes it (the plan cannot change while
// the 3D view is shown without a full redraw through renderDesign).
let lastScene = null;

function draw({ reuse = false } = {}) {
  if (!host || !host.isConnected) return false;
  const base = reuse && lastScene ? lastScene : currentScene();
  const zoom = __av3dState.zoom;
  lastScene = base;
  const scene = { ...base, zoom, width: Math.round(base.svgW * zoom), height: Math.round(base.svgH * zoom) };
  render(viewTemplate(scene), host);
  return true;
}

/** Draws the 3D view into the container (the design tab's, while isoView is set). */
export function renderDesignIso(container) {
  if (!container) return false;
  host = container;
  bind(container);
  return draw();
}

const isoShown = () => getSession().isoView === true && host?.isConnected && !!host.querySelector('#dzIso');

/** Flips labels, plants or grid and redraws this view (other keys are ignored). */
export function av3dToggle(key) {
  if (!['labels', 'plants', 'grid'].includes(key)) return false;
  __av3dState[key] = !__av3dState[key];
  if (isoShown()) draw();
  return true;
}

/** delta 0: 100 %; otherwise zoom + delta within 65 … 170 %; redraws this view. */
export function av3dZoom(delta) {
  __av3dState.zoom = isoZoomStep(__av3dState.zoom, delta);
  if (isoShown()) draw({ reuse: true });
  return __av3dState.zoom;
}

/** Back to the 2D editor. */
export function av3dBack() {
  setIsoView(false);
}

// ---------------------------------------------------------------- export

function loadImage(url) {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error('the drawing could not be read as an image'));
    img.src = url;
  });
}

function canvasBlob(canvas) {
  return new Promise((resolve, reject) => {
    canvas.toBlob((b) => (b ? resolve(b) : reject(new Error('the image could not be encoded'))), 'image/png');
  });
}

/**
 * The drawing #dzIso as a PNG on white at twice its displayed size (scaled down to
 * the canvas limit when larger), saved as "brinel-3d.png". Nothing without a
 * drawing; a failure is reported. → a promise of {width, height, reduced} or null.
 */
export async function exportIso() {
  const el = document.getElementById('dzIso');
  if (!el) return null;
  let url = null;
  try {
    const dispW = Number(el.getAttribute('width')) || el.clientWidth || 1;
    const dispH = Number(el.getAttribute('height')) || el.clientHeight || 1;
    const size = exportSize(dispW, dispH);
    const copy = el.cloneNode(true);
    copy.setAttribute('width', String(size.width));
    copy.setAttribute('height', String(size.height));
    const text = new XMLSerializer().serializeToString(copy);
    url = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
    const img = await loadImage(url);
    const canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    const g = canvas.getContext('2d');
    if (!g) throw new Error('no drawing surface');
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, size.width, size.height);
    g.drawImage(img, 0, 0, size.width, size.height);
    const blob = await canvasBlob(canvas);
    downloadBlob(EXPORT_FILE, blob);
    if (size.reduced) showToast(M.tf('exportReduced', { pct: Math.round(size.scale * 100) }), 'warn');
    return { width: size.width, height: size.height, reduced: size.reduced };
  } catch (err) {
    reportError('exportIso', err);
    showToast(M.t('exportFailed'), 'err');
    return null;
  } finally {
    if (url) URL.revokeObjectURL(url);
  }
}

export function av3dExport() {
  return exportIso();
}

// ---------------------------------------------------------------- events

const bound = new WeakSet();
let keyBound = false;

const designShown = () => document.getElementById('tab-design')?.getAttribute('aria-selected') === 'true';

function onKey(e) {
  if (e.key !== 'Escape' || e.defaultPrevented || !getSession().isoView) return;
  // an open dialog or layer closes first; the view is left only when nothing is open above it
  if (layerCount() > 0 || document.querySelector('dialog[open]')) return;
  if (!designShown()) return;
  e.preventDefault();
  av3dBack();
}

function bind(container) {
  if (!keyBound) {
    keyBound = true;
    document.addEventListener('keydown', onKey);
  }
  if (bound.has(container)) return;
  bound.add(container);
  container.addEventListener('click', (e) => {
    if (!getSession().isoView) return;
    const el = e.target instanceof Element ? e.target.closest('[data-iso]') : null;
    if (!el) return;
    try {
      switch (el.dataset.iso) {
        case 'back': av3dBack(); break;
        case 'toggle': av3dToggle(el.dataset.key); break;
        case 'zoom': av3dZoom(Number(el.dataset.delta)); break;
        case 'export': av3dExport(); break;
        default: break;
      }
    } catch (err) {
      reportError('iso', err);
    }
  });
}

// The bed layout editor's drawing and pointer handling, inside the planting view's
// stage (#avBedEditor). The session `ed` = {state, zoom, drag} comes from the
// feature; this module draws it and turns presses and drags into bed changes.
//
//   editorHostTemplate()        the stage content: the editor's root, drawn into by
//                               drawEditor (the planting view never touches its children)
//   drawEditor(ed, lang)        head, tool row and the canvas (1 unit = 1 cm)
//   bindEditor(ed, {onRelease, onZoom})   pointer and wheel handling of the root
//
// The keyboard reaches every bed (arrows move it, [ and ] turn it).
// Each bed is an SVG group with data-bed-key, kept by its key (repeat) and drawn
// through guard(): a drag step draws only the dragged bed again, and bringing a bed
// to the front moves its group. Pointer events are taken in the capture phase
// and stopped there, so the planting view beneath never sees them.

import { html, svg, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { guard } from '../../../vendor/lit-html/directives/guard.js';
import { repeat } from '../../../vendor/lit-html/directives/repeat.js';
import { reportError } from '../../core/errors.js';
import { findCrop, cropColor } from '../../catalogue/index.js';
import {
  moveBed, rotateBed, resizeBed, limitBed, dotLayout, cardSize, avBedEditorPlantWord, WHEEL_STEP, ZOOM_STEP,
} from './model.js';
import { BED_EDITOR_TEXT } from './messages.js';

const t = (k, lang) => BED_EDITOR_TEXT.t(k, lang);
/** Margin of the canvas around the world, so handles above a bed at the top stay visible. */
const PAD = 50;
const RESIZE = Object.freeze({
  nw: [0, 0], n: [0.5, 0], ne: [1, 0], e: [1, 0.5], se: [1, 1], s: [0.5, 1], sw: [0, 1], w: [0, 0.5],
});

export function editorHostTemplate() {
  return html`<div id="avBedEditor" class="av-bed-editor"></div>`;
}

const root = () => document.getElementById('avBedEditor');

/** The plant ids of a bed in drawing order: its free list, else its assignments expanded. */
export function bedPlantIds(bed, placed) {
  const list = placed && Object.prototype.hasOwnProperty.call(placed, bed.key) ? placed[bed.key] : null;
  if (Array.isArray(list)) return list.map((p) => String(p?.id ?? ''));
  const ids = [];
  for (const a of Array.isArray(bed.rec?.assign) ? bed.rec.assign : []) {
    const n = Math.max(0, Math.floor(Number(a?.count) || 0));
    for (let i = 0; i < n && ids.length < 10000; i++) ids.push(String(a.crop?.id ?? ''));
  }
  return ids;
}

/** The label lines of a bed: code, type, size and plant count. */
export function bedLabel(bed, count, lang) {
  return [
    bed.kind === 'ground' ? `G${bed.num}` : `#${bed.num}`,
    t(bed.kind === 'ground' ? 'groundType' : 'raisedType', lang),
    `${Math.round(bed.w)} × ${Math.round(bed.l)} cm`,
    `${count} ${avBedEditorPlantWord(count, lang)}`,
  ];
}

function handlesTemplate(b) {
  const cx = b.w / 2;
  return svg`<g class="be-handles">
    <line class="be-rot-line" x1=${cx} y1="0" x2=${cx} y2="-26"></line>
    <circle class="be-handle be-rot" data-handle="rot" cx=${cx} cy="-36" r="9"></circle>
    ${Object.entries(RESIZE).map(([h, [fx, fy]]) => svg`<rect class="be-handle be-resize" data-handle=${h}
      x=${fx * b.w - 7} y=${fy * b.l - 7} width="14" height="14"></rect>`)}
  </g>`;
}

function bedTemplate(b, selected, ids, lang) {
  const lines = bedLabel(b, ids.length, lang);
  const { r, dots } = dotLayout(b.w, b.l, ids.length);
  const size = cardSize(b.w, b.l);
  const cardW = size === 'tiny' ? Math.min(b.w - 4, 40) : Math.min(b.w - 8, size === 'compact' ? 96 : 150);
  const cardH = size === 'tiny' ? 18 : size === 'compact' ? 40 : 66;
  const shown = size === 'tiny' ? lines.slice(0, 1) : size === 'compact' ? [lines[0], lines[3]] : lines;
  const rot = b.rot ? ` rotate(${b.rot} ${b.w / 2} ${b.l / 2})` : '';
  return svg`<g class="be-bed be-${b.kind} ${selected ? 'be-selected' : ''}" data-bed-key=${b.key}
    transform=${`translate(${b.x} ${b.y})${rot}`} tabindex="0" role="button" aria-label=${lines.join(' · ')}>
    <title>${lines.join(' · ')}</title>
    <rect class="be-body" width=${b.w} height=${b.l} rx="6"></rect>
    ${dots.map((d, i) => svg`<circle class="be-dot" cx=${d.x} cy=${d.y} r=${r} fill=${cropColor(findCrop(ids[i]))}></circle>`)}
    <g class="be-card ${size ? `be-card-${size}` : ''}" transform="translate(4 4)">
      <rect width=${Math.max(10, cardW)} height=${cardH} rx="4"></rect>
      ${shown.map((line, i) => svg`<text x="5" y=${13 + i * 15} class=${i === 0 ? 'be-code' : ''}>${line}</text>`)}
    </g>
    ${selected ? handlesTemplate(b) : nothing}
  </g>`;
}

function gridTemplate(W, H) {
  const lines = [];
  for (let x = 100; x < W; x += 100) lines.push(svg`<line x1=${x} y1="0" x2=${x} y2=${H}></line>`);
  for (let y = 100; y < H; y += 100) lines.push(svg`<line x1="0" y1=${y} x2=${W} y2=${y}></line>`);
  return svg`<g class="be-grid">${lines}</g>`;
}

function canvasTemplate(ed, lang) {
  const { state, zoom } = ed;
  const { W, H } = state;
  const placed = ed.placed || {};
  const order = [...state.beds.filter((b) => b.key !== ed.selected), ...state.beds.filter((b) => b.key === ed.selected)];
  return html`<div class="be-canvas" id="avBedEditorCanvas" tabindex="0" aria-label=${t('stage', lang)}>
    <svg class="be-svg" viewBox=${`${-PAD} ${-PAD} ${W + 2 * PAD} ${H + 2 * PAD}`}
      width=${Math.round((W + 2 * PAD) * zoom)} height=${Math.round((H + 2 * PAD) * zoom)}>
      <rect class="be-world" x="0" y="0" width=${W} height=${H}></rect>
      ${guard([W, H], () => gridTemplate(W, H))}
      ${state.plotW > 0 && state.plotL > 0 ? svg`<rect class="be-plot" x="0" y="0" width=${state.plotW} height=${state.plotL} rx="10"></rect>` : nothing}
      <text class="be-north" x=${W - 60} y="30">N ▲</text>
      ${repeat(order, (b) => b.key, (b) => guard([b, b.key === ed.selected, lang, placed[b.key]],
        () => bedTemplate(b, b.key === ed.selected, bedPlantIds(b, placed), lang)))}
    </svg>
  </div>`;
}

function editorTemplate(ed, lang) {
  return html`<div class="be-head">
      <div><h3 class="be-title">${t('editorTitle', lang)}</h3><p class="be-intro">${t('editorIntro', lang)}</p></div>
      <button type="button" class="av-tb-btn be-finish" data-action="av1633ToggleEditor">${t('finishEdit', lang)}</button>
    </div>
    <div class="be-tools" role="group" aria-label=${t('zoom', lang)}>
      <span class="be-move">${t('moveEnabled', lang)}</span>
      <span class="be-zoom-label">${t('zoom', lang)}</span>
      <button type="button" class="pv-zoom-btn" data-action="av1634EditorZoom" data-step=${-ZOOM_STEP}
        aria-label=${t('zoomOut', lang)} title=${t('zoomOut', lang)}>−</button>
      <output id="av1634EditorZoomValue" class="pv-zoom-val">${Math.round(ed.zoom * 100)} %</output>
      <button type="button" class="pv-zoom-btn" data-action="av1634EditorZoom" data-step=${ZOOM_STEP}
        aria-label=${t('zoomIn', lang)} title=${t('zoomIn', lang)}>+</button>
      <button type="button" class="av-tb-btn" data-action="av1634EditorZoom" data-step="fit">${t('fit', lang)}</button>
      <span class="hint be-hint">${t('zoomHint', lang)} ${t('keysHint', lang)}</span>
    </div>
    ${canvasTemplate(ed, lang)}`;
}

/** Draws the editor into its root (nothing when the stage does not show it). */
export function drawEditor(ed, lang) {
  const host = root();
  if (!host || !ed) return false;
  render(editorTemplate(ed, lang), host);
  return true;
}

/** The canvas element and the plan point of a pointer event. */
function planPoint(e) {
  const el = root()?.querySelector('.be-svg');
  const ctm = el?.getScreenCTM();
  if (!ctm) return null;
  const p = new DOMPoint(e.clientX, e.clientY).matrixTransform(ctm.inverse());
  return { x: p.x, y: p.y };
}

/**
 * Binds the root's pointer and wheel handling once per root element.
 *   getEd() → the session; redraw() draws it; onRelease(moved) after every drag;
 *   onZoom(step) for Ctrl + wheel.
 */
export function bindEditor({ getEd, redraw, onRelease, onZoom }) {
  const host = root();
  if (!host || host.dataset.bound === '1') return;
  host.dataset.bound = '1';
  const end = (e) => {
    const ed = getEd();
    if (!ed?.drag || (e.pointerId !== undefined && e.pointerId !== ed.drag.pointerId)) return;
    e.stopPropagation();
    const moved = !!ed.drag.moved;
    ed.drag = null;
    try {
      onRelease(moved);
    } catch (err) {
      reportError('bedEditor:release', err);
    }
  };
  host.addEventListener('pointerdown', (e) => {
    const ed = getEd();
    if (!ed || e.button !== 0) return;
    const target = e.target instanceof Element ? e.target : null;
    if (!target?.closest('.be-canvas')) return;
    e.stopPropagation();
    const g = target.closest('[data-bed-key]');
    const bed = g && ed.state.beds.find((b) => b.key === g.dataset.bedKey);
    if (!bed) {
      if (ed.selected) {
        ed.selected = null;
        redraw();
      }
      return;
    }
    e.preventDefault();
    const handle = target.closest('[data-handle]')?.dataset.handle || 'move';
    const p = planPoint(e);
    if (!p) return;
    ed.selected = bed.key;
    ed.drag = { pointerId: e.pointerId, key: bed.key, action: handle, bed0: { ...bed }, start: p };
    try {
      target.closest('.be-svg')?.setPointerCapture?.(e.pointerId);
    } catch {
      // a pointer the browser no longer tracks: the drag ends with its release
    }
    redraw();
  }, true);
  host.addEventListener('pointermove', (e) => {
    const ed = getEd();
    const d = ed?.drag;
    if (!d || e.pointerId !== d.pointerId) return;
    e.stopPropagation();
    const p = planPoint(e);
    if (!p) return;
    if (dragTo(ed, p)) {
      d.moved = true;
      redraw();
    }
  }, true);
  host.addEventListener('pointerup', end, true);
  host.addEventListener('pointercancel', end, true);
  host.addEventListener('lostpointercapture', end, true);
  // The keyboard: a focused bed moves by 5 cm with the arrow keys (50 cm with Shift)
  // and turns by 15° with [ and ]; every key is one saved change.
  host.addEventListener('keydown', (e) => {
    const ed = getEd();
    const g = e.target instanceof Element ? e.target.closest('[data-bed-key]') : null;
    if (!ed || !g || ed.drag) return;
    const step = e.shiftKey ? 50 : 5;
    const moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
    const turns = { '[': -15, ']': 15 };
    if (!(e.key in moves) && !(e.key in turns)) return;
    e.preventDefault();
    e.stopPropagation();
    if (nudgeBed(ed, g.dataset.bedKey, moves[e.key] || [0, 0], turns[e.key] || 0)) {
      try {
        onRelease(true);
      } catch (err) {
        reportError('bedEditor:key', err);
      }
    }
    redraw();
  }, true);
  host.addEventListener('focusin', (e) => {
    const ed = getEd();
    const g = e.target instanceof Element ? e.target.closest('[data-bed-key]') : null;
    if (ed && g && ed.selected !== g.dataset.bedKey) {
      ed.selected = g.dataset.bedKey;
      redraw();
    }
  });
  host.addEventListener('wheel', (e) => {
    if (!(e.ctrlKey || e.metaKey) || !getEd()) return;
    if (!(e.target instanceof Element) || !e.target.closest('.be-canvas')) return;
    e.preventDefault();
    onZoom(e.deltaY < 0 ? WHEEL_STEP : -WHEEL_STEP);
  }, { passive: false });
}

/** A bed moved by (dx, dy) and turned by `turn` degrees from the keyboard (limited). */
export function nudgeBed(ed, key, [dx, dy], turn) {
  const i = ed.state.beds.findIndex((b) => b.key === key);
  if (i < 0) return false;
  const old = ed.state.beds[i];
  const next = limitBed({ ...moveBed(old, dx, dy), rot: old.rot + turn }, ed.state);
  ed.selected = key;
  if (old.x === next.x && old.y === next.y && old.rot === next.rot) return false;
  ed.state.beds[i] = next;
  return true;
}

/** One drag step: the dragged bed follows the plan point p (limited). */
export function dragTo(ed, p) {
  const d = ed.drag;
  const i = ed.state.beds.findIndex((b) => b.key === d.key);
  if (i < 0) return false;
  let next;
  if (d.action === 'move') next = moveBed(d.bed0, p.x - d.start.x, p.y - d.start.y);
  else if (d.action === 'rot') next = rotateBed(d.bed0, p);
  else next = resizeBed(d.bed0, d.action, p);
  next = limitBed(next, ed.state);
  const old = ed.state.beds[i];
  if (old.x === next.x && old.y === next.y && old.w === next.w && old.l === next.l && old.rot === next.rot) return false;
  ed.state.beds[i] = next;
  return true;
}

// The pointer controller of the garden plan: one transform session at a time,
// following one pointer. It sees every press in the tab first (capture phase),
// decides by the order below what the press means, captures the pointer, and
// while the pointer moves changes only the model and the affected SVG
// attributes; on release or cancel the plan is saved once and drawn once (one
// undo step). Also here: adding from the toolbar by click or drag, dragging
// plant chips onto zones, the tab's clicks and fields, the wheel zoom and the
// keys (Delete, arrows).
//
// Press order on the canvas: delete badge; outline or path node; object rotate;
// object resize; zone rotate; zone resize; a second press on a custom path
// within 420 ms and 18 px (a bend); object body; zone body; empty canvas.

import { tabShown } from '../core/hooks.js';
import {
  getSite, getSession, select, dzDelId, dzDelete, dzoDelete, commitGesture, gestureStart, createItem, editSelectedZone,
  editSelectedObject, editSite, dzZoom, dzZoomWheel, toggleCombine, setIsoView, dzAddCrop, dzCropQty, dzCropDel,
  selectedZone,
} from './state.js';
import {
  findZone, findObject, decorDims, decorHasRectFootprint, PLANT_TYPES, placeToolbarItem, addSpatialPath, dzSet, dzRot,
  dzoSet, dzoRot, dzPlot, duplicateObject, addPathPoint, removePathPoint, FREE_SHAPE_POINTS,
} from './model.js';
import {
  snap, moveObject, moveZone, rotateAngle, resizeRectObject, resizeRoundObject, resizeZone, nodePoint, insertBend, isBendPress,
  toUnit,
} from './transform.js';
import { objectTransform, zoneTransform, boxPoints, pathData } from './canvas-view.js';
import { renderDesign, setMenu, closeMenus, setSearch, openPlantSelection } from './design-view.js';

const DRAG_PX = 7;
const EDGE_SCROLL_PX = 90;
const EDGE_SCROLL_STEP = 22;
const DBLCLICK_MS = 600;

let session = null; // the one transform session
let lastPathPress = null; // {id, time, x, y} of the last press on a custom path
let lastBendAt = -Infinity;
let drag = null; // a toolbar item or plant chip being dragged

const svgEl = () => document.getElementById('dzSvg');
const scaleOf = (el) => Number(el?.dataset.scale) || 1;

/** A pointer event's position in plot metres, through the canvas's screen transform (any zoom). */
export function dzPt(el, e) {
  if (!el || typeof el.getScreenCTM !== 'function') return null;
  const m = el.getScreenCTM();
  if (!m) return null;
  const p = new DOMPoint(e.clientX, e.clientY).matrixTransform(m.inverse());
  const S = scaleOf(el);
  return { x: p.x / S, y: p.y / S };
}

export const sessionActive = () => session !== null;

// ---------------------------------------------------------------- sessions

function startSession(e, el, base) {
  const S = scaleOf(el);
  const group = base.kind === 'object'
    ? el.querySelector(`[data-object-id="${CSS.escape(base.item.id)}"]`)
    : el.querySelector(`[data-zone-id="${CSS.escape(base.item.id)}"]`);
  if (base.kind === 'object') select('o', base.item.id, { draw: false });
  else select('z', base.item.id, { draw: false });
  session = {
    ...base,
    pointerId: e.pointerId,
    svg: el,
    group,
    S,
    p0: dzPt(el, e),
    start: gestureStart(),
    s0: { ...base.item, ...(base.kind === 'object' ? decorDims(base.item) : {}) },
  };
  try {
    el.setPointerCapture(e.pointerId);
  } catch {
    /* the pointer may already be gone */
  }
  group?.classList.add('dz-live');
  el.classList.add('dz-busy');
  e.preventDefault();
}

function liveObject(s, p) {
  const o = s.item;
  const s0 = s.s0;
  const plot = getSite().designPlot;
  if (s.mode === 'move') {
    const c = moveObject({ x: s0.x, y: s0.y, w: s0.w, l: s0.l, rot: s0.rot || 0 }, snap(p.x - s.p0.x), snap(p.y - s.p0.y), plot);
    o.x = c.x;
    o.y = c.y;
  } else if (s.mode === 'rotate') {
    o.rot = rotateAngle(s0.x, s0.y, p.x, p.y);
  } else if (s.mode === 'resize') {
    const body = s.group?.querySelector('.dz-body');
    if (decorHasRectFootprint(o.kind)) {
      const r = resizeRectObject({ x: s0.x, y: s0.y, w: s0.w, l: s0.l, rot: s0.rot || 0 }, s.edge, p.x, p.y, plot);
      Object.assign(o, r);
      body?.setAttribute('transform', `scale(${Math.max(0.04, r.w / s0.w)} ${Math.max(0.04, r.l / s0.l)})`);
    } else {
      o.size = resizeRoundObject({ x: s0.x, y: s0.y }, p.x, p.y);
      const D0 = Math.max(16, s0.w * s.S);
      const D = Math.max(16, o.size * s.S);
      body?.setAttribute('transform', `scale(${Math.max(0.04, D / D0)})`);
    }
  }
  s.group?.setAttribute('transform', objectTransform(o, s.S));
}

function liveZone(s, p) {
  const z = s.item;
  const s0 = s.s0;
  const S = s.S;
  const plot = getSite().designPlot;
  const c0 = { x: (s0.x + s0.w / 2) * S, y: (s0.y + s0.l / 2) * S };
  if (s.mode === 'move') {
    Object.assign(z, moveZone({ x: s0.x, y: s0.y, w: s0.w, l: s0.l, rot: s0.rot || 0 }, snap(p.x - s.p0.x), snap(p.y - s.p0.y), plot));
    s.group?.setAttribute('transform', `translate(${(z.x - s0.x) * S} ${(z.y - s0.y) * S}) ${zoneTransform(s0, S)}`);
  } else if (s.mode === 'rotate') {
    z.rot = rotateAngle(s0.x + s0.w / 2, s0.y + s0.l / 2, p.x, p.y);
    s.group?.setAttribute('transform', zoneTransform({ ...s0, rot: z.rot }, S));
  } else if (s.mode === 'resize') {
    Object.assign(z, resizeZone({ x: s0.x, y: s0.y, w: s0.w, l: s0.l, rot: s0.rot || 0 }, s.edge, p.x, p.y, plot));
    const tx = (z.x + z.w / 2) * S - c0.x;
    const ty = (z.y + z.l / 2) * S - c0.y;
    const sx = Math.max(0.04, z.w / s0.w);
    const sy = Math.max(0.04, z.l / s0.l);
    s.group?.setAttribute('transform', `translate(${tx} ${ty}) ${zoneTransform(s0, S)} translate(${c0.x} ${c0.y}) scale(${sx} ${sy}) translate(${-c0.x} ${-c0.y})`);
  } else if (s.mode === 'node') {
    const pts = z[s.field];
    if (!Array.isArray(pts) || !pts[s.index]) return;
    pts[s.index] = nodePoint(z, p.x, p.y);
    const bx = z.x * S;
    const by = z.y * S;
    const bw = z.w * S;
    const bh = z.l * S;
    const node = s.group?.querySelector(`[data-role="node"][data-node="${s.field}"][data-index="${s.index}"]`);
    node?.setAttribute('cx', String(bx + pts[s.index][0] * bw));
    node?.setAttribute('cy', String(by + pts[s.index][1] * bh));
    if (s.field === 'points') s.group?.querySelector('.dz-outline')?.setAttribute('points', boxPoints(pts, bx, by, bw, bh));
    else for (const el of s.group?.querySelectorAll('path') || []) el.setAttribute('d', pathData(z, bx, by, bw, bh));
  }
}

function onMove(e) {
  if (drag) return dragMove(e);
  const s = session;
  if (!s || e.pointerId !== s.pointerId) return undefined;
  const p = dzPt(s.svg, e);
  if (!p) return undefined;
  if (s.kind === 'object') liveObject(s, p);
  else liveZone(s, p);
  return undefined;
}

function endSession(e) {
  if (drag) return dragEnd(e);
  const s = session;
  if (!s || e.pointerId !== s.pointerId) return undefined;
  session = null;
  try {
    s.svg.releasePointerCapture(s.pointerId);
  } catch {
    /* released already */
  }
  s.group?.classList.remove('dz-live');
  s.svg.classList.remove('dz-busy');
  commitGesture(s.start);
  return undefined;
}

function bendAt(zone, p) {
  const q = toUnit(zone, p.x, p.y);
  const pts = insertBend(zone.pathPoints, [Math.min(1, Math.max(0, q.u)), Math.min(1, Math.max(0, q.v))]);
  lastBendAt = performance.now();
  lastPathPress = null;
  select('z', zone.id, { draw: false });
  editSite((s) => {
    const z = findZone(s, zone.id);
    if (!z) return false;
    z.pathPoints = pts;
    return true;
  });
}

function canvasPress(e, el) {
  if (session) return; // one session at a time: a second finger or button is ignored
  // the keys (Delete, arrows) follow the plan once it was pressed, not the tab button
  el.focus({ preventScroll: true });
  const site = getSite();
  const p = dzPt(el, e);
  if (!p) return;
  const target = e.target instanceof Element ? e.target : null;
  const role = target?.closest('[data-role]')?.dataset.role || '';
  const roleEl = target?.closest('[data-role]');
  const objG = target?.closest('[data-object-id]');
  const zoneG = target?.closest('[data-zone-id]');
  const handlesG = target?.closest('[data-zone-handles]');
  const obj = objG ? findObject(site, objG.dataset.objectId) : null;
  const zone = zoneG ? findZone(site, zoneG.dataset.zoneId) : handlesG ? findZone(site, handlesG.dataset.zoneHandles) : null;
  if ((objG && !obj) || ((zoneG || handlesG) && !zone)) return; // its record no longer exists
  if (role === 'badge') {
    e.preventDefault();
    dzDelId(obj ? 'o' : 'z', obj ? obj.id : zone.id);
    return;
  }
  if (role === 'node' && zone) {
    const field = roleEl.dataset.node === 'pathPoints' ? 'pathPoints' : 'points';
    if (field === 'points' && !Array.isArray(zone.points)) zone.points = FREE_SHAPE_POINTS.map((q) => [...q]);
    startSession(e, el, { kind: 'zone', mode: 'node', item: zone, field, index: Number(roleEl.dataset.index) });
    return;
  }
  if (obj && role === 'rotate') return startSession(e, el, { kind: 'object', mode: 'rotate', item: obj });
  if (obj && role === 'resize') return startSession(e, el, { kind: 'object', mode: 'resize', item: obj, edge: roleEl.dataset.edge });
  if (zone && role === 'rotate') return startSession(e, el, { kind: 'zone', mode: 'rotate', item: zone });
  if (zone && role === 'resize') return startSession(e, el, { kind: 'zone', mode: 'resize', item: zone, edge: roleEl.dataset.edge });
  if (zone && role === 'path-hit' && zone.pathForm === 'custom') {
    const press = { id: zone.id, time: performance.now(), x: e.clientX, y: e.clientY };
    if (isBendPress(lastPathPress, press)) {
      e.preventDefault();
      bendAt(zone, p);
      return;
    }
    lastPathPress = press;
  }
  if (obj) return startSession(e, el, { kind: 'object', mode: 'move', item: obj });
  if (zone) return startSession(e, el, { kind: 'zone', mode: 'move', item: zone });
  const sess = getSession();
  if (sess.dzSel || sess.dzoSel) select(null, null);
  return undefined;
}

// ---------------------------------------------------------------- toolbar and chip drags

function ghost(text, e) {
  const g = document.createElement('div');
  g.className = 'dz-ghost';
  g.textContent = text;
  document.body.append(g);
  g.style.left = `${e.clientX + 8}px`;
  g.style.top = `${e.clientY + 8}px`;
  return g;
}

function itemOf(btn) {
  const d = btn.dataset;
  if (d.kind) return { kind: d.kind };
  return { zone: { shape: d.shape, type: d.type || 'veg', w: d.w ? Number(d.w) : null, l: d.l ? Number(d.l) : null } };
}

function startDrag(e, btn, kind) {
  if (e.button !== 0 || session || drag) return;
  e.preventDefault();
  const text = kind === 'add' ? (btn.dataset.ghost || '✥') : (btn.dataset.text || '').split(' ')[0] || '🌱';
  drag = { kind, btn, pointerId: e.pointerId, x0: e.clientX, y0: e.clientY, moved: false, ghost: ghost(text, e) };
  try {
    btn.setPointerCapture(e.pointerId);
  } catch {
    /* gone */
  }
}

function dragMove(e) {
  if (!drag || e.pointerId !== drag.pointerId) return;
  if (Math.hypot(e.clientX - drag.x0, e.clientY - drag.y0) > DRAG_PX) drag.moved = true;
  drag.ghost.style.left = `${e.clientX + 8}px`;
  drag.ghost.style.top = `${e.clientY + 8}px`;
  if (drag.kind === 'crop') {
    if (e.clientY < EDGE_SCROLL_PX) window.scrollBy(0, -EDGE_SCROLL_STEP);
    else if (e.clientY > window.innerHeight - EDGE_SCROLL_PX) window.scrollBy(0, EDGE_SCROLL_STEP);
  }
}

function overCanvas(e) {
  const el = svgEl();
  if (!el) return null;
  const r = el.getBoundingClientRect();
  if (e.clientX < r.left || e.clientX > r.right || e.clientY < r.top || e.clientY > r.bottom) return null;
  return el;
}

function dragEnd(e) {
  const d = drag;
  if (!d || e.pointerId !== d.pointerId) return;
  drag = null;
  d.ghost.remove();
  try {
    d.btn.releasePointerCapture(d.pointerId);
  } catch {
    /* released */
  }
  if (e.type === 'pointercancel') return;
  if (d.kind === 'add') {
    let target = null;
    if (d.moved) {
      const el = overCanvas(e);
      if (!el) return; // dropped outside the canvas: nothing is added
      const p = dzPt(el, e);
      target = p && { x: snap(p.x), y: snap(p.y) };
    }
    closeMenus({ draw: false });
    addFromToolbar(d.btn, target);
    return;
  }
  if (!d.moved) return;
  const hit = document.elementFromPoint(e.clientX, e.clientY);
  const zoneG = hit?.closest?.('#dzSvg [data-zone-id]');
  const zone = zoneG ? findZone(getSite(), zoneG.dataset.zoneId) : null;
  if (zone && PLANT_TYPES.includes(zone.type)) dzAddCrop(zone.id, d.btn.dataset.dzCrop);
}

function addFromToolbar(btn, target) {
  const item = itemOf(btn);
  createItem((s) => placeToolbarItem(s, item, target));
}

// ---------------------------------------------------------------- clicks, fields, keys

function onClick(e) {
  const el = e.target instanceof Element ? e.target.closest('[data-dz], [data-dz-add]') : null;
  if (!el || el.disabled) return;
  if (el.dataset.dzAdd) {
    // pointer presses are handled on release; a keyboard activation adds at the centre
    if (e.detail === 0) {
      closeMenus({ draw: false });
      addFromToolbar(el, null);
    }
    return;
  }
  const d = el.dataset;
  switch (d.dz) {
    case 'zoom': dzZoom(Number(d.step)); break;
    case 'iso': setIsoView(true); break;
    case 'menu': setMenu(d.menu); break;
    case 'path':
      closeMenus({ draw: false });
      createItem((s) => addSpatialPath(s, d.form));
      break;
    case 'choosePlants': openPlantSelection(); break;
    case 'zrot': editSelectedZone((z) => dzRot(z, Number(d.delta))); break;
    case 'zdel': dzDelete(); break;
    case 'addPoint': editSelectedZone((z) => addPathPoint(z)); break;
    case 'removePoint': editSelectedZone((z) => removePathPoint(z)); break;
    case 'orot': editSelectedObject((o) => dzoRot(o, Number(d.delta))); break;
    case 'odel': dzoDelete(); break;
    case 'odup': {
      const id = getSession().dzoSel;
      createItem((s) => duplicateObject(s, id));
      break;
    }
    case 'cropAdd': {
      const pick = el.closest('.dz-contents')?.querySelector('[data-dz-ref="cropPick"]');
      const zone = selectedZone();
      if (zone && pick?.value) dzAddCrop(zone.id, pick.value);
      break;
    }
    case 'cropDel': {
      const zone = selectedZone();
      if (zone) dzCropDel(zone.id, d.crop);
      break;
    }
    default:
  }
}

function onChange(e) {
  const el = e.target instanceof Element ? e.target.closest('[data-dz-input]') : null;
  if (!el) return;
  const [scope, field] = String(el.dataset.dzInput).split(':');
  const value = el.type === 'checkbox' ? el.checked : el.value;
  if (scope === 'plot') {
    if (!editSite((s) => dzPlot(s, field, value))) renderDesign();
  } else if (scope === 'link') {
    toggleCombine(value === true);
  } else if (scope === 'zone') {
    if (!editSelectedZone((z) => dzSet(z, field, value))) renderDesign();
  } else if (scope === 'obj') {
    if (!editSelectedObject((o) => dzoSet(o, field, value))) renderDesign();
  } else if (scope === 'qty') {
    const zone = selectedZone();
    if (zone && !dzCropQty(zone.id, el.dataset.crop, value)) renderDesign();
  }
}

function onInput(e) {
  const el = e.target instanceof Element ? e.target.closest('[data-dz-input="search"]') : null;
  if (el) setSearch(el.value);
}

function typing(el) {
  return el instanceof Element && !!el.closest('input, textarea, select, [contenteditable="true"], [contenteditable=""]');
}

const designShown = () => document.getElementById('tab-design')?.getAttribute('aria-selected') === 'true';

const NUDGE = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

/** Delete removes the selection; arrows nudge it 0.05 m (Shift: 0.5 m), each press one step. */
export function designKey(e) {
  if (!designShown() || e.defaultPrevented || e.ctrlKey || e.metaKey || e.altKey || session) return false;
  if (typing(e.target) || typing(document.activeElement)) return false;
  const sess = getSession();
  // the 3D view is for looking only: no key edits the plan behind it
  if (sess.isoView || (!sess.dzSel && !sess.dzoSel)) return false;
  if (e.key === 'Delete' || e.key === 'Backspace') {
    e.preventDefault();
    if (sess.dzSel) dzDelete();
    else dzoDelete();
    return true;
  }
  const dir = NUDGE[e.key];
  if (!dir) return false;
  e.preventDefault();
  const step = e.shiftKey ? 0.5 : 0.05;
  const dx = dir[0] * step;
  const dy = dir[1] * step;
  const plot = getSite().designPlot;
  if (sess.dzSel) {
    editSelectedZone((z) => {
      const n = moveZone({ x: z.x, y: z.y, w: z.w, l: z.l, rot: z.rot || 0 }, dx, dy, plot);
      if (n.x === z.x && n.y === z.y) return false;
      Object.assign(z, n);
      return true;
    });
  } else {
    editSelectedObject((o) => {
      const d = decorDims(o);
      const n = moveObject({ x: o.x, y: o.y, w: d.w, l: d.l, rot: o.rot || 0 }, dx, dy, plot);
      if (n.x === o.x && n.y === o.y) return false;
      Object.assign(o, n);
      return true;
    });
  }
  return true;
}

/** Binds the controller and the tab's events to its container (once). */
export function bindDesignTab(host) {
  if (!host || host.dataset.dzBound) return;
  host.dataset.dzBound = '1';
  host.addEventListener('pointerdown', (e) => {
    const t = e.target instanceof Element ? e.target : null;
    if (!t) return;
    const add = t.closest('[data-dz-add]');
    if (add) return startDrag(e, add, 'add');
    const chip = t.closest('[data-dz-crop]');
    if (chip) return startDrag(e, chip, 'crop');
    const el = t.closest('#dzSvg');
    if (!el) return undefined;
    if (e.pointerType !== 'touch' && e.button !== 0) return undefined;
    if (session) {
      e.stopPropagation();
      return undefined;
    }
    canvasPress(e, el);
    return undefined;
  }, true);
  host.addEventListener('pointermove', onMove);
  host.addEventListener('pointerup', endSession);
  host.addEventListener('pointercancel', endSession);
  host.addEventListener('lostpointercapture', (e) => {
    if (session && e.pointerId === session.pointerId) endSession(e);
  });
  host.addEventListener('dblclick', (e) => {
    // the click may be retargeted to the canvas that held the pointer: ask what lies there
    const t = document.elementFromPoint(e.clientX, e.clientY);
    if (!t?.closest('[data-role="path-hit"]')) return;
    if (performance.now() - lastBendAt < DBLCLICK_MS) return; // the press pair made this gesture's bend
    const zoneG = t.closest('[data-zone-id]');
    const zone = zoneG ? findZone(getSite(), zoneG.dataset.zoneId) : null;
    const el = svgEl();
    const p = el ? dzPt(el, e) : null;
    if (zone && zone.pathForm === 'custom' && p) bendAt(zone, p);
  });
  host.addEventListener('click', onClick);
  host.addEventListener('change', onChange);
  host.addEventListener('input', onInput);
  host.addEventListener('wheel', (e) => {
    const t = e.target instanceof Element ? e.target : null;
    if (t?.closest('[data-dz-frame]')) dzZoomWheel(e);
  }, { passive: false });
  document.addEventListener('keydown', designKey);
  tabShown.add((id) => {
    if (id !== 'design') closeMenus();
  });
}


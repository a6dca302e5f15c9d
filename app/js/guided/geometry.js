// The guided area model: every growing area of a guided draft (ground beds,
// raised beds, pots) with its size, and the site-plan zones that creating the
// garden writes. Derived from the draft whenever needed, never stored. Metres;
// pure. The draft is expected normalised (draft.js), but nothing here throws on
// a partial one.

import { groundGrid, bedCell } from './grid.js';

const RAISED_GAP = 0.26;
const POT_GAP = 0.18;
const MARGIN = 0.3;
const SIDE_GAP = 0.58;
const MIN_POT_CELL = 0.28;

const num = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
const groups = (section) => (section && section.enabled && Array.isArray(section.items) ? section.items : []);

/** Raised cells of a draft, in group order: {group, local, w, l, area, h}. */
export function raisedCells(draft) {
  const out = [];
  groups(draft && draft.raised).forEach((g, group) => {
    const count = Math.max(0, Math.trunc(num(g.count, 1)));
    const w = Math.max(0.4, num(g.w, 120) / 100);
    const l = Math.max(0.6, num(g.l, 240) / 100);
    for (let local = 0; local < count; local += 1) {
      out.push({ group, local, w, l, area: w * l, h: Math.max(20, num(g.h, 40)) });
    }
  });
  return out;
}

/** Pot cells of a draft, in group order: {group, local, shape, w, l, area, h}. A round pot is
 *  a square cell of its diameter with area π (d / 2)². */
export function potCells(draft) {
  const out = [];
  groups(draft && draft.pots).forEach((g, group) => {
    const count = Math.max(0, Math.trunc(num(g.count, 1)));
    const round = g.shape !== 'rect';
    for (let local = 0; local < count; local += 1) {
      if (round) {
        const d = Math.max(0.15, num(g.d, 35) / 100);
        out.push({ group, local, shape: 'round', w: d, l: d, area: Math.PI * (d / 2) ** 2, h: Math.max(15, num(g.h, 30)) });
      } else {
        const w = Math.max(0.15, num(g.w, 45) / 100);
        const l = Math.max(0.2, num(g.l, 80) / 100);
        out.push({ group, local, shape: 'rect', w, l, area: w * l, h: Math.max(15, num(g.h, 30)) });
      }
    }
  });
  return out;
}

function gridOf(n, maxCols, cellW, cellL, gap) {
  if (!n) return { cols: 0, rows: 0, w: 0, l: 0, cellW, cellL };
  const cols = maxCols(n);
  const rows = Math.ceil(n / cols);
  return { cols, rows, cellW, cellL, w: cols * cellW + (cols - 1) * gap, l: rows * cellL + (rows - 1) * gap };
}

/**
 * The guided area model of a draft:
 *   { plotW, plotL, ground (grid metrics or null), containers, zones }
 * containers in the order ground beds, raised beds, pots:
 *   {source, zoneId, type, area, w, l, h, shape?, group?, local?}
 * zones z1… in the order ground surface, separate area, ground beds, raised beds, pots.
 * Labels are message keys (`avGuidedLabel`); `labelOf(key, index)` gives the zone's label text.
 */
export function guidedModel(draft, labelOf = (key, index) => (index ? `${key} ${index}` : key)) {
  const g = draft && draft.ground;
  const hasGround = !!(g && g.enabled && num(g.w, 0) > 0 && num(g.l, 0) > 0);
  const grid = hasGround ? groundGrid(g) : null;
  const raised = raisedCells(draft);
  const pots = potCells(draft);

  const rCellW = Math.max(0, ...raised.map((c) => c.w));
  const rCellL = Math.max(0, ...raised.map((c) => c.l));
  const rGrid = gridOf(raised.length, (n) => Math.min(3, Math.max(1, Math.ceil(Math.sqrt(n)))), rCellW, rCellL, RAISED_GAP);
  const pCell = Math.max(MIN_POT_CELL, ...pots.map((c) => Math.max(c.w, c.l)));
  const pGrid = gridOf(pots.length, (n) => Math.min(4, n), pCell, pCell, POT_GAP);
  const hasSide = raised.length + pots.length > 0;
  const sideW = hasSide ? Math.max(rGrid.w, pGrid.w) + 2 * MARGIN : 0;
  const sideL = hasSide ? 2 * MARGIN + rGrid.l + (raised.length && pots.length ? RAISED_GAP : 0) + pGrid.l : 0;

  const gW = hasGround ? Math.max(2, g.w) : 0;
  const gL = hasGround ? Math.max(2, g.l) : 0;
  let plotW; let plotL;
  if (hasGround && hasSide) { plotW = gW + SIDE_GAP + sideW; plotL = Math.max(gL, sideL); } else if (hasGround) { plotW = gW; plotL = gL; } else if (hasSide) { plotW = sideW; plotL = sideL; } else { plotW = 4; plotL = 4; }

  const zones = [];
  const containers = [];
  const zone = (fields) => {
    const z = { id: `z${zones.length + 1}`, shape: 'rect', rot: 0, ...fields, avGuidedSource: true };
    zones.push(z);
    return z;
  };
  const gy = hasGround ? (plotL - gL) / 2 : 0;
  const sx = hasGround ? gW + SIDE_GAP : 0;
  const sy = (plotL - sideL) / 2;
  if (hasGround) {
    zone({ type: 'grass', x: 0, y: gy, w: gW, l: gL, label: labelOf('groundArea', 0), avGuidedRole: 'groundArea', avGuidedLabel: 'groundArea', avGuidedIndex: 0 });
  }
  if (hasSide) {
    zone({ type: 'path', x: sx, y: sy, w: sideW, l: sideL, label: labelOf('accessoryArea', 0), avGuidedRole: 'accessoryArea', avGuidedLabel: 'accessoryArea', avGuidedIndex: 0 });
  }
  if (grid) {
    for (let i = 0; i < grid.count; i += 1) {
      const { col, row } = bedCell(i, grid.cols);
      const source = `ground${i + 1}`;
      const z = zone({
        type: 'veg', x: col * (grid.bw + grid.gapX), y: gy + row * (grid.bl + grid.gapY), w: grid.bw, l: grid.bl,
        label: labelOf('groundBed', i + 1), avGuidedRole: 'groundBed', avGuidedLabel: 'groundBed', avGuidedIndex: i + 1, source,
      });
      containers.push({ source, zoneId: z.id, type: 'ground', area: grid.bw * grid.bl, w: grid.bw, l: grid.bl, h: 80 });
    }
  }
  raised.forEach((c, i) => {
    const col = i % rGrid.cols; const row = Math.floor(i / rGrid.cols);
    const source = `raised${i}`;
    const z = zone({
      type: 'raised',
      x: sx + MARGIN + col * (rGrid.cellW + RAISED_GAP) + (rGrid.cellW - c.w) / 2,
      y: sy + MARGIN + row * (rGrid.cellL + RAISED_GAP) + (rGrid.cellL - c.l) / 2,
      w: c.w, l: c.l,
      label: labelOf('raisedBed', i + 1), avGuidedRole: 'raisedBed', avGuidedLabel: 'raisedBed', avGuidedIndex: i + 1,
      source, group: c.group, local: c.local,
    });
    containers.push({ source, zoneId: z.id, type: 'raised', area: c.area, w: c.w, l: c.l, h: c.h, group: c.group, local: c.local });
  });
  const potTop = sy + MARGIN + rGrid.l + (raised.length ? RAISED_GAP : 0);
  pots.forEach((c, i) => {
    const col = i % pGrid.cols; const row = Math.floor(i / pGrid.cols);
    const source = `pot${i}`;
    const first = i === 0;
    const z = zone({
      type: 'raised', shape: c.shape === 'round' ? 'circle' : 'rect',
      x: sx + MARGIN + col * (pCell + POT_GAP) + (pCell - c.w) / 2,
      y: potTop + row * (pCell + POT_GAP) + (pCell - c.l) / 2,
      w: c.w, l: c.l,
      label: first ? labelOf('potsLabel', pots.length) : '',
      avGuidedRole: 'pot', avGuidedLabel: first ? 'potsLabel' : '', avGuidedIndex: pots.length,
      source, group: c.group, local: c.local, pot: true,
    });
    containers.push({ source, zoneId: z.id, type: 'pot', area: c.area, w: c.w, l: c.l, h: c.h, shape: c.shape, group: c.group, local: c.local });
  });
  return { plotW, plotL, ground: grid, containers, zones };
}

/** The guided area keys of a draft, in model order. */
export const guidedAreaKeys = (draft) => guidedModel(draft).containers.map((c) => c.source);

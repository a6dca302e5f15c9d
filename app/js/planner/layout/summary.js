// The plan summary: how many plants of each crop the plan places, read from the
// layout record (containers in plan order, then pots), and how many wanted plants found
// no room. Pure; the planting view's palette and notes, the plain plan drawing and the
// quantities output read it.

function num(v) {
  if (v === null || v === undefined || v === '' || typeof v === 'boolean') return NaN;
  const n = Number(v);
  return Number.isFinite(n) ? n : NaN;
}

function eachAssignment(layout, fn) {
  if (!layout || typeof layout !== 'object') return;
  for (const cont of Array.isArray(layout.containers) ? layout.containers : []) {
    for (const a of Array.isArray(cont && cont.assign) ? cont.assign : []) fn(a);
  }
  for (const pot of Array.isArray(layout.potAssign) ? layout.potAssign : []) {
    for (const a of Array.isArray(pot && pot.crops) ? pot.crops : []) fn(a);
  }
}

// Map crop id → {crop, count} over every placed plant (containers in plan order, then
// pots), in order of first appearance. Only positive counts of records with an id.
export function layoutCropCounts(layout) {
  const counts = new Map();
  eachAssignment(layout, (a) => {
    const crop = a && a.crop;
    const count = num(a && a.count);
    if (!crop || crop.id === undefined || crop.id === null || crop.id === '') return;
    if (Number.isNaN(count) || count <= 0) return;
    const row = counts.get(crop.id);
    if (row) row.count += count;
    else counts.set(crop.id, { crop, count });
  });
  return counts;
}

// Placed-crop summary rows: [{id, crop, count, name}] sorted by the displayed name.
// cropName(crop) gives the plain (unescaped) display name.
export function cropSummaryRows(layout, cropName, lang) {
  const nameOf = typeof cropName === 'function' ? cropName : (c) => (c && c.n) || '';
  const locale = { si: 'sl', en: 'en', mat: 'hr', sq: 'sq' }[lang] || 'sl';
  const rows = [...layoutCropCounts(layout)].map(([id, { crop, count }]) => ({
    id, crop, count, name: String(nameOf(crop) ?? ''),
  }));
  rows.sort((a, b) => a.name.localeCompare(b.name, locale));
  return rows;
}

// Crops the plan places fewer of than wanted: [{id, crop, n}] in selection order, n the
// plants that found no room. Crops filling automatically (wanted count 0) have no shortfall.
export function plantShortfall(layout, inp) {
  const placed = layoutCropCounts(layout);
  const out = [];
  const seen = new Set();
  for (const c of Array.isArray(inp?.crops) ? inp.crops : []) {
    if (!c || c.id === undefined || c.id === null || seen.has(c.id)) continue;
    seen.add(c.id);
    const want = Math.floor(num(c.qty));
    const have = placed.get(c.id)?.count || 0;
    if (want > 0 && have < want) out.push({ id: c.id, crop: c, n: want - have });
  }
  return out;
}

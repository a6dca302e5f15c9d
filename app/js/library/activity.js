// The library's records for the activity log, as plain records. Pure.
//
// A record: { action 'add' | 'remove' | 'change' | 'move', cropId, cropName, qty,
// areaKey, areaName, method, before, after, from, to, details }.
//
//   cardActivity(kind, crop, before, after, texts)   a tick or a count in the card list
//   guidedActivity(beforeRows, afterRows, names)     what changed between two states of
//                                                    the guided setup's crop rows

const base = (action, crop, more) => ({
  action, cropId: crop.id, cropName: crop.name, qty: 0, areaKey: '', areaName: '', method: '', before: null, after: null,
  from: null, to: null, details: '', ...more,
});

/**
 * kind 'toggle' (before/after: selected or not) or 'qty' (before/after: counts).
 * crop: {id, name}; texts: {configArea, added, removed}. null when nothing changed.
 */
export function cardActivity(kind, crop, before, after, texts) {
  const area = { areaKey: 'configArea', areaName: texts.configArea, method: 'visual-library' };
  if (kind === 'toggle') {
    if (Boolean(before) === Boolean(after)) return null;
    return after
      ? base('add', crop, { ...area, qty: 1, details: texts.added })
      : base('remove', crop, { ...area, qty: 0, details: texts.removed });
  }
  const b = Number(before) || 0;
  const a = Number(after) || 0;
  if (a === b) return null;
  return base('change', crop, { ...area, qty: Math.abs(a - b), before: b, after: a, details: `${b} → ${a}` });
}

const rowsMap = (rows) => {
  const m = new Map(); // crop → area → qty
  for (const r of Array.isArray(rows) ? rows : []) {
    if (!r || typeof r.cropId !== 'string' || typeof r.area !== 'string') continue;
    const q = Math.max(0, Math.floor(Number(r.qty) || 0));
    if (!m.has(r.cropId)) m.set(r.cropId, new Map());
    m.get(r.cropId).set(r.area, (m.get(r.cropId).get(r.area) || 0) + q);
  }
  return m;
};

/**
 * Records for the change between two lists of guided rows {cropId, area, qty}:
 * per crop, decreases and increases in different areas are paired into moves (as
 * many plants as both allow, in row order), what is left of a decrease is a
 * 'change' while plants remain there, else a 'remove'; what is left of an increase
 * is a 'change' where there were plants, else an 'add'. names: {crop(id), area(key)}.
 */
export function guidedActivity(beforeRows, afterRows, names = {}) {
  const cropName = names.crop || ((id) => id);
  const areaName = names.area || ((k) => k);
  const b = rowsMap(beforeRows);
  const a = rowsMap(afterRows);
  const out = [];
  for (const id of new Set([...b.keys(), ...a.keys()])) {
    const was = b.get(id) || new Map();
    const now = a.get(id) || new Map();
    const crop = { id, name: cropName(id) };
    const areas = [...new Set([...was.keys(), ...now.keys()])];
    const down = []; // [area, amount, before, after]
    const up = [];
    for (const k of areas) {
      const x = was.get(k) || 0;
      const y = now.get(k) || 0;
      if (y < x) down.push({ k, n: x - y, x, y });
      else if (y > x) up.push({ k, n: y - x, x, y });
    }
    const where = (k) => ({ areaKey: k, areaName: areaName(k), method: 'configuration' });
    for (const d of down) {
      for (const u of up) {
        const n = Math.min(d.n, u.n);
        if (!n || d.k === u.k) continue;
        out.push(base('move', crop, {
          ...where(u.k), qty: n, from: d.k, to: u.k, before: d.x, after: u.y, details: `${areaName(d.k)} → ${areaName(u.k)}`,
        }));
        d.n -= n;
        u.n -= n;
      }
    }
    for (const d of down) {
      if (!d.n) continue;
      out.push(d.y > 0
        ? base('change', crop, { ...where(d.k), qty: d.n, before: d.x, after: d.y, details: `${d.x} → ${d.y}` })
        : base('remove', crop, { ...where(d.k), qty: d.n, before: d.x, after: 0, details: `${d.x} → 0` }));
    }
    for (const u of up) {
      if (!u.n) continue;
      out.push(u.x > 0
        ? base('change', crop, { ...where(u.k), qty: u.n, before: u.x, after: u.y, details: `${u.x} → ${u.y}` })
        : base('add', crop, { ...where(u.k), qty: u.n, before: 0, after: u.y, details: `0 → ${u.y}` }));
    }
  }
  return out;
}

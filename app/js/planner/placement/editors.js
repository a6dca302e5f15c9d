import { placementText } from './messages.js';
import {
  ARRANGE_MODES, FIT_EPS, MAX_COUNT, MAX_NAME, MAX_ROWS, clamp, cropMap, cropRows, cropSp, floorCount, fmt2, hasOwn, intAtLeast, isObj, nameOf, okKey, plantArea, toInt,
} from './common.js';
import {
  canHaveArrangement,
} from './records.js';
import {
  containerCapacity, potGroupKey,
} from './arrangement.js';
import {
  safeColor,
} from './cells.js';

// ---------------------------------------------------------------- content editor

/** Shows or hides the content editor of `key`; returns true when it is now shown. */
export function toggleContent(st, key) {
  st.open[key] = !st.open[key];
  if (!st.open[key]) delete st.open[key];
  return !!st.open[key];
}

/** The key the editor of a pot group edits: group#i with i clamped to the group's pots. */
export function potEditKey(groupKey, index, count) {
  const n = Math.max(1, floorCount(Number(count) || 1));
  const i = clamp(Number.isFinite(toInt(index)) ? toInt(index) : 0, 0, n - 1);
  return `${groupKey}#${i}`;
}

function selectedIds(env, cmap) {
  const sel = isObj(env.selected) ? env.selected : {};
  return Object.keys(sel).filter((id) => cmap.has(id));
}

/** Sets a crop's manual count (integer, at least 0; 0 removes it). Clears the optimisation message. */
export function setManual(st, key, cropId, value) {
  if (!okKey(key) || !okKey(cropId)) return false;
  const n = intAtLeast(value, 0, MAX_COUNT);
  const rec = hasOwn(st.manual, key) ? st.manual[key] : (st.manual[key] = {});
  if (n === 0) delete rec[cropId];
  else rec[cropId] = n;
  if (!Object.keys(rec).length) delete st.manual[key];
  delete st.optMsg[key];
  return true;
}

/** Sets the chosen crop's count to the number typed (at least 1; it replaces). */
export function addContentRow(st, key, cropId, value) {
  if (!okKey(key) || !okKey(cropId)) return false;
  const n = intAtLeast(value, 1, MAX_COUNT);
  if (!hasOwn(st.manual, key)) st.manual[key] = {};
  st.manual[key][cropId] = n;
  return true;
}

/** Moves the old crop's count onto the new crop (added to any count it had). */
export function changeContentCrop(st, key, oldId, newId) {
  if (!okKey(key) || !okKey(newId) || oldId === newId || !hasOwn(st.manual, key)) return false;
  const rec = st.manual[key];
  if (!hasOwn(rec, oldId)) return false;
  const moved = rec[oldId];
  const out = {};
  for (const [id, n] of Object.entries(rec)) {
    if (id === oldId) {
      if (!hasOwn(rec, newId)) out[newId] = moved;
    } else if (id === newId) {
      out[id] = Math.min(MAX_COUNT, n + moved);
    } else {
      out[id] = n;
    }
  }
  st.manual[key] = out;
  return true;
}

/** Removes the manual record and the optimisation message of `key`. */
export function clearContent(st, key) {
  delete st.manual[key];
  delete st.optMsg[key];
  return true;
}

/**
 * Checks the manual counts of `key` against its room and lowers them when they do
 * not fit. Stores and returns the message record:
 * {kind: 'need' | 'invalid' | 'fits' | 'scaled', text, required?, capacity?, used?,
 *  rest?, crops?: [{id, name, want, got}]}.
 * Returns {message, changed (counts were lowered), save (the document should be saved)},
 * or null when `key` names no area.
 */
export function optimizeContent(st, key, env = {}) {
  const cmap = cropMap(env.crops);
  const cap = containerCapacity(key, env);
  if (!cap.found) return null;
  const done = (message, changed, save) => {
    st.optMsg[key] = message;
    return { message, changed, save };
  };
  const rec = hasOwn(st.manual, key) ? st.manual[key] : null;
  if (!rec || !Object.keys(rec).length) return done({ kind: 'need', text: placementText('opt_need', null, 'si') }, false, false);
  const items = [];
  for (const [id, v] of Object.entries(rec)) {
    const crop = cmap.get(id);
    const want = toInt(v);
    if (crop && want > 0) items.push({ id, crop, want, a: plantArea(crop), got: 0 });
  }
  if (!items.length) return done({ kind: 'invalid', text: placementText('opt_invalid', null, 'si') }, false, false);

  const C = cap.area;
  const R = items.reduce((s, it) => s + it.want * it.a, 0);
  if (R <= C + FIT_EPS) {
    const text = placementText('opt_fits', { used: fmt2(R), cap: fmt2(C), rest: fmt2(C - R) }, 'si');
    return done({ kind: 'fits', text, required: R, capacity: C, used: R, rest: C - R }, false, true);
  }

  let U = 0;
  for (const it of items) {
    it.got = Math.min(it.want, floorCount((it.want * C) / R));
    U += it.got * it.a;
  }
  const order = items.map((it, i) => ({ it, i })).sort((x, y) => x.it.a - y.it.a || x.i - y.i).map((x) => x.it);
  for (let pass = 0, added = true; added && pass < 2000; pass++) {
    added = false;
    for (const it of order) {
      if (it.got < it.want && U + it.a <= C + FIT_EPS) {
        it.got++;
        U += it.a;
        added = true;
      }
    }
  }

  for (const it of items) {
    if (it.got > 0) rec[it.id] = it.got;
    else delete rec[it.id];
  }
  if (!Object.keys(rec).length) delete st.manual[key];

  const crops = items.map((it) => ({ id: it.id, name: nameOf(env, it.crop, it.id), want: it.want, got: it.got }));
  const list = crops.map((c) => `${c.name} ${c.want}→${c.got}`).join(', ');
  const text = placementText('opt_scaled', { want: fmt2(R), cap: fmt2(C), list, used: fmt2(U) }, 'si');
  return done({ kind: 'scaled', text, required: R, capacity: C, used: U, crops }, true, true);
}

/**
 * What the content editor of `key` shows (a bed key, a ground-bed key or a pot
 * group key; for a pot group `potIndex` picks the pot). Null when the area no
 * longer exists. Shape:
 * {key (edited key), areaKey, kind: 'bed' | 'pot', needPlants, pots, mode, modes,
 *  arrangement, rows, addChoices, capacity, message}
 */
export function contentEditorModel(st, key, env = {}, potIndex = 0) {
  const cmap = cropMap(env.crops);
  const inp = isObj(env.inp) ? env.inp : {};
  const lang = env.lang;
  const pot = Array.isArray(inp.pots) ? inp.pots.find((p) => p && p.key === potGroupKey(key)) : null;
  const capProbe = containerCapacity(key, env);
  if (!capProbe.found) return null;
  const sel = selectedIds(env, cmap);
  const base = { areaKey: key, kind: pot ? 'pot' : 'bed' };
  if (!sel.length) return { ...base, key, needPlants: true, text: placementText('ce_need_plants', null, lang) };

  let editKey = key;
  let pots = null;
  if (pot) {
    const count = Math.max(1, floorCount(Number(pot.count) || 1));
    const requested = String(key).includes('#') ? String(key).split('#')[1] : potIndex;
    editKey = potEditKey(pot.key, requested, count);
    if (count > 1) {
      pots = [];
      for (let i = 0; i < count; i++) {
        const k = `${pot.key}#${i}`;
        const own = hasOwn(st.manual, k) && Object.keys(st.manual[k]).length > 0;
        pots.push({ index: i, key: k, label: `${i + 1} / ${count}${own ? ' ✏️' : ''}`, own, current: k === editKey });
      }
    }
  }

  const model = { ...base, key: editKey, needPlants: false, pots, potLabel: placementText('pot_label', null, lang) };
  if (!pot) {
    const arr = hasOwn(st.arrange, editKey) ? st.arrange[editKey] : null;
    model.mode = arr ? arr.mode : 'counts';
    model.modes = [
      { value: 'counts', label: placementText('arr_counts', null, lang) },
      { value: 'rows', label: placementText('arr_rows', null, lang) },
      { value: 'zones-len', label: placementText('arr_zlen', null, lang) },
      { value: 'zones-wid', label: placementText('arr_zwid', null, lang) },
    ];
    if (model.mode !== 'counts') {
      model.arrangement = arrEditorModel(st, editKey, env);
      return model;
    }
  }

  const rec = hasOwn(st.manual, editKey) ? st.manual[editKey] : null;
  const rows = [];
  let used = 0;
  for (const [id, n] of Object.entries(rec || {})) {
    const crop = cmap.get(id);
    if (!crop || !(n > 0)) continue;
    used += (n * cropSp(crop) * cropRows(crop)) / 10000;
    rows.push({ id, count: n, color: safeColor(crop.col), crop, name: nameOf(env, crop, id), choices: sel });
  }
  const cap = containerCapacity(editKey, env);
  const hasRecord = !!rec;
  const over = used > cap.area * 1.02;
  model.rows = rows;
  model.addChoices = sel.filter((id) => !(rec && hasOwn(rec, id)));
  model.capacity = {
    hasRecord, used, capacity: cap.area, label: cap.label, over,
    text: hasRecord
      ? `${placementText('ce_used', null, lang)} ≈ ${fmt2(used)} m² / ${fmt2(cap.area)} m²${over ? ` ${placementText('ce_over', null, lang)}` : ''}`
      : `${placementText('ce_free', null, lang)} ≈ ${fmt2(cap.area)} m² · ${placementText('ce_auto_hint', null, lang)}`,
  };
  model.message = hasOwn(st.optMsg, editKey) ? st.optMsg[editKey] : null;
  return model;
}

// ---------------------------------------------------------------- arrangement editor

/** Sets the arrangement mode of a bed; `counts` removes the arrangement. */
export function setArrMode(st, key, mode, env = {}) {
  if (mode === 'counts') {
    const had = hasOwn(st.arrange, key);
    delete st.arrange[key];
    return had;
  }
  if (!ARRANGE_MODES.includes(mode) || !canHaveArrangement(key)) return false;
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : (st.arrange[key] = { mode, segs: [] });
  arr.mode = mode;
  if (!Array.isArray(arr.segs)) arr.segs = [];
  if (!arr.segs.length) {
    const first = selectedIds(env, cropMap(env.crops))[0] || '';
    arr.segs.push({ name: '', crop: first, n: mode === 'rows' ? 2 : 4, inter: '', interN: 0 });
  }
  return true;
}

/** Appends a segment with the first selected crop and n = 2 (rows) or 3 (zones). */
export function addArrSeg(st, key, env = {}) {
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : null;
  if (!arr) return false;
  const first = selectedIds(env, cropMap(env.crops))[0] || '';
  arr.segs.push({ name: '', crop: first, n: arr.mode === 'rows' ? 2 : 3, inter: '', interN: 0 });
  return true;
}

export function delArrSeg(st, key, index) {
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : null;
  const i = toInt(index);
  if (!arr || !(i >= 0 && i < arr.segs.length)) return false;
  arr.segs.splice(i, 1);
  return true;
}

/**
 * Changes one field of a segment: n an integer >= 1, interN an integer >= 0, other
 * fields as text. Choosing an intercrop while interN is not above 0 sets interN to n.
 * Returns {changed, redraw} (redraw: the editor must be drawn again).
 */
export function setArrSeg(st, key, index, field, value) {
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : null;
  const i = toInt(index);
  if (!arr || !(i >= 0 && i < arr.segs.length)) return { changed: false, redraw: false };
  const seg = arr.segs[i];
  let redraw = false;
  if (field === 'n') seg.n = intAtLeast(value, 1, arr.mode === 'rows' ? MAX_ROWS : MAX_COUNT);
  else if (field === 'interN') seg.interN = intAtLeast(value, 0, MAX_COUNT);
  else if (field === 'name') seg.name = String(value ?? '').slice(0, MAX_NAME);
  else if (field === 'crop' || field === 'inter') {
    seg[field] = typeof value === 'string' ? value : '';
    if (field === 'inter' && seg.inter && !(seg.interN > 0)) {
      seg.interN = Math.max(1, seg.n);
      redraw = true;
    }
  } else return { changed: false, redraw: false };
  return { changed: true, redraw };
}

/**
 * What the arrangement editor of `key` shows:
 * {mode, hint, unit, segs: [{index, name, crop, n, inter, interN, interFaded}],
 *  choices (selected crop ids), labels: {name, main, inter, add}} or null.
 */
export function arrEditorModel(st, key, env = {}) {
  const arr = hasOwn(st.arrange, key) ? st.arrange[key] : null;
  if (!arr) return null;
  const lang = env.lang;
  const rows = arr.mode === 'rows';
  return {
    mode: arr.mode,
    hint: placementText(rows ? 'arr_hint_rows' : 'arr_hint_zones', null, lang),
    unit: placementText(rows ? 'arr_rows_u' : 'ce_kom', null, lang),
    choices: selectedIds(env, cropMap(env.crops)),
    segs: arr.segs.map((s, index) => ({ index, name: s.name || '', crop: s.crop || '', n: s.n, inter: s.inter || '', interN: s.interN, interFaded: !s.inter })),
    labels: {
      name: placementText('arr_name', null, lang),
      main: placementText('arr_main', null, lang),
      inter: placementText('arr_inter', null, lang),
      add: placementText('arr_add', null, lang),
    },
  };
}

// ---------------------------------------------------------------- as edit actions

const touchesRecords = (a) => [{ field: 'manual', key: String(a.key) }, { field: 'arrange', key: String(a.key) }];

/**
 * The editors' changes as edit actions (see the planner's dispatch): each touches
 * the manual counts and the arrangement of its key and is committed as a change
 * of the input column.
 *   setManual {key, cropId, value}   addContentRow {key, cropId, value}
 *   changeContentCrop {key, oldId, newId}   clearContent {key}   optimizeContent {key}
 *   setArrMode {key, mode}   addArrSeg {key}   delArrSeg {key, index}
 *   setArrSeg {key, index, field, value} → {changed, redraw}
 */
export const EDITOR_EDITS = Object.freeze({
  setManual: { touches: touchesRecords, apply: (st, a) => ({ changed: setManual(st, a.key, a.cropId, a.value) }), commit: 'editor' },
  addContentRow: { touches: touchesRecords, apply: (st, a) => ({ changed: addContentRow(st, a.key, a.cropId, a.value) }), commit: 'editor' },
  changeContentCrop: {
    touches: touchesRecords, apply: (st, a) => ({ changed: changeContentCrop(st, a.key, a.oldId, a.newId) }), commit: 'editor',
  },
  clearContent: { touches: touchesRecords, apply: (st, a) => ({ changed: clearContent(st, a.key) }), commit: 'editor' },
  optimizeContent: {
    touches: touchesRecords,
    apply: (st, a, ctx) => {
      const r = optimizeContent(st, a.key, (ctx && ctx.env) || {});
      return { changed: !!(r && r.changed), result: r };
    },
    commit: 'editor',
  },
  setArrMode: { touches: touchesRecords, apply: (st, a, ctx) => ({ changed: setArrMode(st, a.key, a.mode, (ctx && ctx.env) || {}) }), commit: 'editor' },
  addArrSeg: { touches: touchesRecords, apply: (st, a, ctx) => ({ changed: addArrSeg(st, a.key, (ctx && ctx.env) || {}) }), commit: 'editor' },
  delArrSeg: { touches: touchesRecords, apply: (st, a) => ({ changed: delArrSeg(st, a.key, a.index) }), commit: 'editor' },
  setArrSeg: { touches: touchesRecords, apply: (st, a) => setArrSeg(st, a.key, a.index, a.field, a.value), commit: 'editor' },
});

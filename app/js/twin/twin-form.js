// The timeline form kept coherent: which fields show, which areas are offered,
// the quantity's limit and the help line follow the type, purpose, crop and
// area chosen. Pure: the twin (twin-engine.js), the known areas and the series
// come in.
//
//   blankForm(today)                      a fresh form
//   coherentForm(form, ctx)               → { form, view }: the form with its area,
//                                         unit and quantity adjusted, and what the
//                                         view shows (areaOptions, max, locked, help…)
//   formEntry(form)                       the payload the form records
//
// ctx: { twin, areas: [{key, label}] (every known area), series: [normalized series],
//        labelOf(key), tf(key, values) }

import { ALL_AREAS, isPosition, seriesRuns, runRecorded } from './twin-model.js';

export function blankForm(today) {
  return {
    type: 'planted', purpose: 'initial', series: '', date: today, cropId: '', bedKey: '', qty: '', unit: 'pcs',
    note: '', photo: '', editingId: '', slot: '', lockedQty: false,
  };
}

/** {series, run} of a form's series value "id::run", or null. */
export function parseSeriesValue(value, series) {
  const m = /^(.*)::(\d+)$/.exec(String(value || ''));
  if (!m) return null;
  const s = (series || []).find((x) => x.id === m[1]);
  if (!s) return null;
  const run = seriesRuns(s).find((r) => r.index === Number(m[2]));
  return run ? { series: s, run } : null;
}

export function coherentForm(input, ctx) {
  const form = { ...input };
  const { twin, tf } = ctx;
  const view = { showPurpose: false, showSeries: false, unitFixed: false, areaOptions: [], max: null, locked: false, help: '', step: 1 };
  const position = isPosition(form.type);
  if (form.type !== 'planted') form.series = '';
  if (form.type === 'planted') {
    view.showPurpose = true;
    if (form.purpose === 'succession') view.showSeries = true;
    else form.series = '';
  }
  if (form.type === 'planted' || form.type === 'failed') {
    form.unit = 'pcs';
    view.unitFixed = true;
  }
  view.step = form.unit === 'kg' ? 0.1 : 1;
  const linked = view.showSeries ? parseSeriesValue(form.series, ctx.series) : null;
  if (linked) {
    if (linked.series.cropId) form.cropId = linked.series.cropId;
    if (linked.series.bedKey) form.bedKey = linked.series.bedKey;
    form.date = linked.run.date;
  }
  // areas
  const initialChoice = form.type === 'planted' && form.purpose === 'initial' && form.cropId && !form.editingId;
  if (initialChoice) {
    const locs = twin.locationsFor(form.cropId).filter((l) => l.remaining > 0);
    const opts = locs.map((l) => ({
      value: l.key,
      label: `${l.label} · ${tf('planned_in_area', { count: l.count })} · ${tf('remaining_in_area', { count: l.remaining })}`,
      remaining: l.remaining,
    }));
    if (opts.length > 1) {
      opts.unshift({ value: ALL_AREAS, label: ctx.t('all_planned_locations'), remaining: locs.reduce((s, l) => s + l.remaining, 0) });
    }
    view.areaOptions = opts;
  } else {
    const seen = new Set();
    for (const a of ctx.areas || []) {
      if (seen.has(a.key)) continue;
      seen.add(a.key);
      view.areaOptions.push({ value: a.key, label: a.label });
    }
    if (form.bedKey && !seen.has(form.bedKey) && form.bedKey !== ALL_AREAS) {
      view.areaOptions.push({ value: form.bedKey, label: ctx.labelOf(form.bedKey) });
    }
  }
  const offered = (v) => view.areaOptions.some((o) => o.value === v);
  const before = form.bedKey;
  if (!offered(form.bedKey)) {
    if (view.areaOptions.length === 1) form.bedKey = view.areaOptions[0].value;
    else if (offered(ALL_AREAS)) form.bedKey = ALL_AREAS;
    else form.bedKey = '';
  }
  // quantity limit and help
  if (initialChoice) {
    const opt = view.areaOptions.find((o) => o.value === form.bedKey);
    if (opt) {
      view.max = opt.remaining;
      if (form.bedKey !== before || form.qty === '' || form.bedKey === ALL_AREAS) form.qty = String(opt.remaining);
    }
    if (form.bedKey === ALL_AREAS) view.locked = true;
    view.help = tf('purpose_help', {});
  } else if (position && form.cropId && form.bedKey && form.bedKey !== ALL_AREAS) {
    const s = twin.stateFor(form.bedKey, form.cropId, form.editingId);
    if (form.type === 'planted' && form.purpose === 'replacement') {
      view.max = s.outstandingFailures;
      view.help = tf('replacement_limit', { max: s.outstandingFailures });
    } else if (form.type === 'failed') {
      view.max = s.current;
      view.help = tf('failed_limit', { max: s.current });
    } else if (form.type === 'harvested' && form.unit === 'pcs') {
      view.max = s.current;
      view.help = tf('harvest_limit', { max: s.current });
    } else if (form.type === 'planted' && form.purpose === 'initial') {
      view.max = s.remainingInitial;
      view.help = tf('purpose_help', {});
    } else if (form.type === 'planted') view.help = tf('purpose_help', {});
  } else if (form.type === 'planted') view.help = tf('purpose_help', {});
  if (form.slot) {
    view.max = Math.min(view.max ?? 1, 1);
    view.locked = false;
  }
  return { form, view };
}

/** Series runs with their state, for the timeline's list and the series select. */
export function seriesOverview(series, index) {
  return (series || []).map((s) => {
    const runs = seriesRuns(s).map((r) => ({ ...r, done: runRecorded(index, s.id, r.index) }));
    const done = runs.filter((r) => r.done).length;
    const status = done === 0 ? 'planned' : done >= runs.length ? 'complete' : 'partial';
    return { series: s, runs, done, total: runs.length, status };
  });
}

/** The payload of the form (quantities rounded for pcs). */
export function formEntry(form) {
  const unit = form.type === 'planted' || form.type === 'failed' ? 'pcs' : form.unit === 'kg' ? 'kg' : 'pcs';
  let qty = Number(String(form.qty ?? '').replace(',', '.'));
  if (!Number.isFinite(qty)) qty = 0;
  if (unit === 'pcs') qty = Math.round(qty);
  return {
    type: form.type,
    plantingPurpose: form.type === 'planted' ? form.purpose : '',
    date: form.date,
    cropId: form.cropId,
    bedKey: form.bedKey,
    quantity: qty,
    unit,
    note: form.note,
    photo: form.photo,
    plantSlot: form.slot || '',
  };
}

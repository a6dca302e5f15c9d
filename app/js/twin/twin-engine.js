// The garden twin's operations over one loaded profile record: recording,
// batches, multi-area plantings, deleting, the one-level undo and the other
// sections' settings. Pure: the record comes in, and saving, the plan's
// figures, the catalogue and the change signal are functions handed in.
//
//   const twin = createTwin({
//     record,            the profile record (future-model.js mergeFutureRecord)
//     save(record),      writes it; → { ok, quota?, error? }. A failed write leaves
//                        the twin exactly as before the change and the operation
//                        returns { ok: false, code: 'storage_full' | 'save_failed' }
//     plan(),            → { figures (planFigures), selected, target(cropId) → number | null }
//     knownCrop(id),     → boolean
//     changed(),         after every stored change of the entries
//     now(), random(),   clock and randomness (tests pass their own)
//   });
//
// Every recording path validates first and changes nothing on failure; batches and
// multi-area plantings are all-or-nothing. The entries are indexed once per change
// (twin-model.js indexEntries) and every question reads the index.

import {
  normalizeEntry, indexEntries, areaCropState, plantStatus, cropActual, plannedIn, planCount,
  plannedLocations, validateEntry, deleteAllowed, consistencyIssues, isPosition, ALL_AREAS,
} from './twin-model.js';
import { mergeFutureRecord, TWIN_SECTIONS, HABITATS } from './future-model.js';

const SOURCES = Object.freeze({ single: 'layout-status', batch: 'layout-bed-batch', planting: 'planner' });

export function createTwin(opts = {}) {
  const now = typeof opts.now === 'function' ? opts.now : () => Date.now();
  const random = typeof opts.random === 'function' ? opts.random : Math.random;
  const save = typeof opts.save === 'function' ? opts.save : () => ({ ok: true });
  const plan = typeof opts.plan === 'function' ? opts.plan : () => ({ figures: null, selected: {}, target: () => null });
  const knownCrop = typeof opts.knownCrop === 'function' ? opts.knownCrop : () => true;
  const changed = typeof opts.changed === 'function' ? opts.changed : () => {};
  const today = typeof opts.today === 'function' ? opts.today : () => new Date(now()).toISOString().slice(0, 10);

  let record = mergeFutureRecord(opts.record, { now: now(), random });
  let index = indexEntries(record.twin.entries);
  let undoStep = null; // { entries, label, linked }

  const entries = () => record.twin.entries;
  const figures = () => plan().figures;
  const planned = (key, crop) => plannedIn(figures(), key, crop);

  function failure(result) {
    return { ok: false, code: result && result.quota ? 'storage_full' : 'save_failed', quota: !!(result && result.quota), error: result?.error };
  }

  // Writes the record with new twin fields; on failure nothing changes.
  function write(twinPatch) {
    const next = { ...record, twin: { ...record.twin, ...twinPatch } };
    let result;
    try {
      result = save(next);
    } catch (error) {
      result = { ok: false, quota: false, error };
    }
    if (!result || result.ok !== true) return failure(result);
    record = next;
    if (twinPatch.entries) index = indexEntries(record.twin.entries);
    return { ok: true };
  }

  // Replaces the entries with undo; fires the change after a stored write.
  function writeEntries(list, undo) {
    const prevUndo = undoStep;
    const r = write({ entries: list });
    if (!r.ok) return r;
    undoStep = undo === undefined ? prevUndo : undo;
    changed();
    return r;
  }

  function buildEntry(payload, defaults = {}) {
    const p = payload && typeof payload === 'object' ? payload : {};
    const type = p.type || defaults.type || 'observation';
    const unit = type === 'planted' || type === 'failed' ? 'pcs' : p.unit === 'kg' ? 'kg' : 'pcs';
    let q = Number(p.quantity);
    if (!Number.isFinite(q)) q = 0;
    if (unit === 'pcs') q = Math.round(q);
    return {
      id: typeof p.editingId === 'string' && p.editingId ? p.editingId : '',
      date: p.date || today(),
      type,
      cropId: p.cropId || '',
      bedKey: p.bedKey || '',
      plantSlot: p.plantSlot || '',
      quantity: q,
      unit,
      plantingPurpose: type === 'planted' ? p.plantingPurpose || 'initial' : '',
      note: p.note || '',
      photo: p.photo || '',
      source: p.source || defaults.source || SOURCES.single,
      sourceActionId: p.sourceActionId || '',
      configurationId: p.configurationId || '',
      successionId: p.successionId,
      successionRunIndex: p.successionRunIndex,
      successionPlannedDate: p.successionPlannedDate,
    };
  }

  // A raw entry → the stored form, or the validation failure of an unusable one.
  function prepare(raw) {
    if (raw.type && !['planted', 'harvested', 'failed', 'observation', 'problem'].includes(raw.type)) return { fail: { ok: false, code: 'need_crop_area' } };
    if (isPosition(raw.type) && (!raw.cropId || !raw.bedKey || raw.bedKey === ALL_AREAS)) return { fail: { ok: false, code: 'need_crop_area' } };
    if (isPosition(raw.type) && !(raw.quantity > 0)) return { fail: { ok: false, code: 'planting_needs_qty' } };
    const e = normalizeEntry(raw, { now: now(), random });
    if (!e) return { fail: { ok: false, code: 'planting_needs_qty' } };
    return { entry: e };
  }

  const api = {
    get record() {
      return record;
    },
    entries,
    index: () => index,
    canUndo: () => !!undoStep,
    undoLabel: () => undoStep?.label || '',
    undoLinked: () => undoStep?.linked || null,

    stateFor(key, crop, ignoreId = '') {
      return areaCropState(index, key, crop, planned(key, crop), ignoreId);
    },
    statusForPlant(key, crop, slot) {
      return plantStatus(index, key, crop, slot);
    },
    historyFor(key, crop, slot = '') {
      return entries()
        .filter((e) => e.bedKey === key && e.cropId === crop && (!slot || !e.plantSlot || e.plantSlot === slot))
        .map((e) => ({ ...e }));
    },
    actualFor(crop) {
      return cropActual(index, crop);
    },
    planCountFor(crop) {
      const p = plan();
      return planCount(crop, { target: p.target?.(crop) ?? null, selected: p.selected, planTotal: p.figures?.totals?.get(crop) || 0 });
    },
    locationsFor(crop) {
      return plannedLocations(figures(), index, crop);
    },
    consistencyIssues() {
      return consistencyIssues(index, figures());
    },

    validate(entry, ignoreId = '', { allowDuplicate = false, against = null } = {}) {
      const idx = against ? indexEntries(against) : index;
      return validateEntry(entry, { index: idx, entries: idx.entries, planned, ignoreId, allowDuplicate });
    },

    /** One entry (new, or the edited one with payload.editingId). → {ok, entry, state} or the failure. */
    commit(payload) {
      const raw = buildEntry(payload);
      const editingId = raw.id;
      const { entry, fail } = prepare(raw);
      if (fail) return fail;
      if (editingId && !index.byId.has(editingId)) return { ok: false, code: 'missing' };
      const v = api.validate(entry, editingId, { allowDuplicate: !!payload?.allowDuplicate });
      if (!v.ok) return v;
      const before = entries();
      const list = editingId ? before.map((e) => (e.id === editingId ? entry : e)) : [entry, ...before];
      const r = writeEntries(list, { entries: before, label: editingId ? 'edit' : 'add', linked: null });
      if (!r.ok) return r;
      return { ok: true, entry, state: isPosition(entry.type) ? api.stateFor(entry.bedKey, entry.cropId) : null };
    },

    /** All or nothing; each entry is checked against those before it in the batch. */
    batch(payloads, label = '') {
      const list = Array.isArray(payloads) ? payloads : [];
      if (!list.length) return { ok: false, code: 'planting_needs_qty', batchIndex: 0 };
      const before = entries();
      let work = before;
      const added = [];
      for (let i = 0; i < list.length; i += 1) {
        const { entry, fail } = prepare(buildEntry(list[i], { source: SOURCES.batch }));
        if (fail) return { ...fail, batchIndex: i };
        const v = api.validate(entry, '', { allowDuplicate: !!list[i]?.allowDuplicate, against: work });
        if (!v.ok) return { ...v, batchIndex: i };
        added.push(entry);
        work = [entry, ...work];
      }
      const r = writeEntries(work, { entries: before, label: label || 'batch', linked: null });
      if (!r.ok) return r;
      return { ok: true, count: added.length, entries: added };
    },

    /**
     * Plantings of one crop in several areas as one action. → {ok, count, code?}.
     * "auto" purpose: initial while the crop's plan-counted plantings are below its
     * plan count, else supplemental.
     */
    plantings(payload = {}) {
      const crop = payload.cropId;
      if (!crop || !knownCrop(crop)) return { ok: false, count: 0, code: 'unknown_crop' };
      const action = payload.actionId || '';
      if (action && index.actions.has(action)) return { ok: false, count: 0, code: 'duplicate_action' };
      const per = new Map();
      for (const loc of Array.isArray(payload.locations) ? payload.locations : []) {
        const key = loc?.bedKey || loc?.key;
        const q = Math.round(Number(loc?.quantity ?? loc?.count) || 0);
        if (!key || q <= 0) continue;
        per.set(key, (per.get(key) || 0) + q);
      }
      if (!per.size) return { ok: false, count: 0, code: 'no_locations' };
      let purpose = payload.plantingPurpose || 'auto';
      if (purpose === 'auto') purpose = cropActual(index, crop).planFulfilled < api.planCountFor(crop) ? 'initial' : 'supplemental';
      const before = entries();
      let work = before;
      let count = 0;
      for (const [key, q] of per) {
        const { entry, fail } = prepare(buildEntry({
          type: 'planted', cropId: crop, bedKey: key, quantity: q, date: payload.date, plantingPurpose: purpose,
          note: payload.note, source: payload.source || SOURCES.planting, sourceActionId: action,
          configurationId: payload.configurationId,
        }));
        if (fail) return { ...fail, count: 0 };
        const v = api.validate(entry, '', { allowDuplicate: true, against: work });
        if (!v.ok) return { ...v, count: 0 };
        work = [entry, ...work];
        count += q;
      }
      const r = writeEntries(work, { entries: before, label: 'planting', linked: payload.linkedGardenUndo || null });
      if (!r.ok) return { ...r, count: 0 };
      return { ok: true, count };
    },

    /** Deletes an entry unless that would leave its area and crop worse off. */
    remove(id) {
      const e = index.byId.get(id);
      if (!e) return { ok: false, code: 'missing' };
      if (!deleteAllowed(index, e, planned(e.bedKey, e.cropId))) return { ok: false, code: 'inconsistent_state' };
      const before = entries();
      const r = writeEntries(before.filter((x) => x.id !== id), { entries: before, label: 'delete', linked: null });
      return r.ok ? { ok: true } : r;
    },

    /**
     * Undoes the last change. restoreLinked(linked) is called for a planting linked to
     * a plan edit (the caller decides whether that edit can still be reverted).
     */
    undo(restoreLinked = () => {}) {
      if (!undoStep) return { ok: false, code: 'nothing_to_undo' };
      const step = undoStep;
      const r = write({ entries: step.entries });
      if (!r.ok) return r;
      undoStep = null;
      if (step.linked) {
        try {
          restoreLinked(step.linked);
        } catch (err) {
          console.error('[twin] linked plan change not restored', err);
        }
      }
      changed();
      return { ok: true, label: step.label };
    },

    /** Removes the entries of one action (the plan edit they belong to was undone). */
    removeAction(actionIdValue) {
      if (!actionIdValue || !index.actions.has(actionIdValue)) return { ok: true, removed: 0 };
      const before = entries();
      const list = before.filter((e) => e.sourceActionId !== actionIdValue);
      // an older undo copy would bring the removed entries back without their plan
      const r = writeEntries(list, null);
      return r.ok ? { ok: true, removed: before.length - list.length } : r;
    },

    /**
     * Areas renumbered: entries of a removed area move to a retired key (their history
     * stays, never counted for the area that takes the key), then renamed keys move.
     */
    moveKeys({ renames = [], removed = [] } = {}) {
      const stamp = Math.floor(now()).toString(36);
      const gone = new Set(removed);
      const map = new Map(renames);
      const belongs = (key, k) => key === k || key.startsWith(`${k}#`);
      let touched = false;
      const list = entries().map((e) => {
        if (!e.bedKey) return e;
        for (const k of gone) {
          if (belongs(e.bedKey, k)) {
            touched = true;
            return { ...e, bedKey: `retired-${stamp}-${e.bedKey}` };
          }
        }
        for (const [from, to] of map) {
          if (belongs(e.bedKey, from)) {
            touched = true;
            return { ...e, bedKey: to + e.bedKey.slice(from.length) };
          }
        }
        return e;
      });
      if (!touched) return { ok: true, moved: false };
      const r = writeEntries(list, null);
      return r.ok ? { ok: true, moved: true } : r;
    },

    setSection(section) {
      if (!TWIN_SECTIONS.includes(section) || section === record.twin.section) return { ok: true };
      return write({ section });
    },
    saveSoil(soil) {
      return write({ soil: { ...record.twin.soil, ...soil } });
    },
    setBio(key, on) {
      if (!HABITATS.includes(key)) return { ok: false, code: 'unknown' };
      return write({ biodiversity: { ...record.twin.biodiversity, [key]: !!on } });
    },
  };
  return api;
}

// What grew before in each guided area: previous-crop values and mixes, their
// synchronisation with the current areas, the crop-rotation tables and the
// successor scores that recommend what to grow next. Pure.

export const MARKERS = Object.freeze(['unset', 'none', 'unknown']);
export const MAX_MIX = 8;

const FAMILY_ROWS = {
  solanaceae: ['paradiznik', 'paprika', 'jajcevec', 'krompir'],
  cucurbitaceae: ['kumare', 'bucke', 'buca'],
  brassica: ['zelje', 'brokoli', 'cvetaca', 'rukola', 'redkvica'],
  allium: ['cebula', 'cesen', 'por', 'drobnjak'],
  legume: ['fizol', 'grah'],
  apiaceae: ['korenje', 'petersilj', 'zelena', 'kopr'],
  asteraceae: ['solata', 'cikorija', 'soncnica'],
  amaranthaceae: ['spinaca', 'rdecapesa', 'blitva'],
  lamiaceae: ['bazilika', 'sivka'],
  rosaceae: ['jagode'],
};
const FAMILY = new Map(Object.entries(FAMILY_ROWS).flatMap(([f, ids]) => ids.map((id) => [id, f])));
export const HEAVY_FEEDERS = Object.freeze(['paradiznik', 'paprika', 'kumare', 'bucke', 'buca', 'zelje', 'brokoli', 'cvetaca', 'zelena', 'koruza']);
export const LIGHT_FEEDERS = Object.freeze(['fizol', 'grah', 'solata', 'spinaca', 'rukola', 'redkvica', 'korenje', 'cebula', 'cesen', 'kopr', 'bazilika']);

/** Rotation family of a crop id, or '' for crops without one. */
export const familyOf = (id) => FAMILY.get(id) || '';
export const isMarker = (v) => MARKERS.includes(v);

/** A previous-crop value cleaned: a marker or an existing crop id, else "unset". */
export function cleanPrevious(value, cropExists) {
  if (isMarker(value)) return value;
  return typeof value === 'string' && cropExists(value) ? value : 'unset';
}

/**
 * A previous-crop mix from a list of {id, share} or a single value: ids cleaned, shares rounded
 * to 1…100 (missing 100), a marker makes the whole mix [{marker, 100}], repeated crops skipped,
 * at most 8 entries, an empty result [{unset, 100}].
 */
export function normalizeMix(value, cropExists) {
  const list = Array.isArray(value) ? value : [{ id: value, share: 100 }];
  const out = []; const seen = new Set();
  for (const e of list) {
    if (out.length >= MAX_MIX) break;
    const raw = e && typeof e === 'object' && !Array.isArray(e) ? e : { id: e };
    const id = cleanPrevious(raw.id, cropExists);
    const n = Number(raw.share);
    const share = raw.share === undefined || raw.share === null || raw.share === '' || !Number.isFinite(n)
      ? 100 : Math.min(100, Math.max(1, Math.round(n)));
    if (isMarker(id)) return [{ id, share: 100 }];
    if (seen.has(id)) continue;
    seen.add(id);
    out.push({ id, share });
  }
  return out.length ? out : [{ id: 'unset', share: 100 }];
}

/** The entry with the largest share (the earlier on a tie): the area's primary previous crop. */
export function primaryPrevious(mix) {
  let best = null;
  for (const e of mix) if (!best || e.share > best.share) best = e;
  return best ? best.id : 'unset';
}

const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

/**
 * Brings a draft's area history in line with the current area keys (in place): vanished keys
 * dropped, every area without a mix given one (its previous value, the migration crop of an old
 * draft, else "unset"), mixes normalised, `previousByArea` set to each mix's first entry, the
 * migration marks removed. Returns whether anything changed.
 */
export function syncHistory(draft, keys, cropExists) {
  const before = JSON.stringify([draft.previousByArea, draft.previousMixByArea, draft.historyMigrationPending, draft.historyMigrationCrop]);
  const prev = draft.previousByArea && typeof draft.previousByArea === 'object' && !Array.isArray(draft.previousByArea) ? draft.previousByArea : {};
  const mixes = draft.previousMixByArea && typeof draft.previousMixByArea === 'object' && !Array.isArray(draft.previousMixByArea) ? draft.previousMixByArea : {};
  const migrate = draft.historyMigrationPending ? cleanPrevious(draft.historyMigrationCrop, cropExists) : null;
  const nextPrev = {}; const nextMix = {};
  for (const key of keys) {
    let mix;
    if (own(mixes, key)) mix = normalizeMix(mixes[key], cropExists);
    else if (own(prev, key)) mix = normalizeMix(prev[key], cropExists);
    else mix = [{ id: migrate && migrate !== 'none' ? migrate : 'unset', share: 100 }];
    nextMix[key] = mix;
    nextPrev[key] = mix[0].id;
  }
  draft.previousByArea = nextPrev;
  draft.previousMixByArea = nextMix;
  delete draft.historyMigrationPending;
  delete draft.historyMigrationCrop;
  return JSON.stringify([nextPrev, nextMix, undefined, undefined]) !== before;
}

/** Shares spread evenly over n entries: floor(100 / n), the first (100 − each × n) one more. */
export function evenShares(n) {
  const each = Math.floor(100 / n);
  const extra = 100 - each * n;
  return Array.from({ length: n }, (_, i) => each + (i < extra ? 1 : 0));
}

/** A mix with one more crop: the first of `cropIdsByName` not in it; markers dropped; shares even.
 *  The same mix when 8 crops are present or no crop is left. */
export function addPreviousCrop(mix, cropIdsByName) {
  const crops = mix.filter((e) => !isMarker(e.id));
  if (crops.length >= MAX_MIX) return mix;
  const next = cropIdsByName.find((id) => !crops.some((e) => e.id === id));
  if (!next) return mix;
  const ids = [...crops.map((e) => e.id), next];
  const shares = evenShares(ids.length);
  return ids.map((id, i) => ({ id, share: shares[i] }));
}

const AFTER_POTATO = ['solata', 'spinaca', 'redkvica', 'cikorija', 'rdecapesa', 'fizol'];
const AFTER_LEGUME = ['zelje', 'brokoli', 'cvetaca', 'solata', 'spinaca'];

/** Score of crop c after previous crop p, given c's season status key. */
export function successorScore(c, p, statusKey) {
  if (!p || isMarker(p) || p === c) return -999;
  if (statusKey !== 'now' && statusKey !== 'soon') return -50;
  let s = statusKey === 'now' ? 60 : 35;
  const fc = familyOf(c);
  if (fc && fc === familyOf(p)) s -= 100;
  if (familyOf(p) === 'legume' && HEAVY_FEEDERS.includes(c)) s += 22;
  if (HEAVY_FEEDERS.includes(p) && (familyOf(c) === 'legume' || LIGHT_FEEDERS.includes(c))) s += 18;
  if (p === 'krompir' && AFTER_POTATO.includes(c)) s += 35;
  if ((p === 'grah' || p === 'fizol') && AFTER_LEGUME.includes(c)) s += 18;
  return s;
}

const byScoreThenName = (nameOf) => (a, b) => b.score - a.score || String(nameOf(a.id)).localeCompare(String(nameOf(b.id)));

/**
 * Successor candidates of one area's mix: [{id, score}] above 0, by score then name.
 * `cropIds` the catalogue's ids; `statusOf(id)` the season status key; `nameOf(id)` display name.
 */
export function areaSuccessors(mix, cropIds, statusOf, nameOf = (id) => id) {
  const prev = mix.filter((e) => !isMarker(e.id));
  const total = prev.reduce((s, e) => s + e.share, 0) || 1;
  const out = [];
  if (!prev.length) return out;
  for (const c of cropIds) {
    const status = statusOf(c);
    const scores = prev.map((e) => successorScore(c, e.id, status));
    const score = scores.reduce((s, v, i) => s + v * prev[i].share, 0) / total + Math.min(0, ...scores) * 0.35;
    if (score > 0) out.push({ id: c, score });
  }
  return out.sort(byScoreThenName(nameOf));
}

/** Distinct previous crops (no markers) over every area's mix. */
export function previousCrops(mixByArea) {
  const set = new Set();
  for (const mix of Object.values(mixByArea || {})) for (const e of mix) if (!isMarker(e.id)) set.add(e.id);
  return [...set];
}

/** Best single score of a crop over all distinct previous crops (0 when there are none). */
export function bestSuccessorScore(c, prevIds, statusOf) {
  if (!prevIds.length) return 0;
  const status = statusOf(c);
  return Math.max(...prevIds.map((p) => successorScore(c, p, status)));
}

/** Successor candidates over all areas: the first six [{id, score}] by best single score. */
export function allSuccessors(mixByArea, cropIds, statusOf, nameOf = (id) => id, limit = 6) {
  const prevIds = previousCrops(mixByArea);
  const out = [];
  if (!prevIds.length) return out;
  for (const c of cropIds) {
    const others = prevIds.filter((p) => p !== c);
    if (!others.length) continue;
    const score = bestSuccessorScore(c, others, statusOf);
    if (score > 0) out.push({ id: c, score });
  }
  return out.sort(byScoreThenName(nameOf)).slice(0, limit);
}

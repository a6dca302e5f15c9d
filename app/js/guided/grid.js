// The ground garden's division into beds: path gaps, the metrics and score of
// a grid, the best grid for a bed count, the recommended count and the grid the
// draft uses. Metres throughout; pure.

const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
const num = (v, fallback) => (typeof v === 'number' && Number.isFinite(v) ? v : fallback);
const int = (v, lo, hi, fallback) => {
  const n = Math.trunc(Number(v));
  return Number.isFinite(n) && typeof v !== 'boolean' && v !== null && v !== '' ? clamp(n, lo, hi) : fallback;
};

export const MAX_BEDS = 12;

/** Path gaps of a draft's ground record in metres: {gapX, gapY}, each 0.20…1.20. */
export function pathGaps(ground = {}) {
  const base = num(ground.pathCm, 35);
  const x = num(ground.pathXcm, base) / 100;
  const y = num(ground.pathYcm, base) / 100;
  return { gapX: clamp(x, 0.2, 1.2), gapY: clamp(y, 0.2, 1.2) };
}

/** Metrics of count beds in cols × rows over a gw × gl garden. */
export function gridMetrics(gw, gl, count, cols, rows, { gapX, gapY }) {
  const w = Math.max(0, num(gw, 0)); const l = Math.max(0, num(gl, 0));
  const bw = Math.max(0, (w - gapX * (cols - 1)) / cols);
  const bl = Math.max(0, (l - gapY * (rows - 1)) / rows);
  const plotArea = w * l;
  const bedArea = count * bw * bl;
  return {
    count, cols, rows, bw, bl, plotArea, bedArea,
    pathArea: Math.max(0, plotArea - bedArea),
    valid: bw >= 0.55 && bw <= 1.45 && bl >= 1 && bl <= 5,
  };
}

/** Score of a grid's metrics; lower is better. */
export function gridScore(g) {
  const { bw, bl } = g;
  if (!(bw > 0) || !(bl > 0)) return 1e9;
  let s = 7 * Math.abs(bw - 1.1) + 1.15 * Math.abs(bl - 2.4) + 0.22 * (g.cols * g.rows - g.count);
  if (bw < 0.55) s += 50 + (0.55 - bw) * 100;
  if (bw > 1.45) s += 35 + (bw - 1.45) * 30;
  if (bl < 1) s += 35 + (1 - bl) * 70;
  if (bl > 5) s += 8 + (bl - 5) * 3;
  return s;
}

/** Best grid for a count (1…12) and wanted rows (0 = free): metrics with `score`. */
export function bestGrid(gw, gl, count, wantedRows, gaps) {
  const n = int(count, 1, MAX_BEDS, 1);
  const want = int(wantedRows, 0, n, 0);
  let best = null;
  for (let rows = want || 1; rows <= (want || n); rows += 1) {
    const cols = Math.ceil(n / rows);
    const g = gridMetrics(gw, gl, n, cols, rows, gaps);
    g.score = gridScore(g);
    if (!best || g.score < best.score) best = g;
  }
  return best;
}

/** Largest bed count offered: max(6, min(12, ceil(area / 1.15))). */
export function largestCount(gw, gl) {
  const area = Math.max(0, num(gw, 0)) * Math.max(0, num(gl, 0));
  return Math.max(6, Math.min(MAX_BEDS, Math.ceil(area / 1.15)));
}

/** Recommended bed count for a draft's ground record (0 with the ground garden off). */
export function recommendedCount(ground = {}) {
  if (!ground.enabled) return 0;
  const gaps = pathGaps(ground);
  let best = 0; let bestScore = Infinity;
  for (let n = 1; n <= largestCount(ground.w, ground.l); n += 1) {
    const g = bestGrid(ground.w, ground.l, n, 0, gaps);
    const total = g.score + (n === 1 && g.bw > 1.45 ? 18 : 0);
    if (total < bestScore) { best = n; bestScore = total; }
  }
  return best;
}

/** The grid a draft's ground record uses (metrics with score), or null with the ground garden off
 *  or without a positive size. */
export function groundGrid(ground = {}) {
  if (!ground.enabled || !(num(ground.w, 0) > 0) || !(num(ground.l, 0) > 0)) return null;
  const gaps = pathGaps(ground);
  let count; let rows;
  if (ground.bedMode === 'manual') {
    count = int(ground.bedCount, 1, MAX_BEDS, 1);
    rows = int(ground.layoutRows, 0, MAX_BEDS, 0);
  } else {
    const auto = int(ground.autoCount, 0, MAX_BEDS, 0);
    count = auto > 0 ? auto : recommendedCount(ground);
    rows = 0;
  }
  return { ...bestGrid(ground.w, ground.l, count, rows, gaps), ...gaps };
}

/** Column and row of bed i (from 0) in a grid of cols columns. */
export function bedCell(i, cols) {
  return { col: i % cols, row: Math.floor(i / cols) };
}

// Bed, row and column words by language and count.
const SI_FORMS = {
  bed: ['greda', 'gredi', 'grede', 'gred'],
  row: ['vrsta', 'vrsti', 'vrste', 'vrst'],
  column: ['stolpec', 'stolpca', 'stolpci', 'stolpcev'],
};
const EN_FORMS = { bed: ['bed', 'beds'], row: ['row', 'rows'], column: ['column', 'columns'] };
// mat: 1 (and 21, 31 …) singular, 2–4 paucal, else plural.
const MAT_FORMS = {
  bed: ['gredica', 'gredice', 'gredica'],
  row: ['red', 'reda', 'redova'],
  column: ['kolona', 'kolone', 'kolona'],
};
const SQ_FORMS = { bed: ['shtrat', 'shtretër'], row: ['rresht', 'rreshta'], column: ['kolonë', 'kolona'] };

/** The word for a bed, row or column after a count, in a language. */
export function countWord(kind, n, lang = 'si') {
  const k = Math.abs(Math.trunc(Number(n) || 0));
  if (lang === 'si') {
    const f = SI_FORMS[kind] || SI_FORMS.bed;
    const r = k % 100;
    return r === 1 ? f[0] : r === 2 ? f[1] : r === 3 || r === 4 ? f[2] : f[3];
  }
  if (lang === 'mat') {
    const f = MAT_FORMS[kind] || MAT_FORMS.bed;
    const r10 = k % 10; const r100 = k % 100;
    if (r10 === 1 && r100 !== 11) return f[0];
    if (r10 >= 2 && r10 <= 4 && (r100 < 12 || r100 > 14)) return f[1];
    return f[2];
  }
  const f = (lang === 'sq' ? SQ_FORMS : EN_FORMS)[kind] || EN_FORMS.bed;
  return k === 1 ? f[0] : f[1];
}

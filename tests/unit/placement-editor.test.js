import test from 'node:test';
import assert from 'node:assert/strict';
import { createPlacementState } from '../../app/js/planner/placement/records.js';
import {
  optimizeContent, setManual, addContentRow, changeContentCrop, clearContent, contentEditorModel, setArrMode, addArrSeg, setArrSeg, delArrSeg,
} from '../../app/js/planner/placement/editors.js';
import { containerCapacity } from '../../app/js/planner/placement/arrangement.js';
import { BUILTIN_CROPS } from '../../app/js/catalogue/crops-data.js';

// The catalogue's records: one plant takes tomato 45 × 80 cm = 0.36 m²,
// lettuce 25 × 25 cm = 0.0625 m², basil 25 × 32 cm = 0.08 m².
const CROPS = ['paradiznik', 'solata', 'bazilika'].map((id) => BUILTIN_CROPS.find((c) => c.id === id));
const inp = {
  beds: [{ key: 'bed0', kind: 'raised', w: 100, l: 120, h: 40 }],
  pots: [{ key: 'pot0', shape: 'square', a: 30, count: 3, area: 0.09 }],
};
const env = (extra = {}) => ({ crops: CROPS, inp, bedDims: { ground1: { w: 150, l: 380 } }, selected: { paradiznik: 0, solata: 5, bazilika: 0 }, lang: 'en', ...extra });

test('optimising an over-full bed lowers the counts to what fits', () => {
  const st = createPlacementState({ manual: { bed0: { paradiznik: 10, solata: 10, gone: 4 } } });
  // wanted 10 · 0.36 + 10 · 0.0625 = 4.225 m² in 100 × 120 cm = 1.20 m²: each count is scaled
  // by 1.2 / 4.225 = 0.284 to 2 (0.845 m²), then the smallest plant is added while it fits:
  // lettuces 3..7 reach 1.1575 m², an 8th (1.22) or a 3rd tomato (1.5175) would not fit
  const r = optimizeContent(st, 'bed0', env());
  assert.equal(r.message.text, '⚙️ Želeno (4.23 m²) ne gre v 1.20 m². Optimiran predlog: Paradižnik 10→2, Solata 10→7. Zasedeno 1.16 m².');
  assert.deepEqual(r.message.crops.map((c) => [c.id, c.want, c.got]), [['paradiznik', 10, 2], ['solata', 10, 7]]);
  assert.ok(r.changed && r.save);
  assert.deepEqual(st.manual.bed0, { paradiznik: 2, solata: 7, gone: 4 }); // an unknown id is left alone
  assert.equal(st.optMsg.bed0, r.message);

  // what fits stays, and says how much room is left
  const fits = optimizeContent(st, 'bed0', env());
  // 1.20 − 1.1575 = 0.0425 m² left
  assert.equal(fits.message.text, '✅ Vse gre v prostor (po standardnih razmikih). Zasedeno 1.16 / 1.20 m² · ostane 0.04 m².');
  assert.ok(!fits.changed && fits.save);

  // no room at all: every crop goes, and so does the record
  const tiny = { ...env(), inp: { beds: [{ key: 'bed0', w: 10, l: 10 }], pots: [] } };
  const st2 = createPlacementState({ manual: { bed0: { paradiznik: 2 } } });
  assert.equal(optimizeContent(st2, 'bed0', tiny).message.text, '⚙️ Želeno (0.72 m²) ne gre v 0.01 m². Optimiran predlog: Paradižnik 2→0. Zasedeno 0.00 m².');
  assert.equal(st2.manual.bed0, undefined);

  const cases = [
    [{}, 'Najprej vnesi želene količine, nato optimiziraj.'],
    [{ bed0: { gone: 3 } }, 'Ni veljavnih količin.'],
  ];
  for (const [manual, text] of cases) assert.equal(optimizeContent(createPlacementState({ manual }), 'bed0', env()).message.text, text);
  assert.equal(optimizeContent(createPlacementState(), 'bed9', env()), null);
});

test('capacity of beds, single pots and ground beds', () => {
  const cases = [
    ['bed0', 1.2, '100×120 cm'],
    ['pot0', 0.09, '30×30 cm'],
    ['pot0#2', 0.09, '30×30 cm'],
    ['ground1', 5.7, '150×380 cm'],
    ['z1', 0, ''],
  ];
  for (const [key, area, label] of cases) {
    const c = containerCapacity(key, env());
    assert.ok(Math.abs(c.area - area) < 1e-12 && c.label === label, key);
  }
});

test('editing manual counts', () => {
  const st = createPlacementState();
  const steps = [
    [() => addContentRow(st, 'bed0', 'solata', '0'), { solata: 1 }], // at least 1
    [() => addContentRow(st, 'bed0', 'solata', 6), { solata: 6 }], // replaces
    [() => setManual(st, 'bed0', 'paradiznik', '2.7'), { solata: 6, paradiznik: 2 }],
    [() => setManual(st, 'bed0', 'paradiznik', 'abc'), { solata: 6 }],
    [() => setManual(st, 'bed0', 'bazilika', -3), { solata: 6 }],
    [() => setManual(st, 'bed0', 'bazilika', 3), { solata: 6, bazilika: 3 }],
    [() => changeContentCrop(st, 'bed0', 'solata', 'bazilika'), { bazilika: 9 }],
    [() => changeContentCrop(st, 'bed0', 'bazilika', 'solata'), { solata: 9 }],
    [() => setManual(st, 'bed0', 'solata', 0), undefined],
  ];
  for (const [op, expected] of steps) {
    op();
    assert.deepEqual(st.manual.bed0, expected, String(op));
  }
  st.manual.bed0 = { solata: 2 };
  st.optMsg.bed0 = { kind: 'fits', text: 'x' };
  clearContent(st, 'bed0');
  assert.deepEqual([st.manual.bed0, st.optMsg.bed0], [undefined, undefined]);
});

test('editor model: pots, capacity line and unknown crops', () => {
  const st = createPlacementState({ manual: { pot0: { solata: 1 }, 'pot0#1': { bazilika: 2, gone: 5 }, bed0: { paradiznik: 5 } } });
  const pot = contentEditorModel(st, 'pot0', env(), 7);
  assert.equal(pot.key, 'pot0#2'); // clamped to the group's pots
  assert.deepEqual(pot.pots.map((p) => p.label), ['1 / 3', '2 / 3 ✏️', '3 / 3']);
  assert.equal(pot.capacity.text, 'Available ≈ 0.09 m² · leave all at 0 for automatic');

  const own = contentEditorModel(st, 'pot0#1', env());
  assert.deepEqual(own.rows.map((r) => [r.id, r.count]), [['bazilika', 2]]);
  assert.deepEqual(own.addChoices, ['paradiznik', 'solata']);
  assert.equal(own.capacity.text, 'Used ≈ 0.16 m² / 0.09 m² ⚠️ too much for the space'); // 2 · 0.08

  const bed = contentEditorModel(st, 'bed0', env({ lang: 'si' }));
  assert.equal(bed.mode, 'counts');
  assert.equal(bed.capacity.text, 'Zasedeno ≈ 1.80 m² / 1.20 m² ⚠️ preveč za prostor'); // 5 · 0.36

  assert.equal(contentEditorModel(st, 'bed0', env({ selected: {} })).text, 'First choose plants in step 3.');
  assert.equal(contentEditorModel(st, 'bed7', env()), null);
});

test('arrangement editor', () => {
  const st = createPlacementState();
  assert.equal(setArrMode(st, 'pot0#0', 'rows', env()), false); // pots have no arrangement
  setArrMode(st, 'bed0', 'zones-len', env());
  assert.deepEqual(st.arrange.bed0, { mode: 'zones-len', segs: [{ name: '', crop: 'paradiznik', n: 4, inter: '', interN: 0 }] });
  addArrSeg(st, 'bed0', env());
  assert.equal(st.arrange.bed0.segs[1].n, 3);
  const steps = [
    ['n', '0', { n: 1 }, false],
    ['n', '4.6', { n: 4 }, false],
    ['inter', 'bazilika', { inter: 'bazilika', interN: 4 }, true], // interN follows n
    ['interN', -2, { interN: 0 }, false],
    ['inter', 'solata', { inter: 'solata', interN: 4 }, true],
    ['interN', '2', { interN: 2 }, false],
    ['inter', 'bazilika', { interN: 2 }, false],
  ];
  for (const [field, value, expected, redraw] of steps) {
    assert.equal(setArrSeg(st, 'bed0', 1, field, value).redraw, redraw, `${field}=${value}`);
    for (const [k, v] of Object.entries(expected)) assert.equal(st.arrange.bed0.segs[1][k], v, `${field}=${value}`);
  }
  const m = contentEditorModel(st, 'bed0', env());
  assert.equal(m.arrangement.hint, 'Zones follow one another in the chosen direction; zone size is proportional to plant count and size.');
  assert.equal(m.rows, undefined);
  delArrSeg(st, 'bed0', 0);
  assert.equal(st.arrange.bed0.segs.length, 1);
  setArrMode(st, 'bed0', 'counts', env());
  assert.equal(st.arrange.bed0, undefined);
});

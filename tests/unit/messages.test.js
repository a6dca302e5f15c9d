// Every message table of the program, in one place: the base tables, core's own
// table, every feature's messages module and every table registered at import
// time (views included). Each language has the keys of Slovenian, no text is
// empty, every translation keeps the placeholders and the shape (lists, titled
// lists) of the Slovenian text, and mat and sq are written, not copied from English.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { register } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const JS = path.join(ROOT, 'app/js');
const LANGS = ['si', 'en', 'mat', 'sq'];

// The page loads lit-html from /vendor/lit-html/ (added at build); Node takes the package.
register(`data:text/javascript,${encodeURIComponent(`
  export async function resolve(specifier, context, next) {
    const i = specifier.indexOf('/vendor/lit-html/');
    const rest = i >= 0 ? specifier.slice(i + '/vendor/lit-html/'.length) : '';
    if (i >= 0) return next(rest === 'lit-html.js' ? 'lit-html' : 'lit-html/' + rest, { ...context, parentURL: ${JSON.stringify(pathToFileURL(path.join(ROOT, 'package.json')).href)} });
    return next(specifier, context);
  }
`)}`);

function sources(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) return sources(p);
    return e.name.endsWith('.js') ? [p] : [];
  });
}

// Texts that are the same word in English and in mat or sq.
const SAME_AS_ENGLISH = new Set([
  'Pro', 'PDF', 'min', 'Brinel Pro', 'PRO', 'Kosovo', 'Austria', 'Serbia', 'Pergola', 'OK', 'Jan', 'Mar', 'Apr', 'Sep', 'Nov', 'Dec',
]);

// Messages shown in Slovenian in every language: they exist in the Slovenian table only.
const SLOVENIAN_ONLY = {
  PLACEMENT_MESSAGES: ['opt_need', 'opt_invalid', 'opt_fits', 'opt_scaled'],
};
const slovenianOnly = (name, key) => (SLOVENIAN_ONLY[name.split(':').pop()] || []).includes(key);

async function allTables() {
  const { setStorageBackend } = await import('../../app/js/core/store.js');
  setStorageBackend({ getItem: () => null, setItem() {}, removeItem() {} });
  const files = sources(JS).filter((f) => f.endsWith('messages.js') || fs.readFileSync(f, 'utf8').includes('registerMessages('));
  const found = new Map(); // tables object → name
  for (const f of files) {
    const mod = await import(pathToFileURL(f).href);
    const rel = path.relative(JS, f);
    for (const [name, value] of Object.entries(mod)) {
      if (value && typeof value === 'object' && LANGS.some((l) => value[l] && typeof value[l] === 'object')
        && Object.keys(value).every((l) => value[l] && typeof value[l] === 'object')) {
        if (!found.has(value)) found.set(value, `${rel}:${name}`);
      }
    }
  }
  const { registeredTables } = await import('../../app/js/core/i18n.js');
  for (const { feature, tables } of registeredTables()) if (!found.has(tables)) found.set(tables, `registered:${feature}`);
  return { files, tables: [...found].map(([tables, name]) => ({ name, tables })) };
}

const holes = (text) => [...new Set(String(text).match(/\{\w+\}/g) || [])].sort().join(' ');

// Differences in shape between the Slovenian value and a translation.
function compare(si, other, where, out) {
  if (typeof si === 'string') {
    if (typeof other !== 'string' || !other.trim()) out.push(`${where}: empty or not a text`);
    else if (holes(other) !== holes(si)) out.push(`${where}: placeholders ${holes(other) || 'none'} instead of ${holes(si) || 'none'}`);
  } else if (Array.isArray(si)) {
    if (!Array.isArray(other) || other.length !== si.length) out.push(`${where}: not a list of ${si.length}`);
    else si.forEach((v, i) => compare(v, other[i], `${where}[${i}]`, out));
  } else if (si && typeof si === 'object') {
    if (!other || typeof other !== 'object') out.push(`${where}: not a record`);
    else {
      const a = Object.keys(si).sort().join();
      if (Object.keys(other).sort().join() !== a) out.push(`${where}: other fields`);
      for (const k of Object.keys(si)) compare(si[k], other[k], `${where}.${k}`, out);
    }
  } else {
    out.push(`${where}: unexpected ${typeof si}`);
  }
}

function copiesOfEnglish(en, other, where, out) {
  if (typeof en === 'string') {
    if (other === en && /\p{L}{3}/u.test(en) && !SAME_AS_ENGLISH.has(en.replace(/^\P{L}+|\P{L}+$/gu, ''))) out.push(where);
  } else if (en && typeof en === 'object' && other && typeof other === 'object') {
    for (const k of Object.keys(en)) copiesOfEnglish(en[k], other[k], `${where}.${k}`, out);
  }
}

const found = await allTables();

test('the tables are found: base, core, every feature and the views that register their own', () => {
  const names = found.tables.map((t) => t.name);
  for (const want of [':T', ':DT', ':CORE_MESSAGES', 'location/messages.js:MESSAGES', 'journal/messages.js:JOURNAL_MESSAGES',
    'outputs/messages.js:MESSAGES', ':PLACEMENT_MESSAGES', ':DESKTOP_MESSAGES',
    'registered:library', 'registered:libraryProfile', 'registered:libraryGroups', 'registered:spacingEditor', 'registered:ownPlant', ':RESET_MESSAGES', ':FLOW_MESSAGES', 'registered:layoutSummary', 'registered:plantingView']) {
    assert.ok(names.some((n) => n.endsWith(want)), `${want} in ${names.join(', ')}`);
  }
  assert.ok(found.tables.length >= 15, names.join(', '));
});

test('every table has every key in si, en, mat and sq, with the placeholders and shape of Slovenian', () => {
  const problems = [];
  for (const { name, tables } of found.tables) {
    const ref = tables.si || tables.en;
    for (const lang of LANGS) {
      const table = tables[lang];
      if (!table) {
        problems.push(`${name}: no ${lang} table`);
        continue;
      }
      for (const key of Object.keys(ref)) {
        if (!Object.prototype.hasOwnProperty.call(table, key)) {
          if (!slovenianOnly(name, key)) problems.push(`${name}.${lang}.${key}: missing`);
        }
        else compare(ref[key], table[key], `${name}.${lang}.${key}`, problems);
      }
      for (const key of Object.keys(table)) if (!(key in ref)) problems.push(`${name}.${lang}.${key}: not in the reference`);
    }
  }
  assert.deepEqual(problems, []);
});

test('mat and sq are their own texts, not English copies', () => {
  const copies = [];
  for (const { name, tables } of found.tables) {
    if (!tables.en) continue;
    for (const lang of ['mat', 'sq']) {
      for (const key of Object.keys(tables.en)) copiesOfEnglish(tables.en[key], tables[lang]?.[key], `${name}.${lang}.${key}`, copies);
    }
  }
  assert.deepEqual(copies, []);
});

test('the base tables hold every key of the page, disjoint, and quoted texts as they stand', async () => {
  const { T, DT, t } = await import('../../app/js/core/i18n.js');
  assert.equal(Object.keys(T.si).length, 191);
  assert.equal(Object.keys(DT.si).length, 142);
  assert.deepEqual(Object.keys(T.si).filter((k) => k in DT.si), []);
  const quoted = [
    ['si', 'zone_cont', 'Celinsko / kontinentalno'], ['en', 'zone_mount', 'Mountain / highland'],
    ['si', 'cf_heat', '🥵 V vročini uhaja v cvet'], ['en', 'cf_save', '💾 Add to list'],
    ['si', 'conf_panel_ok', '✅ Postavitev je v redu — ni slabih sosedov.'], ['en', 'conf_tap_hint', 'tap a bed for details'],
    ['si', 'pc_density', '📐 {n} rastlin · potrebujejo ~{used} m² od {area} m² (~{pct}%)'],
    ['en', 'dz_hint', 'Click a shape or object above to add it. Drag to move, corner square to resize. Click to edit.'],
    ['si', 'do_parasol', 'Senčnik'], ['en', 'iso_btn', '3D view'], ['si', 'dz_plot', 'Velikost vrta:'],
    ['si', 'rem_overdue', 'zamujeno'],
  ];
  for (const [lang, key, text] of quoted) assert.equal(t(key, lang), text, `${lang}.${key}`);
});

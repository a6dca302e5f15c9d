// The page's structure for assistive technology, checked in the page itself:
// one main landmark, every visible text inside a landmark, heading levels that
// never skip, and text contrast of at least 4.5 : 1 (3 : 1 for large text) in the
// output tabs of a drawn plan.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';

const ctx = withBrowser({ viewport: { width: 1024, height: 700 } });
const LS_KEY = 'vrtniPlaner_v1';
const GARDEN = {
  groundW: '4', groundL: '5', groundMode: 'grid', groundCols: '2', groundRows: '1',
  crops: { paradiznik: 0, solata: 6, korenje: 0, bazilika: 2 },
};

async function open(storage) {
  const page = await ctx.openPage('index.html', storage ? { storage } : {});
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  return page;
}

// In the page: what breaks the rules, as readable lines.
const audit = () => {
  const visible = (el) => !!(el.offsetWidth || el.offsetHeight || el.getClientRects().length)
    && getComputedStyle(el).visibility !== 'hidden';
  const problems = [];
  const mains = document.querySelectorAll('main, [role="main"]');
  if (mains.length !== 1) problems.push(`${mains.length} main landmarks`);
  // every visible text sits in a landmark (dialogs and live message hosts stand on their own)
  const landmark = 'header, main, footer, nav, aside, [role="banner"], [role="main"], [role="contentinfo"], [role="dialog"], [role="status"], [role="alert"]';
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const el = n.parentElement;
    if (!n.textContent.trim() || !el || !visible(el) || el.closest('script, style')) continue;
    if (!el.closest(landmark)) problems.push(`outside landmarks: ${el.nodeName} "${n.textContent.trim().slice(0, 30)}"`);
  }
  // heading levels, in document order, never go down by more than one
  let last = 0;
  for (const h of document.querySelectorAll('h1, h2, h3, h4, h5, h6')) {
    if (!visible(h) && !h.classList.contains('visually-hidden')) continue;
    const level = Number(h.tagName[1]);
    if (level > last + 1) problems.push(`h${last} → h${level} "${h.textContent.trim().slice(0, 30)}"`);
    last = level;
  }
  return problems;
};

// Contrast of every visible text in `root` against the background it stands on.
const contrast = (rootSel) => {
  const rgb = (c) => (c.match(/[\d.]+/g) || []).map(Number);
  const lum = ([r, g, b]) => {
    const f = (v) => { const s = v / 255; return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; };
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const background = (el) => {
    for (let e = el; e; e = e.parentElement) {
      const c = rgb(getComputedStyle(e).backgroundColor);
      if (c.length === 3 || (c.length === 4 && c[3] > 0.9)) return c.slice(0, 3);
    }
    return [255, 255, 255];
  };
  const low = [];
  for (const el of document.querySelectorAll(`${rootSel} *`)) {
    const own = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
    if (!own || !(el.offsetWidth || el.offsetHeight)) continue;
    const cs = getComputedStyle(el);
    const a = lum(rgb(cs.color).slice(0, 3));
    const b = lum(background(el));
    const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    const size = parseFloat(cs.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(cs.fontWeight) >= 700);
    if (ratio < (large ? 3 : 4.5)) low.push(`${el.nodeName}.${el.className} ${ratio.toFixed(2)} "${el.textContent.trim().slice(0, 25)}"`);
  }
  return low;
};

test('landmarks and heading levels: empty start and a drawn plan', async () => {
  for (const storage of [null, { [LS_KEY]: GARDEN }]) {
    const page = await open(storage);
    for (const tab of ['layout', 'water', 'diary', 'today', 'succession', 'rotation', 'irrigation']) {
      await page.click(`#tab-${tab}`);
      assert.deepEqual(await page.evaluate(audit), [], `${storage ? 'garden' : 'empty'}, ${tab}`);
    }
    await ctx.assertClean(page);
  }
});

test('text contrast in the output tabs is at least 4.5 : 1', async () => {
  const page = await open({ [LS_KEY]: GARDEN });
  for (const tab of ['water', 'calendar', 'fert', 'qty', 'care', 'today', 'succession', 'rotation', 'irrigation']) {
    await page.click(`#tab-${tab}`);
    assert.deepEqual(await page.evaluate(contrast, `#panel-${tab}`), [], tab);
  }
  // the empty message of a tab without a plan
  const empty = await open();
  await empty.click('#tab-water');
  assert.deepEqual(await empty.evaluate(contrast, '#panel-water'), []);
  await ctx.assertClean(page);
  await ctx.assertClean(empty);
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';

const ctx = withBrowser();

test('the page loads under the policy with every script accepted', async () => {
  const page = await ctx.openPage();
  const res = await page.request.get(new URL('index.html', ctx.baseUrl).href);
  assert.match(res.headers()['content-security-policy'], /^default-src 'self'; img-src 'self' data: blob:;/);
  assert.equal(res.headers()['x-content-type-options'], 'nosniff');
  await ctx.assertClean(page);
});

test('the fixture reports a policy violation', async () => {
  const page = await ctx.openPage();
  await page.evaluate(() => {
    const s = document.createElement('script');
    s.textContent = 'window.__ran = true';
    document.head.append(s);
  });
  // the refusal is reported as a violation event
  await page.waitForFunction(() => (window.__policyViolations || []).length > 0);
  assert.equal(await page.evaluate(() => window.__ran), undefined);
  await assert.rejects(ctx.assertClean(page), /script-src/);
});

test('paths outside the table are not found', async () => {
  const page = await ctx.openPage(null);
  for (const p of ['nope.html', '../CMakeLists.txt', '%2e%2e/CMakeLists.txt', 'js/']) {
    const res = await page.request.get(new URL(p, ctx.baseUrl).href);
    assert.equal(res.status(), 404, p);
  }
});

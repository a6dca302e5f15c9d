// The served content-security policy in the real page: markup injected into
// the document cannot run script through an inline event handler.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withBrowser } from './fixture.js';

const ctx = withBrowser();

test('an injected inline event handler is refused by the policy and never runs', async () => {
  const page = await ctx.openPage('index.html');
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');

  await page.evaluate(() => {
    document.body.insertAdjacentHTML('beforeend', '<img id="probe" src="x" onerror="window.__inlineRan = true">');
    // the error event itself does fire: a listener sees it
    document.getElementById('probe').addEventListener('error', () => { window.__errorSeen = true; });
  });
  await page.waitForFunction(() => window.__errorSeen === true && (window.__policyViolations || []).length > 0);
  assert.equal(await page.evaluate(() => window.__inlineRan), undefined);

  // the refusal is reported as a violation of script-src-attr, and the probe's
  // missing image as a failed load; these two are expected, nothing else is
  const violations = await page.evaluate(() => window.__policyViolations.splice(0));
  assert.deepEqual(violations, ['script-src-attr inline']);
  const expected = [/^policy: .*script-src-attr/, /^console error: Failed to load resource: .*404/];
  const unexpected = page.problems.filter((p) => !expected.some((re) => re.test(p)));
  assert.ok(page.problems.some((p) => expected[0].test(p)), `the console reports the refusal: ${page.problems}`);
  page.problems = unexpected;
  await ctx.assertClean(page);
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHook } from '../../app/js/core/hooks.js';
import { installErrorCollector, recentErrors, reportError, clearRecentErrors } from '../../app/js/core/errors.js';

function quietly(fn) {
  const orig = console.error;
  const logged = [];
  console.error = (...a) => logged.push(a);
  try {
    fn();
  } finally {
    console.error = orig;
  }
  return logged;
}

test('a failing listener is logged and the others still run, in order', () => {
  const hook = createHook('probe');
  const seen = [];
  hook.add((x) => seen.push(`a${x}`));
  const remove = hook.add(() => { throw new Error('boom'); });
  hook.add((x) => seen.push(`c${x}`));
  const logged = quietly(() => hook.run(1));
  assert.deepEqual(seen, ['a1', 'c1']);
  assert.equal(logged.length, 1);
  remove();
  hook.run(2);
  assert.deepEqual(seen, ['a1', 'c1', 'a2', 'c2']);
  assert.throws(() => hook.add('not a function'), TypeError);
});

test('the error collector keeps the last 20 and ignores resize-observer notices', () => {
  clearRecentErrors();
  const target = new EventTarget();
  installErrorCollector(target);
  const fire = (type, props) => target.dispatchEvent(Object.assign(new Event(type), props));
  fire('error', { message: 'ResizeObserver loop completed with undelivered notifications.' });
  for (let i = 0; i < 23; i += 1) fire('error', { message: `e${i}`, filename: 'app.js', lineno: i });
  fire('unhandledrejection', { reason: new Error('rejected') });
  quietly(() => reportError('feature', 'guarded failure'));
  const errors = recentErrors();
  assert.equal(errors.length, 20);
  assert.deepEqual(errors.slice(-3).map((e) => e.message), ['e22', 'rejected', 'guarded failure']);
  assert.equal(errors[0].message, 'e5');
  assert.ok(errors.every((e) => !/ResizeObserver/.test(e.message)));
  assert.equal(errors.at(-1).source, 'feature');
});

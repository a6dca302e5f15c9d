import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createDesktopController, DESKTOP_UPDATE_EVENT } from '../../app/js/update/desktop-controller.js';
import { createWebController, WEB_UPDATE_EVENT, WAIT_LIMIT_MS, WAIT_POLL_MS } from '../../app/js/update/web-controller.js';

const NOW = 1_800_000_000_000;

// Records what the updaters show, how the button is set, what is stored and
// which events are raised.
function harness() {
  const h = { shown: [], busy: [], marks: [], events: [] };
  h.ui = { show: (s) => h.shown.push(s), setBusy: (b) => h.busy.push(b) };
  h.lastCheck = { due: () => true, mark: (t) => h.marks.push(t) };
  h.dispatch = (name, detail) => h.events.push({ name, detail });
  h.titles = () => h.shown.map((s) => s.title);
  h.last = () => h.shown[h.shown.length - 1];
  return h;
}

// A host bridge answering from a table of operation → handler.
function fakeBridge(handlers) {
  const calls = [];
  const invoke = async (op, args, onEvent) => {
    calls.push({ op, args });
    const handler = handlers[op];
    if (!handler) throw new Error(`bridge: operation not allowed: ${op}`);
    return handler(args, onEvent);
  };
  return { invoke, calls };
}

const desktop = (h, bridge) => createDesktopController({
  invoke: bridge ? bridge.invoke : null, currentVersion: '1.10.50', lastCheck: h.lastCheck, ui: h.ui, dispatch: h.dispatch, now: () => NOW,
});

test('desktop check: an offered release is shown with its notes as text and announced', async () => {
  const h = harness();
  const bridge = fakeBridge({ 'update.check': () => ({ version: '1.10.51', body: '  <b>Faster</b> plans\n', date: null }) });
  const updater = desktop(h, bridge);
  assert.deepEqual(await updater.check({ manual: true }), { status: 'available', version: '1.10.51' });
  assert.deepEqual(bridge.calls, [{ op: 'update.check', args: { timeout: 30000 } }]);
  assert.deepEqual(h.titles(), ['checking', 'available']);
  assert.deepEqual(h.shown[0].detail, { label: 'version', text: 'v1.10.50' });
  const offer = h.last();
  assert.equal(offer.persistent, true);
  assert.equal(offer.notes, '<b>Faster</b> plans');
  assert.deepEqual(offer.detail, { key: 'availableDetail', values: { version: '1.10.51' } });
  assert.equal(offer.action.label, 'activate');
  assert.deepEqual(h.events, [{ name: DESKTOP_UPDATE_EVENT, detail: { current: '1.10.50', latest: '1.10.51' } }]);
  assert.deepEqual(h.marks, [NOW]);
  assert.deepEqual(h.busy, [true, false]);
});

test('desktop check: nothing new, failures, and silence of automatic checks', async () => {
  const cases = [
    { name: 'no newer release', reply: () => null, manual: ['checking', 'current'], status: 'current', marked: true },
    { name: 'service fails', reply: () => { throw new Error('connection refused'); }, manual: ['checking', 'offline'], status: 'error', marked: false },
    { name: 'odd answer', reply: () => 'yes', manual: ['checking', 'offline'], status: 'error', marked: false },
    { name: 'error without text', reply: () => { throw new Error(''); }, manual: ['checking', 'offline'], status: 'error', marked: false },
  ];
  for (const c of cases) {
    for (const manual of [true, false]) {
      const h = harness();
      const result = await desktop(h, fakeBridge({ 'update.check': c.reply })).check({ manual });
      assert.equal(result.status, c.status, c.name);
      assert.deepEqual(h.titles(), manual ? c.manual : [], `${c.name}, manual ${manual}`);
      assert.deepEqual(h.marks, c.marked ? [NOW] : [], `${c.name}: record`);
      assert.deepEqual(h.busy, [true, false]);
    }
  }
  const h = harness();
  await desktop(h, fakeBridge({ 'update.check': () => { throw new Error('connection refused'); } })).check({ manual: true });
  assert.deepEqual(h.last().detail, { text: 'connection refused' });
  const h2 = harness();
  await desktop(h2, fakeBridge({ 'update.check': () => { throw new Error(''); } })).check({ manual: true });
  assert.deepEqual(h2.last().detail, { key: 'offlineDetail' });
  // without the bridge a manual check is an error, shown
  const h3 = harness();
  assert.equal((await desktop(h3, null).check({ manual: true })).status, 'error');
  assert.equal(h3.last().title, 'offline');
});

test('desktop check: a second check while one runs is ignored', async () => {
  const h = harness();
  let answer;
  const bridge = fakeBridge({ 'update.check': () => new Promise((resolve) => { answer = resolve; }) });
  const updater = desktop(h, bridge);
  const first = updater.check({ manual: true });
  assert.deepEqual(await updater.check({ manual: true }), { status: 'busy' });
  await new Promise((r) => setImmediate(r));
  answer(null);
  assert.equal((await first).status, 'current');
  assert.equal(bridge.calls.length, 1);
});

function installBridge({ events, outcome, fail, restartFails } = {}) {
  return fakeBridge({
    'update.check': () => ({ version: '1.10.51', body: '' }),
    'update.downloadAndInstall': async (args, onEvent) => {
      for (const e of events) onEvent(e);
      if (fail) throw new Error(fail);
      return outcome;
    },
    'app.restart': () => {
      if (restartFails) throw new Error('cannot restart');
      return null;
    },
  });
}

const STARTED = (n) => ({ event: 'Started', data: { contentLength: n } });
const CHUNK = (n) => ({ event: 'Progress', data: { chunkLength: n } });

test('desktop install: progress, then restart only when an installer was started', async () => {
  const h = harness();
  const bridge = installBridge({
    events: [STARTED(1000), CHUNK(250), CHUNK(750), { event: 'Finished' }],
    outcome: { installerStarted: true, path: 'C:\\Temp\\brinel.exe', message: 'started' },
  });
  const updater = desktop(h, bridge);
  assert.deepEqual(await updater.install(), { status: 'none' }, 'nothing to install before a check');
  await updater.check({ manual: false });
  h.shown.length = 0;
  h.busy.length = 0;
  assert.equal((await updater.install()).status, 'restarting');
  assert.deepEqual(h.shown.map((s) => [s.icon, s.title, s.progress]), [
    ['⬇️', 'downloading', 0],
    ['⬇️', 'downloading', 0],
    ['⬇️', 'downloading', 25],
    ['⬇️', 'downloading', 100],
    ['⚙️', 'installing', 100],
  ]);
  assert.ok(h.shown.every((s) => s.persistent && s.detail.text === 'v1.10.51'));
  assert.deepEqual(bridge.calls.map((c) => c.op), ['update.check', 'update.downloadAndInstall', 'app.restart']);
  assert.deepEqual(bridge.calls[1].args, { timeout: 120000 });
  assert.deepEqual(h.busy, [true, false]);
});

test('desktop install: a package left ready is reported, and nothing restarts', async () => {
  const h = harness();
  const message = 'Brinel 1.10.51 was downloaded and its signature verified. The package is saved as /home/u/Downloads/Brinel-updates/brinel.deb';
  const bridge = installBridge({ events: [STARTED(null), CHUNK(10), { event: 'Finished' }], outcome: { installerStarted: false, path: '/home/u/Downloads/Brinel-updates/brinel.deb', message } });
  const updater = desktop(h, bridge);
  await updater.check({ manual: false });
  h.shown.length = 0;
  const result = await updater.install();
  assert.equal(result.status, 'ready');
  assert.deepEqual(h.shown.map((s) => [s.title, s.progress]), [
    ['downloading', 0], ['downloading', null], ['downloading', null], ['installing', null], ['ready', null],
  ]);
  assert.deepEqual(h.last().detail, { text: message });
  assert.equal(h.last().persistent, true);
  assert.ok(!bridge.calls.some((c) => c.op === 'app.restart'));
  assert.equal(updater.pending, null);
});

test('desktop install: failures stay on screen and the button comes back', async () => {
  for (const [name, options, detail] of [
    ['bad signature', { events: [STARTED(10), CHUNK(10), { event: 'Finished' }], fail: 'the signature does not match the package' }, { text: 'the signature does not match the package' }],
    ['restart refused', { events: [], outcome: { installerStarted: true }, restartFails: true }, { text: 'cannot restart' }],
  ]) {
    const h = harness();
    const updater = desktop(h, installBridge(options));
    await updater.check({ manual: false });
    h.busy.length = 0;
    assert.equal((await updater.install()).status, 'error', name);
    assert.equal(h.last().title, 'error', name);
    assert.equal(h.last().persistent, true, name);
    assert.deepEqual(h.last().detail, detail, name);
    assert.deepEqual(h.busy, [true, false], name);
  }
});

// --- web ---------------------------------------------------------------

function jsonResponse(body, { status = 200 } = {}) {
  return {
    ok: status >= 200 && status < 300,
    status,
    json: async () => (typeof body === 'string' ? JSON.parse(body) : body),
  };
}

function web(h, { respond, registration = null, lang = 'si', sleep } = {}) {
  const requests = [];
  const actions = { reloads: 0, armed: 0, slept: 0 };
  const centre = createWebController({
    fetch: async (url, init) => {
      requests.push({ url, init });
      return respond(url);
    },
    currentVersion: '1.10.50',
    lastCheck: h.lastCheck,
    ui: h.ui,
    lang: () => lang,
    getRegistration: async () => registration,
    reloadOnControllerChange: () => { actions.armed += 1; },
    reload: () => { actions.reloads += 1; },
    dispatch: h.dispatch,
    now: () => NOW,
    sleep: sleep || (async (ms) => { actions.slept += ms; }),
  });
  return { centre, requests, actions };
}

test('web check: the manifest is read fresh and compared with the running version', async () => {
  const notes = { si: 'Novo', en: 'New' };
  const cases = [
    { version: '1.10.51', status: 'available', shown: ['checking', 'available'], event: true },
    { version: '1.10.50', status: 'current', shown: ['checking', 'current'], event: false },
    { version: '1.10.5', status: 'current', shown: ['checking', 'current'], event: false },
  ];
  for (const c of cases) {
    const h = harness();
    let updates = 0;
    const { centre, requests } = web(h, {
      respond: () => jsonResponse({ version: c.version, notes }),
      registration: { update: async () => { updates += 1; } },
      lang: 'sq',
    });
    assert.equal((await centre.check({ manual: true })).status, c.status, c.version);
    assert.equal(requests.length, 1);
    assert.equal(requests[0].url, `updates/web-latest.json?t=${NOW}`);
    assert.equal(requests[0].init.cache, 'no-store');
    assert.equal(requests[0].init.headers.Accept, 'application/json');
    assert.deepEqual(h.titles(), c.shown, c.version);
    assert.deepEqual(h.marks, [NOW]);
    assert.equal(updates, c.event ? 1 : 0, 'the worker is asked to look for the new version');
    if (c.event) {
      assert.equal(h.last().notes, 'New', 'no Albanian notes: English');
      assert.equal(h.last().persistent, true);
      assert.deepEqual(h.events, [{ name: WEB_UPDATE_EVENT, detail: { current: '1.10.50', latest: '1.10.51', manifest: { version: '1.10.51', notes } } }]);
    } else {
      assert.deepEqual(h.events, []);
    }
  }
});

test('web check: a missing, broken or version-less manifest is "offline" and leaves the record alone', async () => {
  const responses = [
    () => jsonResponse('not found', { status: 404 }),
    () => jsonResponse('{"version": '),
    () => jsonResponse({ notes: 'no version' }),
    () => jsonResponse([1, 2]),
    () => { throw new TypeError('Failed to fetch'); },
  ];
  for (const [i, respond] of responses.entries()) {
    for (const manual of [true, false]) {
      const h = harness();
      const { centre } = web(h, { respond });
      assert.equal((await centre.check({ manual })).status, 'error', `response ${i}`);
      assert.deepEqual(h.titles(), manual ? ['checking', 'offline'] : [], `response ${i}`);
      if (manual) assert.deepEqual(h.last().detail, { key: 'offlineDetail' });
      assert.deepEqual(h.marks, []);
      assert.deepEqual(h.busy, [true, false]);
    }
  }
});

test('web activation: the waiting worker is told to take over, else the page offers a reload', async () => {
  // no registration: reload at once
  {
    const h = harness();
    const { centre, actions } = web(h, { respond: () => jsonResponse({ version: '1.10.51' }) });
    await centre.check({ manual: false });
    assert.equal(await centre.activate(), 'reload');
    assert.equal(actions.reloads, 1);
    assert.equal(h.last().title, 'preparing');
  }
  // the new worker turns up after a few polls
  {
    const h = harness();
    const posted = [];
    const registration = { waiting: null, update: async () => {} };
    let polls = 0;
    const { centre, actions } = web(h, {
      respond: () => jsonResponse({ version: '1.10.51' }),
      registration,
      sleep: async () => {
        polls += 1;
        if (polls === 3) registration.waiting = { postMessage: (m) => posted.push(m) };
      },
    });
    await centre.check({ manual: false });
    assert.equal(await centre.activate(), 'skip-waiting');
    assert.deepEqual(posted, [{ type: 'SKIP_WAITING' }]);
    assert.equal(actions.armed, 1);
    assert.equal(actions.reloads, 0);
    assert.deepEqual(h.last().detail, { key: 'availableDetail', values: { version: '1.10.51' } });
  }
  // none within ten seconds: a reload button
  {
    const h = harness();
    const { centre, actions } = web(h, { respond: () => jsonResponse({ version: '1.10.51' }), registration: { waiting: null, update: async () => {} } });
    assert.equal(await centre.activate(), 'no-worker');
    assert.equal(actions.slept, WAIT_LIMIT_MS);
    assert.equal(actions.slept / WAIT_POLL_MS, 40);
    assert.equal(h.last().title, 'available');
    assert.equal(h.last().action.label, 'reload');
    h.last().action.run();
    assert.equal(actions.reloads, 1);
  }
  // the update request fails: reload
  {
    const h = harness();
    const { centre, actions } = web(h, { respond: () => jsonResponse({ version: '1.10.51' }), registration: { update: async () => { throw new Error('offline'); } } });
    assert.equal(await centre.activate(), 'reload');
    assert.equal(actions.reloads, 1);
  }
});

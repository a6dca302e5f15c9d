// Update rules shared by the desktop updater and the web update centre.
// Pure: no DOM, no storage, no network.
//
//   compareVersions(a, b)        -1 | 0 | 1, dotted versions compared part by part
//   isNewerVersion(latest, cur)  latest > current
//   isCheckDue(record, now)      an automatic check is due
//   readWebManifest(value)       the parsed web manifest checked → { ok, version, notes } | { ok: false, error }
//   pickNotes(notes, lang)       release notes for the interface language
//   readDesktopRelease(reply)    the host's check answer → { ok, release | null } | { ok: false, error }
//   startInstallProgress() / applyInstallEvent(state, event) / installProgressView(state)
//                                download-and-install progress from the host's events

export const CHECK_INTERVAL_MS = 24 * 60 * 60 * 1000;

// Parts are separated by ".", "+" and "-"; the first four are compared as
// integers. A part that is not a number, and a missing part, count as 0, so
// "1.10.50+build" equals "1.10.50" and "1.10" equals "1.10.0".
export function versionParts(version) {
  const parts = String(version ?? '').trim().split(/[.+-]/);
  const out = [];
  for (let i = 0; i < 4; i += 1) {
    const p = (parts[i] ?? '').trim();
    out.push(/^\d+$/.test(p) ? Number.parseInt(p, 10) : 0);
  }
  return out;
}

export function compareVersions(a, b) {
  const pa = versionParts(a);
  const pb = versionParts(b);
  for (let i = 0; i < 4; i += 1) {
    if (pa[i] !== pb[i]) return pa[i] > pb[i] ? 1 : -1;
  }
  return 0;
}

export function isNewerVersion(latest, current) {
  return compareVersions(latest, current) > 0;
}

// record: the stored text (milliseconds since 1970) or null. Due when it is
// missing, zero or not a number, at least a day old, or in the future (the
// clock was set back: waiting for it would postpone checks indefinitely).
export function isCheckDue(record, now) {
  if (record === null || record === undefined) return true;
  const text = String(record).trim();
  if (!text) return true;
  const last = Number(text);
  if (!Number.isFinite(last) || last <= 0) return true;
  if (last > now) return true;
  return now - last >= CHECK_INTERVAL_MS;
}

const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const cleanText = (v) => (typeof v === 'string' ? v.trim() : '');

// The release notes to show: the manifest's text, or its entry for `lang`,
// else English, else Slovenian, else the first entry that has text.
export function pickNotes(notes, lang) {
  if (typeof notes === 'string') return notes.trim();
  if (!isPlainObject(notes)) return '';
  for (const code of [lang, 'en', 'si']) {
    if (typeof code === 'string' && Object.prototype.hasOwnProperty.call(notes, code)) {
      const text = cleanText(notes[code]);
      if (text) return text;
    }
  }
  for (const value of Object.values(notes)) {
    const text = cleanText(value);
    if (text) return text;
  }
  return '';
}

// value: the manifest as parsed from JSON. Only `version` (required, text) and
// `notes` are read.
export function readWebManifest(value) {
  if (!isPlainObject(value)) return { ok: false, error: 'the version manifest is not a JSON object' };
  const version = cleanText(value.version);
  if (!version) return { ok: false, error: 'the version manifest has no version' };
  return { ok: true, version, notes: value.notes, manifest: value };
}

// The answer of the host's update check: null (no newer release) or
// { version, body, date }.
export function readDesktopRelease(reply) {
  if (reply === null || reply === undefined) return { ok: true, release: null };
  if (!isPlainObject(reply)) return { ok: false, error: 'unexpected answer from the update service' };
  const version = cleanText(reply.version);
  if (!version) return { ok: false, error: 'unexpected answer from the update service' };
  const body = typeof reply.body === 'string' ? reply.body : '';
  return { ok: true, release: { version, body: body.trim(), date: typeof reply.date === 'string' ? reply.date : null } };
}

// ---------------------------------------------------------------------------
// Download-and-install progress. Events: { event: 'Started', data: { contentLength } },
// { event: 'Progress', data: { chunkLength } }, { event: 'Finished' }; names in any
// case, data fields also as content_length / chunk_length.

export function startInstallProgress() {
  return { total: null, received: 0, finished: false };
}

const byteCount = (v) => {
  const n = typeof v === 'string' && v.trim() !== '' ? Number(v) : v;
  return typeof n === 'number' && Number.isFinite(n) && n >= 0 ? n : null;
};

export function applyInstallEvent(state, event) {
  const name = String(event?.event ?? '').toLowerCase();
  const data = isPlainObject(event?.data) ? event.data : {};
  if (name === 'started') {
    const total = byteCount(data.contentLength ?? data.content_length);
    return { total: total && total > 0 ? total : null, received: 0, finished: false };
  }
  if (name === 'progress') {
    const chunk = byteCount(data.chunkLength ?? data.chunk_length) ?? 0;
    return { ...state, received: state.received + chunk };
  }
  if (name === 'finished') return { ...state, finished: true };
  return state;
}

// → { phase: 'downloading' | 'installing', percent: 0 … 100, or null while the
// total size is unknown }
export function installProgressView(state) {
  const phase = state.finished ? 'installing' : 'downloading';
  if (!state.total) return { phase, percent: null };
  const percent = Math.round((state.received * 100) / state.total);
  return { phase, percent: Math.min(100, Math.max(0, percent)) };
}

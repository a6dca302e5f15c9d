// The time of the last completed automatic-or-manual update check, one key
// per delivery, as milliseconds since 1970 in decimal text. Only the
// automatic checks read it; failing writes are ignored.

import { readText, writeText } from '../core/store.js';
import { isCheckDue } from './update-model.js';

export const WEB_LAST_CHECK_KEY = 'brinel_web_update_last_check';
export const DESKTOP_LAST_CHECK_KEY = 'brinel_desktop_update_last_check';

export function lastCheckStore(key) {
  return {
    key,
    read() {
      const r = readText(key);
      return r.ok ? r.value : null;
    },
    due(now) {
      return isCheckDue(this.read(), now);
    },
    mark(now) {
      writeText(key, String(Math.round(now)));
    },
  };
}

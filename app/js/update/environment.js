// Which delivery the page runs in. The desktop window injects its bridge
// object before any page script runs and serves the page from its own
// scheme; either one marks the desktop program. A loopback host name does
// not: the web application is served over loopback too (brinel-web).

export const BRIDGE_GLOBAL = '__BRINEL_BRIDGE__';
export const DESKTOP_PROTOCOL = 'brinel:';

export function desktopBridge(win = globalThis) {
  const bridge = win?.[BRIDGE_GLOBAL];
  return bridge && typeof bridge.invoke === 'function' ? bridge : null;
}

export function isDesktopShell(win = globalThis) {
  return !!win?.[BRIDGE_GLOBAL] || win?.location?.protocol === DESKTOP_PROTOCOL;
}

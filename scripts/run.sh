#!/usr/bin/env bash
# Sets everything up and starts Brinel: the desktop window when a display is
# available, otherwise brinel-web on loopback with the address to open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/brinel
fi

echo "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the desktop"
echo "window cannot open. Serving the same front end over loopback instead:"
exec build/brinel-web --port "${BRINEL_PORT:-8765}" | {
  read -r url
  echo "  open $url in a browser (Ctrl+C stops the server)"
  cat
}

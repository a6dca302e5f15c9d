#!/usr/bin/env bash
# Shared set-up for scripts/run.sh and scripts/test.sh on a Debian machine:
# system packages, Node.js 20+ (scripts/node-env.sh), front-end modules (npm ci),
# configure and build.
#   scripts/setup.sh [--for-tests]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config git
          libwebkit2gtk-4.1-dev libsoup-3.0-dev bubblewrap xdg-dbus-proxy
          libbrotli-dev libsodium-dev libcurl4-openssl-dev
          nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-noto-color-emoji)
if [[ "${1:-}" == "--for-tests" ]]; then
  packages+=(xvfb xauth webkit2gtk-driver chromium minisign)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# a machine with its own Node.js (newer than Debian's) keeps it
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
if ((${#missing[@]})); then
  echo "==> installing Debian packages: ${missing[*]}"
  sudo_=""; [[ $(id -u) -eq 0 ]] || sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq "${missing[@]}"
fi

# Node 20+ for the tests (Debian 12's is 18): a pinned copy in .tools/node when needed
source scripts/node-env.sh
ensure_node

if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  echo "==> npm ci"
  npm ci --no-audit --no-fund
fi

echo "==> building"
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BRINEL_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build -j"$(nproc)"

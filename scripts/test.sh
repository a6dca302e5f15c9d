#!/usr/bin/env bash
# Sets everything up and runs every test: host core (ctest), front-end units
# (node --test), browser tests against brinel-web (Chromium) and the desktop
# window under Xvfb (WebKitWebDriver).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --for-tests || exit 1

failed=()
step() {
  local name=$1; shift
  echo; echo "==> $name"
  if "$@"; then echo "==> $name: ok"; else echo "==> $name: FAILED"; failed+=("$name"); fi
}

step "host core (ctest)" ctest --test-dir build --output-on-failure -j2
step "front-end units" node --test tests/unit/
step "browser (Chromium)" node --test --test-concurrency=1 tests/e2e/
step "desktop window (Xvfb)" node --test --test-concurrency=1 tests/desktop/

echo
if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All test suites passed."

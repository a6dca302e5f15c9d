#!/usr/bin/env bash
# Sets everything up and runs every test: host core (ctest), front-end units
# (node --test), browser tests against brinel-web (Chromium) and the desktop
# window under Xvfb (WebKitWebDriver).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --for-tests || exit 1
# the Node.js setup chose (a project-local one in .tools/node when the system's is too old)
source scripts/node-env.sh

failed=()
passed_total=0
failed_total=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Runs one suite, shows its output, and adds its counts to the totals
# (ctest: "N% tests passed, F tests failed out of T"; node: "# pass N" / "# fail N").
step() {
  local name=$1; shift
  echo; echo "==> $name"
  "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local p f
  if grep -q "tests failed out of" "$log"; then
    f=$(sed -n 's/.* \([0-9]\+\) tests failed out of \([0-9]\+\).*/\1/p' "$log" | tail -1)
    p=$(( $(sed -n 's/.* tests failed out of \([0-9]\+\).*/\1/p' "$log" | tail -1) - f ))
  else
    p=$(sed -n 's/^# pass \([0-9]\+\)$/\1/p' "$log" | tail -1)
    f=$(sed -n 's/^# fail \([0-9]\+\)$/\1/p' "$log" | tail -1)
  fi
  passed_total=$((passed_total + ${p:-0}))
  failed_total=$((failed_total + ${f:-0}))
  if [[ $rc -eq 0 ]]; then echo "==> $name: ok"; else echo "==> $name: FAILED"; failed+=("$name"); fi
}

step "host core (ctest)" ctest --test-dir build --output-on-failure -j2
step "front-end units" node --test tests/unit/
step "browser (Chromium)" node --test --test-concurrency=1 tests/e2e/
step "desktop window (Xvfb)" node --test --test-concurrency=1 tests/desktop/

echo
if ((${#failed[@]})); then
  echo "FAILED suites: ${failed[*]}"
  ((failed_total > 0)) || failed_total=1
fi
echo "${passed_total} passed, ${failed_total} failed"
((${#failed[@]} == 0))

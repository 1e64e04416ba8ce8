#!/usr/bin/env bash
# Runs one GoogleTest binary for CTest and passes only a run that reached
# gtest's own verdict: exit status 0, gtest's closing "[  PASSED  ]" summary
# with no "[  FAILED  ]" line, and gtest's premature-exit file removed. A run
# that the code under test cut short fails whatever its exit status.
set -uo pipefail

# Listing the tests (CTest's discovery) has no verdict to read.
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TEST_PREMATURE_EXIT_FILE="$work/premature-exit"

"$@" 2>&1 | tee "$work/output"
status=${PIPESTATUS[0]}

if [ -e "$TEST_PREMATURE_EXIT_FILE" ]; then
  echo "gtest-verdict: the test binary ended before gtest finished (premature-exit file left behind)"
  exit 1
fi
if ! grep -q '^\[  PASSED  \]' "$work/output"; then
  echo "gtest-verdict: no closing gtest summary: the run was cut short"
  exit 1
fi
if grep -q '^\[  FAILED  \]' "$work/output"; then
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "gtest-verdict: the test binary exited with status $status after gtest's summary"
  exit "$status"
fi
exit 0

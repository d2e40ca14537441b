#!/bin/bash
# Runs the unit tests of the Pure* suites, which check rules alone, the way a
# machine without the game's data or a display would: in an empty folder,
# without DISPLAY and with NOXA_TEST_NO_PACK set (open_built_pack then fails
# the test). A rule that draws, opens the pack or looks up an asset fails
# here; so does a test that skips or a filter that finds no test.
#
# Usage: pure_rules.sh NOXA_TESTS_PROGRAM
set -u

program=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY NOXA_TEST_NO_PACK=1 SDL_AUDIODRIVER=dummy \
    "$program" --gtest_filter='Pure*' 2>&1)
status=$?
echo "$out"
if [ $status -ne 0 ]; then
    echo "pure_rules: the tests failed"
    exit 1
fi
if grep -q '^\[  SKIPPED \]' <<<"$out"; then
    echo "pure_rules: a test skipped; rule tests may not depend on the pack or a display"
    exit 1
fi
if ! grep -qE '^\[  PASSED  \] [1-9][0-9]* tests?' <<<"$out"; then
    echo "pure_rules: no test ran"
    exit 1
fi

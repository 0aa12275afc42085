#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the
# formatting and runs the whole test suite (under Xvfb for the display).
#   scripts/test.sh             the normal build, in build/
#   scripts/test.sh --sanitize  everything under AddressSanitizer and UBSan, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."

options=(-DCORVANE_WERROR=ON)
if [[ ${1:-} == --sanitize ]]; then
    export CORVANE_BUILD_DIR=${CORVANE_BUILD_DIR:-build-sanitize}
    options+=(-DCORVANE_SANITIZE=ON)
    # The crash handler must see the faults it reports, so the sanitizers leave the
    # fatal signals alone; the test list is read from the sanitized binary at build time.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:allow_user_segv_handler=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

scripts/setup.sh
scripts/check-format.sh
scripts/check-layers.sh
scripts/build.sh "${options[@]}"

build_dir=${CORVANE_BUILD_DIR:-build}
junit="$PWD/$build_dir/test-results.xml"
rm -f "$junit"
status=0
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp -noreset" \
    bash -c 'scripts/prepare-display.sh && exec ctest --test-dir "$1" --output-on-failure --no-tests=error --output-junit "$2" -j "$(nproc)"' \
    _ "$build_dir" "$junit" || status=$?

# ctest counts a skip as a pass; in CI a test that never ran fails the run unless
# tests/skips-allowed.txt says why it may.
if [[ ${CI:-} == true || ${CORVANE_REQUIRE_ALL:-} == 1 ]]; then
    scripts/check-skips.py "$junit" tests/skips-allowed.txt || status=1
fi
exit "$status"

#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the
# formatting and runs the whole test suite (under Xvfb for the display).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/check-format.sh
scripts/build.sh -DCORVANE_WERROR=ON

build_dir=${CORVANE_BUILD_DIR:-build}
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp -noreset" \
    bash -c 'scripts/prepare-display.sh && exec ctest --test-dir "$1" --output-on-failure -j "$(nproc)"' _ "$build_dir"

#!/usr/bin/env bash
# Configures and builds everything into build/ (or $CORVANE_BUILD_DIR).
# Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${CORVANE_BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null; then
    # Rebuilds of the framework modules, in this tree or another clone, come from the cache.
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
cmake --build "$build_dir" -j "$(nproc)"

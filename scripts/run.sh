#!/usr/bin/env bash
# Installs what is missing, builds, and starts Audio Corvane.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh
exec "${CORVANE_BUILD_DIR:-build}/app/AudioCorvane"

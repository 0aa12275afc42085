#!/usr/bin/env bash
# Makes docs/screenshot.png: the app under Xvfb on a JACK dummy interface with a
# sine on every input, input 3 selected and the side panels shown.
# Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${CORVANE_BUILD_DIR:-build}
output=$PWD/docs/screenshot.png
set -- "$build_dir/app/AudioCorvane" "$build_dir/tests/e2e/corvane_jack_probe"
source tests/e2e/harness.sh

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

"$E2E_PROBE" --client AudioCorvane --channels 8 --feed-only --steady --settle-ms 100 --measure-ms 6000 &
E2E_PIDS+=($!)
sleep 1
e2e_click 764 24  # the right panel
sleep 0.3
e2e_click 722 24  # the bottom panel
sleep 0.3
e2e_click 496 102 # input 3 (three columns of 88-pixel cells between the panels)
sleep 1.5

window=$(e2e_window)
import -window "$window" "$output"
echo "wrote $output"

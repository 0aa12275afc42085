#!/usr/bin/env bash
# Makes docs/screenshot.png: the app under Xvfb on a JACK dummy interface with a
# sine on every input, inputs 3-4 linked and selected, the side panels shown, and
# the Output tab's monitor section with swap on and a second speaker pair.
# Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${CORVANE_BUILD_DIR:-build}
output=$PWD/docs/screenshot.png
set -- "$build_dir/app/AudioCorvane" "$build_dir/tests/e2e/corvane_jack_probe"
source tests/e2e/harness.sh

# A session from before: the pair 3-4, swap on, speakers B on outputs 5-6 trimmed
# by -3 dB, and a reference level of -6 dB under a gain of -3 dB.
session="$HOME/.config/Audio Corvane/config.xml"
mkdir -p "$(dirname "$session")"
cat > "$session" << XML
<?xml version="1.0" encoding="UTF-8"?>
<AudioCorvaneConfig version="1" targetInputDevice="system" targetOutputDevice="system" outputGain="0.708"
                    linkedInputs="3" outputSwap="1" speakers="A" speakersBPair="2" speakersBTrimDb="-3"
                    referenceGainDb="-6"/>
XML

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
e2e_click 304 196 # input 3, which starts the second row as the left of its pair (three columns of 88-pixel cells)
sleep 1.5

window=$(e2e_window)
import -window "$window" "$output"
echo "wrote $output"

#!/usr/bin/env bash
# Screenshots of the 800 x 600 window with many inputs, each fed a tone at a level of
# its own: OUTPUT_DIR/inputs-N.png for each N of CORVANE_SHOT_INPUTS (default
# "32 64 128"), and OUTPUT_DIR/inputs-N-bridge.png with the meter bridge forced.
# The guide's picture (docs/meter-bridge.png) comes from the meter_bridge scenario
# (E2E_SHOTS). Needs a build (scripts/build.sh).
#
#   scripts/meter-bridge-shots.sh OUTPUT_DIR
set -euo pipefail
cd "$(dirname "$0")/.."

output=$(mkdir -p "$1" && cd "$1" && pwd)
build_dir=${CORVANE_BUILD_DIR:-build}
feeder=$PWD/$build_dir/tests/e2e/corvane_jack_feeder

for count in ${CORVANE_SHOT_INPUTS:-32 64 128}; do
    for forced in 0 1; do
        (
            export E2E_JACK_INPUTS=$count
            set -- "$build_dir/app/AudioCorvane" "$build_dir/tests/e2e/corvane_jack_probe"
            source tests/e2e/harness.sh
            session="$HOME/.config/Audio Corvane/config.xml"
            mkdir -p "$(dirname "$session")"
            printf '<AudioCorvaneConfig version="1" meterBridge="%d"/>' "$forced" > "$session"
            e2e_start_jack
            e2e_start_display
            e2e_start_app "$E2E_APP"
            "$feeder" --client AudioCorvane --channels "$count" > /dev/null &
            E2E_PIDS+=($!)
            xdotool mousemove 0 0
            sleep 2
            name=inputs-$count$( ((forced)) && echo -bridge || true).png
            import -window "$(e2e_window)" "$output/$name"
            echo "wrote $output/$name"
        )
    done
done

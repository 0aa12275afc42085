#!/usr/bin/env bash
# With no channel selected, a different sine on each input and every output silent.

source "$(dirname "$0")/harness.sh"

APP=$1
PROBE=$2

e2e_start_jack
e2e_start_display
e2e_start_app "$APP"

probe_output=$("$PROBE" --client AudioCorvane --channels 8 --settle-ms 500 --measure-ms 1000) \
    || e2e_fail "the probe could not reach the app's ports"
echo "$probe_output"

for ch in $(seq 8); do
    rms=$(e2e_rms_of "$probe_output" "out_$ch")
    [[ -n "$rms" ]] || e2e_fail "no measurement for out_$ch"
    awk -v r="$rms" 'BEGIN { exit !(r >= 0 && r < 1e-6) }' || e2e_fail "out_$ch is not silent (rms $rms)"
done

log=$(e2e_debug_log)
grep -qF "=== App Started ===" "$log" || e2e_fail "no welcome line"
grep -qF "Audio device ready in prepareToPlay: system" "$log" || e2e_fail "the JACK device was not opened"
cat "$log"
echo "PASS: all 8 outputs silent while no channel is selected"

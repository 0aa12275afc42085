#!/usr/bin/env bash
# A fresh start on a desktop whose PipeWire shows a sink ("Speakers", a JACK client
# of its own with only playback and monitor ports) and no source: the sink is an
# output, never an input, so the app records nothing and connects no monitor.

source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/pipewire.sh"

write_speakers_only() {
    echo "context.objects = ["
    e2e_null_node sink "Speakers" 2
    echo "]"
}

e2e_start_pipewire write_speakers_only "Speakers:monitor_AUX1"
e2e_start_app_on_pipewire_jack "$E2E_APP"

log=$(e2e_debug_log)
grep -qF "Channel strips created: 0" "$log" || e2e_fail "a sink's monitor ports were offered as inputs"
grep -qF "Device has 2 output channels" "$log" || e2e_fail "the speakers should still be the output"

connections=$(e2e_app_connections)
echo "$connections"
grep -q "^AudioCorvane:in_" <<< "$connections" && e2e_fail "something is connected to the app's inputs"
outputs=$(grep -c "^AudioCorvane:out_[12] Speakers:playback_AUX" <<< "$connections" || true)
[[ "$outputs" -eq 2 ]] || e2e_fail "expected the app's pair on the speakers, found $outputs connections"

e2e_quit_app
echo "PASS: a sink alone is no input device"

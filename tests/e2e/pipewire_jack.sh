#!/usr/bin/env bash
# The app under PipeWire's JACK layer with a "Test Card" (8 capture ports, 8
# playback ports and the sink's 8 monitor ports): 8 strips and no monitor; the
# fresh start connects capture ports only; strip 3 is heard on outputs 1-2; a
# full-scale input at +12 dB never leaves the app above full scale; a clean quit.

source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/pipewire.sh"

e2e_start_pipewire
e2e_start_app_on_pipewire_jack "$E2E_APP"

log=$(e2e_debug_log)
grep -qF "Channel strips created: 8" "$log" || e2e_fail "expected 8 strips, not the monitors too"
grep -qF "Offering 8 of 16 input" "$log" || e2e_fail "the monitor ports were not left out"

connections=$(e2e_app_connections)
echo "$connections"
inputs=$(grep -c "^AudioCorvane:in_[0-9]* Test Card:capture_AUX" <<< "$connections" || true)
[[ "$inputs" -eq 8 ]] || e2e_fail "expected the 8 capture ports connected, found $inputs"
grep -q "monitor_" <<< "$connections" && e2e_fail "a monitor port is connected to the app"
others=$(grep "^AudioCorvane:in_" <<< "$connections" | grep -vc " Test Card:capture_AUX" || true)
[[ "$others" -eq 0 ]] || e2e_fail "the app's inputs are connected to something else than capture ports"

e2e_click_strip 3

probe_output=$(e2e_probe --settle-ms 500 --measure-ms 1000)
echo "$probe_output"
e2e_expect_only_on_pair "$probe_output" 3 1

# +12 dB over OSC, then a full-scale sine on every input.
e2e_enable_osc
oscsend localhost 9000 /output/gain/db f 12.0
e2e_wait_for_reply "/status/gain f 12"
probe_output=$(e2e_probe --settle-ms 500 --measure-ms 1000 --amplitude 1.0)
echo "$probe_output"
e2e_expect_within_full_scale "$probe_output" out_1
e2e_expect_within_full_scale "$probe_output" out_2

e2e_quit_app
echo "PASS: 8 inputs without monitors, capture ports only, input 3 on outputs 1-2, never above full scale"

#!/usr/bin/env bash
# 8 strips with the device's input names; a click on strip 3 puts input 3 on the
# first output pair and nothing anywhere else; a second click silences it again.

source "$(dirname "$0")/harness.sh"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

log=$(e2e_debug_log)
grep -qF "Channel strips created: 8" "$log" || e2e_fail "expected 8 strips"

e2e_click_strip 3

probe_output=$(e2e_probe --settle-ms 500 --measure-ms 1000)
echo "$probe_output"
e2e_expect_only_on_pair "$probe_output" 3 1

e2e_click_strip 3
probe_output=$(e2e_probe --settle-ms 300 --measure-ms 500)
echo "$probe_output"
for ch in $(seq 8); do
    e2e_expect_silent "$probe_output" "out_$ch"
done

echo "PASS: strip 3 routes input 3 to the first pair and a second click silences it"

#!/usr/bin/env bash
# With no channel selected, a different sine on each input and every output silent.

source "$(dirname "$0")/harness.sh"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

probe_output=$(e2e_probe --settle-ms 500 --measure-ms 1000)
echo "$probe_output"

for ch in $(seq 8); do
    e2e_expect_silent "$probe_output" "out_$ch"
done

log=$(e2e_debug_log)
grep -qF "=== App Started ===" "$log" || e2e_fail "no welcome line"
grep -qF "Audio device ready in prepareToPlay: system" "$log" || e2e_fail "the JACK device was not opened"
e2e_quit_app
cat "$log"
echo "PASS: all 8 outputs silent while no channel is selected; SIGTERM quits in order"

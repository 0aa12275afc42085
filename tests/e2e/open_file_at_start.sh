#!/usr/bin/env bash
# A configuration named on the command line (relative to where the app was started)
# is loaded as File > Open loads it: its pair is heard once an input is selected, it
# becomes the current file that Ctrl+S writes and it enters the recent list. A
# missing file gets the same warning as a file that cannot be loaded.

source "$(dirname "$0")/harness.sh"

config="$E2E_TMP/show one.corvane"
e2e_write_configuration "$config" 2

e2e_start_jack
e2e_start_display
cd "$E2E_TMP"
e2e_start_app "$E2E_APP" "show one.corvane"
e2e_wait_for_log "Configuration loaded from: $config" 10
e2e_wait_until 20 "the file's pair" e2e_pair_after_load 2 || e2e_fail "the file's pair was not applied"
# The recent list reaches the disk with the session's next save.
e2e_wait_until 20 "the file in the recent list" grep -qsF "path=\"$config\"" "$HOME/.config/Audio Corvane/config.xml" \
    || e2e_fail "the file is not in the recent list"

e2e_click_strip 3
probe_output=$(e2e_probe --settle-ms 500 --measure-ms 800)
echo "$probe_output"
e2e_expect_tone "$probe_output" out_5 "$(e2e_input_hz 3)"
e2e_expect_tone "$probe_output" out_6 "$(e2e_input_hz 3)"
e2e_expect_silent "$probe_output" out_1

# Ctrl+S writes the current file without asking where.
xdotool windowfocus --sync "$(e2e_window)"
xdotool key ctrl+s
e2e_wait_for_log "Configuration saved to: $config" 10
[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"
e2e_quit_app

e2e_start_app "$E2E_APP" "$E2E_TMP/missing.corvane"
for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^Load Failed\$" > /dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --onlyvisible --name "^Load Failed\$" > /dev/null || e2e_fail "a missing file was not reported"
! grep -qF "Configuration loaded from" "$(e2e_debug_log)" || e2e_fail "a missing file was loaded"

echo "PASS: a file on the command line opens as File > Open opens it"

#!/usr/bin/env bash
# Pair 1 with channel 3 selected plays input 3 on JACK outputs 3 and 4 only; other
# clients connecting to the app change nothing; a dead server falls back to
# "(No Device)" within two seconds without ending the app; a new server brings the
# strips, the pair and the sound back by itself.

source "$(dirname "$0")/harness.sh"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

# The selectors are in the "Audio I/O" tab of the bottom panel, which the header's
# middle panel button shows. With it the 800 x 600 window's strip viewport is
# (260, 58, 530, 350): four columns of 126-pixel cells.
bottom_panel_button=(722 24)
pair_selector=(667 527)
strip3=($((260 + 2 * 134 + 63)) $((58 + 63)))

menu_gone() {
    ! e2e_menu_shown
}

# Focus a selector without opening its menu, then step its selection. The click
# opens the menu a moment later; Escape closes it and leaves the selector focused.
choose_next_item() {
    e2e_click "$1" "$2"
    e2e_wait_until 10 "the selector's menu" e2e_menu_shown || e2e_fail "the selector's menu did not open"
    xdotool key Escape
    e2e_wait_until 10 "the selector's menu to close" menu_gone || e2e_fail "the selector's menu did not close"
    xdotool key "$3"
}

# count_pair_changes PAIR: how often the debug log says output pair PAIR (from 0) was chosen.
count_pair_changes() {
    grep -cF "OUTPUT CHANNEL PAIR CHANGED: pair $1 (" "$(e2e_debug_log)" || true
}

pair_changes_reach() {
    (($(count_pair_changes "$1") >= $2))
}

# The app takes the clicks in the order they were sent, and lays the panel out at once.
e2e_click "${bottom_panel_button[@]}"
e2e_click "${strip3[@]}"
changes=$(count_pair_changes 1)
choose_next_item "${pair_selector[@]}" Down
e2e_wait_until 20 "the second pair" pair_changes_reach 1 $((changes + 1)) || e2e_fail "the pair selector did not step to the second pair"

probe_output=$(e2e_probe --settle-ms 500 --measure-ms 1000)
echo "$probe_output"
e2e_expect_only_on_pair "$probe_output" 3 2

# Another client patched in and out: nothing is re-opened, nothing changes.
opens_before=$(grep -c "OUTPUT DEVICE CHANGED" "$(e2e_debug_log)")
jack_connect system:capture_1 AudioCorvane:in_2
jack_disconnect system:capture_1 AudioCorvane:in_2
sleep 0.5 # nothing may be re-opened within this half second
probe_output=$(e2e_probe --settle-ms 300 --measure-ms 600)
e2e_expect_tone "$probe_output" out_3 "$(e2e_input_hz 3)"
e2e_expect_silent "$probe_output" out_1
[[ $(grep -c "OUTPUT DEVICE CHANGED" "$(e2e_debug_log)") == "$opens_before" ]] || e2e_fail "a patchbay change re-opened the device"

# The server dies.
e2e_stop_jack
e2e_wait_for_log "Input device 'system' no longer available - switching to No Device" 2
e2e_wait_for_log "Output device 'system' no longer available - switching to No Device" 1
sleep 1 # the app may not end within a second of losing the server
kill -0 "$E2E_APP_PID" || e2e_fail "the app ended with the server"

# A new server: the interface is reopened with no click, on the pair it had.
e2e_start_jack
e2e_wait_for_log "Audio device 'system' returned - reopening it" 5
# The probe's ports join only once the app's are connected again: a fresh server can
# stall two clients that join it together.
e2e_wait_until 20 "the app's output 3 connected" e2e_output_connected 3 || e2e_fail "the app's ports were not connected again"

probe_output=$(e2e_probe --settle-ms 500 --measure-ms 1000)
echo "$probe_output"
e2e_expect_only_on_pair "$probe_output" 3 2

echo "PASS: pairs, patchbay changes, a dead server and its return"

#!/usr/bin/env bash
# Save a configuration with Ctrl+Shift+S, change the output pair, open the file
# again with Ctrl+O: the saved pair returns (after the device switch the load
# starts) and the routed audio follows.

source "$(dirname "$0")/harness.sh"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
e2e_enable_osc

oscsend localhost 9000 /channel/select i 3
oscsend localhost 9000 /output/pair i 2
e2e_wait_for_reply "/status/selected-channel i 3"
e2e_wait_for_reply "/status/selected-output-pair i 2"

dialog_gone() {
    ! xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1
}

# In a file dialog of the framework: type the path into its file box and confirm.
# The X server hands on the keys and the click in the order they were sent.
use_dialog() {
    local title=$1 path=$2 dialog
    dialog=$(e2e_window_named "$title")
    xdotool mousemove --window "$dialog" 300 437 click 1
    xdotool key ctrl+a
    xdotool type --delay 10 "$path"
    xdotool mousemove --window "$dialog" 545 476 click 1
    e2e_wait_until 20 "the dialog \"$title\" to close" dialog_gone "$title" || e2e_fail "the dialog \"$title\" did not close"
}

press() {
    xdotool windowfocus --sync "$(e2e_window)"
    xdotool key "$1"
}

press ctrl+shift+s
use_dialog "Save Configuration As" "$E2E_TMP/gig"
e2e_wait_for_log "Configuration saved to: $E2E_TMP/gig.corvane" 10
[[ -f "$E2E_TMP/gig.corvane" ]] || e2e_fail "no configuration was saved"
grep -qF 'selectedOutputPair="2"' "$E2E_TMP/gig.corvane" || e2e_fail "the saved pair is not 2"

zeros=$(e2e_replies "/status/selected-output-pair i 0")
oscsend localhost 9000 /output/pair i 0
e2e_wait_for_reply "/status/selected-output-pair i 0" $((zeros + 1))

press ctrl+o
use_dialog "Open Configuration" "$E2E_TMP/gig.corvane"
e2e_wait_for_log "Configuration loaded from: $E2E_TMP/gig.corvane" 10
e2e_wait_until 20 "the loaded pair" e2e_pair_after_load 2 || e2e_fail "the loaded pair was not applied"

probe_output=$(e2e_probe --settle-ms 400 --measure-ms 800)
echo "$probe_output"
e2e_expect_tone "$probe_output" out_5 "$(e2e_input_hz 3)"
e2e_expect_silent "$probe_output" out_1

echo "PASS: a saved configuration opens again with its pair"

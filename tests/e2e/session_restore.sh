#!/usr/bin/env bash
# With no session file the app opens the "system" device; what the user set comes
# back at the next start: devices, pair, gain, panels, OSC settings and names, and
# the routed audio matches.

source "$(dirname "$0")/harness.sh"

session="$HOME/.config/Audio Corvane/config.xml"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
grep -qF "Audio device ready in prepareToPlay: system" "$(e2e_debug_log)" || e2e_fail "the first run did not open the interface"

# The app takes the clicks in the order they were sent, and lays the panels out at once.
e2e_click 722 24   # show the bottom panel
e2e_click 764 24   # show the right panel
e2e_click 200 448  # the "OSC" tab
e2e_click 66 532   # "Enable OSC"
e2e_wait_until 20 "the app listening on 9000" e2e_udp_bound 9000 "$E2E_APP_PID" || e2e_fail "OSC did not start listening"
oscsend localhost 9000 /output/pair i 2
oscsend localhost 9000 /output/gain/linear f 0.5
oscsend localhost 9000 /channel/3/name s "Guitar"

# Written by the autosave once handled, so the quit below cannot come first.
session_holds_all() {
    local expected
    for expected in "$@"; do
        grep -qF -- "$expected" "$session" 2>/dev/null || return 1
    done
}
e2e_wait_until 20 "the changes in the session file" session_holds_all 'selectedOutputPair="2"' 'outputGain="0.5"' 'name="Guitar"' \
    || e2e_fail "the OSC changes never reached the session file"

e2e_quit_app
[[ -f "$session" ]] || e2e_fail "no session file was written"
cat "$session"

# The second run.
e2e_start_app "$E2E_APP"
e2e_wait_for_log "Restored output pair: 2" 3
log=$(e2e_debug_log)
grep -qF "Restored input device: system" "$log" || e2e_fail "the input device was not restored"
grep -qF "Restored output gain: -6.0206 dB" "$log" || e2e_fail "the gain was not restored"

oscdump -L 9001 > "$E2E_TMP/feedback.txt" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_until 10 "oscdump on 9001" e2e_udp_bound 9001 "$!" || e2e_fail "oscdump did not listen on 9001"
# OSC is listening again without a click.
e2e_wait_until 20 "the app listening on 9000" e2e_udp_bound 9000 "$E2E_APP_PID" || e2e_fail "OSC did not start listening again"
oscsend localhost 9000 /channel/select i 3
e2e_wait_for_reply "/status/selected-channel i 3"
probe_output=$(e2e_probe --settle-ms 400 --measure-ms 800)
echo "$probe_output"
rms=$(e2e_rms_of "$probe_output" out_5)
awk -v r="$rms" 'BEGIN { exit !(r > 0.170 && r < 0.185) }' || e2e_fail "out_5 should carry input 3 at half gain (rms $rms)"
e2e_expect_silent "$probe_output" out_1

e2e_quit_app
for expected in 'selectedOutputPair="2"' 'outputGain="0.5"' 'rightPanelVisible="1"' 'bottomPanelVisible="1"' 'oscEnabled="1"' 'name="Guitar"'; do
    grep -qF "$expected" "$session" || e2e_fail "the session lost $expected"
done

echo "PASS: the session comes back as it was left"

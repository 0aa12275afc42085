#!/usr/bin/env bash
# OSC as a control surface speaks it (liblo's oscsend and oscdump): requests get
# their replies and their audio on the JACK outputs; a flood is cut to the rate limit.

source "$(dirname "$0")/harness.sh"
FLOOD=$3

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

e2e_enable_osc

send() {
    oscsend localhost 9000 "$@"
}

expect_reply() {
    e2e_wait_for_reply "$@"
}

send /ping
expect_reply "/pong"

send /channel/select i 3
expect_reply "/status/selected-channel i 3"
send /output/pair i 1
expect_reply "/status/selected-output-pair i 1"
send /output/gain/db f -6.0
expect_reply "/status/gain f -6.000000"

probe_output=$(e2e_probe --settle-ms 400 --measure-ms 800)
echo "$probe_output"
# Input 3's 0.5 sine at -6 dB on outputs 3 and 4: rms 0.354 x 0.501.
rms=$(e2e_rms_of "$probe_output" out_3)
awk -v r="$rms" 'BEGIN { exit !(r > 0.170 && r < 0.185) }' || e2e_fail "out_3 should carry input 3 at -6 dB (rms $rms)"
e2e_expect_silent "$probe_output" out_1

send /output/gain/linear f 1.0
expect_reply "/status/gain f 0.000000"
send /channel/select/next
expect_reply "/status/selected-channel i 4"
send /channel/select/previous
send /channel/2/name s "Bass DI"
expect_reply '/channel/2/name s "Bass DI"'
send /device/input/select s Nowhere
expect_reply '/error s "Device not found: Nowhere"'
send /status/channel-count
expect_reply "/status/channel-count i 8"
send /status/selected-output-pair
send /status/foo
expect_reply '/error s "Unknown status query: /status/foo"'

# A flood: at most 1000 handled per second, and the app still answers afterwards.
sleep 1.2 # a fixed wait: the rate limit's second that counted the requests above runs out
before=$(grep -c "/status/selected-output-pair" "$E2E_TMP/feedback.txt")
"$FLOOD" 9000 20000
# The app answers in order: once a ping sent after the flood is answered, so is every
# request of the flood it handled. The limit drops pings until its second runs out.
pongs=$(e2e_replies "/pong")
deadline=$((SECONDS + 20))
until (($(e2e_replies "/pong") > pongs)); do
    ((SECONDS < deadline)) || e2e_fail "no answer to a ping after the flood"
    send /ping
    sleep 0.2
done
after=$(grep -c "/status/selected-output-pair" "$E2E_TMP/feedback.txt")
handled=$((after - before))
echo "flood: $handled of 20000 handled"
((handled > 0 && handled <= 2000)) || e2e_fail "the rate limit let $handled messages through"
pongs=$(e2e_replies "/pong")
send /ping
expect_reply "/pong" $((pongs + 1))

# A device switch over OSC closes the device: the outputs that carried input 3 fall
# silent, as do all the others. The flood left some pair chosen: back to 1.
seen=$(e2e_replies "/status/selected-output-pair i 1")
send /output/pair i 1
expect_reply "/status/selected-output-pair i 1" $((seen + 1))
e2e_expect_only_on_pair "$(e2e_probe --settle-ms 400 --measure-ms 800)" 3 2
send /device/output/select s "(No Device)"
expect_reply '/device/output/selected s "(No Device)"'
e2e_wait_for_log "OUTPUT DEVICE CHANGED: (No Device)" 3
# Closing the device takes the app's JACK ports away; any output still there is probed.
for _ in $(seq 30); do
    jack_lsp | grep -q "^AudioCorvane:out_" || break
    sleep 0.1
done
if jack_lsp | grep -q "^AudioCorvane:out_"; then
    probe_output=$(e2e_probe --settle-ms 400 --measure-ms 800)
    echo "$probe_output"
    for ch in $(seq 8); do
        e2e_expect_silent "$probe_output" "out_$ch"
    done
else
    echo "no output of the app is left on the JACK server"
fi

echo "PASS: OSC requests, replies, audio and the rate limit"

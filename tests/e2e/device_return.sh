#!/usr/bin/env bash
# A JACK server that dies and comes back under the same name: nothing is reported
# as selected while it is gone, and input 3 is heard on outputs 3-4 again within a
# few seconds with no command, three rounds in a row. Quitting while it is gone
# keeps the interface: the next start opens it once the server is back.

source "$(dirname "$0")/harness.sh"

session="$HOME/.config/Audio Corvane/config.xml"

# OSC on ports of its own: other runs on this machine may hold 9000 and 9001.
osc_port=9470
e2e_osc_on_port "$osc_port"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

send() {
    oscsend localhost "$osc_port" "$@"
}

# count_lines TEXT FILE
count_lines() {
    grep -cF -- "$1" "$2" || true
}

# wait_for_count TEXT COUNT SECONDS: waits until the debug log holds TEXT COUNT times;
# prints the milliseconds it took.
wait_for_count() {
    local started=${EPOCHREALTIME/./} deadline=$((SECONDS + $3))
    while (($(count_lines "$1" "$(e2e_debug_log)") < $2)); do
        ((SECONDS < deadline)) || e2e_fail "the debug log did not say $2 times within $3 s: $1"
        sleep 0.05
    done
    echo $(((${EPOCHREALTIME/./} - started) / 1000))
}

# wait_for_connection SECONDS: waits until the app's output 3 feeds the interface's
# playback 3 again, which JACK allows an active client only; prints the milliseconds.
# The deadline only tells "never" from "late": under the sanitizers on a loaded
# machine the reopening alone can take seconds.
# Another client joining a fresh server while the app's joins can make JACK stall
# both, so the probe waits for this before it measures.
wait_for_connection() {
    local started=${EPOCHREALTIME/./} deadline=$((SECONDS + $1))
    until e2e_output_connected 3; do
        ((SECONDS < deadline)) || e2e_fail "the app's ports were not connected again within $1 s"
        sleep 0.05
    done
    echo $(((${EPOCHREALTIME/./} - started) / 1000))
}

e2e_wait_until 20 "the app listening on $osc_port" e2e_udp_bound "$osc_port" "$E2E_APP_PID" || e2e_fail "OSC did not start listening"
send /channel/select i 3
send /output/pair i 1
e2e_wait_for_reply "/status/selected-channel i 3"
e2e_wait_for_reply "/status/selected-output-pair i 1"
probe_output=$(e2e_probe --settle-ms 400 --measure-ms 800)
e2e_expect_only_on_pair "$probe_output" 3 2

feedback="$E2E_TMP/feedback.txt"

for round in 1 2 3; do
    e2e_stop_jack
    wait_for_count "Waiting for 'system' to return" "$round" 3 > /dev/null

    zeros_before=$(count_lines "/status/selected-channel i 0" "$feedback")
    counts_before=$(count_lines "/status/channel-count i 0" "$feedback")
    send /status/selected-channel
    send /status/channel-count
    e2e_wait_for_reply "/status/selected-channel i 0" $((zeros_before + 1)) # else a channel is still reported as selected
    e2e_wait_for_reply "/status/channel-count i 0" $((counts_before + 1))

    e2e_start_jack
    took=$(wait_for_connection 15)
    echo "round $round: connected again $took ms after the server was up"

    probe_output=$(e2e_probe --settle-ms 500 --measure-ms 800)
    echo "$probe_output"
    e2e_expect_only_on_pair "$probe_output" 3 2
done

# A server restarted at once may be back before the app's check sees it gone.
# The earlier rounds left these replies in the feedback file already: each must
# come again after this return.
returned_replies=('/device/input/selected s "system"' '/device/output/selected s "system"'
    "/status/selected-output-pair i 1" "/status/selected-channel i 3")
replies_before=()
for reply in "${returned_replies[@]}"; do
    replies_before+=("$(count_lines "$reply" "$feedback")")
done
e2e_stop_jack
e2e_start_jack
took=$(wait_for_connection 15)
echo "restarted at once: connected again $took ms after the server was up"
# Under load the new server can fail to activate the app's first client ("Cannot
# connect ports owned by inactive clients"); the app then finds its device stopped
# and opens it once more. What must hold is that the signal comes back.
heard_on_pair() {
    probe_output=$(e2e_probe --settle-ms 500 --measure-ms 800)
    (e2e_expect_only_on_pair "$probe_output" 3 2) 2> /dev/null
}
e2e_wait_until 20 "input 3 on pair 2 after the restart" heard_on_pair || true
e2e_expect_only_on_pair "$probe_output" 3 2

for i in "${!returned_replies[@]}"; do
    reply=${returned_replies[$i]}
    deadline=$((SECONDS + 5))
    until (($(count_lines "$reply" "$feedback") > replies_before[i])); do
        ((SECONDS < deadline)) || { cat "$feedback"; e2e_fail "no new feedback after the return: $reply (still ${replies_before[$i]})"; }
        sleep 0.05
    done
done

# Quit while the server is gone: the session keeps the interface and its pair.
e2e_stop_jack
wait_for_count "Waiting for 'system' to return" 5 3 > /dev/null
e2e_quit_app
grep -qF 'selectedInputDevice="system"' "$session" || { cat "$session"; e2e_fail "the session forgot the input device"; }
grep -qF 'selectedOutputDevice="system"' "$session" || e2e_fail "the session forgot the output device"
grep -qF 'selectedOutputPair="1"' "$session" || e2e_fail "the session forgot the pair"

e2e_start_jack
e2e_start_app "$E2E_APP"
e2e_wait_for_log "Restored output pair: 1" 3
log=$(e2e_debug_log)
grep -qF "Restored input device: system" "$log" || e2e_fail "the next start did not open the interface"
send /channel/select i 3
probe_output=$(e2e_probe --settle-ms 400 --measure-ms 800)
e2e_expect_only_on_pair "$probe_output" 3 2

# Started while the server is gone: it waits, and opens the interface when it comes.
e2e_quit_app
e2e_stop_jack
e2e_start_app "$E2E_APP"
e2e_wait_for_log "Waiting for 'system' to return" 3
e2e_start_jack
wait_for_connection 5 > /dev/null
send /channel/select i 3
probe_output=$(e2e_probe --settle-ms 400 --measure-ms 800)
e2e_expect_only_on_pair "$probe_output" 3 2
e2e_quit_app

echo "PASS: the interface comes back by itself"

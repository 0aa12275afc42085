#!/usr/bin/env bash
# Nothing the user wrote is lost: a gain-only change over OSC survives a kill -9
# three seconds later and a clean quit, and so does each other change made alone;
# a kill -9 in the middle of bursts of renames never leaves an
# unreadable session file; a broken session file is kept byte for byte while the
# app starts on the interface and quits cleanly.

source "$(dirname "$0")/harness.sh"

folder="$HOME/.config/Audio Corvane"
session="$folder/config.xml"

# OSC on ports of its own: other runs on this machine may hold 9000 and 9001.
osc_port=9472
e2e_osc_on_port "$osc_port"

# A killed client stalls a synchronous JACK server for seconds: a fresh server
# follows, as after a crash on a real machine it would be the next session's.
kill_app_hard() {
    kill -9 "$E2E_APP_PID"
    wait "$E2E_APP_PID" 2>/dev/null || true
    e2e_stop_jack
    e2e_start_jack
}

expect_readable_session() {
    xmllint --noout "$session" 2>/dev/null || { cat "$session"; e2e_fail "$1: the session file is unreadable"; }
}

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

# expect_kept CHANGE EXPECTED: one change alone over OSC reaches the disk by itself,
# survives a kill -9, and the session stays private.
expect_kept() {
    oscsend localhost "$osc_port" $1
    e2e_wait_until 10 "$2 on disk" grep -qF "$2" "$session" || { cat "$session"; e2e_fail "$1 never reached the disk"; }
    kill_app_hard
    expect_readable_session "after kill -9"
    grep -qF "$2" "$session" || { cat "$session"; e2e_fail "the kill lost $1"; }
    [[ $(stat -c %a "$session") == 600 ]] || e2e_fail "the session file is not private: $(stat -c %a "$session")"
    e2e_start_app "$E2E_APP"
}

expect_kept "/output/gain/linear f 0.5" 'outputGain="0.5"'
grep -qF "Restored output gain: -6.0206 dB" "$(e2e_debug_log)" || e2e_fail "the gain did not come back"
expect_kept "/output/pair i 2" 'selectedOutputPair="2"'
e2e_wait_for_log "Restored output pair: 2" 3
expect_kept "/channel/3/name s Guitar" 'name="Guitar"'

# A gain-only change, then a clean quit.
oscsend localhost "$osc_port" /output/gain/linear f 0.25
e2e_wait_for_reply "/status/gain f -12.04"
e2e_quit_app
grep -qF 'outputGain="0.25"' "$session" || { cat "$session"; e2e_fail "the quit lost the gain"; }
e2e_start_app "$E2E_APP"

# Bursts of renames, each cut short by a kill -9 at a different moment.
delays=(0 1.5 1.8 2.1 2.5 3.0)
for round in 1 2 3 4 5; do
    e2e_wait_until 20 "the app listening on $osc_port" e2e_udp_bound "$osc_port" "$E2E_APP_PID" || e2e_fail "OSC did not start listening"
    (for i in $(seq 2000); do oscsend localhost "$osc_port" "/channel/$((i % 8 + 1))/name" s "Take $round-$i"; done) &
    burst=$!
    sleep "${delays[$round]}" # a fixed wait: each round kills at another moment of its burst
    kill_app_hard
    kill "$burst" 2>/dev/null || true
    wait "$burst" 2>/dev/null || true
    expect_readable_session "round $round"
    grep -qF "Take $round-" "$session" || e2e_fail "round $round: the renames of more than a second ago were lost"
    e2e_start_app "$E2E_APP"
    ! grep -qF "Unreadable session file" "$(e2e_debug_log)" || e2e_fail "round $round: the next start found the session unreadable"
done
e2e_quit_app
[[ -z $(find "$folder" -name 'config.xml.unreadable-*') ]] || e2e_fail "a session file was set aside as unreadable"

# A broken session file.
printf '<AudioCorvaneConfig version="1" selectedInputDevice="sys\xff\n<<' > "$session"
cp "$session" "$E2E_TMP/broken.xml"
e2e_start_app "$E2E_APP"
e2e_wait_for_log "Unreadable session file kept as: $session.unreadable-" 3
e2e_wait_for_log "App started - session file unreadable, default settings" 3
kept=$(find "$folder" -name 'config.xml.unreadable-*')
[[ $(wc -l <<< "$kept") == 1 && $(basename "$kept") =~ ^config\.xml\.unreadable-[0-9]{8}-[0-9]{6}$ ]] || e2e_fail "kept as: $kept"
cmp "$kept" "$E2E_TMP/broken.xml" || e2e_fail "the broken file was not kept byte for byte"
[[ $(stat -c %a "$kept") == 600 ]] || e2e_fail "the kept file is not private"
grep -qF "Audio device ready in prepareToPlay: system" "$(e2e_debug_log)" || e2e_fail "the interface was not opened"
for _ in $(seq 30); do
    xdotool search --onlyvisible --name "Session Not Readable" > /dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --onlyvisible --name "Session Not Readable" > /dev/null 2>&1 || e2e_fail "the user was not told"
e2e_wait_for_log "Configuration saved to: $session" 5
expect_readable_session "after the broken one"
e2e_quit_app
cmp "$kept" "$E2E_TMP/broken.xml" || e2e_fail "the kept file changed"

echo "PASS: kills and broken files lose nothing the user wrote"

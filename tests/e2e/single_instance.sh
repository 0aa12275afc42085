#!/usr/bin/env bash
# One instance per session: a second start hands its file to the running
# instance, which loads it, and exits 0; a file it cannot open makes the start say
# why and exit 1; a start without a file only brings the running one to the front.
# A crashed instance's socket does not block the next start. --new-instance may
# not take the running instance's session; --session B runs beside it. The user's
# runtime folder keeps its mode: the sockets live in a folder of their own.

source "$(dirname "$0")/harness.sh"

socket="$XDG_RUNTIME_DIR/audio-corvane/default.socket"
chmod 711 "$XDG_RUNTIME_DIR"
config="$E2E_TMP/second set.corvane"
e2e_write_configuration "$config" 1

app_count() {
    local count=0 pid
    for pid in $(pgrep -x AudioCorvane); do
        [[ "$(tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -x "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR")" ]] && count=$((count + 1))
    done
    echo $count
}

# later_start ARGUMENT...: a start that must hand over and end with 0.
later_start() {
    local status=0
    timeout 20 "$E2E_APP" "$@" > "$E2E_TMP/later.out" 2>&1 || status=$?
    [[ $status -eq 0 ]] || e2e_fail "a later start exited $status: $(cat "$E2E_TMP/later.out")"
}

# refused_start ARGUMENT...: a start that must end with 1; sets said.
refused_start() {
    local status=0
    timeout 20 "$E2E_APP" "$@" > "$E2E_TMP/refused.out" 2>&1 || status=$?
    said=$(cat "$E2E_TMP/refused.out")
    [[ $status -eq 1 ]] || e2e_fail "a start with '$*' exited $status: $said"
}

# another_run ARGUMENT...: one more instance; waits for its own debug log to show
# its window (after a kill, JACK may take seconds to let go of the dead client).
another_run() {
    local before
    before=$(e2e_list_logs)
    "$E2E_APP" "$@" >> "$E2E_TMP/app.out" 2>&1 &
    E2E_APP_PID=$!
    E2E_PIDS+=($E2E_APP_PID)
    e2e_wait_for_new_log "$before"
    e2e_wait_for_log "MainWindow: After setResizeLimits" 30
}

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
first_log=$(e2e_debug_log)
[[ -S "$socket" ]] || e2e_fail "the running instance has no socket"
[[ $(stat -c %a "$socket") == 600 ]] || e2e_fail "the socket is not private: $(stat -c %a "$socket")"
[[ $(stat -c %a "$XDG_RUNTIME_DIR/audio-corvane") == 700 ]] || e2e_fail "the sockets' folder is not private"
[[ $(stat -c %a "$XDG_RUNTIME_DIR") == 711 ]] || e2e_fail "the user's runtime folder was changed"

later_start "$config"
e2e_wait_for_log "Configuration loaded from: $config" 5
grep -qF "Another start handed over: $config" "$first_log" || e2e_fail "the hand-over was not logged"
[[ $(ls "$E2E_LOGS_DIR"/debug*.log | wc -l) -eq 1 ]] || e2e_fail "the later start left a debug log"
[[ $(app_count) -eq 1 ]] || e2e_fail "$(app_count) instances run"
e2e_wait_until 20 "the handed file's pair" e2e_pair_after_load 1 "$first_log" || e2e_fail "the handed file's pair was not applied"

e2e_click_strip 3
probe_output=$(e2e_probe --settle-ms 500 --measure-ms 800)
echo "$probe_output"
e2e_expect_tone "$probe_output" out_3 "$(e2e_input_hz 3)"
e2e_expect_silent "$probe_output" out_1

later_start
e2e_wait_for_log "Another start handed over: no file" 5

# A file the running instance cannot open: the start says why.
broken="$E2E_TMP/broken.corvane"
printf '<AudioCorvaneConfiguration version="1"' > "$broken"
refused_start "$broken"
[[ "$said" == "The running Audio Corvane did not open the file: $broken is not readable XML" ]] \
    || e2e_fail "a start with a broken file said: $said"
invalid="$E2E_TMP/invalid.corvane"
printf '<AudioCorvaneConfiguration version="1" outputGain="20"/>' > "$invalid"
refused_start "$invalid"
grep -qF "$invalid contains invalid data: Invalid output gain: 20" <<< "$said" || e2e_fail "a start with an invalid file said: $said"
e2e_wait_for_log "The handed-over file was not opened: $invalid contains invalid data" 5

# A crash leaves the socket behind; the next start replaces it and runs.
kill -9 "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null || true
[[ -S "$socket" ]] || e2e_fail "the killed instance left no socket to test with"
another_run
holder_pid=$E2E_APP_PID
holder_log=$(e2e_debug_log)
e2e_wait_for_log "Instance channel: replaced the socket a previous run left behind" 5

# --new-instance may not take the holder's session; --session B runs beside it and
# a plain start still goes to the holder.
refused_start --new-instance
[[ "$said" == "Session default is in use (process $holder_pid); start with --session NAME for a second interface" ]] \
    || e2e_fail "--new-instance beside the default session said: $said"
[[ $(app_count) -eq 1 ]] || e2e_fail "--new-instance: $(app_count) instances run"
another_run --session B
sleep 1 # it may not end within a second, as a refused start would
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "--session B did not keep running"
[[ $(app_count) -eq 2 ]] || e2e_fail "--session B: $(app_count) instances run"
two_windows() {
    [[ $(xdotool search --onlyvisible --name "^Audio Corvane\$" 2> /dev/null | wc -l) -eq 2 ]]
}
e2e_wait_until 20 "two windows" two_windows || e2e_fail "two windows are not shown"
[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"

later_start "$config"
for _ in $(seq 50); do
    grep -qF "Configuration loaded from: $config" "$holder_log" && break
    sleep 0.1
done
grep -qF "Configuration loaded from: $config" "$holder_log" || e2e_fail "the holder did not load the handed file"
! grep -qF "Configuration loaded from" "$(e2e_debug_log)" || e2e_fail "session B took the hand-over"
kill -0 "$holder_pid" || e2e_fail "the holder ended"

echo "PASS: one instance per session, refused files explained, a stale socket replaced, --session B beside it"

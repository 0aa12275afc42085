#!/usr/bin/env bash
# Two interfaces at once: --session A and --session B run side by side, each keeps
# its own set-up in its own session file, and a plain start of A hands over to A,
# not to B. No start ever takes a session that a running instance keeps: a second
# A that may not hand over (--new-instance), or finds A's socket gone, exits 1 and
# says who holds it.

source "$(dirname "$0")/harness.sh"

folder="$HOME/.config/Audio Corvane"
mkdir -p "$folder"

# session_file NAME OSC_PORT: a session that listens for OSC on this computer only.
session_file() {
    printf '<AudioCorvaneConfig version="1" oscEnabled="1" oscLoopbackOnly="1" oscListenPort="%d" oscFeedbackPort="%d"/>' \
        "$2" $(($2 + 1)) > "$folder/config-$1.xml"
}
session_file A 9531
session_file B 9541

# run_session NAME: starts an instance of that session and waits for its window;
# sets pid_NAME and log_NAME.
run_session() {
    local before
    before=$(e2e_list_logs)
    "$E2E_APP" --session "$1" >> "$E2E_TMP/app-$1.out" 2>&1 &
    E2E_APP_PID=$!
    E2E_PIDS+=($E2E_APP_PID)
    e2e_wait_for_new_log "$before"
    e2e_wait_for_log "MainWindow: After setResizeLimits" 30
    printf -v "pid_$1" '%s' "$E2E_APP_PID"
    printf -v "log_$1" '%s' "$(e2e_debug_log)"
}

# osc_ready PORT: the OSC server on PORT answers /ping.
osc_ready() {
    oscdump -L $(($1 + 1)) > "$E2E_TMP/pong-$1.txt" 2>&1 &
    local dump=$!
    for _ in $(seq 50); do
        oscsend localhost "$1" /ping
        grep -qF "/pong" "$E2E_TMP/pong-$1.txt" && break
        sleep 0.1
    done
    kill "$dump"
    wait "$dump" 2>/dev/null || true
    grep -qF "/pong" "$E2E_TMP/pong-$1.txt" || e2e_fail "OSC on port $1 does not answer"
}

# start_status ARGUMENT...: a start that must end by itself; sets status and said.
start_status() {
    status=0
    timeout 20 "$E2E_APP" "$@" > "$E2E_TMP/start.out" 2>&1 || status=$?
    said=$(cat "$E2E_TMP/start.out")
    [[ $status -ne 124 ]] || e2e_fail "a start with '$*' did not end: $said"
}

# wait_for_text FILE TEXT: waits up to five seconds for FILE to hold TEXT.
wait_for_text() {
    for _ in $(seq 50); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    cat "$1"
    e2e_fail "$(basename "$1") never held $2"
}

# expect_attribute FILE NAME VALUE
expect_attribute() {
    grep -qF "$2=\"$3\"" "$1" || { cat "$1"; e2e_fail "$(basename "$1") lacks $2=\"$3\""; }
}

e2e_start_jack
e2e_start_display
run_session A
run_session B
osc_ready 9531
osc_ready 9541

# A plain start of A is A's: the file goes to A's window.
# A file carries its OSC settings too: this one keeps A's.
show="$E2E_TMP/show.corvane"
cat > "$show" << XML
<AudioCorvaneConfiguration version="1" targetInputDevice="system" targetOutputDevice="system"
    selectedOutputPair="2" outputGain="1.0" oscEnabled="1" oscLoopbackOnly="1" oscListenPort="9531" oscFeedbackPort="9532"/>
XML
start_status --session A "$show"
[[ $status -eq 0 ]] || e2e_fail "a start of A with a file exited $status: $said"
grep -qF "Configuration loaded from: $show" "$log_A" || e2e_fail "A did not open the handed file"
! grep -qF "Configuration loaded from" "$log_B" || e2e_fail "B took a file handed to A"
e2e_wait_until 20 "A's pair from the file" e2e_pair_after_load 2 "$log_A" || e2e_fail "A did not apply the file's pair"
osc_ready 9531

# Each window set up on its own OSC port.
oscsend localhost 9531 /output/gain/linear f 0.5
oscsend localhost 9531 /channel/1/name s "Kick A"
oscsend localhost 9541 /output/gain/linear f 0.25
oscsend localhost 9541 /output/pair i 3
oscsend localhost 9541 /channel/1/name s "Vocal B"
# Each is saved a second after the change, into its own file.
wait_for_text "$folder/config-A.xml" 'name="Kick A"'
wait_for_text "$folder/config-A.xml" 'outputGain="0.5"'
wait_for_text "$folder/config-B.xml" 'name="Vocal B"'
wait_for_text "$folder/config-B.xml" 'outputGain="0.25"'
[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"

# The same session again may not run beside itself.
start_status --session A --new-instance
[[ $status -eq 1 ]] || e2e_fail "a second A with --new-instance exited $status: $said"
[[ "$said" == "Session A is in use (process $pid_A); start with --session NAME for a second interface" ]] \
    || e2e_fail "a second A said: $said"

# Without A's socket a start cannot hand over, and still keeps off A's session.
rm "$XDG_RUNTIME_DIR/audio-corvane/A.socket"
start_status --session A
[[ $status -eq 1 ]] || e2e_fail "a start of A without A's socket exited $status: $said"
grep -qxF "Session A is in use (process $pid_A); start with --session NAME for a second interface" <<< "$said" \
    || e2e_fail "a start of A without A's socket said: $said"

# The file handed to A set A's pair; B keeps its own. Both quit and save.
for name in A B; do
    pid_var="pid_$name"
    log_var="log_$name"
    e2e_stop "${!pid_var}"
    grep -qF "App shutdown - configuration saved for next launch" "${!log_var}" || e2e_fail "$name did not quit in order"
done

expect_attribute "$folder/config-A.xml" outputGain 0.5
expect_attribute "$folder/config-A.xml" selectedOutputPair 2
expect_attribute "$folder/config-A.xml" oscListenPort 9531
grep -qF 'name="Kick A"' "$folder/config-A.xml" || e2e_fail "A lost its name"
! grep -qF "Vocal B" "$folder/config-A.xml" || e2e_fail "A holds B's name"
expect_attribute "$folder/config-B.xml" outputGain 0.25
expect_attribute "$folder/config-B.xml" selectedOutputPair 3
expect_attribute "$folder/config-B.xml" oscListenPort 9541
grep -qF 'name="Vocal B"' "$folder/config-B.xml" || e2e_fail "B lost its name"
[[ ! -e "$folder/config.xml" ]] || e2e_fail "a named session wrote the default session file"
[[ $(stat -c %a "$folder/config-A.xml.lock") == 600 ]] || e2e_fail "A's lock file is not private"

# Once A quit, A starts again and comes back as it was left.
run_session A
grep -qF "Restored output gain: -6.0206 dB" "$log_A" || e2e_fail "A's gain did not come back"

echo "PASS: two sessions side by side, each with its own set-up and its own instance"

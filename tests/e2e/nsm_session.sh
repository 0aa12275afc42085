#!/usr/bin/env bash
# Under the studio session manager's real server (nsmd, built from ../shared/peers):
# a saved session opens the app hidden with its JACK client named by the manager,
# a change over OSC makes it dirty, the manager's save writes the session's folder
# and makes it clean, the manager shows and hides the window, closes the app within
# 2 s, and a reopen brings the pair back, heard on the JACK outputs. The global
# session file is never touched. nsmd listens on every interface: everything runs in
# a network namespace of its own that has only loopback. CORVANE_PEERS_DIR names
# another folder of peers.

repo="$(cd "$(dirname "$0")/../.." && pwd)"
tarball="${CORVANE_PEERS_DIR:-$repo/../shared/peers}/new-session-manager-1.6.1.tar.gz"

if [[ ! -f $tarball ]]; then
    echo "SKIP: $tarball is absent, so there is no session manager server (nsmd) to test against"
    exit 77
fi

if [[ -z ${CORVANE_NSM_OUTER_NET:-} ]]; then
    if ! unshare --net true 2>/dev/null; then
        echo "SKIP: no network namespaces here (needs root)"
        exit 77
    fi
    exec unshare --net -- env CORVANE_NSM_OUTER_NET="$(readlink /proc/self/ns/net)" "$0" "$@"
fi

if [[ $(readlink /proc/self/ns/net) == "$CORVANE_NSM_OUTER_NET" ]] || [[ $(ip -o link | wc -l) -ne 1 ]]; then
    echo "FAIL: not in a network namespace of its own" >&2
    exit 1
fi

source "$(dirname "$0")/harness.sh"
ip link set lo up

# The server, built once into the repository's cache.
cache="$repo/.cache/nsm"
nsmd="$cache/build/nsmd"
if [[ ! -x $nsmd ]]; then
    command -v meson > /dev/null || e2e_fail "meson is missing: run scripts/setup.sh"
    mkdir -p "$cache"
    (
        flock 9
        if [[ ! -x $nsmd ]]; then
            tar -xzf "$tarball" -C "$cache"
            meson setup --wipe "$cache/build" "$cache/new-session-manager-1.6.1" \
                -Dnsm-legacy-gui=false -Djackpatch=false -Dnsm-proxy=false > "$cache/build.log" 2>&1 \
                || meson setup "$cache/build" "$cache/new-session-manager-1.6.1" \
                    -Dnsm-legacy-gui=false -Djackpatch=false -Dnsm-proxy=false > "$cache/build.log" 2>&1
            ninja -C "$cache/build" nsmd >> "$cache/build.log" 2>&1
        fi
    ) 9> "$cache.lock" || e2e_fail "nsmd did not build: $(tail -n 5 "$cache/build.log")"
fi

e2e_start_jack
e2e_start_display

# The server starts clients by executable name: the app under that name, on PATH.
mkdir -p "$E2E_TMP/bin"
ln -s "$E2E_APP" "$E2E_TMP/bin/audio-corvane"
export PATH="$E2E_TMP/bin:$PATH"

# The global session, which the managed app must leave as it is.
global="$HOME/.config/Audio Corvane/config.xml"
mkdir -p "$(dirname "$global")"
printf '<AudioCorvaneConfig version="1" selectedOutputPair="1"/>' > "$global"
touch -d '2020-01-01 00:00:00' "$global"
global_before=$(stat -c '%Y %s' "$global")$(sha256sum < "$global")

# A session as a saved studio session holds it: the app with OSC on.
session="$E2E_TMP/sessions/Song"
state="$session/AudioCorvane.nTEST"
mkdir -p "$state"
echo "AudioCorvane:audio-corvane:nTEST" > "$session/session.nsm"
cat > "$state/config.xml" << 'XML'
<?xml version="1.0" encoding="UTF-8"?>
<AudioCorvaneConfig version="1" selectedInputDevice="system" selectedOutputDevice="system" selectedOutputPair="0"
                    oscEnabled="1" oscLoopbackOnly="1" oscListenPort="9370" oscFeedbackPort="9371"/>
XML

"$nsmd" --osc-port 17370 --session-root "$E2E_TMP/sessions" > "$E2E_TMP/nsmd.out" 2>&1 &
nsmd_pid=$!
E2E_PIDS+=($nsmd_pid)
for _ in $(seq 100); do
    [[ -s "$XDG_RUNTIME_DIR/nsm/d/$nsmd_pid" ]] && break
    sleep 0.1
done
[[ -s "$XDG_RUNTIME_DIR/nsm/d/$nsmd_pid" ]] || e2e_fail "nsmd did not start: $(tail -n 5 "$E2E_TMP/nsmd.out")"

# Registered as the server's GUI, to see each client's status.
gui_log="$E2E_TMP/gui.log"
gui_commands="$E2E_TMP/gui.fifo"
: > "$gui_log"
mkfifo "$gui_commands"
"$(dirname "$0")/nsm_gui.py" 17370 "$gui_log" "$gui_commands" &
E2E_PIDS+=($!)

# gui_send ADDRESS [ARGUMENT...]: a message from the GUI to the server.
gui_send() {
    local IFS=$'\t'
    echo "$*" > "$gui_commands"
}

# gui_expect LINE SECONDS: waits until the server told the GUI LINE after the mark.
gui_mark=0
gui_expect() {
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        tail -n +$((gui_mark + 1)) "$gui_log" | grep -qxF -- "$1" && return 0
        sleep 0.1
    done
    cat "$gui_log"
    e2e_fail "the server never told its GUI: $1"
}
mark() {
    gui_mark=$(wc -l < "$gui_log")
}

gui_expect "/nsm/gui/gui_announce hi" 10

# open_song: opens the session and waits for the app's window to be built.
open_song() {
    local before
    before=$(e2e_list_logs)
    mark
    gui_send /nsm/server/open s:Song
    E2E_APP_PID=
    for _ in $(seq 100); do
        E2E_APP_PID=$(pgrep -x -P "$nsmd_pid" audio-corvane || true)
        [[ -n $E2E_APP_PID ]] && break
        sleep 0.1
    done
    [[ -n $E2E_APP_PID ]] || e2e_fail "the server did not start audio-corvane: $(tail -n 5 "$E2E_TMP/nsmd.out")"
    e2e_wait_for_new_log "$before"
    e2e_wait_for_log "MainWindow: After setResizeLimits" 30
    gui_expect "/reply /nsm/server/open Loaded." 20
    e2e_wait_for_log "Session manager: the state as opened is taken as saved" 10
}

# window_state: "shown", "hidden" (built but not mapped) or "none".
window_state() {
    if xdotool search --onlyvisible --name '^Audio Corvane$' > /dev/null 2>&1; then
        echo shown
    elif xdotool search --name '^Audio Corvane$' > /dev/null 2>&1; then
        echo hidden
    else
        echo none
    fi
}

expect_window() {
    for _ in $(seq 50); do
        [[ $(window_state) == "$1" ]] && return 0
        sleep 0.1
    done
    xdotool search --name '^Audio Corvane$' | xargs -r -n 1 xwininfo -id | grep -E "xwininfo|Map State" || true
    e2e_fail "the window is $(window_state), expected $1"
}

open_song
jack_lsp | grep -qxF "AudioCorvane.nTEST:in_1" || e2e_fail "no JACK client AudioCorvane.nTEST: $(jack_lsp | tr '\n' ' ')"
if jack_lsp | grep -v '^AudioCorvane\.nTEST:' | grep -q '^AudioCorvane'; then
    e2e_fail "another JACK client of the app's: $(jack_lsp | tr '\n' ' ')"
fi
expect_window hidden
gui_expect "/nsm/gui/client/gui_visible nTEST 0" 5
grep -qF "Session manager: under New Session Manager" "$(e2e_debug_log)" || e2e_fail "the app did not log its manager"

# A change over OSC: unsaved, and only in memory.
mark
oscsend localhost 9370 /output/pair i 2
gui_expect "/nsm/gui/client/dirty nTEST 1" 10
grep -qF 'selectedOutputPair="0"' "$state/config.xml" || e2e_fail "the app saved without being told"

mark
gui_send /nsm/server/save
gui_expect "/nsm/gui/client/dirty nTEST 0" 10
grep -qF 'selectedOutputPair="2"' "$state/config.xml" || e2e_fail "the saved state lacks the pair: $(cat "$state/config.xml")"
[[ $(stat -c '%a' "$state/config.xml") == 600 ]] || e2e_fail "the saved state is not private"

# Shown and hidden through the server, which names the client by its short id.
mark
gui_send /nsm/gui/client/show_optional_gui s:nTEST
expect_window shown
gui_expect "/nsm/gui/client/gui_visible nTEST 1" 5
mark
gui_send /nsm/gui/client/hide_optional_gui s:nTEST
expect_window hidden
gui_expect "/nsm/gui/client/gui_visible nTEST 0" 5

# The close: saved, then ended with SIGTERM; gone within 2 s, in order.
log=$(e2e_debug_log)
gui_send /nsm/server/close
start=$(date +%s%N)
while kill -0 "$E2E_APP_PID" 2>/dev/null; do
    (( ($(date +%s%N) - start) / 1000000 < 2000 )) || e2e_fail "the app was still running 2 s after the close"
    sleep 0.05
done
last=$(tail -n 1 "$log")
[[ $last == *"App shutdown - the session manager keeps the session"* ]] || [[ $last == *"Debug log closed"* ]] \
    || e2e_fail "the log does not end in order: $last"
echo "last log line: $last"

# The same session again: the pair is back and heard.
open_song
e2e_wait_for_log "Restored output pair: 2" 10
oscdump -L 9371 > "$E2E_TMP/feedback.txt" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_until 10 "oscdump on 9371" e2e_udp_bound 9371 "$!" || e2e_fail "oscdump did not listen on 9371"
e2e_wait_until 20 "the app listening on 9370" e2e_udp_bound 9370 "$E2E_APP_PID" || e2e_fail "OSC did not start listening"
oscsend localhost 9370 /channel/select i 1
e2e_wait_for_reply "/status/selected-channel i 1"
probe_output=$("$E2E_PROBE" --client AudioCorvane.nTEST --channels 8 --settle-ms 400 --measure-ms 800) \
    || e2e_fail "the probe could not reach AudioCorvane.nTEST"
echo "$probe_output"
e2e_expect_only_on_pair "$probe_output" 1 3

[[ "$(stat -c '%Y %s' "$global")$(sha256sum < "$global")" == "$global_before" ]] || e2e_fail "the global session file changed"

echo "PASS: the app lives in a studio session"

#!/usr/bin/env bash
# Shared set-up for end-to-end tests: a private JACK dummy server (8 in, 8 out;
# E2E_JACK_INPUTS asks for another number of inputs),
# a private Xvfb display, a temporary HOME and the app under test. Everything
# started here is stopped on exit, also when the test fails.

set -euo pipefail

E2E_APP=$1
E2E_PROBE=$2

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/corvane-e2e-XXXXXX")
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME
# The app keeps to one instance per user session through a socket in here: a
# private one per test, so that parallel runs never hand files to each other.
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# One fixed name per scenario: JACK keeps a small table of server names, and a
# fresh name per run would fill it whenever a server is not shut down cleanly.
export JACK_DEFAULT_SERVER="corvane-e2e-$(basename "$0" .sh)"
export JACK_NO_AUDIO_RESERVATION=1

E2E_PIDS=()
E2E_LOGS_DIR="$HOME/.config/Logs/AudioCorvane"

# e2e_stop PID: asks a process to end, waits, and forces it after five seconds.
e2e_stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

e2e_cleanup() {
    local status=$?
    # Newest first: the app leaves the server before the server ends.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        e2e_stop "${E2E_PIDS[$i]}"
    done
    if [[ $status -ne 0 ]]; then
        echo "--- app output ---"; cat "$E2E_TMP/app.out" 2>/dev/null || true
        echo "--- debug log ---"; cat "$E2E_LOGS_DIR"/debug*.log 2>/dev/null || true
        echo "--- jackd ---"; tail -n 20 "$E2E_TMP/jackd.out" 2>/dev/null || true
    fi
    rm -rf "$E2E_TMP"
    exit $status
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_start_jack() {
    local attempt
    for attempt in 1 2; do
        # Synchronous mode: a late block is waited for, never read half-processed.
        jackd --no-realtime --sync -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 -C "${E2E_JACK_INPUTS:-8}" -P 8 \
            > "$E2E_TMP/jackd.out" 2>&1 &
        E2E_JACK_PID=$!
        E2E_PIDS+=($E2E_JACK_PID)
        for _ in $(seq 100); do
            jack_lsp > /dev/null 2>&1 && return 0
            kill -0 "$E2E_JACK_PID" 2>/dev/null || break
            sleep 0.1
        done
        # Servers killed elsewhere can leave JACK's table of names full; with no
        # server running at all, that table holds only stale entries.
        if grep -q "Too many servers already active" "$E2E_TMP/jackd.out" && ! pgrep -x jackd > /dev/null; then
            rm -f /dev/shm/jack-shm-registry
            continue
        fi
        break
    done
    e2e_fail "the JACK dummy server did not start: $(head -n 3 "$E2E_TMP/jackd.out")"
}

e2e_stop_jack() {
    e2e_stop "$E2E_JACK_PID"
}

e2e_start_display() {
    exec 3> "$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset > "$E2E_TMP/xvfb.out" 2>&1 &
    E2E_PIDS+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s "$E2E_TMP/display" ]] && break
        sleep 0.1
    done
    [[ -s "$E2E_TMP/display" ]] || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
    "$(dirname "${BASH_SOURCE[0]}")/../../scripts/prepare-display.sh"
}

# e2e_start_app APP [ARGUMENT...]: starts the app and waits for its audio to be up.
e2e_start_app() {
    local before
    before=$(e2e_list_logs)
    "$@" > "$E2E_TMP/app.out" 2>&1 &
    E2E_APP_PID=$!
    E2E_PIDS+=($E2E_APP_PID)
    e2e_wait_for_new_log "$before"
    e2e_wait_for_log "setAudioChannels completed" 20
    # The window is shown last; then the start-up's posted device changes settle.
    e2e_wait_for_log "MainWindow: After setResizeLimits" 10
    e2e_window > /dev/null
    sleep 0.5 # a fixed settle: no log line marks the end of every start's posted changes
}

# e2e_quit_app: ends the app as a session logout would and expects an orderly shut-down.
e2e_quit_app() {
    local log
    log=$(e2e_debug_log)
    e2e_stop "$E2E_APP_PID"
    grep -qF "App shutdown - configuration saved for next launch" "$log" \
        || e2e_fail "the app did not shut down in order on SIGTERM"
}

e2e_list_logs() {
    { ls "$E2E_LOGS_DIR"/debug*.log 2>/dev/null || true; } | LC_ALL=C sort
}

# e2e_wait_for_new_log LOGS_BEFORE: waits for the debug log of the app just started,
# the one not in LOGS_BEFORE (e2e_list_logs), which e2e_debug_log names from then on.
# A run in the same second as the last gets a name of its own, not the next in order.
e2e_wait_for_new_log() {
    E2E_APP_LOG=
    for _ in $(seq 200); do
        E2E_APP_LOG=$(LC_ALL=C comm -13 <(echo "$1") <(e2e_list_logs) | head -n 1)
        [[ -n "$E2E_APP_LOG" ]] && return
        sleep 0.1
    done
    e2e_fail "the app wrote no debug log"
}

# The debug log of the app started last.
e2e_debug_log() {
    echo "${E2E_APP_LOG:-}"
}

# e2e_wait_for_log LINE SECONDS: waits until the debug log holds LINE.
e2e_wait_for_log() {
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        local log
        log=$(e2e_debug_log)
        if [[ -n "$log" ]] && grep -qF -- "$1" "$log"; then
            return 0
        fi
        kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the app exited while waiting for: $1"
        sleep 0.1
    done
    e2e_fail "the debug log never said: $1"
}

# e2e_pair_after_load PAIR [LOG]: whether the debug log (or LOG) switched to output
# pair PAIR (from 0) after it loaded a configuration file.
e2e_pair_after_load() {
    sed -n '/Configuration loaded from/,$p' "${2:-$(e2e_debug_log)}" | grep -qF "OUTPUT CHANNEL PAIR CHANGED: pair $1 ("
}

# e2e_write_configuration FILE PAIR: a configuration file for the dummy interface
# "system" that selects that output pair (0-based).
e2e_write_configuration() {
    cat > "$1" << XML
<?xml version="1.0" encoding="UTF-8"?>
<AudioCorvaneConfiguration version="1" targetInputDevice="system" targetOutputDevice="system"
                           selectedOutputPair="$2" outputGain="1.0"/>
XML
}

# e2e_rms_of PROBE_OUTPUT PORT: the measured RMS of one output port.
e2e_rms_of() {
    awk -v port="$2" '$1 == "rms" && $2 == port { print $3 }' <<< "$1"
}

# e2e_freq_of PROBE_OUTPUT PORT: the measured frequency of one output port.
e2e_freq_of() {
    awk -v port="$2" '$1 == "rms" && $2 == port { print $5 }' <<< "$1"
}

# e2e_expect_silent PROBE_OUTPUT PORT
e2e_expect_silent() {
    local rms
    rms=$(e2e_rms_of "$1" "$2")
    [[ -n "$rms" ]] || e2e_fail "no measurement for $2"
    awk -v r="$rms" 'BEGIN { exit !(r >= 0 && r < 1e-6) }' || e2e_fail "$2 is not silent (rms $rms)"
}

# e2e_expect_tone PROBE_OUTPUT PORT HZ: the probe's 0.5 sine of that frequency. A
# port that hears another input says so apart from the glitches the probe counted.
e2e_expect_tone() {
    local line rms freq heard glitches
    line=$(awk -v port="$2" '$1 == "rms" && $2 == port' <<< "$1")
    [[ -n "$line" ]] || e2e_fail "no measurement for $2"
    rms=$(awk '{ print $3 }' <<< "$line")
    freq=$(awk '{ print $5 }' <<< "$line")
    heard=$(awk '{ print $11 }' <<< "$line")
    glitches=$(awk '$1 == "glitches:"' <<< "$1")
    if [[ -n "$heard" && "$heard" -gt 0 && $((110 * (heard + 1))) -ne "$3" ]]; then
        e2e_fail "wrong input: $2 should carry $3 Hz but hears input $heard ($((110 * (heard + 1))) Hz); $glitches"
    fi
    awk -v r="$rms" -v f="$freq" -v want="$3" \
        'BEGIN { exit !(r > 0.34 && r < 0.37 && f > want - 5 && f < want + 5) }' \
        || e2e_fail "$2 should carry $3 Hz at rms 0.354 (rms $rms, freq $freq, heard input $heard; $glitches)"
}

# e2e_expect_only_on_pair PROBE_OUTPUT INPUT PAIR: input INPUT's tone on both outputs
# of pair PAIR (1-based) and silence on the other outputs of the 8.
e2e_expect_only_on_pair() {
    local ch
    for ch in $(seq 8); do
        if ((ch == 2 * $3 - 1 || ch == 2 * $3)); then
            e2e_expect_tone "$1" "out_$ch" "$(e2e_input_hz "$2")"
        else
            e2e_expect_silent "$1" "out_$ch"
        fi
    done
}

# The probe feeds input channel k (1-based) with a sine of 110 * (k + 1) Hz.
e2e_input_hz() {
    echo $((110 * ($1 + 1)))
}

# e2e_window_named TITLE: the id of a shown window with that title (an alert's is
# its heading), waited for up to 20 seconds. A search that meets the window of an
# app just killed fails with an X error (the window is gone while it is asked
# about): ask again.
e2e_window_named() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1) || true
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.2
    done
    e2e_fail "no window \"$1\" appeared"
}

e2e_window() {
    e2e_window_named "Audio Corvane"
}

# e2e_click X Y: a left click at coordinates of the 800 x 600 content, below the
# window's menu bar.
e2e_click() {
    local window height
    window=$(e2e_window)
    height=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, size, "x"); print size[2] }')
    xdotool mousemove --window "$window" "$1" $(($2 + height - 600)) click 1
}

# e2e_click_strip N: clicks strip N (from 1) of eight in the 800 x 600 window with the
# Tracks panel: the viewport is (260, 58, 530, 500), three columns of 161-pixel cells.
e2e_click_strip() {
    e2e_click $((260 + ($1 - 1) % 3 * 169 + 80)) $((58 + ($1 - 1) / 3 * 169 + 80))
}

# e2e_output_connected N: whether the app's output N feeds the interface's playback N,
# which JACK allows an active client only.
e2e_output_connected() {
    jack_lsp -c 2> /dev/null | awk -v out="AudioCorvane:out_$1" -v playback="system:playback_$1" \
        '/^[^ ]/ { port = $0 } port == out && $1 == playback { found = 1 } END { exit !found }'
}

e2e_probe() {
    "$E2E_PROBE" --client AudioCorvane --channels 8 "$@" || e2e_fail "the probe could not reach the app's ports"
}

# e2e_enable_osc: switches OSC on in the bottom panel's "OSC" tab, as a user would,
# and records every reply sent to the default feedback target in $E2E_TMP/feedback.txt.
e2e_enable_osc() {
    e2e_switch_osc_on 9000

    oscdump -L 9001 > "$E2E_TMP/feedback.txt" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_until 10 "oscdump on 9001" e2e_udp_bound 9001 "$!" || e2e_fail "oscdump did not listen on 9001"
}

# e2e_switch_osc_on PORT: clicks "Enable OSC" in the bottom panel's "OSC" tab and
# waits until the app listens on PORT (the one it falls back to when 9000 is taken).
# The app takes the clicks in the order they were sent, and lays the panel out at once.
e2e_switch_osc_on() {
    e2e_click 722 24   # the header's bottom panel button
    e2e_click 200 448  # the "OSC" tab
    e2e_click 66 532   # "Enable OSC"
    e2e_wait_until 20 "the app listening on $1" e2e_udp_bound "$1" "$E2E_APP_PID" || e2e_fail "OSC did not start listening"
}

# e2e_replies TEXT: how many replies in $E2E_TMP/feedback.txt hold TEXT.
e2e_replies() {
    grep -cF -- "$1" "$E2E_TMP/feedback.txt" || true
}

# e2e_wait_for_reply TEXT [COUNT]: waits for COUNT (by default 1) replies that hold TEXT.
e2e_wait_for_reply() {
    local count=${2:-1}
    e2e_wait_until 20 "reply $1 (${count}x)" e2e_replies_reach "$1" "$count" \
        || { cat "$E2E_TMP/feedback.txt"; e2e_fail "no reply: $1"; }
}

e2e_replies_reach() {
    (($(e2e_replies "$1") >= $2))
}

# e2e_wait_until SECONDS WHAT COMMAND [ARG...]: runs COMMAND until it succeeds, in
# place of a fixed sleep; false at the deadline, with WHAT on stderr.
e2e_wait_until() {
    local deadline=$((SECONDS + $1)) what=$2
    shift 2
    until "$@"; do
        if ((SECONDS >= deadline)); then
            echo "waited in vain for: $what" >&2
            return 1
        fi
        sleep 0.05
    done
}

# e2e_udp_bound PORT PID: whether process PID has a UDP socket on PORT.
e2e_udp_bound() {
    ss -uanpH "sport = :$1" | grep -qF "pid=$2,"
}

# e2e_osc_on_port PORT: a session file that has OSC listen on PORT and reply to
# PORT + 1, where every reply is recorded in $E2E_TMP/feedback.txt; for scenarios
# that must not meet other runs on 9000 and 9001. Before the app starts.
e2e_osc_on_port() {
    local session="$HOME/.config/Audio Corvane/config.xml"
    mkdir -p "$(dirname "$session")"
    printf '<AudioCorvaneConfig version="1" oscEnabled="1" oscListenPort="%d" oscFeedbackPort="%d"/>' \
        "$1" $(($1 + 1)) > "$session"
    oscdump -L $(($1 + 1)) > "$E2E_TMP/feedback.txt" 2>&1 &
    E2E_PIDS+=($!)
}

# e2e_serve_feed: serves $E2E_TMP/feed on a free loopback port, named in E2E_FEED_URL
# ($E2E_TMP/feed/appcast.xml); the update check goes straight to it, past any proxy.
e2e_serve_feed() {
    mkdir -p "$E2E_TMP/feed"
    python3 -c '
import http.server, os, sys
class Feed (http.server.SimpleHTTPRequestHandler):
    def __init__ (self, *args, **kwargs): super().__init__ (*args, directory=sys.argv[1], **kwargs)
    def log_message (self, *args): pass
server = http.server.HTTPServer (("127.0.0.1", 0), Feed)
with open (sys.argv[2] + ".tmp", "w") as f: f.write (str (server.server_address[1]))
os.rename (sys.argv[2] + ".tmp", sys.argv[2])
server.serve_forever()' "$E2E_TMP/feed" "$E2E_TMP/feed.port" &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do
        [[ -s "$E2E_TMP/feed.port" ]] && break
        sleep 0.1
    done
    [[ -s "$E2E_TMP/feed.port" ]] || e2e_fail "the feed server did not start"
    E2E_FEED_URL="http://127.0.0.1:$(cat "$E2E_TMP/feed.port")/appcast.xml"
    unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
}

# e2e_fake_opener: xdg-open is tests/support/fake-opener's from here on; each start
# leaves PID.args (its arguments, NUL-separated) in $E2E_TMP/opened.
e2e_fake_opener() {
    mkdir -p "$E2E_TMP/opened"
    export CORVANE_FAKE_OPENER_RECORDS="$E2E_TMP/opened"
    PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support/fake-opener" && pwd):$PATH"
}

# e2e_report_finished: whether the newest bug report is written to its end.
e2e_report_finished() {
    local report
    report=$(ls -t "$E2E_LOGS_DIR"/bugreport_*.log 2> /dev/null | head -n 1)
    [[ -n "$report" ]] && grep -qF "=== END BUG REPORT ===" "$report"
}

# e2e_menu_shown: whether a pop-up menu (a window named "menu") is on screen.
e2e_menu_shown() {
    xdotool search --onlyvisible --name '^menu$' > /dev/null 2>&1
}

# e2e_check_for_updates: "Check for Updates..." in the menu bar's Help menu.
e2e_check_for_updates() {
    local window
    window=$(e2e_window)
    xdotool mousemove --window "$window" 128 12 click 1 # "Help"
    e2e_wait_until 10 "the Help menu" e2e_menu_shown || e2e_fail "the Help menu did not open"
    sleep 0.5 # a menu takes no click in its first moments, so the opening click cannot pick an item
    xdotool mousemove --window "$window" 172 35 click 1 # its first item
}

#!/usr/bin/env bash
# Compares the app's CPU use with two programs that meter the same inputs: the
# leanest classic meter program, meterbridge (digital peak meters), and
# jack_mixer (with the saved configuration of that many mono inputs beside this
# script). All run on one private Xvfb display and JACK dummy server, every input
# fed a moving signal by our own JACK client. Each program's use and the display
# server's are taken from /proc/<pid>/stat over the same window, with signal and
# then in silence. The subjects take turns, round after round, and the table gives
# each figure's median over the rounds with its spread (lowest-highest), and the
# ratio of its total (program plus X server) to meterbridge's.
#
# The app is also measured minimised: a small window manager (twm) runs for that
# subject only, since bare Xvfb never minimises a window. Last, the start-up: the
# time from starting the app until its window is mapped at full size with its
# JACK ports (the session's device) open, over several starts.
#
#   bench/meter-cpu-vs-mixer.sh [BUILD_DIR]
#
# CORVANE_BENCH_SECONDS (default 30) is the length of each measurement,
# CORVANE_BENCH_INPUTS (default "8 32") the input counts, CORVANE_BENCH_ROUNDS
# (default 5) how many times the subjects take turns, CORVANE_BENCH_STARTS
# (default 5) how many starts are timed and CORVANE_BENCH_APP another build of the
# app to measure (its Contents folder beside it). With CORVANE_BENCH_BASELINE set to
# an earlier build, that build takes its turn too, as "baseline", so that a change
# is measured before and after in one run. The machine should be otherwise
# idle; the load average is printed with the table. With CORVANE_BENCH_SHOTS set to
# a folder, a screenshot of each subject goes there; with CORVANE_BENCH_PERF set to
# a path prefix, the app's first run with signal is also profiled into
# PREFIX-INPUTS.data (perf record).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
app=${CORVANE_BENCH_APP:-$build/app/AudioCorvane}
baseline=${CORVANE_BENCH_BASELINE:-}
feeder="$build/tests/e2e/corvane_jack_feeder"
seconds=${CORVANE_BENCH_SECONDS:-30}
inputs=${CORVANE_BENCH_INPUTS:-8 32}
rounds=${CORVANE_BENCH_ROUNDS:-5}
starts=${CORVANE_BENCH_STARTS:-5}
settle=3

for tool in "$app" "$feeder" ${baseline:+"$baseline"}; do
    [[ -x "$tool" ]] || { echo "missing $tool: build the app and corvane_jack_feeder first" >&2; exit 2; }
done
for tool in jack_mixer meterbridge twm xdotool xprop; do
    command -v $tool > /dev/null || { echo "$tool is not installed: run scripts/setup.sh" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvane-cpu-bench-XXXXXX")
export HOME="$tmp/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME
# A private place for the app's one-instance lock: an app of another user of the
# machine (or another run) would otherwise take every start over.
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export JACK_DEFAULT_SERVER="corvane-cpu-bench"
export JACK_NO_AUDIO_RESERVATION=1
# jack_mixer's GTK would otherwise look for a session bus and an accessibility bus.
export NO_AT_BRIDGE=1 GTK_A11Y=none

pids=()

# stop PID: asks a process of ours to end and forces it after five seconds.
stop() {
    kill "$1" 2> /dev/null || return 0
    timeout 5 tail --pid="$1" -f /dev/null || kill -9 "$1" 2> /dev/null || true
    wait "$1" 2> /dev/null || true
}

cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop "${pids[$i]}"
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$tmp"/*.out; do
        echo "--- $(basename "$log")"
        tail -n 5 "$log"
    done >&2
    exit 1
}

start_display() {
    exec 3> "$tmp/display"
    # Wide enough for jack_mixer to show 32 strips side by side.
    Xvfb -displayfd 3 -screen 0 3072x800x24 -nolisten tcp -noreset > "$tmp/xvfb.out" 2>&1 &
    xvfb_pid=$!
    pids+=($xvfb_pid)
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s "$tmp/display" ]] && break
        sleep 0.1
    done
    [[ -s "$tmp/display" ]] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$tmp/display")"
    "$here/../scripts/prepare-display.sh"
    # The pointer rests off every window, as while a user watches the meters.
    xdotool mousemove 3071 799
}

start_jack() {
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 -C "$1" -P 8 > "$tmp/jackd.out" 2>&1 &
    jack_pid=$!
    pids+=($jack_pid)
    for _ in $(seq 100); do
        jack_lsp > /dev/null 2>&1 && return 0
        kill -0 "$jack_pid" 2> /dev/null || break
        sleep 0.1
    done
    fail "the JACK dummy server did not start"
}

# start_window_manager: twm, placing windows itself (no interactive placement),
# with the one core font every X server has.
start_window_manager() {
    printf 'RandomPlacement\nUsePPosition "on"\nNoGrabServer\n' > "$tmp/twmrc"
    for font in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do
        printf '%s "fixed"\n' "$font" >> "$tmp/twmrc"
    done
    twm -display "$DISPLAY" -f "$tmp/twmrc" > "$tmp/twm.out" 2>&1 &
    wm_pid=$!
    pids+=($wm_pid)
    # twm announces nothing on the root window: give it a moment to take it over.
    sleep 1
    kill -0 "$wm_pid" 2> /dev/null || fail "twm did not start"
}

# cpu_ticks PID: user plus system time so far, in clock ticks.
cpu_ticks() {
    # The command name in field 2 may hold spaces; count from the closing parenthesis.
    sed -e 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# measure PID...: sets usage to the CPU use of each process over the next
# $seconds, in percent of one core.
measure() {
    local before=() after=() start end pid i hz
    for pid in "$@"; do before+=("$(cpu_ticks "$pid")"); done
    start=$(date +%s.%N)
    sleep "$seconds"
    for pid in "$@"; do after+=("$(cpu_ticks "$pid")"); done
    end=$(date +%s.%N)
    hz=$(getconf CLK_TCK)
    usage=()
    for i in "${!before[@]}"; do
        usage+=("$(awk -v b="${before[$i]}" -v a="${after[$i]}" -v s="$start" -v e="$end" -v hz="$hz" \
            'BEGIN { printf "%.2f", 100 * (a - b) / hz / (e - s) }')")
    done
}

# run_subject TITLE CLIENT INPUTS MINIMISE COMMAND...: starts the subject (and
# minimises its window when MINIMISE is 1), measures it with signal and in
# silence, and stops it. Sets result to its use with signal and in silence, then
# the display server's in both.
run_subject() {
    local title=$1 client=$2 count=$3 minimise=$4
    shift 4
    "$@" > "$tmp/$client.out" 2>&1 &
    local pid=$!
    pids+=($pid)

    for _ in $(seq 200); do
        jack_lsp 2> /dev/null | grep -q "^$client:" && break
        kill -0 "$pid" 2> /dev/null || fail "$client exited at start"
        sleep 0.1
    done
    local window
    timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" > /dev/null \
        || fail "no window of $client appeared"
    # The app's first window is replaced by its final one: look again once settled.
    sleep 1
    window=$(xdotool search --onlyvisible --name "^$title\$" | tail -n 1) || fail "the window of $client went away"

    if ((minimise)); then
        xdotool windowminimize "$window"
        for _ in $(seq 50); do
            xprop -id "$window" WM_STATE 2> /dev/null | grep -q "Iconic" && break
            sleep 0.1
        done
        xprop -id "$window" WM_STATE | grep -q "Iconic" || fail "the window manager did not minimise $client"
    fi

    "$feeder" --moving --client "$client" --channels "$count" > "$tmp/feeder.out" 2>&1 &
    local feeder_pid=$!
    pids+=($feeder_pid)
    sleep "$settle"
    kill -0 "$feeder_pid" 2> /dev/null || fail "the feeder could not reach $count inputs of $client"
    if [[ -n "${CORVANE_BENCH_SHOTS:-}" && $round == 1 ]]; then
        import -window root "$CORVANE_BENCH_SHOTS/$client$shot_suffix-$count.png" 2> /dev/null || true
    fi
    local perf_pid=
    # The app only: the baseline's run would write over its profile.
    if [[ -n "${CORVANE_BENCH_PERF:-}" && $client == AudioCorvane && $round == 1 && $minimise == 0 && -z $shot_suffix ]]; then
        perf record -F 499 -g -o "$CORVANE_BENCH_PERF-$count.data" -p "$pid" -- sleep "$seconds" > "$tmp/perf.out" 2>&1 &
        perf_pid=$!
    fi
    measure "$pid" "$xvfb_pid"
    local live=("${usage[@]}")
    [[ -z "$perf_pid" ]] || wait "$perf_pid" || true
    stop "$feeder_pid"

    # The meters fall and the held peaks fade out before silence is measured.
    sleep "$settle"
    measure "$pid" "$xvfb_pid"
    stop "$pid"
    result=("${live[0]}" "${usage[0]}" "${live[1]}" "${usage[1]}")
}

# record SUBJECT: appends the last result to the subject's lines in the results file.
record() {
    echo "$count $1 signal ${result[0]} ${result[2]}" >> "$tmp/results"
    echo "$count $1 silence ${result[1]} ${result[3]}" >> "$tmp/results"
}

# time_starts APP FILE: how long each of $starts starts takes until the app's
# window is mapped at its full size and its JACK ports exist, in seconds, into FILE.
time_starts() {
    local k t0 t1 pid window width
    for ((k = 1; k <= starts; k++)); do
        t0=$(date +%s.%N)
        "$1" > "$tmp/start.out" 2>&1 &
        pid=$!
        pids+=($pid)
        # The window is mapped small first and takes its size once its content exists.
        while :; do
            kill -0 "$pid" 2> /dev/null || fail "the app exited at start"
            window=$(xdotool search --onlyvisible --name "^Audio Corvane\$" 2> /dev/null | head -n 1) || continue
            # The small window is replaced while this looks at it.
            width=$(xdotool getwindowgeometry --shell "$window" 2> /dev/null | sed -n 's/^WIDTH=//p') || continue
            ((${width:-0} >= 800)) && break
        done
        until jack_lsp 2> /dev/null | grep -q "^AudioCorvane:"; do
            kill -0 "$pid" 2> /dev/null || fail "the app exited at start"
        done
        t1=$(date +%s.%N)
        awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", b - a }' >> "$2"
        stop "$pid"
    done
}

# summary FIELD: the median and spread of a column of numbers on standard input.
summary() {
    sort -n | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: > "$tmp/results"

for count in $inputs; do
    config="$here/jack_mixer/inputs-$count.xml"
    [[ -f "$config" ]] || fail "no saved jack_mixer configuration for $count inputs ($config)"
    cp "$config" "$tmp/jack_mixer.xml"
    ports=()
    for ((k = 1; k <= count; k++)); do ports+=(x); done

    start_display
    start_jack "$count"

    for ((round = 1; round <= rounds; round++)); do
        shot_suffix=""
        rm -f "$HOME/.config/Audio Corvane/config.xml"
        run_subject "Audio Corvane" AudioCorvane "$count" 0 "$app"
        record app
        if [[ -n "$baseline" ]]; then
            shot_suffix="-baseline"
            rm -f "$HOME/.config/Audio Corvane/config.xml"
            run_subject "Audio Corvane" AudioCorvane "$count" 0 "$baseline"
            record baseline
            shot_suffix=""
        fi
        run_subject jack_mixer jack_mixer "$count" 0 jack_mixer -c "$tmp/jack_mixer.xml"
        record jack_mixer
        run_subject "dpm meterbridge" meterbridge "$count" 0 meterbridge -t dpm -n meterbridge "${ports[@]}"
        record meterbridge
        start_window_manager
        shot_suffix="-minimised"
        run_subject "Audio Corvane" AudioCorvane "$count" 1 "$app"
        record app-minimised
        stop "$wm_pid"
    done

    if [[ $count == "$(echo $inputs | awk '{ print $1 }')" ]]; then
        # Alternating, as the meters are.
        : > "$tmp/starts"
        : > "$tmp/baseline-starts"
        starts_each=$starts
        starts=1
        for ((s = 1; s <= starts_each; s++)); do
            time_starts "$app" "$tmp/starts"
            [[ -z "$baseline" ]] || time_starts "$baseline" "$tmp/baseline-starts"
        done
        starts=$starts_each
    fi

    stop "$jack_pid"
    stop "$xvfb_pid"
done

echo "$rounds rounds of ${seconds} s each; medians (lowest-highest) in percent of one core."
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores."
printf "%-7s %-14s %-8s %-20s %-20s %-20s %s\n" inputs subject state "program CPU %" "X server CPU %" "total %" "total / meterbridge"
for count in $inputs; do
    for state in signal silence; do
        anchor=$(awk -v n="$count" -v s="$state" '$1 == n && $2 == "meterbridge" && $3 == s { print $4 + $5 }' "$tmp/results" | median)
        for subject in app app-minimised baseline meterbridge jack_mixer; do
            rows=$(awk -v n="$count" -v w="$subject" -v s="$state" '$1 == n && $2 == w && $3 == s' "$tmp/results")
            [[ -n "$rows" ]] || continue
            own=$(awk '{ print $4 }' <<< "$rows" | summary)
            x=$(awk '{ print $5 }' <<< "$rows" | summary)
            total=$(awk '{ print $4 + $5 }' <<< "$rows" | summary)
            ratio=$(awk '{ print $4 + $5 }' <<< "$rows" | median | awk -v a="$anchor" '{ if (a > 0) printf "%.2f", $1 / a; else printf "-" }')
            printf "%-7s %-14s %-8s %-20s %-20s %-20s %s\n" "$count" "$subject" "$state" "$own" "$x" "$total" "$ratio"
        done
    done
done
if [[ -s "$tmp/starts" ]]; then
    echo "Start-up to a full-size window with the device open, $starts starts: $(summary < "$tmp/starts") s"
fi
if [[ -s "$tmp/baseline-starts" ]]; then
    echo "The same for the baseline: $(summary < "$tmp/baseline-starts") s"
fi

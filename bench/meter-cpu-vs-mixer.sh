#!/usr/bin/env bash
# Compares the app's CPU use with jack_mixer's and meterbridge's, all metering the
# same number of inputs on the same private Xvfb display and JACK dummy server,
# each input fed with a moving signal by our own JACK client. For every input
# count it measures the app in its 800 x 600 window, then jack_mixer (with the
# saved configuration of that many mono inputs beside this script), then
# meterbridge (digital peak meters); from 64 inputs on also the app in a larger
# window (1280 x 760) once with strips and once with its meter bridge forced, so
# that both views are compared over the same inputs and area. Each is measured
# over the same number of seconds from /proc/<pid>/stat, with signal and then in
# silence, together with the display server's use, and printed with the ratio to
# jack_mixer's.
#
#   bench/meter-cpu-vs-mixer.sh [BUILD_DIR]
#
# CORVANE_BENCH_SECONDS (default 10) is the length of each measurement,
# CORVANE_BENCH_INPUTS (default "8 32 64") the input counts and CORVANE_BENCH_ROUNDS
# (default 1) how many times the subjects take turns. The machine should be
# otherwise idle; on a shared one, run it under the build lock. With
# CORVANE_BENCH_SHOTS set to a folder, a screenshot of each subject goes there;
# with CORVANE_BENCH_PERF set to a path prefix, the app's run with signal is also
# profiled into PREFIX-INPUTS.data (perf record).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
app="$build/app/AudioCorvane"
feeder="$build/tests/e2e/corvane_jack_feeder"
seconds=${CORVANE_BENCH_SECONDS:-10}
inputs=${CORVANE_BENCH_INPUTS:-8 32 64}
rounds=${CORVANE_BENCH_ROUNDS:-1}
settle=3

for tool in "$app" "$feeder"; do
    [[ -x "$tool" ]] || { echo "missing $tool: build the app and corvane_jack_feeder first" >&2; exit 2; }
done
for tool in jack_mixer meterbridge; do
    command -v $tool > /dev/null || { echo "$tool is not installed: run scripts/setup.sh" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvane-cpu-bench-XXXXXX")
export HOME="$tmp/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME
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

# run_subject TITLE CLIENT INPUTS COMMAND...: starts the subject, measures it with
# signal and in silence, and stops it. Sets result to its use with signal and in
# silence, then the display server's in both.
run_subject() {
    local title=$1 client=$2 count=$3
    shift 3
    "$@" > "$tmp/$client.out" 2>&1 &
    local pid=$!
    pids+=($pid)

    for _ in $(seq 200); do
        jack_lsp 2> /dev/null | grep -q "^$client:" && break
        kill -0 "$pid" 2> /dev/null || fail "$client exited at start"
        sleep 0.1
    done
    timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" > /dev/null \
        || fail "no window of $client appeared"

    "$feeder" --moving --client "$client" --channels "$count" > "$tmp/feeder.out" 2>&1 &
    local feeder_pid=$!
    pids+=($feeder_pid)
    sleep "$settle"
    kill -0 "$feeder_pid" 2> /dev/null || fail "the feeder could not reach $count inputs of $client"
    if [[ -n "${CORVANE_BENCH_SHOTS:-}" ]]; then
        import -window root "$CORVANE_BENCH_SHOTS/$client$shot_suffix-$count.png" 2> /dev/null || true
    fi
    local perf_pid=
    if [[ -n "${CORVANE_BENCH_PERF:-}" && $client == AudioCorvane ]]; then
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

# app_session WIDTH HEIGHT BRIDGE: the app's session file, for a window of that size
# with the meter bridge forced (1) or automatic (0); a width of 0 keeps 800 x 600.
app_session() {
    local session="$HOME/.config/Audio Corvane/config.xml"
    mkdir -p "$(dirname "$session")"
    if (($1 > 0)); then
        printf '<AudioCorvaneConfig version="1" windowX="0" windowY="0" windowWidth="%d" windowHeight="%d" meterBridge="%d"/>' "$1" "$2" "$3" > "$session"
    else
        printf '<AudioCorvaneConfig version="1" meterBridge="%d"/>' "$3" > "$session"
    fi
}

# measure_subject NAME ...: runs a subject (run_subject's arguments) and records its
# use with signal and in silence, and the display server's, under NAME.
measure_subject() {
    local name=$1
    shift
    run_subject "$@"
    names+=("$name")
    uses+=("${result[*]}")
}

echo "Shared machine: take the numbers as a comparison of runs taken side by side, not as absolutes."
printf "%-7s %-5s %-22s %-8s %8s %8s %9s\n" inputs round subject state "CPU %" "Xvfb %" "/ mixer"

for count in $inputs; do
    config="$here/jack_mixer/inputs-$count.xml"
    [[ -f "$config" ]] || fail "no saved jack_mixer configuration for $count inputs ($config)"
    cp "$config" "$tmp/jack_mixer.xml"
    ports=()
    for ((k = 1; k <= count; k++)); do ports+=(x); done

    start_display
    start_jack "$count"

    for ((round = 1; round <= rounds; round++)); do
        names=() uses=()
        shot_suffix=""
        app_session 0 0 0
        measure_subject "AudioCorvane 800x600" "Audio Corvane" AudioCorvane "$count" "$app"
        if ((count >= 64)); then
            shot_suffix="-strips"
            app_session 1280 760 0
            measure_subject "AudioCorvane strips" "Audio Corvane" AudioCorvane "$count" "$app"
            shot_suffix="-bridge"
            app_session 1280 760 1
            measure_subject "AudioCorvane bridge" "Audio Corvane" AudioCorvane "$count" "$app"
        fi
        shot_suffix=""
        measure_subject jack_mixer jack_mixer jack_mixer "$count" jack_mixer -c "$tmp/jack_mixer.xml"
        measure_subject meterbridge "dpm meterbridge" meterbridge "$count" meterbridge -t dpm -n meterbridge "${ports[@]}"

        read -r -a mixer <<< "${uses[$((${#uses[@]} - 2))]}"
        for i in "${!names[@]}"; do
            read -r -a use <<< "${uses[$i]}"
            for state in 0 1; do
                awk -v n="$count" -v r="$round" -v name="${names[$i]}" -v s="$state" -v a="${use[$state]}" \
                    -v x="${use[$state + 2]}" -v m="${mixer[$state]}" 'BEGIN {
                    printf "%-7s %-5s %-22s %-8s %8.1f %8.1f %9s\n", n, r, name, s == 0 ? "signal" : "silence", a, x,
                           (m > 0 ? sprintf ("%.2f", a / m) : "-") }'
            done
        done
    done

    stop "$jack_pid"
    stop "$xvfb_pid"
done

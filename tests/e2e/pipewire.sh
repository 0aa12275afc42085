#!/usr/bin/env bash
# Shared steps for end-to-end tests on PipeWire, sourced after harness.sh: a private
# session bus, PipeWire and WirePlumber in the test's temporary folder, with a
# "Test Card" made of an ALSA-null-backed source and sink (8 channels each).
# Nothing reaches the user's own PipeWire, bus or ALSA set-up.

# A test that cannot start PipeWire at all is skipped, not failed.
e2e_pipewire_skip() {
    echo "SKIP: $*"
    exit 77
}

e2e_pipewire_jack_dir() {
    local library
    library=$(find /usr/lib -path '*/pipewire-0.3/jack/libjack.so.0' -print -quit 2> /dev/null || true)
    [[ -n "$library" ]] && dirname "$library"
}

# e2e_start_pipewire [WRITER [PORT]]: WRITER prints the drop-in that makes the test's
# devices (by default e2e_write_test_card); the test goes on once PORT is listed.
e2e_start_pipewire() {
    local writer=${1:-e2e_write_test_card} ready=${2:-Test Card:capture_AUX7} tool
    for tool in dbus-daemon pipewire wireplumber pw-jack; do
        command -v "$tool" > /dev/null || e2e_pipewire_skip "$tool is not installed"
    done
    E2E_PW_JACK_DIR=$(e2e_pipewire_jack_dir) || e2e_pipewire_skip "PipeWire's JACK layer is not installed"

    # Our own PipeWire is the only JACK server these tests may reach.
    unset JACK_DEFAULT_SERVER PIPEWIRE_REMOTE
    export XDG_RUNTIME_DIR="$E2E_TMP/run"
    # PipeWire's own JACK and ALSA libraries keep allocations to the end of a process;
    # in the sanitizer build those are not ours to report.
    if [[ -n "${ASAN_OPTIONS:-}" ]]; then
        export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
    fi
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    # The servers' configuration only: the app keeps its settings in the temporary HOME.
    E2E_PW_CONFIG="$E2E_TMP/pw-config"
    mkdir -p "$E2E_PW_CONFIG/pipewire/pipewire.conf.d"
    "$writer" > "$E2E_PW_CONFIG/pipewire/pipewire.conf.d/test-devices.conf"

    dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" > "$E2E_TMP/dbus.out" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_for_file "$XDG_RUNTIME_DIR/bus" || e2e_pipewire_skip "no session bus: $(head -n 3 "$E2E_TMP/dbus.out")"

    XDG_CONFIG_HOME="$E2E_PW_CONFIG" pipewire > "$E2E_TMP/pipewire.out" 2>&1 &
    E2E_PIPEWIRE_PID=$!
    E2E_PIDS+=($E2E_PIPEWIRE_PID)
    e2e_wait_for_file "$XDG_RUNTIME_DIR/pipewire-0" \
        || e2e_pipewire_skip "PipeWire did not start: $(head -n 3 "$E2E_TMP/pipewire.out")"

    XDG_CONFIG_HOME="$E2E_PW_CONFIG" wireplumber > "$E2E_TMP/wireplumber.out" 2>&1 &
    E2E_PIDS+=($!)

    # From here on PipeWire runs: anything missing is a failure.
    for _ in $(seq 100); do
        if e2e_pw_jack jack_lsp 2> /dev/null | grep -qxF "$ready"; then
            return 0
        fi
        sleep 0.1
    done
    echo "--- pipewire ---"; tail -n 20 "$E2E_TMP/pipewire.out"
    echo "--- wireplumber ---"; tail -n 20 "$E2E_TMP/wireplumber.out"
    e2e_fail "PipeWire's JACK layer never showed $ready"
}

# e2e_pw_jack COMMAND...: runs a JACK program on PipeWire's JACK layer, as pw-jack does.
e2e_pw_jack() {
    LD_LIBRARY_PATH="$E2E_PW_JACK_DIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$@"
}

# e2e_start_app_on_pipewire_jack APP: the app as pw-jack starts it, on a new display;
# the probe and jack_lsp inherit the same library path.
e2e_start_app_on_pipewire_jack() {
    e2e_start_display
    export LD_LIBRARY_PATH="$E2E_PW_JACK_DIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    e2e_start_app "$1"
}

e2e_wait_for_file() {
    for _ in $(seq 100); do
        [[ -e "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# e2e_null_node source|sink DESCRIPTION CHANNELS: an ALSA-null-backed node as a card's.
e2e_null_node() {
    local class positions k
    class=$([[ $1 == source ]] && echo "Audio/Source" || echo "Audio/Sink")
    positions=$(for ((k = 0; k < $3; k++)); do echo "AUX$k"; done | paste -sd, -)
    cat << EOC
    { factory = adapter
      args = {
          factory.name = api.alsa.pcm.$1
          node.name = "$(tr ' A-Z' '_a-z' <<< "$2")_$1"
          node.description = "$2"
          media.class = "$class"
          api.alsa.path = "null"
          audio.channels = $3
          audio.position = "$positions"
          object.linger = true
      }
    }
EOC
}

# One card, "Test Card": source and sink share the description, 8 channels each.
e2e_write_test_card() {
    echo "context.objects = ["
    e2e_null_node source "Test Card" 8
    e2e_null_node sink "Test Card" 8
    echo "]"
}

# e2e_app_connections: "our_port peer_port" for every connection of the app's ports.
e2e_app_connections() {
    e2e_pw_jack jack_lsp -c 2> /dev/null | awk '
        /^[^ \t]/ { port = $0; next }
        { sub (/^[ \t]+/, ""); if (port ~ /^AudioCorvane:/) print port " " $0 }'
}

# e2e_expect_within_full_scale PROBE_OUTPUT PORT: never above full scale, never non-finite.
e2e_expect_within_full_scale() {
    local line
    line=$(awk -v port="$2" '$1 == "rms" && $2 == port' <<< "$1")
    [[ -n "$line" ]] || e2e_fail "no measurement for $2"
    awk '{ exit !($7 <= 1.0 && $9 == 0 && $3 > 0.9) }' <<< "$line" \
        || e2e_fail "$2 must be limited to full scale and finite, yet loud: $line"
}

# e2e_use_pipewire_alsa: PipeWire's ALSA plug-in for this test only. The package is
# never installed (it would point every user's default ALSA device at PipeWire):
# scripts/setup.sh downloads it, and the test unpacks it and loads it from the
# temporary HOME's ~/.asoundrc.
e2e_use_pipewire_alsa() {
    local repo deb root plugins
    repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    deb=$(ls "$repo"/.cache/debs/pipewire-alsa_*.deb 2> /dev/null | tail -n 1 || true)
    [[ -n "$deb" ]] || e2e_fail "pipewire-alsa was not downloaded: run scripts/setup.sh"
    root="$E2E_TMP/pipewire-alsa"
    dpkg -x "$deb" "$root"
    plugins=$(dirname "$(find "$root" -name libasound_module_pcm_pipewire.so -print -quit)")
    cat > "$HOME/.asoundrc" << EOC
pcm_type.pipewire { lib "$plugins/libasound_module_pcm_pipewire.so" }
ctl_type.pipewire { lib "$plugins/libasound_module_ctl_pipewire.so" }
<$root/usr/share/alsa/alsa.conf.d/50-pipewire.conf>
EOC
}

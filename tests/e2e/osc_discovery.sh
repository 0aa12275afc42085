#!/usr/bin/env bash
# Discovery: the OSC port is advertised over DNS-SD as "_osc._udp" on the port
# actually bound (also when the first is taken, under Avahi's alternative name),
# said "Not advertised (no DNS-SD service)" with no daemon, and gone once withdrawn
# or quit; the same for the app itself. A server on every interface is found on the
# namespace's network too; one for "This computer only" is found on loopback and
# never on the network. Everything runs in a network namespace of its own, with a
# system bus and an Avahi daemon of its own: nothing is ever announced on the
# machine's network. The namespace's "network" is v0, one end of a veth pair whose
# other end stays in the namespace too, with a link-local address.

if [[ -z ${CORVANE_DISCOVERY_OUTER_NET:-} ]]; then
    if ! unshare --net --mount true 2>/dev/null; then
        echo "SKIP: no network namespaces here (needs root)"
        exit 77
    fi
    exec unshare --net --mount -- env CORVANE_DISCOVERY_OUTER_NET="$(readlink /proc/self/ns/net)" "$0" "$@"
fi

# Never a daemon on the machine's own network: make sure this is a namespace of
# its own, with nothing but loopback.
if [[ $(readlink /proc/self/ns/net) == "$CORVANE_DISCOVERY_OUTER_NET" ]] || [[ $(ip -o link | wc -l) -ne 1 ]]; then
    echo "FAIL: not in a network namespace of its own" >&2
    exit 1
fi

source "$(dirname "$0")/harness.sh"
ADVERTISER=$3

# Loopback and the namespace's own network; Avahi needs both multicast-capable.
ip link set lo up
ip link set lo multicast on
ip link add v0 type veth peer name v1 || e2e_fail "no veth pair here"
ip link set v0 multicast on
ip link set v0 up
ip link set v1 up
ip addr add 169.254.77.1/16 dev v0
mkdir -p /run/dbus /run/avahi-daemon
mount -t tmpfs tmpfs /run/dbus
mount -t tmpfs tmpfs /run/avahi-daemon

# advertiser NAME PORT [--loopback]: starts an advertiser; its PID goes to NAME_pid.
advertiser() {
    "$ADVERTISER" "${@:2}" > "$E2E_TMP/$1.out" 2>&1 &
    E2E_PIDS+=($!)
    printf -v "${1}_pid" '%s' "$!"
}

# quit NAME: ends an advertiser as a quit would, and expects a clean exit.
quit() {
    local pid="${1}_pid"
    kill -TERM "${!pid}"
    wait "${!pid}" || e2e_fail "$1 did not quit cleanly"
}

# wait_for_line NAME LINE SECONDS
wait_for_line() {
    local deadline=$((SECONDS + $3))
    while ((SECONDS < deadline)); do
        grep -qxF -- "$2" "$E2E_TMP/$1.out" 2> /dev/null && return 0
        sleep 0.1
    done
    cat "$E2E_TMP/$1.out"
    e2e_fail "$1 never said: $2"
}

# browse [INTERFACE]: name and port of each resolved "_osc._udp" service seen on that
# interface (any by default), sorted; the parsable output escapes names ("\032" is a space).
browse() {
    avahi-browse -rtp "${SERVICE_TYPE:-_osc._udp}" 2>/dev/null \
        | awk -F';' -v interface="${1:-}" '$1 == "=" && $3 == "IPv4" && (interface == "" || $2 == interface) { print $4 ";" $9 }' \
        | perl -pe 's/\\(\d{3})/chr($1)/ge; s/\\(.)/$1/g' | LC_ALL=C sort -u || true
}

# expect_services WANT [INTERFACE]: waits until browsing shows exactly WANT (lines
# "name;port").
expect_services() {
    local got
    for _ in $(seq 40); do
        got=$(browse "${2:-}")
        [[ "$got" == "$1" ]] && return 0
        sleep 0.25
    done
    e2e_fail "browsing${2:+ on $2} found [$got], expected [$1]"
}

# expect_only_on_loopback WANT: WANT is found on loopback, and the network, browsed
# once the service is established everywhere it was published, does not show it.
expect_only_on_loopback() {
    expect_services "$1" lo
    local got
    got=$(browse v0)
    [[ -z "$got" ]] || e2e_fail "a server of this computer only is found on the network: [$got]"
}

name="Audio Corvane on $(hostname)"

# No bus, no daemon: the port works and the status says so.
advertiser lonely 9000
wait_for_line lonely "bound 9000" 10
wait_for_line lonely "status: Not advertised (no DNS-SD service)" 10
quit lonely

# A system bus and an Avahi daemon of this namespace only.
dbus-daemon --system --nofork --nopidfile > "$E2E_TMP/dbus.out" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 50); do
    [[ -S /run/dbus/system_bus_socket ]] && break
    sleep 0.1
done
[[ -S /run/dbus/system_bus_socket ]] || e2e_fail "the system bus did not start"

cat > "$E2E_TMP/avahi-daemon.conf" << 'CONF'
[server]
allow-interfaces=lo,v0
use-ipv4=yes
use-ipv6=no
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
avahi-daemon -f "$E2E_TMP/avahi-daemon.conf" --no-drop-root --no-chroot -D 2> "$E2E_TMP/avahi.out" \
    || e2e_fail "avahi-daemon did not start: $(cat "$E2E_TMP/avahi.out")"
for _ in $(seq 50); do
    [[ -s /run/avahi-daemon/pid ]] && break
    sleep 0.1
done
[[ -s /run/avahi-daemon/pid ]] || e2e_fail "avahi-daemon wrote no PID"
E2E_PIDS+=($(cat /run/avahi-daemon/pid))

# The first takes port 9000; the second finds it taken, binds 9001 and, its name
# taken too, is advertised under Avahi's alternative name.
advertiser first 9000
wait_for_line first "bound 9000" 10
wait_for_line first "status: Advertised as $name" 20
advertiser second 9000
wait_for_line second "bound 9001" 10
wait_for_line second "status: Advertised as $name #2" 20
expect_services "$(printf '%s;9000\n%s #2;9001\n' "$name" "$name" | LC_ALL=C sort)"
expect_services "$(printf '%s;9000\n%s #2;9001\n' "$name" "$name" | LC_ALL=C sort)" v0

# Withdrawn on request (OSC switched off), and at quit.
kill -USR1 "$second_pid"
expect_services "$name;9000"
wait_for_line second "status: " 10
quit first
expect_services ""
quit second

# "This computer only": bound to loopback and announced there alone.
advertiser local 9100 --loopback
wait_for_line local "bound 9100" 10
wait_for_line local "status: Advertised as $name" 20
expect_only_on_loopback "$name;9100"
quit local

# The app itself, with 9000 taken: found on the port it bound, gone when OSC is
# switched off, back when on, gone after quit.
oscdump 9000 > /dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
e2e_switch_osc_on 9001
expect_services "$name;9001"
expect_services "$name;9001" v0
e2e_click 66 532   # "Enable OSC" off
expect_services ""
e2e_click 66 532   # and on again
expect_services "$name;9001"
e2e_quit_app
expect_services ""

# The app set to "This computer only": found on loopback alone.
mkdir -p "$HOME/.config/Audio Corvane"
printf '<AudioCorvaneConfig version="1" oscEnabled="1" oscListenPort="9200" oscLoopbackOnly="1"/>' \
    > "$HOME/.config/Audio Corvane/config.xml"
e2e_start_app "$E2E_APP"
expect_only_on_loopback "$name;9200"
e2e_quit_app
expect_services ""

# The web remote: advertised as a web page with its path while it listens on every
# interface, and not at all while it serves this computer only.
printf '<AudioCorvaneConfig version="1" webRemoteEnabled="1" webRemotePort="9080" webRemotePin="123456"/>' \
    > "$HOME/.config/Audio Corvane/config.xml"
e2e_start_app "$E2E_APP"
SERVICE_TYPE=_http._tcp expect_services "$name;9080" v0
advertises_path() { avahi-browse -rtp _http._tcp 2> /dev/null | grep '^=' | grep -q '"path=/"'; }
e2e_wait_until 10 "path=/ in the web remote's record" advertises_path || e2e_fail "the web remote is advertised without path=/"
e2e_quit_app
SERVICE_TYPE=_http._tcp expect_services ""

printf '<AudioCorvaneConfig version="1" oscLoopbackOnly="1" webRemoteEnabled="1" webRemotePort="9080" webRemotePin="123456"/>' \
    > "$HOME/.config/Audio Corvane/config.xml"
e2e_start_app "$E2E_APP"
e2e_wait_until 20 "the web remote on 127.0.0.1:9080" curl -sfo /dev/null http://127.0.0.1:9080/ || e2e_fail "the web remote did not start"
SERVICE_TYPE=_http._tcp expect_services ""
e2e_quit_app

echo "osc_discovery: passed"

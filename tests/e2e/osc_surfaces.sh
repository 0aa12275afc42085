#!/usr/bin/env bash
# Remote surfaces: a client on osc.js (numbers as floats) drives the monitor, gets
# answers on its own port, a subscriber sees the changes of another client and of
# the window, a meter subscriber gets eight levels about 20 times a second, an
# unrenewed subscription stops, and no other port of the app reaches the parser.

source "$(dirname "$0")/harness.sh"

OSCJS="$(dirname "$0")/oscjs"
[[ -d "$OSCJS/node_modules/osc" ]] || e2e_fail "osc.js is not installed (scripts/setup.sh runs npm ci in tests/e2e/oscjs)"

client() {
    node "$OSCJS/client.js" 9000 "$@"
}

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
e2e_enable_osc

# Numbers as floats; the answers come back from the port the client sent to.
out=$(client 400 /channel/select 3)
echo "$out"
grep -q "^[0-9]* 9000 /status/selected-channel 3$" <<< "$out" || e2e_fail "no answer from 9000 to the client's own port"
out=$(client 400 /output/pair 1)
grep -q " 9000 /status/selected-output-pair 1$" <<< "$out" || e2e_fail "the pair was not answered: $out"

probe_output=$(e2e_probe --settle-ms 400 --measure-ms 600)
rms=$(e2e_rms_of "$probe_output" out_3)
awk -v r="$rms" 'BEGIN { exit !(r > 0.34 && r < 0.37) }' || { echo "$probe_output"; e2e_fail "out_3 should carry input 3 (rms $rms)"; }
e2e_expect_silent "$probe_output" out_1

# A subscriber sees a change by another client and a click in the window.
client 2500 /subscribe > "$E2E_TMP/subscriber.txt" &
sub=$!
sleep 0.5
client 300 /output/gain/db -6 > /dev/null
e2e_click_strip 2
wait $sub
cat "$E2E_TMP/subscriber.txt"
grep -q "/subscribed 10" "$E2E_TMP/subscriber.txt" || e2e_fail "no /subscribed"
grep -q "/status/gain -6.000" "$E2E_TMP/subscriber.txt" || e2e_fail "the subscriber missed another client's gain"
grep -q "/status/selected-channel 2" "$E2E_TMP/subscriber.txt" || e2e_fail "the subscriber missed the strip click"
[[ $(grep -c "/status/gain" "$E2E_TMP/subscriber.txt") == 1 ]] || e2e_fail "the subscriber got the gain more than once"

# A phone surface subscribes and then taps an input: it hears the selection once,
# though it is the sender, a subscriber and (here) not the target.
client 1500 /subscribe -- /channel/select 4 > "$E2E_TMP/tapper.txt"
cat "$E2E_TMP/tapper.txt"
[[ $(grep -c "/status/selected-channel 4$" "$E2E_TMP/tapper.txt") == 1 ]] || e2e_fail "the subscribed sender did not hear its selection exactly once"
client 1000 /channel/select 4 -- /channel/select/next -- /channel/select/previous > "$E2E_TMP/steps.txt"
[[ $(grep -c "/status/selected-channel" "$E2E_TMP/steps.txt") == 3 ]] || { cat "$E2E_TMP/steps.txt"; e2e_fail "three requests, not three answers"; }

# Meters: eight inputs about 20 times a second, where the strips show a 0.5 sine
# (about 0.85 of the scale: the shown level falls back between blocks);
# not renewed, the stream ends after 10 s.
"$E2E_PROBE" --client AudioCorvane --channels 8 --feed-only --steady --settle-ms 0 --measure-ms 13000 &
probe=$!
client 12500 /meters/subscribe > "$E2E_TMP/meters.txt"
wait $probe
frames=$(awk '$3 == "/meters/input" && $1 >= 1000 && $1 < 3000' "$E2E_TMP/meters.txt" | wc -l)
echo "frames in 2 s: $frames"
(( frames >= 34 && frames <= 44 )) || e2e_fail "expected about 40 meter frames in 2 s, got $frames"
awk '$3 == "/meters/input" && $1 >= 1000 && $1 < 9000 { if (NF != 11) bad = 1; for (i = 4; i <= 11; ++i) if ($i < 0.80 || $i > 0.92) bad = 1 } END { exit bad }' "$E2E_TMP/meters.txt" \
    || { head -5 "$E2E_TMP/meters.txt"; e2e_fail "the meter frames should hold 8 levels near 0.85 (a 0.5 sine)"; }
grep -q " /meters/output " "$E2E_TMP/meters.txt" || e2e_fail "no output meter frames"
last=$(awk '$3 == "/meters/input" { t = $1 } END { print t }' "$E2E_TMP/meters.txt")
echo "last frame at $last ms"
(( last >= 9500 && last <= 10600 )) || e2e_fail "an unrenewed meter subscription should end at 10 s (last frame at $last ms)"

# No other port of the app reaches the parser: a select sent to each changes nothing.
app_ports=$(ss -uanp | awk -v pid="pid=$E2E_APP_PID," 'index($0, pid) { n = split($4, a, ":"); print a[n] }' | sort -u)
echo "app UDP ports: $app_ports"
# An empty list would pass below with nothing sent: ss must see the app's own port.
grep -qx 9000 <<< "$app_ports" || e2e_fail "ss lists no UDP port 9000 for the app ($app_ports)"
# The feedback sender's socket (OSCDatagramSender) is the other port a datagram can reach.
grep -qvx 9000 <<< "$app_ports" || e2e_fail "ss lists no UDP port of the app besides 9000 ($app_ports)"
for p in $app_ports; do
    [[ $p == 9000 ]] || oscsend 127.0.0.1 "$p" /channel/select i 7
done
sleep 0.3
out=$(client 1000 /status/selected-channel)
grep -q "/status/selected-channel 4$" <<< "$out" || e2e_fail "a datagram to another port changed the selection: $out"

e2e_quit_app
echo "PASS: osc.js surfaces, answers, subscriptions, meters and no second port"

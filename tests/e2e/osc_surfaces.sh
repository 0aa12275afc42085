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
client 6000 /subscribe > "$E2E_TMP/subscriber.txt" &
sub=$!
e2e_wait_until 20 "/subscribed" grep -qF "/subscribed 10" "$E2E_TMP/subscriber.txt" || e2e_fail "no /subscribed"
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
# not renewed, the stream ends after 10 s. Judged by the frames' own spacing and
# span, so that a slow start or a late frame under load cannot fail it.
"$E2E_PROBE" --client AudioCorvane --channels 8 --feed-only --steady --settle-ms 0 --measure-ms 16000 &
probe=$!
client 15000 /meters/subscribe > "$E2E_TMP/meters.txt"
wait $probe
awk '$3 == "/meters/input"' "$E2E_TMP/meters.txt" > "$E2E_TMP/inputs.txt"
median=$(awk 'NR > 1 { print $1 - prev } { prev = $1 }' "$E2E_TMP/inputs.txt" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] + 0 }')
echo "$(wc -l < "$E2E_TMP/inputs.txt") frames, median spacing $median ms"
(( median >= 40 && median <= 60 )) || e2e_fail "expected a meter frame about every 50 ms, the median spacing is $median ms"
# Once the feed is heard every later frame holds it; and it is heard for most of the stream.
awk '{ good = NF == 11; for (i = 4; i <= 11; ++i) if ($i < 0.80 || $i > 0.92) good = 0 }
     NF != 11 || (heard && ! good) { bad = 1 } good { heard = 1; ++n } END { exit bad || n < 100 }' "$E2E_TMP/inputs.txt" \
    || { head -5 "$E2E_TMP/inputs.txt"; e2e_fail "the meter frames should hold 8 levels near 0.85 (a 0.5 sine) from when the feed is heard"; }
grep -q " /meters/output " "$E2E_TMP/meters.txt" || e2e_fail "no output meter frames"
first=$(awk 'NR == 1 { print $1 }' "$E2E_TMP/inputs.txt")
last=$(awk '{ t = $1 } END { print t }' "$E2E_TMP/inputs.txt")
echo "frames from $first to $last ms"
# The subscription starts after the client does: a slow run can only end it later.
(( last >= 9500 )) || e2e_fail "a meter subscription should last 10 s (last frame at $last ms)"
(( last - first <= 11000 && last <= 13000 )) || e2e_fail "an unrenewed meter subscription should end at 10 s (frames from $first to $last ms)"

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
# Nothing should happen: a moment for a wrongly parsed datagram to take effect.
sleep 0.3 # nothing may change the selection within this moment
out=$(client 1000 /status/selected-channel)
grep -q "/status/selected-channel 4$" <<< "$out" || e2e_fail "a datagram to another port changed the selection: $out"

e2e_quit_app
echo "PASS: osc.js surfaces, answers, subscriptions, meters and no second port"

#!/usr/bin/env bash
# The monitor section against the running app: a linked pair 3-4 plays 3 left and
# 4 right, swap reverses them, mono puts both on both; speakers B on outputs 5-6
# with a -6 dB trim plays there at half amplitude while 1-2 fall silent; a stored
# reference gain is recalled; and all of it is back after a restart.

source "$(dirname "$0")/harness.sh"

OSCJS="$(dirname "$0")/oscjs"
[[ -d "$OSCJS/node_modules/osc" ]] || e2e_fail "osc.js is not installed (scripts/setup.sh runs npm ci in tests/e2e/oscjs)"

send() {
    oscsend localhost 9000 "$@"
}

# measure: the probe's lines for all eight outputs.
measure() {
    e2e_probe --settle-ms 300 --measure-ms 3000
}

# expect_input PROBE_OUTPUT PORT INPUT RMS: PORT hears input INPUT alone at RMS (within 3 %).
expect_input() {
    local line rms heard
    line=$(awk -v port="$2" '$1 == "rms" && $2 == port' <<< "$1")
    [[ -n "$line" ]] || e2e_fail "no measurement for $2"
    rms=$(awk '{ print $3 }' <<< "$line")
    heard=$(awk '{ print $11 }' <<< "$line")
    [[ "$heard" == "$3" ]] || { echo "$1"; e2e_fail "$2 should hear input $3 alone, hears $heard (rms $rms)"; }
    awk -v r="$rms" -v want="$4" 'BEGIN { exit !(r > 0.97 * want && r < 1.03 * want) }' \
        || { echo "$1"; e2e_fail "$2 should carry input $3 at rms $4 (rms $rms)"; }
}

# expect_silent_but PROBE_OUTPUT PORT...: every output but those named is silent.
expect_silent_but() {
    local output=$1 ch
    shift
    for ch in $(seq 8); do
        [[ " $* " == *" out_$ch "* ]] || e2e_expect_silent "$output" "out_$ch"
    done
}

full=0.3536   # the probe's 0.5 sine
half=0.1768   # the same at -6 dB
quarter=0.0884

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
e2e_enable_osc

# Link 3-4 and select 3: input 3 left, input 4 right.
send /channel/3/link i 1
e2e_wait_for_reply "/channel/3/link i 1"
send /channel/select i 3
e2e_wait_for_reply "/status/selected-channel i 3"
out=$(measure)
echo "$out"
expect_input "$out" out_1 3 $full
expect_input "$out" out_2 4 $full
expect_silent_but "$out" out_1 out_2

# Swap reverses them.
send /output/swap i 1
e2e_wait_for_reply "/status/swap i 1"
out=$(measure)
expect_input "$out" out_1 4 $full
expect_input "$out" out_2 3 $full

# Mono puts both on both at half each: the two sides are the same, and two sines
# of 0.25 make an rms of 0.25, which neither input alone at any gain here gives.
send /output/mono i 1
e2e_wait_for_reply "/status/mono i 1"
out=$(measure)
sides=$(awk '$1 == "rms" && ($2 == "out_1" || $2 == "out_2") { print $3, $7 }' <<< "$out")
awk 'NR == 1 { r = $1; p = $2 } NR == 2 { exit !($1 == r && $2 == p && r > 0.24 && r < 0.26) }' <<< "$sides" \
    || { echo "$out"; e2e_fail "outputs 1 and 2 should both carry inputs 3 and 4 at half each"; }
send /output/mono i 0
e2e_wait_for_reply "/status/mono i 0"

# Speakers B on pair 2 (outputs 5-6) with a -6 dB trim, switched to by a surface on
# osc.js, whose numbers are floats: one change, one message to the target.
send /output/speakers/b/pair i 2
e2e_wait_for_reply "/status/speakers/b/pair i 2"
send /output/speakers/b/trim f -6
e2e_wait_for_reply "/status/speakers/b/trim f -6"
answers=$(node "$OSCJS/client.js" 9000 600 /output/speakers 1)
echo "$answers"
[[ $(grep -c " 9000 /status/speakers 1$" <<< "$answers") == 1 ]] || e2e_fail "the osc.js client was not answered once: $answers"
e2e_wait_for_reply "/status/speakers i 1"
out=$(measure)
echo "$out"
expect_input "$out" out_5 4 $half
expect_input "$out" out_6 3 $half
expect_silent_but "$out" out_5 out_6
[[ $(e2e_replies "/status/speakers i 1") == 1 ]] || { cat "$E2E_TMP/feedback.txt"; e2e_fail "the speaker switch reached the target more than once"; }

# A reference stored at -6 dB is recalled after the gain moved away.
send /output/gain/db f -6
e2e_wait_for_reply "/status/gain f -6"
send /output/gain/reference/set
e2e_wait_for_reply "/status/gain/reference f -6"
send /output/gain/db f 0
e2e_wait_for_reply "/status/gain f 0"
send /output/gain/reference
e2e_wait_for_reply "/status/gain f -6" 2
out=$(measure)
expect_input "$out" out_5 4 $quarter
expect_input "$out" out_6 3 $quarter

# All of it is kept for the next session; the selection is not, so 4 selects its pair.
e2e_quit_app
e2e_start_app "$E2E_APP"
send /channel/select i 4
e2e_wait_for_reply "/status/selected-channel i 3" 2
for query in /status/links /status/swap /status/mono /status/speakers /status/speakers/b/pair /status/speakers/b/trim /status/gain/reference /status/gain; do
    send "$query"
done
e2e_wait_for_reply "/status/links i 3"
for answer in "/status/swap i 1" "/status/speakers i 1" "/status/speakers/b/pair i 2"; do
    e2e_wait_for_reply "$answer" 2
done
e2e_wait_for_reply "/status/mono i 0" 2
e2e_wait_for_reply "/status/speakers/b/trim f -6" 2
e2e_wait_for_reply "/status/gain/reference f -6" 2
e2e_wait_for_reply "/status/gain f -6" 3
out=$(measure)
echo "$out"
expect_input "$out" out_5 4 $quarter
expect_input "$out" out_6 3 $quarter
expect_silent_but "$out" out_5 out_6

echo "PASS: links, swap, mono, speakers B with its trim and the reference, kept over a restart"

#!/usr/bin/env bash
# Dim, mute and the clip indicators against the running app: dim is -20 dB on the
# JACK outputs, mute is silence, both give back the level before; a full-scale
# input latches only its own indicator, is reported over OSC and is reset.
# With E2E_SHOTS set to a folder, screenshots of the latched strip and the lit
# buttons are left there.

source "$(dirname "$0")/harness.sh"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
e2e_enable_osc
e2e_click 764 24   # the header's right panel button: the Output tab with Dim and Mute

send() {
    oscsend localhost 9000 "$@"
}

# expect_reply TEXT [COUNT]: waits for the COUNTth reply holding TEXT.
expect_reply() {
    e2e_wait_for_reply "$@"
}

count_replies() {
    grep -cF -- "$1" "$E2E_TMP/feedback.txt" || true
}

rms_out_1() {
    local output
    output=$(e2e_probe --settle-ms 400 --measure-ms 600)
    e2e_rms_of "$output" out_1
}

shot() {
    [[ -n "${E2E_SHOTS:-}" ]] || return 0
    mkdir -p "$E2E_SHOTS"
    sleep 0.4 # a picture only, not checked: a moment for the repaint
    import -window root "$E2E_SHOTS/$1.png"
}

# Input 3 on outputs 1 and 2.
send /channel/select i 3
expect_reply "/status/selected-channel i 3"
before=$(rms_out_1)
awk -v r="$before" 'BEGIN { exit !(r > 0.34 && r < 0.37) }' || e2e_fail "input 3 should be heard at rms 0.354 (rms $before)"

# Dim by the key, with no component focused: reported like any other change.
xdotool key --window "$(e2e_window)" ctrl+d
expect_reply "/status/dim i 1"
dimmed=$(rms_out_1)
awk -v r="$dimmed" -v b="$before" 'BEGIN { d = 20 * log (r / b) / log (10); exit !(d > -20.2 && d < -19.8) }' \
    || e2e_fail "dim should be -20 dB (rms $dimmed against $before)"
echo "dim: rms $before -> $dimmed"

send /output/mute i 1
expect_reply "/status/mute i 1"
shot lit-dim-and-mute
muted=$(rms_out_1)
awk -v r="$muted" 'BEGIN { exit !(r >= 0 && r < 1e-6) }' || e2e_fail "mute should be silence (rms $muted)"

send /output/dim
send /status/mute
expect_reply "/status/dim i 1" 2
expect_reply "/status/mute i 1" 2
send /output/dim i 2
expect_reply '/error s "Dim must be 0 or 1"'
send /output/mute f 0.5
expect_reply '/error s "/output/mute requires int argument"'

send /output/dim i 0
expect_reply "/status/dim i 0"
e2e_click 769 144   # the lit "Mute" button, top right of the monitor section
expect_reply "/status/mute i 0"
after=$(rms_out_1)
awk -v r="$after" -v b="$before" 'BEGIN { exit !(r > 0.99 * b && r < 1.01 * b) }' \
    || e2e_fail "undim and unmute should give the level before (rms $after against $before)"

# Input 5 at full scale, the others at half: only input 5 latches.
grep -q "/clip i 1" "$E2E_TMP/feedback.txt" && e2e_fail "a clip was reported before any input clipped"
e2e_probe --full-scale 5 --settle-ms 400 --measure-ms 400 > /dev/null
expect_reply "/channel/5/clip i 1"
[[ $(grep -c "/clip i 1" "$E2E_TMP/feedback.txt") -eq 1 ]] || { cat "$E2E_TMP/feedback.txt"; e2e_fail "more than input 5 latched"; }
e2e_wait_for_log "Input 5 clipped" 3
send /status/clipped
expect_reply "/status/clipped i 5"
# The header shows it while input 5 is the selected one.
send /channel/select i 5
expect_reply "/status/selected-channel i 5"
shot latched-strip

# Still latched after the input is quiet again, until reset: a click on the strip's
# mark resets it and leaves input 5 selected.
e2e_probe --settle-ms 200 --measure-ms 200 > /dev/null
selections=$(count_replies "/status/selected-channel")
e2e_click 419 164   # the "CLIP" mark of strip 5
expect_reply "/channel/5/clip i 0"
[[ $(count_replies "/status/selected-channel") -eq $selections ]] || e2e_fail "the click on the mark changed the selection"
# The selection was reported once; the query answers it again.
send /status/selected-channel
expect_reply "/status/selected-channel i 5" 2
[[ $(count_replies "/status/selected-channel i 5") -eq 2 ]] || { cat "$E2E_TMP/feedback.txt"; e2e_fail "input 5 is no longer selected"; }
[[ $(grep -F "/status/selected-channel" "$E2E_TMP/feedback.txt" | tail -n 1) == *" i 5" ]] || e2e_fail "input 5 is no longer selected"
send /status/clipped
# oscdump's lines start with a time stamp; this reply has no arguments.
e2e_wait_until 20 "/status/clipped" grep -qE " /status/clipped ?$" "$E2E_TMP/feedback.txt" \
    || { cat "$E2E_TMP/feedback.txt"; e2e_fail "/status/clipped without arguments missing"; }

# It latches again, and the remote reset clears it.
e2e_probe --full-scale 5 --settle-ms 400 --measure-ms 400 > /dev/null
expect_reply "/channel/5/clip i 1" 2
send /channel/0/clip/reset
expect_reply '/error s "Invalid channel for clip reset (use 1-128)"'
send /channel/5/clip/reset
expect_reply "/channel/5/clip i 0" 2

# Dim is kept for the next session.
dims=$(count_replies "/status/dim i 1")
send /output/dim i 1
expect_reply "/status/dim i 1" $((dims + 1))
e2e_quit_app
# Each attribute on its own: their order is the writer's business (a unit test holds it).
for attribute in 'outputGain="1.0"' 'outputDim="1"' 'outputMute="0"'; do
    grep -qF -- "$attribute" "$HOME/.config/Audio Corvane/config.xml" \
        || { cat "$HOME/.config/Audio Corvane/config.xml"; e2e_fail "the session file lacks $attribute"; }
done

echo "PASS: dim, mute and the clip indicators"

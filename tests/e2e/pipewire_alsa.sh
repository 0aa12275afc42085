#!/usr/bin/env bash
# The app without pw-jack, on PipeWire's ALSA plug-in ("PipeWire Sound Server"):
# it lists only what the plug-in carries, two inputs and one pair, and each listed
# input is heard on each listed output with its own signal.

source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/pipewire.sh"

e2e_start_pipewire
e2e_use_pipewire_alsa
e2e_start_display
# The user chose PipeWire's ALSA device in an earlier session.
mkdir -p "$HOME/.config/Audio Corvane"
cat > "$HOME/.config/Audio Corvane/config.xml" << 'EOC'
<?xml version="1.0" encoding="UTF-8"?>
<AudioCorvaneConfig version="1" selectedInputDevice="PipeWire Sound Server" selectedOutputDevice="PipeWire Sound Server"/>
EOC
e2e_start_app "$E2E_APP"

log=$(e2e_debug_log)
grep -qF "Restored input device: PipeWire Sound Server" "$log" || e2e_fail "the app did not open PipeWire's ALSA device"
grep -qF "Channel strips created: 2" "$log" || e2e_fail "expected the 2 inputs the plug-in carries"
grep -qF "Device has 2 output channels" "$log" || e2e_fail "expected the one pair the plug-in carries"

# The app's two streams as PipeWire's JACK layer shows them.
ports=$(e2e_pw_jack jack_lsp 2> /dev/null)
echo "$ports"
capture=$(grep -v "^Test Card:" <<< "$ports" | grep -E ":input_F[LR]$" | sort | paste -sd, -)
playback=$(grep -v "^Test Card:" <<< "$ports" | grep -E ":output_F[LR]$" | sort | paste -sd, -)
[[ $(tr ',' '\n' <<< "$capture" | wc -l) -eq 2 && $(tr ',' '\n' <<< "$playback" | wc -l) -eq 2 ]] \
    || e2e_fail "expected the app's stereo capture and playback streams (capture: $capture, playback: $playback)"

# Two strips fill the 530 x 500 viewport at (260, 58) as two 261-pixel cells side by side.
strip_x() { echo $((260 + ($1 - 1) * 269 + 130)); }
strip_y=$((58 + 130))

for input in 1 2; do
    e2e_click "$(strip_x "$input")" "$strip_y"
    # The plug-in's stream buffers more than JACK: the switch can take a while to be heard.
    probe_output=$(e2e_pw_jack "$E2E_PROBE" --in-ports "$capture" --out-ports "$playback" --settle-ms 1000 --measure-ms 1000) \
        || e2e_fail "the probe could not reach the app's streams"
    echo "input $input: $probe_output"
    e2e_expect_tone "$probe_output" out_1 "$(e2e_input_hz "$input")"
    e2e_expect_tone "$probe_output" out_2 "$(e2e_input_hz "$input")"
done

e2e_quit_app
echo "PASS: PipeWire's ALSA device offers inputs 1-2 and outputs 1-2, each with its own signal"

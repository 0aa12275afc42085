#!/usr/bin/env bash
# 64 inputs in the 800 x 600 window: the meter bridge shows all of them. Every input
# carries a tone at a level of its own, and a screenshot shows 64 lit meters whose
# heights follow those levels; a click on meter 37 puts input 37 on the first output
# pair and nothing anywhere else. With E2E_SHOTS set to a folder, the screenshots
# before and after the click are left there.

export E2E_JACK_INPUTS=64
E2E_FEEDER=$3
source "$(dirname "$0")/harness.sh"

here=$(cd "$(dirname "$0")" && pwd)

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

grep -qF "Channel strips created: 64" "$(e2e_debug_log)" || e2e_fail "expected 64 inputs"

"$E2E_FEEDER" --client AudioCorvane --channels 64 > "$E2E_TMP/levels.txt" 2> "$E2E_TMP/feeder.err" &
E2E_PIDS+=($!)

# Segments lit by input k's level: 22, 19, ..., 1 over every eight inputs.
expected=$(for k in $(seq 0 63); do echo $((22 - 3 * (k % 8))); done | paste -sd,)

# The window's content (below its menu bar), right of the Tracks panel and between
# header and footer: the bridge and nothing else that is lit in the meters' colours.
window=$(e2e_window)
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$((X + 255))
top=$((Y + HEIGHT - 600 + 50))
crop_width=545
crop_height=515
# No pointer over a meter: hover changes its outline.
xdotool mousemove 0 0

shot() {
    import -window root "$E2E_TMP/shot.png"
    convert "$E2E_TMP/shot.png" -crop "${crop_width}x${crop_height}+${left}+${top}" +repage -depth 8 "rgb:$E2E_TMP/bridge.rgb"
    python3 "$here/meter_heights.py" "$E2E_TMP/bridge.rgb" "$crop_width" "$crop_height" "$expected" > "$E2E_TMP/meters.txt"
}

# The meters rise within a few ticks of the feeder's start; wait for them.
deadline=$((SECONDS + 20))
until shot; do
    ((SECONDS < deadline)) || { cat "$E2E_TMP/meters.txt" "$E2E_TMP/feeder.err"; e2e_fail "the screenshot does not show 64 meters at their inputs' levels"; }
    sleep 0.3
done
cat "$E2E_TMP/meters.txt"
[[ -z "${E2E_SHOTS:-}" ]] || { mkdir -p "$E2E_SHOTS"; cp "$E2E_TMP/shot.png" "$E2E_SHOTS/meter-bridge-64.png"; }

read -r x y < <(awk '$1 == "meter" && $2 == 37 { print $4, $6 }' "$E2E_TMP/meters.txt")
xdotool mousemove $((left + x)) $((top + y)) click 1
xdotool mousemove 0 0

# The probe feeds silence and records the eight outputs.
ins=$(seq -s, -f "AudioCorvane:in_%g" 1 8)
outs=$(seq -s, -f "AudioCorvane:out_%g" 1 8)
probe_output=$("$E2E_PROBE" --client AudioCorvane --amplitude 0 --in-ports "$ins" --out-ports "$outs" --settle-ms 500 --measure-ms 1000) \
    || e2e_fail "the probe could not reach the app's ports"
echo "$probe_output"

level=$(awk '$1 == "level" && $2 == 37 { print $3 }' "$E2E_TMP/levels.txt")
for ch in 1 2; do
    rms=$(e2e_rms_of "$probe_output" "out_$ch")
    freq=$(e2e_freq_of "$probe_output" "out_$ch")
    awk -v r="$rms" -v f="$freq" -v want="$level" -v hz="$(e2e_input_hz 37)" \
        'BEGIN { exit !(r > 0.95 * want && r < 1.05 * want && f > hz - 5 && f < hz + 5) }' \
        || e2e_fail "out_$ch should carry input 37 ($(e2e_input_hz 37) Hz at rms $level), not rms $rms at $freq Hz"
done
for ch in $(seq 3 8); do
    e2e_expect_silent "$probe_output" "out_$ch"
done

if [[ -n "${E2E_SHOTS:-}" ]]; then
    sleep 0.5 # a picture only, not checked: a moment for the repaint
    import -window "$window" "$E2E_SHOTS/meter-bridge-64-selected.png"
fi

echo "PASS: 64 meters follow their inputs' levels and meter 37 routes input 37 to the first pair"

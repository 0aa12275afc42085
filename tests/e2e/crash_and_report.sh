#!/usr/bin/env bash
# A crash leaves a crash log; the next start offers the "Crash Detected" overlay
# after half a second with a fresh bug report; dismissing it and quitting cleanly
# deletes that crash log while older ones stay.

source "$(dirname "$0")/harness.sh"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

# The middle of the window, where the overlay's panel sits: drawn inside the main
# window, so only its pixels tell it is shown or gone.
panel_shot() {
    import -window "$(e2e_window)" -crop 400x300+200+150 +repage "$1"
}
# compare exits 1 when the images differ, which is no failure here.
pixels_apart() {
    { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 || true; } | awk '{ printf "%d\n", $1 }'
}
panel_shot "$E2E_TMP/plain.png"

mkdir -p "$E2E_LOGS_DIR"
echo "an old crash" > "$E2E_LOGS_DIR/crash_2000-01-01_000000.log"
touch -d "2 days ago" "$E2E_LOGS_DIR/crash_2000-01-01_000000.log"

kill -SEGV "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null || true
crash_log=$(ls -t "$E2E_LOGS_DIR"/crash_*.log | head -n 1)
[[ "$crash_log" != *2000-01-01* ]] || e2e_fail "no crash log was written"
[[ "$crash_log" == */crash_*_"$E2E_APP_PID".log ]] || e2e_fail "the crash log is not named after its process: $crash_log"
grep -qF "Signal: SIGSEGV - Segmentation fault (invalid memory access)" "$crash_log" || e2e_fail "the crash log lacks its signal line"
head -n 1 "$crash_log" | grep -qF "=== AUDIO CORVANE CRASH LOG ===" || e2e_fail "the crash log lacks its first line"

sleep 1.1 # the next run's names differ by the second
# The JACK server may take a few seconds to give up on the crashed client.
e2e_start_app "$E2E_APP"
e2e_wait_for_log "Previous crash detected: $(basename "$crash_log")" 10
e2e_wait_until 20 "the bug report" e2e_report_finished || true
report=$(ls -t "$E2E_LOGS_DIR"/bugreport_*.log 2>/dev/null | head -n 1)
[[ -n "$report" ]] || e2e_fail "no bug report was written"
grep -qF "=== Recent Crash Logs ===" "$report" || e2e_fail "the report lacks the crash logs"

overlay_shown() {
    panel_shot "$E2E_TMP/offered.png"
    apart=$(pixels_apart "$E2E_TMP/plain.png" "$E2E_TMP/offered.png")
    ((apart > 60000))
}
e2e_wait_until 20 "the crash overlay" overlay_shown || true
[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"
echo "pixels the overlay changes: $apart"
((apart > 60000)) || e2e_fail "the crash overlay is not shown ($apart pixels differ)"

# Against about 110000 while it is shown; a hovered strip changes a few hundred.
e2e_click 400 458 # "Dismiss"
for _ in $(seq 50); do
    panel_shot "$E2E_TMP/dismissed.png"
    apart=$(pixels_apart "$E2E_TMP/plain.png" "$E2E_TMP/dismissed.png")
    ((apart < 6000)) && break
    sleep 0.1
done
echo "pixels apart after Dismiss: $apart"
((apart < 6000)) || e2e_fail "the crash overlay is still shown after Dismiss ($apart pixels differ)"
e2e_quit_app
grep -qF "Deleting crash log: $(basename "$crash_log")" "$(e2e_debug_log)" || e2e_fail "the offered crash log was not deleted"
[[ ! -e "$crash_log" ]] || e2e_fail "the offered crash log is still there"
[[ -e "$E2E_LOGS_DIR/crash_2000-01-01_000000.log" ]] || e2e_fail "an older crash log was deleted"

echo "PASS: crash log, post-crash report and clean-up"

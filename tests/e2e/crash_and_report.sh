#!/usr/bin/env bash
# A crash leaves a crash log; the next start offers the "Crash Detected" overlay
# after half a second with a fresh bug report; dismissing it and quitting cleanly
# deletes that crash log while older ones stay.

source "$(dirname "$0")/harness.sh"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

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
sleep 1
report=$(ls -t "$E2E_LOGS_DIR"/bugreport_*.log 2>/dev/null | head -n 1)
[[ -n "$report" ]] || e2e_fail "no bug report was written"
grep -qF "=== Recent Crash Logs ===" "$report" || e2e_fail "the report lacks the crash logs"
[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"

e2e_click 400 475 # "Dismiss"
sleep 0.3
e2e_quit_app
grep -qF "Deleting crash log: $(basename "$crash_log")" "$(e2e_debug_log)" || e2e_fail "the offered crash log was not deleted"
[[ ! -e "$crash_log" ]] || e2e_fail "the offered crash log is still there"
[[ -e "$E2E_LOGS_DIR/crash_2000-01-01_000000.log" ]] || e2e_fail "an older crash log was deleted"

echo "PASS: crash log, post-crash report and clean-up"

#!/usr/bin/env bash
# The update feed's host name never resolves: its lookup hangs for 30 seconds (a
# preloaded getaddrinfo). A second check while the first hangs starts at once, and
# the app still quits within a second, in order, with no crash log.

source "$(dirname "$0")/harness.sh"
RESOLVER=$3

e2e_start_jack
e2e_start_display

host=updates.hang.invalid
lookups="$E2E_TMP/lookups"
: > "$lookups"

# wait_for_lookups N SECONDS: waits until N lookups of the host have begun.
wait_for_lookups() {
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        (($(wc -l < "$lookups") >= $1)) && return 0
        sleep 0.1
    done
    e2e_fail "lookup $1 of $host did not begin within $2 s (the message thread is stuck?)"
}

unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
# The preload reaches the app alone, not the harness's own tools. In the sanitizer
# build it comes before the sanitizer's runtime, which must not refuse that.
CORVANE_UPDATE_FEED_URL="http://$host/appcast.xml" CORVANE_HANGING_HOST=$host CORVANE_HANGING_LOG=$lookups \
    e2e_start_app env LD_PRELOAD="$RESOLVER" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$E2E_APP"

e2e_check_for_updates
wait_for_lookups 1 10
# The second check first abandons the first: it must not wait for the hung lookup.
e2e_check_for_updates
wait_for_lookups 2 5

log=$(e2e_debug_log)
start=$(date +%s%N)
kill -TERM "$E2E_APP_PID"
while kill -0 "$E2E_APP_PID" 2> /dev/null && (($(date +%s%N) - start < 1000000000)); do
    sleep 0.02
done
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
kill -0 "$E2E_APP_PID" 2> /dev/null && e2e_fail "the app did not quit within a second of SIGTERM"
wait "$E2E_APP_PID" && status=0 || status=$?
((status == 0)) || e2e_fail "the app ended with status $status"
grep -qF "App shutdown - configuration saved for next launch" "$log" || e2e_fail "the app did not shut down in order"
! compgen -G "$E2E_LOGS_DIR/crash_*.log" > /dev/null || e2e_fail "quitting left a crash log"

echo "PASS: with two lookups hung, a second check started at once and the app quit in $elapsed_ms ms"

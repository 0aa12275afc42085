#!/usr/bin/env bash
# The web remote in headless chromium on loopback: pairing by PIN, a tap that routes
# input 3, the fader, Dim and Mute heard by the probe, an OSC change on the page,
# meters that follow the levels, two browsers, a restart of the app, and the refusals
# (wrong PINs, another Origin, no token, a foreign Host). web_remote.py drives the
# browsers; the app's restart is done here when it asks for it.

source "$(dirname "$0")/harness.sh"

[[ -x /usr/bin/chromium && -x /usr/bin/chromedriver ]] || e2e_fail "chromium and chromium-driver are needed"

web_port=9080
osc_port=9310
pin=482915
session="$HOME/.config/Audio Corvane/config.xml"
mkdir -p "$(dirname "$session")"
printf '<AudioCorvaneConfig version="1" oscEnabled="1" oscListenPort="%d" oscFeedbackPort="%d" oscLoopbackOnly="1" webRemoteEnabled="1" webRemotePort="%d" webRemotePin="%s"/>' \
    "$osc_port" $((osc_port + 1)) "$web_port" "$pin" > "$session"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

wait_for_page() {
    for _ in $(seq 100); do
        curl -sf -o /dev/null "http://127.0.0.1:$web_port/" && return 0
        sleep 0.1
    done
    e2e_fail "the web remote did not serve its page on port $web_port"
}
wait_for_page

work="$E2E_TMP/browsers"
mkdir -p "$work"
/usr/bin/python3 "$(dirname "$0")/web_remote.py" "http://127.0.0.1:$web_port" "$pin" "$E2E_PROBE" "$osc_port" "$work" \
    ${CORVANE_WEB_SHOT:+"$CORVANE_WEB_SHOT"} &
driver=$!
E2E_PIDS+=($driver)

while kill -0 "$driver" 2> /dev/null; do
    if [[ -e "$work/restart" && ! -e "$work/restarted" ]]; then
        e2e_quit_app
        e2e_start_app "$E2E_APP"
        wait_for_page
        touch "$work/restarted"
    fi
    sleep 0.1
done
wait "$driver" || e2e_fail "the browser scenario failed"

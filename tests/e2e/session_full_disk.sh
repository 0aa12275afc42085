#!/usr/bin/env bash
# A full disk never costs the good session file: a small tmpfs over the settings
# folder, in a mount namespace of this test's own, fills up; the old file stays
# intact, the failure is logged and shown, and the file is written by itself,
# with no new change, once there is space again. A quit on a full disk does not
# claim it saved.

if [[ -z ${CORVANE_OWN_MOUNTS:-} ]]; then
    CORVANE_OWN_MOUNTS=1 exec unshare --mount --propagation private "$0" "$@"
    echo "SKIP: no mount namespace here (needs root)"
    exit 77
fi

source "$(dirname "$0")/harness.sh"

folder="$HOME/.config/Audio Corvane"
session="$folder/config.xml"
osc_port=9476
e2e_osc_on_port "$osc_port"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
oscsend localhost "$osc_port" /output/gain/linear f 0.5
e2e_wait_for_reply "/status/gain f -6.02"
e2e_quit_app
grep -qF 'outputGain="0.5"' "$session" || e2e_fail "no session to begin with"

# The folder on a 64 KiB tmpfs that is then filled to the last byte.
cp -a "$folder" "$E2E_TMP/settings"
mount -t tmpfs -o size=64k,mode=0700 corvane-full "$folder"
cp -a "$E2E_TMP/settings/." "$folder/"
dd if=/dev/zero of="$folder/filler" bs=1k 2> /dev/null || true
cp "$session" "$E2E_TMP/good.xml"

e2e_start_app "$E2E_APP"
oscsend localhost "$osc_port" /output/gain/linear f 0.25
e2e_wait_for_log "Failed to save configuration to $session: write: No space left on device" 5
cmp "$session" "$E2E_TMP/good.xml" || e2e_fail "the good file was touched"
[[ -z $(find "$folder" -name 'config.xml.tmp-*') ]] || e2e_fail "a temporary file was left behind"
import -display "$DISPLAY" -window root "$E2E_TMP/full.png" 2> /dev/null || true

# Space comes back: written by itself, with no new change.
rm "$folder/filler"
e2e_wait_for_log "Configuration saved to: $session" 8
grep -qF 'outputGain="0.25"' "$session" || { cat "$session"; e2e_fail "the retried save did not hold the gain"; }

# Full again, and a quit: the log must not say it saved.
dd if=/dev/zero of="$folder/filler" bs=1k 2> /dev/null || true
oscsend localhost "$osc_port" /output/gain/linear f 0.125
e2e_wait_for_reply "/status/gain f -18.06"
log=$(e2e_debug_log)
e2e_stop "$E2E_APP_PID"
grep -qF "App shutdown - configuration not saved: write: No space left on device" "$log" || e2e_fail "the quit did not say the save failed"
! grep -qF "App shutdown - configuration saved for next launch" "$log" || e2e_fail "the quit claimed it saved"
grep -qF 'outputGain="0.25"' "$session" || e2e_fail "the failed quit damaged the file"

umount "$folder"
echo "PASS: a full disk keeps the good session file and the app writes it once there is space"

#!/usr/bin/env bash
# Without a display or an audio server: --version and --help answer at once and
# exit 0, an unknown option or a session name against the rule prints the usage to
# standard error and exits 2, and a plain start says that it needs a display and
# exits 1. None of them writes a file
# or leaves a crash log.

source "$(dirname "$0")/harness.sh"

unset DISPLAY WAYLAND_DISPLAY
version=$(sed -n 's:.*<string>\([0-9.]*\)</string>.*:\1:p' "$(dirname "$E2E_APP")/Contents/Info.plist" | head -n 1)

# run NAME ARGUMENT...: runs the app with a one-second bound; sets status, out, err.
run() {
    local name=$1
    shift
    status=0
    timeout 1 "$E2E_APP" "$@" > "$E2E_TMP/$name.out" 2> "$E2E_TMP/$name.err" || status=$?
    out=$(cat "$E2E_TMP/$name.out")
    err=$(cat "$E2E_TMP/$name.err")
    [[ $status -ne 124 ]] || e2e_fail "$name did not end within a second"
}

run version --version
[[ $status -eq 0 ]] || e2e_fail "--version exited $status"
[[ "$out" == "Audio Corvane $version" ]] || e2e_fail "--version printed '$out'"
[[ -z "$err" ]] || e2e_fail "--version wrote to standard error: $err"

run help --help
[[ $status -eq 0 ]] || e2e_fail "--help exited $status"
[[ "$out" == "Usage: audio-corvane "* ]] || e2e_fail "--help printed no usage: $out"
grep -qF -- "--new-instance" <<< "$out" || e2e_fail "the usage lacks --new-instance"
grep -qF -- "--session NAME" <<< "$out" || e2e_fail "the usage lacks --session"

run unknown --frobnicate
[[ $status -eq 2 ]] || e2e_fail "an unknown option exited $status"
[[ -z "$out" ]] || e2e_fail "an unknown option printed to standard output: $out"
grep -qF -- "'--frobnicate'" <<< "$err" || e2e_fail "the error does not name the option: $err"
grep -qF "Usage: audio-corvane " <<< "$err" || e2e_fail "no usage on standard error: $err"

for name in "side stage" "a/b" "" "abcdefghijabcdefghijabcdefghijabc" "B\xc3\xbchne"; do
    run bad-session --session "$(printf "$name")"
    [[ $status -eq 2 ]] || e2e_fail "the session name '$name' exited $status"
    grep -qF "a session name is 1 to 32 of the characters A-Z a-z 0-9 _ -" <<< "$err" \
        || e2e_fail "the session name '$name' was refused without the rule: $err"
done

# A plain start, one with a display name that no server answers, and one of a session.
for display in "" ":4711"; do
    if [[ -n "$display" ]]; then
        export DISPLAY=$display
    fi
    for arguments in "" "--session A"; do
        run no-display $arguments
        [[ $status -eq 1 ]] || e2e_fail "a start without a display ('$display', '$arguments') exited $status"
        [[ "$err" == "Audio Corvane needs a graphical display" ]] || e2e_fail "a start without a display said: $err"
    done
done

leftovers=$(find "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1)
[[ -z "$leftovers" ]] || e2e_fail "files were written: $leftovers"

echo "PASS: --version, --help, an unknown option, a bad session name and a start without a display"

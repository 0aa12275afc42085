#!/usr/bin/env bash
# "cmake --install" into a temporary prefix gives a launcher, the bundle with its
# version and logo, a valid desktop entry and an icon; the installed app starts,
# and its bug report names the installed version.

source "$(dirname "$0")/harness.sh"
BUILD_DIR=$4

prefix="$E2E_TMP/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" > "$E2E_TMP/install.out" || e2e_fail "the install failed"

for expected in bin/audio-corvane lib/audio-corvane/Contents/Info.plist lib/audio-corvane/Contents/Resources/logo.png \
                lib/audio-corvane/Contents/Resources/user-guide.html share/applications/audio-corvane.desktop \
                share/icons/hicolor/256x256/apps/audio-corvane.png; do
    [[ -e "$prefix/$expected" ]] || e2e_fail "the install lacks $expected"
done
desktop-file-validate "$prefix/share/applications/audio-corvane.desktop" || e2e_fail "the desktop entry is not valid"

e2e_start_jack
e2e_start_display
e2e_start_app "$prefix/bin/audio-corvane"

e2e_click 400 584 # "Report a Bug" in the footer
sleep 1
report=$(ls "$E2E_LOGS_DIR"/bugreport_*.log 2>/dev/null | head -n 1)
[[ -n "$report" ]] || e2e_fail "no bug report was written"
version=$(sed -n 's:.*<string>\([0-9.]*\)</string>.*:\1:p' "$prefix/lib/audio-corvane/Contents/Info.plist" | head -n 1)
grep -qF "Version: $version" "$report" || e2e_fail "the report does not name version $version"
[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"

echo "PASS: the installed app runs as version $version"

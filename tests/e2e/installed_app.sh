#!/usr/bin/env bash
# "cmake --install" into a temporary prefix gives a launcher, the bundle with its
# version and logo, a valid desktop entry, the configuration file type and an icon;
# the installed app starts, and its bug report names the installed version.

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

# The file type: with the prefix's MIME and desktop databases built as the package's
# triggers build them, a configuration is known by its name and, without one, by
# its root element, and the app is the one that opens it.
[[ -e "$prefix/share/mime/packages/audio-corvane.xml" ]] || e2e_fail "the install lacks the MIME definition"
grep -qx "Exec=audio-corvane %f" "$prefix/share/applications/audio-corvane.desktop" || e2e_fail "the desktop entry takes no file"
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
export XDG_DATA_DIRS="$prefix/share:/usr/share"
printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<AudioCorvaneConfiguration version="1"/>\n' > "$E2E_TMP/gig.corvane"
cp "$E2E_TMP/gig.corvane" "$E2E_TMP/gig-without-extension"
for file in gig.corvane gig-without-extension; do
    type=$(xdg-mime query filetype "$E2E_TMP/$file")
    [[ "$type" == application/x-audio-corvane ]] || e2e_fail "$file is taken for $type"
done
opener=$(xdg-mime query default application/x-audio-corvane)
[[ "$opener" == audio-corvane.desktop ]] || e2e_fail "configurations open with '$opener'"

# Started by name through PATH, as the desktop entry starts it, it finds its bundle.
version=$(sed -n 's:.*<string>\([0-9.]*\)</string>.*:\1:p' "$prefix/lib/audio-corvane/Contents/Info.plist" | head -n 1)
by_name=$(cd "$E2E_TMP" && PATH="$prefix/bin:$PATH" audio-corvane --version)
[[ "$by_name" == "Audio Corvane $version" ]] || e2e_fail "started through PATH it says '$by_name'"

e2e_start_jack
e2e_start_display
e2e_start_app "$prefix/bin/audio-corvane"

e2e_click 400 584 # "Report a Bug" in the footer
e2e_wait_until 10 "the bug report" e2e_report_finished || true
report=$(ls "$E2E_LOGS_DIR"/bugreport_*.log 2>/dev/null | head -n 1)
[[ -n "$report" ]] || e2e_fail "no bug report was written"
grep -qF "Version: $version" "$report" || e2e_fail "the report does not name version $version"
[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"

# The session file the app keeps has a root that begins like a configuration's; without
# its name it must still not be taken for one.
e2e_quit_app
cp "$HOME/.config/Audio Corvane/config.xml" "$E2E_TMP/session-without-extension"
type=$(xdg-mime query filetype "$E2E_TMP/session-without-extension")
[[ "$type" != application/x-audio-corvane ]] || e2e_fail "the session file is taken for a configuration"

echo "PASS: the installed app runs as version $version"

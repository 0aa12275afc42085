#!/usr/bin/env bash
# The update feed, served on loopback, offers a newer version whose link is built to
# run commands through a shell. "Download" hands it to the desktop's opener (a
# stand-in for xdg-open, first on PATH) as one argument, exactly as the feed wrote it,
# and nothing in it runs. A link with a blank in it is refused, and the user is told.

source "$(dirname "$0")/harness.sh"

e2e_start_jack
e2e_start_display
e2e_serve_feed
e2e_fake_opener

marker="$E2E_TMP/ran"
# No blanks (they are refused), but every way out of a shell's quoting.
link="https://127.0.0.1/\$(touch\${IFS}$marker-dollar);\`touch\${IFS}$marker-backquote\`;\"\$(touch\${IFS}$marker-closed-double)\"'\$(touch\${IFS}$marker-closed-single)'|touch\${IFS}$marker-pipe&&touch\${IFS}$marker-and"

# write_feed LINK: an appcast whose newest version, 99.0, downloads from LINK.
write_feed() {
    python3 -c '
import sys
from xml.sax.saxutils import quoteattr
sys.stdout.write ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
                  "<item><enclosure url=%s sparkle:version=\"99.0\"/></item></channel></rss>\n" % quoteattr (sys.argv[1]))' "$1" \
        > "$E2E_TMP/feed/appcast.xml"
}

write_feed "$link"
CORVANE_UPDATE_FEED_URL=$E2E_FEED_URL e2e_start_app "$E2E_APP"
e2e_wait_for_log "UpdateChecker initialized (update feed: $E2E_FEED_URL)" 5

e2e_check_for_updates
e2e_wait_for_log "Update check: Audio Corvane 99.0 is available" 10
alert=$(e2e_window_named "Update Available")
xdotool mousemove --window "$alert" 186 160 click 1 # "Download"

for _ in $(seq 50); do
    compgen -G "$E2E_TMP/opened/*.args" > /dev/null && break
    sleep 0.1
done
opened=("$E2E_TMP"/opened/*.args)
[[ -e "${opened[0]}" ]] || e2e_fail "Download started no opener"
((${#opened[@]} == 1)) || e2e_fail "Download started the opener ${#opened[@]} times"
cmp -s "${opened[0]}" <(printf '%s\0' "$link") \
    || e2e_fail "the opener was not given the link as one argument: $(tr '\0' '|' < "${opened[0]}")"
# A shell would have run these before it started the opener.
! compgen -G "$marker*" > /dev/null || e2e_fail "a command in the link ran: $(ls "$marker"*)"

# A link with a blank in it: the check fails and says why, and nothing is opened.
write_feed "https://127.0.0.1/new release"
e2e_check_for_updates
e2e_wait_for_log "Update check: The update feed's download link is not a safe web address." 10
e2e_window_named "Update Check Failed" > /dev/null
[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"
opened=("$E2E_TMP"/opened/*.args)
((${#opened[@]} == 1)) || e2e_fail "a refused link was opened"

e2e_quit_app
echo "PASS: the feed's link reaches the opener as one argument, and nothing in it runs"

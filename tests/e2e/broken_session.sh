#!/usr/bin/env bash
# A session file the XML reader must refuse (30 000 nested elements, the 44-byte
# input that looped the framework's parser): the app still starts with its
# defaults, opens the interface and quits in order.

source "$(dirname "$0")/harness.sh"

session="$HOME/.config/Audio Corvane/config.xml"
mkdir -p "$(dirname "$session")"

e2e_start_jack
e2e_start_display

for broken in deep loop44; do
    case $broken in
        deep) python3 -c 'import sys; sys.stdout.write("<AudioCorvaneConfig>" + "<a>" * 30000)' > "$session" ;;
        loop44) base64 -d <<< "PEo+PEo+PGQ+Sjw8Sj48Sjw8K0o8ZXU+PEoKPD48Pz4/PgosPDwKSjw8K0o=" > "$session" ;;
    esac

    e2e_start_app "$E2E_APP"
    e2e_wait_for_log "Audio device ready in prepareToPlay: system" 10
    e2e_quit_app
    echo "ok: $broken"
done

echo "PASS: a broken session file neither crashes nor hangs the app"

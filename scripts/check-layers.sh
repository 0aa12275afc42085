#!/usr/bin/env bash
# Checks the include graph of src/: nothing below app/ includes app/; remote/ includes
# nothing from channels/ or ui/; nsm/ (the session manager's client) sits on the OSC
# codec and platform/ only, needs no GUI module, and only app/ includes it; platform/
# is the lowest folder (its one way up is the hardened XML reader it parses the bundle with).
set -euo pipefail
cd "$(dirname "$0")/../src"

status=0
fail() { echo "layer violation: $*"; status=1; }

while IFS= read -r line; do fail "$line"; done < <(
    grep -rn '#include "app/' --include='*.h' --include='*.cpp' . | grep -v '^\./app/' || true)

while IFS= read -r line; do fail "$line"; done < <(
    grep -rnE '#include "(channels|ui)/' remote --include='*.h' --include='*.cpp' || true)

while IFS= read -r line; do fail "$line"; done < <(
    grep -rn '#include "' nsm | grep -vE '#include "(nsm/|platform/|remote/osc/OSCDatagramCodec\.h"|remote/RemoteMessage\.h")' || true)

while IFS= read -r line; do fail "$line"; done < <(
    grep -rn '#include "nsm/' --include='*.h' --include='*.cpp' . | grep -vE '^\./(app|nsm)/' || true)

while IFS= read -r line; do fail "$line"; done < <(
    grep -rnE '#include <juce_(gui|graphics|audio_devices)' nsm || true)

while IFS= read -r line; do fail "$line"; done < <(
    grep -rn '#include "' platform | grep -vE '#include "(platform/|config/SafeXml\.h")' || true)

# The remote control needs no GUI module.
while IFS= read -r line; do fail "$line"; done < <(
    grep -rnE '#include <juce_(gui|graphics|audio_devices)' remote || true)

[[ $status -eq 0 ]] && echo "include layers: ok"
exit $status

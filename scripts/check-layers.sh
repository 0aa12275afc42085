#!/usr/bin/env bash
# Checks the include graph of src/: nothing below app/ includes app/; remote/ includes
# nothing from channels/ or ui/; platform/ is the lowest folder.
set -euo pipefail
cd "$(dirname "$0")/../src"

status=0
fail() { echo "layer violation: $*"; status=1; }

while IFS= read -r line; do fail "$line"; done < <(
    grep -rn '#include "app/' --include='*.h' --include='*.cpp' . | grep -v '^\./app/' || true)

while IFS= read -r line; do fail "$line"; done < <(
    grep -rnE '#include "(channels|ui)/' remote --include='*.h' --include='*.cpp' || true)

while IFS= read -r line; do fail "$line"; done < <(
    grep -rn '#include "' platform | grep -v '#include "platform/' || true)

# The remote control needs no GUI module.
while IFS= read -r line; do fail "$line"; done < <(
    grep -rnE '#include <juce_(gui|graphics|audio_devices)' remote || true)

[[ $status -eq 0 ]] && echo "include layers: ok"
exit $status

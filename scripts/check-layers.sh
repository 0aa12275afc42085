#!/usr/bin/env bash
# The folders of src/ in one order, lowest first:
#
#   platform → config → diagnostics → audio → remote → remote/osc → remote/web → nsm → look → channels → ui → app
#
# A file includes its own folder and the folders below it, never one above, and
# there are no exceptions: a piece a lower folder needs moves down, or the lower
# folder gets a hook that app/ wires. remote/osc, the OSC transport, is a layer of
# its own right above remote/, whose commands know no transport; remote/web, the
# web transport, sits above both and shares the OSC transport's DNS-SD advertiser. A source file in
# a folder missing from the order, or an include of one, fails the check too.
# remote/ (remote/osc and remote/web with it) and nsm/, the session manager's client, use no GUI
# module of the framework.
set -euo pipefail
cd "$(dirname "$0")/../src"

layers=(platform config diagnostics audio remote remote/osc remote/web nsm look channels ui app)

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
fail() {
    echo "layer violation: $*"
    status=1
}

# folder_of PATH: its folder in REPLY, "." for none.
folder_of() {
    if [[ $1 == */* ]]; then
        REPLY=${1%/*}
    else
        REPLY=.
    fi
}

sources=()
while IFS= read -r -d '' file; do
    file=${file#./}
    folder_of "$file" && folder=$REPLY
    if [[ -z ${rank[$folder]+set} ]]; then
        fail "$file: folder $folder/ is not in the layer order"
    else
        sources+=("$file")
    fi
done < <(find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.inl' \) -print0)

include_pattern='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">]'

while IFS= read -r line; do
    [[ $line =~ $include_pattern ]] || continue
    file=${BASH_REMATCH[1]}
    folder=${file%/*}
    folder_of "${BASH_REMATCH[4]}" && target=$REPLY

    # Angle brackets are for the framework and the system; a project folder named
    # that way is still held to the order.
    if [[ -z ${rank[$target]+set} ]]; then
        [[ ${BASH_REMATCH[3]} == '"' ]] && fail "$line (folder not in the layer order)"
        continue
    fi

    ((rank[$target] <= rank[$folder])) || fail "$line ($folder/ is below $target/)"
done < <(((${#sources[@]} == 0)) || grep -nHE '^[[:space:]]*#[[:space:]]*include' "${sources[@]}")

# The remote control needs no GUI module.
while IFS= read -r line; do fail "$line"; done < <(
    grep -rnE '#[[:space:]]*include[[:space:]]*<juce_(gui|graphics|audio_devices)' remote nsm || true)

[[ $status -eq 0 ]] && echo "include layers: ok"
exit $status

#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan into
# build-fuzz/, then runs each for the given number of seconds (default 120), one
# after the other. Inputs go up to 1 MB; one that takes longer than the per-input
# timeout is a finding like a crash.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
shift || true
targets=("$@")
((${#targets[@]} > 0)) || targets=(config_reader_fuzzer feed_reader_fuzzer osc_datagram_fuzzer osc_decoder_fuzzer web_message_fuzzer)

packages=(clang libclang-rt-14-dev libexpat1-dev)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
    sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S tests/fuzz -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

# Seeds: a valid file of each kind, the deep nesting and the small loop that the
# framework's own parser could not survive, and a large whitespace run.
seeds=build-fuzz/seeds
mkdir -p "$seeds/config" "$seeds/feed" "$seeds/osc" "$seeds/web"
python3 - "$seeds" <<'PY'
import base64, sys
seeds = sys.argv[1]
def put(kind, name, data):
    open(f"{seeds}/{kind}/{name}", "wb").write(data if isinstance(data, bytes) else data.encode())
for kind in ("config", "feed"):
    put(kind, "deep", "<a>" * 30000)
    put(kind, "deep-closed", "<a>" * 70 + "</a>" * 70)
    put(kind, "loop44", base64.b64decode("PEo+PEo+PGQ+Sjw8Sj48Sjw8K0o8ZXU+PEoKPD48Pz4/PgosPDwKSjw8K0o="))
    put(kind, "whitespace", "<a>" + " " * 900000 + "</a>")
    put(kind, "bom", "\ufeff<a b='1'/>")
put("config", "session", '<?xml version="1.0" encoding="UTF-8"?>\n<AudioCorvaneConfig version="1" selectedOutputPair="+2" '
    'outputGain="0.5" oscListenPort="9000"><CustomChannelNames><Channel index="3" name="Kick"/></CustomChannelNames>'
    '<RecentFiles><File path="/tmp/a.corvane"/></RecentFiles></AudioCorvaneConfig>\n')
put("config", "configuration", '<?xml version="1.0" encoding="UTF-8"?>\n<AudioCorvaneConfiguration version="1" '
    'targetInputDevice="system" selectedOutputPair="1" outputGain="1.0"><TrackNames><Track index="0" name="Vox"/>'
    '</TrackNames></AudioCorvaneConfiguration>\n')
put("feed", "appcast", '<?xml version="1.0"?>\n<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">'
    '<channel><item><enclosure url="https://example.invalid/1.2" sparkle:version="120" sparkle:shortVersionString="1.2.0"/>'
    '</item></channel></rss>\n')
put("osc", "select", b"/channel/select\x00,i\x00\x00\x00\x00\x00\x03")
put("web", "select", '{"address":"/channel/select","args":[3]}')
put("web", "gain", '{"address":"/output/gain/db","args":[-6.5]}')
put("web", "name", '{"address":"/channel/2/name","args":["Vox \\u00e9"]}')
put("web", "deep", "[" * 4000)
PY

for target in "${targets[@]}"; do
    case $target in
        config_reader_fuzzer) kind=config ;;
        feed_reader_fuzzer) kind=feed ;;
        web_message_fuzzer) kind=web ;;
        *) kind=osc ;;
    esac
    corpus=build-fuzz/corpus-$target
    mkdir -p "$corpus" build-fuzz/findings
    echo "== $target for ${seconds}s"
    HOME=$(mktemp -d) build-fuzz/$target -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=3072 \
        -artifact_prefix=build-fuzz/findings/$target- -print_final_stats=1 "$corpus" "$seeds/$kind" 2>&1 | tail -n 20
done

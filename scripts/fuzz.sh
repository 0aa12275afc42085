#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan into
# build-fuzz/, then runs each for the given number of seconds (default 120).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
packages=(clang libclang-rt-14-dev)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
    sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S tests/fuzz -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$(nproc)"

for target in config_reader_fuzzer osc_datagram_fuzzer osc_decoder_fuzzer; do
    corpus=build-fuzz/corpus-$target
    mkdir -p "$corpus"
    echo "== $target for ${seconds}s"
    HOME=$(mktemp -d) build-fuzz/$target -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
done

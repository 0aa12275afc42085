#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# asking apt only for what is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    # toolchain
    g++ cmake make pkg-config git clang-format ccache
    # framework and audio back-ends
    juce-modules-source libjack-jackd2-dev libasound2-dev libcurl4-gnutls-dev
    # untrusted XML (session, configuration files, update feed)
    libexpat1-dev
    # OSC and web remote service discovery
    libavahi-client-dev
    # the web remote: its HTTP and WebSocket server (Boost.Beast) and the QR code of its address
    libboost-dev libqrencode-dev
    # tests and benchmarks; the reference mixer and meter bridge of the CPU
    # comparison, with the Python GTK bindings the mixer's package leaves out, and
    # the profiler
    libgtest-dev libgmock-dev libbenchmark-dev
    jack-mixer python3-gi python3-gi-cairo gir1.2-gtk-3.0 meterbridge linux-perf
    # a small window manager, so that the benchmark can minimise a window
    twm
    # running the app and the end-to-end tests without hardware
    jackd2 xvfb xauth x11-utils fonts-dejavu-core liblo-tools imagemagick xdotool
    # the web remote's page in a real browser, driven by WebDriver
    chromium chromium-driver python3-selenium
    # a private PipeWire for the end-to-end tests of its JACK layer and ALSA plug-in
    pipewire pipewire-bin pipewire-jack wireplumber dbus
    # install checks and the Debian package (xdg-mime reads the MIME database
    # through libfile-mimeinfo-perl when no desktop is running)
    desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl dpkg-dev file
    # the discovery test: its own network namespace with its own bus and Avahi daemon
    avahi-daemon avahi-utils util-linux iproute2
    # the studio session manager's server, built from ../shared/peers for its test
    meson ninja-build liblo-dev
    # the fuzz targets: clang with libFuzzer and its sanitizer runtimes
    clang libclang-rt-14-dev
)

# The remote-surface test's client is built on osc.js from npm. A machine whose
# Node.js already brings npm (as other distributions' packages do) keeps it: Debian's
# npm package would conflict with that Node.js.
if ! command -v npm > /dev/null; then
    packages+=(nodejs npm)
fi

# PipeWire's ALSA plug-in is only downloaded: installed, it would point every
# user's default ALSA device at PipeWire. The tests unpack it for themselves.
download_pipewire_alsa() {
    local cache
    cache="$(cd "$(dirname "$0")/.." && pwd)/.cache/debs"
    compgen -G "$cache/pipewire-alsa_*.deb" > /dev/null && return 0
    mkdir -p "$cache"
    echo "Downloading pipewire-alsa into $cache"
    (cd "$cache" && apt-get download pipewire-alsa 2> /dev/null) \
        || { "${sudo[@]}" apt-get update && (cd "$cache" && apt-get download pipewire-alsa); }
}

# osc.js at the versions of the committed lock file, into the test's own folder.
install_oscjs() {
    local folder
    folder="$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/oscjs"
    [[ -d "$folder/node_modules/osc" ]] && return 0
    echo "Installing osc.js into $folder"
    (cd "$folder" && npm ci --omit=optional --no-audit --no-fund)
}

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    download_pipewire_alsa
    install_oscjs
    exit 0
fi

echo "Installing: ${missing[*]}"

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update

# Installing avahi-daemon would start it on this machine's network; the tests start
# their own in a namespace of their own. Keep services from starting while we install.
policy=/usr/sbin/policy-rc.d
own_policy=false
if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
    "${sudo[@]}" chmod 755 "$policy"
    own_policy=true
fi
status=0
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" || status=$?
if $own_policy; then
    "${sudo[@]}" rm -f "$policy"
fi
if ((status == 0)); then
    download_pipewire_alsa
    install_oscjs || status=$?
fi
exit $status

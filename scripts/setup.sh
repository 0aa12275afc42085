#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# asking apt only for what is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    # toolchain
    g++ cmake make pkg-config git clang-format ccache
    # framework and audio back-ends
    juce-modules-source libjack-jackd2-dev libasound2-dev libcurl4-gnutls-dev
    # OSC service discovery
    libavahi-client-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # running the app and the end-to-end tests without hardware
    jackd2 xvfb xauth x11-utils fonts-dejavu-core liblo-tools imagemagick xdotool
    # the discovery test: its own network namespace with its own bus and Avahi daemon
    avahi-daemon avahi-utils dbus util-linux iproute2
    # install checks and the Debian package
    desktop-file-utils dpkg-dev file
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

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
exit $status

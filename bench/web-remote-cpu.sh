#!/usr/bin/env bash
# The app's CPU use with the web remote on and live meters (8 inputs fed with a
# moving signal), first with no browser connected, then with 4 headless chromium
# pages paired and drawing the meters. Each measurement is CORVANE_BENCH_SECONDS
# (default 10) of the app's user and system time from /proc/<pid>/stat, printed
# as a percentage of one core. Runs in a network namespace of its own (loopback
# only) on a private display and JACK dummy server; needs root and a build.
#
#   bench/web-remote-cpu.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z "${CORVANE_BENCH_NS:-}" ]]; then
    exec unshare --mount --net env CORVANE_BENCH_NS=1 "$0" "$@"
fi
ip link set lo up
mount -t tmpfs none /dev/shm

build=$(cd "${1:-$here/../build}" && pwd)
seconds=${CORVANE_BENCH_SECONDS:-10}
set -- "$build/app/AudioCorvane" "$build/tests/e2e/corvane_jack_probe"
source "$here/../tests/e2e/harness.sh"

pin=482915
mkdir -p "$HOME/.config/Audio Corvane"
printf '<AudioCorvaneConfig version="1" oscLoopbackOnly="1" webRemoteEnabled="1" webRemotePort="9080" webRemotePin="%s"/>' "$pin" \
    > "$HOME/.config/Audio Corvane/config.xml"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"
"$E2E_PROBE" --client AudioCorvane --channels 8 --feed-only --settle-ms 100 --measure-ms $((seconds * 3000 + 60000)) > /dev/null &
E2E_PIDS+=($!)

ticks() {
    awk '{ print $14 + $15 }' "/proc/$E2E_APP_PID/stat"
}

# cpu_percent: the app's share of one core over the next $seconds seconds.
cpu_percent() {
    local before after
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    awk -v d=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / hz / s }'
}

sleep 2
none=$(cpu_percent)

/usr/bin/python3 - "http://127.0.0.1:9080" "$pin" "$E2E_TMP" << 'PY' &
import os, sys, tempfile, time
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

url, pin, work = sys.argv[1:4]
drivers = []
try:
    for _ in range(4):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run", "--window-size=390,844",
                     "--user-data-dir=" + tempfile.mkdtemp(dir=work)):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)
        drivers.append(driver)
        driver.get(url)
        wait = WebDriverWait(driver, 20)
        wait.until(lambda d: d.find_element(By.ID, "pin").is_displayed())
        driver.find_element(By.ID, "pin").send_keys(pin)
        driver.find_element(By.XPATH, '//button[text()="Connect"]').click()
        wait.until(lambda d: d.find_element(By.CSS_SELECTOR, '[role="status"]').text == "Connected")
    open(os.path.join(work, "browsers-ready"), "w").close()
    while not os.path.exists(os.path.join(work, "browsers-done")):
        time.sleep(0.2)
finally:
    for d in drivers:
        d.quit()
PY
E2E_PIDS+=($!)
for _ in $(seq 600); do
    [[ -e "$E2E_TMP/browsers-ready" ]] && break
    sleep 0.1
done
[[ -e "$E2E_TMP/browsers-ready" ]] || e2e_fail "the 4 browsers did not connect"
sleep 2
four=$(cpu_percent)
touch "$E2E_TMP/browsers-done"

echo "app CPU with the web remote on and live meters, ${seconds} s each:"
echo "  no browser:  ${none} % of one core"
echo "  4 browsers:  ${four} % of one core"

#!/usr/bin/env bash
# Makes docs/web-remote-tab.png (the Web Remote tab with its QR code) and
# docs/web-remote-phone.png (the page at 390 x 844 with input 3 selected and live
# meters). Runs in a network namespace of its own whose one LAN address is on a
# virtual link, since the remote listens on every interface for the QR code.
# Needs root and a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${CORVANE_SCREENSHOT_NS:-}" ]]; then
    exec unshare --mount --net env CORVANE_SCREENSHOT_NS=1 "$0" "$@"
fi
ip link set lo up
ip link add lan0 type veth peer name lan1
ip addr add 192.168.20.14/24 dev lan0
ip link set lan1 up
ip link set lan0 up
mount -t tmpfs none /dev/shm

build_dir=${CORVANE_BUILD_DIR:-build}
docs=$PWD/docs
set -- "$build_dir/app/AudioCorvane" "$build_dir/tests/e2e/corvane_jack_probe"
source tests/e2e/harness.sh

pin=482915
mkdir -p "$HOME/.config/Audio Corvane"
printf '<AudioCorvaneConfig version="1" webRemoteEnabled="1" webRemotePort="9080" webRemotePin="%s"/>' "$pin" \
    > "$HOME/.config/Audio Corvane/config.xml"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

"$E2E_PROBE" --client AudioCorvane --channels 8 --feed-only --settle-ms 100 --measure-ms 30000 &
E2E_PIDS+=($!)
e2e_click 722 24  # the bottom panel
sleep 0.3
e2e_click 290 448 # its "Web Remote" tab
sleep 1
import -window "$(e2e_window)" "$docs/web-remote-tab.png"
echo "wrote $docs/web-remote-tab.png"

/usr/bin/python3 - "http://127.0.0.1:9080" "$pin" "$docs/web-remote-phone.png" "$E2E_TMP" << 'PY'
import sys, tempfile, time
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

url, pin, shot, work = sys.argv[1:5]
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run",
             "--user-data-dir=" + tempfile.mkdtemp(dir=work)):
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)
try:
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    driver.get(url)
    wait = WebDriverWait(driver, 10)
    wait.until(lambda d: d.find_element(By.ID, "pin").is_displayed())
    driver.find_element(By.ID, "pin").send_keys(pin)
    driver.find_element(By.XPATH, '//button[text()="Connect"]').click()
    wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, '[aria-label^="Input 3: "]'))
    driver.find_element(By.CSS_SELECTOR, '[aria-label^="Input 3: "]').click()
    wait.until(lambda d: d.find_element(By.CSS_SELECTOR, '[aria-label^="Input 3: "]').get_attribute("aria-pressed") == "true")
    time.sleep(1)  # a second of meters
    driver.save_screenshot(shot)
    print("wrote " + shot)
finally:
    driver.quit()
PY

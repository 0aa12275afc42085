#!/usr/bin/python3
"""Drives the web remote in headless chromium against the running app.

    web_remote.py URL PIN PROBE OSC_PORT WORK_DIR [SCREENSHOT]

URL is the remote's address on loopback, PIN the one the test seeded, PROBE the
JACK probe, OSC_PORT where the app takes OSC. For the restart it writes
WORK_DIR/restart and waits for WORK_DIR/restarted, which the shell script makes
once the app is up again. Prints "FAIL: ..." and exits 1 on the first fault.
"""

import http.client
import json
import math
import os
import socket
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

URL, PIN, PROBE, OSC_PORT, WORK = sys.argv[1:6]
SHOT = sys.argv[6] if len(sys.argv) > 6 else None
HOST = URL.split("//")[1].rstrip("/")
BROWSERS = []


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def poll(what, condition, seconds=5.0):
    """Waits for condition() to be true; returns how long it took."""
    start = time.monotonic()
    while True:
        value = condition()
        if value:
            return time.monotonic() - start
        if time.monotonic() - start > seconds:
            fail(what)
        time.sleep(0.02)


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run", "--window-size=390,844",
                 "--user-data-dir=" + tempfile.mkdtemp(dir=WORK, prefix="chromium-")):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)
    BROWSERS.append(driver)
    # Headless windows have a minimum width; a phone's viewport is emulated.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    driver.get(URL)
    return driver


def by_label(driver, label):
    found = driver.find_elements(By.CSS_SELECTOR, '[aria-label="%s"]' % label)
    return found[0] if found else None


def strip(driver, n):
    found = driver.find_elements(By.CSS_SELECTOR, '[aria-label^="Input %d: "]' % n)
    return found[0] if found else None


def pressed(element):
    return element is not None and element.get_attribute("aria-pressed") == "true"


def status(driver):
    return driver.find_element(By.CSS_SELECTOR, '[role="status"]').text


def pair(driver, pin):
    pin_box = driver.find_element(By.ID, "pin")
    poll("the page never asked for the PIN", pin_box.is_displayed)
    pin_box.clear()
    pin_box.send_keys(pin)
    driver.find_element(By.XPATH, '//button[text()="Connect"]').click()


def connect(driver):
    pair(driver, PIN)
    poll("the page never said Connected", lambda: status(driver) == "Connected")
    poll("no strips after pairing", lambda: strip(driver, 8) is not None)


def probe(*arguments):
    out = subprocess.run([PROBE, "--client", "AudioCorvane", "--channels", "8", *arguments],
                         capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        fail("the probe could not reach the app: " + out.stderr)
    ports = {}
    for line in out.stdout.splitlines():
        words = line.split()
        if words and words[0] == "rms":
            ports[words[1]] = {"rms": float(words[2]), "freq": float(words[4]), "heard": int(words[10])}
    return ports


def expect_on_first_pair(ports, input_number, rms, what):
    for ch in range(1, 9):
        port = ports.get("out_%d" % ch)
        if port is None:
            fail("no measurement of out_%d" % ch)
        if ch <= 2:
            want = 110 * (input_number + 1)
            if abs(port["freq"] - want) > 5 or abs(port["rms"] - rms) > 0.04 * rms + 1e-6:
                fail("%s: out_%d should carry %d Hz at rms %.4f, measured %s" % (what, ch, want, rms, port))
        elif port["rms"] > 1e-6:
            fail("%s: out_%d should be silent, measured %s" % (what, ch, port))


def raw_request(lines, source="127.0.0.1"):
    """Sends one hand-made request and returns its status code."""
    host, port = HOST.split(":")
    with socket.create_connection((host, int(port)), timeout=5, source_address=(source, 0)) as s:
        s.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
        answer = b""
        while b"\r\n" not in answer:
            chunk = s.recv(4096)
            if not chunk:
                break
            answer += chunk
    return int(answer.split(b" ")[1]) if answer else 0


def upgrade(origin=None, token=None):
    lines = ["GET /ws HTTP/1.1", "Host: " + HOST, "Upgrade: websocket", "Connection: Upgrade",
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==", "Sec-WebSocket-Version: 13"]
    if origin:
        lines.append("Origin: " + origin)
    if token:
        lines.append("Cookie: " + token)
    return raw_request(lines)


def post_pin(pin, source):
    host, port = HOST.split(":")
    connection = http.client.HTTPConnection(host, int(port), timeout=5, source_address=(source, 0))
    connection.request("POST", "/pair", body=pin, headers={"Content-Type": "text/plain"})
    answer = connection.getresponse()
    text = answer.read().decode()
    connection.close()
    return answer.status, text


def main():
    first = browser()

    # A wrong PIN is refused on the page; the right one connects.
    pair(first, "000000" if PIN != "000000" else "111111")
    poll("a wrong PIN was not refused on the page",
         lambda: first.find_element(By.ID, "pinError").text == "Wrong PIN")
    connect(first)
    if SHOT:
        first.save_screenshot(SHOT)

    # A tap on "Input 3" puts input 3 on the first pair.
    strip(first, 3).click()
    poll("Input 3 was not shown selected", lambda: pressed(strip(first, 3)))
    full = 0.5 / math.sqrt(2)
    expect_on_first_pair(probe("--settle-ms", "400", "--measure-ms", "800"), 3, full, "Input 3")

    # -6 dB on the fader (12 steps of 0.5 dB) halves the amplitude.
    gain = by_label(first, "Output gain")
    for _ in range(12):
        gain.send_keys(Keys.ARROW_LEFT)
    poll("the fader did not come to rest at -6.0 dB",
         lambda: first.find_element(By.ID, "gainText").text == "-6.0 dB" and gain.get_attribute("value") == "-6")
    expect_on_first_pair(probe("--settle-ms", "400", "--measure-ms", "800"), 3, full * 10 ** (-6 / 20), "-6 dB")

    # Dim is 20 dB down from there; Mute silences.
    first.find_element(By.ID, "dim").click()
    poll("Dim was not shown on", lambda: pressed(first.find_element(By.ID, "dim")))
    expect_on_first_pair(probe("--settle-ms", "400", "--measure-ms", "800"), 3, full * 10 ** (-26 / 20), "Dim")
    first.find_element(By.ID, "mute").click()
    poll("Mute was not shown on", lambda: pressed(first.find_element(By.ID, "mute")))
    ports = probe("--settle-ms", "400", "--measure-ms", "600")
    if any(p["rms"] > 1e-6 for p in ports.values()):
        fail("Mute is not silent: %s" % ports)
    first.find_element(By.ID, "mute").click()
    first.find_element(By.ID, "dim").click()
    poll("Dim and Mute were not shown off", lambda: not pressed(first.find_element(By.ID, "dim"))
         and not pressed(first.find_element(By.ID, "mute")))

    # A change by OSC shows on the page within 300 ms.
    start = time.monotonic()
    subprocess.run(["oscsend", "127.0.0.1", OSC_PORT, "/channel/select", "i", "5"], check=True)
    poll("the OSC selection of input 5 did not show", lambda: pressed(strip(first, 5)), 2)
    took = time.monotonic() - start
    if took > 0.3:
        fail("the OSC selection took %.0f ms to show" % (took * 1000))
    print("OSC change shown after %.0f ms" % (took * 1000), flush=True)

    # The meters follow the levels fed: input 5 at full scale, the others at 0.5.
    feeding = subprocess.Popen([PROBE, "--client", "AudioCorvane", "--channels", "8", "--full-scale", "5",
                                "--settle-ms", "1500", "--measure-ms", "3000"], stdout=subprocess.DEVNULL)
    want = {1: 20 * math.log10(full), 5: 20 * math.log10(1 / math.sqrt(2))}

    def meters_close():
        for n, db in want.items():
            meter = strip(first, n).find_element(By.XPATH, '../*[@role="meter"]')
            if abs(float(meter.get_attribute("aria-valuenow")) - db) > 3:
                return False
        return True

    poll("the meters' aria-valuenow did not come within 3 dB of %s" % want, meters_close, 4)
    feeding.wait(timeout=30)
    poll("the meters did not fall when the feed stopped", lambda: float(
        strip(first, 1).find_element(By.XPATH, '../*[@role="meter"]').get_attribute("aria-valuenow")) < -40, 5)

    # A second browser pairs by itself and each sees the other's changes.
    second = browser()
    connect(second)
    poll("the second browser did not get the selection", lambda: pressed(strip(second, 5)))
    second.find_element(By.ID, "mute").click()
    poll("the first browser did not see the second's Mute", lambda: pressed(first.find_element(By.ID, "mute")))
    strip(first, 2).click()
    poll("the second browser did not see the first's selection", lambda: pressed(strip(second, 2)))
    second.find_element(By.ID, "mute").click()
    poll("the first browser did not see Mute off", lambda: not pressed(first.find_element(By.ID, "mute")))

    # The app restarts: the page says so, reconnects and shows the new app's state.
    open(os.path.join(WORK, "restart"), "w").close()
    poll("the page did not say Reconnecting…", lambda: status(first) == "Reconnecting…", 20)
    poll("the page did not reconnect", lambda: os.path.exists(os.path.join(WORK, "restarted"))
         and status(first) == "Connected", 60)
    poll("the restarted app's state did not show: gain -6.0 dB, nothing selected",
         lambda: first.find_element(By.ID, "gainText").text == "-6.0 dB"
         and not any(pressed(strip(first, n)) for n in range(1, 9)))

    # The security checks, against a paired browser's token.
    cookie = first.get_cookies()
    if not cookie or not cookie[0].get("httpOnly"):
        fail("no HttpOnly token cookie: %s" % first.get_cookies())
    token = "%s=%s" % (cookie[0]["name"], cookie[0]["value"])
    origin = "http://" + HOST
    if upgrade(origin, token) != 101:
        fail("a paired upgrade from the page's own Origin was not accepted")
    if upgrade("http://elsewhere.example", token) != 403:
        fail("an upgrade from another Origin was not refused with 403")
    if upgrade(origin, None) not in (401, 403):
        fail("an upgrade without a token was not refused")
    if raw_request(["GET / HTTP/1.1", "Host: rebound.example:" + HOST.split(":")[1], "Connection: close"]) != 403:
        fail("a request with a foreign Host was not refused with 403")
    if raw_request(["GET / HTTP/1.1", "Host: " + HOST, "Connection: close"]) != 200:
        fail("the page itself was not served")

    # Another loopback address of its own: five wrong PINs, then 429 even for the right one.
    for attempt in range(1, 6):
        code, text = post_pin("999999" if PIN != "999999" else "888888", "127.0.0.2")
        if code != 403:
            fail("wrong PIN %d got %d %s" % (attempt, code, text))
    code, text = post_pin(PIN, "127.0.0.2")
    if code != 429 or text != "Too many attempts - wait a minute":
        fail("the 6th attempt within a minute got %d %s" % (code, text))
    code, text = post_pin(PIN, "127.0.0.1")
    if code != 200 or "token" not in json.loads(text):
        fail("the lockout of one address kept out another: %d %s" % (code, text))

    print("PASS: the web remote in a browser", flush=True)


try:
    main()
finally:
    for b in BROWSERS:
        b.quit()

#!/usr/bin/env python3
"""Times to the first drawn menu on a cold visit, on four kinds of phone and
line: as the machine is, the CPU slowed 4x (a mid-range phone), a 9 Mbps line
with 40 ms of latency, and a 1.6 Mbps line with 150 ms and the CPU slowed 4x
(a slow 3G phone). Each visit is in a browser context of its own: no cache,
no service worker, no stored preferences. The web test calls times(); run
alone it serves the build itself and prints the four times.

    web/test/menu_times.py BUILD-WEB [RUNS]"""
import pathlib, re, sys, threading, time

sys.path.insert(0, str(pathlib.Path(__file__).parent))
sys.path.insert(0, str(pathlib.Path(__file__).parent.parent))
from cdp import Chromium  # noqa: E402

# (label, CPU slowdown, download bytes a second or None, latency ms)
CONDITIONS = [
    ("1x", 1, None, 0),
    ("4x CPU", 4, None, 0),
    ("9 Mbps/40 ms", 1, 9_000_000 / 8, 40),
    ("1.6 Mbps/150 ms, 4x CPU", 4, 1_600_000 / 8, 150),
]
PHONE = (844, 390, 3)
SLOW_LINE_BUDGET_MS = 5000
LINE = re.compile(r"^first frame drawn after (\d+) ms")


def console_lines(browser, session, start):
    for e in browser.events[start:]:
        if e.get("sessionId") == session and e.get("method") == "Runtime.consoleAPICalled":
            yield " ".join(str(a.get("value", "")) for a in e["params"]["args"])


def cold_visit(browser, url, cpu, throughput, latency, timeout=60, then=None):
    """Milliseconds from navigation to the menu's first frame, or None; with `then`, what
    then(browser, console lines) answers once the menu is drawn, in the same fresh context."""
    context = browser.send("Target.createBrowserContext", {"disposeOnDetach": True}, session=False)["browserContextId"]
    target = browser.send("Target.createTarget", {"url": "about:blank", "browserContextId": context},
                          session=False)["targetId"]
    saved = browser.session
    browser.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                   session=False)["sessionId"]
    try:
        w, h, ratio = PHONE
        browser.send("Runtime.enable")
        browser.send("Network.enable")
        browser.send("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": ratio,
                                                            "mobile": True})
        browser.send("Emulation.setCPUThrottlingRate", {"rate": cpu})
        if throughput:
            browser.send("Network.emulateNetworkConditions", {"offline": False, "latency": latency,
                                                              "downloadThroughput": throughput,
                                                              "uploadThroughput": throughput / 2})
        start = len(browser.events)
        browser.send("Page.navigate", {"url": url})
        end = time.time() + timeout
        while time.time() < end:
            browser.pump(0.1)
            hit = next((LINE.match(l) for l in console_lines(browser, browser.session, start) if LINE.match(l)), None)
            if hit:
                if then:
                    return then(browser, lambda: list(console_lines(browser, browser.session, start)))
                return int(hit.group(1))
        return None
    finally:
        browser.send("Target.closeTarget", {"targetId": target}, session=False)
        browser.send("Target.disposeBrowserContext", {"browserContextId": context}, session=False)
        browser.session = saved


def times(browser, url, runs=1):
    """{label: the best of `runs` cold visits' milliseconds to the menu (None if it never drew)}."""
    out = {}
    for label, cpu, throughput, latency in CONDITIONS:
        got = [cold_visit(browser, url, cpu, throughput, latency) for _ in range(runs)]
        got = [g for g in got if g is not None]
        out[label] = min(got) if got else None
    return out


def first_opening(browser, url, at, scene, timeout=30):
    """A cold visit's touch on the menu at `at` (CSS pixels), left until `scene` has been open two
    seconds: the time of the touch (time.time(), to count what the server sent since), or None."""
    def touch_and_count(b, lines):
        b.pump(0.5)
        touched = time.time()
        point = [{"x": at[0], "y": at[1], "id": 1}]
        b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        b.pump(0.08)
        b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        end = time.time() + timeout
        while time.time() < end and not any("scene loaded: " + scene in l for l in lines()):
            b.pump(0.1)
        if not any("scene loaded: " + scene in l for l in lines()):
            return None
        b.pump(2.0)
        return touched
    return cold_visit(browser, url, 1, None, 0, then=touch_and_count)


def describe(result):
    return ", ".join(f"{label} {ms / 1000:.2f} s" if ms is not None else f"{label} never"
                     for label, ms in result.items())


def main():
    from serve import server as site_server
    site = pathlib.Path(sys.argv[1]).resolve()
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    server = site_server(site, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/nubaro.html"
    browser = Chromium(*PHONE[:2], open("/dev/null", "w"))
    try:
        print("menu drawn after (cold, best of %d): %s" % (runs, describe(times(browser, url, runs))))
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()

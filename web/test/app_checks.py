"""The web test's checks of the page as an installed app: the manifest and its
icons, the service worker, the offline card, what is downloaded and when.
web_test.py calls them in order; each returns what check() takes."""
import base64, io, json, pathlib, re, sys, threading, time

sys.path.insert(0, str(pathlib.Path(__file__).parent.parent))
from serve import SiteHandler  # noqa: E402
import menu_times  # noqa: E402

MENU_BYTES_BUDGET = 1_000_000      # compressed bytes fetched before the menu draws
MENU_MS_BUDGET, CACHED_MS_BUDGET = 500, 150


class Network:
    """What the test's server sent, and a switch that takes it offline: it then
    drops every connection unanswered, as a phone without a signal does."""
    def __init__(self):
        self.offline = False
        self.delay = 0.0         # seconds each pack waits before it is answered (a slow line)
        self.next_version = None  # when set, sw.js names this version: a new build on the server
        self.fail_packs = 0      # this many of the next pack requests are answered 503 (a host that hiccups)
        self.sent = []           # (time, path, body bytes) of every answer
        self.refused = []        # (time, path) of every request dropped offline
        self.lock = threading.Lock()

    def handler(self):
        net = self

        class Handler(SiteHandler):
            def send_head(self):
                if net.offline:
                    with net.lock:
                        net.refused.append((time.time(), self.path))
                    self.close_connection = True
                    return None
                if net.next_version and self.path.split("?")[0] == "/sw.js":
                    return self.next_worker()
                if net.delay and "/packs/" in self.path:
                    time.sleep(net.delay)
                if net.fail_packs and "/packs/" in self.path:
                    with net.lock:
                        net.fail_packs -= 1
                    self.send_error(503)
                    return None
                f = super().send_head()
                with net.lock:
                    net.sent.append((time.time(), self.path.split("?")[0], getattr(self, "body_bytes", 0)))
                return f

            def next_worker(self):
                text = (pathlib.Path(self.directory) / "sw.js").read_text()
                body = re.sub(r'"version":"[0-9a-f]+"', '"version":"%s"' % net.next_version, text, 1).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/javascript")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return io.BytesIO(body)

            def send_header(self, keyword, value):
                if keyword == "Content-Length":
                    self.body_bytes = int(value)
                super().send_header(keyword, value)

            def send_response(self, code, message=None):
                self.body_bytes = 0
                super().send_response(code, message)

        return Handler

    def since(self, t0):
        with self.lock:
            return [s for s in self.sent if s[0] >= t0]


def before_menu(page, first_ms):
    """Compressed bytes fetched before the menu drew, per file (as the browser counted them)."""
    entries = page.js("performance.getEntriesByType('resource').map(e => [e.name, e.responseEnd, e.encodedBodySize])"
                      ".concat(performance.getEntriesByType('navigation').map(e => [e.name, 0, e.encodedBodySize]))")
    sizes = {}
    for name, end, size in entries:
        if first_ms is not None and end > first_ms:
            continue
        path = name.split("?")[0].split("/", 3)[3] if name.count("/") >= 3 else name
        sizes[path] = sizes.get(path, 0) + size
    total = sum(sizes.values())
    print(f"budget: fetched before the menu drew {total / 1e6:.2f} MB compressed (budget "
          f"{MENU_BYTES_BUDGET / 1e6:.1f} MB{'' if total <= MENU_BYTES_BUDGET else ', NOT met'}): " +
          ", ".join(f"{f} {s / 1e3:.0f} kB" for f, s in sorted(sizes.items(), key=lambda x: -x[1])))
    print(f"budget: menu drawn {first_ms} ms after navigation on a cold cache (budget {MENU_MS_BUDGET} ms)")
    phone = [f for f in sizes if f.startswith("packs/phone.")]
    code = [f for f in sizes if f.startswith("packs/program-3d.")]
    return (0 < total <= MENU_BYTES_BUDGET and "nubaro.wasm" in sizes and not phone and not code,
            f"the menu's download is compressed, at most {MENU_BYTES_BUDGET / 1e6:.1f} MB ({total / 1e6:.2f} MB), "
            f"without the 3D games' code ({code or 'not fetched'}) "
            f"and holds no game's packs (the tablet's: {phone or 'none'})")


AFTER_MENU_EXTRA_BUDGET = 8_000  # bytes past the packs the visit opened: the worker's script (2 kB) and a margin


def after_menu(net, menu_at, site, opened):
    """What the page downloaded from its menu's first frame until its service worker was active: the packs
    of the scenes the visit opened (`opened`, in English, and a house ad's pictures) and nothing else past
    AFTER_MENU_EXTRA_BUDGET. The worker's install asks for the program again, which must cost a 304."""
    packs = json.loads((site / "packs.json").read_text())
    languages = packs.get("languages", {})
    asked = {"/" + packs["packs"][n]["file"] for scene in opened for n in packs["scenes"].get(scene, [])
             if languages.get(n, "en") == "en"}
    asked |= {"/" + p["file"] for n, p in packs["packs"].items() if n.startswith("ads-")}
    after = [(path, size) for t, path, size in net.since(menu_at)]
    wanted = sum(s for p, s in after if p in asked)
    extra = [(p, s) for p, s in after if p not in asked and s > 0]
    print(f"budget: fetched after the menu drew, until the worker was active, {sum(s for _, s in after) / 1e3:.0f} kB: "
          f"{wanted / 1e3:.0f} kB the packs of {', '.join(opened)}, {sum(s for _, s in extra) / 1e3:.1f} kB more "
          f"(budget {AFTER_MENU_EXTRA_BUDGET / 1e3:.0f} kB): " +
          ", ".join(f"{p} {s / 1e3:.1f} kB" for p, s in sorted(extra, key=lambda x: -x[1])))
    program = [(p, s) for p, s in after if p in ("/nubaro.wasm", "/nubaro.js") and s > 0]
    favicon = [p for _, p, _ in net.sent if p == "/favicon.ico"]
    return (not program and not favicon and sum(s for _, s in extra) <= AFTER_MENU_EXTRA_BUDGET,
            f"after the menu only the opened scenes' packs come, and {AFTER_MENU_EXTRA_BUDGET / 1e3:.0f} kB more at "
            f"most ({', '.join(f'{p} {s / 1e3:.1f} kB' for p, s in extra) or 'nothing more'}); the worker's install "
            f"revalidates the program instead of downloading it again "
            f"({', '.join(f'{p} {s / 1e3:.0f} kB' for p, s in program) or 'no second download'}), and the page "
            f"asks for no /favicon.ico ({len(favicon)} asks)")


def manifest(page):
    """The manifest as Chromium reads it, and its icons."""
    got = page.b.send("Page.getAppManifest")
    errors = [e["message"] for e in got.get("errors", [])]
    data = json.loads(got.get("data") or "{}")
    icons = {(i["sizes"], i.get("purpose", "any")) for i in data.get("icons", [])}
    loaded = page.js("""Promise.all(%s.map(src => new Promise(done => {
        const img = new Image(); img.onload = () => done(img.naturalWidth); img.onerror = () => done(0); img.src = src;
      })))""" % json.dumps([i["src"] for i in data.get("icons", [])]))
    want = {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")}
    ok = (not errors and data.get("name") == "Nubaro" and data.get("short_name") and data.get("display") == "fullscreen"
          and data.get("orientation") == "landscape" and data.get("theme_color") and data.get("background_color")
          and want <= icons and loaded == [int(i["sizes"].split("x")[0]) for i in data["icons"]])
    return ok, (f"the manifest names the app, fullscreen, landscape, its colours and icons 192, 512 and maskable "
                f"({'; '.join(errors) or 'no errors'}; icons {sorted(icons)} drawn at {loaded})")


def worker_active(page, timeout=20):
    state = page.js("""Promise.race([
        navigator.serviceWorker.ready.then(r => r.active && r.active.state === 'activated' ? 'activated' :
          new Promise(done => r.active.addEventListener('statechange', () => done(r.active.state)))),
        new Promise(done => setTimeout(() => done('none after %d s'), %d))])""" % (timeout, timeout * 1000))
    caches = page.js("caches.keys()")
    return state == "activated" and len(caches) == 1, f"a service worker is active ({state}; caches {caches})"


def reload_timed(page, what):
    page.reload()
    line = page.wait_line(r"^first frame drawn after \d+ ms", 30)
    return int(line.split()[4]) if line else None


def from_worker_cache(page):
    """A reload served by the worker: the menu's time, and nothing from the network but the worker's own check."""
    ms = reload_timed(page, "reload from the worker's cache")
    controlled = page.js("!!navigator.serviceWorker.controller")
    print(f"budget: menu drawn {ms} ms after navigation from the service worker's cache "
          f"(budget {CACHED_MS_BUDGET} ms)")
    return ms is not None and controlled, f"a reload is served by the service worker (menu after {ms} ms)"


def card_state(page):
    return page.js("""(() => { const c = document.getElementById('offline');
      const l = document.getElementById('loading');
      return {card: !!c && c.classList.contains('shown'), loading: !l.classList.contains('done'),
              home: !!document.querySelector('#page-home.shown')}; })()""")


def home_button_box(page):
    return page.js("""(() => { const r = document.getElementById('page-home').getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2, r.width]; })()""")


def menu_games(site=None):
    """The games' scenes in menu order (GameN_Name by its number N), from the packs the build recorded
    for the site (the test's first argument unless given)."""
    packs = json.loads((pathlib.Path(site or sys.argv[1]) / "packs.json").read_text())
    games = [s for s in packs["scenes"] if re.match(r"Game\d+_", s)]
    return sorted(games, key=lambda s: int(re.match(r"Game(\d+)_", s)[1]))


def game_at(i, w, h, count=None):
    """The menu's button of game i (from 0) of `count` (default: every game the site has), in CSS
    pixels, on a screen wider than tall, as game/shared/main_menu_scene.cpp lays the grid out: three
    rows of four 320 x 300 canvas units apart, and when there are more than twelve games more columns,
    the grid narrowed to the width of four."""
    count = len(menu_games()) if count is None else count
    s = min(w / 1920, h / 1080)
    columns = max(4, -(-count // 3))
    shrink = 4 / columns
    row, col = divmod(i, columns)
    x = (col - (columns - 1) / 2) * 320 * shrink
    y = -60 + (1 - row) * 300 * shrink
    return w / 2 + x * s, h / 2 - y * s


def rate_dialog_no(w, h):
    """The rate dialog's No, which the menu shows on some visits over its games."""
    s = min(w / 1920, h / 1080)
    return w / 2 + 230 * s, h / 2 + 200 * s


def fetched_ahead(page, seconds=5):
    """The idle menu downloads the packs of the games likely next, without the loading screen."""
    page.mark()
    shown = False
    end = time.time() + seconds
    while time.time() < end:
        page.b.pump(0.25)
        shown = shown or page.js("!document.getElementById('loading').classList.contains('done')")
    ahead = [l.split(": ", 1)[1] for l in page.since_mark() if l.startswith("fetching ahead: ")]
    return bool(ahead) and not shown, (f"the idle menu fetches the likely games' packs ahead ({', '.join(ahead) or 'none'}) "
                                       f"without the loading screen ({'shown' if shown else 'not shown'})")


CONNECTION = "(c => c ? [c.effectiveType, c.downlink, c.rtt, c.saveData] : 'not reported')(navigator.connection)"


def no_fetch_ahead(page):
    """On a slow line (1.6 Mbps, 150 ms), and on a fast one where the browser asks to save data,
    the idle menu fetches nothing ahead."""
    b, results = page.b, []
    b.send("Network.enable")
    save_data = "Object.defineProperty(NetworkInformation.prototype, 'saveData', {get: () => true});"
    for what, conditions, script in (
            ("a slow line", {"offline": False, "latency": 150, "downloadThroughput": 200_000,
                             "uploadThroughput": 100_000}, None),
            ("a line saving data", None, save_data)):
        added = b.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})["identifier"] if script else None
        if conditions:
            b.send("Network.emulateNetworkConditions", conditions)
        try:
            page.reload()
            drawn = page.wait_line(r"^first frame drawn after", 60)
            b.pump(5.0)
            connection = page.js(CONNECTION)
            ahead = [l for l in page.since_mark() if l.startswith("fetching ahead: ")]
        finally:
            if conditions:
                b.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0, "downloadThroughput": -1,
                                                            "uploadThroughput": -1})
            if added:
                b.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added})
        results.append((drawn is not None and not ahead,
                        f"on {what} the idle menu fetches nothing ahead (connection {connection}; "
                        f"{', '.join(ahead) or 'nothing fetched'})"))
    page.reload()
    page.wait_line(r"^first frame drawn after", 30)
    return results


def offline(page, net, w, h, visited, unvisited, menu_drawn, decode_png):
    """Offline: a reload draws the menu and a game visited before plays; a game never
    visited shows the card, retries back off, and its home button works."""
    results = []
    net.offline = True
    try:
        ms = reload_timed(page, "offline reload")
        page.b.pump(0.5)
        ok, how = menu_drawn(decode_png(page.shot(small=True)))
        results.append((ms is not None and ok, f"offline, a reload draws the menu ({how}, after {ms} ms)"))

        page.mark()
        page.touch(*game_at(visited[0], w, h))
        opened = page.wait_line(r"scene loaded: " + visited[1], 15)
        page.b.pump(1.0)
        missing = [l for l in page.since_mark() if "resource not found" in l]
        results.append((opened is not None and not missing,
                        f"offline, a game visited before opens with its resources ({visited[1]}: {opened is not None}"
                        f"{'; ' + missing[0] if missing else ''})"))
        page.back_to_menu(w, h)
        page.b.pump(0.5)

        t0 = time.time()
        page.mark()
        page.touch(*game_at(unvisited[0], w, h))
        page.b.pump(5.0)
        state = card_state(page)
        page.shot(f"offline-card-{w}x{h}.png")
        refused = [p for t, p in net.refused if t >= t0 and "/packs/" in p]
        per_pack = max((refused.count(p) for p in set(refused)), default=0)
        results.append((state["card"] and state["home"] and 0 < per_pack <= 5,
                        f"offline, a game never visited shows the card with its home button ({state}), "
                        f"its downloads tried again with pauses ({len(refused)} tries of {len(set(refused))} packs "
                        f"in 5 s, at most {per_pack} of one)"))

        x, y, size = home_button_box(page)
        page.mark()
        page.touch(x, y)
        t1 = time.time()
        page.b.pump(3.0)
        after = card_state(page)
        retried = [p for t, p in net.refused if t >= t1 and p in refused]
        page.mark()
        page.touch(*game_at(visited[0], w, h))
        again = page.wait_line(r"scene loaded: " + visited[1], 10)
        results.append((not after["card"] and not after["loading"] and not retried and again is not None,
                        f"the card's home button ({size:.0f} px) drops the wait ({len(retried)} tries after it) and "
                        f"leaves the menu working ({after}; then {visited[1]} opens: {again is not None})"))
        page.back_to_menu(w, h)
    finally:
        net.offline = False
    return results


def phone(page, w, h, dpr=3):
    page.b.send("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": dpr,
                                                       "mobile": True})
    page.b.pump(0.8)


def loading_screen(page, net, game, shots):
    """A game opening on a slow line: its menu picture over a bar that starts at its own first byte.
    Shot at each phone size in `shots` (landscape first: the menu is touched there)."""
    (w, h), results = shots[0], []
    phone(page, w, h)
    net.delay = 6.0
    try:
        page.mark()
        page.touch(*game_at(game[0], w, h))
        page.b.pump(1.0)
        seen = page.js("""(() => { const l = document.getElementById('loading'), p = document.getElementById('loading-picture');
          return {scene: l.classList.contains('scene') && !l.classList.contains('done'),
                  picture: p ? p.naturalWidth : 0, bar: parseFloat(document.getElementById('fill').style.width) || 0,
                  home: !!document.querySelector('#page-home.shown')}; })()""")
        for sw, sh in shots:
            phone(page, sw, sh)
            page.shot(f"loading-{sw}x{sh}.png")
        phone(page, w, h)
    finally:
        net.delay = 0.0
    opened = page.wait_line(r"scene loaded: " + game[1], 20)
    gone = page.js("!document.querySelector('#page-home.shown')")
    results.append((seen["scene"] and seen["picture"] > 0 and seen["bar"] < 20 and seen["home"] and opened is not None
                    and gone,
                    f"a game's loading screen shows its menu picture over a bar of its own bytes, and the home "
                    f"button until the game opens ({game[1]}: {seen}; opened {opened is not None}, home gone {gone}; "
                    f"opened {opened is not None})"))
    return results


def card_shots(page, net, game, shots):
    """The offline card at each phone size."""
    w, h = shots[0]
    phone(page, w, h)
    net.offline = True
    try:
        page.touch(*game_at(game[0], w, h))
        page.b.pump(2.0)
        shown = []
        for sw, sh in shots:
            phone(page, sw, sh)
            shown.append(card_state(page)["card"])
            page.shot(f"offline-card-{sw}x{sh}.png")
        x, y, _ = home_button_box(page)
        page.touch(x, y)
        page.b.pump(0.5)
        gone = not card_state(page)["card"]
    finally:
        net.offline = False
    return all(shown) and gone, f"the card at {', '.join(f'{a}x{b}' for a, b in shots)} (pixel ratio 3) and its home"



NEXT_VERSION = "0123456789abcdef"
CACHED_FILES = "caches.open(%s).then(c => c.keys()).then(r => r.map(x => new URL(x.url).pathname))"


def new_version(page, net, url):
    """A new build on the server: its worker waits while a page of the old one is open (that
    page keeps the old files), then takes over with one cache, the old one gone, keeping the
    packs the old one had that it still lists."""
    old = page.js("caches.keys()")
    before = page.js(CACHED_FILES % json.dumps(old[0])) if len(old) == 1 else []
    net.next_version = NEXT_VERSION
    try:
        waiting = page.js("""navigator.serviceWorker.getRegistration().then(r => r.update().then(() =>
          new Promise(done => { const t0 = Date.now(); (function look() {
            if (r.waiting) return done(true);
            if (Date.now() - t0 > 15000) return done(false);
            setTimeout(look, 100); })(); })))""")
        during = page.js("caches.keys()")
        page.goto("about:blank")  # the last page of the old version closes
        page.b.pump(1.5)
        page.goto(url)
        drawn = page.wait_line(r"^first frame drawn after", 30)
        page.b.pump(1.0)
        after = page.js("caches.keys()")
        files = page.js(CACHED_FILES % json.dumps("nubaro-" + NEXT_VERSION))
    finally:
        net.next_version = None
    carried = [f for f in before if f.startswith("/packs/phone.")]
    ok = (waiting and len(during) == 2 and after == ["nubaro-" + NEXT_VERSION] and drawn is not None
          and "/nubaro.wasm" in files and carried and all(f in files for f in carried))
    return ok, (f"a new version waits while a page of the old one is open ({waiting}, caches {during}), then "
                f"replaces the old cache {old} with its own ({after}), the menu drawn from it "
                f"({drawn is not None}), the tablet's pack carried over ({carried})")


KEEPING = "[0, 1, 2, 3].map(f => Module.nubaroOffline.keeping(f))"  # offered, on, kept bytes, every pack's bytes
KEPT_PACKS = """caches.keys().then(names => Promise.all(names.map(n => caches.open(n).then(c => c.keys()))))
  .then(lists => { const held = new Set(lists.flat().map(r => new URL(r.url).pathname.slice(1)));
    const packs = Module.nubaro.manifest().packs;
    return Object.keys(packs).filter(n => !held.has(packs[n].file)); })"""


def keep_every_game(browser, url, net, out):
    """On a fresh visit (a phone held wide), the grown-ups' "keep every game offline": off by default;
    its row turned on downloads every pack into the worker's cache, a pack whose download breaks is
    tried again, turned off the downloads stop, after a reload they go on by themselves, and at the
    end the worker holds every pack and the row's bar is full. Shots of the row go to `out`."""
    w, h = 844, 390
    s = min(w / 1920, h / 1080)
    row = (w / 2 - 410 * s, h / 2 + 345 * s)  # the left column's last row

    def visit(b, lines):
        def js(expression):
            return b.evaluate(expression)

        def wait(predicate, timeout):
            end = time.time() + timeout
            while time.time() < end and not predicate():
                b.pump(0.2)
            return predicate()

        def said(pattern):
            return [l for l in lines() if re.search(pattern, l)]

        def parents():
            js("ccall('nubaro_show_scene', null, ['string'], ['ParentalScreen'])")
            shown = wait(lambda: said(r"scene loaded: ParentalScreen$"), 10)
            b.pump(0.5)
            return shown

        def tap_row():
            for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                b.send("Input.dispatchMouseEvent", {"type": kind, "x": row[0], "y": row[1], "button": "left",
                                                    "clickCount": 1})
                b.pump(0.05)

        def shot(name):
            out.mkdir(parents=True, exist_ok=True)
            (out / name).write_bytes(base64.b64decode(b.send("Page.captureScreenshot", {"format": "png"})["data"]))

        def packs_asked_since(t0):
            return [p for t, p, _ in net.sent if t >= t0 and "/packs/" in p]

        faults = []
        controlled = wait(lambda: js("!!navigator.serviceWorker.controller"), 30)
        wait(lambda: js(KEEPING)[2] > 0, 10)  # the start packs, which the worker's install kept
        before = js(KEEPING)
        if not controlled or before[:2] != [1, 0]:
            faults.append(f"not offered and off at first (controlled {controlled}, {before})")
        if not parents():
            return [f"the grown-ups' screen did not open"]
        shot("keep-offline-off.png")
        net.delay = 0.15  # long enough to turn it off and reload in the middle
        try:
            net.fail_packs = 1
            t_on = time.time()
            tap_row()
            if not wait(lambda: len(said(r"^kept for offline: ")) >= 3, 30):
                faults.append("turned on, fewer than three packs were kept in 30 s")
            shot("keep-offline-downloading.png")
            failed = said(r"^cannot keep \S+ for offline \(1 time\)")
            tap_row()  # off: the download stops
            off = wait(lambda: said(r"^keeping every pack: off"), 5)
            b.pump(1.0)
            t_off = time.time()
            b.pump(2.0)
            after_off = packs_asked_since(t_off)
            if not off or after_off:
                faults.append(f"turned off, packs were still fetched ({after_off[:3]})")
            tap_row()  # on again, then the page reloaded in the middle of it
            wait(lambda: len(said(r"^kept for offline: ")) >= 5, 30)
            seen = len(lines())
            b.send("Page.reload", {"ignoreCache": False})
            resumed = wait(lambda: any(l.startswith("keeping every pack: on") for l in lines()[seen:]), 30)
            if not resumed:
                faults.append("after a reload the download did not go on by itself")
        finally:
            net.delay = 0.0
            net.fail_packs = 0
        done = wait(lambda: (lambda k: k[2] == k[3] > 0)(js(KEEPING)), 120)
        missing = js(KEPT_PACKS)
        name = failed[0].split()[2] if failed else None
        retried = name is not None and any(l == "kept for offline: " + name for l in lines())
        if not done or missing:
            faults.append(f"not every pack kept ({js(KEEPING)}; missing {missing[:5]})")
        if not retried:
            faults.append(f"the pack whose download broke was not tried again ({failed[:1] or 'none broke'})")
        parents()
        full = wait(lambda: said(r"keep offline: every game kept \("), 5)
        shot("keep-offline-kept.png")
        if not full:
            faults.append("the row's bar did not reach full")
        sizes = f"{before[3] / 1e6:.1f} MB of packs, {(before[3] - before[2]) / 1e6:.1f} MB to download at first"
        return faults or [None, sizes]

    result = menu_times.cold_visit(browser, url, 1, None, 0, then=visit)
    ok = result is not None and result[0] is None
    return ok, (f"\"keep every game offline\" is off at first; turned on it keeps every pack in the worker's cache "
                f"({result[1] if ok else '; '.join(result or ['the menu never drew'])}), a broken download tried again, "
                f"turned off it stops, after a reload it goes on, and the row's bar ends full")

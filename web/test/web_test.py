#!/usr/bin/env python3
"""The web test: the page of `make web` in headless Chromium, as a family
would meet it. Serves the build folder on 127.0.0.1, then checks that the menu
is drawn (pixels), that one touch starts the sound and a tap opens a game and
back returns, that the page is an installable app (manifest, service worker)
that plays offline what it has seen (app_checks.py), that every game opens from
the menu by a touch and finds its resources, fetching no more than its own
packs, that a preference survives a reload, that a resize lays the menu out
again, and that a damaged preferences file does not stop the page. Serves the
build as a host would (web/serve.py: precompressed). Prints the budgets (time
to the first drawn menu, what is downloaded before it and for each game) and
"N passed, N failed".

    web/test/web_test.py BUILD-WEB [OUT-DIR]    (screenshots go to OUT-DIR)"""
import base64, json, pathlib, re, shutil, struct, sys, threading, time, zlib

sys.path.insert(0, str(pathlib.Path(__file__).parent))
sys.path.insert(0, str(pathlib.Path(__file__).parent.parent))
import app_checks  # noqa: E402
import menu_times  # noqa: E402
from cdp import Chromium  # noqa: E402
from serve import server as site_server  # noqa: E402

SITE = pathlib.Path(sys.argv[1]).resolve()
OUT = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else SITE / "test").resolve()
SKY = (0x9d, 0xdc, 0xff)          # the menu's sky
PREFS_KEY = "/libsdl/Tolvimar/Nubaro/prefs.json"
REFERENCE = (1920, 1080)          # the canvas's reference layout
GAME1 = (-480, 240)               # the first game button, canvas units from the centre (y up)
BACK = (115, 115)                 # the back button, canvas units from the top-left corner

passed = failed = 0


def check(ok, what):
    global passed, failed
    passed, failed = passed + bool(ok), failed + (not ok)
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    return ok


def scale(w, h):  # the canvas's scale factor: the reference layout fits the screen
    return min(w / REFERENCE[0], h / REFERENCE[1])


def game1_at(w, h):
    s = scale(w, h)
    return w / 2 + GAME1[0] * s, h / 2 - GAME1[1] * s


def back_at(w, h):
    s = scale(w, h)
    return BACK[0] * s, BACK[1] * s


# ---- a PNG decoder for screenshots (8-bit RGB or RGBA) ----
def decode_png(data):
    pos, chunks, ihdr = 8, [], None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + n
    w, h, depth, colour = ihdr[0], ihdr[1], ihdr[2], ihdr[3]
    assert depth == 8 and colour in (2, 6), "unexpected PNG format"
    bpp = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(b"".join(chunks)), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return rows


class Page:
    def __init__(self, browser, url):
        self.b, self.url, self.seen = browser, url, 0

    def lines(self):
        out = []
        for e in self.b.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                out.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
            elif e.get("method") == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                out.append("pageerror " + d.get("exception", {}).get("description", d.get("text", "")))
        return out

    def back_to_menu(self, w, h):
        """Taps the back button until the menu loads (a game's first-time help takes the first tap)."""
        for _ in range(3):
            self.mark()
            self.click(*back_at(w, h))
            if self.wait_line(r"scene loaded: MainMenu", 2):
                return True
        return False

    def mark(self):
        self.seen = len(self.lines())

    def since_mark(self):
        return self.lines()[self.seen:]

    def wait_line(self, pattern, timeout=20):
        rx, end = re.compile(pattern), time.time() + timeout
        while True:
            hit = next((l for l in self.since_mark() if rx.search(l)), None)
            if hit or time.time() > end:
                return hit
            self.b.pump(0.05)

    def size(self, w, h):
        self.b.send("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": 1,
                                                           "mobile": False})
        self.b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def goto(self, url=None):
        self.mark()
        self.b.send("Page.navigate", {"url": url or self.url})

    def reload(self):
        self.mark()
        self.b.send("Page.reload", {"ignoreCache": False})

    def js(self, expression):
        return self.b.evaluate(expression)

    def touch(self, x, y):
        point = [{"x": x, "y": y, "id": 1}]
        self.b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.b.pump(0.08)
        self.b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y):
        # A mouse moves before it clicks; SDL takes a button's place from the last move.
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.b.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                     "clickCount": 1})
            self.b.pump(0.05)

    def shot(self, file=None, small=False):
        params = {"format": "png"}
        if small:  # a tenth of the size: enough to judge, quick to decode
            w, h = self.js("[innerWidth, innerHeight]")
            params["clip"] = {"x": 0, "y": 0, "width": w, "height": h, "scale": 0.1}
        data = base64.b64decode(self.b.send("Page.captureScreenshot", params)["data"])
        if file:
            OUT.mkdir(parents=True, exist_ok=True)
            (OUT / file).write_bytes(data)
        return data

    def stored_prefs(self):
        """The preferences file as the browser keeps it in IndexedDB (None when absent)."""
        text = self.js("""new Promise(done => {
          const open = indexedDB.open('/libsdl');
          open.onerror = () => done(null);
          open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done(null); }
            const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('%s');
            get.onsuccess = () => { db.close(); const v = get.result;
              done(v && v.contents ? new TextDecoder().decode(v.contents) : null); };
            get.onerror = () => { db.close(); done(null); };
          };
        })""" % PREFS_KEY)
        if text is None:
            return None
        try:
            return json.loads(text)
        except ValueError:
            return text

    def store_prefs_text(self, text):
        self.js("""new Promise((done, fail) => {
          const open = indexedDB.open('/libsdl');
          open.onsuccess = () => {
            const db = open.result, tx = db.transaction('FILE_DATA', 'readwrite');
            tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33206,
              contents: new TextEncoder().encode(%s)}, '%s');
            tx.oncomplete = () => { db.close(); done(true); };
            tx.onerror = () => fail(tx.error);
          };
        })""" % (json.dumps(text), PREFS_KEY))


def menu_drawn(rows):
    """The menu, not the loading screen: much sky, and the many colours of its pictures."""
    pixels = [p for row in rows for p in row]
    sky = sum(1 for p in pixels if all(abs(a - b) <= 12 for a, b in zip(p, SKY))) / len(pixels)
    colours = len({(r >> 4, g >> 4, b >> 4) for r, g, b in pixels})
    return 0.1 < sky < 0.9 and colours > 40, f"sky {sky:.0%}, {colours} colours"


def wait_first_frame(page, what):
    line = page.wait_line(r"^first frame drawn after \d+ ms", 30)
    check(line is not None, f"{what}: the program runs ({line or 'no first frame'})")
    return int(line.split()[4]) if line else None


def wait_stored(page, predicate, timeout=5):
    end = time.time() + timeout
    while time.time() < end:
        prefs = page.stored_prefs()
        if isinstance(prefs, dict) and predicate(prefs):
            return prefs
        page.b.pump(0.1)
    return page.stored_prefs()


def open_game_and_back(page, w, h, use_touch):
    opened = None
    for attempt in range(2):
        page.mark()
        x, y = game1_at(w, h)
        (page.touch if use_touch else page.click)(x, y)
        opened = page.wait_line(r"scene loaded: Game1_Tablet", 10)
        if opened:
            break
        (page.touch if use_touch else page.click)(*app_checks.rate_dialog_no(w, h))  # a dialog over the menu
        page.b.pump(0.5)
    page.b.pump(0.5)
    page.mark()
    page.click(*back_at(w, h))
    back = page.wait_line(r"scene loaded: MainMenu", 10)
    return opened is not None, back is not None


SHARED_BUDGET = 150_000  # compressed bytes a game's first opening may fetch past its own packs


def every_game(page, w, h, site, net):
    """Touches each of the menu's games (answering the rate dialog if it
    covers them); each must open, find its resources and fetch only its packs in
    the visit's language (English) and the house ad's pictures, no more than its
    own packs (those no other game shares) and SHARED_BUDGET more. Returns the
    games opened, the faults, and the bytes each fetched with its own packs' bytes."""
    packs = json.loads((site / "packs.json").read_text())
    languages = packs.get("languages", {})
    games = app_checks.menu_games(site)
    shared = set.intersection(*(set(packs["scenes"][s]) for s in games))

    def br(name):
        return (site / (packs["packs"][name]["file"] + ".br")).stat().st_size
    opened, faults, fetched = [], [], {}
    page.reload()  # a fresh menu: no ad card left over it
    page.wait_line(r"^first frame drawn after", 30)
    page.b.pump(0.3)
    for i in range(len(games)):
        scene = None
        for attempt in range(2):
            t0 = time.time()
            page.mark()
            page.touch(*app_checks.game_at(i, w, h, len(games)))
            scene = page.wait_line(r"scene loaded: (?!MainMenu)", 8)
            if scene:
                break
            page.touch(*app_checks.rate_dialog_no(w, h))  # a dialog over the menu takes the tap
            page.b.pump(0.5)
        if not scene:
            faults.append(f"game {i + 1} did not open")
            continue
        name = scene.split(": ")[1]
        page.b.pump(1.0)
        opened.append(name)
        listed = [n for n in packs["scenes"].get(name, []) if languages.get(n, "en") == "en"]
        allowed = {packs["packs"][n]["file"] for n in listed} | \
            {p["file"] for n, p in packs["packs"].items() if n.startswith("ads-")}  # the house ad's pictures
        got = [(path.lstrip("/"), size) for _, path, size in net.since(t0) if "/packs/" in path]
        own = sum(br(n) for n in listed if n not in shared)
        fetched[name] = (sum(size for _, size in got), own)
        faults += [l for l in page.since_mark() if "resource not found" in l]
        faults += [f"{name} fetched {f}, not one of its packs in English" for f, _ in got if f not in allowed]
        if fetched[name][0] > own + SHARED_BUDGET:
            faults.append(f"{name} fetched {fetched[name][0]} bytes, more than its own packs' {own} "
                          f"and {SHARED_BUDGET}")
        page.back_to_menu(w, h)
        page.reload()  # a fresh menu: no ad card left over the next game's button
        page.wait_line(r"^first frame drawn after", 30)
        page.b.pump(0.3)
    return opened, faults, fetched


def first_games(browser, url, net):
    """On fresh visits (a phone held wide), the first game opened costs its own packs (those no other
    game shares) and at most SHARED_BUDGET more: the result screen's, its help and praise in the visit's
    language, the house ad's pictures."""
    packs = json.loads((SITE / "packs.json").read_text())
    games = [s for s in packs["scenes"] if re.match(r"Game\d+_", s)]
    shared = set.intersection(*(set(packs["scenes"][s]) for s in games))
    w, h = menu_times.PHONE[:2]
    faults, figures = [], []
    for i, scene in ((5, "Game6_Breakout"), (6, "Game7_Maze"), (3, "Game4_KidsPinball")):
        touched = menu_times.first_opening(browser, url, app_checks.game_at(i, w, h), scene)
        if touched is None:
            faults.append(f"{scene} did not open")
            continue
        got = [(path, size) for _, path, size in net.since(touched)]
        own = sum((SITE / (packs["packs"][n]["file"] + ".br")).stat().st_size
                  for n in packs["scenes"][scene] if n not in shared and packs.get("languages", {}).get(n, "en") == "en")
        total = sum(size for _, size in got)
        figures.append(f"{scene} {total / 1e3:.0f} kB for its own {own / 1e3:.0f} kB")
        if total > own + SHARED_BUDGET:
            faults.append(f"{scene} fetched {total / 1e3:.0f} kB: " +
                          ", ".join(f"{p} {s / 1e3:.0f} kB" for p, s in sorted(got, key=lambda x: -x[1])))
    print(f"budget: a first game on a fresh visit fetched {'; '.join(figures)} (budget its own and "
          f"{SHARED_BUDGET / 1e3:.0f} kB)")
    return not faults, (f"a fresh visit's first game costs its own packs and at most {SHARED_BUDGET / 1e3:.0f} kB "
                        f"more ({'; '.join(faults) or 'each within'})")


def idle_cost(page, seconds=3.0):
    """Milliseconds of script a second while nothing moves (the frame loop slows down when still)."""
    page.b.send("Performance.enable")
    page.b.pump(1.0)
    def script_ms():
        metrics = page.b.send("Performance.getMetrics")["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "ScriptDuration") * 1000
    before = script_ms()
    page.b.pump(seconds)
    return (script_ms() - before) / seconds


def saved_picture_downloads(page):
    """The painting game's save: in a page the picture comes as a download of a PNG file."""
    b, s = page.b, scale(1280, 720)
    folder = OUT / "downloads"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    b.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(folder),
                                           "eventsEnabled": True}, session=False)
    page.mark()
    page.click(640 + 160 * s, 360 - 240 * s)  # the painting game: the menu's third button
    opened = page.wait_line(r"scene loaded: Game3_PaintNumbers", 15)
    b.pump(0.8)
    for x, y in ((280, 360), (1203, 640), (553, 360)):  # at 1280x720: a number page, save, save now
        page.click(x, y)
        b.pump(0.8)
    b.pump(2.0)
    files = [f for f in folder.iterdir() if not f.name.endswith(".crdownload")]
    png = bool(files) and files[0].read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    page.back_to_menu(1280, 720)
    b.pump(0.3)
    return (opened is not None and png,
            f"a picture saved in the painting game downloads as a PNG ({files[0].name if files else 'no download'})")


def links_and_share(page, url):
    """The grown-ups' screen (the padlock held): its store link opens a new tab, share uses the browser."""
    b, s = page.b, scale(1280, 720)
    b.send("Target.setDiscoverTargets", {"discover": True}, session=False)
    b.send("Browser.grantPermissions", {"origin": url.rsplit("/", 1)[0], "permissions":
                                        ["clipboardReadWrite", "clipboardSanitizedWrite"]}, session=False)
    page.mark()
    x, y = 130 * s, 130 * s  # the padlock, held for three seconds
    b.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
    b.send("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y, "button": "left", "clickCount": 1})
    b.pump(3.0)
    b.send("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x, "y": y, "button": "left", "clickCount": 1})
    gate = page.wait_line(r"scene loaded: ParentalScreen", 10)
    b.pump(0.5)
    known = len(b.events)
    page.click(640 - 410 * s, 360 - 290 * s)  # Rate, top of the left column
    b.pump(1.5)
    tabs = [e["params"]["targetInfo"]["url"] for e in b.events[known:]
            if e.get("method") in ("Target.targetCreated", "Target.targetInfoChanged")
            and e["params"]["targetInfo"]["type"] == "page" and e["params"]["targetInfo"]["url"].startswith("http")
            and "127.0.0.1" not in e["params"]["targetInfo"]["url"]]
    for target in {e["params"]["targetInfo"]["targetId"] for e in b.events[known:]
                   if e.get("method") == "Target.targetCreated" and e["params"]["targetInfo"].get("openerId")}:
        b.send("Target.closeTarget", {"targetId": target}, session=False)  # a tab in front would stop the frames
    b.send("Target.setDiscoverTargets", {"discover": False}, session=False)
    b.send("Page.bringToFront")
    page.mark()
    page.click(640 - 410 * s, 360 - 36 * s)  # Share, third in the left column
    shared = page.wait_line(r"^share: ", 5)
    page.mark()
    page.click(*back_at(1280, 720))
    page.wait_line(r"scene loaded: MainMenu", 5)
    b.pump(0.3)
    return (gate is not None and bool(tabs) and shared is not None,
            f"the grown-ups' screen opens ({gate is not None}), its store link opens a new tab "
            f"({tabs[0] if tabs else 'none'}) and share goes through the browser ({shared})")


def main():
    net = app_checks.Network()
    server = site_server(SITE, 0, net.handler())
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/nubaro.html"
    OUT.mkdir(parents=True, exist_ok=True)
    browser = Chromium(1280, 720, open(OUT / "chromium.log", "w"))
    try:
        browser.open_page()
        page = Page(browser, url)
        page.size(1280, 720)

        # The first visit: the menu drawn, and what it took.
        page.goto()
        first_ms = wait_first_frame(page, "first visit")
        menu_at = time.time()
        browser.pump(0.5)
        ok, how = menu_drawn(decode_png(page.shot(small=True)))
        page.shot("menu-1280x720.png")
        check(ok and page.js("document.getElementById('loading').classList.contains('done')"),
              f"the menu is drawn at 1280x720 and the loading screen gone ({how})")
        check(*app_checks.before_menu(page, first_ms))
        print(f"budget: the still menu costs {idle_cost(page):.1f} ms of script a second")

        # One touch alone starts the sound, and opens a game; back returns.
        state = page.js("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state")
        print(f"      sound before any gesture: {state}")
        opened, back = open_game_and_back(page, 1280, 720, use_touch=True)
        state = page.js("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state")
        check(state == "running", f"sound is running after one touch (audio context {state})")
        check(opened and back, f"a tap opens the tablet ({opened}) and back returns to the menu ({back})")
        check(page.js("Module.nubaro.loaded.phone === true"), "the tablet's resources came when it opened")

        # An installable app that plays offline what it has seen.
        # Counted before the manifest's check, which loads every icon into the page.
        check(*app_checks.worker_active(page))
        check(*app_checks.after_menu(net, menu_at, SITE, ["MainMenu", "Game1_Tablet"]))
        check(*app_checks.manifest(page))
        check(*app_checks.from_worker_cache(page))
        check(*app_checks.fetched_ahead(page))
        for result in app_checks.no_fetch_ahead(page):
            check(*result)
        for result in app_checks.offline(page, net, 1280, 720, (0, "Game1_Tablet"), (11, "Game12_Colors"),
                                         menu_drawn, decode_png):
            check(*result)
        phones = [(844, 390), (390, 844)]
        for result in app_checks.loading_screen(page, net, (10, "Game11_Characters"), phones):
            check(*result)
        page.back_to_menu(*phones[0])
        check(*app_checks.card_shots(page, net, (11, "Game12_Colors"), phones))
        page.size(1280, 720)
        page.reload()
        page.wait_line(r"^first frame drawn after", 30)
        browser.pump(0.5)

        check(*links_and_share(page, url))
        check(*saved_picture_downloads(page))

        opened_games, faults, fetched = every_game(page, 1280, 720, SITE, net)
        for name, (got, own) in fetched.items():
            print(f"budget: {name} fetched {got / 1e3:.0f} kB on its first open (its own packs {own / 1e3:.0f} kB, "
              f"budget {(own + SHARED_BUDGET) / 1e3:.0f} kB)")
        check(len(opened_games) == len(app_checks.menu_games(SITE)) and not faults, f"every game opens from the menu by a touch, each with "
              f"its resources and no other game's packs ({len(opened_games)} opened"
              f"{'; ' + '; '.join(faults[:3]) if faults else ''})")

        # The 3D games' code comes with them: no other scene calls into it before it was asked for.
        early = [l for l in page.lines() if "needed before it was asked for" in l]
        joined = [l for l in page.lines() if "3D games' code joined" in l]
        check(not early and joined, f"the program's second part (the 3D games' code) joins only when a game "
              f"that needs it opens ({len(joined)} joins, {len(early)} before it was asked for)")

        check(*app_checks.new_version(page, net, url))

        # A preference (the count of menu visits) survives a reload.
        visits = page.js("0") or 0
        prefs = wait_stored(page, lambda p: p.get("RATE_COUNT", 0) >= 1)
        visits = prefs.get("RATE_COUNT", 0) if isinstance(prefs, dict) else 0
        page.reload()
        wait_first_frame(page, "reload")
        prefs = wait_stored(page, lambda p: p.get("RATE_COUNT", 0) == visits + 1)
        after = prefs.get("RATE_COUNT") if isinstance(prefs, dict) else prefs
        check(visits >= 1 and after == visits + 1,
              f"the menu's visit count survives a reload ({visits} before, {after} after)")

        # A resize (a phone held sideways) lays the menu out again.
        page.size(2400, 1080)
        browser.pump(1.0)
        canvas = page.js("[Module.canvas.width, Module.canvas.height]")
        ok, how = menu_drawn(decode_png(page.shot(small=True)))
        page.shot("menu-2400x1080.png")
        opened, back = open_game_and_back(page, 2400, 1080, use_touch=False)
        check(canvas == [2400, 1080] and ok and opened and back,
              f"after a resize to 2400x1080 the canvas follows ({canvas[0]}x{canvas[1]}), the menu is drawn "
              f"({how}) and the tablet opens at its new place ({opened}, back {back})")
        page.size(1280, 720)

        # A browser set to reduce motion: the program hears it (less motion in every game).
        page.b.send("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        page.reload()
        wait_first_frame(page, "reduced motion")
        heard = page.wait_line(r"less motion: the device asks for it", 2)
        page.b.send("Emulation.setEmulatedMedia", {"features": []})
        check(heard is not None, "a browser set to reduce motion has less motion in the program")

        # A preferences file that does not parse: moved aside, and the menu draws.
        page.goto(url.replace("nubaro.html", "packs.json"))  # same origin, program closed
        browser.pump(1.0)
        page.store_prefs_text('{"RATE_COUNT": 3,')
        page.goto()
        wait_first_frame(page, "damaged preferences")
        browser.pump(0.5)
        ok, how = menu_drawn(decode_png(page.shot(small=True)))
        moved = page.wait_line(r"unreadable; moved to", 2)
        check(ok and moved is not None, f"a damaged preferences file is set aside and the menu draws ({how})")

        # the damaged file above; the painting game's ad after a new canvas, asked before one has loaded
        expected = re.compile(r"preferences file .* is unreadable|Interstitial ad is not ready yet")
        errors = [l for l in page.lines() if l.startswith("pageerror") or "Aborted" in l or "abort(" in l
                  or (l.startswith("[error]") and not expected.search(l))]
        check(not errors, "no script errors, no abort and no error lines" +
              (": " + "; ".join(errors[:3]) if errors else ""))

        # A family's first game, on a fresh visit: its own packs and little more.
        check(*first_games(browser, url, net))

        # The grown-ups keep every game for offline play, on a fresh visit.
        check(*app_checks.keep_every_game(browser, url, net, OUT))

        # Cold visits on a phone: the machine as it is, a slower CPU, a good line and a slow one.
        times = menu_times.times(browser, url)
        slow = times[menu_times.CONDITIONS[-1][0]]
        print(f"budget: menu drawn after (cold, {menu_times.PHONE[0]}x{menu_times.PHONE[1]}): "
              f"{menu_times.describe(times)} (goal on the slow line {menu_times.SLOW_LINE_BUDGET_MS / 1000:.0f} s"
              f"{'' if slow is not None and slow <= menu_times.SLOW_LINE_BUDGET_MS else ', NOT met'})")
    finally:
        browser.close()
        server.shutdown()
    print(f"screenshots: {OUT}/menu-1280x720.png, {OUT}/menu-2400x1080.png, {OUT}/offline-card-*.png, "
          f"{OUT}/loading-*.png, {OUT}/keep-offline-*.png")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The web test's phone checks: the page of `make web` in headless Chromium
on an emulated phone (844x390 and 390x844 CSS pixels, three device pixels to
one, touch). Checks that the canvas holds the screen's own pixels (three a
CSS pixel, also in software for the menu, which costs little) and a tap in CSS pixels still opens a game, that the first
tap asks for full screen, that a name typed into the page's input reaches the
program, and that sound pauses while the page is hidden. Prints frames a
second of the moving games and of a still menu at pixel ratio 1 and 3, drawn
as the browser offers and with WebGL asked for. Prints "N passed, N failed".

    web/test/sharp_test.py BUILD-WEB [OUT-DIR]    (screenshots go to OUT-DIR)"""
import pathlib, sys, threading, time

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import web_test as wt  # noqa: E402  (its Page, PNG decoder and checks; reads the same arguments)
from cdp import Chromium  # noqa: E402

PHONE = (844, 390)
MOVING = ["Game4_KidsPinball", "Game8_Guess", "Game9_Mole", "Game11_Characters", "Game12_Colors"]
MENU_ORDER = wt.app_checks.menu_games(wt.SITE)
# Counts the program's frames: the page calls postMainLoop after each.
FRAMES = """(() => { if (!window.frameCount) { window.frameCount = 0; const after = Module.postMainLoop;
  Module.postMainLoop = function () { window.frameCount++; if (after) after(); }; } return window.frameCount; })()"""
SOUND = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"


class Phone:
    def __init__(self, browser, url):
        self.b, self.url = browser, url
        self.page = wt.Page(browser, url)

    def open(self, w, h, ratio, query=""):
        """A fresh visit (no stored preferences, so no dialog over the menu) on a phone's screen."""
        self.b.send("Storage.clearDataForOrigin", {"origin": self.url.rsplit("/", 1)[0], "storageTypes": "all"})
        self.b.send("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": ratio,
                                                           "mobile": True})
        self.b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.page.goto(self.url + query)
        line = self.page.wait_line(r"^first frame drawn after", 30)
        self.b.pump(1.0)
        return line is not None

    def open_game(self, scene, w, h):
        self.page.mark()
        self.page.touch(*wt.app_checks.game_at(MENU_ORDER.index(scene), w, h, len(MENU_ORDER)))
        return self.page.wait_line(r"scene loaded: " + scene, 15) is not None

    def frames_a_second(self, seconds=2.5):
        before, start = self.page.js(FRAMES), time.time()
        self.b.pump(seconds)
        return (self.page.js(FRAMES) - before) / (time.time() - start)


def backing_size(phone, w, h):
    ok = phone.open(w, h, 3)
    canvas = phone.page.js("[Module.canvas.width, Module.canvas.height, innerWidth, innerHeight]")
    drawn, how = wt.menu_drawn(wt.decode_png(phone.page.shot(small=True)))
    phone.page.shot(f"phone-menu-{w}x{h}.png")
    # The menu costs little to draw, so even in software it is drawn at the screen's own density.
    wt.check(ok and canvas[0] == 3 * canvas[2] and canvas[1] == 3 * canvas[3] and drawn,
             f"at {w}x{h}, pixel ratio 3, the canvas holds {canvas[0]}x{canvas[1]} pixels for "
             f"{canvas[2]}x{canvas[3]} CSS pixels (three times as many each way) and the menu is drawn ({how})")
    return canvas


def table_drawn(rows):
    """The pinball's 3D table on screen: a good share of its deep blue, not only the sky behind it."""
    pixels = [p for row in rows for p in row]
    blue = sum(1 for r, g, b in (p[:3] for p in pixels) if b > 110 and r < 90 and g < 110) / len(pixels)
    return blue > 0.08, f"{blue:.0%} of the screen table blue"


def full_screen_and_a_game(phone):
    """The first tap asks for full screen; a tap in CSS pixels opens the pinball; turned upright it is drawn."""
    w, h = PHONE
    phone.open(w, h, 3)
    opened = phone.open_game("Game4_KidsPinball", w, h)
    asked = phone.page.wait_line(r"^full screen: (on|not offered)", 5)
    phone.b.pump(1.5)
    phone.page.shot(f"phone-pinball-{w}x{h}.png")
    wt.check(opened and asked is not None,
             f"a phone's first tap opens the pinball at its place in CSS pixels ({opened}) and asks for full "
             f"screen ({asked})")
    wide, how = table_drawn(wt.decode_png(phone.page.shot(small=True)))
    wt.check(wide, f"the pinball's table is drawn at {w}x{h} ({how})")
    phone.b.send("Emulation.setDeviceMetricsOverride", {"width": h, "height": w, "deviceScaleFactor": 3, "mobile": True})
    phone.b.pump(4.0)
    drawn = phone.page.js("[Module.canvas.width, Module.canvas.height]")
    phone.page.shot(f"phone-pinball-{h}x{w}.png")
    upright, how = table_drawn(wt.decode_png(phone.page.shot(small=True)))
    wt.check(drawn[0] >= 2 * h and drawn[1] >= 2 * w and upright,
             f"turned upright the pinball's canvas follows at the screen's density ({drawn[0]}x{drawn[1]}) "
             f"and its table is drawn ({how})")


def name_entry(phone):
    """The page's input, focused as the program focuses a field, hands its text to the program and back."""
    w, h = PHONE
    phone.open(w, h, 3)
    page = phone.page
    page.js("Module.nubaro.startTextInput()")
    focused = page.js("document.activeElement && document.activeElement.id")
    page.mark()
    phone.b.send("Input.insertText", {"text": "Ana"})
    phone.b.pump(0.3)
    # No field of the program is focused on the menu: it holds no text, and the input shows the same.
    value = page.js("document.getElementById('text-entry').value")
    keys = [l for l in page.since_mark() if "key" in l.lower()]
    page.js("Module.nubaro.stopTextInput()")
    blurred = page.js("document.activeElement && document.activeElement.id") != "text-entry"
    wt.check(focused == "text-entry" and value == "" and blurred and not keys,
             f"a focused field focuses the page's input for the phone's keyboard ({focused}), its text goes to "
             f"the program, which answers what the field holds ({value!r}), and it lets go when the field does")


def sound_while_hidden(phone):
    w, h = PHONE
    phone.open(w, h, 1)
    page = phone.page
    page.touch(w - 5, h / 2)  # a tap that starts the sound and opens nothing
    phone.b.pump(0.5)
    before = page.js(SOUND)
    page.mark()
    other = phone.b.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
    phone.b.send("Target.activateTarget", {"targetId": other}, session=False)
    phone.b.pump(1.0)
    hidden = page.js("[document.visibilityState, " + SOUND + "]")
    phone.b.send("Target.closeTarget", {"targetId": other}, session=False)
    phone.b.send("Page.bringToFront")
    phone.b.pump(1.0)
    back = page.js("[document.visibilityState, " + SOUND + "]")
    wt.check(before == "running" and hidden == ["hidden", "suspended"] and back == ["visible", "running"],
             f"sound pauses while the page is hidden and comes back with it ({before}; hidden {hidden}; back {back})")


def frame_rates(phone):
    """Frames a second: a still menu and each moving game, at pixel ratio 1 and 3, as offered and with WebGL."""
    w, h = PHONE
    for label, query in (("as offered", ""), ("WebGL", "?renderer=webgl")):
        for ratio in (1, 3):
            phone.open(w, h, ratio, query)
            phone.page.js(FRAMES)
            phone.b.pump(1.5)
            how = next((l for l in phone.page.since_mark() if "drawing" in l and "pixels" not in l), "?").split("]")[-1]
            canvas = phone.page.js("[Module.canvas.width, Module.canvas.height]")
            figures = [f"still menu {phone.frames_a_second():.0f}"]
            for scene in MOVING:
                if not phone.open_game(scene, w, h):
                    figures.append(f"{scene} did not open")
                    continue
                phone.b.pump(1.0)
                phone.page.touch(w * 0.5, h * 0.3)  # past an opening help
                phone.b.pump(0.5)
                figures.append(f"{scene} {phone.frames_a_second():.0f}")
                phone.open(w, h, ratio, query)
                phone.page.js(FRAMES)
            print(f"budget: frames a second at {w}x{h}, pixel ratio {ratio}, {label} ({how.strip()}, canvas "
                  f"{canvas[0]}x{canvas[1]}): " + ", ".join(figures) + " (moving >= 50, still <= 10)", flush=True)


# Frame times of the program's frames, to count frames a second while something moves (gaps of a
# still screen's ten-a-second ticks left out).
STAMPS = """(() => { window.stamps = []; const after = Module.postMainLoop;
  Module.postMainLoop = function () { window.stamps.push(performance.now()); if (after) after(); }; })()"""
MOVING_FPS = """(() => { const g = []; for (let i = 1; i < stamps.length; ++i) g.push(stamps[i] - stamps[i - 1]);
  const moving = g.filter(x => x < 70); return moving.length ? 1000 * moving.length / moving.reduce((a, b) => a + b) : 0; })()"""


def swipe(phone, x0, x1, y):
    b = phone.b
    b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x0, "y": y, "id": 1}]})
    for i in range(1, 6):
        b.pump(0.03)
        b.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": x0 + (x1 - x0) * i / 5, "y": y,
                                                                                   "id": 1}]})
    b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def software_density_rates(phone):
    """Frames a second of the characters' drums turned again and again, drawn in software upright and
    wide, at 2 and 3 pixels a CSS pixel (?density=N) and as the page chooses, with the CPU as it is and
    slowed four times (a mid-range phone)."""
    for w, h in (PHONE[::-1], PHONE):
        figures = []
        for label, query in (("2", "?density=2"), ("3", "?density=3"), ("chosen", "")):
            for cpu in (1, 4):
                phone.open(max(w, h), min(w, h), 3, query)
                if not phone.open_game("Game11_Characters", max(w, h), min(w, h)):
                    figures.append(f"{label} {cpu}x did not open")
                    continue
                phone.b.pump(1.0)
                phone.page.touch(max(w, h) * 0.5, min(w, h) * 0.3)  # past the opening help
                if h > w:
                    turn(phone, w, h)
                phone.page.js(STAMPS)
                phone.b.send("Emulation.setCPUThrottlingRate", {"rate": cpu})
                end = time.time() + 4.0
                while time.time() < end:
                    swipe(phone, w * 0.25, w * 0.75, h * 0.5)
                    phone.b.pump(0.25)
                phone.b.send("Emulation.setCPUThrottlingRate", {"rate": 1})
                canvas = phone.page.js("Module.canvas.width") / w
                figures.append(f"{label} {cpu}x {phone.page.js(MOVING_FPS):.0f} (drawn at {canvas:.0f})")
        print(f"budget: the characters' drums turning at {w}x{h}, pixel ratio 3, in software, frames a second by "
              f"pixels a CSS pixel and CPU: " + ", ".join(figures) + " (moving >= 50)", flush=True)


NOTCH = 47                          # a phone's notch, CSS pixels (and its home bar: 21 wide, 34 upright)
WIDE_INSETS = {"top": 0, "left": NOTCH, "right": NOTCH, "bottom": 21}
UPRIGHT_INSETS = {"top": NOTCH, "left": 0, "right": 0, "bottom": 34}
SHOTS = wt.OUT / "notch"


def safe_area(phone, insets):
    phone.b.send("Emulation.setSafeAreaInsetsOverride", {"insets": insets})


def patch(phone, x, y, w, h):
    """The screen's pixels in a box of CSS pixels, one pixel a CSS pixel."""
    import base64
    data = phone.b.send("Page.captureScreenshot", {"format": "png", "clip": {"x": x, "y": y, "width": w, "height": h,
                                                                            "scale": 1 / 3}})["data"]
    return wt.decode_png(base64.b64decode(data))


def difference(a, b):
    """Mean difference of two patches' channels (0 to 255)."""
    pairs = [(p, q) for ra, rb in zip(a, b) for p, q in zip(ra, rb)]
    return sum(abs(u - v) for p, q in pairs for u, v in zip(p, q)) / (3 * max(1, len(pairs)))


def corner_boxes(w, h, right=180):
    """The back button, padlock and flag: CSS-pixel boxes at the top corners, 40 reference units in
    (150 units the left one, `right` the right one: the flag's 180, the painting chooser's close 150)."""
    s = wt.scale(w, h)
    return {"left": (40 * s, 40 * s, 150 * s, 150 * s), "right": (w - (40 + right) * s, 40 * s, right * s, right * s)}


def moved_by(phone, plain, box, dx, dy):
    """Whether what was drawn in `box` without insets is now drawn there moved by (dx, dy), and not where it was."""
    x, y, bw, bh = box
    there = difference(plain, patch(phone, x + dx, y + dy, bw, bh))
    before = difference(plain, patch(phone, x, y, bw, bh))
    return there < 12 and before > there + 8, f"{there:.0f} moved, {before:.0f} in place"


def turn(phone, w, h):
    phone.b.send("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": 3, "mobile": True})
    phone.b.pump(2.0)


def edge_controls_clear(phone):
    """With a notch's safe-area insets the back button (three games), the padlock and the flag are drawn
    moved in by the whole inset, held wide and after a turn upright; shots of each go to SHOTS."""
    SHOTS.mkdir(parents=True, exist_ok=True)
    w, h = PHONE
    none = {"top": 0, "left": 0, "right": 0, "bottom": 0}
    results = []
    for scene in ("MainMenu", "Game6_Breakout", "Game4_KidsPinball", "Game3_PaintNumbers"):
        # The painting game opens on its chooser of pictures, its close button at the top right.
        sides = {"MainMenu": ["left", "right"], "Game3_PaintNumbers": ["right"]}.get(scene, ["left"])
        right = 150 if scene == "Game3_PaintNumbers" else 180
        plain, moved, opened = {}, [], True
        for insets in (none, WIDE_INSETS):
            safe_area(phone, insets)
            phone.open(w, h, 3)
            if scene != "MainMenu" and not phone.open_game(scene, w, h):
                opened = False
                break
            phone.b.pump(1.5)
            for size, turned in (((w, h), False), ((h, w), True)):
                if turned:
                    safe_area(phone, none if insets is none else UPRIGHT_INSETS)
                    turn(phone, *size)
                boxes = corner_boxes(*size, right)
                if insets is none:
                    plain[size] = {side: patch(phone, *boxes[side]) for side in sides}
                    continue
                (SHOTS / f"notch-{scene}-{size[0]}x{size[1]}.png").write_bytes(phone.page.shot())
                for side in sides:
                    dx = 0 if turned else (NOTCH if side == "left" else -NOTCH)
                    moved.append(moved_by(phone, plain[size][side], boxes[side], dx, NOTCH if turned else 0))
        results.append((opened and moved and all(ok for ok, _ in moved),
                        f"{scene}: with a notch its edge controls ({', '.join(sides)} corner) move in by the whole "
                        f"inset, held wide and after a turn upright ({'; '.join(how for _, how in moved) or 'not opened'})"))
    safe_area(phone, none)
    return results


def main():
    server = wt.site_server(wt.SITE, 0, wt.app_checks.Network().handler())
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/nubaro.html"
    wt.OUT.mkdir(parents=True, exist_ok=True)
    browser = Chromium(*PHONE, open(wt.OUT / "chromium-phone.log", "w"))
    try:
        browser.open_page()
        phone = Phone(browser, url)
        for w, h in (PHONE, PHONE[::-1]):
            backing_size(phone, w, h)
        full_screen_and_a_game(phone)
        name_entry(phone)
        for result in edge_controls_clear(phone):
            wt.check(*result)
        sound_while_hidden(phone)
        frame_rates(phone)
        software_density_rates(phone)
        errors = [l for l in phone.page.lines() if l.startswith("pageerror") or "Aborted" in l
                  or (l.startswith("[error]") and "Interstitial ad is not ready yet" not in l)]
        wt.check(not errors, "no script errors, no abort and no error lines on the phone" +
                 (": " + "; ".join(errors[:3]) if errors else ""))
    finally:
        browser.close()
        server.shutdown()
    print(f"screenshots: {wt.OUT}/phone-*.png")
    print(f"{wt.passed} passed, {wt.failed} failed")
    return 1 if wt.failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Makes the web build an installable site, after the program is linked.

    web/site.py SITE ICONS

SITE is the build folder (nubaro.html, .js, .wasm, packs.json, packs/);
ICONS the folder the asset generator drew web/icons.json into. Writes:

- icons/ and manifest.webmanifest: the app a phone adds to its home screen;
- in nubaro.html's head, the files the program fetches before the first scene, to preload;
- packs.json, given the program's own size (the loading bar counts it);
- sw.js: web/sw.js after one line naming this build (its version, a hash of
  every file it serves, and the files to keep);
- FILE.gz and FILE.br beside each file a host sends compressed (the page, its
  script and wasm, the packs, the lists), gzip -9 and brotli -q 11: a server
  sends one where the browser accepts it (web/serve.py does)."""
import concurrent.futures, gzip, hashlib, json, os, pathlib, re, shutil, subprocess, sys

WEB = pathlib.Path(__file__).parent
NAME, SHORT_NAME = "Nubaro", "Nubaro"
SKY, TILE = "#9ddcff", "#3d9bf0"  # the page's sky (the loading screen), the icon's tile
ICONS = [("icon-192.png", 192, "any"), ("icon-512.png", 512, "any"), ("icon-maskable-512.png", 512, "maskable")]
FAVICON = "icon-32.png"  # the page's small icon (web/shell.html names it), not the app's
COMPRESSED = (".html", ".js", ".wasm", ".json", ".webmanifest", ".pack")


def manifest() -> dict:
    return {
        "name": NAME, "short_name": SHORT_NAME, "id": "nubaro.html", "start_url": "nubaro.html", "scope": "./",
        "display": "fullscreen", "display_override": ["fullscreen", "standalone"], "orientation": "landscape",
        "background_color": SKY, "theme_color": SKY,
        "icons": [{"src": f"icons/{f}", "sizes": f"{s}x{s}", "type": "image/png", "purpose": p} for f, s, p in ICONS],
    }


PRELOAD = re.compile(r'<link rel="preload"[^>]*>\n')


def preload(page: pathlib.Path, files: list[str]) -> None:
    """Names in the page's head what the program fetches before the first scene (the wasm, the list
    of packs and the start packs), so the browser asks for them with the page's own script and not
    one after the other, each once the one before has come. As fetch() asks (crossorigin: the same
    credentials), so the program's own requests take these answers."""
    html = PRELOAD.sub("", page.read_text())
    links = "".join(f'<link rel="preload" href="{f}" as="fetch" crossorigin>\n' for f in files)
    page.write_text(html.replace("</head>", links + "</head>", 1))


def compress(file: pathlib.Path) -> None:
    """FILE.gz and FILE.br, unless both are newer than FILE."""
    gz, br = file.with_name(file.name + ".gz"), file.with_name(file.name + ".br")
    stamp = file.stat().st_mtime
    if not (gz.exists() and gz.stat().st_mtime >= stamp):
        gz.write_bytes(gzip.compress(file.read_bytes(), 9, mtime=0))
    if not (br.exists() and br.stat().st_mtime >= stamp):
        subprocess.run(["brotli", "-q", "11", "-f", "-o", str(br), str(file)], check=True)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, icons = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    (site / "icons").mkdir(exist_ok=True)
    for file in [f for f, _, _ in ICONS] + [FAVICON]:
        shutil.copyfile(icons / file, site / "icons" / file)
    (site / "manifest.webmanifest").write_text(json.dumps(manifest(), indent=1) + "\n")

    packs_json = site / "packs.json"
    packs = json.loads(packs_json.read_text())
    packs["program"] = {"nubaro.wasm": (site / "nubaro.wasm").stat().st_size}
    packs_json.write_text(json.dumps(packs, separators=(",", ":")) + "\n")

    first = [packs["packs"][name]["file"] for name in packs["start"]]
    preload(site / "nubaro.html", ["nubaro.wasm", "packs.json"] + first)
    # The worker keeps what a visit fetches: the page's own icons (its favicon and the manifest's
    # first, which the browser asks for with the page), not the large ones a browser fetches
    # only when it installs the app, online.
    program = ["nubaro.html", "nubaro.js", "nubaro.wasm", "packs.json", "manifest.webmanifest"] + \
        [f"icons/{ICONS[0][0]}", f"icons/{FAVICON}"] + first
    every_pack = sorted(p["file"] for p in packs["packs"].values())
    digest = hashlib.sha256()
    for f in program + every_pack + [f"icons/{f}" for f, _, _ in ICONS[1:]]:
        digest.update(f.encode() + b"\0" + (site / f).read_bytes())
    build = {"version": digest.hexdigest()[:16], "program": program, "packs": every_pack}
    (site / "sw.js").write_text("const BUILD = " + json.dumps(build, separators=(",", ":")) + ";\n" +
                                (WEB / "sw.js").read_text())

    files = [f for f in site.iterdir() if f.suffix in COMPRESSED] + \
        [f for f in (site / "packs").iterdir() if f.suffix in COMPRESSED] + [site / "sw.js"]
    for stale in [*site.glob("*.gz"), *site.glob("*.br"), *(site / "packs").glob("*.gz"), *(site / "packs").glob("*.br")]:
        if not stale.with_suffix("").exists():
            stale.unlink()
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        list(pool.map(compress, files))
    raw = sum(f.stat().st_size for f in files)
    br = sum(f.with_name(f.name + ".br").stat().st_size for f in files)
    print(f"site: version {build['version']}, {len(files)} files, {raw / 1e6:.2f} MB, {br / 1e6:.2f} MB as brotli")
    return 0


if __name__ == "__main__":
    sys.exit(main())

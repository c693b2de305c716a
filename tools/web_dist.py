#!/usr/bin/env python3
"""The files a host serves of a web build, and nothing else (make web-dist).

    tools/web_dist.py SITE OUT

SITE is the web build (build-web/: besides the site it holds the CMake build,
the icons' sources and the test's files); OUT is emptied and gets what the
page fetches: the files the service worker names (the page, its script and
wasm, packs.json, the manifest, the page's icons, every pack), the manifest's
icons (a browser installing the app fetches them), the worker itself, any
favicon at the top, and index.html, the page again under the name a host
serves for the folder's address. Each keeps the FILE.br and FILE.gz beside it,
for a host that sends precompressed files (web/README.md)."""
import json, pathlib, shutil, sys

FAVICONS = (".ico", ".svg", ".png")


def served(site: pathlib.Path) -> list:
    head = (site / "sw.js").read_text().split("\n", 1)[0]
    prefix = "const BUILD = "
    if not head.startswith(prefix) or not head.endswith(";"):
        raise SystemExit(f"web-dist: {site / 'sw.js'} does not start with the build's list; run make web")
    build = json.loads(head[len(prefix):-1])
    files = set(build["program"]) | set(build["packs"]) | {"sw.js"}
    # The manifest's icons: the worker keeps only those a visit fetches, a browser installing the app fetches all.
    try:
        files |= {icon["src"] for icon in json.loads((site / "manifest.webmanifest").read_text()).get("icons", [])}
    except (OSError, ValueError, AttributeError, KeyError, TypeError) as e:
        raise SystemExit(f"web-dist: {site / 'manifest.webmanifest'} does not list the app's icons ({e}); run make web")
    files |= {f.name for f in site.iterdir() if f.is_file() and f.suffix in FAVICONS}
    missing = sorted(f for f in files if not (site / f).is_file())
    if missing:
        raise SystemExit(f"web-dist: the build lists files it does not hold: {', '.join(missing)}")
    return sorted(files)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    if out.resolve() == site.resolve() or out.resolve() in site.resolve().parents:
        raise SystemExit("web-dist: OUT must be a folder of its own, not the build or a folder holding it")
    shutil.rmtree(out, ignore_errors=True)
    count = size = 0
    for name in served(site):
        for variant in (name, name + ".br", name + ".gz"):
            source = site / variant
            if not source.is_file():
                continue
            target = out / variant
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, target)
            count += 1
            size += source.stat().st_size
            if name == "nubaro.html":
                shutil.copy2(source, out / variant.replace("nubaro.html", "index.html"))
                count += 1
    print(f"web-dist: {out}: {count} files, {size / 1e6:.2f} MB with the compressed copies")
    return 0


if __name__ == "__main__":
    sys.exit(main())

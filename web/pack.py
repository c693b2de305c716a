#!/usr/bin/env python3
"""Packs the resource folder of the native build for the web page.

    web/pack.py RESOURCES OUT --table SCENE-PACKS.json   (web/scene_packs.py writes it)

Sounds are re-encoded from WAV to Ogg Vorbis (sox), a tenth of the size;
pictures are recompressed losslessly (optipng), about a quarter smaller, and
those of the table's "palette" folders (the menu, downloaded before the first
scene) first reduced to at most 256 colours (pngquant), some two thirds smaller.
Files are grouped by the first part of their path ("animals/1/01.png" is in
"animals"; "game5_level1.png" at the top is in "game5"; the table's rules, in
group_of, part some folders further); each group becomes
OUT/packs/GROUP.HASH.pack, the files one after the other, and OUT/packs.json
lists every pack's files with their place in it, the groups to download
before the first scene, the groups of each scene (from the table), and the
language of each group spoken in one. The
hash in a pack's name changes with its content, so a browser may cache it
for good. Only what changed is encoded again (OUT/.encode-cache)."""
import argparse, concurrent.futures, hashlib, json, os, pathlib, subprocess, sys

# The name ending of the asset build's smaller copies of big pictures.
SMALLER_COPY_SUFFIX = "-two-thirds"
OGG_QUALITY = "2"  # sox -C for Vorbis: about 64 kbit/s for these mono sounds
# -R: sox's repeatable mode. Without it each Ogg stream gets a random serial
# number, so two builds of the same sounds would give different bytes.
OGG_COMMAND = ["sox", "-R", "-q"]


def stem(name: str) -> str:
    return name.rsplit(".", 1)[0]


def language_of(name: str, table) -> str | None:
    """The language a file or pack is spoken in: its name ends "_CODE" or "-CODE" ("maze_es", "results-es")."""
    return next((code for code in table.get("languages", ()) if stem(name).endswith(("_" + code, "-" + code))), None)


def group_of(rel: str, table) -> str:
    """The pack of a resource path (with or without its extension), by the table's rules:
    - a folder in "by_file" is packed file by file ("help/maze_es.wav" is in "help-maze_es");
    - a folder in "split" (one whose parts different games use) by its subfolders
      ("sounds/1_numbers/1" is in "sounds-1_numbers");
    - a folder in "by_language" whole, but its files in one of the "languages" apart, one pack a
      language ("results/praise_es.wav" is in "results-es", "results/win.wav" in "results");
    - any other folder whole;
    - a file at the top by its name's first word ("game5_level1.png" is in "game5")."""
    parts = rel.split("/")
    if len(parts) == 2 and parts[0] in table.get("by_file", ()):
        return parts[0] + "-" + stem(parts[1])
    if len(parts) > 2 and parts[0] in table.get("split", ()):
        return parts[0] + "-" + parts[1]
    if len(parts) > 1:
        code = language_of(parts[-1], table) if parts[0] in table.get("by_language", ()) else None
        return parts[0] + ("-" + code if code else "")
    return stem(parts[0]).split("_", 1)[0]


PNG_LEVEL = "-o2"  # optipng's effort: more finds little more in these pictures
# pngquant's quality range: below 60 it leaves the picture as it is; above 85 these flat,
# anti-aliased pictures gain nothing visible at the size they are drawn, and weigh a fifth more.
# Without dithering (--nofs): its noise makes them larger (the menu's hills twice their size as
# they came), and their soft gradients show no bands in 256 colours.
PALETTE_QUALITY = "60-85"
PALETTE_COMMAND = ["pngquant", "--quality", PALETTE_QUALITY, "--nofs", "--speed", "1", "--strip", "--force"]


def encoded(source: pathlib.Path, cache: pathlib.Path, suffix: str, settings: str, encode) -> bytes:
    """The encoded form of a file, from the cache when the file and the settings are unchanged."""
    key = hashlib.sha256(source.read_bytes() + settings.encode()).hexdigest()[:24]
    cached = cache / (key + suffix)
    if not cached.exists():
        tmp = cache / (key + ".tmp" + suffix)
        tmp.unlink(missing_ok=True)
        encode(source, tmp)
        tmp.replace(cached)
    return cached.read_bytes()


def encode_ogg(wav: pathlib.Path, cache: pathlib.Path) -> bytes:
    return encoded(wav, cache, ".ogg", " ".join(OGG_COMMAND + [OGG_QUALITY]), lambda src, out: subprocess.run(
        OGG_COMMAND + [str(src), "-C", OGG_QUALITY, str(out)], check=True))


def optipng(src: pathlib.Path, out: pathlib.Path) -> None:
    subprocess.run(["optipng", "-quiet", PNG_LEVEL, "-strip", "all", "-out", str(out), str(src)], check=True)


def palette_png(src: pathlib.Path, out: pathlib.Path) -> None:
    """At most 256 colours, then optipng; the picture with its own colours where that is smaller,
    or where pngquant would fall below its quality range (its exit status 99)."""
    reduced, whole = out.with_name(out.stem + ".palette.png"), out.with_name(out.stem + ".whole.png")
    try:
        done = subprocess.run(PALETTE_COMMAND + ["--output", str(reduced), str(src)], capture_output=True, text=True)
        if done.returncode not in (0, 99):
            raise RuntimeError(f"pngquant {src}: {done.stderr.strip()}")
        optipng(src, whole)
        if done.returncode == 0:
            optipng(reduced, out)
            if out.stat().st_size <= whole.stat().st_size:
                return
        whole.replace(out)
    finally:
        reduced.unlink(missing_ok=True)
        whole.unlink(missing_ok=True)


def optimise_png(png: pathlib.Path, cache: pathlib.Path, palette: bool) -> bytes:
    if palette:
        return encoded(png, cache, ".png", " ".join([PNG_LEVEL] + PALETTE_COMMAND), palette_png)
    return encoded(png, cache, ".png", PNG_LEVEL, optipng)


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("resources", type=pathlib.Path)
    ap.add_argument("out", type=pathlib.Path)
    ap.add_argument("--table", type=pathlib.Path, required=True)
    args = ap.parse_args()
    table = json.loads(args.table.read_text())
    # The pictures' two-thirds copies stay out: they spare a small desktop
    # window the decoding of whole pictures, while a page is drawn at the
    # device's pixel ratio, and a picture without its copy is decoded whole.
    files = sorted(p for p in args.resources.rglob("*")
                   if p.is_file() and not any(part.startswith(".") for part in p.relative_to(args.resources).parts)
                   and not p.stem.endswith(SMALLER_COPY_SUFFIX))
    if not files:
        print(f"pack: no resources in {args.resources}", file=sys.stderr)
        return 1
    cache = args.out / ".encode-cache"
    cache.mkdir(parents=True, exist_ok=True)

    def content(p: pathlib.Path):
        rel = p.relative_to(args.resources).as_posix()
        if p.suffix == ".wav":
            return rel[:-4] + ".ogg", encode_ogg(p, cache)
        if p.suffix == ".png":
            return rel, optimise_png(p, cache, rel.split("/", 1)[0] in table.get("palette", ()))
        return rel, p.read_bytes()

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        entries = list(pool.map(content, files))

    groups: dict[str, list] = {}
    for rel, data in entries:
        groups.setdefault(group_of(rel, table), []).append((rel, data))
    known = set(groups)
    for name in table["start"] + [g for gs in table["scenes"].values() for g in gs]:
        if name not in known:
            print(f"pack: {args.table} names a folder no resource is in: {name}", file=sys.stderr)
            return 1

    packs_dir = args.out / "packs"
    packs_dir.mkdir(parents=True, exist_ok=True)
    # A pack spoken in one language is downloaded with a scene only in the visit's (web/page.js).
    manifest = {"start": table["start"], "scenes": table["scenes"], "rooms": table.get("rooms", {}), "packs": {},
                "languages": {g: language_of(g, table) for g in groups if language_of(g, table)}}
    wav_bytes = sum(p.stat().st_size for p in files if p.suffix == ".wav")
    ogg_bytes = sum(len(d) for r, d in entries if r.endswith(".ogg"))
    png_before = sum(p.stat().st_size for p in files if p.suffix == ".png")
    png_after = sum(len(d) for r, d in entries if r.endswith(".png"))
    for name, items in sorted(groups.items()):
        blob, index = bytearray(), []
        for rel, data in items:
            index.append([rel, len(blob), len(data)])
            blob += data
        digest = hashlib.sha256(blob).hexdigest()[:12]
        file = f"packs/{name}.{digest}.pack"
        if not (args.out / file).exists():  # named by its content: one there is this one
            tmp = args.out / (file + ".tmp")
            tmp.write_bytes(blob)
            tmp.replace(args.out / file)
        manifest["packs"][name] = {"file": file, "size": len(blob), "files": index}
    kept = {args.out / p["file"] for p in manifest["packs"].values()}
    for old in packs_dir.glob("*.pack"):
        if old not in kept:
            old.unlink()
    (args.out / "packs.json").write_text(json.dumps(manifest, separators=(",", ":")) + "\n")
    total = sum(p["size"] for p in manifest["packs"].values())
    start = sum(manifest["packs"][g]["size"] for g in table["start"])
    print(f"pack: {len(entries)} files in {len(groups)} packs, {total / 1e6:.1f} MB "
          f"(sounds {wav_bytes / 1e6:.1f} MB as WAV, {ogg_bytes / 1e6:.1f} MB as Ogg; pictures "
          f"{png_before / 1e6:.1f} MB, {png_after / 1e6:.1f} MB recompressed); "
          f"before the first scene: {start / 1e6:.2f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())

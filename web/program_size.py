#!/usr/bin/env python3
"""The page's program by library: how many bytes of nubaro.wasm each library's
code takes, as it is and compressed (brotli), to see what the download pays for.

    web/program_size.py BUILD-WEB/cmake DEPS-PREFIX [--target nubaro] [--split BUILD-WEB/split/functions.txt]

Links the program once more with its functions' names kept (--profiling-funcs,
into a temporary folder: the build's own files are not touched), reads each
function's size from the wasm's code section and its name from the name
section, and gives each function to the library whose archive defines that
symbol (llvm-nm over the prefix's libraries and the build's own archives).
What no archive defines is emscripten's C and C++ libraries and glue. Each
library's brotli figure compresses its functions alone, so the figures add up
to a little more than the whole file compressed in one piece. With --split, the list of the
functions web/split_program.py moved to the program's second part, each library's share of that
part too (the first download is the rest)."""
import argparse, os, pathlib, re, shlex, subprocess, sys, tempfile

HERE = pathlib.Path(__file__).resolve().parent
OWN = "Nubaro (engine and games)"
REST = "emscripten's libc, libc++ and glue"


def leb(data, pos):
    value = shift = 0
    while True:
        b = data[pos]
        pos += 1
        value |= (b & 0x7f) << shift
        shift += 7
        if not b & 0x80:
            return value, pos


def functions(wasm: bytes):
    """[(name, body bytes)] of the defined functions, and the data segments' bytes."""
    pos, imported, bodies, names, data_bytes = 8, 0, [], {}, 0
    while pos < len(wasm):
        kind = wasm[pos]
        size, pos = leb(wasm, pos + 1)
        end = pos + size
        if kind == 2:  # imports: count the functions among them
            n, p = leb(wasm, pos)
            for _ in range(n):
                for _ in range(2):
                    length, p = leb(wasm, p)
                    p += length
                desc = wasm[p]
                p += 1
                if desc == 0:
                    _, p = leb(wasm, p)
                    imported += 1
                elif desc == 1:
                    p += 1
                    flags, p = leb(wasm, p)
                    _, p = leb(wasm, p)
                    if flags & 1:
                        _, p = leb(wasm, p)
                elif desc == 2:
                    flags, p = leb(wasm, p)
                    _, p = leb(wasm, p)
                    if flags & 1:
                        _, p = leb(wasm, p)
                elif desc == 3:
                    p += 2
                else:
                    _, p = leb(wasm, p)
        elif kind == 10:
            n, p = leb(wasm, pos)
            for _ in range(n):
                length, p = leb(wasm, p)
                bodies.append(wasm[p:p + length])
                p += length
        elif kind == 11:
            data_bytes = size
        elif kind == 0:
            length, p = leb(wasm, pos)
            if wasm[p:p + length] == b"name":
                p += length
                while p < end:
                    sub = wasm[p]
                    sub_size, p = leb(wasm, p + 1)
                    sub_end = p + sub_size
                    if sub == 1:
                        n, q = leb(wasm, p)
                        for _ in range(n):
                            index, q = leb(wasm, q)
                            length, q = leb(wasm, q)
                            names[index] = wasm[q:q + length].decode("utf-8", "replace")
                            q += length
                    p = sub_end
        pos = end
    return [(names.get(imported + i, f"#{imported + i}"), b) for i, b in enumerate(bodies)], data_bytes


def library_of_symbols(deps: pathlib.Path, build: pathlib.Path):
    owner = {}
    archives = [(a, re.sub(r"^lib|\.a$", "", a.name)) for a in sorted((deps / "lib").glob("*.a"))]
    archives += [(a, OWN) for a in sorted(build.rglob("*.a"))]
    for archive, name in archives:
        for demangle in ([], ["--demangle"]):  # the name section holds C++ names demangled
            out = subprocess.run(["llvm-nm", "--defined-only", "--format=just-symbols", *demangle, str(archive)],
                                 capture_output=True, text=True).stdout
            for symbol in out.splitlines():
                if symbol and not symbol.endswith(":"):
                    owner.setdefault(symbol, name)
    return owner


GROUPS = {"BulletCollision": "Bullet", "BulletDynamics": "Bullet", "LinearMath": "Bullet", "box2d": "Box2D",
          "SDL2": "SDL2", "SDL2main": "SDL2", "SDL2_image": "SDL2_image", "SDL2_ttf": "SDL2_ttf",
          "SDL2_mixer": "SDL2_mixer", "freetype": "FreeType"}


def brotli(data: bytes) -> int:
    return len(subprocess.run(["brotli", "-q", "11", "-c"], input=data, capture_output=True, check=True).stdout)


def named_program(build: pathlib.Path, target: str, folder: pathlib.Path) -> pathlib.Path:
    """The program linked again into `folder`, its functions' names kept."""
    commands = subprocess.run(["ninja", "-C", str(build), "-t", "commands", target], capture_output=True,
                              text=True, check=True).stdout.strip().splitlines()
    # ": && em++ ... -o OUT ... && :", run in the build folder
    command = max(commands[-1].split("&&"), key=len)
    words = shlex.split(command)
    out = words.index("-o")
    words[out + 1] = str(folder / (target + ".html"))
    words.append("--profiling-funcs")
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run(words, cwd=build, check=True, env=env)
    # Linked to be split (web/split_program.py), the program as linked is NAME.wasm.orig.
    whole = folder / (target + ".wasm.orig")
    return whole if whole.exists() else folder / (target + ".wasm")


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("build", type=pathlib.Path)
    ap.add_argument("deps", type=pathlib.Path)
    ap.add_argument("--target", default="nubaro")
    ap.add_argument("--split", type=pathlib.Path)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="program-size-") as folder:
        named = named_program(args.build.resolve(), args.target, pathlib.Path(folder))
        wasm = named.read_bytes()
        deferred = set()
        if args.split:
            from split_program import binaryen_names
            moved = set(args.split.read_text().split("\n"))
            spelled = binaryen_names(named)
            deferred = {i for i in range(len(spelled)) if spelled[i] in moved}
    funcs, data_bytes = functions(wasm)
    imported = len(spelled) - len(funcs) if args.split else 0
    owner = library_of_symbols(args.deps, args.build)
    per: dict[str, list] = {}
    later: dict[str, list] = {}
    for i, (name, body) in enumerate(funcs):
        lib = owner.get(name)
        group = GROUPS.get(lib, lib) if lib else REST
        per.setdefault(group, []).append(body)
        if imported + i in deferred:
            later.setdefault(group, []).append(body)
    rows = sorted(((lib, sum(map(len, bodies)), brotli(b"".join(bodies)),
                    brotli(b"".join(later[lib])) if lib in later else 0) for lib, bodies in per.items()),
                  key=lambda r: -r[2])
    code = sum(r[1] for r in rows)
    total_br = sum(r[2] for r in rows)
    if args.split:
        print(f"| library | code | brotli | share | of it in the second part (brotli) |\n|---|---|---|---|---|")
    else:
        print(f"| library | code | brotli | share |\n|---|---|---|---|")
    for lib, raw, br, br_later in rows:
        print(f"| {lib} | {raw / 1e3:.0f} kB | {br / 1e3:.0f} kB | {100 * br / total_br:.0f} % |" +
              (f" {br_later / 1e3:.0f} kB |" if args.split else ""))
    print(f"| (constant data) | {data_bytes / 1e3:.0f} kB | | |" + (" |" if args.split else ""))
    print(f"\ncode {code / 1e6:.2f} MB in {len(funcs)} functions; the named wasm {len(wasm) / 1e6:.2f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())

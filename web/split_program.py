#!/usr/bin/env python3
"""Splits the page's program in two, after the link: the code only the 3D games run (Bullet, the
engine's 3D physics and the rooms that use them) goes into a second module, downloaded as a pack
with the first of those games, so the menu's download does not carry it.

    web/split_program.py SITE CMAKE-BUILD DEPS-PREFIX

SITE/nubaro.wasm.orig is the program as linked with its functions' names (web/web.cmake links with
-sSPLIT_MODULE and --profiling-funcs; emcc leaves beside it a copy made to record which functions
run, which this replaces). Writes SITE/nubaro.wasm (the rest, without names), SITE/packs/
program-3d.HASH.pack (the second module, whole) and, in SITE/packs.json, that pack under "packs",
its name as "code", and the pack in the list of every scene a deferred room builds.

A function goes to the second module when a deferred library defines it and no other does (an
inline function or template the rest of the program makes too stays), it is no static
constructor (those run at the start), and nothing of the rest calls it, directly or through a
function that stays. wasm-opt merges functions with the same body into one of their names,
maybe the deferred one's, so the rest may call a function named for the pinball; for the same
reason no function of the C++ library or glm moves (say std::swap of two pointers), no lambda
(a float clamped to a byte) and nothing of SMALL_BODY bytes or less, which the rest could reach
through a table of virtual functions, where calls cannot be seen. Calling a function of the second module before it is there makes the page fetch it at once
(web/page.js); the web test checks that only the 3D games load it."""
import concurrent.futures, hashlib, json, pathlib, re, subprocess, sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from program_size import functions  # noqa: E402

# The libraries only the 3D games use: Bullet's three and the engine's module over them. A room
# (game/NAME) is deferred with them when its code refers to any of their symbols.
DEFERRED_LIBRARIES = {"libBulletDynamics", "libBulletCollision", "libLinearMath", "libengine_physics3d"}
PACK = "program-3d"
SMALL_BODY = 32
STATIC_CONSTRUCTORS = ("_GLOBAL__sub_I_", "__cxx_global_var_init")
LIBRARY_TEMPLATES = ("std::", "glm::")
LAMBDAS = ("$_", "'lambda", "::operator()")


def movable(name: str, body: bytes) -> bool:
    """Whether a function of the deferred libraries may leave the rest of the program."""
    own_name = name.split("(", 1)[0]  # the name and, for a template, its return type
    return (len(body) > SMALL_BODY and not name.startswith(STATIC_CONSTRUCTORS)
            and not any(t in own_name for t in LIBRARY_TEMPLATES) and not any(t in name for t in LAMBDAS))


def symbols(archive: pathlib.Path, which: str) -> set[str]:
    """The demangled names an archive defines ("--defined-only") or asks for ("--undefined-only")."""
    out = subprocess.run(["llvm-nm", which, "--format=posix", "--demangle", str(archive)],
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        if not line or line.endswith(":"):
            continue
        # "NAME KIND [VALUE SIZE]": the name may hold spaces, the rest does not
        fields = line.split(" ")
        if len(fields) > 3:
            names.add(" ".join(fields[:-3]))
    return names


def binaryen_names(wasm: pathlib.Path) -> list[str]:
    """Every function's name as binaryen spells it (characters outside its set escaped), by index."""
    listing = subprocess.run(["wasm-opt", str(wasm), "--print-function-map", "-o", "/dev/null"],
                             capture_output=True, text=True, check=True).stdout
    names = {}
    for line in listing.splitlines():
        index, _, name = line.partition(":")
        names[int(index)] = name
    return [names[i] for i in range(len(names))]


def direct_calls(wasm: pathlib.Path) -> list[tuple[str, str]]:
    """(caller, callee) for every direct call, by binaryen's names."""
    graph = subprocess.run(["wasm-opt", str(wasm), "--print-call-graph", "-o", "/dev/null"],
                           capture_output=True, text=True, check=True).stdout
    return [(m.group(1), m.group(2)) for m in re.finditer(r'^\s*"(.*)" -> "(.*)"; // call$', graph, re.M)]


def emscripten_libraries() -> list[pathlib.Path]:
    cache = subprocess.run(["em-config", "CACHE"], capture_output=True, text=True, check=True).stdout.strip()
    return sorted((pathlib.Path(cache) / "sysroot" / "lib" / "wasm32-emscripten").glob("*.a"))


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    site, build, deps = (pathlib.Path(a) for a in sys.argv[1:])
    linked = site / "nubaro.wasm.orig"
    if not linked.exists():
        print(f"split_program: {linked} is missing (is the program linked with -sSPLIT_MODULE?)", file=sys.stderr)
        return 1
    ours = sorted((deps / "lib").glob("*.a")) + sorted(build.rglob("*.a"))
    rooms = [a for a in ours if a.stem.startswith("libroom_")]
    everything = ours + emscripten_libraries()
    with concurrent.futures.ThreadPoolExecutor() as pool:
        defined = dict(zip(everything, pool.map(lambda a: symbols(a, "--defined-only"), everything)))
        asked = dict(zip(rooms, pool.map(lambda a: symbols(a, "--undefined-only"), rooms)))
    by_libraries = set().union(*(defined[a] for a in ours if a.stem in DEFERRED_LIBRARIES))
    deferred_rooms = {a.stem for a in rooms if asked[a] & by_libraries}
    deferred = DEFERRED_LIBRARIES | deferred_rooms
    elsewhere = set().union(*(names for a, names in defined.items() if a.stem not in deferred))
    of_deferred = set().union(*(defined[a] for a in ours if a.stem in deferred)) - elsewhere

    program = linked.read_bytes()
    bodies, _ = functions(program)
    spelled = binaryen_names(linked)
    imported = len(spelled) - len(bodies)
    # A second body under one name (a destructor's two forms) is named NAME.1 by the linker.
    name_of = {spelled[imported + i]: re.sub(r"\.\d+$", "", name) for i, (name, _) in enumerate(bodies)}
    chosen = {spelled[imported + i] for i, (_, body) in enumerate(bodies)
              if name_of[spelled[imported + i]] in of_deferred and movable(name_of[spelled[imported + i]], body)}
    # A function the rest of the program calls stays, and what it calls in turn: the rest calls
    # a deferred function only where wasm-opt merged one of its own into it.
    callers: dict[str, set[str]] = {}
    for caller, callee in direct_calls(linked):
        callers.setdefault(callee, set()).add(caller)
    staying = {f for f in chosen if any(name_of.get(c) not in of_deferred for c in callers.get(f, ()))}
    while True:
        more = {f for f in chosen - staying if callers.get(f, set()) & staying}
        if not more:
            break
        staying |= more
    split = sorted(chosen - staying)
    if not split:
        print("split_program: no function of the 3D games found (were the names kept?)", file=sys.stderr)
        return 1

    work = site / "split"
    work.mkdir(exist_ok=True)
    (work / "functions.txt").write_text("\n".join(split) + "\n")
    done = subprocess.run(["wasm-split", str(linked), f"--split-funcs=@{work / 'functions.txt'}",
                           "--enable-mutable-globals", "--placeholdermap", "-o1", str(work / "nubaro.wasm"),
                           "-o2", str(work / "deferred.wasm")], capture_output=True, text=True)
    if done.returncode != 0:
        print(f"split_program: wasm-split failed: {done.stderr.strip()[-2000:]}", file=sys.stderr)
        return 1
    primary, second = (work / "nubaro.wasm").read_bytes(), (work / "deferred.wasm").read_bytes()
    target = site / "nubaro.wasm"
    if not target.exists() or target.read_bytes() != primary:  # unchanged: its compressed copies stay
        target.write_bytes(primary)

    file = f"packs/{PACK}.{hashlib.sha256(second).hexdigest()[:12]}.pack"
    for old in (site / "packs").glob(f"{PACK}.*.pack"):
        if old.name != pathlib.Path(file).name:
            old.unlink()
    if not (site / file).exists():
        (site / file).write_bytes(second)
    manifest_file = site / "packs.json"
    manifest = json.loads(manifest_file.read_text())
    manifest["packs"][PACK] = {"file": file, "size": len(second), "files": [[f"{PACK}.wasm", 0, len(second)]]}
    manifest["code"] = PACK
    rooms_of = manifest.get("rooms", {})
    scenes = sorted(s for s, room in rooms_of.items() if f"libroom_{room}" in deferred_rooms)
    for scene in scenes:
        manifest["scenes"][scene] = sorted(set(manifest["scenes"].get(scene, [])) | {PACK})
    manifest_file.write_text(json.dumps(manifest, separators=(",", ":")) + "\n")
    print(f"split_program: {len(split)} functions of {', '.join(sorted(d[3:] for d in deferred))} in {file} "
          f"({len(second) / 1e3:.0f} kB, with {', '.join(scenes) or 'no scene'}); nubaro.wasm "
          f"{len(program) / 1e6:.2f} MB named, {len(primary) / 1e6:.2f} MB without them")
    return 0


if __name__ == "__main__":
    sys.exit(main())

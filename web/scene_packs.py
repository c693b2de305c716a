#!/usr/bin/env python3
"""Records which resource folders each scene uses, for the web page's packs.

    web/scene_packs.py PROGRAM RESOURCES OUT.json [--scripts tests/scripts] [--table web/scene-resources.json]

Runs the native PROGRAM headless once for every scene it has: opens the
scene, lets it run, pokes it with random taps, drags and keys (the script's
`monkey`: it may wander into other scenes, which are recorded as theirs), and
asks it (`resources`) which resource paths each scene asked for. Then runs
each of the test scripts, which play the games through their levels and
result screens, and adds what they asked for. A game's later levels may ask
for folders neither reaches ("llocs" in the sorting game's third level): every
quoted path in the sources of the game's room (the folder under game/ that
defines its builder, build + the scene's name without "_") that names a pack
is added to its scene too. And what the shared game layer gives one game (the
result screen, the house ads: asked for in two games or more, quoted in no
room) it may give any game: every game gets it. A path's folder is its pack (web/pack.py: "animals/1/01" is in
"animals", "game5_level1" in "game5"; a folder the table splits goes by its
subfolders). OUT.json gets what web/pack.py reads:

  {"split", "by_file", "by_language", "languages", "palette": [the table's],
   "start": [packs before the first scene draws],
   "scenes": {scene: [its other packs]}, "rooms": {scene: the room (game/ folder) that builds it}}

"start" is what the first scene asks for, what is asked before any scene, and
the table's "start" (files the program reads itself, such as settings.json).
A scene the program adds is recorded with the others, so no scene can be
left without its packs."""
import argparse, collections, concurrent.futures, json, os, pathlib, re, subprocess, sys, tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from pack import SMALLER_COPY_SUFFIX, group_of, language_of  # noqa: E402

SECONDS = 2      # each scene runs this long after it opens,
POKES = 300      # then gets this many random events,
SEED = 7         # always the same ones


def run(program: pathlib.Path, script: str) -> list[str]:
    """The lines a script prints, run in a folder of its own (a script may save pictures)."""
    with tempfile.TemporaryDirectory(prefix="scene-packs-") as folder:
        done = subprocess.run([str(program.resolve()), "--headless", "--script", "-"], input=script, text=True,
                              capture_output=True, timeout=600, cwd=folder)
    if done.returncode < 0 or done.returncode > 2:  # 1: a failed expectation, 2: a malformed line
        sys.exit(f"scene_packs: {program} exited {done.returncode}:\n{done.stderr[-2000:]}")
    return done.stdout.splitlines()


def json_lines(lines: list[str]) -> list:
    out = []
    for line in lines:
        if line.startswith(("{", "[")):
            out.append(json.loads(line))
    return out


QUOTED = re.compile(r'"([A-Za-z0-9_./-]+)"')


def room_of(rooms: pathlib.Path, scene: str):
    """The folder of the room that builds `scene`; None when the shared game layer builds it."""
    builder = re.compile(r"\bvoid\s+build" + re.escape(scene.replace("_", "")) + r"\s*\(")
    sources = [f for f in rooms.glob("*/*") if f.suffix in (".cpp", ".h")]
    room = next((f.parent for f in sources if builder.search(f.read_text(errors="replace"))), None)
    return None if room is None or room.name == "shared" else room


def quoted_in_room(rooms: pathlib.Path, scene: str):
    """The quoted texts of the sources of the room that builds `scene`; None when the shared game layer builds it."""
    room = room_of(rooms, scene)
    if room is None:
        return None
    return {m for f in room.iterdir() if f.suffix in (".cpp", ".h")
            for m in QUOTED.findall(f.read_text(errors="replace"))}


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("program", type=pathlib.Path)
    ap.add_argument("resources", type=pathlib.Path)
    ap.add_argument("out", type=pathlib.Path)
    ap.add_argument("--scripts", type=pathlib.Path,
                    default=pathlib.Path(__file__).parent.parent / "tests" / "scripts")
    ap.add_argument("--rooms", type=pathlib.Path, default=pathlib.Path(__file__).parent.parent / "game")
    ap.add_argument("--table", type=pathlib.Path,
                    default=pathlib.Path(__file__).with_name("scene-resources.json"))
    args = ap.parse_args()
    table = json.loads(args.table.read_text())
    first = table["first"]

    scenes = json_lines(run(args.program, "frames 1\nscenes\n"))[0]

    def record(scene: str) -> list:
        # Each scene in a program of its own: a poke may quit the program (the
        # grown-ups' screen has a quit button), which ends that run only.
        script = ["size 1280 720", f"seed {SEED}", f"scene {scene}", f"wait {SECONDS}", "resources",
                  f"monkey {POKES} {SEED}", "resources"]
        return json_lines(run(args.program, "\n".join(script) + "\n"))

    def replay(script: pathlib.Path) -> list:
        return json_lines(run(args.program, script.read_text() + "\nresources\n"))

    asked: dict[str, set[str]] = {}
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        runs = [pool.submit(record, s) for s in scenes] + \
            [pool.submit(replay, f) for f in sorted(args.scripts.glob("*.txt"))]
        for records in (r.result() for r in runs):
            for found in records:
                for scene, paths in found.items():
                    asked.setdefault(scene, set()).update(paths)

    rules = {k: table.get(k, []) for k in ("split", "by_file", "by_language", "languages", "on_request", "palette")}
    known = {group_of(p.relative_to(args.resources).as_posix(), rules)
             for p in args.resources.rglob("*") if p.is_file()}

    def packs(paths) -> set[str]:
        """The packs of these paths, with every language of one spoken in one (a run hears one language;
        a quoted voice, "help/maze", names its languages' packs), and without those the program asks
        for itself (the table's "on_request": the house ad picked next)."""
        found = set()
        for p in paths:
            # a picture's smaller copy stays out of the packs (web/pack.py): the picture's pack
            g = group_of(p[:-len(SMALLER_COPY_SUFFIX)] if p.endswith(SMALLER_COPY_SUFFIX) else p, rules)
            code = language_of(g, rules)
            base = g[:-len(code) - 1] if code else g
            found |= {v for v in [g] + [f"{base}{sep}{c}" for c in rules["languages"] for sep in "_-"] if v in known}
        return {g for g in found if g.split("-", 1)[0] not in rules["on_request"]}

    quoted = {scene: quoted_in_room(args.rooms, scene) for scene in scenes}
    for scene in scenes:
        asked.setdefault(scene, set()).update(quoted[scene] or ())

    games = [s for s in scenes if quoted[s] is not None]
    in_rooms = set().union(*(packs(quoted[s]) for s in games))
    counts = collections.Counter(p for s in games for p in packs(asked[s]))
    shared = {p for p, n in counts.items() if n >= 2 and p not in in_rooms}
    for scene in games:
        asked[scene] |= shared

    start = set(table["start"]) | packs(asked.get("", ())) | packs(asked.get(first, ()))
    missing = [s for s in scenes if s not in asked]
    if missing:
        print(f"scene_packs: no resources recorded for {', '.join(missing)}", file=sys.stderr)
        return 1
    result = {**{k: v for k, v in rules.items() if k != "on_request"}, "start": sorted(start),
              "scenes": {s: sorted(packs(asked[s]) - start) for s in scenes},
              "rooms": {s: room.name for s in scenes if (room := room_of(args.rooms, s))}}
    args.out.write_text(json.dumps(result, indent=1) + "\n")
    print(f"scene_packs: {len(scenes)} scenes recorded; before the first: {', '.join(result['start'])}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

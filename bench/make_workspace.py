#!/usr/bin/env python3
"""Makes the data of the import and start-up benchmarks into one folder.

From the real reports of tests/reports/fixtures/corpus it writes:
  OUT/sets/mixed/   reports of 0.1-5 MB (sizes log-uniform) over G games x R races
  OUT/sets/small/   reports of 100 KB over the same games and races
Each report is a corpus report with its game, its own race and the other
races renamed, its turn set, and its sections (all but the status and
options tables) repeated up to the size.
  OUT/sets/one-N/   with --one-folder N,...: N reports of about 10 KB, turns 1 to N of
                    the first race of the first game, all into one race folder
  OUT/ws-import/    a workspace whose store holds those games and races
  OUT/ws-big/       a workspace with many games, races and letters; its first
                    G games and R races of each are those of the sets; with
                    --big-reports N also N reports of about 10 KB over all its
                    games and races, filed by the real program (`zunt import`)
Each workspace is made empty by the real program (`zunt import`), so the
store has the program's own tables and header; rows are then inserted.
Python 3 standard library only. Usage: make_workspace.py --zunt BIN OUT [--quick]
"""

import argparse
import math
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
CORPUS = HERE.parent / "tests" / "reports" / "fixtures" / "corpus" / "Andromeda"
ID_LINE = re.compile(rb"^\s*(\S+) Report for Galaxy PLUS (\S+) Turn (\d+)")

GAME_BASES = [
    "Andromeda", "Antlia", "Apus", "Ara", "Auriga", "Bootes", "Caelum", "Carina", "Cepheus", "Cetus",
    "Circinus", "Columba", "Crater", "Delphinus", "Dorado", "Eridanus", "Fornax", "Grus", "Hydrus", "Indus",
]
RACE_NAMES = [
    "Vega", "Sirius", "Rigel", "Deneb", "Altair", "Antares", "Capella", "Arcturus", "Procyon", "Spica",
    "Pollux", "Castor", "Regulus", "Mizar", "Alcor", "Polaris", "Bellatrix", "Mira", "Algol", "Electra",
    "Maia", "Merope", "Alnilam", "Mintaka", "Saiph", "Hadar", "Shaula", "Nunki", "Kochab", "Thuban",
]
WORDS = (
    "we propose peace until turn treaty fleet planet industry drive weapons shields cargo alliance war "
    "your groups near our border please withdraw we will send ships colonists capital research mutual "
    "assistance against the common enemy "
    "предлагаем мир до хода договор флот планета промышленность союз война ваши группы у нашей границы"
).split()
# Sections whose repeats pad a report; the others occur once, as in a real report.
ONCE = (b"Status of Players", b"Game Options", b"Your Options")


def game_name(i):
    base = GAME_BASES[i % len(GAME_BASES)]
    return base if i < len(GAME_BASES) else f"{base}{i // len(GAME_BASES) + 1}"


def race_name(j):
    base = RACE_NAMES[j % len(RACE_NAMES)]
    return base if j < len(RACE_NAMES) else f"{base}{j // len(RACE_NAMES) + 1}"


class Template:
    """One corpus report: its text, its own race and the pieces that pad it."""

    def __init__(self, path):
        self.text = path.read_bytes()
        first = next(line for line in self.text.split(b"\n") if line.strip())
        m = ID_LINE.match(first)
        if not m:
            raise SystemExit(f"{path}: no identification line")
        self.owner = m.group(1).decode()
        self.turn = int(m.group(3))
        # Sections start at a line beginning with two tabs.
        starts = [m.start() for m in re.finditer(rb"(?m)^\t\t", self.text)]
        bounds = starts + [len(self.text)]
        pads = [self.text[a:b] for a, b in zip(bounds, bounds[1:]) if not self.text[a + 2:b].startswith(ONCE)]
        self.padding = b"".join(pads) or self.text


def load_templates():
    paths = sorted(CORPUS.glob("turn*/*.rep"))
    if not paths:
        raise SystemExit(f"no reports under {CORPUS}")
    templates = [Template(p) for p in paths]
    names = set()
    for p in paths:
        names.update(re.findall(rb"\brace_\d+\b", p.read_bytes()))
    names = sorted({n.decode() for n in names} | {t.owner for t in templates})
    return templates, names


def report(template, corpus_races, game, races, slot, turn, size):
    """The template renamed into game and race slot, padded to about size bytes."""
    others = [r for k, r in enumerate(races) if k != slot]
    mapping = {"Andromeda": game, template.owner: races[slot]}
    for k, name in enumerate(n for n in corpus_races if n != template.owner):
        mapping[name] = others[k % len(others)]
    pattern = re.compile(r"\b(" + "|".join(map(re.escape, sorted(mapping, key=len, reverse=True))) + r")\b")
    swap = lambda b: pattern.sub(lambda m: mapping[m.group(1)], b.decode("ascii")).encode("ascii")
    text = swap(template.text)
    # The identification line carries the wanted turn.
    text = re.sub(rb"Turn \d+", b"Turn %d" % turn, text, count=1)
    if size > len(text):
        pad = swap(template.padding)
        text += pad * math.ceil((size - len(text)) / len(pad))
        cut = text.rfind(b"\n", 0, size)
        text = text[: cut + 1]
    return text


def write_set(folder, count, sizes, templates, corpus_races, games, races_per_game, all_races):
    folder.mkdir(parents=True, exist_ok=True)
    pairs = [(g, r) for g in range(games) for r in range(races_per_game)]
    total = 0
    for i in range(count):
        g, r = pairs[i % len(pairs)]
        turn = 1 + i // len(pairs)
        t = templates[(g * races_per_game + r + turn) % len(templates)]
        body = report(t, corpus_races, game_name(g), all_races, r, turn, sizes(i))
        (folder / f"{all_races[r]}-{game_name(g)}-{turn:03d}.rep").write_bytes(body)
        total += len(body)
    return total


def run_zunt(zunt, arguments, statuses=(0,)):
    """A headless run of the real program; other exit statuses fail."""
    runtime = tempfile.mkdtemp(prefix="zunt-runtime-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
    env.pop("DISPLAY", None)
    try:
        done = subprocess.run([zunt] + arguments, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if done.returncode not in statuses:
            raise SystemExit(f"{zunt} {' '.join(arguments)}: exit {done.returncode}")
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def run_import(zunt, folder):
    """`zunt import` of the workspace's "!!Import"."""
    run_zunt(zunt, ["import", "--workspace", str(folder)])


def index_store(zunt, folder):
    """The rows written here are in the store's search index, as in a store the
    program keeps: a search has the program take them in (exit 1: no hit)."""
    run_zunt(zunt, ["search", "--workspace", str(folder), "zzzqqq"], statuses=(0, 1))


def empty_workspace(zunt, folder):
    """The real program makes the workspace and its store with every table."""
    run_import(zunt, folder)
    db = folder / "Zunt.db"
    if not db.exists():
        raise SystemExit(f"{zunt} made no {db}")
    return db


def columns(con, table):
    return [row[1] for row in con.execute(f'PRAGMA table_info("{table}")')]


def insert(con, table, rows):
    """Inserts dicts, checking their keys against the program's columns."""
    known = set(columns(con, table))
    keys = list(rows[0])
    missing = [k for k in keys if k not in known]
    if missing:
        raise SystemExit(f"table {table} has no columns {missing}; it has {sorted(known)}")
    sql = f'INSERT INTO "{table}" ({", ".join(chr(34) + k + chr(34) for k in keys)}) VALUES ({", ".join("?" * len(keys))})'
    con.executemany(sql, ([row[k] for k in keys] for row in rows))


def letter_text(rng):
    lines, size, goal = [], 0, rng.randint(200, 600)
    while size < goal:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(6, 12))).capitalize() + "."
        lines.append(line)
        size += len(line.encode()) + 2
    return "\r\n".join(lines)


def spread(letters, games, first_share):
    """Letters of each game: evenly, or the share of them in the first game and the rest evenly."""
    if first_share is None or games == 1:
        return [letters // games + (1 if g < letters % games else 0) for g in range(games)]
    first = round(letters * first_share)
    return [first] + spread(letters - first, games - 1, None)


def fill_store(zunt, db, folder, games, races_per_game, letters, rng, first_share=None):
    con = sqlite3.connect(db)
    header = con.execute("PRAGMA application_id").fetchone()[0], con.execute("PRAGMA user_version").fetchone()[0]
    tables = {row[0] for row in con.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    for t in ("games", "Races", "Mails"):
        if t not in tables:
            raise SystemExit(f"{db} has no table {t}; it has {sorted(tables)}")
    game_rows, race_rows, mail_rows = [], [], []
    for g in range(games):
        name = game_name(g)
        game_rows.append({
            "CODE": g + 1, "GAME": name, "GAMEINDEX": name.upper(), "NUMTURN": 0, "DATETURN": "2024-03-01",
            "PRIM": f"Benchmark game {g + 1}", "DATESTART": "2024-01-01", "TIMETURN": "12:00",
            "EMAILORD": "orders@galaxy.example", "TOPICORD": "Galaxy PLUS",
            "EMAILMAIL": "mail@galaxy.example", "TOPICMAIL": "Galaxy PLUS", "CHARINTO": 2,
        })
        for r in range(races_per_game):
            race = race_name(r)
            race_rows.append({
                "GAME": name, "RACE": race, "RACE_RIP": race, "RACEINDEX": race.upper(), "YESLETTER": 0,
                "ITSYOU": 1 if r == 0 else 0, "PSW": f"pw{g}x{r}", "INFO": f"Race {race} of {name}",
            })
        (folder / name).mkdir(exist_ok=True)
        # The player's race of the game, as the window reads it.
        (folder / name / f"{name}.ini").write_bytes(f"[NOW]\r\nYouRaceNow={race_name(0)}\r\n".encode())
        for r in range(races_per_game):
            (folder / name / race_name(r)).mkdir(exist_ok=True)
    per_game = spread(letters, games, first_share)
    for g, n in enumerate(per_game):
        own = race_name(0)
        for num in range(1, n + 1):
            other = race_name(rng.randrange(1, races_per_game)) if races_per_game > 1 else own
            incoming = rng.random() < 0.5
            turn = rng.randint(1, 60)
            mail_rows.append({
                "GAME": game_name(g), "NUM": num, "RACEOWN": own, "RACESLAVE": other,
                "RACEFROM": other if incoming else own, "RACETO": own if incoming else other,
                "NUMTURN": turn, "DATE99": f"2024-{1 + turn % 12:02d}-{1 + turn % 28:02d}",
                "TOPIC": f"Turn {turn}: {rng.choice(WORDS)} {rng.choice(WORDS)}", "ITSIN": 1 if incoming else 0,
                "MAIL": letter_text(rng),
            })
    with con:
        insert(con, "games", game_rows)
        insert(con, "Races", race_rows)
        if mail_rows:
            insert(con, "Mails", mail_rows)
    if (con.execute("PRAGMA application_id").fetchone()[0], con.execute("PRAGMA user_version").fetchone()[0]) != header:
        raise SystemExit(f"{db}: header changed")
    con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    con.close()
    index_store(zunt, folder)
    return len(game_rows), len(race_rows), len(mail_rows)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out", type=Path, help="folder to make (must not exist)")
    p.add_argument("--zunt", required=True, help="the zunt binary, to make the empty workspaces")
    p.add_argument("--quick", action="store_true", help="small counts for a fast check")
    p.add_argument("--only", choices=["all", "import", "store"], default="all",
                   help="import: the sets and ws-import; store: ws-big")
    p.add_argument("--reports", type=int, help="reports of each set (2000; quick 200)")
    p.add_argument("--games", type=int, default=20, help="games of the sets (20)")
    p.add_argument("--races", type=int, default=10, help="races of each game of the sets (10)")
    p.add_argument("--big-games", type=int, help="games of ws-big (100; quick 20)")
    p.add_argument("--big-races", type=int, help="races of ws-big (3000; quick 600)")
    p.add_argument("--letters", type=int, help="letters of ws-big (50000; quick 5000)")
    p.add_argument("--one-folder", default="", help="counts of the one-race-folder sets (none), e.g. 1000,10000")
    p.add_argument("--big-reports", type=int, default=0, help="reports filed into ws-big (none)")
    p.add_argument("--first-game-share", type=float, help="share of ws-big's letters in its first game (even)")
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    reports = a.reports or (200 if a.quick else 2000)
    big_games = max(a.big_games or (20 if a.quick else 100), a.games)
    big_races = a.big_races or (600 if a.quick else 3000)
    letters = a.letters if a.letters is not None else (5000 if a.quick else 50000)
    big_per_game = max(big_races // big_games, a.races)
    if a.races > len(RACE_NAMES) or big_per_game < 1:
        raise SystemExit("bad race counts")

    rng = random.Random(a.seed)
    a.out.mkdir(parents=True)
    templates, corpus_races = load_templates()
    all_races = [race_name(j) for j in range(max(big_per_game, len(corpus_races) + 1))]
    if a.only in ("all", "import"):
        lo, hi = math.log(100_000), math.log(5_000_000)
        mixed = [int(math.exp(rng.uniform(lo, hi))) for _ in range(reports)]
        b = write_set(a.out / "sets" / "mixed", reports, lambda i: mixed[i], templates, corpus_races,
                      a.games, a.races, all_races)
        print(f"sets/mixed: {reports} reports, {b / 1e6:.0f} MB")
        b = write_set(a.out / "sets" / "small", reports, lambda i: 100_000, templates, corpus_races,
                      a.games, a.races, all_races)
        print(f"sets/small: {reports} reports, {b / 1e6:.0f} MB")
        for count in (int(c) for c in a.one_folder.split(",") if c):
            b = write_set(a.out / "sets" / f"one-{count}", count, lambda i: 10_000, templates, corpus_races,
                          1, 1, all_races)
            print(f"sets/one-{count}: {count} reports, {b / 1e6:.0f} MB")
        ws = a.out / "ws-import"
        g, r, m = fill_store(a.zunt, empty_workspace(a.zunt, ws), ws, a.games, a.races, 0, rng)
        print(f"ws-import: {g} games, {r} races, {m} letters")
    if a.only in ("all", "store"):
        ws = a.out / "ws-big"
        g, r, m = fill_store(a.zunt, empty_workspace(a.zunt, ws), ws, big_games, big_per_game, letters, rng,
                             a.first_game_share)
        if a.big_reports:
            b = write_set(ws / "!!Import", a.big_reports, lambda i: 10_000, templates, corpus_races,
                          big_games, big_per_game, all_races)
            run_import(a.zunt, ws)
            left = list((ws / "!!Import").iterdir())
            if left:
                raise SystemExit(f"{ws}: {len(left)} reports were not filed, e.g. {left[0].name}")
            print(f"ws-big: {a.big_reports} reports filed, {b / 1e6:.0f} MB")
        print(f"ws-big: {g} games, {r} races, {m} letters, {(ws / 'Zunt.db').stat().st_size / 1e6:.0f} MB store")


if __name__ == "__main__":
    sys.exit(main())

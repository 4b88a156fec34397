#!/usr/bin/env python3
"""Plays seeds 1 to 5 of the active and casual players on one data folder and prints the balance
targets, so a change of prices is judged in a minute.

    bench/balance/sweep.py [--data DIR] [--sim PATH] [--seeds 1-5] [-j 6] [--levels]

--data: a copy of data/ with other prices (default: data/). --levels also prints each run's level
durations. The slowdown target is judged on the first run (levels 1 to 9) and on the first run that
reaches level 15 (levels 1 to 14, each level from reaching it to reaching the next); the worst
slowdown of any run is printed beside them. The casual player (72 hours, its default) is judged on
the levels it reaches in its first and second day, its longest row of lost boss battles, the session
of its first claimed achievement and the share of its sessions that spent rubies. The exit status is 0 when every target holds on every
seed, 1 otherwise.
"""

import argparse
import concurrent.futures
import csv
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MONEY_ROWS = ["nbrbills", "billsvalue", "critical", "headwear", "shoes", "accessories", "scepter", "jump"]
# The deepest level whose time is weighed against the one before it.
LAST_LEVEL = 15
MAX_SLOWDOWN = 3.0


def play(sim, data, profile, seed):
    """Runs one profile on one seed; returns its csv rows and its printed summary."""
    with tempfile.NamedTemporaryFile(suffix=".csv") as table:
        command = [sim, "play", "--profile", profile, "--seed", str(seed), "--csv", table.name]
        if data:
            command += ["--data", data]
        done = subprocess.run(command, capture_output=True, text=True, check=False)
        if done.returncode != 0:
            raise RuntimeError(f"{profile} seed {seed}: {done.stderr.strip() or done.stdout[-500:]}")
        with open(table.name, newline="") as f:
            rows = list(csv.DictReader(f))
    return rows, done.stdout


def runs_of(rows):
    """{run: [(level, play seconds, row)]} in order, without the closing 'end' line."""
    runs = {}
    for row in rows:
        if row["level"] == "end":
            continue
        runs.setdefault(int(row["run"]), []).append((int(row["level"]), float(row["play_seconds"]), row))
    return runs


def level_minutes(levels):
    """{level: minutes from reaching it to reaching the next} for the levels a run finished."""
    took = {}
    for (level, at, _), (next_level, next_at, _) in zip(levels, levels[1:]):
        if next_level == level + 1:
            took[level] = (next_at - at) / 60
    return took


def slowdowns(took):
    """[(ratio, level)] of each level up to LAST_LEVEL - 1 against the one before it."""
    return [(took[lv] / took[lv - 1], lv) for lv in sorted(took)
            if lv - 1 in took and lv < LAST_LEVEL and took[lv - 1] > 0]


def hms(text):
    h, m, s = (int(x) for x in text.split(":"))
    return h * 60 + m + s / 60


def judge_active(rows, summary):
    runs = runs_of(rows)
    first = runs[1]
    reached = {lv: at for lv, at, _ in first}
    out = {}
    out["L10 min"] = reached.get(10, float("nan")) / 60
    at10 = [row for lv, _, row in first if lv == 10]
    last_first = at10[0] if at10 else first[-1][2]
    out["all rows"] = all(int(last_first[r]) > 0 for r in MONEY_ROWS)
    m = re.search(r"longest run of boss battles lost in a row: (\d+) \((\d+) in the first run", summary)
    out["lost row"] = int(m.group(2)) if m else -1
    out["lost row all"] = int(m.group(1)) if m else -1
    if 2 in runs:
        second = runs[2]
        start = second[0][1]
        at = [a for lv, a, _ in second if lv == 10]
        out["run2 L10 min"] = (at[0] - start) / 60 if at else float("nan")
    else:
        out["run2 L10 min"] = float("nan")
    out["run2 gain %"] = 100 * (1 - out["run2 L10 min"] / out["L10 min"])
    m = re.search(r"first goal of each achievement reached at \(play\): (.*)", summary)
    times = re.findall(r"(\w+) (\d+:\d\d:\d\d|-)", m.group(1)) if m else []
    late = [name for name, t in times if t == "-" or hms(t) > 60]
    out["achievements late"] = late
    out["last achievement min"] = max((hms(t) for _, t in times if t != "-"), default=float("nan"))
    m = re.search(r"sessions: (\d+), (\d+) of them spent rubies", summary)
    out["ruby sessions"] = f"{m.group(2)}/{m.group(1)}" if m else "?"
    out["ruby ok"] = bool(m) and m.group(1) == m.group(2)
    # Each run's worst slowdown up to LAST_LEVEL, and the first run that reached it.
    out["runs"] = {}
    out["run to 15"] = None
    for run, levels in runs.items():
        took = level_minutes(levels)
        worst = max(slowdowns(took), default=(0, 0))
        top = max(lv for lv, _, _ in levels)
        out["runs"][run] = (took, worst, top)
        if out["run to 15"] is None and top >= LAST_LEVEL:
            out["run to 15"] = run
    out["all runs worst"] = max((w for _, w, _ in out["runs"].values()), default=(0, 0))
    return out


def judge_casual(rows, summary):
    wall = {}
    for row in rows:
        if row["level"] != "end":
            wall.setdefault(int(row["level"]), float(row["wall_seconds"]) / 3600)
    out = {"L5 h": wall.get(5, float("inf")), "L10 h": wall.get(10, float("inf"))}
    m = re.search(r"longest run of boss battles lost in a row: (\d+)", summary)
    out["lost row"] = int(m.group(1)) if m else -1
    m = re.search(r"sessions: (\d+), (\d+) of them spent rubies", summary)
    out["ruby sessions"] = (int(m.group(2)), int(m.group(1))) if m else (0, 1)
    m = re.search(r"the first in session (\d+)", summary)
    out["first claim session"] = int(m.group(1)) if m else None
    out["top level"] = max(wall, default=0)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", default=None)
    parser.add_argument("--sim", default=os.path.join(ROOT, "build/release/apps/sim/tollivar-sim"))
    parser.add_argument("--seeds", default="1-5")
    parser.add_argument("-j", type=int, default=6)
    parser.add_argument("--levels", action="store_true")
    args = parser.parse_args()
    lo, _, hi = args.seeds.partition("-")
    seeds = list(range(int(lo), int(hi or lo) + 1))

    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        active = {s: pool.submit(play, args.sim, args.data, "active", s) for s in seeds}
        casual = {s: pool.submit(play, args.sim, args.data, "casual", s) for s in seeds}
        active = {s: judge_active(*f.result()) for s, f in active.items()}
        casual = {s: judge_casual(*f.result()) for s, f in casual.items()}

    ok = True
    for s in seeds:
        a, c = active[s], casual[s]
        r15 = a["run to 15"]
        first_worst = a["runs"][1][1]
        checks = {
            "L10": 40 <= a["L10 min"] <= 80,
            "lost": 0 <= a["lost row"] <= 2,
            "rows": a["all rows"],
            "run2": a["run2 gain %"] >= 25,
            "casual L5/L10": c["L5 h"] <= 24 and c["L10 h"] <= 48,
            "casual lost": 0 <= c["lost row"] <= 3,
            "casual claim": c["first claim session"] == 1,
            "casual rubies": 2 * c["ruby sessions"][0] >= c["ruby sessions"][1],
            "run1 x3": first_worst[0] <= MAX_SLOWDOWN,
            "to 15 x3": r15 is not None and a["runs"][r15][1][0] <= MAX_SLOWDOWN,
            "achv": not a["achievements late"],
            "rubies": a["ruby ok"],
        }
        ok = ok and all(checks.values())
        r15_text = (f"run {r15} worst {a['runs'][r15][1][0]:.2f}x@L{a['runs'][r15][1][1]}" if r15
                    else "no run reaches 15")
        print(f"seed {s}: L10 {a['L10 min']:.1f} min, run2 {a['run2 L10 min']:.1f} ({a['run2 gain %']:.0f} %), "
              f"lost {a['lost row']} (all {a['lost row all']}), rows {'all' if a['all rows'] else 'MISSING'}, "
              f"run1 worst {first_worst[0]:.2f}x@L{first_worst[1]}, {r15_text}, "
              f"(any run: {a['all runs worst'][0]:.2f}x@L{a['all runs worst'][1]}), "
              f"casual L5 {c['L5 h']:.1f} h L10 {c['L10 h']:.1f} h lost {c['lost row']} "
              f"claim in session {c['first claim session']} rubies {c['ruby sessions'][0]}/{c['ruby sessions'][1]} "
              f"top {c['top level']}, achv last {a['last achievement min']:.0f} min"
              f"{' late ' + ','.join(a['achievements late']) if a['achievements late'] else ''}, "
              f"rubies {a['ruby sessions']}  " + " ".join(k for k, v in checks.items() if not v))
        if args.levels:
            for run, (took, worst, top) in a["runs"].items():
                line = " ".join(f"{took[lv]:.1f}" for lv in sorted(took))
                print(f"    run {run} (to {top}, worst {worst[0]:.2f}x@L{worst[1]}): {line}")
    print("every target met" if ok else "NOT MET")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

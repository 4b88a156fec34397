#!/usr/bin/env python3
"""Frames a second and CPU of the desktop game in a 540 x 960 window under Xvfb.

Each case starts the game on a save of its own, claims the welcome-back reward the game opens at
every start (a player's first click; builds without that panel take it as a tap on the stage), lets
it settle, then plays a pattern of input through the X server (xdotool) for a while and reads the
frames shown (FpsProbe.c, preloaded) and the CPU time the game's process used (all its threads,
Mesa's rasteriser included):

  idle      nothing happens after the start
  rest      nothing happens, measured from 6 s after the last click (the game at rest)
  minimised the window minimised (under the small window manager openbox) 1 s before measuring
  tapping   ten clicks a second on the stage
  swiping   fast swipes up the stage, about four a second (a hot streak, bills in the air)
  boss      the same swipes during a boss battle whose goal is out of reach (fireworks, bills)

  bench/figures/desktop_figures.py --game build/release/apps/desktop/tollivar [--seconds 10]
      [--label NAME] [--cases idle,rest,minimised,tapping,swiping,boss]

Needs Xvfb, xdotool, gcc and, for the minimised case, openbox (scripts/setup installs them). Prints
one line per case.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 540, 960
# The welcome-back panel's CLAIM button in the window (data/popups.json: the card 80 above the
# middle of the 1080 x 1920 screen, the button 60 above its foot), at half size.
CLAIM_X, CLAIM_Y = WIDTH // 2, 622

# Consent settled and the notification question answered at an earlier start, so the boot scene
# goes straight to the game (older builds without one ignore the keys).
SETTLED = {"int Notif": 1, "int privacy": 1, "int isFirstTime": 1, "int consents": 7}
# Past the tutorial on level 1, and a level-5 boss battle that cannot be won in a minute.
SAVES = {
    "play": {**SETTLED, "int tutoUI": 10, "int tuto": 2, "int level": 1, "int firstInit": 1},
    "boss": {**SETTLED, "int tutoUI": 10, "int tuto": 2, "int level": 5, "int firstInit": 1, "int currStep": 9,
             "float bossMoneyNeed": 1e12, "float moneyNeed": 1e12, "float lastMoneyNeed": 16000,
             "float gainBoss": 32482.4},
}


def write_save(path, keys):
    lines = ["tollivar-preferences 1"]
    for name in sorted(keys, key=lambda k: k.split(" ")[1]):
        kind, key = name.split(" ")
        lines.append(f"{kind} {key} {keys[name]}")
    lines.append(f"end {len(keys)}")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def build_probe(workdir):
    probe = os.path.join(workdir, "fpsprobe.so")
    subprocess.run(["gcc", "-O2", "-shared", "-fPIC", "-o", probe, os.path.join(HERE, "FpsProbe.c"), "-ldl"],
                   check=True)
    return probe


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1100x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def read_probe(path):
    with open(path) as f:
        frames, at = f.read().split()
    return int(frames), float(at)


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout


def input_script(case, seconds, x, y):
    """One xdotool command chain playing the case's input for about `seconds`."""
    cx = x + WIDTH // 2
    steps = []
    if case == "tapping":
        steps += ["mousemove", str(cx), str(y + 500)]
        for _ in range(int(seconds * 10)):
            steps += ["click", "1", "sleep", "0.1"]
    elif case in ("swiping", "boss"):
        for _ in range(int(seconds * 4)):
            steps += ["mousemove", str(cx), str(y + 820), "mousedown", "1"]
            for k in range(1, 9):
                steps += ["sleep", "0.016", "mousemove", str(cx), str(y + 820 - 70 * k)]
            steps += ["mouseup", "1", "sleep", "0.1"]
    return steps


def run_case(args, case, workdir, probe, display):
    save = os.path.join(workdir, f"{case}.txt")
    write_save(save, SAVES["boss" if case == "boss" else "play"])
    probe_out = os.path.join(workdir, f"{case}.fps")
    # A player outside the European Economic Area, so that no consent panel covers the game.
    env = dict(os.environ, DISPLAY=display, LD_PRELOAD=probe, FPS_PROBE_OUT=probe_out, LANG="en_US.UTF-8",
               LC_ALL="en_US.UTF-8", TZ="America/New_York")
    env.pop("WAYLAND_DISPLAY", None)
    game = subprocess.Popen([args.game, "--save", save], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        window = xdotool(env, "search", "--sync", "--onlyvisible", "--name", "^Tollivar$").split()[0]
        xdotool(env, "windowmove", "--sync", window, "0", "0")
        xdotool(env, "windowsize", "--sync", window, str(WIDTH), str(HEIGHT))
        geometry = dict(line.split("=") for line in xdotool(env, "getwindowgeometry", "--shell", window).split())
        x, y = int(geometry["X"]), int(geometry["Y"])
        time.sleep(1)
        xdotool(env, "mousemove", str(x + CLAIM_X), str(y + CLAIM_Y), "click", "1")
        # The boss battle's intro takes 4 s; everything else settles in 3. At rest is 5 s after the
        # last click.
        time.sleep({"boss": 6, "rest": 7, "minimised": 2}.get(case, 3))
        if case == "minimised":
            xdotool(env, "windowminimize", "--sync", window)
            time.sleep(1)
        frames0, at0 = read_probe(probe_out)
        cpu0 = cpu_seconds(game.pid)
        wall0 = time.monotonic()
        steps = input_script(case, args.seconds, x, y)
        if steps:
            subprocess.run(["xdotool", *steps], env=env, check=True)
        remaining = args.seconds - (time.monotonic() - wall0)
        if remaining > 0:
            time.sleep(remaining)
        frames1, at1 = read_probe(probe_out)
        cpu1 = cpu_seconds(game.pid)
        wall1 = time.monotonic()
        # Minimised, the probe may not have written since; no frames shown is 0 a second.
        fps = (frames1 - frames0) / (at1 - at0) if at1 > at0 else 0.0
        cpu = 100 * (cpu1 - cpu0) / (wall1 - wall0)
        return fps, cpu
    finally:
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the desktop game (build/release/apps/desktop/tollivar)")
    parser.add_argument("--seconds", type=float, default=10, help="how long each case is measured")
    parser.add_argument("--label", default="", help="a name printed before each line")
    parser.add_argument("--cases", default="idle,rest,minimised,tapping,swiping,boss")
    args = parser.parse_args()
    cases = args.cases.split(",")
    for tool in ("Xvfb", "xdotool", "gcc") + (("openbox",) if "minimised" in cases else ()):
        if not shutil.which(tool):
            sys.exit(f"desktop_figures: {tool} is missing (scripts/setup installs it)")
    workdir = tempfile.mkdtemp(prefix="tollivar-figures-")
    xvfb, display = start_xvfb()
    # A window is minimised by its window manager: the small one runs only where that case asks.
    wm = None
    if "minimised" in cases:
        wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        time.sleep(0.5)
    try:
        probe = build_probe(workdir)
        for case in cases:
            fps, cpu = run_case(args, case, workdir, probe, display)
            print(f"{args.label}desktop {WIDTH}x{HEIGHT} {case:8s} {fps:5.1f} fps  CPU {cpu:5.0f} %", flush=True)
    finally:
        if wm:
            wm.terminate()
            wm.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()

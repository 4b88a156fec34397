#!/usr/bin/env python3
"""A session played by hand in the real desktop window, recorded, and replayed headless.

The window (under Xvfb, clicked with xdotool) records with --record while a player claims the
offline earnings, taps the stage, swipes across it, opens the upgrade tab and holds a buy button,
closes the menu, starts a money rain, passes into the boss battle with the developer's key, taps
through the battle and saves a replay from the settings panel; the game's server answers the
network clock on loopback. The window is closed, and tollivar-sim replays both the replay kept
beside the save and the whole recording: every saved key must come out to the last digit.

    tests/desktop/ReplayWindow.py build/debug/apps/desktop/tollivar build/debug/apps/sim/tollivar-sim \\
        build/debug/apps/server/tollivar-server
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from SettingsWindow import check, failures, start_xvfb, write_save  # noqa: E402

WIDTH, HEIGHT = 540, 960
# Reference points (1080 x 1920, y up), shown at half size. (The upgrade rows are laid out shorter
# since lists show whole rows: the first row's buy button stands at 474.)
CLAIM, STAGE, UPGRADE_TAB, FIRST_BUY, CLOSE_MENU, MONEY_RAIN = \
    (540, 676), (540, 1150), (140, 110), (895, 474), (1010, 690), (987, 758)
# The settings panel's gear and its "Save a replay" button, and the panel's close button.
GEAR, SAVE_REPLAY, CLOSE_PANEL = (1008, 1864), (851, 1160), (960, 1660)

# A game past its first steps, one step before its boss battle, with a money rain to start.
GAME = {"int Notif": 1, "int privacy": 1, "int isFirstTime": 1, "int consents": 7, "int tutoUI": 10,
        "int tuto": 2, "int tutoUpgrade": 1, "int firstInit": 1, "int level": 3, "int currStep": 8,
        "float money": 50000, "float moneyNeed": 1000000000, "int ruby": 30, "int bonusCountmoneyRain": 2}


def clock_now():
    """The network clock's last reading as the game stores it, now (the server's time is UTC): no
    time away, so no offline earnings at start."""
    now = time.gmtime()
    return {"int startDaily": 1, "int firstTime": 1, "int currentDay": now.tm_mday,
            "float currentTimeHours": now.tm_hour, "float currentTimeMinuts": now.tm_min,
            "float currentTimeSecond": now.tm_sec}


def start_server(server, folder):
    """The game's server on a free loopback port: the network clock's time."""
    out = os.path.join(folder, "server.out")
    process = subprocess.Popen([server, "--root", folder, "--host", "127.0.0.1", "--port", "0"],
                               stdout=open(out, "w"), stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and not open(out).read().strip():
        time.sleep(0.05)
    address = open(out).read().strip().splitlines()[0].rstrip("/")
    return process, address + "/time"


class Window:
    """The game in its window, moved to the corner and sized to half the reference screen."""

    def __init__(self, args, env):
        self.env = env
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Tollivar$").split()[0]
        self.xdotool("windowmove", "--sync", self.window, "0", "0")
        self.xdotool("windowsize", "--sync", self.window, str(WIDTH), str(HEIGHT))
        geometry = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", self.window).split())
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        time.sleep(1.5)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def at(self, point):
        x, y = point
        return str(self.x + x // 2), str(self.y + (1920 - y) // 2)

    def click(self, point, settle=0.4):
        self.xdotool("mousemove", *self.at(point), "click", "1")
        time.sleep(settle)

    def hold(self, point, seconds):
        self.xdotool("mousemove", *self.at(point), "mousedown", "1")
        time.sleep(seconds)
        self.xdotool("mouseup", "1")
        time.sleep(0.3)

    def swipe(self, start, end, steps=12):
        self.xdotool("mousemove", *self.at(start), "mousedown", "1")
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.xdotool("mousemove", *self.at((x, y)))
            time.sleep(0.02)
        self.xdotool("mouseup", "1")
        time.sleep(0.3)

    def key(self, name, settle):
        self.xdotool("windowfocus", "--sync", self.window, "key", name)
        time.sleep(settle)

    def close(self):
        # SDL turns SIGTERM into the window's quit, which saves as closing the window does.
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=20)


def play(window):
    window.click(CLAIM, 1.0)
    for _ in range(6):
        window.click(STAGE, 0.15)
    window.swipe((300, 1000), (800, 1250))
    window.click(UPGRADE_TAB, 0.8)
    window.hold(FIRST_BUY, 2.5)
    window.click(CLOSE_MENU, 0.8)
    window.click(MONEY_RAIN, 0.5)
    # The developer's key passes the step: the boss battle's intro, then the battle, tapped through
    # with the money rain still falling. Waits are the wall's: a slow machine plays less of it, all
    # of which the replay must match.
    window.key("space", 6.0)
    for _ in range(10):
        window.click(STAGE, 0.12)
    time.sleep(1.0)
    window.click(GEAR, 0.8)
    window.click(SAVE_REPLAY, 1.0)
    window.click(CLOSE_PANEL, 0.5)


def main():
    game, runner, server = (os.path.abspath(path) for path in sys.argv[1:4])
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", TZ="Europe/Paris",
               ASAN_OPTIONS="detect_leaks=0")
    env.pop("WAYLAND_DISPLAY", None)
    served = None
    try:
        with tempfile.TemporaryDirectory(prefix="tollivar-replay-") as folder:
            save = os.path.join(folder, "save.txt")
            recording = os.path.join(folder, "session.scn")
            write_save(save, {**GAME, **clock_now()})
            served, time_url = start_server(server, folder)
            window = Window([game, "--dev", "--save", save, "--record", recording, "--time-url", time_url], env)
            play(window)
            check(window.close() == 0, "the window closes cleanly")
            text = open(recording).read()
            if os.environ.get("KEEP_RECORDING"):
                open(os.environ["KEEP_RECORDING"], "w").write(text)
            for kind, pattern in (("touches down and up", r"^down .*\n(?:.*\n)*?up "), ("moves", r"^move "),
                                  ("keys", r"^keydown space$"), ("the clock's answer", r"^answer http ok "),
                                  ("grouped frames", r"^(?:frames|steps) "), ("a closing end", r"\nend\n$")):
                check(re.search(pattern, text, re.M) is not None, f"the recording holds {kind}")
            expected = dict(re.findall(r"^expect (?:int|float) (\S+) (\S+)$", text, re.M))
            check(expected.get("bonusCountmoneyRain") == "1", "the session started a money rain")
            check(expected.get("currStep") == "9" or float(expected.get("achievementStateBattle", 0)) >= 1,
                  "the session came to the boss battle (in it at the end, or won)")
            check(int(expected.get("levelItemnbrbills", 1)) > 1, "the hold on the buy button bought levels")
            kept = os.path.join(folder, "tollivar-replay.scn")
            check(os.path.exists(kept), "\"Save a replay\" keeps the recording so far beside the save")
            for name, path in (("the replay saved from the panel", kept), ("the recording", recording)):
                if not os.path.exists(path):
                    continue
                replay = subprocess.run([runner, "scenario", path], capture_output=True, text=True, timeout=300)
                summary = replay.stdout.strip().splitlines()[-1] if replay.stdout.strip() else ""
                passed = re.fullmatch(r"(\d+) passed, 0 failed", summary)
                check(replay.returncode == 0 and passed and int(passed.group(1)) > 10 and
                      "other game data" not in replay.stdout,
                      f"{name} replays headless to the last digit ({summary})\n{replay.stdout[-3000:]}")
    finally:
        if served:
            served.terminate()
            served.wait()
        xvfb.terminate()
        xvfb.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

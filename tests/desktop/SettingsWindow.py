#!/usr/bin/env python3
"""The settings panel in the real desktop window, under Xvfb, clicked with xdotool.

A game at level 12 is exported from its settings panel as a file beside the save and to the
clipboard (SDL's, through the X server); a step is passed; the game pasted back from the clipboard
asks first and, on "Replace", starts again without that step, holding the exported game to the
last digit, and the restore point "import" keeps the game it replaced. On the way, the music's
switch and level are clicked and saved. The next launch passes a
step again and imports the kept file. The saves the window writes when it is closed are read back
each time.

    tests/desktop/SettingsWindow.py build/debug/apps/desktop/tollivar
"""

import base64
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 540, 960
# Reference points (1080 x 1920, y up) of the panel's buttons (data/settings.json), shown at half size.
GEAR, COPY, KEEP, PASTE, PICK = (1008, 1864), (601, 1500), (851, 1500), (601, 1330), (851, 1330)
CLOSE, REPLACE = (960, 1660), (720, 705)
# The rows below Import (src/scenes/SettingsRowList.inc: the replay, the language and the text size
# rows come first): the calm frames' switch.
MOTION_SWITCH = (876, 530)
# The music's switch and its level "Low", under the statistics: the list scrolled to its end first
# (scroll_to_end), where they stand above the restore points.
MUSIC, MUSIC_LOW = (876, 871), (249, 622)
# The offline earnings pop-up's claim button, in case the game opens it at start.
CLAIM = (540, 676)

SETTLED = {"int Notif": 1, "int privacy": 1, "int isFirstTime": 1, "int consents": 7}
# The step's goal is set, as in every save the game writes past level 1: without one, any bill
# passes a step, and the claim's tap (the stage hears the pop-up's touches too) passed one that was
# written two seconds later, into the export or not, as the machine's speed had it.
GAME = {**SETTLED, "int tutoUI": 10, "int tuto": 2, "int tutoUpgrade": 1, "int firstInit": 1, "int level": 12,
        "float money": 1234.5, "float moneyNeed": 1000000, "int ruby": 35, "int influence": 7}
# The keys of the game itself an import must bring back as they were exported.
PLAYED = ("level", "money", "ruby", "influence", "moneyNeed")

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    print(("ok   " if ok else "FAIL ") + what, flush=True)


def write_save(path, keys):
    lines = ["tollivar-preferences 1"]
    for name in sorted(keys, key=lambda k: k.split(" ")[1]):
        kind, key = name.split(" ")
        lines.append(f"{kind} {key} {keys[name]}")
    lines.append(f"end {len(keys)}")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def read_keys(path):
    keys = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[0] in ("int", "float", "string"):
                keys[parts[1]] = parts[2]
    return keys


def exported_keys(text):
    """The keys an export string holds: TOLLIVAR, its format, ':', the save in base64url, ':', its
    checksum, ":END"; None when the text is not one."""
    match = re.fullmatch(r"TOLLIVAR\d+:([A-Za-z0-9_-]+):[^:]+:END", text.strip())
    if not match:
        return None
    save = base64.urlsafe_b64decode(match.group(1) + "=" * (-len(match.group(1)) % 4)).decode()
    keys = {}
    for line in save.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] in ("int", "float", "string"):
            keys[parts[1]] = parts[2]
    return keys


def wait_for_save(path, key, value, timeout=30):
    """Waits until the save on disk holds `key` at `value`, None for not at all (the window saves
    every few seconds)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if read_keys(path).get(key) == value:
            return True
        time.sleep(0.2)
    return False


def replaced_by(keys, exported):
    """What an import of `exported` left different in the save `keys` (the step's passing is gone)."""
    differ = [name for name in PLAYED if keys.get(name) != exported.get(name)]
    return differ + (["currStep"] if "currStep" in keys else [])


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


class Window:
    """The game in its window, moved to the corner and sized to half the reference screen."""

    def __init__(self, game, save, env):
        self.env = env
        # Its info lines (--verbose) say what the panel did and what it asks.
        self.log = save + ".log"
        open(self.log, "w").close()
        self.seen = 0
        self.process = subprocess.Popen([game, "--dev", "--verbose", "--save", save], env=env,
                                        stdout=subprocess.DEVNULL, stderr=open(self.log, "a"))
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Tollivar$").split()[0]
        self.xdotool("windowmove", "--sync", self.window, "0", "0")
        self.xdotool("windowsize", "--sync", self.window, str(WIDTH), str(HEIGHT))
        geometry = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", self.window).split())
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        time.sleep(1.5)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def wait_for_log(self, pattern, timeout=10):
        """Waits until the game's log has a line matching `pattern` after the ones seen so far."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with open(self.log) as f:
                lines = f.read().splitlines()
            for i in range(self.seen, len(lines)):
                if re.search(pattern, lines[i]):
                    self.seen = i + 1
                    return lines[i]
            time.sleep(0.1)
        return None

    def click(self, point, settle=0.4):
        x, y = point
        self.xdotool("mousemove", str(self.x + x // 2), str(self.y + (1920 - y) // 2), "click", "1")
        time.sleep(settle)

    # Two drags up the settings panel's list and its spring-back: the list stands at its end.
    def scroll_to_end(self):
        for _ in range(2):
            self.xdotool("mousemove", str(self.x + 270), str(self.y + (1920 - 500) // 2), "mousedown", "1")
            for y in range(650, 1701, 150):
                time.sleep(0.03)
                self.xdotool("mousemove", str(self.x + 270), str(self.y + (1920 - y) // 2))
            self.xdotool("mouseup", "1")
            time.sleep(0.2)
        time.sleep(1.5)

    def key(self, name, settle):
        self.xdotool("windowfocus", "--sync", self.window, "key", name)
        time.sleep(settle)

    def close(self):
        # SDL turns SIGTERM into the window's quit, which saves as closing the window does.
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=20)


def main():
    game = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdotool"):
        if subprocess.run(["which", tool], capture_output=True).returncode != 0:
            print(f"{tool} is missing (scripts/setup installs it)")
            return 1
    xvfb, display = start_xvfb()
    # The sanitizer build's leak check is off: SDL's D-Bus connection keeps a few blocks to the end.
    env = dict(os.environ, DISPLAY=display, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", TZ="Europe/Paris",
               ASAN_OPTIONS="detect_leaks=0")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        with tempfile.TemporaryDirectory(prefix="tollivar-settings-") as folder:
            save = os.path.join(folder, "save.txt")
            kept = os.path.join(folder, "tollivar-save.txt")
            write_save(save, GAME)

            window = Window(game, save, env)
            window.click(CLAIM, 1.0)
            window.click(GEAR)
            window.click(KEEP)
            window.wait_for_log(r"Settings: The saved game was saved as")
            check(os.path.exists(kept), "the File button keeps the export beside the save")
            text = open(kept).read().strip() if os.path.exists(kept) else ""
            exported = exported_keys(text)
            check(exported is not None and exported.get("level") == "12" and "currStep" not in exported,
                  f"the kept file is the game's export string, before any step ({text[:24]}...)")
            exported = exported or {}
            window.click(COPY)
            check(window.wait_for_log(r"Settings: The saved game is on the clipboard") is not None,
                  "the Copy button puts the export on the clipboard")
            window.scroll_to_end()
            window.click(MUSIC)
            check(wait_for_save(save, "musicOff", "1"), "the music's switch turns it off, saved")
            window.click(MUSIC_LOW)
            check(wait_for_save(save, "musicLevel", "0.35"), "the music's level \"Low\" is saved")
            window.click(CLOSE)
            # The developer's key passes a step, which the window saves a few seconds later.
            window.key("space", 0.1)
            check(wait_for_save(save, "currStep", "1"), "a step is passed and saved")
            window.click(GEAR)
            window.click(PASTE)
            asked = window.wait_for_log(r"Asked: ")
            check(asked is not None and "Level 12   Money " in asked and "Rubies 35   Influence 7" in asked,
                  f"the pasted export is shown before it replaces the game ({asked})")
            window.click(REPLACE)
            # The new game is written at once, before its scene starts; the window is closed after
            # that, so that the close is not read before the click.
            check(wait_for_save(save, "currStep", None), "\"Replace\" writes the new game at once")
            check(window.close() == 0, "the window closes cleanly")
            keys = read_keys(save)
            differ = replaced_by(keys, exported)
            check(not differ, f"pasting the clipboard's export replaced the game with it, to the last digit "
                  f"(differ: {', '.join(f'{name} {keys.get(name)}' for name in differ)})")
            beside = os.path.join(folder, "save-restore-points")
            point = os.path.join(beside, "import.txt")
            replaced = read_keys(point) if os.path.exists(point) else {}
            check(replaced.get("currStep") == "1" and replaced.get("money") == exported.get("money"),
                  f"the game it replaced, with its step, was kept first as the restore point \"import\" "
                  f"(currStep {replaced.get('currStep')}, money {replaced.get('money')})")

            window = Window(game, save, env)
            window.click(CLAIM, 1.0)
            window.key("space", 0.1)
            check(wait_for_save(save, "currStep", "1"), "a step is passed and saved again")
            window.click(GEAR)
            window.click(PICK)
            check(window.wait_for_log(r"Asked: ") is not None, "the kept file is shown before it replaces the game")
            window.click(REPLACE)
            check(wait_for_save(save, "currStep", None), "\"Replace\" writes the kept file's game at once")
            check(window.close() == 0, "the window closes cleanly again")
            keys = read_keys(save)
            differ = replaced_by(keys, exported)
            check(not differ, f"the kept file replaced the game (differ: "
                  f"{', '.join(f'{name} {keys.get(name)}' for name in differ)})")

            # Calm frames are chosen on the panel's switch and kept on the device; the statistics,
            # kept in memory, reach the save as the window closes.
            window = Window(game, save, env)
            window.click(CLAIM, 1.0)
            window.click(GEAR)
            window.click(MOTION_SWITCH)
            check(window.wait_for_log(r"Reduced motion: on$") is not None, "the switch turns calm frames on")
            check(window.close() == 0, "the window closes cleanly a third time")
            keys = read_keys(save)
            check(keys.get("reduceMotion") == "1", f"the choice is saved (reduceMotion {keys.get('reduceMotion')})")
            check("statsSecondsPlayed" in keys, "the time played is saved as the window closes")
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"{len(failures)} check(s) failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The keys of the real desktop window, under Xvfb, pressed with xdotool: a player without a mouse.

A new game: M does nothing while the first lesson holds the menu; Enter taps the stage (the lesson
moves on); S swipes until the first step is passed, which is spoken (the window's info lines show
the sentences). A game past the tutorial: M claims the offline earnings if they are open, then opens the menu, and
Escape closes it again; Space throws
money (it is the developer's key only with --dev). The saves the window writes are read back.

    tests/desktop/KeysWindow.py build/debug/apps/desktop/tollivar
"""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from SettingsWindow import SETTLED, Window, check, failures, read_keys, start_xvfb, wait_for_save, write_save  # noqa: E402

# Past the tutorial, with a step goal no throw of this test reaches.
PLAYING = {**SETTLED, "int tutoUI": 10, "int tuto": 2, "int tutoUpgrade": 1, "int firstInit": 1,
           "float moneyNeed": 1000000}


class PlayerWindow(Window):
    """The game as a player starts it: no developer keys; its info lines in the log."""

    def __init__(self, game, save, env):
        self.env = env
        self.log = save + ".log"
        open(self.log, "w").close()
        self.seen = 0
        self.process = subprocess.Popen([game, "--verbose", "--save", save], env=env,
                                        stdout=subprocess.DEVNULL, stderr=open(self.log, "a"))
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Tollivar$").split()[0]
        self.xdotool("windowfocus", "--sync", self.window)
        time.sleep(1.5)


def swipe_until_spoken(window, pattern, most=200):
    """Presses S until the game's log says `pattern` (the save follows a few seconds later, by when
    the swipes still on their way may have passed another step)."""
    for _ in range(most):
        window.key("s", 0.1)
        line = window.wait_for_log(pattern, timeout=0.15)
        if line:
            return line
    return window.wait_for_log(pattern, timeout=5)


def wait_for_step(save, at_least, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if int(read_keys(save).get("currStep", "0")) >= at_least:
            return True
        time.sleep(0.2)
    return False


def main():
    game = os.path.abspath(sys.argv[1])
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", ASAN_OPTIONS="detect_leaks=0")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        with tempfile.TemporaryDirectory(prefix="tollivar-keys-") as folder:
            save = os.path.join(folder, "save.txt")
            write_save(save, SETTLED)
            window = PlayerWindow(game, save, env)
            window.key("m", 0.3)
            held = window.wait_for_log(r"Shortcut menu: ")
            check(held is not None and "held Canvas/MenuButton/Upgrade" in held,
                  f"M presses nothing while the first lesson holds the menu ({held})")
            window.key("Return", 0.3)
            check(wait_for_save(save, "tutoUI", "2"), "Enter taps the stage: the first lesson moves on")
            spoken = swipe_until_spoken(window, re.escape("Step 1 of 10 passed."))
            check(spoken is not None, "S swipes up the stage until the first step is passed, which is spoken")
            check(wait_for_step(save, 1), "the step passed is saved")
            check(window.close() == 0, "the window closes cleanly")

            write_save(save, PLAYING)
            window = PlayerWindow(game, save, env)
            # Online, the offline earnings open over the stage: the key claims them first.
            pressed = []
            for _ in range(3):
                window.key("m", 0.5)
                pressed.append(window.wait_for_log(r"Shortcut menu: ") or "")
                if "pressed Canvas/MenuButton/Upgrade" in pressed[-1]:
                    break
            check("pressed Canvas/MenuButton/Upgrade" in pressed[-1] and
                  all("pressed Canvas/DailyReward/Card/Claim" in line for line in pressed[:-1]),
                  f"M opens the menu, once the pop-up over it is claimed ({'; '.join(pressed)})")
            window.key("Escape", 0.5)
            closed = window.wait_for_log(r"Shortcut menu: ")
            check(closed is not None and "pressed Canvas/MenuDock/Menu/Close" in closed,
                  f"Escape closes the open menu ({closed})")
            for _ in range(5):
                window.key("space", 0.2)
            check(window.close() == 0, "the window closes cleanly again")
            money = float(read_keys(save).get("currMoney", "0"))
            check(money >= 5, f"Space throws money without the developer keys (currMoney {money})")
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"{len(failures)} check(s) failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

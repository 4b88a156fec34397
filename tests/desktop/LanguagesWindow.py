#!/usr/bin/env python3
"""The languages and the text size in the real desktop window, under Xvfb, clicked with xdotool.

On a German desktop (LANG de_DE.UTF-8) the game follows the locale and saves nothing of it; the
settings panel's "Language" row chooses French and its "TextSize" row 150 %, each saved as its
number at once, with the game's keys as they were; the next launch keeps both.

    tests/desktop/LanguagesWindow.py build/debug/apps/desktop/tollivar
"""

import os
import subprocess
import sys
import tempfile

from SettingsWindow import CLAIM, CLOSE, GAME, GEAR, PLAYED, Window, check, failures, read_keys, start_xvfb, \
    wait_for_save, write_save

# Reference points (1080 x 1920, y up) of the "Language" row's French option and the "TextSize"
# row's 150 %, on the panel scrolled to its top (under the music's switch and level).
FRENCH, LARGEST = (540, 681), (830, 451)


def main():
    game = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdotool"):
        if subprocess.run(["which", tool], capture_output=True).returncode != 0:
            print(f"{tool} is missing (scripts/setup installs it)")
            return 1
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", TZ="Europe/Berlin",
               ASAN_OPTIONS="detect_leaks=0")
    env.pop("LC_MESSAGES", None)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        with tempfile.TemporaryDirectory(prefix="tollivar-languages-") as folder:
            save = os.path.join(folder, "save.txt")
            write_save(save, GAME)
            window = Window(game, save, env)
            window.click(CLAIM, 1.0)
            window.click(GEAR)
            window.click(FRENCH, 0.6)
            check(wait_for_save(save, "language", "2"), "\"Français\" saves the language as 2")
            before = read_keys(save)
            window.click(LARGEST, 0.6)
            check(wait_for_save(save, "textSize", "2"), "\"150 %\" saves the text size as 2")
            window.click(CLOSE)
            check(window.close() == 0, "the window closes cleanly")
            keys = read_keys(save)
            differ = [name for name in PLAYED if keys.get(name) != before.get(name)]
            check(not differ, f"the game's keys are as they were (differ: {', '.join(differ)})")

            # A fresh save on the German desktop: nothing of the language is written.
            fresh = os.path.join(folder, "fresh.txt")
            write_save(fresh, GAME)
            window = Window(game, fresh, env)
            window.click(CLAIM, 1.0)
            check(window.close() == 0, "the window closes cleanly again")
            keys = read_keys(fresh)
            check("language" not in keys and "textSize" not in keys,
                  "the locale's language is followed, nothing of it saved")

            window = Window(game, save, env)
            check(window.close() == 0, "the window opens and closes with the choices saved")
            keys = read_keys(save)
            check(keys.get("language") == "2" and keys.get("textSize") == "2", "the next launch keeps both")
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"{len(failures)} check(s) failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

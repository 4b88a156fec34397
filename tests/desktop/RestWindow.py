#!/usr/bin/env python3
"""The desktop window at rest, minimised and back, under Xvfb with a small window manager (openbox),
clicked and minimised with xdotool; the frames it shows are counted by bench/figures/FpsProbe.c,
preloaded:

- playing (clicks on the stage), every frame is drawn ("Awake: every frame drawn");
- five seconds after the last click, one frame in four is ("At rest: one frame in 4 drawn"), never
  more than 15 a second, and a click brings every frame back;
- minimised, none is, the process is all but idle, and the game hears of it as of a trip to the
  background (its save written at once);
- restored, the game's return handler runs ("Back after ... in the background") and every frame
  is drawn again.

    tests/desktop/RestWindow.py build/debug/apps/desktop/tollivar
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from SettingsWindow import check, failures, start_xvfb, write_save  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PROBE_SOURCE = os.path.join(HERE, "..", "..", "bench", "figures", "FpsProbe.c")
WIDTH, HEIGHT = 540, 960
# The offline earnings pop-up's claim button, in case the game opens it at start, and the stage.
CLAIM, STAGE = (540, 676), (540, 1000)
GAME = {"int Notif": 1, "int privacy": 1, "int isFirstTime": 1, "int consents": 7, "int tutoUI": 10, "int tuto": 2,
        "int tutoUpgrade": 1, "int firstInit": 1, "int level": 3, "float moneyNeed": 1000000}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Window:
    def __init__(self, game, save, probe, workdir, env):
        self.env = env
        self.log = save + ".log"
        self.frames_file = os.path.join(workdir, "frames")
        self.seen = 0
        self.process = subprocess.Popen([game, "--verbose", "--save", save],
                                        env=dict(env, LD_PRELOAD=probe, FPS_PROBE_OUT=self.frames_file),
                                        stdout=subprocess.DEVNULL, stderr=open(self.log, "w"))
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Tollivar$").split()[0]
        self.xdotool("windowmove", "--sync", self.window, "0", "0")
        self.xdotool("windowsize", "--sync", self.window, str(WIDTH), str(HEIGHT))
        geometry = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", self.window).split())
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        time.sleep(1.5)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def click(self, point, settle=0.2):
        x, y = point
        self.xdotool("mousemove", str(self.x + x // 2), str(self.y + (1920 - y) // 2), "click", "1")
        time.sleep(settle)

    def frames(self):
        """Frames shown so far (the probe writes its count every 100 ms while frames are shown)."""
        try:
            with open(self.frames_file) as f:
                return int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            return 0

    def shown_per_second(self, seconds, during=None):
        """Frames shown a second over `seconds`, while `during` (clicks) plays, if given."""
        frames0, wall0 = self.frames(), time.monotonic()
        if during:
            during(seconds)
        else:
            time.sleep(seconds)
        # The probe's count is at most 100 ms old.
        time.sleep(0.15)
        return (self.frames() - frames0) / (time.monotonic() - wall0 - 0.15)

    def has_logged(self, text, timeout=5):
        """Whether the log has `text` after what was read before, waiting up to `timeout`."""
        deadline = time.monotonic() + timeout
        while True:
            with open(self.log) as f:
                tail = f.read()[self.seen:]
            at = tail.find(text)
            if at >= 0:
                self.seen += at + len(text)
                return True
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.1)

    def logged_since(self, text):
        """Whether `text` was logged after what was read before (no waiting)."""
        with open(self.log) as f:
            return text in f.read()[self.seen:]

    def close(self):
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=20)


def main():
    game = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdotool", "openbox", "gcc"):
        if not shutil.which(tool):
            print(f"{tool} is missing (scripts/setup installs it)")
            return 1
    xvfb, display = start_xvfb()
    # The sanitizer build's leak check is off (SDL's D-Bus connection keeps a few blocks to the end),
    # and its runtime need not come before the preloaded frame counter.
    env = dict(os.environ, DISPLAY=display, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", TZ="Europe/Paris",
               ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0")
    env.pop("WAYLAND_DISPLAY", None)
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with tempfile.TemporaryDirectory(prefix="tollivar-rest-") as workdir:
            probe = os.path.join(workdir, "fpsprobe.so")
            subprocess.run(["gcc", "-O2", "-shared", "-fPIC", "-o", probe, PROBE_SOURCE, "-ldl"], check=True)
            save = os.path.join(workdir, "save.txt")
            write_save(save, GAME)
            window = Window(game, save, probe, workdir, env)
            window.click(CLAIM, 0.5)

            def clicking(seconds):
                for _ in range(int(seconds * 5)):
                    window.click(STAGE)

            # How many frames a second the machine draws is its own (a loaded machine, the sanitizer
            # build): what is checked is which state the window is in, and that at rest it draws
            # no more than one frame in four of sixty.
            playing = window.shown_per_second(3, clicking)
            check(playing > 0 and not window.logged_since("At rest"),
                  f"playing, every frame is drawn ({playing:.1f} a second, never at rest)")
            check(window.has_logged("At rest: one frame in 4 drawn", timeout=8),
                  "five seconds after the last click, one frame in four is drawn")
            time.sleep(0.3)
            resting = window.shown_per_second(3)
            check(0 < resting <= 16, f"at rest, 15 frames a second at most ({resting:.1f})")
            window.click(STAGE)
            check(window.has_logged("Awake: every frame drawn"), "a click brings every frame back")
            time.sleep(5.5)
            check(window.has_logged("At rest: one frame in 4 drawn", timeout=3), "and five seconds later the rest")

            window.xdotool("windowminimize", "--sync", window.window)
            check(window.has_logged("Window out of sight: the game waits"), "minimised, the game waits")
            time.sleep(0.5)
            cpu0, frames0, wall0 = cpu_seconds(window.process.pid), window.frames(), time.monotonic()
            time.sleep(3)
            cpu = 100 * (cpu_seconds(window.process.pid) - cpu0) / (time.monotonic() - wall0)
            check(window.frames() == frames0, f"minimised, nothing is drawn ({window.frames() - frames0} frames)")
            check(cpu < 2, f"minimised, the game takes under 2 % of a core ({cpu:.1f} %)")

            window.xdotool("windowactivate", "--sync", window.window)
            check(window.has_logged("Window back in sight: the game goes on"), "restored, the game goes on")
            check(window.has_logged("in the background: no offline earnings before"),
                  "restored, the game's return handler measures the time away")
            check(window.has_logged("Awake: every frame drawn"), "restored, every frame is drawn again")
            back = window.shown_per_second(1)
            check(back > 0, f"restored, the window draws ({back:.1f} frames a second)")
            check(window.close() == 0, "the window closes cleanly")
    finally:
        wm.terminate()
        wm.wait()
        xvfb.terminate()
        xvfb.wait()
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

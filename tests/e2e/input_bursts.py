#!/usr/bin/env python3
"""Bursts of input, and a selection under the pointer, through the real window: a key held down, a stuck key, a child at the
keyboard. After 3,000 presses of escape, of Ctrl+R and of the arrow keys, and 3,000 clicks on
one region, the game comes to rest (no CPU used over a second) instead of working through a
backlog for tens of seconds; and clicks and removals sent as one burst leave the same board as
the same input sent one step at a time, each waited for. And a region clicked with the pointer
left on it shows its selection frames on every side: no hover outline is drawn over them.

Runs on the X server of tests/support/with-xvfb.

Usage: input_bursts.py <path of build/tarnel> <folder for screenshots>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_zorede import (GL_H, GL_W, Board, Screen, log, pixel, regions,  # noqa: E402
                         run, view_origin, visible_windows, wait_for)

BURST = 3000
# Generous: without the fix these bursts kept the game busy for 15 to 90 s; at rest means it
# has no backlog at all, well inside this.
SETTLE_SECONDS = 20.0
ZOREDE = {"BoardWidth": 8, "BoardHeight": 8, "SquareShapes": 1}


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def seconds_to_rest(pid):
    """Seconds until a whole second passes with no CPU used (0 % of a core)."""
    start = time.monotonic()
    while time.monotonic() - start < SETTLE_SECONDS:
        before = cpu_ticks(pid)
        time.sleep(1.0)
        if cpu_ticks(pid) - before == 0:
            return time.monotonic() - start - 1.0
    raise AssertionError(f"still busy {SETTLE_SECONDS:.0f} s after the burst")


def xdotool_burst(commands):
    """Sends the xdotool commands (each a list of words) as fast as the X server takes them,
    a few hundred words to a command line."""
    words = []
    for command in commands:
        words += command
        if len(words) > 400:
            run("xdotool", *words)
            words = []
    if words:
        run("xdotool", *words)


class Game:
    def __init__(self, exe, board_number):
        self.folder = tempfile.mkdtemp(prefix="tarnel-bursts-")
        shutil.copy(exe, os.path.join(self.folder, "tarnel"))
        self.out = open(os.path.join(self.folder, "out.txt"), "w")
        self.proc = subprocess.Popen(
            [os.path.join(self.folder, "tarnel"), "--game", "Zorede", "--board",
             str(board_number)], cwd=self.folder, stdout=self.out, stderr=subprocess.STDOUT)
        # Generous waits: a loaded machine may take a while to start a renderer.
        window = wait_for("the game window",
                          lambda: [w for w in visible_windows() if w[3] >= GL_W and w[4] >= GL_H],
                          timeout=60)[0]
        self.board = Board(ZOREDE, view_origin(window))
        wait_for("the start event", lambda: "processing event 1" in self.output(), timeout=60)

    def output(self):
        with open(os.path.join(self.folder, "out.txt")) as f:
            return f.read()

    def quit(self):
        run("xdotool", "key", "ctrl+q")
        status = self.proc.wait(timeout=20)
        assert status == 0, f"Ctrl+Q ends the game, status 0, not {status}:\n" + \
            self.output()[-2000:]
        self.out.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def settle_after(game, what, words):
    xdotool_burst(words)
    took = seconds_to_rest(game.proc.pid)
    log(f"{what}: at rest {took:.1f} s after the last of {BURST}")
    assert game.proc.poll() is None, f"the game ended during {what}"


SELECTION_FRAME = (127, 25, 25)  # the dark red frame every selected piece gets


def frame_near(raw, x, y, horizontal):
    """True when the selection frame's colour is within two pixels of (x, y) across the line."""
    for d in range(-2, 3):
        px, py = (x, y + d) if horizontal else (x + d, y)
        if all(abs(a - b) < 40 for a, b in zip(pixel(raw, px, py), SELECTION_FRAME)):
            return True
    return False


def check_selection_frames(exe, screen):
    game = Game(exe, 7)
    b = game.board
    time.sleep(0.5)
    region = regions(b.read(screen.grab()), b.width, b.height)[0]
    assert len(region) >= 2, "board 7 has a region to select"
    col, row = region[0]
    x, y = b.centre(col, row)
    run("xdotool", "mousemove", str(x), str(y), "click", "1")
    time.sleep(0.8)
    raw = screen.grab()
    screen.save("selected-under-the-pointer")
    missing = []
    for c, r in region:
        # The frame runs one unit outside the piece; the middle of each side, in view units.
        left, bottom = b.left + c * b.cell_w, b.margin + r * b.cell_h
        mid_x, mid_y = left + b.piece / 2, bottom + b.piece / 2
        sides = {"left": (left - 1, mid_y, False), "right": (left + b.piece + 1, mid_y, False),
                 "bottom": (mid_x, bottom - 1, True), "top": (mid_x, bottom + b.piece + 1, True)}
        for side, (wx, wy, horizontal) in sides.items():
            if not frame_near(raw, *b.to_screen(wx, wy), horizontal):
                missing.append((c, r, side))
    assert not missing, f"selection frames hidden at {missing[:8]} ({len(missing)} sides)"
    log(f"a region of {len(region)} selected under the pointer shows every frame")
    game.quit()


def main():
    exe, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    screen = Screen(shots)

    game = Game(exe, 7)
    b = game.board
    inside = b.centre(3, 3)
    run("xdotool", "mousemove", str(inside[0]), str(inside[1]))
    settle_after(game, "escape",
                 [["key", "--delay", "0"] + ["Escape"] * 20 for _ in range(BURST // 20)])
    settle_after(game, "Ctrl+R",
                 [["key", "--delay", "0"] + ["ctrl+r"] * 20 for _ in range(BURST // 20)])
    arrows = ["Left", "Up", "Right", "Down", "Home", "End"]
    settle_after(game, "arrows",
                 [["key", "--delay", "0"] + [arrows[(i + j) % 6] for j in range(20)]
                  for i in range(BURST // 20)])
    # Clicks on one region: each selects it or takes the selection back.
    run("xdotool", "mousemove", str(inside[0]), str(inside[1]))
    settle_after(game, "clicks on one region",
                 [["click", "--delay", "0", "--repeat", "20", "1"] for _ in range(BURST // 20)])
    screen.save("after-bursts")
    game.quit()

    # Clicks and removals: the same moves as one burst and one by one, on the same board.
    cells = [(c, r) for r in range(0, 8, 2) for c in range(8)] * 2
    shots_of = {}
    for burst in (True, False):
        game = Game(exe, 4242)
        b = game.board
        if burst:
            xdotool_burst([["mousemove", str(x), str(y), "click", "1", "key", "space"]
                           for x, y in (b.centre(col, row) for col, row in cells)])
            seconds_to_rest(game.proc.pid)
        else:
            for col, row in cells:
                x, y = b.centre(col, row)
                run("xdotool", "mousemove", str(x), str(y), "click", "1")
                time.sleep(0.15)
                run("xdotool", "key", "space")
                time.sleep(0.15)
            seconds_to_rest(game.proc.pid)
        # The same place for the pointer in both: off the board, nothing outlined.
        run("xdotool", "mousemove", str(b.ox + 5), str(b.oy + 5))
        time.sleep(0.5)
        raw = screen.grab()
        screen.save("burst" if burst else "one-by-one")
        shots_of[burst] = [raw[(y * 1280 + b.ox) * 3:(y * 1280 + b.ox + GL_W) * 3]
                           for y in range(b.oy, b.oy + GL_H)]
        game.quit()
    check_selection_frames(exe, screen)
    differing = sum(1 for a, c in zip(shots_of[True], shots_of[False]) if a != c)
    assert differing == 0, f"{differing} rows of the view differ between burst and one by one"
    log("clicks and removals in a burst leave the board the same moves one by one leave")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The game in a window that does not show the drawing space at its own size: a screen too
small for the window (the view scaled down) or full screen (scaled up). Measures, as
process_measure.py does at the default size: a real click on a piece to the first changed
screenshot of it, and the CPU the game uses while the selected region spins.

Runs on the X server of tests/support/with-xvfb (XVFB_SCREEN sets its size).

Usage: scaled_view.py <path of build/tarnel> [--fullscreen] [--clicks N] [--json FILE]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from process_measure import (GL_H, GL_W, X, cpu_ns, ns_to_change, pixel,  # noqa: E402
                             summary, visible_windows, wait_for, xdotool)


def view_rect(window):
    """The GL view inside the game window (its largest child), as (x, y, w, h) on screen."""
    wid = window[0]
    tree = subprocess.run(["xwininfo", "-tree", "-id", str(wid)], capture_output=True,
                          text=True).stdout
    best = None
    for line in tree.splitlines():
        parts = line.split()
        for i, part in enumerate(parts):
            if "x" in part and "+" in part and i + 1 < len(parts) and parts[i + 1][0] == "+":
                try:
                    size = part.split("+")[0]
                    w, h = (int(v) for v in size.split("x"))
                    x, y = (int(v) for v in parts[i + 1].lstrip("+").split("+"))
                except ValueError:
                    continue
                if w > 200 and h > 200 and (best is None or w * h > best[2] * best[3]):
                    best = (x, y, w, h)
    return best


class Fitted:
    """The 1024 x 768 drawing space fitted into the view, aspect kept and centred."""

    def __init__(self, rect):
        self.vx, self.vy, self.vw, self.vh = rect
        self.s = min(self.vw / GL_W, self.vh / GL_H)
        self.ox = self.vx + (self.vw - GL_W * self.s) / 2
        self.oy = self.vy + (self.vh - GL_H * self.s) / 2

    def to_screen(self, wx, wy):
        return int(self.ox + wx * self.s), int(self.oy + (GL_H - wy) * self.s)

    # Zorede's 8 x 8 board with square cells: margin 10, cell 93.5.
    CELL = (GL_H - 20) / 8
    LEFT = (GL_W - 8 * CELL) / 2

    def cell_rect(self, col, row):
        x0, y1 = self.to_screen(self.LEFT + col * self.CELL - 3, 10 + row * self.CELL - 3)
        x1, y0 = self.to_screen(self.LEFT + col * self.CELL + self.CELL + 1,
                                10 + row * self.CELL + self.CELL + 1)
        return x0, y0, x1 - x0, y1 - y0

    def centre(self, col, row):
        return self.to_screen(self.LEFT + (col + 0.47) * self.CELL, 10 + (row + 0.47) * self.CELL)

    def colour(self, x, col, row):
        cx, cy = self.centre(col, row)
        data, stride = x.grab(cx - 1, cy - 1, 3, 3)
        r, g, b = pixel(data, stride, 1, 1)
        top = max(r, g, b)
        return None if top < 70 else tuple(int(c > 0.55 * top) for c in (r, g, b))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--fullscreen", action="store_true")
    ap.add_argument("--clicks", type=int, default=8)
    ap.add_argument("--json")
    args = ap.parse_args()
    x = X()
    folder = tempfile.mkdtemp(prefix="tarnel-scaled-")
    exe = os.path.join(folder, "tarnel")
    shutil.copy(args.game, exe)
    log = open(os.path.join(folder, "game.log"), "w")
    proc = subprocess.Popen([exe, "--game", "Zorede", "--board", "7"], cwd=folder, stdout=log,
                            stderr=subprocess.STDOUT)
    results = {"click_to_frame_ms": [], "spinning_cpu_percent": []}
    try:
        window = wait_for("the game window", lambda: [w for w in visible_windows()
                                                      if w[3] > 300 and w[4] > 300],
                          timeout=30, interval=0.05)[0]
        time.sleep(1.0)
        if args.fullscreen:
            xdotool("key", "F11")
            time.sleep(1.5)
            window = wait_for("the window again", lambda: [w for w in visible_windows()
                                                           if w[3] > 300 and w[4] > 300],
                              timeout=10, interval=0.05)[0]
        fit = Fitted(view_rect(window))
        results["view"] = [fit.vw, fit.vh, round(fit.s, 3)]
        cells = [[fit.colour(x, c, r) for r in range(8)] for c in range(8)]
        pairs = [(c, r) for c in range(8) for r in range(8) if cells[c][r] is not None and (
            (c < 7 and cells[c + 1][r] == cells[c][r]) or (r < 7 and cells[c][r + 1] == cells[c][r]))]
        if not pairs:
            raise RuntimeError("no region of two found on the scaled board")
        for i in range(args.clicks):
            cell = pairs[i % len(pairs)]
            x.move(*fit.centre(*cell))
            time.sleep(0.15)
            ns = ns_to_change(x, fit.cell_rect(*cell), x.press_release, f"the click on {cell}")
            results["click_to_frame_ms"].append(ns / 1e6)
            time.sleep(0.3)
            if i == 0:
                # The region just selected spins: what does that cost at this scale?
                for _ in range(3):
                    a = cpu_ns(proc.pid)
                    time.sleep(2.0)
                    results["spinning_cpu_percent"].append((cpu_ns(proc.pid) - a) / 2e9 * 100)
            x.press_release()  # deselected again, for the next sample
            time.sleep(0.3)
    finally:
        proc.terminate()
        proc.wait()
        log.close()
        shutil.rmtree(folder, ignore_errors=True)
    out = {k: (summary(v) if isinstance(v, list) and v and not isinstance(v[0], int) else v)
           for k, v in results.items()}
    out["view"] = results["view"]
    text = json.dumps(out, indent=1)
    if args.json:
        with open(args.json, "w") as f:
            f.write(text)
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A removal seen in motion, through the real window, and in one frame with Animate Moves off.

Runs on the X server of tests/support/with-xvfb. Starts a copy of the game with
`--game Zorede --board 4242`, selects the region with the most pieces above it and presses
the space bar through XTest, then takes screenshots of the view as fast as the X server gives
them for 400 ms. The selected pieces spin until the removal, so their cells are left out of
every comparison; what the rest of the board shows is what fell and slid.

  - Animation on (the default): at least 5 distinct frames within 300 ms of the space bar.
  - Animation off (AnimateMoves=false in the settings file, as the Game menu item writes it):
    exactly one changed frame, and the board stays as it is after it.
  - The last frame with the animation on is, to the pixel, the frame with it off.

Usage: removal_motion.py <path of build/tarnel> <folder for screenshots>
"""
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time
from e2e_common import fresh_shots, stop

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_zorede import (GL_H, GL_W, Board, Screen, count, log, regions,  # noqa: E402
                         view_origin, visible_windows, wait_for)

# The screen grabber and key presses of the bench: regions of the screen every fraction of a
# millisecond through XGetImage, keys through XTest.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from process_measure import X  # noqa: E402


def run(*cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {r.stderr.strip()}")


def masked(data, stride, boxes):
    """The frame with the boxes (x0, y0, x1, y1, in the grab's pixels) blanked."""
    buf = bytearray(data)
    for x0, y0, x1, y1 in boxes:
        blank = bytes((x1 - x0) * 4)
        for y in range(y0, y1):
            buf[y * stride + x0 * 4:y * stride + x1 * 4] = blank
    return bytes(buf)


def save_frame(data, stride, w, h, path):
    """A grabbed frame (BGRX) as a PNG, to look at."""
    rows = b"".join(data[y * stride:y * stride + w * 4] for y in range(h))
    subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "bgra:-", "-alpha", "off",
                    path], input=rows, check=True)


def removal(game_src, shots, name, animate):
    """Plays the same move on board 4242; returns the masked frames after the space bar as
    (ms after it, frame), the last frame unmasked, and the board before and after."""
    folder = tempfile.mkdtemp(prefix=f"tarnel-e2e-motion-{name}-")
    config = os.path.join(os.environ["XDG_CONFIG_HOME"], "tarnel")
    os.makedirs(config, exist_ok=True)
    conf = os.path.join(config, "tarnel.conf")
    if os.path.exists(conf):
        os.remove(conf)
    if not animate:
        with open(conf, "w") as f:
            f.write("[General]\nAnimateMoves=false\n")
    game_path = os.path.join(folder, "tarnel")
    shutil.copy2(game_src, game_path)
    game_log = open(os.path.join(folder, "game.log"), "w")
    game = subprocess.Popen([game_path, "--game", "Zorede", "--board", "4242"], cwd=folder,
                            stdout=game_log, stderr=subprocess.STDOUT)
    screen = Screen(shots)
    fast = X()
    try:
        window = wait_for("the game window", lambda: [w for w in visible_windows()
                                                     if w[3] == GL_W and w[4] > GL_H])[0]
        with open(os.path.join(folder, "RulesDict.dict"), "rb") as f:
            rules = plistlib.load(f)["Zorede"]
        board = Board(rules, view_origin(window))

        def steady():
            a = board.read(screen.grab())
            time.sleep(0.05)
            b = board.read(screen.grab())
            return a if a == b and count(a) == board.width * board.height else None

        cells = wait_for("board 4242", steady, timeout=10)
        # The region with the most pieces above it: they fall where it was.
        def above(region):
            return sum(1 for c, r in region for rr in range(r + 1, board.height)
                       if (c, rr) not in region and cells[c][rr] is not None)
        region = max((r for r in regions(cells, board.width, board.height) if len(r) >= 2),
                     key=above)
        assert above(region) > 0, "no region with pieces above it"
        x, y = board.centre(*region[0])
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        time.sleep(0.5)  # selected and spinning

        # The selected cells, in the view's pixels, a little wider than the piece.
        boxes = []
        for c, r in region:
            left = int(board.left + c * board.cell_w) - 6
            top = int(GL_H - (board.margin + r * board.cell_h + board.piece)) - 6
            boxes.append((max(left, 0), max(top, 0), min(left + int(board.cell_w) + 12, GL_W),
                          min(top + int(board.cell_h) + 12, GL_H)))
        rect = (board.ox, board.oy, GL_W, GL_H)
        before, stride = fast.grab(*rect)
        frames = []
        fast.key(0x20)  # the space bar
        t0 = time.perf_counter()
        while True:
            t = time.perf_counter() - t0
            if t > 0.4:
                break
            data, stride = fast.grab(*rect)
            frames.append((t * 1000, masked(data, stride, boxes), data))
        last = frames[-1][2]
        save_frame(last, stride, GL_W, GL_H, os.path.join(shots, f"{name}-last.png"))
        # One frame from the middle of the motion, to look at.
        middle = [f for f in frames if 60 <= f[0] <= 140]
        if middle:
            save_frame(middle[0][2], stride, GL_W, GL_H, os.path.join(shots, f"{name}-mid.png"))
        return masked(before, stride, boxes), frames, last, region
    finally:
        stop(game)
        game_log.close()
        shutil.rmtree(folder, ignore_errors=True)


def changes(before, frames):
    """The frames that differ from the one before them, as (ms, frame)."""
    out, prev = [], before
    for t, frame, _ in frames:
        if frame != prev:
            out.append((t, frame))
            prev = frame
    return out


def main():
    game_src, shots = sys.argv[1], sys.argv[2]
    fresh_shots(shots)

    before_on, frames_on, last_on, region_on = removal(game_src, shots, "on", True)
    on = changes(before_on, frames_on)
    within = [t for t, _ in on if t <= 300]
    log(f"animation on: {len(frames_on)} screenshots, {len(on)} changed frames, "
        f"{len(within)} within 300 ms, the first after {on[0][0] if on else -1:.1f} ms")
    assert len(within) >= 5, f"only {len(within)} distinct frames within 300 ms of space"

    before_off, frames_off, last_off, region_off = removal(game_src, shots, "off", False)
    off = changes(before_off, frames_off)
    log(f"animation off: {len(frames_off)} screenshots, {len(off)} changed frames, "
        f"the first after {off[0][0] if off else -1:.1f} ms")
    assert region_on == region_off, "the two runs did not play the same move"
    assert len(off) == 1, f"{len(off)} changed frames with Animate Moves off, not one"
    assert last_on == last_off, "the animation's last frame is not the frame without it"
    log("in motion with the animation on, one frame with it off, the same board after both")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        log(f"FAILED: {e}")
        sys.exit(1)

#!/usr/bin/env python3
"""A board size from the command line, through the real window.

Runs on the X server of tests/support/with-xvfb. Starts a copy of the game in a fresh folder
with `--game Zorede --size 12x10x5 --board 7`, reads the board from a screenshot by the layout
of a 12 x 10 board (a piece at the centre of each of its 120 cells, in no more than five
colours), quits with Ctrl+Q, and does it again in another fresh folder: the second run shows
the same board, pixel for pixel but for a few.

Usage: board_sizes.py <path of build/tarnel> <folder for screenshots>
"""
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time
from e2e_common import fresh_shots

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_zorede import (GL_H, GL_W, SCREEN_W, Board, Screen, count, log, run,  # noqa: E402
                         view_origin, visible_windows, wait_for)


def one_run(game_src, screen, name):
    folder = tempfile.mkdtemp(prefix="tarnel-e2e-sizes-")
    game_path = os.path.join(folder, "tarnel")
    shutil.copy2(game_src, game_path)
    game_log = open(os.path.join(folder, "game.log"), "w")
    game = subprocess.Popen([game_path, "--game", "Zorede", "--size", "12x10x5", "--board", "7"],
                            cwd=folder, stdout=game_log, stderr=subprocess.STDOUT)
    try:
        def game_window():
            found = [w for w in visible_windows() if w[3] == GL_W and w[4] > GL_H]
            return found[0] if found else None

        window = wait_for("the game window", game_window)
        with open(os.path.join(folder, "RulesDict.dict"), "rb") as f:
            rules = plistlib.load(f)["Zorede"]
        assert (rules["BoardWidth"], rules["BoardHeight"]) == (8, 8), "the file stays as it is"
        rules.update(BoardWidth=12, BoardHeight=10)
        board = Board(rules, view_origin(window))

        def steady():
            a = board.read(screen.grab())
            time.sleep(0.05)
            raw = screen.grab()
            b = board.read(raw)
            return (b, raw) if a == b and count(b) == 120 else None

        cells, raw = wait_for("a full 12 x 10 board", steady, timeout=15)
        screen.save(name)
        families = {c for column in cells for c in column}
        assert len(families) <= 5, f"{len(families)} colours on the board"
        ox, oy = board.ox, board.oy
        crop = (int(ox + board.left), int(oy + board.margin),
                int(board.width * board.cell_w), int(board.height * board.cell_h))

        run("xdotool", "key", "ctrl+q")
        status = game.wait(30)
        assert status == 0, f"the game ended with status {status}"
        return cells, raw, crop
    finally:
        if game.poll() is None:
            game.kill()
        game_log.close()
        with open(os.path.join(folder, "game.log")) as f:
            log(f"{name}: game output (tail):\n" + f.read()[-1500:])
        shutil.rmtree(folder, ignore_errors=True)


def main():
    game_src, shots = sys.argv[1], sys.argv[2]
    fresh_shots(shots)
    screen = Screen(shots)
    first, raw1, crop = one_run(game_src, screen, "first-run")
    log("a 12 x 10 board of 120 pieces")
    time.sleep(0.5)
    second, raw2, crop2 = one_run(game_src, screen, "second-run")
    assert crop == crop2, "the view in the same place"
    assert first == second, "board 7 of 12x10x5 differs between two runs"
    x0, y0, w, h = crop
    differ = sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                 if raw1[(y * SCREEN_W + x) * 3:(y * SCREEN_W + x) * 3 + 3]
                 != raw2[(y * SCREEN_W + x) * 3:(y * SCREEN_W + x) * 3 + 3])
    log(f"{differ} of {w * h} pixels of the board differ")
    assert differ <= w * h // 200, f"{differ} pixels of the board differ"


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        log(f"FAILED: {e}")
        sys.exit(1)

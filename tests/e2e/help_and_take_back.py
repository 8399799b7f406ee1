#!/usr/bin/env python3
"""How to Play and a new board taken back, through the real window.

Runs on the X server of tests/support/with-xvfb. Starts a copy of the game in a fresh folder
with `--game Zorede --board 4242`, presses F1: a window titled "How to Play" comes up beside the
game; escape closes it and the board is still the one dealt. Then two moves, escape for a new
board, Ctrl+Z: the board of the two moves is back, and Ctrl+Z again takes back the second
move. Quits with Ctrl+Q (status 0).

Usage: help_and_take_back.py <path of build/tarnel> <folder for screenshots>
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
from play_zorede import (GL_H, GL_W, Board, Screen, count, log, regions, run,  # noqa: E402
                         view_origin, visible_windows, wait_for)


def windows_named(name):
    out = run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False)
    return out.split()


def main():
    game_src, shots = sys.argv[1], sys.argv[2]
    fresh_shots(shots)
    screen = Screen(shots)
    folder = tempfile.mkdtemp(prefix="tarnel-e2e-help-")
    game_path = os.path.join(folder, "tarnel")
    shutil.copy2(game_src, game_path)
    game_log = open(os.path.join(folder, "game.log"), "w")
    game = subprocess.Popen([game_path, "--game", "Zorede", "--board", "4242"], cwd=folder,
                            stdout=game_log, stderr=subprocess.STDOUT)
    try:
        play(screen, folder, game)
    finally:
        stop(game)
        game_log.close()
        with open(os.path.join(folder, "game.log")) as f:
            tail = f.read()[-3000:]
        log("game output (tail):\n" + tail)
        shutil.rmtree(folder, ignore_errors=True)


def play(screen, folder, game):
    def game_window():
        found = [w for w in visible_windows() if w[3] == GL_W and w[4] > GL_H]
        return found[0] if found else None

    window = wait_for("the game window", game_window)
    rules_file = os.path.join(folder, "RulesDict.dict")
    with open(rules_file, "rb") as f:
        rules = plistlib.load(f)["Zorede"]
    board = Board(rules, view_origin(window))
    full = board.width * board.height

    def steady(pieces=None):
        def check():
            a = board.read(screen.grab())
            time.sleep(0.05)
            b = board.read(screen.grab())
            return a if a == b and (pieces is None or count(a) == pieces) else None
        return check

    dealt = wait_for("board 4242", steady(full), timeout=10)
    screen.save("board-4242")

    # F1: How to Play beside the game; escape closes it and leaves the board alone.
    run("xdotool", "key", "F1")
    wait_for("the How to Play window", lambda: windows_named("How to Play"), timeout=10)
    time.sleep(0.3)
    screen.save("how-to-play")
    run("xdotool", "key", "Escape")
    wait_for("How to Play to close", lambda: not windows_named("How to Play"), timeout=10)
    time.sleep(0.3)
    assert board.read(screen.grab()) == dealt, "escape in How to Play dealt a new board"
    log("F1 opened How to Play, escape closed it, the board stayed")

    # Two moves with the mouse and the space bar.
    boards = [dealt]
    for move in (1, 2):
        cells = boards[-1]
        region = [r for r in regions(cells, board.width, board.height) if len(r) >= 2][0]
        x, y = board.centre(*region[0])
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        time.sleep(0.15)
        run("xdotool", "key", "space")
        boards.append(wait_for(f"the board after move {move}",
                               steady(count(cells) - len(region))))
    screen.save("two-moves")

    # Escape: a new board at once. Ctrl+Z brings back the board of the two moves.
    run("xdotool", "key", "Escape")
    fresh = wait_for("a new full board", steady(full), timeout=10)
    assert fresh != dealt, "escape dealt board 4242 again"
    screen.save("new-board")
    run("xdotool", "key", "ctrl+z")
    wait_for("the board of the two moves back", lambda: steady()() == boards[2] or None)
    screen.save("brought-back")
    run("xdotool", "key", "ctrl+z")
    wait_for("its second move taken back", lambda: steady()() == boards[1] or None)
    screen.save("second-move-undone")
    log("escape's new board taken back with Ctrl+Z, then its last move")

    assert game.poll() is None, "the game still runs"
    run("xdotool", "key", "ctrl+q")
    try:
        status = game.wait(30)
    except subprocess.TimeoutExpired:
        raise AssertionError("Ctrl+Q did not end the game")
    assert status == 0, f"the game ended with status {status}"


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        log(f"FAILED: {e}")
        sys.exit(1)

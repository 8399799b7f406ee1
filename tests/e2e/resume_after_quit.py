#!/usr/bin/env python3
"""The game waits for the player, through the real window.

Runs on the X server of tests/support/with-xvfb. Starts a copy of the game in a fresh folder
with `--game Zorede --board 4242`, makes three moves and quits with Ctrl+Q: SavedGame.dict
holds the game. Launched again with `--game Zorede`, the game window shows the same picture
(board, score and status line) and Ctrl+Z takes back the three moves, one by one, to the board
dealt. Then a saved game that does not read back (cut short) gives an alert and a fresh board,
and is set aside; a move on that board and SIGTERM keep the game as Ctrl+Q does.

Usage: resume_after_quit.py <path of build/tarnel> <folder for screenshots>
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
from play_zorede import (GL_H, GL_W, SCREEN_H, SCREEN_W, Board, Screen, count, log,  # noqa: E402
                         regions, run, view_origin, visible_windows, wait_for)


def game_window():
    found = [w for w in visible_windows() if w[3] == GL_W and w[4] > GL_H]
    return found[0] if found else None


def crop(raw, window):
    """The game window's pixels (menu bar, view and status line) out of a screenshot."""
    _, x, y, w, h = window
    rows = []
    for row in range(max(0, y), min(SCREEN_H, y + h)):
        start = (row * SCREEN_W + max(0, x)) * 3
        rows.append(raw[start:start + (min(SCREEN_W, x + w) - max(0, x)) * 3])
    return b"".join(rows)


class Run:
    """One launch of the game in `folder`; ended with Ctrl+Q by quit()."""

    def __init__(self, folder, args, name):
        self.log = open(os.path.join(folder, f"{name}.log"), "w")
        self.name = name
        self.process = subprocess.Popen([os.path.join(folder, "tarnel")] + args, cwd=folder,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def quit(self):
        assert self.process.poll() is None, f"{self.name}: the game still runs"
        run("xdotool", "key", "ctrl+q")
        try:
            status = self.process.wait(30)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.name}: Ctrl+Q did not end the game")
        assert status == 0, f"{self.name}: the game ended with status {status}"

    def output(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()

    def end(self):
        stop(self.process)
        self.log.close()


def main():
    game_src, shots = sys.argv[1], sys.argv[2]
    fresh_shots(shots)
    screen = Screen(shots)
    folder = tempfile.mkdtemp(prefix="tarnel-e2e-resume-")
    shutil.copy2(game_src, os.path.join(folder, "tarnel"))
    runs = []
    try:
        play(screen, folder, runs)
    finally:
        for r in runs:
            r.end()
            with open(r.log.name) as f:
                log(f"{r.name} output (tail):\n" + f.read()[-1500:])
        shutil.rmtree(folder, ignore_errors=True)


def play(screen, folder, runs):
    # The pointer stays off the window, so that no hover outline tells one picture from the other.
    off = (str(SCREEN_W - 1), str(SCREEN_H - 1))
    run("xdotool", "mousemove", *off)

    first = Run(folder, ["--game", "Zorede", "--board", "4242"], "first")
    runs.append(first)
    window = wait_for("the game window", game_window)
    with open(os.path.join(folder, "RulesDict.dict"), "rb") as f:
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

    boards = [wait_for("board 4242", steady(full), timeout=10)]
    for move in (1, 2, 3):
        cells = boards[-1]
        region = [r for r in regions(cells, board.width, board.height) if len(r) >= 2][0]
        x, y = board.centre(*region[0])
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        time.sleep(0.15)
        run("xdotool", "key", "space")
        boards.append(wait_for(f"the board after move {move}",
                               steady(count(cells) - len(region))))
    run("xdotool", "mousemove", *off)
    time.sleep(0.5)
    before = crop(screen.grab(), game_window())
    screen.save("three-moves")
    first.quit()
    saved = os.path.join(folder, "SavedGame.dict")
    assert os.path.exists(saved), "no SavedGame.dict after the quit"
    with open(saved, "rb") as f:
        assert "Zorede" in plistlib.load(f), "SavedGame.dict holds no game of Zorede"
    log("three moves, Ctrl+Q: the game is saved")

    second = Run(folder, ["--game", "Zorede"], "second")
    runs.append(second)
    wait_for("the game window again", game_window)
    wait_for("the board of the three moves", lambda: steady()() == boards[3] or None, timeout=10)
    time.sleep(0.5)
    after = crop(screen.grab(), game_window())
    screen.save("continued")
    assert after == before, "the window does not show what it showed at the quit"
    log("launched again: the same picture, board, score and status line")
    for back in (2, 1, 0):
        run("xdotool", "key", "ctrl+z")
        wait_for(f"the board of move {back}", lambda: steady()() == boards[back] or None)
    screen.save("three-moves-taken-back")
    log("Ctrl+Z took back the three moves")
    second.quit()

    # A saved game cut short: one line, an alert, a fresh board; the file goes aside.
    with open(saved, "rb") as f:
        text = f.read()
    with open(saved, "wb") as f:
        f.write(text[: len(text) // 2])
    third = Run(folder, ["--game", "Zorede"], "third")
    runs.append(third)
    wait_for("the game window a third time", game_window)
    alert = wait_for("an alert", lambda: [w for w in visible_windows() if w[3] != GL_W] or None,
                     timeout=15)
    screen.save("cut-short")
    run("xdotool", "key", "Return")
    wait_for("the alert to close",
             lambda: not [w for w in visible_windows() if w[0] == alert[0][0]], timeout=10)
    fresh = wait_for("a fresh full board", steady(full), timeout=10)
    assert os.path.exists(saved + ".unreadable"), "the file cut short was not set aside"
    log("a saved game cut short: an alert, a fresh board, the file set aside")

    # A move, then SIGTERM (a logout): the game is kept as at Ctrl+Q.
    region = [r for r in regions(fresh, board.width, board.height) if len(r) >= 2][0]
    x, y = board.centre(*region[0])
    run("xdotool", "mousemove", str(x), str(y), "click", "1")
    time.sleep(0.15)
    run("xdotool", "key", "space")
    wait_for("the board after the move", steady(full - len(region)))
    third.process.terminate()
    try:
        third.process.wait(30)
    except subprocess.TimeoutExpired:
        raise AssertionError("SIGTERM did not end the game")
    assert "could not be read" in third.output(), "no line says why the file went aside"
    with open(saved, "rb") as f:
        kept = plistlib.load(f).get("Zorede")
    assert kept and len(kept["History"]["Undo"]) + ("Open" in kept["History"]) == 1, \
        "SIGTERM did not keep the game of one move"
    log("a move, then SIGTERM: the game is kept")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        log(f"FAILED: {e}")
        sys.exit(1)

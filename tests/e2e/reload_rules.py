#!/usr/bin/env python3
"""Game > Reload Rules through the real window.

Runs on the X server of tests/support/with-xvfb. Starts a copy of the game in a fresh folder
with `--game Zorede --board 5`, edits its RulesDict.dict with plistlib (the board 6 wide, and
BoardHeight a string, a mistake), presses Ctrl+Shift+R: an alert titled "Problems in the rules
file" comes up; Return closes it, and the board on screen is one of 6 x 5 (the height the game
takes for one it cannot read). Quits with Ctrl+Q (status 0).

Usage: reload_rules.py <path of build/tarnel> <folder for screenshots>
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
from play_zorede import (GL_H, GL_W, Board, Screen, count, log, run,  # noqa: E402
                         view_origin, visible_windows, wait_for)


def windows_named(name):
    out = run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False)
    return out.split()


def play(screen, folder, game):
    def game_window():
        found = [w for w in visible_windows() if w[3] == GL_W and w[4] > GL_H]
        return found[0] if found else None

    window = wait_for("the game window", game_window)
    origin = view_origin(window)
    rules_file = os.path.join(folder, "RulesDict.dict")
    with open(rules_file, "rb") as f:
        rules = plistlib.load(f)
    zorede = dict(rules["Zorede"])

    def steady(board):
        def check():
            a = board.read(screen.grab())
            time.sleep(0.05)
            b = board.read(screen.grab())
            return a if a == b and count(a) == board.width * board.height else None
        return check

    wait_for("an 8 x 8 board", steady(Board(zorede, origin)), timeout=10)
    screen.save("as-written")

    rules["Zorede"]["BoardWidth"] = 6
    rules["Zorede"]["BoardHeight"] = "five"
    with open(rules_file, "wb") as f:
        plistlib.dump(rules, f)
    run("xdotool", "key", "ctrl+shift+r")
    wait_for("the alert", lambda: windows_named("Problems in the rules file"), timeout=10)
    time.sleep(0.3)
    screen.save("alert")
    run("xdotool", "key", "Return")
    wait_for("the alert to close", lambda: not windows_named("Problems in the rules file"),
             timeout=10)
    zorede.update(BoardWidth=6, BoardHeight=5)
    wait_for("a 6 x 5 board", steady(Board(zorede, origin)), timeout=10)
    screen.save("reloaded")
    log("Ctrl+Shift+R read the edited file, alerted its problem and dealt a 6 x 5 board")

    assert game.poll() is None, "the game still runs"
    run("xdotool", "key", "ctrl+q")
    status = game.wait(30)
    assert status == 0, f"the game ended with status {status}"


def main():
    game_src, shots = sys.argv[1], sys.argv[2]
    fresh_shots(shots)
    screen = Screen(shots)
    folder = tempfile.mkdtemp(prefix="tarnel-e2e-reload-")
    game_path = os.path.join(folder, "tarnel")
    shutil.copy2(game_src, game_path)
    game_log = open(os.path.join(folder, "game.log"), "w")
    game = subprocess.Popen([game_path, "--game", "Zorede", "--board", "5"], cwd=folder,
                            stdout=game_log, stderr=subprocess.STDOUT)
    try:
        play(screen, folder, game)
    finally:
        if game.poll() is None:
            game.kill()
        game_log.close()
        with open(os.path.join(folder, "game.log")) as f:
            log("game output (tail):\n" + f.read()[-3000:])
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        log(f"FAILED: {e}")
        sys.exit(1)

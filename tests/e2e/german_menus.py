#!/usr/bin/env python3
"""The game in German, through the real window, beside the same game in English.

Runs on the X server of tests/support/with-xvfb. Plays the same board twice, in fresh folders:
once in English (LANG=C.UTF-8) and once under LANGUAGE=de with LANG=de_DE.UTF-8 (its
decimal comma too, where LOCPATH or the system has the locale). Each run
opens the Game menu with a click on its title, makes one move (a click and the space bar),
opens How to Play with F1 and quits with Ctrl+Q. Then:

- the How to Play window is titled "Spielanleitung" in German and "How to Play" in English;
- the menu bar's "Tarnel" and "Actions" titles (the name and the design's own menu) are the
  same pixels in both runs, while the Game and Help titles are not, and so is the Game menu;
- the status line is another text in German, and it fits the window;
- the game prints the same lines on standard output in both languages.

Usage: german_menus.py <path of build/tarnel> <folder for screenshots>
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
from play_zorede import (GL_H, GL_W, SCREEN_W, Board, Screen, count, log, pixel,  # noqa: E402
                         regions, run, view_origin, visible_windows, wait_for)

ENGLISH = {"LANG": "C.UTF-8"}
GERMAN = {"LANGUAGE": "de", "LANG": "de_DE.UTF-8"}


def windows_named(name):
    return run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False).split()


def shown_windows():
    """(x, y, w, h) of every window on screen, menus that are open among them."""
    return {(x, y, w, h) for _, x, y, w, h in visible_windows()}


def dark(raw, x, y, limit=300):
    return sum(pixel(raw, x, y)) < limit


def crop(raw, x, y, w, h):
    return [bytes(raw[((y + j) * SCREEN_W + x) * 3:((y + j) * SCREEN_W + x + w) * 3])
            for j in range(h)]


def text_spans(raw, x0, x1, y0, y1, gap=7):
    """The runs of columns from x0 to x1 that hold dark pixels between rows y0 and y1, split
    where more than `gap` columns in a row hold none: the titles of a menu bar."""
    spans, start, last = [], None, None
    for x in range(x0, x1):
        if any(dark(raw, x, y) for y in range(y0, y1)):
            if start is None or x - last > gap:
                if start is not None:
                    spans.append((start, last + 1))
                start = x
            last = x
    if start is not None:
        spans.append((start, last + 1))
    return spans


def play_once(game_src, shots, language, name):
    """One run: what the screen showed and what the game printed."""
    screen = Screen(shots)
    folder = tempfile.mkdtemp(prefix=f"tarnel-e2e-{name}-")
    game_path = os.path.join(folder, "tarnel")
    shutil.copy2(game_src, game_path)
    env = {k: v for k, v in os.environ.items()
           if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
    env.update(language)
    env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    out_path = os.path.join(folder, "stdout.log")
    err_path = os.path.join(folder, "stderr.log")
    with open(out_path, "w") as out, open(err_path, "w") as err:
        game = subprocess.Popen([game_path, "--game", "Zorede", "--board", "4242"], cwd=folder,
                                env=env, stdout=out, stderr=err)
    seen = {}
    try:
        seen = drive(screen, folder, game, name)
        status = game.wait(30)
        assert status == 0, f"{name}: the game ended with status {status}"
    except AssertionError as e:
        with open(err_path) as f:
            raise AssertionError(f"{e}\n{name}: the game's standard error:\n{f.read()[-3000:]}")
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        with open(out_path) as f:
            printed = f.read().replace(folder, "<folder>")
        shutil.rmtree(folder, ignore_errors=True)
    seen["stdout"] = printed
    return seen


def drive(screen, folder, game, name):
    seen = {}

    def game_window():
        assert game.poll() is None, f"{name}: the game ended with status {game.poll()}"
        found = [w for w in visible_windows() if w[3] == GL_W and w[4] > GL_H]
        return found[0] if found else None

    # A sanitizer build on a busy machine takes its time to start.
    window = wait_for(f"{name}: the game window", game_window, timeout=60)
    _, gx, gy, gw, gh = window
    ox, oy = view_origin(window)
    with open(os.path.join(folder, "RulesDict.dict"), "rb") as f:
        board = Board(plistlib.load(f)["Zorede"], (ox, oy))
    full = board.width * board.height

    def steady(pieces):
        def check():
            a = board.read(screen.grab())
            time.sleep(0.05)
            b = board.read(screen.grab())
            return a if a == b and count(a) == pieces else None
        return check

    dealt = wait_for(f"{name}: board 4242", steady(full), timeout=15)
    raw = screen.grab()
    titles = text_spans(raw, gx, gx + gw, gy + 2, oy - 2)
    assert len(titles) == 4, f"{name}: menu bar titles at {titles}, not four"
    seen["titles"] = [crop(raw, a, gy, b - a, oy - gy) for a, b in titles]

    # The Game menu, opened by a click on its title.
    before = shown_windows()
    a, b = titles[1]
    run("xdotool", "mousemove", str((a + b) // 2), str((gy + oy) // 2), "click", "1")
    popup = wait_for(f"{name}: the Game menu", lambda: [w for w in shown_windows()
                                                        if w not in before and w[3] > 100])[0]
    time.sleep(0.4)
    screen.save(f"{name}-game-menu")
    raw = screen.grab()
    px, py, pw, ph = popup
    seen["menu"] = crop(raw, px, py, pw, ph)
    assert text_spans(raw, px + 1, px + pw - 1, py + 2, py + ph - 2), f"{name}: an empty menu"
    run("xdotool", "key", "Escape")
    wait_for(f"{name}: the menu to close", lambda: popup not in shown_windows())

    # One move: the status line then says what it did.
    region = [r for r in regions(dealt, board.width, board.height) if len(r) >= 2][0]
    x, y = board.centre(*region[0])
    run("xdotool", "mousemove", str(x), str(y), "click", "1")
    time.sleep(0.2)
    run("xdotool", "key", "space")
    wait_for(f"{name}: the board after the move", steady(full - len(region)))
    run("xdotool", "mousemove", str(gx + gw - 5), str(gy + 5))
    time.sleep(0.3)
    screen.save(f"{name}-after-a-move")
    raw = screen.grab()
    status_top = oy + GL_H
    seen["status"] = crop(raw, gx, status_top, gw, gy + gh - status_top)
    line = text_spans(raw, gx, gx + gw, status_top + 2, gy + gh - 2, gap=40)
    assert line, f"{name}: no status line"
    assert line[-1][1] < gx + gw - 20, f"{name}: the status line does not fit: {line}"

    # How to Play, by its title.
    run("xdotool", "key", "F1")
    wait_for(f"{name}: How to Play",
             lambda: windows_named("How to Play") or windows_named("Spielanleitung"), timeout=10)
    time.sleep(0.3)
    screen.save(f"{name}-how-to-play")
    seen["help"] = "How to Play" if windows_named("How to Play") else "Spielanleitung"
    run("xdotool", "key", "Escape")
    wait_for(f"{name}: How to Play to close",
             lambda: not windows_named(seen["help"]), timeout=10)
    time.sleep(0.3)

    assert game.poll() is None, f"{name}: the game still runs"
    run("xdotool", "key", "ctrl+q")
    return seen


def main():
    game_src, shots = sys.argv[1], sys.argv[2]
    fresh_shots(shots)
    english = play_once(game_src, shots, ENGLISH, "english")
    german = play_once(game_src, shots, GERMAN, "german")

    assert english["help"] == "How to Play", f"English How to Play is {english['help']}"
    assert german["help"] == "Spielanleitung", f"German How to Play is {german['help']}"
    for i, what in ((0, "Tarnel"), (2, "Actions")):
        assert english["titles"][i] == german["titles"][i], f"the {what} title changed in German"
    for i, what in ((1, "Game"), (3, "Help")):
        assert english["titles"][i] != german["titles"][i], f"the {what} title is English"
    assert english["menu"] != german["menu"], "the Game menu is English"
    assert english["status"] != german["status"], "the status line is English"
    log("German menus, How to Play and status line; the design's Actions title as it was")

    assert english["stdout"], "the game printed nothing"
    assert english["stdout"] == german["stdout"], (
        "the German run printed other lines:\n" + german["stdout"][-2000:])
    log(f"the same {english['stdout'].count(chr(10))} lines on standard output in both")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        log(f"FAILED: {e}")
        sys.exit(1)

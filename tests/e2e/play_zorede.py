#!/usr/bin/env python3
"""A whole game of "Zorede" played as a player plays it, through the real window.

Runs on the X server of tests/support/with-xvfb. Starts a copy of the game in a fresh folder,
picks "Zorede" in the pop-up list and presses Start with real X input (xdotool), reads the
board from screenshots (the colour at each cell centre), and plays: a first move with the keys
(arrows to a region, Return, space), taken back with Ctrl+Z, done again with Ctrl+Shift+Z,
and the board restarted with Ctrl+R; then a click on a region of two or more and the space bar,
until no move is left. Then it answers the two alerts, reads BestScores.dict with plistlib,
checks the best-score screen, presses escape for a new board, and quits with Ctrl+Q (status 0).

Usage: play_zorede.py <path of build/tarnel> <folder for screenshots>
"""
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time
from e2e_common import fresh_shots, stop

SCREEN_W, SCREEN_H = 1280, 1024
GL_W, GL_H = 1024, 768


def log(*args):
    print("e2e:", *args, flush=True)


def run(*cmd, check=True):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if check and r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {r.stderr.strip()}")
    return r.stdout


def visible_windows():
    """(id, x, y, w, h) of every visible window of some size, the root window aside."""
    out = run("xdotool", "search", "--onlyvisible", "--name", ".*", check=False)
    windows = []
    for wid in out.split():
        geo = run("xdotool", "getwindowgeometry", "--shell", wid, check=False)
        vals = dict(line.split("=", 1) for line in geo.split() if "=" in line)
        try:
            w, h = int(vals["WIDTH"]), int(vals["HEIGHT"])
            x, y = int(vals["X"]), int(vals["Y"])
        except (KeyError, ValueError):
            continue
        if w > 10 and h > 10 and (w, h) != (SCREEN_W, SCREEN_H):  # not the root window
            windows.append((wid, x, y, w, h))
    return windows


def view_origin(window):
    """The top-left corner on the screen of the 1024 x 768 view inside the game window (the
    menu bar above it, the status line below), from the window tree."""
    wid, gx, gy, gw, gh = window
    for line in run("xwininfo", "-tree", "-id", wid).splitlines():
        parts = line.split()
        for i, part in enumerate(parts):
            if part.startswith(f"{GL_W}x{GL_H}+") and i + 1 < len(parts):
                x, y = parts[i + 1].lstrip("+").split("+")
                return int(x), int(y)
    raise AssertionError("no 1024 x 768 view in the game window")


def wait_for(what, predicate, timeout=20.0, interval=0.1):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what}")


class Screen:
    """Screenshots of the whole X screen as raw RGB."""

    def __init__(self, shots):
        self.shots = shots
        self.count = 0

    def grab(self):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
        if len(raw) != SCREEN_W * SCREEN_H * 3:
            raise RuntimeError(f"screenshot of {len(raw)} bytes")
        return raw

    def save(self, name):
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:03d}-{name}.png")
        run("import", "-window", "root", path)
        return path


def pixel(raw, x, y):
    i = (y * SCREEN_W + x) * 3
    return raw[i], raw[i + 1], raw[i + 2]


class Board:
    """The board's layout on screen, from the rule set and the game window's place."""

    def __init__(self, rules, origin):
        self.width = rules["BoardWidth"]
        self.height = rules["BoardHeight"]
        margin = 50.0 if rules.get("HasLauncher") else 10.0
        self.cell_h = (GL_H - 2 * margin) / self.height
        # Square cells of a board wider than tall are sized by its columns (the game's layout).
        if rules.get("SquareShapes") and self.width > self.height:
            self.cell_h = (GL_H - 2 * margin) / self.width
        if rules.get("SquareShapes"):
            self.cell_w = self.cell_h
            self.left = (GL_W - self.width * self.cell_w) / 2
        else:
            self.cell_w = (GL_H - 2 * margin) / self.width
            self.left = (GL_W - GL_H) / 2 + margin
        self.margin = margin
        self.piece = self.cell_h - 3
        self.ox, self.oy = origin  # the GL view's top-left corner on the screen

    def to_screen(self, wx, wy):
        return int(self.ox + wx), int(self.oy + GL_H - 1 - wy)

    def centre(self, col, row):
        return self.to_screen(self.left + col * self.cell_w + self.piece / 2,
                              self.margin + row * self.cell_h + self.piece / 2)

    def colour_at(self, raw, col, row):
        """The piece's colour family at a cell, or None for an empty cell. The lit top of a
        model is one pure colour (some channel near 0, another well up) around the centre;
        the picture behind is dark, mixed and uneven."""
        x, y = self.centre(col, row)
        keys = set()
        for dx, dy in ((0, 0), (-6, 0), (6, 0), (0, -6), (0, 6)):
            r, g, b = pixel(raw, x + dx, y + dy)
            top = max(r, g, b)
            if top < 70 or min(r, g, b) > 12:
                return None
            keys.add(tuple(int(c > 0.55 * top) for c in (r, g, b)))
        return keys.pop() if len(keys) == 1 else None

    def read(self, raw):
        return [[self.colour_at(raw, c, r) for r in range(self.height)] for c in range(self.width)]


def regions(cells, width, height):
    """Colour regions (4-neighbour), biggest first, as lists of (col, row)."""
    seen = set()
    out = []
    for c in range(width):
        for r in range(height):
            if cells[c][r] is None or (c, r) in seen:
                continue
            colour, stack, region = cells[c][r], [(c, r)], []
            seen.add((c, r))
            while stack:
                cc, rr = stack.pop()
                region.append((cc, rr))
                for nc, nr in ((cc + 1, rr), (cc - 1, rr), (cc, rr + 1), (cc, rr - 1)):
                    if 0 <= nc < width and 0 <= nr < height and (nc, nr) not in seen \
                            and cells[nc][nr] == colour:
                        seen.add((nc, nr))
                        stack.append((nc, nr))
            out.append(region)
    return sorted(out, key=len, reverse=True)


def count(cells):
    return sum(1 for col in cells for c in col if c is not None)


def score_glyphs(raw, board):
    """The four digit cells of the score text (Helvetica 18 digits advance 10 units), as
    tuples of 'ink' flags: purple text on whatever is behind it."""
    right = GL_W - board.left
    x0, base = right + 10, GL_H - board.margin - 9
    glyphs = []
    for d in range(4):
        ink = []
        for wy in range(int(base) - 1, int(base) + 14):
            for wx in range(int(x0) + 10 * d, int(x0) + 10 * d + 10):
                r, g, b = pixel(raw, *board.to_screen(wx, wy))
                ink.append(r > 90 and b > 90 and g < 60)
        glyphs.append(tuple(ink))
    return glyphs


def play_to_the_end(screen, board, cells, alerts_before, after_move=lambda moves: None):
    """Clicks a biggest region of two or more and presses space, move after move, until no
    region is left or a window other than alerts_before comes up (the game-over message).
    after_move(moves) runs once each board has settled. Returns (moves, pieces left)."""
    moves = 0
    remaining = count(cells)
    while True:
        found = [r for r in regions(cells, board.width, board.height) if len(r) >= 2]
        if not found:
            break
        region = found[0]
        col, row = region[0]
        x, y = board.centre(col, row)
        before = count(cells)
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        time.sleep(0.15)
        if moves == 0:
            screen.save("selected-region")
        run("xdotool", "key", "space")
        moves += 1
        remaining = before - len(region)

        def settled():
            a = board.read(screen.grab())
            time.sleep(0.05)
            b = board.read(screen.grab())
            return a if a == b and count(a) == before - len(region) else None

        def alert_up():
            return [w for w in visible_windows() if w[0] not in alerts_before and w[3] != GL_W]

        cells = wait_for(f"the board after move {moves}", lambda: alert_up() and "alert" or settled(),
                         timeout=30)
        if cells == "alert":
            break
        after_move(moves)
    return moves, remaining


def main():
    game_src, shots = sys.argv[1], sys.argv[2]
    fresh_shots(shots)
    screen = Screen(shots)
    folder = tempfile.mkdtemp(prefix="tarnel-e2e-")
    game_path = os.path.join(folder, "tarnel")
    shutil.copy2(game_src, game_path)
    game_log = open(os.path.join(folder, "game.log"), "w")
    game = subprocess.Popen([game_path], cwd=folder, stdout=game_log, stderr=subprocess.STDOUT)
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
    # The selection window: the only visible window at first.
    selection = wait_for("the selection window", lambda: next(iter(visible_windows()), None))
    _, sx, sy, sw, sh = selection

    rules_file = os.path.join(folder, "RulesDict.dict")
    wait_for("RulesDict.dict", lambda: os.path.exists(rules_file))
    with open(rules_file, "rb") as f:
        rules = plistlib.load(f)["Zorede"]

    # Open the pop-up list ("None", then the games offered) and take the entry after "None",
    # "Zorede"; its description then fills the text view (dark text, not the grey hint).
    def description_shown():
        raw = screen.grab()
        dark = sum(1 for x in range(sx + 20, sx + sw - 20, 2) for y in range(sy + 50, sy + 120, 2)
                   if max(pixel(raw, x, y)) < 80)
        return dark > 30

    def painted():
        raw = screen.grab()
        return sum(1 for x in range(sx + 20, sx + sw - 20, 4)
                   if min(pixel(raw, x, sy + 200)) > 200) > (sw - 40) // 8

    wait_for("the selection window's text view", painted, timeout=10)
    assert not description_shown(), "no game is chosen at first"
    screen.save("selection-window")
    run("xdotool", "mousemove", str(sx + sw * 3 // 5), str(sy + 25), "click", "1")
    time.sleep(0.5)
    screen.save("pop-up-list")
    run("xdotool", "key", "Down")
    time.sleep(0.1)
    run("xdotool", "key", "Return")
    wait_for("the description of Zorede", description_shown, timeout=5)
    screen.save("zorede-chosen")
    run("xdotool", "mousemove", str(sx + sw - 60), str(sy + sh - 28), "click", "1")

    def game_window():
        # The window itself, menu bar included (not the view inside it).
        found = [w for w in visible_windows() if w[3] == GL_W and w[4] > GL_H]
        return found[0] if found else None

    board = Board(rules, view_origin(wait_for("the game window", game_window)))
    cells = wait_for("a full board",
                     lambda: (lambda c: c if count(c) == board.width * board.height else None)(
                         board.read(screen.grab())), timeout=10)
    screen.save("fresh-board")
    raw = screen.grab()
    zero_glyphs = score_glyphs(raw, board)
    assert zero_glyphs[0] == zero_glyphs[1] == zero_glyphs[2] == zero_glyphs[3], \
        "a fresh board shows 0000"
    assert sum(zero_glyphs[0]) > 10, "the score is drawn"
    log(f"board {board.width} x {board.height}, {count(cells)} pieces")
    fresh = cells

    # The first move with the keys: the cursor to the biggest region's first cell, Return
    # selects it, space removes it.
    region = regions(cells, board.width, board.height)[0]
    col, row = region[0]
    keys = ["Home"] + ["Down"] * (board.height - 1) + ["Right"] * col + ["Up"] * row
    run("xdotool", "key", "--delay", "20", *keys)
    time.sleep(0.2)
    screen.save("keyboard-cursor")
    run("xdotool", "key", "Return")
    time.sleep(0.2)
    screen.save("keyboard-selected")
    run("xdotool", "key", "space")

    def board_is(wanted, pieces):
        def check():
            a = board.read(screen.grab())
            time.sleep(0.05)
            b = board.read(screen.grab())
            return a if a == b and count(a) == pieces and (wanted is None or a == wanted) \
                else None
        return check

    after_move = wait_for("the board after the keyboard move",
                          board_is(None, count(fresh) - len(region)))
    screen.save("after-keyboard-move")
    log(f"keyboard move took {len(region)} pieces")

    # Taken back, done again, and the whole board dealt again.
    run("xdotool", "key", "ctrl+z")
    wait_for("the board taken back", board_is(fresh, count(fresh)))
    assert score_glyphs(screen.grab(), board) == zero_glyphs, "undo takes the point back"
    screen.save("undone")
    run("xdotool", "key", "ctrl+shift+z")
    wait_for("the move done again", board_is(after_move, count(after_move)))
    assert score_glyphs(screen.grab(), board) != zero_glyphs, "redo scores it again"
    screen.save("redone")
    run("xdotool", "key", "ctrl+r")
    cells = wait_for("the same board dealt again", board_is(fresh, count(fresh)))
    assert score_glyphs(screen.grab(), board) == zero_glyphs, "a restart starts at 0000"
    screen.save("restarted")
    log("undo, redo and restart")

    alerts_before = {w[0] for w in visible_windows()}

    def after_move(moves):
        if moves == 1:
            raw = screen.grab()
            glyphs = score_glyphs(raw, board)
            screen.save("after-first-move")
            assert glyphs[:3] == zero_glyphs[:3], "the score's first digits stay 0"
            assert glyphs[3] != zero_glyphs[3], "the score shows 0001"
            assert 0 < sum(glyphs[3]) < sum(zero_glyphs[3]), "a 1 has less ink than a 0"

    moves, remaining = play_to_the_end(screen, board, cells, alerts_before, after_move)
    log(f"{moves} moves played")

    # "No more moves!": answered with Return.
    def new_alert():
        found = [w for w in visible_windows() if w[0] not in alerts_before and w[3] != GL_W]
        return found[0] if found else None

    first = wait_for("the game-over message", new_alert)
    time.sleep(0.3)
    screen.save("no-more-moves")
    run("xdotool", "key", "Return")
    wait_for("the message to close",
             lambda: first[0] not in {w[0] for w in visible_windows()} or None)

    # The best-score alert follows: a fresh folder has no scores, so this one ranks.
    second = wait_for("the best-score alert", new_alert)
    time.sleep(0.3)
    screen.save("best-score-alert")
    run("xdotool", "key", "Return")
    wait_for("the best-score alert to close",
             lambda: second[0] not in {w[0] for w in visible_windows()} or None)

    scores_file = os.path.join(folder, "BestScores.dict")
    wait_for("BestScores.dict", lambda: os.path.exists(scores_file))
    with open(scores_file, "rb") as f:
        table = plistlib.load(f)
    entries = table["Zorede"]
    expected = moves + 10 * remaining
    log(f"best scores: {entries}; expected {expected} ({remaining} pieces left)")
    assert len(entries) == 1 and entries[0]["Score"] == expected, (entries, expected)

    # The best-score screen: the title in white where the board's frame was.
    def scores_screen():
        raw = screen.grab()
        title = [pixel(raw, *board.to_screen(wx, wy)) for wx in range(392, 500)
                 for wy in range(736, 752)]
        white = sum(1 for p in title if min(p) > 200)
        frame = pixel(raw, *board.to_screen(board.left - 6, 400))
        brown = frame[0] > 100 and 40 < frame[1] < 90 and frame[2] < 30
        return white > 20 and not brown

    wait_for("the best-score screen", scores_screen)
    time.sleep(1.0)
    screen.save("best-score-screen")

    # Escape: a new full board, score 0000.
    run("xdotool", "key", "Escape")
    wait_for("a new full board", lambda: count(board.read(screen.grab())) ==
             board.width * board.height)
    time.sleep(0.3)
    raw = screen.grab()
    screen.save("new-board")
    assert score_glyphs(raw, board) == zero_glyphs, "the new board's score is 0000"
    assert game.poll() is None, "the game still runs"
    log("a whole game played to the best-score screen and back")

    # Ctrl+Q, with no click since the alerts: the game ends with status 0 (in the sanitizer
    # build, that is also: nothing it made, the best-score screen's models included, leaks).
    run("xdotool", "key", "ctrl+q")
    try:
        status = game.wait(30)
    except subprocess.TimeoutExpired:
        raise AssertionError("Ctrl+Q did not end the game")
    assert status == 0, f"the game ended with status {status}"
    log("Ctrl+Q ended the game with status 0")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        log(f"FAILED: {e}")
        sys.exit(1)

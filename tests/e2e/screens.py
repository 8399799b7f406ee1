#!/usr/bin/env python3
"""The game window on screens of every size, through the real window.

Runs on the X server of tests/support/with-xvfb (XVFB_SCREEN sets its size). Starts a copy of
the game with --game Zorede, finds the view inside the game window, reads the board from a
screenshot through the view's scale, clicks a cell centre of the biggest region and removes it
with the space bar: the board read back has lost that region.

  fit         the whole window (frame, title, menu bar, view, status line) lies on the screen,
              and the view is 4:3, as large as fits (with openbox, when installed)
  fullscreen  F11: the view is the whole screen, a click maps to the right cell; F11 again
              gives the window back with its 1024 x 768 view
  ink         prints the score's ink (its box and pixel count) for a test to compare

Usage: screens.py <scenario> <path of build/tarnel> <folder for screenshots> [--openbox]
Exits 77 (skipped) when a tool it needs is missing.
"""
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time
from e2e_common import fresh_shots, stop

SPACE_W, SPACE_H = 1024, 768


def log(*args):
    print("screens:", *args, flush=True)


def run(*cmd, check=True):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if check and r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {r.stderr.strip()}")
    return r.stdout


def wait_for(what, predicate, timeout=20.0, interval=0.1):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what}")


def screen_size():
    out = run("xwininfo", "-root")
    vals = {}
    for line in out.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            vals[k.strip()] = v.strip()
    return int(vals["Width"]), int(vals["Height"])


def geometry(wid):
    """x, y, width, height of a window, on the screen."""
    vals = {}
    for line in run("xwininfo", "-id", wid).splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            vals[k.strip()] = v.strip()
    return (int(vals["Absolute upper-left X"]), int(vals["Absolute upper-left Y"]),
            int(vals["Width"]), int(vals["Height"]))


def game_window():
    """The game window: the visible "Tarnel" window with a view inside (a child about 4:3 or
    the screen's size)."""
    out = run("xdotool", "search", "--onlyvisible", "--name", "^Tarnel$", check=False)
    for wid in out.split():
        if view_of(wid):
            return wid
    return None


def view_of(wid):
    """The GL view inside the window: its biggest descendant of a fixed-size child window."""
    best = None
    for line in run("xwininfo", "-tree", "-id", wid, check=False).splitlines():
        parts = line.split()
        if not parts or not parts[0].startswith("0x"):
            continue
        for i, part in enumerate(parts):
            if "x" in part and "+" in part and part[0].isdigit() and i + 1 < len(parts):
                size = part.split("+")[0]
                w, h = (int(v) for v in size.split("x"))
                if w >= 200 and h >= 150 and (best is None or w * h > best[1] * best[2]):
                    best = (parts[0], w, h)
                break
    if best is None:
        return None
    return geometry(best[0])


def frame_of(wid):
    """The window manager's frame around a window (the window itself without one)."""
    tree = run("xwininfo", "-tree", "-id", wid)
    root = run("xwininfo", "-root").split("Window id:")[1].split()[0]
    parent = None
    for line in tree.splitlines():
        if "Parent window id:" in line:
            parent = line.split(":")[1].split()[0]
    if parent in (None, root):
        return geometry(wid)
    # Openbox keeps the client in a frame window that is the root's child.
    while True:
        up = None
        for line in run("xwininfo", "-tree", "-id", parent).splitlines():
            if "Parent window id:" in line:
                up = line.split(":")[1].split()[0]
        if up in (None, root):
            return geometry(parent)
        parent = up


class Screen:
    def __init__(self, shots):
        self.shots = shots
        self.w, self.h = screen_size()
        self.count = 0

    def grab(self):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
        if len(raw) != self.w * self.h * 3:
            raise RuntimeError(f"screenshot of {len(raw)} bytes")
        return raw

    def pixel(self, raw, x, y):
        i = (y * self.w + x) * 3
        return raw[i], raw[i + 1], raw[i + 2]

    def save(self, name):
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:02d}-{name}.png")
        run("import", "-window", "root", path)
        return path


def fit(w, h):
    """Where the drawing space is shown in a view of w x h pixels (x, y from the bottom)."""
    scale = min(w / SPACE_W, h / SPACE_H)
    fw, fh = w, h
    if w / SPACE_W > scale:
        fw = min(max(round(SPACE_W * scale), 1), w)
    elif h / SPACE_H > scale:
        fh = min(max(round(SPACE_H * scale), 1), h)
    return (w - fw) // 2, (h - fh) // 2, fw, fh


class Board:
    """Zorede's board (square shapes, no launcher) in a view on the screen."""
    width = height = 0

    def __init__(self, view):
        margin = 10.0
        self.cell = (SPACE_H - 2 * margin) / self.height
        self.left = (SPACE_W - self.width * self.cell) / 2
        self.margin = margin
        self.piece = self.cell - 3
        vx, vy, vw, vh = view
        self.vx, self.vy, self.vh = vx, vy, vh
        self.fx, self.fy, self.fw, self.fh = fit(vw, vh)

    def to_screen(self, gx, gy):
        px = self.fx + gx * self.fw / SPACE_W
        py = self.fy + gy * self.fh / SPACE_H
        return int(self.vx + px), int(self.vy + self.vh - 1 - py)

    def centre(self, col, row):
        return self.to_screen(self.left + col * self.cell + self.piece / 2,
                              self.margin + row * self.cell + self.piece / 2)

    def colour_at(self, screen, raw, col, row):
        x, y = self.centre(col, row)
        keys = set()
        d = max(2, int(6 * self.fw / SPACE_W))
        for dx, dy in ((0, 0), (-d, 0), (d, 0), (0, -d), (0, d)):
            r, g, b = screen.pixel(raw, x + dx, y + dy)
            top = max(r, g, b)
            if top < 70 or min(r, g, b) > 12:
                return None
            keys.add(tuple(int(c > 0.55 * top) for c in (r, g, b)))
        return keys.pop() if len(keys) == 1 else None

    def read(self, screen, raw):
        return [[self.colour_at(screen, raw, c, r) for r in range(self.height)]
                for c in range(self.width)]


def count(cells):
    return sum(1 for col in cells for c in col if c is not None)


def regions(cells, width, height):
    seen, out = set(), []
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


def full_board(screen, board):
    def check():
        cells = board.read(screen, screen.grab())
        return cells if count(cells) == board.width * board.height else None
    return wait_for("a full board", check, timeout=15)


def click_removes_a_region(screen, board, name):
    """Clicks the centre of a cell of the biggest region (the one cell of it farthest from
    the others' borders would do as well), presses space: the board loses that region."""
    cells = full_board(screen, board)
    region = regions(cells, board.width, board.height)[0]
    assert len(region) >= 2, "a region to remove"
    col, row = region[len(region) // 2]
    x, y = board.centre(col, row)
    run("xdotool", "mousemove", str(x), str(y), "click", "1")
    time.sleep(0.3)
    screen.save(name + "-selected")
    run("xdotool", "key", "space")
    wanted = count(cells) - len(region)

    def removed():
        a = board.read(screen, screen.grab())
        return a if count(a) == wanted else None
    wait_for(f"the region of {len(region)} at ({col}, {row}) removed", removed, timeout=10)
    screen.save(name + "-removed")
    log(f"{name}: a click at ({x}, {y}) took the region of {len(region)} at ({col}, {row})")


def start_game(folder, env=None):
    game_path = os.path.join(folder, "tarnel")
    game_log = open(os.path.join(folder, "game.log"), "w")
    game = subprocess.Popen([game_path, "--game", "Zorede", "--board", "4711"], cwd=folder,
                            stdout=game_log, stderr=subprocess.STDOUT,
                            env=dict(os.environ, **(env or {})))
    return game, game_log


def settled_view(wid):
    """The view's geometry once two looks half a second apart agree."""
    def check():
        a = view_of(wid)
        time.sleep(0.5)
        b = view_of(wid)
        return a if a == b else None
    return wait_for("the window to settle", check, timeout=10)


def scenario_fit(screen, wid):
    view = settled_view(wid)
    frame = frame_of(wid)
    screen.save("window")
    log(f"screen {screen.w} x {screen.h}, frame {frame}, view {view}")
    fx, fy, fw, fh = frame
    assert fx >= 0 and fy >= 0 and fx + fw <= screen.w and fy + fh <= screen.h, \
        f"the whole window on the screen: frame {frame}"
    vx, vy, vw, vh = view
    # The status line lies under the view, inside the window.
    assert vy + vh + 10 <= fy + fh, "room for the status line under the view"
    if SPACE_W + 2 <= screen.w and SPACE_H + 120 <= screen.h:
        assert (vw, vh) == (SPACE_W, SPACE_H), "the game's own size where it fits"
    else:
        assert vw < SPACE_W and abs(vw * 3 - vh * 4) <= 4, f"scaled down, 4:3: {view}"
    click_removes_a_region(screen, Board(view), "fitted")


def scenario_fullscreen(screen, wid):
    view = settled_view(wid)
    assert view[2:] == (SPACE_W, SPACE_H), f"the window's view first: {view}"
    run("xdotool", "key", "F11")

    def fills():
        v = view_of(wid)
        return v if v == (0, 0, screen.w, screen.h) else None
    view = wait_for("the view filling the screen", fills, timeout=10)
    time.sleep(0.5)
    screen.save("full-screen")
    click_removes_a_region(screen, Board(view), "full-screen")
    # Esc still deals a new board, in full screen too.
    run("xdotool", "key", "Escape")
    full_board(screen, Board(view))
    run("xdotool", "key", "F11")

    def windowed():
        v = view_of(wid)
        return v if v and v[2:] == (SPACE_W, SPACE_H) else None
    view = wait_for("the window back with its 1024 x 768 view", windowed, timeout=10)
    time.sleep(0.5)
    screen.save("windowed-again")
    frame = frame_of(wid)
    assert frame[0] >= 0 and frame[1] >= 0 and frame[0] + frame[2] <= screen.w and \
        frame[1] + frame[3] <= screen.h, f"back on the screen: {frame}"
    click_removes_a_region(screen, Board(view), "windowed-again")


def scenario_ink(screen, wid):
    """The score "0000" right of the board, top: its purple ink in device pixels."""
    view = settled_view(wid)
    board = Board(view)
    full_board(screen, board)
    time.sleep(0.3)
    raw = screen.grab()
    screen.save("score")
    right = SPACE_W - board.left
    x0, y0 = board.to_screen(right + 4, SPACE_H - board.margin + 30)
    x1, y1 = board.to_screen(SPACE_W - 1, SPACE_H - board.margin - 40)
    xs, ys, ink = [], [], 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = screen.pixel(raw, x, y)
            if r > 90 and b > 90 and g < 60:
                ink += 1
                xs.append(x)
                ys.append(y)
    assert ink > 0, "the score is drawn"
    print(f"ink {ink} box {max(xs) - min(xs) + 1} x {max(ys) - min(ys) + 1}", flush=True)


def main():
    scenario, game_src, shots = sys.argv[1], sys.argv[2], sys.argv[3]
    openbox = "--openbox" in sys.argv[4:]
    for tool in ["xdotool", "xwininfo", "import"] + (["openbox"] if openbox else []):
        if not shutil.which(tool):
            log(f"{tool} is not installed")
            return 77
    fresh_shots(shots)
    screen = Screen(shots)
    wm = None
    if openbox:
        wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("openbox", lambda: "window id" in run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), timeout=10)
    folder = tempfile.mkdtemp(prefix="tarnel-screens-")
    shutil.copy2(game_src, os.path.join(folder, "tarnel"))
    game, game_log = start_game(folder)
    try:
        wid = wait_for("the game window", game_window, timeout=30)
        with open(os.path.join(folder, "RulesDict.dict"), "rb") as f:
            rules = plistlib.load(f)["Zorede"]
        assert rules.get("SquareShapes") and not rules.get("HasLauncher")
        Board.width, Board.height = rules["BoardWidth"], rules["BoardHeight"]
        {"fit": scenario_fit, "fullscreen": scenario_fullscreen, "ink": scenario_ink}[scenario](
            screen, wid)
        run("xdotool", "key", "ctrl+q")
        assert game.wait(10) == 0, "Ctrl+Q ends the game with status 0"
        return 0
    finally:
        stop(game)
        game_log.close()
        if wm:
            wm.terminate()
            wm.wait()
        with open(os.path.join(folder, "game.log")) as f:
            tail = f.read()[-1500:]
        if tail:
            log("game output (tail):\n" + tail)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Measures the game as a process, on the X server in $DISPLAY (Xvfb, no window manager).

  start-up        exec -> selection window mapped (MapNotify on the root window), and
                  exec -> selection window painted (its text view white on screen); Start
                  (an XTest click) -> the whole board on screen
  idle CPU        CPU time of every thread of the game over 10 s, a fresh board on screen,
                  nothing selected (from /proc/<pid>/task/*/schedstat, nanoseconds)
  peak RSS        VmHWM at the selection window, and after playing (selections spinning,
                  a removal)
  click to frame  a real X click (XTest) on a region of two or more pieces -> the first
                  screenshot of that cell that differs from the one before the click; the
                  same for the space bar (a removal)
  peer            Tatham's Same Game (sgt-samegame), started in turns with the game: exec to
                  its window painted and stable, and a click to its first changed frame, by
                  the same screen polling as the game's "stable" figure
  Swell Foop      the peer that also draws with OpenGL, in turns with the play runs when it is
                  installed: exec to painted and stable, "Let's Play" to its board, a click to
                  its first changed frame, and its VmHWM with the board shown and played
                  (a few more clicks, each removing a region)
  hover to frame  the pointer moved (XTest) from a piece of one colour onto a region of two
                  or more of another -> the first screenshot of that cell (its outline) that
                  differs from the one before the move
  removal         the space bar to the first changed frame of the score, and the CPU time of
                  the 300 ms after it (the removal in motion), with Animate Moves on (the
                  default) and off (a game of its own, its setting off in the settings file)

  board sizes     with --sizes 8,64,128,255: Zorede's rules on N x N boards (--game, --size,
                  --board 7), each game beside Tatham's Same Game at the same size
                  (SAMEGAME_TILESIZE near the game's cell): exec to the board painted, click
                  and space (removal) to the first changed frame, the peer's second click
                  (its removal), CPU while a region spins, peak RSS with the board shown, and
                  the RSS growth per removal over a long game of quick clicks and spaces

A measurement, not a test: it prints figures and fails only when the game cannot be driven.
Talks to the X server through libX11 and libXtst with ctypes (what xdotool itself uses), so
that screenshots of a small region can be taken every fraction of a millisecond.

Usage: process_measure.py <path of tarnel> [--runs N] [--idle-seconds S] [--json FILE]
                          [--sizes LIST] [--size-runs N] [--removals N]
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GL_W, GL_H = 1024, 768

# --------------------------------------------------------------------------------------------
# Xlib through ctypes

xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

Window = ctypes.c_ulong
MapNotify, SubstructureNotifyMask, ZPixmap, AllPlanes = 19, 1 << 19, 2, 0xFFFFFFFF


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", Window), ("window", Window),
                ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p), ("root", Window),
                ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = Window
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
xlib.XPending.argtypes = [ctypes.c_void_p]
xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
xlib.XGetImage.restype = ctypes.POINTER(XImage)
xlib.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]


class X:
    def __init__(self):
        self.dpy = xlib.XOpenDisplay(None)
        if not self.dpy:
            raise SystemExit("process_measure: cannot open the display $DISPLAY")
        self.root = xlib.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, w, h):
        """The screen's pixels in a rectangle, as bytes (32 bits a pixel, BGRX)."""
        img = xlib.XGetImage(self.dpy, self.root, x, y, w, h, AllPlanes, ZPixmap)
        if not img:
            raise RuntimeError("XGetImage failed")
        data = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * h)
        stride = img.contents.bytes_per_line
        img.contents.destroy_image(img)
        return data, stride

    def watch_maps(self):
        """From now on, windows mapped are reported; earlier ones are forgotten."""
        xlib.XSelectInput(self.dpy, self.root, SubstructureNotifyMask)
        xlib.XSync(self.dpy, 0)
        ev = XEvent()
        while xlib.XPending(self.dpy):
            xlib.XNextEvent(self.dpy, ctypes.byref(ev))

    def next_map(self, timeout):
        """The next window mapped on the root window, with the time it was seen."""
        deadline = time.monotonic() + timeout
        ev = XEvent()
        fd = xlib.XConnectionNumber(self.dpy)
        while True:
            while xlib.XPending(self.dpy):
                xlib.XNextEvent(self.dpy, ctypes.byref(ev))
                if ev.type == MapNotify:
                    return ev.xmap.window, time.perf_counter_ns()
            left = deadline - time.monotonic()
            if left <= 0:
                return None, None
            select.select([fd], [], [], left)

    def geometry(self, window):
        a = XWindowAttributes()
        if not xlib.XGetWindowAttributes(self.dpy, window, ctypes.byref(a)):
            return None
        return a.x, a.y, a.width, a.height

    def move(self, x, y):
        xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        xlib.XFlush(self.dpy)

    def key(self, keysym):
        code = xlib.XKeysymToKeycode(self.dpy, keysym)
        xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        xlib.XFlush(self.dpy)

    def press_release(self):
        xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        xlib.XFlush(self.dpy)


def pixel(data, stride, x, y):
    i = y * stride + x * 4
    return data[i + 2], data[i + 1], data[i]  # BGRX


# --------------------------------------------------------------------------------------------
# The game process


def cpu_ns(pid):
    """CPU time of every live thread of the process, in nanoseconds."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError):
            pass
    return total


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def visible_windows():
    out = xdotool("search", "--onlyvisible", "--name", "^Tarnel$")
    found = []
    for wid in out.split():
        geo = dict(l.split("=", 1) for l in xdotool("getwindowgeometry", "--shell", wid).split()
                   if "=" in l)
        try:
            found.append((int(wid), int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]),
                          int(geo["HEIGHT"])))
        except (KeyError, ValueError):
            pass
    return found


def wait_for(what, predicate, timeout=20.0, interval=0.002):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        v = predicate()
        if v:
            return v
        time.sleep(interval)
    raise RuntimeError(f"timed out waiting for {what}")


class Game:
    def __init__(self, x, exe, folder, env=None):
        self.x, self.exe, self.folder, self.env = x, exe, folder, env
        self.proc = None
        self.log = None

    def launch(self):
        """Starts the game; returns (ns to mapped, ns to painted, selection geometry)."""
        # Start deals a fresh board, not the one the last run kept at quit.
        saved = os.path.join(self.folder, "SavedGame.dict")
        if os.path.exists(saved):
            os.remove(saved)
        self.x.watch_maps()
        self.log = open(os.path.join(self.folder, "game.log"), "w")
        t0 = time.perf_counter_ns()
        self.proc = subprocess.Popen([self.exe], cwd=self.folder, stdout=self.log,
                                     stderr=subprocess.STDOUT, env=self.env)
        while True:
            window, t_map = self.x.next_map(20)
            if window is None:
                raise RuntimeError("the selection window was not mapped within 20 s")
            geo = self.x.geometry(window)
            # The game window is 1024 wide; the selection window is the other one.
            if geo and geo[2] != GL_W and geo[2] > 100 and geo[3] > 100:
                break
        sx, sy, sw, sh = geo

        def painted():
            # The text view is white across the window's middle once the form is drawn.
            data, stride = self.x.grab(sx, sy, sw, sh)
            row = sh * 5 // 8
            white = sum(1 for px in range(20, sw - 20, 4)
                        if min(pixel(data, stride, px, row)) > 200)
            return white > (sw - 40) // 8

        wait_for("the selection window painted", painted, interval=0.0005)
        t_paint = time.perf_counter_ns()
        return t_map - t0, t_paint - t0, geo

    def start_zorede(self, geo):
        sx, sy, sw, sh = geo
        xdotool("mousemove", str(sx + sw * 3 // 5), str(sy + 25), "click", "1")
        time.sleep(0.4)
        xdotool("key", "Down")
        time.sleep(0.1)
        xdotool("key", "Return")
        time.sleep(0.3)
        # Start, through XTest: from the click to the whole board on screen.
        self.x.watch_maps()
        self.x.move(sx + sw - 60, sy + sh - 28)
        time.sleep(0.1)
        self.x.press_release()
        t0 = time.perf_counter_ns()
        self.start_to_board_ns = None
        global VIEW_OFFSET
        window, top = None, None
        while True:
            window, _ = self.x.next_map(20)
            if window is None:
                break
            geo = self.x.geometry(window)
            if geo and geo[2] == GL_W:
                top = geo
                break
        full = lambda: (lambda c: c if all(all(col) for col in c) else None)(self.read_board())
        if top and VIEW_OFFSET:
            # Where the view lies in the window is known from an earlier game: the board is
            # looked for at once, as often as a screenshot can be taken.
            self.origin = (top[0] + VIEW_OFFSET[0], top[1] + VIEW_OFFSET[1])
            cells = wait_for("a full board", full, interval=0)
            self.start_to_board_ns = time.perf_counter_ns() - t0
        found = wait_for("the game window", lambda: [w for w in visible_windows()
                                                     if w[3] == GL_W and w[4] > GL_H],
                         interval=0.05)
        self.origin = view_origin(found[0])  # the GL view's top-left corner on the screen
        VIEW_OFFSET = (self.origin[0] - found[0][1], self.origin[1] - found[0][2])
        cells = wait_for("a full board", full, interval=0.05)
        return cells

    # The 8 x 8 board with square cells: margin 10, cell 93.5, left edge 138.
    CELL, LEFT, MARGIN = (GL_H - 20) / 8, (GL_W - 8 * (GL_H - 20) / 8) / 2, 10

    def cell_rect(self, col, row):
        """The piece's rectangle on screen, a few pixels around it included."""
        ox, oy = self.origin
        piece = self.CELL - 3
        left = ox + self.LEFT + col * self.CELL
        top = oy + GL_H - (self.MARGIN + row * self.CELL + piece)
        return int(left) - 3, int(top) - 3, int(piece) + 7, int(piece) + 7

    def centre(self, col, row):
        x, y, w, h = self.cell_rect(col, row)
        return x + w // 2, y + h // 2

    def read_board(self):
        ox, oy = self.origin
        data, stride = self.x.grab(ox, oy, GL_W, GL_H)
        cells = []
        for col in range(8):
            column = []
            for row in range(8):
                cx, cy = self.centre(col, row)
                keys = set()
                for dx, dy in ((0, 0), (-6, 0), (6, 0), (0, -6), (0, 6)):
                    r, g, b = pixel(data, stride, cx - ox + dx, cy - oy + dy)
                    top = max(r, g, b)
                    if top < 70 or min(r, g, b) > 12:
                        keys = None
                        break
                    keys.add(tuple(int(c > 0.55 * top) for c in (r, g, b)))
                column.append(keys.pop() if keys and len(keys) == 1 else None)
            cells.append(column)
        return cells

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.log:
            self.log.close()


def launch_stable(x, argv, folder, extra_env=None):
    """Starts a program; ns from exec to its first big window mapped and then painted and
    stable (not one colour, and the same in two screenshots 20 ms apart). The same method
    for the game and for its peer."""
    x.watch_maps()
    log = open(os.path.join(folder, "peer.log"), "w")
    env = dict(os.environ, HOME=folder, **(extra_env or {}))
    t0 = time.perf_counter_ns()
    proc = subprocess.Popen(argv, cwd=folder, stdout=log, stderr=subprocess.STDOUT, env=env)
    while True:
        window, _ = x.next_map(20)
        if window is None:
            raise RuntimeError(f"{argv[0]}: no window mapped within 20 s")
        geo = x.geometry(window)
        if geo and geo[2] > 100 and geo[3] > 100:
            break
    gx, gy, gw, gh = geo
    last = None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        data, _ = x.grab(gx, gy, gw, gh)
        if len(set(data[i:i + 3] for i in range(0, len(data), 4 * 97))) > 2 and data == last:
            return proc, log, geo, time.perf_counter_ns() - t0 - 20_000_000
        last = data
        time.sleep(0.02)
    raise RuntimeError(f"{argv[0]}: never painted")


def peer_click(x, geo, removal=None):
    """ns from a real click in the peer's grid to the first changed screenshot around it.
    With a list for removal, a second click on the region it selected (which removes it) is
    timed the same way, into that list."""
    gx, gy, gw, gh = geo
    for fx, fy in ((0.3, 0.3), (0.5, 0.5), (0.7, 0.4), (0.4, 0.7), (0.6, 0.6), (0.2, 0.5)):
        cx, cy = gx + int(gw * fx), gy + int(gh * fy)
        x.move(cx, cy)
        time.sleep(0.15)
        rect = (cx - 40, cy - 40, 80, 80)
        before, _ = x.grab(*rect)
        x.press_release()
        t0 = time.perf_counter_ns()
        while time.perf_counter_ns() - t0 < 500_000_000:
            now, _ = x.grab(*rect)
            if now != before:
                ns = time.perf_counter_ns() - t0
                if removal is not None:
                    time.sleep(0.3)
                    try:
                        removal.append(ns_to_change(x, rect, x.press_release,
                                                    "the peer's second click"))
                    except RuntimeError:
                        pass
                return ns
    return None


SWELL_FOOP = "/usr/games/swell-foop"


def swell_foop_run(x, folder, results):
    """Swell Foop, the peer that also draws with OpenGL (Clutter): exec to its welcome view
    painted and stable, its "Let's Play" button (an XTest click) to the board painted and
    stable, a click on the board to the first changed frame, then its peak RSS (VmHWM) with the
    board shown after a few clicks, as the game's is taken after playing."""
    home = os.path.join(folder, "swell-foop-home")  # one for all its runs, as the game's
    os.makedirs(home, exist_ok=True)
    proc, log, geo, ns = launch_stable(x, [SWELL_FOOP], home)
    try:
        results["swell_stable_ms"].append(ns / 1e6)
        gx, gy, gw, gh = geo
        time.sleep(0.3)
        # The button sits in the middle of the welcome view, near its bottom.
        x.move(gx + gw // 2, gy + gh * 88 // 100)
        time.sleep(0.15)
        before, _ = x.grab(gx, gy, gw, gh)
        x.press_release()
        t0 = time.perf_counter_ns()
        last, changed = None, False
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            now, _ = x.grab(gx, gy, gw, gh)
            changed = changed or now != before
            if changed and now == last:
                results["swell_board_ms"].append((time.perf_counter_ns() - t0) / 1e6 - 20)
                break
            last = now
            time.sleep(0.02)
        time.sleep(0.5)
        click = peer_click(x, geo)
        if click is not None:
            results["swell_click_ms"].append(click / 1e6)
        # Played before its figure is read, as the game is: a click removes the region under
        # the pointer, but the first one does not always land as one (the changed frame it
        # timed may be the highlight following the pointer, the score still 0), and a board
        # never played holds some 6 MiB less. A few more clicks, each on another spot.
        for fx, fy in ((0.5, 0.8), (0.3, 0.55), (0.7, 0.65), (0.5, 0.4)):
            x.move(gx + int(gw * fx), gy + int(gh * fy))
            time.sleep(0.15)
            x.press_release()
            time.sleep(0.4)
        time.sleep(1.0)
        results["swell_rss_board_mib"].append(status_kib(proc.pid, "VmHWM") / 1024)
    finally:
        proc.terminate()
        proc.wait()
        log.close()


VIEW_OFFSET = None  # the view's corner from the game window's, once measured


def view_origin(window):
    """The top-left corner on the screen of the 1024 x 768 view inside the game window (the
    menu bar above it, the status line below)."""
    wid, gx, gy, gw, gh = window
    tree = subprocess.run(["xwininfo", "-tree", "-id", str(wid)], capture_output=True,
                          text=True).stdout
    for line in tree.splitlines():
        # "     0x1e00012 (has no name): ()  1024x768+0+22  +128+131"
        parts = line.split()
        for i, part in enumerate(parts):
            if part.startswith(f"{GL_W}x{GL_H}+") and i + 1 < len(parts):
                x, y = parts[i + 1].lstrip("+").split("+")
                return int(x), int(y)
    return gx, gy + gh - GL_H


def pairs(cells):
    """Cells with a like-coloured right or upper neighbour: each in a region of two or more."""
    out = []
    for c in range(8):
        for r in range(8):
            if cells[c][r] is None:
                continue
            if (c < 7 and cells[c + 1][r] == cells[c][r]) or (r < 7 and cells[c][r + 1] ==
                                                               cells[c][r]):
                out.append((c, r))
    return out


def ns_to_change(x, rect, act, what):
    """ns from act() to the first screenshot of rect that differs from the one before it."""
    before, _ = x.grab(*rect)
    act()
    t0 = time.perf_counter_ns()
    deadline = t0 + 2_000_000_000
    while True:
        now, _ = x.grab(*rect)
        t = time.perf_counter_ns()
        if now != before:
            return t - t0
        if t > deadline:
            raise RuntimeError(f"{what} changed nothing within 2 s")


def click_to_frame(game, cell):
    """ns from a real click on the cell to the first changed screenshot of it."""
    x = game.x
    rx, ry, rw, rh = game.cell_rect(*cell)
    cx, cy = game.centre(*cell)
    x.move(cx, cy)
    time.sleep(0.15)  # the pointer is there; nothing is selected, so nothing moves
    return ns_to_change(x, (rx, ry, rw, rh), x.press_release,
                        f"the click on cell {cell}")


def hover_to_frame(game, cells, target):
    """ns from the pointer moving onto a region of two or more (from a piece of another
    colour) to the first changed screenshot of the target cell, where its outline is drawn."""
    x = game.x
    away = next(((c, r) for c in range(8) for r in range(8)
                 if cells[c][r] is not None and cells[c][r] != cells[target[0]][target[1]]),
                None)
    if away is None:
        raise RuntimeError("a board of one colour")
    x.move(*game.centre(*away))
    time.sleep(0.15)
    rx, ry, rw, rh = game.cell_rect(*target)
    return ns_to_change(x, (rx, ry, rw, rh), lambda: x.move(*game.centre(*target)),
                        f"moving onto cell {target}")


# --------------------------------------------------------------------------------------------


def forget_saved_game(folder):
    saved = os.path.join(folder, "SavedGame.dict")
    if os.path.exists(saved):
        os.remove(saved)


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values),
            "runs": len(values)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--play-runs", type=int, default=3)
    ap.add_argument("--clicks", type=int, default=5, help="click samples per play run")
    ap.add_argument("--idle-seconds", type=float, default=10.0)
    ap.add_argument("--json")
    ap.add_argument("--peer", default=shutil.which("sgt-samegame") or "/usr/games/sgt-samegame",
                    help="Tatham's Same Game, measured in turns with the game")
    ap.add_argument("--swell-foop", default=SWELL_FOOP,
                    help="Swell Foop, measured in turns with the game's play runs ('' skips it)")
    ap.add_argument("--sizes", default="",
                    help="square board sizes to play too, e.g. 8,64,128,255 (Zorede's rules)")
    ap.add_argument("--size-runs", type=int, default=2, help="games per board size")
    ap.add_argument("--removals", type=int, default=220,
                    help="removals per game at each board size (fewer if the board runs out)")
    args = ap.parse_args()

    x = X()
    folder = tempfile.mkdtemp(prefix="tarnel-measure-")
    exe = os.path.join(folder, "tarnel")
    shutil.copy2(args.game, exe)
    # A folder and settings of their own for the games with Animate Moves off.
    no_motion = os.path.join(folder, "no-motion")
    no_motion_config = os.path.join(no_motion, "config")
    os.makedirs(os.path.join(no_motion_config, "tarnel"))
    with open(os.path.join(no_motion_config, "tarnel", "tarnel.conf"), "w") as f:
        f.write("[General]\nAnimateMoves=false\n")
    no_motion_exe = os.path.join(no_motion, "tarnel")
    shutil.copy2(args.game, no_motion_exe)
    results = {"startup_mapped_ms": [], "startup_painted_ms": [], "rss_selection_mib": [],
               "idle_cpu_percent": [], "rss_play_mib": [], "click_to_frame_ms": [],
               "hover_to_frame_ms": [], "start_to_board_ms": [],
               "spinning_cpu_percent": [], "threads": [], "removal_to_frame_ms": [],
               "removal_cpu_percent": [], "removal_to_frame_off_ms": [],
               "removal_cpu_off_percent": [],
               "stable_ms": [], "peer_stable_ms": [], "peer_click_ms": [],
               "swell_stable_ms": [], "swell_board_ms": [], "swell_click_ms": [],
               "swell_rss_board_mib": []}
    sized = {}
    try:
        # The first launch writes RulesDict.dict; every later one reads it, as players' do.
        first = Game(x, exe, folder)
        first.launch()
        time.sleep(0.3)
        first.stop()

        if args.sizes:
            sized = measure_sizes(x, exe, folder, args)
        for i in range(args.runs):
            # Each game starts on a fresh board, not on the one the last left in progress.
            forget_saved_game(folder)
            g = Game(x, exe, folder)
            mapped, painted, geo = g.launch()
            results["startup_mapped_ms"].append(mapped / 1e6)
            results["startup_painted_ms"].append(painted / 1e6)
            time.sleep(0.3)
            results["rss_selection_mib"].append(status_kib(g.proc.pid, "VmHWM") / 1024)
            if i < args.play_runs:
                play(g, geo, args, results)
            g.stop()
            if i < args.play_runs:
                # The same removal with Animate Moves off: one changed frame. In a folder of
                # its own, where no game left in progress waits to be continued.
                forget_saved_game(no_motion)
                g = Game(x, no_motion_exe, no_motion,
                         env=dict(os.environ, XDG_CONFIG_HOME=no_motion_config))
                _, _, geo = g.launch()
                cells = g.start_zorede(geo)
                time.sleep(1.0)
                measure_removal(g, pairs(cells), results, "_off")
                g.stop()
            # The same screen-polling method, the game and its peer in turns.
            proc, log, _, ns = launch_stable(x, [exe], folder)
            results["stable_ms"].append(ns / 1e6)
            proc.terminate()
            proc.wait()
            log.close()
            if args.peer and os.path.exists(args.peer):
                proc, log, pgeo, ns = launch_stable(x, [args.peer], folder)
                results["peer_stable_ms"].append(ns / 1e6)
                time.sleep(0.3)
                click = peer_click(x, pgeo)
                if click is not None:
                    results["peer_click_ms"].append(click / 1e6)
                proc.terminate()
                proc.wait()
                log.close()
            if i < args.play_runs and args.swell_foop:
                if os.path.exists(args.swell_foop):
                    swell_foop_run(x, folder, results)
                elif i == 0:
                    print(f"process_measure: {args.swell_foop} is not installed; Swell Foop is "
                          "not measured (apt-get install swell-foop)", flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    table = {k: summary(v) for k, v in results.items() if v}
    table.update(sized)
    for k, v in table.items():
        print(f"{k:24s} median {v['median']:9.3f}  min {v['min']:9.3f}  max {v['max']:9.3f}"
              f"  ({v['runs']} runs)", flush=True)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(table, f, indent=1)


def play(g, geo, args, results):
    pid = g.proc.pid
    cells = g.start_zorede(geo)
    if g.start_to_board_ns is not None:
        results["start_to_board_ms"].append(g.start_to_board_ns / 1e6)
    time.sleep(1.0)  # the start is announced and drawn; then the board rests
    results["threads"].append(threads(pid))
    c0, t0 = cpu_ns(pid), time.perf_counter_ns()
    time.sleep(args.idle_seconds)
    c1, t1 = cpu_ns(pid), time.perf_counter_ns()
    results["idle_cpu_percent"].append(100.0 * (c1 - c0) / (t1 - t0))

    candidates = pairs(cells)
    if not candidates:
        raise RuntimeError("no region of two or more on the board")
    for k in range(args.clicks):
        target = candidates[k % len(candidates)]
        results["hover_to_frame_ms"].append(hover_to_frame(g, cells, target) / 1e6)
    for k in range(args.clicks):
        cell = candidates[k % len(candidates)]
        results["click_to_frame_ms"].append(click_to_frame(g, cell) / 1e6)
        if k == 0:
            # A selected region spins: what that costs, over 2 s.
            c0, t0 = cpu_ns(pid), time.perf_counter_ns()
            time.sleep(2.0)
            c1, t1 = cpu_ns(pid), time.perf_counter_ns()
            results["spinning_cpu_percent"].append(100.0 * (c1 - c0) / (t1 - t0))
        g.x.move(*g.centre(*cell))
        g.x.press_release()  # deselected again
        time.sleep(0.3)
    # One removal, then the peak of the whole run.
    measure_removal(g, candidates, results, "")
    time.sleep(1.0)
    results["rss_play_mib"].append(status_kib(pid, "VmHWM") / 1024)


def measure_removal(g, candidates, results, suffix):
    """A region selected and removed: ms from the space bar to the first changed frame of the
    score, and the CPU of the 300 ms after it (the motion, when it is on)."""
    if not candidates:
        raise RuntimeError("no region of two or more on the board")
    g.x.move(*g.centre(*candidates[0]))
    g.x.press_release()
    time.sleep(0.3)
    # The score (top right of the board) changes with every removal; the removed cells
    # themselves spin until then, so they cannot tell.
    ox, oy = g.origin
    rect = (ox + 890, oy, 120, 35)
    before, _ = g.x.grab(*rect)
    c0 = cpu_ns(g.proc.pid)
    g.x.key(0x20)  # XK_space, through XTest as the clicks
    t0 = time.perf_counter_ns()
    while time.perf_counter_ns() - t0 < 2_000_000_000:
        now, _ = g.x.grab(*rect)
        if now != before:
            results["removal_to_frame" + suffix + "_ms"].append(
                (time.perf_counter_ns() - t0) / 1e6)
            break
    time.sleep(max(0.0, 0.3 - (time.perf_counter_ns() - t0) / 1e9))
    c1, t1 = cpu_ns(g.proc.pid), time.perf_counter_ns()
    results["removal_cpu" + suffix + "_percent"].append(100.0 * (c1 - c0) / (t1 - t0))

# --------------------------------------------------------------------------------------------
# Board sizes: Zorede's rules on square boards of N x N (--size NxNx4, --board 7), each with
# Tatham's Same Game at the same size, in turns.

PEER_COLOURS = 4


class SizedBoard:
    """Where the cells of an N x N board of square cells lie in the view (the layout of the
    game's own drawing: margin 10, cells of (768 - 20) / N, the board centred across)."""

    def __init__(self, n, origin):
        self.n, self.origin = n, origin
        self.cell = (GL_H - 20) / n
        self.left = (GL_W - n * self.cell) / 2
        self.piece = self.cell - 3
        # A point inside both the piece as drawn and the cell a click lands in: pieces too
        # small for the model are squares a little wider than their piece.
        self.inset = max(0.7, self.piece / 2)
        self.flat = self.piece < 6

    def point(self, col, row):
        """The cell's point on the view, in view pixels from its top-left corner."""
        gx = self.left + col * self.cell + self.inset
        gy = 10 + row * self.cell + self.inset
        return int(gx), int(GL_H - gy)

    def screen(self, col, row):
        px, py = self.point(col, row)
        return self.origin[0] + px, self.origin[1] + py

    def rect(self, col, row):
        """A few pixels around the cell, on the screen."""
        x0 = self.origin[0] + int(self.left + col * self.cell) - 3
        y0 = self.origin[1] + int(GL_H - (10 + row * self.cell + max(self.piece, 1))) - 3
        side = int(max(self.piece, 1)) + 7
        return x0, y0, side, side

    def colour(self, data, stride, col, row):
        px, py = self.point(col, row)
        r, g, b = pixel(data, stride, px, py)
        top = max(r, g, b)
        if top < 70 or min(r, g, b) > 12:
            return None
        return tuple(int(c > 0.55 * top) for c in (r, g, b))

    def read(self, x, every=1):
        ox, oy = self.origin
        data, stride = x.grab(ox, oy, GL_W, GL_H)
        idx = list(range(0, self.n, every))
        if idx[-1] != self.n - 1:
            idx.append(self.n - 1)
        return {(c, r): self.colour(data, stride, c, r) for c in idx for r in idx}

    def painted(self, x):
        """Every sampled cell shows a piece (some 300 cells across the board)."""
        return all(v is not None for v in self.read(x, max(1, self.n // 16)).values())

    def candidates(self, cells):
        """Cells in a region of two or more. Where cells are a few pixels wide, only cells whose
        four neighbours all share their colour, so that a click a pixel off still selects."""
        out = []
        for (c, r), v in cells.items():
            if v is None:
                continue
            near = [cells.get(p) for p in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1))]
            if (all(k == v for k in near) if self.flat else any(k == v for k in near)):
                out.append((c, r))
        return out


def settle(x, rect, timeout=5.0):
    """Waits until two screenshots of rect 30 ms apart are the same."""
    last = None
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        now, _ = x.grab(*rect)
        if now == last:
            return
        last = now
        time.sleep(0.03)


def launch_board(x, exe, folder, n):
    """Starts the game on an N x N board at once (--game, --size, --board); returns the
    process, the board, and ns from exec to every sampled cell shown on screen."""
    # Each game starts on board 7 afresh, not on the game the last one kept at quit.
    saved = os.path.join(folder, "SavedGame.dict")
    if os.path.exists(saved):
        os.remove(saved)
    x.watch_maps()
    log = open(os.path.join(folder, f"game-{n}.log"), "w")
    argv = [exe, "--game", "Zorede", "--board", "7", "--size", f"{n}x{n}x{PEER_COLOURS}"]
    t0 = time.perf_counter_ns()
    proc = subprocess.Popen(argv, cwd=folder, stdout=log, stderr=subprocess.STDOUT)
    top = None
    while top is None:
        window, _ = x.next_map(30)
        if window is None:
            raise RuntimeError(f"the {n} x {n} game window was not mapped within 30 s")
        geo = x.geometry(window)
        if geo and geo[2] == GL_W:
            top = (window, *geo)
    global VIEW_OFFSET
    if VIEW_OFFSET is None:
        found = wait_for("the game window", lambda: [w for w in visible_windows()
                                                     if w[3] == GL_W and w[4] > GL_H],
                         interval=0.05)
        origin = view_origin(found[0])
        VIEW_OFFSET = (origin[0] - found[0][1], origin[1] - found[0][2])
    board = SizedBoard(n, (top[1] + VIEW_OFFSET[0], top[2] + VIEW_OFFSET[1]))
    wait_for(f"the {n} x {n} board painted", lambda: board.painted(x), timeout=60, interval=0)
    return proc, log, board, time.perf_counter_ns() - t0


def remove_once(x, board, cell, score_rect, timeout=5.0):
    """Selects the cell's region and removes it with the space bar: ns from the space bar to
    the first changed screenshot of the score, or None if the score did not change."""
    x.move(*board.screen(*cell))
    x.press_release()
    time.sleep(0.05)
    settle(x, board.rect(*cell), 2.0)
    before, _ = x.grab(*score_rect)
    x.key(0x20)  # XK_space
    t0 = time.perf_counter_ns()
    while time.perf_counter_ns() - t0 < timeout * 1e9:
        now, _ = x.grab(*score_rect)
        if now != before:
            return time.perf_counter_ns() - t0
    return None


def slope(points):
    """The least-squares slope of (x, y) points."""
    n = len(points)
    mx = sum(p[0] for p in points) / n
    my = sum(p[1] for p in points) / n
    den = sum((p[0] - mx) ** 2 for p in points)
    return sum((p[0] - mx) * (p[1] - my) for p in points) / den if den else 0.0


def play_size(x, exe, folder, n, args, res):
    proc, log, board, ns = launch_board(x, exe, folder, n)
    pid = proc.pid
    try:
        res["exec_to_board_ms"].append(ns / 1e6)
        ox, oy = board.origin
        view = (ox, oy, GL_W, GL_H)
        time.sleep(1.0)
        settle(x, view)
        cells = board.read(x)
        cand = board.candidates(cells)
        if not cand:
            raise RuntimeError(f"no region to select on the {n} x {n} board")
        # Click to frame (select, then let go), and CPU while the first one spins.
        step = max(1, len(cand) // max(1, args.clicks))
        for k in range(args.clicks):
            cell = cand[(k * step) % len(cand)]
            x.move(*board.screen(*cell))
            time.sleep(0.15)
            try:
                res["click_to_frame_ms"].append(
                    ns_to_change(x, board.rect(*cell), x.press_release, f"click on {cell}") /
                    1e6)
            except RuntimeError:
                continue
            if not res.get("_spun"):
                res["_spun"] = True
                c0, t0 = cpu_ns(pid), time.perf_counter_ns()
                time.sleep(2.0)
                c1, t1 = cpu_ns(pid), time.perf_counter_ns()
                res["spinning_cpu_percent"].append(100.0 * (c1 - c0) / (t1 - t0))
            x.press_release()  # let go
            time.sleep(0.3)
        res.pop("_spun", None)
        # Removals: space to the score changed on screen, the first five timed with the board at
        # rest; then a long game, as quick a series of clicks and spaces as the board allows,
        # with the resident size after each.
        score = (ox + 890, oy, 120, 35)
        rss = []
        for k in range(args.removals):
            if not cand:
                break
            cell = cand[(k * 7919) % len(cand)]
            if k < 5:
                time.sleep(0.3)
            took = remove_once(x, board, cell, score)
            if took is None:
                # Nothing removed (the click missed its region): read the board again.
                x.press_release()
            elif k < 5:
                res["removal_to_frame_ms"].append(took / 1e6)
            if k == 2:
                res["rss_board_mib"].append(status_kib(pid, "VmHWM") / 1024)
            settle(x, view)
            rss.append((k, status_kib(pid, "VmRSS")))
            cand = board.candidates(board.read(x))
        res["removals"].append(len(rss))
        if len(rss) >= 20:
            # From the tenth removal on: the first ones fill caches the whole game keeps.
            res["rss_per_removal_kib"].append(slope(rss[10:]))
        res["rss_end_mib"].append(status_kib(pid, "VmHWM") / 1024)
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        log.close()


def peer_size(x, peer, folder, n, res):
    """Tatham's Same Game at N x N, its cells as near the game's in size as it draws them."""
    env = {"SAMEGAME_TILESIZE": str(max(3, (GL_H - 20) // n))}
    proc, log, geo, ns = launch_stable(x, [peer, f"{n}x{n}c{PEER_COLOURS}s2"], folder, env)
    try:
        res["peer_stable_ms"].append(ns / 1e6)
        time.sleep(0.3)
        removal = []
        click = peer_click(x, geo, removal)
        if click is not None:
            res["peer_click_ms"].append(click / 1e6)
        res["peer_removal_ms"].extend(r / 1e6 for r in removal)
        time.sleep(0.3)
        res["peer_rss_mib"].append(status_kib(proc.pid, "VmHWM") / 1024)
    finally:
        proc.terminate()
        proc.wait()
        log.close()


SIZE_KEYS = ("exec_to_board_ms", "click_to_frame_ms", "spinning_cpu_percent",
             "removal_to_frame_ms", "rss_board_mib", "rss_per_removal_kib", "rss_end_mib",
             "removals", "peer_stable_ms", "peer_click_ms", "peer_removal_ms", "peer_rss_mib")


def measure_sizes(x, exe, folder, args):
    sizes = [int(v) for v in args.sizes.split(",") if v]
    out = {n: {k: [] for k in SIZE_KEYS} for n in sizes}
    peer = args.peer if args.peer and os.path.exists(args.peer) else None
    for _ in range(args.size_runs):
        for n in sizes:
            print(f"process_measure: {n} x {n} ...", file=sys.stderr, flush=True)
            play_size(x, exe, folder, n, args, out[n])
            if peer:
                peer_size(x, peer, folder, n, out[n])
    return {f"size{n}_{k}": summary(v) for n in sizes for k, v in out[n].items() if v}


if __name__ == "__main__":
    main()

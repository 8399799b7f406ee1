#!/usr/bin/env python3
"""Checks the Debian package that scripts/package made, as Debian and a player would.

1. lintian finds no error in it (its warnings and notes are printed).
2. Unpacked into a temporary root (dpkg-deb -x), the game is started the way the desktop
   menu starts it (the Exec line of its menu entry, the unpacked folders first on PATH), as
   an ordinary user with a fresh home: `nobody` when this runs as root. Its selection window
   must come up and be drawn, and its rules file be written in ~/.local/share/tarnel/ (not
   in its own folders). Given a gallery file as the desktop gives the entry one, its game
   window comes up instead.
3. Started so again with a home it may not write (no data folder it can make), it plays on
   with its files in memory; a whole game of Zorede is played with real input, and its best
   score is told as not saved, with where the game tried and why.

Runs on the X server of tests/support/with-xvfb (DISPLAY set).
Usage: check_package.py <tarnel_<version>_amd64.deb>
"""
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

# The e2e game's board reading and play (tests/e2e/play_zorede.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import play_zorede as e2e  # noqa: E402

failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL:", msg, flush=True)


def run(*cmd, check=True, **kw):
    r = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if check and r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed ({r.returncode}): {r.stdout}{r.stderr}")
    return r


def check_lintian(deb):
    r = run("lintian", "--fail-on", "error", "--display-info", "--tag-display-limit", "0", deb,
            check=False)
    print(r.stdout, end="", flush=True)
    if r.returncode != 0:
        print(r.stderr, end="")
        fail("lintian found errors in the package")


def menu_command(root):
    """The command of the unpacked menu entry, its field codes (%f, %U, ...) dropped."""
    entries = glob.glob(os.path.join(root, "usr/share/applications/*.desktop"))
    if len(entries) != 1:
        raise RuntimeError(f"expected one menu entry, found {entries}")
    exec_line = None
    with open(entries[0], encoding="utf-8") as f:
        for line in f:
            if line.startswith("Exec="):
                exec_line = line[len("Exec="):].strip()
    if not exec_line:
        raise RuntimeError(f"{entries[0]} has no Exec line")
    return [a for a in shlex.split(exec_line) if not (len(a) == 2 and a[0] == "%")]


def as_ordinary_user(home, runtime):
    """The command prefix that drops to nobody when root, and gives it the folders."""
    if os.geteuid() != 0:
        return []
    for d in (home, runtime):
        shutil.chown(d, "nobody", "nogroup")
    return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


def window_of(pid):
    """The visible window titled Tarnel that belongs to the process, or None."""
    r = run("xdotool", "search", "--onlyvisible", "--name", "^Tarnel$", check=False)
    for wid in r.stdout.split():
        owner = run("xdotool", "getwindowpid", wid, check=False).stdout.strip()
        if owner == str(pid):
            return wid
    return None


def drawn_share(wid):
    """The share of the window's pixels that are the light colours of a drawn form (the
    screen behind it is black, and so is a window that maps but never paints)."""
    info = run("xwininfo", "-id", wid).stdout
    if "IsViewable" not in info:
        return 0.0
    vals = {}
    for line in info.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            vals[k.strip()] = v.strip()
    x, y = int(vals["Absolute upper-left X"]), int(vals["Absolute upper-left Y"])
    w, h = int(vals["Width"]), int(vals["Height"])
    raw = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                          "rgb:-"], capture_output=True, check=True).stdout
    if w < 100 or h < 100 or len(raw) != w * h * 3:
        return 0.0
    light = sum(1 for i in range(0, len(raw), 3) if min(raw[i], raw[i + 1], raw[i + 2]) >= 200)
    return light / (w * h)


def unpack(deb, work):
    """The package unpacked under work/root: (root, the menu entry's command, PATH), or None."""
    root = os.path.join(work, "root")
    os.makedirs(root)
    os.chmod(work, 0o755)
    run("dpkg-deb", "-x", deb, root)
    os.chmod(root, 0o755)
    command = menu_command(root)
    path = os.pathsep.join([os.path.join(root, "usr/games"), os.path.join(root, "usr/bin"),
                            "/usr/bin", "/bin"])
    program = shutil.which(command[0], path=path)
    if not program or not program.startswith(root + os.sep):
        fail(f"the menu entry's command {command[0]!r} is not in the package (found {program})")
        return None
    return root, command, path


def check_unpacked_game(unpacked, work):
    root, command, path = unpacked
    program = shutil.which(command[0], path=path)
    home = os.path.join(work, "home")
    runtime = os.path.join(work, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    env = {"HOME": home, "PATH": path, "DISPLAY": os.environ["DISPLAY"],
           "XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8"}
    log_path = os.path.join(work, "game.log")
    with open(log_path, "w") as log:
        game = subprocess.Popen(as_ordinary_user(home, runtime) + ["env", "-i"] +
                                [f"{k}={v}" for k, v in env.items()] + command,
                                stdout=log, stderr=subprocess.STDOUT, cwd=home)
    try:
        wid = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and game.poll() is None:
            wid = window_of(game.pid)
            if wid and drawn_share(wid) > 0.5:
                break
            time.sleep(0.2)
        else:
            with open(log_path) as f:
                print(f.read())
            if game.poll() is not None:
                fail(f"the unpacked game exited ({game.returncode}) before its window came up")
            elif not wid:
                fail("the unpacked game showed no selection window within 30 s")
            else:
                fail("the selection window of the unpacked game was not drawn")
            return
        print(f"selection window {wid} of {program} (as {'nobody' if os.geteuid() == 0 else 'self'}) is up")
        # An installed game keeps its files where the desktop keeps a player's data, never
        # beside itself (a folder of the system).
        rules = os.path.join(home, ".local/share/tarnel/RulesDict.dict")
        deadline = time.monotonic() + 10
        while not os.path.isfile(rules) and time.monotonic() < deadline:
            time.sleep(0.1)
        if not os.path.isfile(rules):
            with open(log_path) as f:
                print(f.read())
            fail("the installed game wrote no RulesDict.dict in ~/.local/share/tarnel/")
        strays = [os.path.relpath(os.path.join(d, f), root)
                  for d, _, files in os.walk(root) for f in files
                  if f in ("RulesDict.dict", "BestScores.dict") or f.startswith(".")]
        if strays:
            fail(f"the installed game wrote into its own folders: {strays}")
    finally:
        stop(game)

    # A gallery file handed over as the desktop hands a file to the menu entry (%f): its game
    # starts at once, in the game window, with no selection window.
    gallery = sorted(glob.glob(os.path.join(root, "usr/share/tarnel/gallery/*.dict")))
    if len(gallery) < 5:
        fail(f"the package ships {len(gallery)} gallery files")
        return
    with open(log_path, "w") as log:
        game = subprocess.Popen(as_ordinary_user(home, runtime) + ["env", "-i"] +
                                [f"{k}={v}" for k, v in env.items()] + command + [gallery[0]],
                                stdout=log, stderr=subprocess.STDOUT, cwd=home)
    try:
        deadline = time.monotonic() + 30
        width = 0
        while time.monotonic() < deadline and game.poll() is None and width != 1024:
            wid = window_of(game.pid)
            if wid:
                info = run("xwininfo", "-id", wid).stdout
                width = next((int(line.split(":")[1]) for line in info.splitlines()
                              if line.strip().startswith("Width:")), 0)
            time.sleep(0.2)
        if width != 1024:
            with open(log_path) as f:
                print(f.read())
            fail(f"the unpacked game showed no game window for {gallery[0]}")
        else:
            print(f"game window of {os.path.basename(gallery[0])} is up")
    finally:
        stop(game)


def stop(game):
    if game.poll() is None:
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()


def stop(game):
    if game.poll() is None:
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()


def check_score_without_a_data_folder(unpacked, work):
    root, command, path = unpacked
    home = os.path.join(work, "read-only-home")
    runtime = os.path.join(work, "runtime-2")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    prefix = as_ordinary_user(home, runtime)
    os.chmod(home, 0o555)  # no ~/.local/share/tarnel can be made in it
    env = {"HOME": home, "PATH": path, "DISPLAY": os.environ["DISPLAY"],
           "XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8"}
    log_path = os.path.join(work, "game-2.log")

    def output():
        with open(log_path, errors="replace") as f:
            return f.read()

    with open(log_path, "w") as log:
        game = subprocess.Popen(prefix + ["env", "-i"] + [f"{k}={v}" for k, v in env.items()] +
                                command + ["--game", "Zorede"],
                                stdout=log, stderr=subprocess.STDOUT, cwd="/")
    try:
        def game_window():
            found = [w for w in e2e.visible_windows() if w[3] == e2e.GL_W and w[4] > e2e.GL_H]
            return found[0] if found else None

        # Without a folder no rules file is read: the built-in Zorede is played, 8 x 8 square.
        board = e2e.Board({"BoardWidth": 8, "BoardHeight": 8, "SquareShapes": 1},
                          e2e.view_origin(e2e.wait_for("the game window", game_window, 30)))
        screen = e2e.Screen(os.path.join(work, "shots"))
        os.makedirs(screen.shots)
        full = board.width * board.height
        cells = e2e.wait_for("a full board", lambda: (lambda c: c if e2e.count(c) == full else
                                                      None)(board.read(screen.grab())))
        alerts_before = {w[0] for w in e2e.visible_windows()}
        moves, remaining = e2e.play_to_the_end(screen, board, cells, alerts_before)

        def new_alert():
            found = [w for w in e2e.visible_windows()
                     if w[0] not in alerts_before and w[3] != e2e.GL_W]
            return found[0] if found else None

        # "No more moves!", then what became of the score.
        first = e2e.wait_for("the game-over message", new_alert)
        time.sleep(0.3)
        run("xdotool", "key", "Return")
        e2e.wait_for("the message to close",
                     lambda: first[0] not in {w[0] for w in e2e.visible_windows()} or None)
        e2e.wait_for("the best-score alert", new_alert)
        score = moves + 10 * remaining
        print(f"a game played without a data folder: {moves} moves, score {score}", flush=True)
        told = (f"Could not save the best score to {home}/.local/share/tarnel/BestScores.dict: "
                f"cannot create {home}/.local: Permission denied; this run keeps its best "
                "scores in memory only\n")
        if told not in output():
            fail(f"the game without a data folder did not say its best score was not saved:\n"
                 f"{output()[-3000:]}")
        run("xdotool", "key", "Return")
        if re.search(r"^No folder for the game's files \(", output(), re.M) is None:
            fail("the game did not say that it keeps its files in memory")
        if game.poll() is not None:
            fail(f"the game without a data folder ended ({game.returncode})")
    except AssertionError as e:
        fail(f"the game without a data folder: {e}\n{output()[-3000:]}")
    finally:
        stop(game)
        os.chmod(home, 0o755)


def main():
    if len(sys.argv) != 2 or "DISPLAY" not in os.environ:
        raise SystemExit("usage: with-xvfb check_package.py <package.deb>")
    deb = os.path.abspath(sys.argv[1])
    check_lintian(deb)
    work = tempfile.mkdtemp(prefix="tarnel-package-")
    try:
        unpacked = unpack(deb, work)
        if unpacked:
            check_unpacked_game(unpacked, work)
            check_score_without_a_data_folder(unpacked, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        raise SystemExit(f"{len(failures)} problem(s) in {deb}")
    print("ok:", deb)


if __name__ == "__main__":
    main()

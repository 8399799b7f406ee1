#!/usr/bin/env python3
"""Checks the Debian package that scripts/package made, as Debian and a player would.

1. lintian finds no error in it (its warnings and notes are printed).
2. Unpacked into a temporary root (dpkg-deb -x), the game is started the way the desktop
   menu starts it (the Exec line of its menu entry, the unpacked folders first on PATH), as
   an ordinary user with a fresh home: `nobody` when this runs as root. Its selection window
   must come up and be drawn, and its rules file be written in ~/.local/share/tarnel/ (not
   in its own folders). Given a gallery file as the desktop gives the entry one, its game
   window comes up instead.

Runs on the X server of tests/support/with-xvfb (DISPLAY set).
Usage: check_package.py <tarnel_<version>_amd64.deb>
"""
import glob
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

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


def check_unpacked_game(deb, work):
    root = os.path.join(work, "root")
    home = os.path.join(work, "home")
    runtime = os.path.join(work, "runtime")
    os.makedirs(root)
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    os.chmod(work, 0o755)
    run("dpkg-deb", "-x", deb, root)
    os.chmod(root, 0o755)

    command = menu_command(root)
    path = os.pathsep.join([os.path.join(root, "usr/games"), os.path.join(root, "usr/bin"),
                            "/usr/bin", "/bin"])
    program = shutil.which(command[0], path=path)
    if not program or not program.startswith(root + os.sep):
        fail(f"the menu entry's command {command[0]!r} is not in the package (found {program})")
        return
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


def main():
    if len(sys.argv) != 2 or "DISPLAY" not in os.environ:
        raise SystemExit("usage: with-xvfb check_package.py <package.deb>")
    deb = os.path.abspath(sys.argv[1])
    check_lintian(deb)
    work = tempfile.mkdtemp(prefix="tarnel-package-")
    try:
        check_unpacked_game(deb, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        raise SystemExit(f"{len(failures)} problem(s) in {deb}")
    print("ok:", deb)


if __name__ == "__main__":
    main()

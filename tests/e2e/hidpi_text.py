#!/usr/bin/env python3
"""The score's text scales with the view: at QT_SCALE_FACTOR=2 on a 3840 x 2160 screen its ink
spans about twice the width and height it spans at scale 1 on 1280 x 1024 (and so covers
about four times the pixels, give or take the two fonts' stroke widths).

Usage: hidpi_text.py <with-xvfb> <screens.py> <path of build/tarnel> <folder for screenshots>
"""
import os
import re
import subprocess
import sys


def ink(with_xvfb, screens, game, shots, screen, factor):
    env = dict(os.environ, XVFB_SCREEN=screen, QT_SCALE_FACTOR=str(factor))
    r = subprocess.run([with_xvfb, sys.executable, screens, "ink", game, shots, "--openbox"],
                       env=env, capture_output=True, text=True, timeout=240)
    if r.returncode == 77:
        print(r.stdout, end="")
        sys.exit(77)
    m = re.search(r"^ink (\d+) box (\d+) x (\d+)$", r.stdout, re.M)
    assert r.returncode == 0 and m, r.stdout + r.stderr
    return tuple(int(v) for v in m.groups())


def main():
    with_xvfb, screens, game, shots = sys.argv[1:5]
    one = ink(with_xvfb, screens, game, os.path.join(shots, "scale1"), "1280x1024x24", 1)
    two = ink(with_xvfb, screens, game, os.path.join(shots, "scale2"), "3840x2160x24", 2)
    print(f"scale 1: {one[0]} pixels of ink in {one[1]} x {one[2]}; "
          f"scale 2: {two[0]} in {two[1]} x {two[2]}")
    for a, b, what in ((one[1], two[1], "width"), (one[2], two[2], "height")):
        assert 1.7 <= b / a <= 2.3, f"the text's {what} at scale 2 is {b / a:.2f} times scale 1's"
    assert 2.5 <= two[0] / one[0] <= 5.0, "its ink covers about four times the pixels"
    return 0


if __name__ == "__main__":
    sys.exit(main())

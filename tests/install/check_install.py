#!/usr/bin/env python3
"""Installs a build into a temporary prefix (cmake --install) and checks what lands there.

  layout    every file in its place and nothing else; the menu entry, icons, metainfo, manual
            page and documents agree with each other and with the build's version
  desktop   desktop-file-validate on the menu entry
  mime      update-mime-database on the rule-set files' MIME type
  metainfo  appstreamcli validate --no-net on the metainfo
  manpage   groff formats the manual page without a warning

Usage: check_install.py <check> <build folder> <version> <application id>
"""
import configparser
import gzip
import os
import shlex
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL:", msg, flush=True)


def install(build, prefix):
    r = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                       capture_output=True, text=True)
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        raise SystemExit("cmake --install failed")


def installed_files(prefix):
    out = set()
    for root, _, files in os.walk(prefix):
        for f in files:
            out.add(os.path.relpath(os.path.join(root, f), prefix))
    return out


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser["Desktop Entry"]


def check_layout(prefix, version, app_id):
    expected = {
        "bin/tarnel",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        f"share/icons/hicolor/scalable/apps/{app_id}.svg",
        "share/man/man6/tarnel.6.gz",
        "share/doc/tarnel/copyright",
        "share/doc/tarnel/changelog.gz",
        f"share/mime/packages/{app_id}.xml",
    } | {f"share/icons/hicolor/{s}x{s}/apps/{app_id}.png" for s in (48, 128, 256)}
    # The gallery, every file of the source folder, where the game looks for it from its program.
    gallery = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../data/gallery")
    expected |= {f"share/tarnel/gallery/{g}" for g in os.listdir(gallery) if g.endswith(".dict")}
    found = installed_files(prefix)
    for f in sorted(expected - found):
        fail(f"not installed: {f}")
    for f in sorted(found - expected):
        fail(f"installed but not expected: {f}")

    game = os.path.join(prefix, "bin/tarnel")
    if os.path.exists(game) and not os.access(game, os.X_OK):
        fail("bin/tarnel is not executable")
    for f in found & expected:
        if os.stat(os.path.join(prefix, f)).st_mode & 0o022:
            fail(f"{f} is writable by group or others")

    # Each PNG has the size its folder names, so the theme does not scale the wrong one.
    for s in (48, 128, 256):
        path = os.path.join(prefix, f"share/icons/hicolor/{s}x{s}/apps/{app_id}.png")
        if os.path.exists(path) and png_size(path) != (s, s):
            fail(f"{s}x{s} icon is {png_size(path)}")
    svg = os.path.join(prefix, f"share/icons/hicolor/scalable/apps/{app_id}.svg")
    if os.path.exists(svg):
        root = ET.parse(svg).getroot()
        if root.tag != "{http://www.w3.org/2000/svg}svg" or not root.findall(
                ".//{http://www.w3.org/2000/svg}polygon"):
            fail("the scalable icon is not an SVG drawing")

    # The menu entry starts the installed program and names the installed icon.
    entry_path = os.path.join(prefix, f"share/applications/{app_id}.desktop")
    if os.path.exists(entry_path):
        entry = desktop_entry(entry_path)
        command = shlex.split(entry.get("Exec", ""))
        if not command or command[0] != "tarnel":
            fail(f"Exec does not start tarnel: {entry.get('Exec')!r}")
        if command[1:] != ["%f"]:
            fail(f"Exec does not hand the game a file: {entry.get('Exec')!r}")
        if "application/x-tarnel-rules" not in entry.get("MimeType", "").split(";"):
            fail(f"the menu entry opens no rule-set files: {entry.get('MimeType')!r}")
        if entry.get("Icon") != app_id:
            fail(f"Icon is {entry.get('Icon')!r}, the icons are installed as {app_id}")
        categories = entry.get("Categories", "").split(";")
        for c in ("Game", "BoardGame", "LogicGame"):
            if c not in categories:
                fail(f"category {c} missing: {entry.get('Categories')!r}")

    # The metainfo describes this component, this release, and points at the menu entry.
    meta_path = os.path.join(prefix, f"share/metainfo/{app_id}.metainfo.xml")
    if os.path.exists(meta_path):
        meta = ET.parse(meta_path).getroot()
        if meta.findtext("id") != app_id:
            fail(f"metainfo id is {meta.findtext('id')!r}")
        if meta.findtext("launchable") != f"{app_id}.desktop":
            fail(f"metainfo launchable is {meta.findtext('launchable')!r}")
        releases = [r.get("version") for r in meta.iter("release")]
        if releases[:1] != [version]:
            fail(f"metainfo releases {releases}, the build is {version}")
        if not (meta.findtext("screenshots/screenshot/image") or "").startswith("https://"):
            fail("metainfo has no screenshot address")
        if meta.findtext("provides/binary") != "tarnel":
            fail("metainfo does not provide the binary tarnel")

    man = os.path.join(prefix, "share/man/man6/tarnel.6.gz")
    if os.path.exists(man):
        with gzip.open(man, "rt", encoding="utf-8") as f:
            head = f.readline()
        if not head.startswith(".TH TARNEL 6 ") or f'"Tarnel {version}"' not in head:
            fail(f"manual page header: {head.strip()!r}")
    changelog = os.path.join(prefix, "share/doc/tarnel/changelog.gz")
    if os.path.exists(changelog):
        with gzip.open(changelog, "rt", encoding="utf-8") as f:
            head = f.readline()
        if not head.startswith(f"tarnel ({version}) "):
            fail(f"changelog starts {head.strip()!r}, the build is {version}")


def run_tool(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    print(r.stdout, r.stderr, sep="", end="", flush=True)
    return r


def check_desktop(prefix, app_id):
    r = run_tool(["desktop-file-validate", os.path.join(prefix, f"share/applications/{app_id}.desktop")])
    # It prints hints and warnings but exits 0 on them; the entry is to be clean.
    if r.returncode != 0 or r.stdout.strip() or r.stderr.strip():
        fail("desktop-file-validate reported the menu entry")


def check_mime(prefix, app_id):
    # The desktop's own tool builds its database from the installed package file: the type
    # is there, with its globs, and a rules file is recognised by name.
    mime = os.path.join(prefix, "share/mime")
    r = run_tool(["update-mime-database", "-V", mime])
    if r.returncode != 0 or "error" in (r.stdout + r.stderr).lower():
        fail("update-mime-database rejected the MIME type")
    if not os.path.exists(os.path.join(mime, "application/x-tarnel-rules.xml")):
        fail("the MIME type application/x-tarnel-rules is not in the database")
    with open(os.path.join(mime, "globs2"), encoding="utf-8") as f:
        globs = {line.strip().split(":", 2)[2] for line in f if line.count(":") >= 2}
    for g in ("*.tarnel", "RulesDict.dict"):
        if g not in globs:
            fail(f"glob {g} is not in the database: {sorted(globs)}")


def check_metainfo(prefix, app_id):
    r = run_tool(["appstreamcli", "validate", "--no-net",
                  os.path.join(prefix, f"share/metainfo/{app_id}.metainfo.xml")])
    if r.returncode != 0:
        fail("appstreamcli rejected the metainfo")


def check_manpage(prefix):
    with gzip.open(os.path.join(prefix, "share/man/man6/tarnel.6.gz"), "rb") as f:
        source = f.read()
    # -ww: every warning groff has (unknown macros, bad escapes, lines it cannot fill).
    r = subprocess.run(["groff", "-man", "-ww", "-z", "-K", "utf-8"], input=source,
                       capture_output=True)
    if r.returncode != 0 or r.stderr.strip():
        print(r.stderr.decode(errors="replace"))
        fail("groff reported problems in the manual page")
    headings = [line[4:].strip('"') for line in source.decode().splitlines()
                if line.startswith(".SH ")]
    for heading in ("NAME", "SYNOPSIS", "OPTIONS", "KEYS", "FILES", "EXIT STATUS"):
        if heading not in headings:
            fail(f"manual page has no section {heading}")


def main():
    check, build, version, app_id = sys.argv[1:5]
    with tempfile.TemporaryDirectory(prefix="tarnel-install-") as prefix:
        install(build, prefix)
        if check == "layout":
            check_layout(prefix, version, app_id)
        elif check == "desktop":
            check_desktop(prefix, app_id)
        elif check == "mime":
            check_mime(prefix, app_id)
        elif check == "metainfo":
            check_metainfo(prefix, app_id)
        elif check == "manpage":
            check_manpage(prefix)
        else:
            raise SystemExit(f"unknown check {check}")
    if failures:
        raise SystemExit(f"{len(failures)} problem(s)")
    print("ok")


if __name__ == "__main__":
    main()

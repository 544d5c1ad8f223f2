#!/usr/bin/env python3
"""The browser build's font: the CJK face cut down to the characters the game's texts use.

Texts live in the resource files (every string in every JSON file) and in the game's sources (every
string literal), in Japanese and English. `make` writes the subset; `check` fails, naming them, when any
character of any text has no glyph in a font.
"""
import argparse
import json
import pathlib
import re
import subprocess
import sys

from fontTools.ttLib import TTCollection, TTFont

GAME_FOLDERS = ["frame", "state", "media", "game", "rooms", "screens", "services", "platform/core"]
# A C++ string literal, with its escapes; raw strings are not used for texts.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def texts(repo):
    """Every text the game can show, with where it comes from."""
    for path in sorted((repo / "resources").rglob("*.json")):
        for s in json_strings(json.loads(path.read_text(encoding="utf-8"))):
            yield path, s
    for folder in GAME_FOLDERS:
        for path in sorted((repo / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for line in path.read_text(encoding="utf-8").splitlines():
                if line.lstrip().startswith(("//", "#include")):
                    continue
                for m in LITERAL.finditer(line):
                    yield path, m.group(1)


def characters(repo):
    chars = {chr(c) for c in range(0x20, 0x7F)}  # every printable ASCII character: numbers, names
    for _, s in texts(repo):
        chars.update(c for c in s if c >= " ")
    return chars


def make(args):
    repo = pathlib.Path(args.repo)
    chars = characters(repo) - set(args.omit or "")
    unicodes = ",".join("U+%04X" % ord(c) for c in sorted(chars))
    subprocess.run(
        ["pyftsubset", args.font, "--font-number=0", "--unicodes=" + unicodes, "--output-file=" + args.out,
         "--layout-features=*", "--no-hinting", "--desubroutinize", "--drop-tables+=GSUB,GPOS,VORG,vmtx,vhea"],
        check=True)
    print("font subset: %d characters, %d bytes" % (len(chars), pathlib.Path(args.out).stat().st_size))


def check(args):
    repo = pathlib.Path(args.repo)
    font = TTFont(args.font, fontNumber=0)
    cmap = font.getBestCmap()
    missing = {}
    for path, s in texts(repo):
        for c in s:
            if c >= " " and ord(c) not in cmap:
                missing.setdefault(c, str(path.relative_to(repo)))
    for c, where in sorted(missing.items()):
        print("missing from the font: %r (U+%04X), used in %s" % (c, ord(c), where))
    if missing:
        return 1
    print("font subset: every character of every text is in it")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    sub = parser.add_subparsers(dest="command", required=True)
    m = sub.add_parser("make")
    m.add_argument("--repo", required=True)
    m.add_argument("--font", required=True)
    m.add_argument("--out", required=True)
    m.add_argument("--omit", help="characters to leave out (to test the check)")
    sub.add_parser("chars").add_argument("--repo", required=True)
    c = sub.add_parser("check")
    c.add_argument("--repo", required=True)
    c.add_argument("--font", required=True)
    args = parser.parse_args()
    if args.command == "chars":
        print("".join(sorted(characters(pathlib.Path(args.repo)))))
        return 0
    if args.command == "make":
        make(args)
        return 0
    return check(args)


if __name__ == "__main__":
    sys.exit(main())

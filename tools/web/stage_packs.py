#!/usr/bin/env python3
"""Lays out the two packs the page downloads, and reports their sizes.

The title pack holds what the title screen needs: every scene, template, animation and setting, the
font subset, the effects and voices, the title's music and the 2x pages of the title's sheets (with the
index of every sheet). The pages pack holds the other sheets' pages and the other music, and ends with
baked/pages.ready. Only the 2x pages ship: a phone's screen is always scaled up, and a smaller screen
falls back to them.
"""
import argparse
import gzip
import pathlib
import shutil

TITLE_SHEETS = ("Title_Texture", "Common_Texture")
# The overseas sheets the title itself shows (the review prompt); the story's and the other screens'
# English pages come with the rest.
TITLE_OVERSEAS = ("GameUI_Texture_OverSeas",)
TITLE_MUSIC = ("Title.ogg",)


def copy(src, dst):
    dst.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(src, dst)


def stage(resources, baked, out):
    for path in sorted(resources.rglob("*")):
        rel = path.relative_to(resources)
        if not path.is_file() or rel.parts[0] == "Images" or path.suffix == ".md":
            continue
        in_title = not (rel.parts[:2] == ("Sounds", "BGM") and path.name not in TITLE_MUSIC)
        copy(path, out / ("title" if in_title else "pages") / "resources" / rel)
    images = baked / "Images"
    for path in sorted(images.rglob("*@2x*")):
        rel = path.relative_to(baked)
        in_title = (path.suffix == ".json" or rel.parts[1] in TITLE_SHEETS
                    or (rel.parts[1] == "Overseas" and rel.parts[2] in TITLE_OVERSEAS))
        copy(path, out / ("title" if in_title else "pages") / "baked" / rel)
    (out / "pages" / "baked" / "pages.ready").write_text("the pages pack has arrived\n")


def gz(path):
    return len(gzip.compress(path.read_bytes(), 9))


def sizes(out):
    first = ["index.html", "sixrooms.js", "sixrooms.wasm", "title.js", "title.data"]
    later = ["pages.js", "pages.data"]
    total_first = total = 0
    print("%-14s %12s %12s" % ("file", "bytes", "gzipped"))
    for name in first + later:
        path = out / name
        g = gz(path)
        print("%-14s %12d %12d" % (name, path.stat().st_size, g))
        total += g
        if name in first:
            total_first += g
    print("before the title: %.2f MB gzipped; in all: %.2f MB gzipped" % (total_first / 1e6, total / 1e6))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--resources")
    parser.add_argument("--baked")
    parser.add_argument("--stage")
    parser.add_argument("--sizes", help="the build folder whose download sizes to report")
    args = parser.parse_args()
    if args.sizes:
        sizes(pathlib.Path(args.sizes))
    else:
        stage(pathlib.Path(args.resources), pathlib.Path(args.baked), pathlib.Path(args.stage))


if __name__ == "__main__":
    main()

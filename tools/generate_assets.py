#!/usr/bin/env python3
"""Makes the engine's standard font files and the game's pictures.

  generate_assets.py --resource DIR --pics DIR [--list]

DIR of --resource receives font/bmp/vera{128,256,512,1024}.gif and
font/ttf/bitstream/Vera*.ttf (copied from Debian's Bitstream Vera package);
DIR of --pics receives every picture and animation file the game reads from
"./pics/". Everything is drawn here, from code or installed TrueType fonts.
"""
import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import fonts, pictures  # noqa: E402

VERA_DIR = "/usr/share/fonts/truetype/ttf-bitstream-vera"
VERA_TTF = ("Vera.ttf", "VeraBd.ttf", "VeraIt.ttf", "VeraBI.ttf")


def resource_files(root):
    bmp = os.path.join(root, "font", "bmp")
    ttf = os.path.join(root, "font", "ttf", "bitstream")
    return [os.path.join(bmp, n) for n in fonts.VERA_NAMES] + [os.path.join(ttf, n) for n in VERA_TTF]


def write_resource(root):
    bmp = os.path.join(root, "font", "bmp")
    ttf = os.path.join(root, "font", "ttf", "bitstream")
    os.makedirs(bmp, exist_ok=True)
    os.makedirs(ttf, exist_ok=True)
    fonts.write_vera_fonts(bmp)
    for name in VERA_TTF:
        shutil.copyfile(os.path.join(VERA_DIR, name), os.path.join(ttf, name))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resource", help="engine resource directory")
    parser.add_argument("--pics", help="the game's pics directory")
    parser.add_argument("--list", action="store_true",
                        help="print the files that would be written, write nothing")
    args = parser.parse_args(argv)
    if not args.resource and not args.pics:
        parser.error("nothing to do: give --resource and/or --pics")
    if args.list:
        files = resource_files(args.resource) if args.resource else []
        if args.pics:
            files += [os.path.join(args.pics, n) for n in pictures.file_names()]
        print(";".join(files))
        return 0
    if args.resource:
        write_resource(args.resource)
    if args.pics:
        pictures.write_pics(args.pics)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

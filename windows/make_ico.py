#!/usr/bin/env python3
"""Packs the application icon, drawn by app/icons/make_icon.py at 16, 24, 32, 48 and 256 pixels,
into one Windows icon file (PNG images in an ICO directory, which Windows reads from Vista on):
    python3 windows/make_ico.py windows/ostrelconv.ico
"""
import os
import struct
import subprocess
import sys
import tempfile

SIZES = [16, 24, 32, 48, 256]
DRAW = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "icons", "make_icon.py")


def drawn(size, folder):
    path = os.path.join(folder, f"{size}.png")
    subprocess.run([sys.executable, DRAW, path, str(size)], check=True)
    with open(path, "rb") as png:
        return png.read()


def main(target):
    with tempfile.TemporaryDirectory() as folder:
        images = [drawn(size, folder) for size in SIZES]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(SIZES, images):
        side = size % 256  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(target, "wb") as ico:
        ico.write(directory + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])

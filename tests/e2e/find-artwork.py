#!/usr/bin/env python3
"""Where a picture with alpha shows pixel for pixel in a screenshot, laid over the screenshot's
commonest colour (the ground of the window it sits on): prints "X Y" of its top left corner, or
"none". A channel may differ by 3 levels (rounding in the toolkit's compositing).

usage: find-artwork.py SCREENSHOT PICTURE"""
import re
import subprocess
import sys
from collections import Counter

TOLERANCE = 3


def pixels(path, *options):
    """The picture's pixels through ImageMagick, as {(x, y): (r, g, b)} and its size."""
    text = subprocess.run(["convert", path, *options, "-depth", "8", "-alpha", "off", "txt:-"],
                          check=True, capture_output=True, text=True).stdout
    found = {}
    for line in text.splitlines():
        m = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
        if m:
            x, y, r, g, b = map(int, m.groups())
            found[x, y] = (r, g, b)
    width = max(x for x, _ in found) + 1
    height = max(y for _, y in found) + 1
    return found, width, height


def main():
    screen, width, height = pixels(sys.argv[1])
    ground = Counter(screen.values()).most_common(1)[0][0]
    picture, pw, ph = pixels(sys.argv[2], "-background", "rgb(%d,%d,%d)" % ground, "-flatten")
    # The picture's most telling pixel: the one whose colour is rarest on the screen.
    counts = Counter(screen.values())
    anchor = min((p for p, c in picture.items() if c != ground), key=lambda p: counts.get(picture[p], 0))
    near = lambda a, b: all(abs(i - j) <= TOLERANCE for i, j in zip(a, b))
    for (sx, sy), colour in screen.items():
        if not near(colour, picture[anchor]):
            continue
        left, top = sx - anchor[0], sy - anchor[1]
        if left < 0 or top < 0 or left + pw > width or top + ph > height:
            continue
        if all(near(screen[left + x, top + y], c) for (x, y), c in picture.items()):
            print(left, top)
            return
    print("none")


main()

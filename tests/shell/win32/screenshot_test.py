#!/usr/bin/env python3
"""Brannock.exe as the X server shows it at a screen density, region by
region: the client area's size, the light grey of the window and of both
boxes, the boxes' edges where the layout puts them, and the rule of the
start-up lines on one row, as wide as 64 characters of its font.

    screenshot_test.py WINE BRANNOCK.EXE DPI FOLDER

The picture is kept as FOLDER/brannock-DPI.png. Brannock runs alone in a
folder of its own. Needs DISPLAY and a WINEPREFIX set to DPI dots per inch.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

BACKGROUND = (0xE0, 0xE0, 0xE0)

# At each density: the client area, the log's bottom edge, the result box's
# top and bottom edges (the layout at 96 dpi, scaled).
LAYOUTS = {
    96: {"client": (672, 268), "log_bottom": 81, "results": (80, 265)},
    144: {"client": (1008, 402), "log_bottom": 122, "results": (120, 398)},
    192: {"client": (1344, 536), "log_bottom": 162, "results": (160, 530)},
}


def fail(message):
    print("screenshot_test.py: " + message, file=sys.stderr)
    sys.exit(1)


def window_geometry():
    """X, Y, WIDTH, HEIGHT of the visible window " Tarnwick", which holds
    the frame that Wine draws itself without a window manager."""
    found = subprocess.run(
        ["timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^ Tarnwick$"],
        capture_output=True, text=True).stdout.split()
    if not found:
        fail("no window")
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]],
                           capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in shell.split())
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


class Picture:
    """The whole screen, from ImageMagick's import as a binary PPM."""

    def __init__(self, png):
        subprocess.run(["import", "-window", "root", png], check=True)
        ppm = subprocess.run(["convert", png, "ppm:-"], capture_output=True, check=True).stdout
        fields = ppm.split(maxsplit=4)  # P6, width, height, maximum, pixels
        self.width = int(fields[1])
        self.pixels = fields[4]

    def at(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at:at + 3])


def main():
    wine, program, dpi, keep = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    layout = LAYOUTS[dpi]
    width, height = layout["client"]
    results_top, results_bottom = layout["results"]
    os.makedirs(keep, exist_ok=True)
    png = os.path.join(keep, "brannock-%d.png" % dpi)

    folder = tempfile.mkdtemp()
    shutil.copy(program, folder)
    brannock = subprocess.Popen([wine, os.path.join(folder, os.path.basename(program))],
                                cwd=folder)
    try:
        x, y, x_width, x_height = window_geometry()
        # The border is as wide on the left, right and bottom; caption and
        # menu bar are above the client area.
        border = (x_width - width) // 2
        if not 0 <= border <= 16 or x_width != width + 2 * border or x_height <= height:
            fail("window of %d x %d, for a client area of %d x %d" % (x_width, x_height, width,
                                                                       height))
        left = x + border
        client_top = y + x_height - border - height

        def scaled(pixels):
            return pixels * dpi // 96

        def dark_columns(picture, rows, first=0):
            """The columns of the log from `first` on in which the text of
            `rows` is dark."""
            return [x for x in range(first, width) for y in rows
                    if max(picture.at(left + x, client_top + y)) < 0x60]

        # The log is drawn once the rule shows; the rule is the second row.
        rule_rows = range(scaled(15), scaled(28))
        for _ in range(100):
            picture = Picture(png)
            if dark_columns(picture, rule_rows):
                break
            time.sleep(0.1)
        else:
            fail("no text in the log")

        def region(name, x_range, y_range, background):
            off = [(x, y) for x in x_range for y in y_range
                   if (picture.at(left + x, client_top + y) == BACKGROUND) != background]
            if off:
                x, y = off[0]
                fail("%s at %d dpi: %d pixels %s, the first at %d, %d (%s)" % (
                    name, dpi, len(off), "not E0E0E0" if background else "E0E0E0", x, y,
                    picture.at(left + x, client_top + y)))

        inner_right = width * 4 // 5  # clear of the scroll bars
        region("below the result box", range(width), range(results_bottom, height), True)
        region("the result box's lower edge", range(width // 4, inner_right),
               [results_bottom - 1], False)
        region("the result box's upper edge", range(width // 4, inner_right), [results_top],
               False)
        region("the empty result box", range(scaled(8), inner_right),
               range(results_top + scaled(8), results_bottom - scaled(8)), True)
        region("the log right of its text", range(scaled(500), inner_right),
               range(scaled(4), layout["log_bottom"] - scaled(4)), True)
        # 64 "=" of Courier New 9 pt reach 64 times 0.6 of 12 pixels at
        # 96 dpi: about 460.
        rule = dark_columns(picture, rule_rows)
        if not scaled(420) <= max(rule) <= scaled(490):
            fail("the rule ends at %d at %d dpi" % (max(rule), dpi))
        # Clear of the caret, at the start of the fourth row.
        below_rule = range(scaled(30), layout["log_bottom"] - scaled(4))
        if dark_columns(picture, below_rule, scaled(8)):
            fail("text below the rule at %d dpi: a line wrapped" % dpi)
        print("Brannock at %d dpi: client area %d x %d, as laid out" % (dpi, width, height))
    finally:
        brannock.kill()
        brannock.wait()
        shutil.rmtree(folder, ignore_errors=True)


main()

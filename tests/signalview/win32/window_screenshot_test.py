#!/usr/bin/env python3
"""SignalView.exe's window as the X server shows it at a screen density,
region by region, on a noisy recording: the client area's size, the
verdict's hint on its ground with its Show button, the places of the
overview, the detail lanes and the eye between the window's gaps, and the
frame list with its first frame chosen and a row for each frame.

    window_screenshot_test.py WINE SIGNALVIEW.EXE TONEGEN DPI FOLDER

TONEGEN is the Linux tonegen, which makes the recording. The picture is
kept as FOLDER/signalview-DPI.png. Needs DISPLAY and a WINEPREFIX set to
DPI dots per inch.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HINT_GROUND = (0xFF, 0xF1, 0xE0)
WHITE = (0xFF, 0xFF, 0xFF)
SELECTED = (48, 150, 250)  # Wine's highlight
FRAMES = 8  # what the Linux SignalView finds in the recording


def fail(message):
    print("window_screenshot_test.py: " + message, file=sys.stderr)
    sys.exit(1)


def window_geometry(title):
    """X, Y, WIDTH, HEIGHT of the visible window `title`, which holds the
    frame that Wine draws itself without a window manager."""
    found = subprocess.run(
        ["timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name",
         "^" + title + "$"], capture_output=True, text=True).stdout.split()
    if not found:
        fail("no window " + title)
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


def dark(colour):
    return max(colour) < 0x60


def main():
    wine, program, tonegen, dpi, keep = sys.argv[1:6]
    dpi = int(dpi)

    def scaled(pixels):
        return pixels * dpi // 96

    width, height = scaled(1200), scaled(840)
    os.makedirs(keep, exist_ok=True)
    png = os.path.join(keep, "signalview-%d.png" % dpi)
    folder = tempfile.mkdtemp()
    subprocess.run([tonegen, "--bytes", "7E AA 92 01 23 45 67 89 AB 7E", "--repeat", "12",
                    "--gap-bits", "16", "--snr", "10", "--seed", "1", "-o",
                    os.path.join(folder, "noise.raw")], check=True)
    shutil.copy(program, folder)
    signalview = subprocess.Popen([wine, os.path.join(folder, os.path.basename(program)), "--raw",
                                   "noise.raw"], cwd=folder)
    try:
        # The title names the recording once it is read.
        x, y, x_width, x_height = window_geometry("SignalView - noise.raw")
        border = (x_width - width) // 2
        if not 0 <= border <= 16 or x_width != width + 2 * border or x_height <= height:
            fail("window of %d x %d, for a client area of %d x %d" % (x_width, x_height, width,
                                                                       height))
        left = x + border
        top = y + x_height - border - height

        def colour(picture, cx, cy):
            return picture.at(left + cx, top + cy)

        # Drawn once the list shows its chosen frame.
        list_rows = range(height - scaled(170), height - scaled(20))
        for _ in range(100):
            picture = Picture(png)
            chosen = [cy for cy in list_rows if colour(picture, scaled(5), cy) == SELECTED]
            if chosen:
                break
            time.sleep(0.1)
        else:
            fail("no frame chosen in the list at %d dpi" % dpi)

        # The hint on its ground, its sentence in dark letters, the Show
        # button at the right of its row.
        band_row = scaled(12)
        ground = [cx for cx in range(scaled(4), width // 2)
                  if colour(picture, cx, band_row) == HINT_GROUND]
        if len(ground) < width // 4:
            fail("the hint's ground at %d dpi: %d pixels" % (dpi, len(ground)))
        letters = [(cx, cy) for cx in range(scaled(4), width - scaled(100))
                   for cy in range(scaled(3), scaled(30)) if dark(colour(picture, cx, cy))]
        if len(letters) < 200 * dpi // 96:
            fail("the hint's sentence at %d dpi: %d dark pixels" % (dpi, len(letters)))
        show = [(cx, cy) for cx in range(width - scaled(62), width - scaled(4))
                for cy in range(scaled(3), scaled(30)) if dark(colour(picture, cx, cy))]
        if not show or any(colour(picture, cx, cy) == HINT_GROUND
                           for cx in range(width - scaled(50), width - scaled(14))
                           for cy in [scaled(14)]):
            fail("no Show button at the hint's right at %d dpi" % dpi)

        # The panes in their places: the overview under the band, the
        # detail and the eye side by side under it, each white inside.
        panes = {
            "overview": (range(scaled(2), width - scaled(2)), range(scaled(44), scaled(158))),
            "detail": (range(scaled(2), width - scaled(266)), range(scaled(168), scaled(660))),
            "eye": (range(width - scaled(258), width - scaled(2)), range(scaled(168), scaled(660))),
        }
        for name, (xs, ys) in panes.items():
            off = [(cx, cy) for cx in xs[::5] for cy in ys[::5]
                   if colour(picture, cx, cy) != WHITE]
            if off:
                cx, cy = off[0]
                fail("%s at %d dpi: %d pixels not white, the first at %d, %d (%s)" % (
                    name, dpi, len(off), cx, cy, colour(picture, cx, cy)))

        # A row for each frame: the chosen one highlighted, the others in
        # dark letters below it.
        first = chosen[0]
        row_height = len(chosen)
        rows = 0
        for row in range(1, FRAMES):
            ys = range(first + row * row_height, first + (row + 1) * row_height)
            if any(dark(colour(picture, cx, cy)) for cx in range(scaled(4), scaled(60))
                   for cy in ys):
                rows += 1
        if rows != FRAMES - 1:
            fail("%d frames under the chosen one at %d dpi, not %d" % (rows, dpi, FRAMES - 1))
    finally:
        signalview.kill()
        signalview.wait()
        subprocess.run(["wineserver", "-k"])
        shutil.rmtree(folder, ignore_errors=True)


main()

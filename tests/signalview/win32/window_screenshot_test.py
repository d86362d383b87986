#!/usr/bin/env python3
"""SignalView.exe's window as the X server shows it at a screen density,
region by region, on a noisy recording: the client area's size, the
verdict's hint on its ground with its Show button, the overview's
envelope, the detail lanes each in its colour and in their order, the eye
diagram, and the frame list with its first frame chosen and a row for each
frame; and --report's picture, whose text is as large as at 96 dpi.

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
GAP = (245, 245, 245)  # Wine's button face, between the panes
SAMPLES = (0x1F, 0x4E, 0xA0)
# The lanes that draw in a colour of their own, from the top.
LANES = [("samples", SAMPLES), ("zero crossings", (0x80, 0x30, 0xA0)),
         ("stretched", (0x10, 0x80, 0x80)), ("gate", (0x30, 0x60, 0x30)),
         ("filter level", (0x00, 0x70, 0x30)), ("slicer", (0xD0, 0x70, 0x00))]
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

        # The panes between the window's gaps, top to bottom: on the left the
        # band, the overview, the detail view, the frame list; on the right
        # the band, the overview, the eye (the figures are grey as the gaps).
        def panes(cx):
            runs, start = [], None
            for cy in range(height):
                inside = colour(picture, cx, cy) != GAP
                if inside and start is None:
                    start = cy
                if not inside and start is not None:
                    if cy - start >= scaled(10):
                        runs.append(range(start, cy))
                    start = None
            return runs

        left_panes = panes(width // 4)
        right_panes = panes(width - scaled(130))
        if len(left_panes) < 4 or len(right_panes) < 3:
            fail("panes at %d dpi: %s and %s" % (dpi, left_panes, right_panes))
        overview, detail, eye = left_panes[1], left_panes[2], right_panes[2]

        def pixels_of(wanted, xs, ys):
            return [(cx, cy) for cx in xs for cy in ys if colour(picture, cx, cy) == wanted]

        # The overview: the whole recording's envelope in the samples' blue.
        if len(pixels_of(SAMPLES, range(scaled(120), width, 3), overview[::2])) < 100:
            fail("no envelope in the overview at %d dpi" % dpi)
        # The lanes, each in its colour, in their order down the detail view.
        plot = range(scaled(120), width - scaled(270), 2)
        tops = []
        for name, lane_colour in LANES:
            found = pixels_of(lane_colour, plot, detail)
            if len(found) < 50:
                fail("the %s lane at %d dpi: %d pixels of its colour" % (name, dpi, len(found)))
            tops.append(sum(cy for _, cy in found) / len(found))
        if tops != sorted(tops):
            fail("the lanes out of order at %d dpi: %s" % (dpi, tops))
        # The eye's density picture fills the middle of its pane.
        xs = range(width - scaled(200), width - scaled(30), 2)
        ys = range(eye.start + len(eye) * 2 // 5, eye.start + len(eye) * 3 // 4, 2)
        drawn = len([1 for cx in xs for cy in ys if colour(picture, cx, cy) != WHITE])
        if drawn < len(xs) * len(ys) // 2:
            fail("the eye at %d dpi: %d of %d pixels drawn" % (dpi, drawn, len(xs) * len(ys)))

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

        # --report draws its picture of fixed pixels at 96 dots per inch
        # whatever the screen's: the title's bold letters of 10 points are
        # no taller than at 96.
        report = os.path.join(folder, "report.png")
        subprocess.run([wine, os.path.join(folder, os.path.basename(program)), "--raw", "--report",
                        report, "noise.raw"], cwd=folder, check=True)
        ppm = subprocess.run(["convert", report, "ppm:-"], capture_output=True, check=True).stdout
        fields = ppm.split(maxsplit=4)
        report_width, pixels = int(fields[1]), fields[4]
        inked = [ry for ry in range(24) if any(
            max(pixels[3 * (ry * report_width + rx):3 * (ry * report_width + rx) + 3]) < 0x60
            for rx in range(200))]
        if not inked or len(inked) > 12:
            fail("the report's title at %d dpi: letters on rows %s" % (dpi, inked))
    finally:
        signalview.kill()
        signalview.wait()
        subprocess.run(["wineserver", "-k"])
        shutil.rmtree(folder, ignore_errors=True)


main()

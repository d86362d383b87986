#!/usr/bin/env python3
"""SignalView.exe's live window, read from inside Wine by listen_probe.exe:
`SignalView.exe --listen -` fed a recording on its standard input shows
each of its frames in the list, END and confident, and Stop opens the
finished recording in the normal window with the same frames.

    listen_window_test.py WINE SIGNALVIEW.EXE PROBE.EXE SOX_REPLAY.EXE
                          TONEGEN SIGNALVIEW SOX_RECORDER SOX

TONEGEN and SIGNALVIEW are the Linux programs: the one makes the
recording, the other, with SOX_RECORDER as its sox, leaves the replies
with which SOX_REPLAY.EXE stands in for SoX when the normal window reads
the finished recording. Needs DISPLAY and a WINEPREFIX.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

FRAME = "7E AA 92 01 23 45 67 89 AB 7E"
FRAMES = 8


def fail(message):
    print("listen_window_test.py: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    wine, program, probe, replay, tonegen, linux, recorder, sox = sys.argv[1:9]
    folder = tempfile.mkdtemp()
    signalview = None
    try:
        for name, source in [("SignalView.exe", program), ("listen_probe.exe", probe),
                             ("sox.exe", replay)]:
            shutil.copy(source, os.path.join(folder, name))
        replies = os.path.join(folder, "sox-replies")
        os.makedirs(replies)
        tools = os.path.join(folder, "tools")
        os.makedirs(tools)
        os.symlink(recorder, os.path.join(tools, "sox"))
        subprocess.run([tonegen, "--bytes", FRAME, "--repeat", str(FRAMES), "--gap-bits", "200",
                        "--snr", "25", "--seed", "3", "-o", os.path.join(folder, "live.raw")],
                       check=True)
        with open(os.path.join(folder, "live.raw"), "rb") as samples:
            signalview = subprocess.Popen([wine, "SignalView.exe", "--listen", "-"], cwd=folder,
                                          stdin=samples)
        subprocess.run([wine, "listen_probe.exe", "live", str(FRAMES), FRAME.replace(" ", "")],
                       cwd=folder, check=True, timeout=120)
        recordings = glob.glob(os.path.join(folder, "listen-*.wav"))
        if len(recordings) != 1:
            fail("recordings made: %s" % recordings)
        # The normal window reads the recording through SoX, as the Linux
        # SignalView does with the same arguments.
        environment = dict(os.environ, SOX_REAL=sox, SOX_REPLIES=replies,
                           PATH=tools + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
        subprocess.run([linux, "--json", "./" + os.path.basename(recordings[0])], cwd=folder,
                       env=environment, check=True, stdout=subprocess.DEVNULL)
        subprocess.run([wine, "listen_probe.exe", "stop", str(FRAMES)], cwd=folder, check=True,
                       timeout=120)
        if signalview.wait(timeout=60) != 0:
            fail("SignalView.exe ended with %d" % signalview.returncode)
    except subprocess.CalledProcessError as error:
        fail(str(error))
    except subprocess.TimeoutExpired as error:
        fail(str(error))
    finally:
        if signalview is not None and signalview.poll() is None:
            signalview.kill()
            signalview.wait()
        subprocess.run(["wineserver", "-k"])
        shutil.rmtree(folder, ignore_errors=True)


main()

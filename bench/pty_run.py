#!/usr/bin/python3
"""Runs a command with its standard output on a pseudo-terminal, as in a
terminal window, reads everything it shows and prints the wall-clock
seconds from start to end. Standard input is /dev/null, so the program's
wait for Enter ends at once.

Usage: pty_run.py COMMAND [ARGUMENT ...]"""
import os
import subprocess
import sys
import time

near, far = os.openpty()
start = time.perf_counter()
child = subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=far)
os.close(far)
while True:
    try:
        if not os.read(near, 65536):
            break
    except OSError:  # the far side is closed once the program has ended
        break
child.wait()
end = time.perf_counter()
os.close(near)
print(f"{end - start:.6f}")
sys.exit(child.returncode)

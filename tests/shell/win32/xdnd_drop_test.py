#!/usr/bin/python3
"""Files dropped on Brannock.exe from outside Wine, as an X file manager drops
them (the XDND protocol, offering text/uri-list), are taken by either box
and start a run:

    xdnd_drop_test.py WINE BRANNOCK.EXE

Brannock runs alone in a folder of its own, so that no program of the chain
is found and a run ends at once; that a run started shows in the working
folder, where every run first removes what an earlier one left. Needs
DISPLAY (an X server without a window manager) and WINEPREFIX.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

CLIENT_HEIGHT = 268  # below the menu bar, which is the top of the X window
LOG_BOX_Y = 40
RESULT_BOX_Y = 170
TIMEOUT = 30


def find_window(connection, name):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for child in connection.screen().root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if attributes.map_state == X.IsViewable and child.get_wm_name() == name:
                    return child
            except Exception:  # a window that went away meanwhile
                pass
        time.sleep(0.1)
    raise SystemExit("no window named %r" % name)


class DragSource:
    def __init__(self, connection, uris):
        self.connection = connection
        self.window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.uris = uris
        self.atom = lambda name: connection.intern_atom(name)

    def send(self, target, name, data):
        message = event.ClientMessage(
            window=target, client_type=self.atom(name), data=(32, data + [0] * (5 - len(data))))
        target.send_event(message, event_mask=0)
        self.connection.flush()

    def serve(self, request):
        """Answers a request for the dragged data."""
        property_name = request.property or request.target
        if request.target == self.atom("text/uri-list"):
            request.requestor.change_property(property_name, request.target, 8, self.uris.encode())
        else:
            property_name = X.NONE
        notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                       selection=request.selection, target=request.target,
                                       property=property_name)
        request.requestor.send_event(notify)
        self.connection.flush()

    def await_message(self, name):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            while self.connection.pending_events():
                received = self.connection.next_event()
                if received.type == X.SelectionRequest:
                    self.serve(received)
                elif received.type == X.ClientMessage and received.client_type == self.atom(name):
                    return received
            time.sleep(0.01)
        raise SystemExit("no %s from the drop target" % name)

    def drop(self, target, x, y):
        self.window.set_selection_owner(self.atom("XdndSelection"), X.CurrentTime)
        source = self.window.id
        self.send(target, "XdndEnter", [source, 5 << 24, self.atom("text/uri-list")])
        self.send(target, "XdndPosition",
                  [source, 0, x << 16 | y, X.CurrentTime, self.atom("XdndActionCopy")])
        status = self.await_message("XdndStatus")
        if not status.data[1][1] & 1:
            raise SystemExit("the drop target refused the drop at %d, %d" % (x, y))
        self.send(target, "XdndDrop", [source, 0, X.CurrentTime])
        self.await_message("XdndFinished")


def wait_until_gone(path):
    deadline = time.monotonic() + TIMEOUT
    while os.path.exists(path):
        if time.monotonic() > deadline:
            raise SystemExit("no run started: %s is still there" % path)
        time.sleep(0.05)


def main():
    wine, brannock = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp()
    program = os.path.join(folder, "program")
    work = os.path.join(folder, "work")
    os.mkdir(program)
    os.mkdir(work)
    shutil.copy(brannock, program)
    window = subprocess.Popen([wine, os.path.join(program, "Brannock.exe")], cwd=work)
    try:
        connection = display.Display()
        target = find_window(connection, " Tarnwick")
        geometry = target.get_geometry()
        origin = target.translate_coords(connection.screen().root, 0, 0)
        client_top = -origin.y + geometry.height - CLIENT_HEIGHT
        left = -origin.x
        for box, y in (("log", LOG_BOX_Y), ("result", RESULT_BOX_Y)):
            leftover = os.path.join(work, "beacon.txt")
            open(leftover, "w").close()
            recording = os.path.join(work, "dropped on the %s box.Wav" % box)
            open(recording, "wb").close()
            uri = "file://" + urllib.parse.quote(recording)
            DragSource(connection, uri + "\r\n").drop(target, left + 300, client_top + y)
            wait_until_gone(leftover)
            print("drop on the %s box started a run" % box)
    finally:
        window.kill()
        window.wait()
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/core/window_port.h"

// What the window's handlers and the decoding run share: the window, the
// window-level state, and the folders in which programs are looked for.
struct Form1Context {
  Form1Context(WindowPort& port, std::vector<std::string> folders)
      : window(port), programFolders(std::move(folders)) {}

  WindowPort& window;
  std::vector<std::string> programFolders;  // UTF-8, as the process layer takes them

  std::u16string selectedFile;  // SelectedFile: the recording chosen last
  std::u16string beaconLine;    // BeaconLine: the line of beacon.txt read last
  bool runInProgress = false;
  bool windowClosed = false;  // from then on nothing touches the window
};

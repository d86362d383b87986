#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/process.h"

class WindowPort;

// How a started program's window is shown: normal size, with the focus.
constexpr std::int32_t kNormalFocus = 1;

// Starts the command line `pathName` (its program looked for in
// `searchFolders`, its console used as `console` says) and waits for the
// program to end, handling the window's events meanwhile when `events` is
// true. Returns the program's exit code (0 when it cannot be read), or
// nothing when the program cannot be started. Once `windowClosed` turns
// true the wait ends at once and the program is left to run on its own.
// `failure` gets why a program that ended failed (process::Failure), ""
// when it ended well.
std::optional<std::int32_t> ShellX(const std::u16string& pathName, std::int32_t windowStyle,
                                   process::ConsoleUse console, bool events, WindowPort& window,
                                   const std::vector<std::string>& searchFolders,
                                   const bool& windowClosed, std::string* failure);

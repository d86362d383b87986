#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// How a started program's window is shown: normal size, with the focus.
constexpr std::int32_t kNormalFocus = 1;

// Starts the command line `pathName` (its program looked for in
// `searchFolders`) and waits for the program to end, handling window events
// meanwhile when `events` is true. Returns the program's exit code (0 when it
// cannot be read), or nothing when the program cannot be started. Once
// `windowClosed` turns true the wait ends at once and the program is left to
// run on its own.
std::optional<std::int32_t> ShellX(const QString& pathName, std::int32_t windowStyle, bool events,
                                   const QStringList& searchFolders, const bool& windowClosed);

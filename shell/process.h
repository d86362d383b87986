#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

// Child programs, as the operating system starts and watches them. Each
// system has its own implementation file.
namespace process {

// A started program, as the system identifies it.
struct Child {
  std::intptr_t id;
};

// Starts the program of a command line: the first word names the program,
// the whole line is split by the rules of SplitCommandLine. The program is
// looked for in `searchFolders`, in their order, and nowhere else (a name
// with a folder in it is taken as it stands). The child shares this
// program's current folder, standard input, output and error.
// `windowStyle` tells a windowed system how to show the child's window.
// Empty when no program could be started.
std::optional<Child> Start(const QString& commandLine, std::int32_t windowStyle,
                           const QStringList& searchFolders);

// True once the child has ended; its exit code is then in `exitCode`, which
// stays as it was when the code cannot be read.
bool HasEnded(const Child& child, std::int32_t* exitCode);

// Lets go of the child without stopping it.
void Release(const Child& child);

}  // namespace process

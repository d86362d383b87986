#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Child programs, as the operating system starts and watches them. Each
// system has its own implementation file. All text is UTF-8.
namespace process {

// A started program: the process id that the start yields and, where the
// system watches processes through handles, the one opened for it (0 when
// it could not be opened; 0 where the id serves). On POSIX systems a
// program in a console window of its own is not this program's child: it
// is known by a handle of the process layer's, its id 0.
struct Child {
  std::intptr_t id;
  std::intptr_t handle;
};

// What a console program does with its console: writes its messages there
// only, or also reads what the user types there (the demodulator waits for
// Enter), so that the user must be able to see it and type into it.
enum class ConsoleUse { kMessages, kDialogue };

// Starts the program of a command line: the first word names the program,
// the whole line is split by the rules of SplitCommandLine. The program is
// looked for in `searchFolders`, in their order, and nowhere else, not in
// the current folder either (a name with a folder in it is taken as it
// stands). The child shares this program's current folder.
// `windowStyle` tells a windowed system how to show the child's window.
// Windows gives every console program a console window of its own; on
// POSIX systems only a shown program in dialogue gets one, the others share
// this program's standard streams. Empty when no program could be started.
std::optional<Child> Start(const std::string& commandLine, std::int32_t windowStyle,
                           ConsoleUse console, const std::vector<std::string>& searchFolders);

// True once the child has ended; its exit code is then in `exitCode`, which
// stays as it was when the code cannot be read.
bool HasEnded(const Child& child, std::int32_t* exitCode);

// Why a child that has ended (HasEnded said so, with `exitCode`) failed,
// for the log: the signal that ended it ("File size limit exceeded"); for
// an exit code other than 0 what it said last on its standard error, from
// its last ": " on ("No space left on device"), or else "exit code N";
// "" when it ended well. A program in a console window of its own is known
// by its exit code alone; one meant for a console window whose terminal
// did not start it in time, which then ran without one, says so first.
// Called before Release.
std::string Failure(const Child& child, std::int32_t exitCode);

// Lets go of the child without stopping it.
void Release(const Child& child);

}  // namespace process

#pragma once

#include <cstdint>

// What the demodulator needs of the operating system. Everything that
// differs between systems lives behind these declarations; each system has
// its own implementation file (platform_posix.cpp, platform_win32.cpp) and
// its own entry point (main.cpp, main_win32.cpp).
namespace platform {

#if defined(_WIN32)
using NameChar = wchar_t;  // file names are UTF-16
#else
using NameChar = char;  // file names are bytes, printed as given
#endif

using FileHandle = std::intptr_t;
constexpr FileHandle kNoFile = -1;

// Makes sure that standard input, output and error are open before any file
// is: where the system gives a new file the lowest free number, a source or
// target opened while one of them is closed would take its place and get
// the console's text. Called first.
void OpenStandardStreams();

// Opens an existing file for reading, shared with nobody.
FileHandle OpenSource(const NameChar* name);

// Creates a file for writing, or cuts an existing one to length 0, shared
// with nobody; a file held by another process is left unchanged.
FileHandle CreateTarget(const NameChar* name);

// Reads up to `size` bytes; false on failure.
bool Read(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* bytesRead);

// Writes one byte in one call; false on failure.
bool WriteByte(FileHandle file, std::uint8_t byte);

void Close(FileHandle file);

// The system's code for the last failed call.
int LastError();

// How console output of a run over `source` goes out from here on (call it
// before the run's first output): in large pieces when reads of the source
// never wait, as a file on disk does, so that the text costs few system
// calls; otherwise each text at once, so that a person watching a live
// source sees every block as it arrives. Pieces go out when full, before
// every wait for a character and at exit.
void PaceConsole(FileHandle source);

// Formatted console output to standard output, printf conventions; "%s"
// takes a NameChar string.
void Print(const char* format, ...);

// Console output of a ready ASCII text, as Print would write it.
void Write(const char* text);

// Waits for one character from standard input; returns at once at its end.
void ReadCharacter();

}  // namespace platform

#pragma once

#include <string>

// Makes sure that standard input, output and error are open, on /dev/null
// where one is closed. The system gives a new file the lowest free number,
// so a file opened while one of them is closed would take its place: text
// meant for the console would go into it, and every program started would
// get it as its own standard stream. Called first thing in main. One
// implementation file per system.
void OpenStandardStreams();

// Text for standard output, for a program whose output is its result: the
// reason of a write that fails is kept for CloseStandardOutput to tell.
void WriteStandardOutput(const std::string& text);

// Flushes and closes standard output at the end of a program: text that
// never reached its file (a full disk) must not pass for a result. False,
// after "PROGRAM: cannot write the standard output: REASON" on standard
// error, when any of it was lost.
bool CloseStandardOutput(const char* program);

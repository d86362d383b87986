#pragma once

#include "demodulator/program/platform.h"

// The whole program: checks the command line (source and target), opens the
// files, runs every block of the source through the stages, and ends by
// waiting for one character. Returns the exit code, 0 or -1.
int RunDemodulator(int argc, const platform::NameChar* const* argv);

// The usage text, then the wait for one character.
void PrintUsage();

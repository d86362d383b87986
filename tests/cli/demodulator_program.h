#pragma once

#include <string>

#include "run_program.h"

// The console texts of the demodulator, as they reach standard output.
extern const std::string kUsageText;
extern const std::string kEndPrompt;

// Runs the demodulator with the given arguments (none, one or more).
//
// The program is the one built beside the tests, unless DEMODULATOR_PROGRAM
// names another; DEMODULATOR_LAUNCHER, if set, is the full path of a
// program that starts it (an emulator, for instance). With
// DEMODULATOR_TEXT_STREAM=windows the output is taken from a Windows text
// stream and given back as the program wrote it.
ProgramResult RunDemodulator(const std::vector<std::string>& arguments);

// Undoes what a Windows text stream does to output: each LF went out as
// CR LF.
std::string FromWindowsTextStream(const std::string& output);

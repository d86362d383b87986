#pragma once

#include <string>

#include "tests/support/run_program.h"

// The console texts of the demodulator, as they reach standard output.
extern const std::string kUsageText;
extern const std::string kEndPrompt;

// What a refused run writes: its message, then the usage text. The source's
// message gives the system's error code, the target's none.
std::string WrongCount();
std::string SourceRefused(const std::string& name, int code);
std::string TargetRefused(const std::string& name);

// The demodulator under test: the one built beside the tests, unless
// DEMODULATOR_PROGRAM names another.
std::string DemodulatorProgram();

// Whether that is the Windows program, whose output comes through a Windows
// text stream (DEMODULATOR_TEXT_STREAM=windows). The cases that rest on
// Linux's own error codes, devices, FIFOs, locks and name lengths skip
// themselves then; the Windows tests have their Windows counterparts.
bool TestingTheWindowsProgram();
#define SKIP_FOR_THE_WINDOWS_PROGRAM() \
  if (TestingTheWindowsProgram()) GTEST_SKIP() << "rests on what only Linux has"

// The command that runs it with the given arguments: DEMODULATOR_LAUNCHER,
// if set, is the full path of a program that starts it (an emulator, for
// instance) and comes first.
std::vector<std::string> DemodulatorCommand(const std::vector<std::string>& arguments);

// Runs that command (none, one or more arguments). With
// DEMODULATOR_TEXT_STREAM=windows the output is taken from a Windows text
// stream and given back as the program wrote it.
ProgramResult RunDemodulator(const std::vector<std::string>& arguments);

// The progress line of one block read: its number, its bytes and the bytes
// read so far.
std::string ProgressLine(int block, int bytes, long total);

// How often `part` stands in `text`.
std::size_t Occurrences(const std::string& text, const std::string& part);

// Undoes what a Windows text stream does to output: each LF went out as
// CR LF.
std::string FromWindowsTextStream(const std::string& output);

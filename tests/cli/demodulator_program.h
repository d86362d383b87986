#pragma once

#include <string>

#include "run_program.h"

// The console texts of the demodulator, as they reach standard output.
extern const std::string kUsageText;
extern const std::string kEndPrompt;

// Runs the demodulator with the given arguments (none, one or more).
ProgramResult RunDemodulator(const std::vector<std::string>& arguments);

#pragma once

#include <string>

// A command line that the program cannot take: "PROGRAM: REASON" and the
// usage on standard error. Returns the exit code for it, 2.
int RefuseArguments(const char* program, const std::string& reason, const char* usage);

#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  int exitCode;        // as the shell sees it, 0 to 255; -1 if it did not end normally
  std::string output;  // everything written to standard output
};

// Runs a program with the given arguments (argv[0] first) in `directory`,
// with standard input closed, and collects its standard output.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::string& directory = ".");

// A program's output cut into its lines, without their ends.
std::vector<std::string> Lines(const std::string& text);

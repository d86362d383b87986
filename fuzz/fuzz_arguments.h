#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A fuzz input read as a command line: the program's name, then the
// arguments, one a line; NUL bytes, which no argument can hold, are dropped.
inline std::vector<std::string> FuzzArguments(const char* program, const std::uint8_t* data,
                                              std::size_t size) {
  std::vector<std::string> arguments = {program};
  std::string argument;
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == '\n') {
      arguments.push_back(argument);
      argument.clear();
    } else if (data[k] != '\0') {
      argument += static_cast<char>(data[k]);
    }
  }
  arguments.push_back(argument);
  return arguments;
}

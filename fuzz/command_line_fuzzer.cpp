// Windows command lines, quoted and split. Any arguments, each quoted and
// joined by blanks, split into the same arguments again; and any command
// line splits without reading past its end (the library's bounds checks
// and the sanitizers catch that), into arguments that themselves survive
// quoting and splitting.
//
// Input: the arguments, each a run of bytes up to a lone backslash (a
// doubled one stands for one backslash); the whole input as one line.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/command_line.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

std::string QuotedLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += QuoteArgument(argument);
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> split =
      SplitCommandLine(std::string(reinterpret_cast<const char*>(data), size));
  Require(SplitCommandLine(QuotedLine(split)) == split, "the split arguments, quoted and split");

  FuzzedDataProvider input(data, size);
  std::vector<std::string> arguments;
  while (input.remaining_bytes() > 0) arguments.push_back(input.ConsumeRandomLengthString());
  for (const std::string& argument : arguments) {
    Require(SplitCommandLine(QuoteArgument(argument)) == std::vector<std::string>{argument},
            "one argument, quoted and split");
  }
  Require(SplitCommandLine(QuotedLine(arguments)) == arguments, "arguments, quoted and split");
  return 0;
}

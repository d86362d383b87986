#include "common/command_line.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> arguments;
  std::string argument;
  bool inArgument = false;  // an argument has begun, possibly an empty quoted one
  bool quoted = false;
  const std::size_t length = commandLine.size();
  for (std::size_t i = 0; i < length;) {
    const char c = commandLine[i];
    if (IsSeparator(c) && !quoted) {
      if (inArgument) arguments.push_back(argument);
      argument.clear();
      inArgument = false;
      ++i;
      continue;
    }
    inArgument = true;
    if (c == '\\') {
      std::size_t backslashes = 0;
      while (i < length && commandLine[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < length && commandLine[i] == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument.push_back('"');
          ++i;
        }
        // With an even count the quote is left for the next round to act on.
      } else {
        argument.append(backslashes, '\\');
      }
      continue;
    }
    if (c == '"') {
      if (quoted && i + 1 < length && commandLine[i + 1] == '"') {
        argument.push_back('"');
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
      continue;
    }
    argument.push_back(c);
    ++i;
  }
  if (inArgument) arguments.push_back(argument);
  return arguments;
}

std::string QuoteArgument(const std::string& argument) {
  const bool needsQuotes = argument.empty() || argument.find_first_of(" \t\"") != std::string::npos;
  if (!needsQuotes) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Backslashes before a quote are doubled, and one more escapes it.
      quoted.append(2 * backslashes + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  // Backslashes before the closing quote are doubled so that it still closes.
  quoted.append(2 * backslashes, '\\');
  quoted.push_back('"');
  return quoted;
}

#pragma once

#include <string>
#include <vector>

// Command lines as Windows programs take them apart. Blanks and tabs
// separate arguments; double quotes group and are dropped; inside a quoted
// stretch two double quotes give one literal double quote (and the stretch
// goes on); 2n backslashes before a double quote give n backslashes and the
// quote acts, 2n+1 give n backslashes and a literal double quote; any other
// backslash is an ordinary character, and so is an apostrophe. The program
// name, the first word, follows the same rules.
//
// The text is UTF-8. Only ASCII characters act, and no byte of a UTF-8
// sequence for another character is ASCII, so the arguments are the same as
// those of the line split in UTF-16.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The argument written so that SplitCommandLine gives it back unchanged as
// one argument, whatever it holds. Arguments without blanks, tabs or double
// quotes stay as they are.
std::string QuoteArgument(const std::string& argument);

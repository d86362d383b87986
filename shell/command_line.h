#pragma once

#include <QString>
#include <QStringList>

// Command lines as Windows programs take them apart. Blanks and tabs
// separate arguments; double quotes group and are dropped; inside a quoted
// stretch two double quotes give one literal double quote (and the stretch
// goes on); 2n backslashes before a double quote give n backslashes and the
// quote acts, 2n+1 give n backslashes and a literal double quote; any other
// backslash is an ordinary character, and so is an apostrophe. The program
// name, the first word, follows the same rules.
QStringList SplitCommandLine(const QString& commandLine);

// The argument written so that SplitCommandLine gives it back unchanged as
// one argument, whatever it holds. Arguments without blanks, tabs or double
// quotes stay as they are.
QString QuoteArgument(const QString& argument);

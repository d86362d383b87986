#include "command_line.h"

namespace {

bool IsSeparator(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

QStringList SplitCommandLine(const QString& commandLine) {
  QStringList arguments;
  QString argument;
  bool inArgument = false;  // an argument has begun, possibly an empty quoted one
  bool quoted = false;
  const qsizetype length = commandLine.size();
  for (qsizetype i = 0; i < length;) {
    const QChar c = commandLine[i];
    if (IsSeparator(c) && !quoted) {
      if (inArgument) arguments.append(argument);
      argument.clear();
      inArgument = false;
      ++i;
      continue;
    }
    inArgument = true;
    if (c == u'\\') {
      qsizetype backslashes = 0;
      while (i < length && commandLine[i] == u'\\') {
        ++backslashes;
        ++i;
      }
      if (i < length && commandLine[i] == u'"') {
        argument.append(QString(backslashes / 2, u'\\'));
        if (backslashes % 2 == 1) {
          argument.append(u'"');
          ++i;
        }
        // With an even count the quote is left for the next round to act on.
      } else {
        argument.append(QString(backslashes, u'\\'));
      }
      continue;
    }
    if (c == u'"') {
      if (quoted && i + 1 < length && commandLine[i + 1] == u'"') {
        argument.append(u'"');
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
      continue;
    }
    argument.append(c);
    ++i;
  }
  if (inArgument) arguments.append(argument);
  return arguments;
}

QString QuoteArgument(const QString& argument) {
  const bool needsQuotes = argument.isEmpty() || argument.contains(u' ') ||
                           argument.contains(u'\t') || argument.contains(u'"');
  if (!needsQuotes) return argument;
  QString quoted = QStringLiteral("\"");
  qsizetype backslashes = 0;
  for (const QChar c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      // Backslashes before a quote are doubled, and one more escapes it.
      quoted.append(QString(2 * backslashes + 1, u'\\'));
    } else {
      quoted.append(QString(backslashes, u'\\'));
    }
    backslashes = 0;
    quoted.append(c);
  }
  // Backslashes before the closing quote are doubled so that it still closes.
  quoted.append(QString(2 * backslashes, u'\\'));
  quoted.append(u'"');
  return quoted;
}

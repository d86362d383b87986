#include "tests/demodulator/program/demodulator_program.h"

#include <cstdio>
#include <cstdlib>

namespace {
const std::string kRule = std::string(70, '-') + "\r\n";
}  // namespace

const std::string kUsageText =
    "\r\n" + kRule +
    "Aufrufsyntax: Demodulator.exe <Quelle> <Ziel>\r\n"
    "\r\n"
    "Quelle:       Dateiname der Quelldatei (WAV-Format)\r\n"
    "Ziel:         Dateiname der Ausgabe\r\n"
    "Beachte:      Dateinamen mit Leerzeichen in Hochkommas einschliessen!\r\n" +
    kRule +
    "\r\n"
    "Zum Beenden Taste <ENTER> druecken!\r\n";

const std::string kEndPrompt = "\r\nZum Beenden Taste <ENTER> druecken!\r\n";

std::string WrongCount() { return "Argumente sind ungueltig!\r\n" + kUsageText; }

std::string SourceRefused(const std::string& name, int code) {
  return "Kann Datei '" + name + "' nicht oeffnen (" + std::to_string(code) + ")!\r\n" + kUsageText;
}

std::string TargetRefused(const std::string& name) {
  return "Kann Datei '" + name + "' nicht oeffnen!\r\n" + kUsageText;
}

std::string DemodulatorProgram() {
  const char* program = std::getenv("DEMODULATOR_PROGRAM");
  return program != nullptr ? program : DEMODULATOR_PATH;
}

std::vector<std::string> DemodulatorCommand(const std::vector<std::string>& arguments) {
  const char* launcher = std::getenv("DEMODULATOR_LAUNCHER");
  std::vector<std::string> command;
  if (launcher != nullptr) command.push_back(launcher);
  command.push_back(DemodulatorProgram());
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

bool TestingTheWindowsProgram() {
  const char* textStream = std::getenv("DEMODULATOR_TEXT_STREAM");
  return textStream != nullptr && std::string(textStream) == "windows";
}

ProgramResult RunDemodulator(const std::vector<std::string>& arguments) {
  ProgramResult result = RunProgram(DemodulatorCommand(arguments));
  if (TestingTheWindowsProgram()) result.output = FromWindowsTextStream(result.output);
  return result;
}

std::string FromWindowsTextStream(const std::string& output) {
  std::string written;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const bool addedByStream = output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n';
    if (!addedByStream) written += output[i];
  }
  return written;
}

std::string ProgressLine(int block, int bytes, long total) {
  char line[80];
  std::snprintf(line, sizeof line, "%4d. Block: %4d Bytes (gesamt %6ld Bytes)\r\n", block, bytes,
                total);
  return line;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

#include "demodulator_program.h"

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

ProgramResult RunDemodulator(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{DEMODULATOR_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram(command);
}

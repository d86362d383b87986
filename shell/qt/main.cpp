#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/qt/form1.h"
#include "common/bad_arguments.h"
#include "common/program_folders.h"
#include "common/standard_streams.h"
#include "common/write_signals.h"

namespace {

const char kUsage[] =
    "usage: Brannock [RECORDING]       open the window (and decode RECORDING)\n"
    "       Brannock -- RECORDING      the same for a name that begins with -\n"
    "       Brannock --help | --version\n";

// The recordings as full paths, as a drop gives them; "--" before them is
// not one.
std::vector<std::u16string> Recordings(QStringList arguments) {
  if (!arguments.isEmpty() && arguments.first() == QLatin1String("--")) arguments.removeFirst();
  std::vector<std::u16string> names;
  for (const QString& argument : arguments) {
    names.push_back(QFileInfo(argument).absoluteFilePath().toStdU16String());
  }
  return names;
}

}  // namespace

int main(int argc, char* argv[]) {
  OpenStandardStreams();
  FailWritesInsteadOfSignals();
  // Answered before the application is made: they need no display, and a
  // refused option opens no window.
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return CloseStandardOutput("Brannock") ? 0 : 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("Brannock " BEACON_DECODER_VERSION);
    return CloseStandardOutput("Brannock") ? 0 : 1;
  }
  if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0' && std::strcmp(argv[1], "--") != 0) {
    return RefuseArguments("Brannock", std::string("unknown option: ") + argv[1], kUsage);
  }
  QApplication application(argc, argv);
  Form1 form1(ProgramFolders());
  form1.show();
  // Once the event loop runs, so that the window shows its start-up lines
  // before the run empties them.
  const std::vector<std::u16string> recordings = Recordings(application.arguments().mid(1));
  QTimer::singleShot(0, &form1, [&form1, &recordings] { form1.CommandLine(recordings); });
  return application.exec();
}

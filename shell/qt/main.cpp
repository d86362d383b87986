#include <QApplication>
#include <QTimer>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text_encoding.h"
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
// not one. Taken from the command line's bytes as they are, so that any
// name the system accepts reaches the run unchanged (Utf16 keeps bytes
// that are no UTF-8).
std::vector<std::u16string> Recordings(int argc, char** argv) {
  int first = 1;
  if (first < argc && std::strcmp(argv[first], "--") == 0) ++first;
  std::vector<std::u16string> names;
  for (int k = first; k < argc; ++k) {
    std::string name = argv[k];
    if (name.empty() || name.front() != '/') {
      char* const here = getcwd(nullptr, 0);
      if (here != nullptr) name = std::string(here) + "/" + name;
      std::free(here);
    }
    names.push_back(Utf16(name));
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
  const std::vector<std::u16string> recordings = Recordings(argc, argv);
  // The toolkit sees no argument of Brannock's: a recording named like one
  // of its options ("-platform", "-style=x.wav") is a recording.
  int toolkitArgc = 1;
  char* toolkitArgv[] = {argv[0], nullptr};
  QApplication application(toolkitArgc, toolkitArgv);
  Form1 form1(ProgramFolders());
  form1.show();
  // Once the event loop runs, so that the window shows its start-up lines
  // before the run empties them.
  QTimer::singleShot(0, &form1, [&form1, &recordings] { form1.CommandLine(recordings); });
  return application.exec();
}

// Child programs on POSIX systems. There is no shell: the command line is
// split here and the program is started with posix_spawn, inheriting the
// standard streams, so a console program such as the demodulator talks to
// the terminal Brannock was started from, or sees the end of its input
// when there is none.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "command_line.h"
#include "process.h"

extern char** environ;

namespace process {

namespace {

bool IsRunnable(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && access(QFile::encodeName(path).constData(), X_OK) == 0;
}

QString FindInFolders(const QString& name, const QStringList& folders) {
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(name);
    if (IsRunnable(path)) return path;
  }
  return {};
}

// Command lines name Windows programs ("sox.exe"); here the same programs
// carry no extension, so the bare name is tried when the given one is not
// found anywhere.
QString FindProgram(const QString& name, const QStringList& folders) {
  if (name.contains(u'/')) return IsRunnable(name) ? name : QString();
  const QString path = FindInFolders(name, folders);
  if (!path.isEmpty() || !name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) return path;
  return FindInFolders(name.chopped(4), folders);
}

}  // namespace

std::optional<Child> Start(const QString& commandLine, std::int32_t /*windowStyle*/,
                           const QStringList& searchFolders) {
  const QStringList arguments = SplitCommandLine(commandLine);
  if (arguments.isEmpty()) return std::nullopt;
  const QString program = FindProgram(arguments.first(), searchFolders);
  if (program.isEmpty()) return std::nullopt;

  std::vector<std::string> encoded;
  for (const QString& argument : arguments)
    encoded.push_back(QFile::encodeName(argument).toStdString());
  std::vector<char*> argv;
  for (std::string& argument : encoded) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, QFile::encodeName(program).constData(), nullptr, nullptr, argv.data(),
                  environ) != 0) {
    return std::nullopt;
  }
  return Child{pid};
}

bool HasEnded(const Child& child, std::int32_t* exitCode) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(static_cast<pid_t>(child.id), &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return false;
  // A child that cannot be waited for is gone already; its code is unknown.
  if (result < 0) return true;
  if (WIFEXITED(status)) {
    *exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    *exitCode = 128 + WTERMSIG(status);  // as a shell reports it
  }
  return true;
}

void Release(const Child& /*child*/) {
  // A process id holds nothing open: the child runs on and ends on its own.
}

}  // namespace process

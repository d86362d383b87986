#include "shell_x.h"

#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <string>
#include <vector>

#include "command_line.h"
#include "process.h"

namespace {

// Between two looks at the child the thread sleeps this long, or handles
// window events for this long, so that the wait costs no processor time.
constexpr int kPauseMs = 10;

void HandleWindowEventsFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// The process layer takes UTF-8 text and folders written the system's way.
std::vector<std::string> SystemFolders(const QStringList& folders) {
  std::vector<std::string> converted;
  for (const QString& folder : folders)
    converted.push_back(QDir::toNativeSeparators(folder).toStdString());
  return converted;
}

}  // namespace

std::optional<std::int32_t> ShellX(const QString& pathName, std::int32_t windowStyle, bool events,
                                   const QStringList& searchFolders, const bool& windowClosed) {
  const std::optional<process::Child> child =
      process::Start(pathName.toStdString(), windowStyle, SystemFolders(searchFolders));
  if (!child) return std::nullopt;
  std::int32_t exitCode = 0;
  for (;;) {
    if (events) {
      HandleWindowEventsFor(kPauseMs);
    } else {
      QThread::msleep(kPauseMs);
    }
    if (windowClosed || process::HasEnded(*child, &exitCode)) break;
  }
  process::Release(*child);
  return exitCode;
}

#include "shell/core/shell_x.h"

#include <chrono>
#include <thread>

#include "shell/process.h"
#include "common/text_encoding.h"
#include "shell/core/window_port.h"

namespace {

// Between two looks at the child the thread sleeps this long, or handles
// window events for this long, so that the wait costs no processor time.
constexpr std::chrono::milliseconds kPause(10);

}  // namespace

std::optional<std::int32_t> ShellX(const std::u16string& pathName, std::int32_t windowStyle,
                                   process::ConsoleUse console, bool events, WindowPort& window,
                                   const std::vector<std::string>& searchFolders,
                                   const bool& windowClosed, std::string* failure) {
  const std::optional<process::Child> child =
      process::Start(Utf8(pathName), windowStyle, console, searchFolders);
  failure->clear();
  if (!child) return std::nullopt;
  std::int32_t exitCode = 0;
  for (;;) {
    if (events) {
      window.HandleWindowEvents(kPause);
    } else {
      std::this_thread::sleep_for(kPause);
    }
    if (windowClosed) break;
    if (process::HasEnded(*child, &exitCode)) {
      *failure = process::Failure(*child, exitCode);
      break;
    }
  }
  process::Release(*child);
  return exitCode;
}

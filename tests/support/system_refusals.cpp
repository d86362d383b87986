#include "tests/support/system_refusals.h"

#include <unistd.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

std::vector<std::string> PrivateMountCommand() {
  return {"/usr/bin/unshare", geteuid() == 0 ? "-m" : "-rm"};
}

const std::string& PrivateMountRefusal() {
  static const std::string refusal = [] {
    TempFolder folder;
    const std::vector<std::string> command = PrivateMountCommand();
    // Everything said on the way, by unshare or by mount, is the reason.
    std::vector<std::string> probe = {"/bin/sh", "-c", "\"$@\" 2>&1", "sh"};
    probe.insert(probe.end(), command.begin(), command.end());
    probe.insert(probe.end(),
                 {"/bin/sh", "-c", "mount -t tmpfs -o size=64k none \"$1\"", "sh", folder.path()});
    const ProgramResult result = RunProgram(probe);
    if (result.exitCode == 0) return std::string();
    std::string reason = result.output;
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return "this system refuses a tmpfs under " + command[0] + " " + command[1] + ": " +
           (reason.empty() ? "exit " + std::to_string(result.exitCode) : reason);
  }();
  return refusal;
}

#pragma once

#include <string>
#include <vector>

// What some tests need of the system that a chroot or a container may
// refuse. Where it is refused the test skips with the reason; it never
// fails for it.

// The command before a shell script that runs it in a mount namespace of
// its own: `unshare -m` as root, `unshare -rm` (a user namespace too)
// otherwise.
std::vector<std::string> PrivateMountCommand();

// "" where a script under PrivateMountCommand can mount a tmpfs here;
// otherwise why not. Found out once, by trying.
const std::string& PrivateMountRefusal();

#define SKIP_WITHOUT_PRIVATE_MOUNT()                                                 \
  if (const std::string& refusal = PrivateMountRefusal(); !refusal.empty()) \
  GTEST_SKIP() << refusal

#pragma once

#include <system_error>
#include <thread>

// Runs `work` on a new thread, or, where the system cannot start one (a
// memory limit, a limit on threads), here and now: the work is done either
// way, only not alongside. True when it got a thread, which the caller
// joins.
template <typename Work>
bool StartOrRunHere(std::thread* thread, Work& work) {
  try {
    *thread = std::thread(work);
    return true;
  } catch (const std::system_error&) {
    work();
    return false;
  }
}

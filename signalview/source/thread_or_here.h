#pragma once

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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

// How many threads the system gives at once now, up to `wanted`: each is
// started and held until all are, then ended. For code of others that
// hands its work to threads and waits for it, which a thread refused (a
// memory limit, a limit on processes) would leave waiting for ever.
inline int ThreadsAtOnce(int wanted) {
  std::mutex holding;
  std::condition_variable released;
  bool release = false;
  std::vector<std::thread> threads;
  const auto hold = [&] {
    std::unique_lock<std::mutex> lock(holding);
    released.wait(lock, [&] { return release; });
  };
  try {
    while (static_cast<int>(threads.size()) < wanted) threads.emplace_back(hold);
  } catch (const std::system_error&) {
  }
  {
    const std::lock_guard<std::mutex> lock(holding);
    release = true;
  }
  released.notify_all();
  for (std::thread& thread : threads) thread.join();
  return static_cast<int>(threads.size());
}

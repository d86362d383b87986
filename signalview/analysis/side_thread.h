#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// Runs one job at a time on a thread of its own, alongside the caller, who
// waits for it before starting the next. Where the system cannot start a
// thread (a memory limit, a limit on threads), or the caller asks for none,
// each job runs at once on the caller's thread: the work is done either
// way, only not alongside.
class SideThread {
 public:
  explicit SideThread(bool alongside = true);
  ~SideThread();
  SideThread(const SideThread&) = delete;
  SideThread& operator=(const SideThread&) = delete;

  void Start(std::function<void()> job);
  // Until the job started last has ended; what it threw is thrown here.
  void Wait();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;  // set from Start until the job has ended
  std::exception_ptr thrown_;
  bool stopping_ = false;
  std::thread thread_;
};

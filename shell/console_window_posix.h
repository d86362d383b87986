#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A console program in a terminal window of its own, as a windowed system
// gives every console program its console window: its text shows there and
// its Enter is pressed there.
//
// The terminal program is $TERMINAL when set, else x-terminal-emulator, else
// xterm, the first that starts from PATH; none is used without a display, nor when
// BRANNOCK_TEST_NO_TERMINAL is set (tests only). Some terminals hand their
// window to a server and end at once, so the terminal program's end says
// nothing: the window runs a fixed helper script that starts the program and
// reports its start and its exit code through a FIFO in a private folder
// (mode 0700), removed as soon as the helper has said "started". The program
// and its arguments reach the helper as arguments, never as script text.
class ConsoleWindow {
 public:
  enum class State { kRunning, kEnded, kNoWindow };

  // Empty when no terminal program can be started (or none is to be).
  static std::unique_ptr<ConsoleWindow> Start(const std::string& program,
                                              const std::vector<std::string>& arguments);

  // Removes the FIFO and its folder if they are still there; the program
  // runs on.
  ~ConsoleWindow();
  ConsoleWindow(const ConsoleWindow&) = delete;
  ConsoleWindow& operator=(const ConsoleWindow&) = delete;

  // kEnded once the program has ended, its code then in `exitCode` (left as
  // it was when the window was closed under it); kNoWindow when the terminal
  // program ended without starting the program: it failed, or it ended well
  // and no helper has started in the time a handed-on window may take. The
  // program has not run then, and from then on no helper runs it. So too
  // when the helper refused to run it outside Brannock's working folder,
  // and when the terminal has not started the helper within its time.
  State Poll(std::int32_t* exitCode);

  // Whether the terminal was given up for not starting the helper in time.
  bool givenUp() const { return givenUp_; }

 private:
  ConsoleWindow(std::string folder, int fifo, pid_t terminal)
      : folder_(std::move(folder)), fifo_(fifo), terminal_(terminal) {}

  // Reads what the helper has written so far; true when no writer has the
  // FIFO open, which counts only once the helper has said "started".
  bool ReadReport();

  // Takes the FIFO and its folder out of the file system; the open ends of
  // the FIFO stay usable.
  void RemoveReport();

  std::string folder_;  // empty once removed
  int fifo_;
  pid_t terminal_;  // 0 once it has been waited for
  int terminalStatus_ = 0;
  std::chrono::steady_clock::time_point terminalEnded_;
  std::string report_;  // what the helper has written so far
  int slot_ = -1;        // the folder's note for the signal handler
  std::chrono::steady_clock::time_point started_;
  bool givenUp_ = false;
};

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What SignalView needs of the operating system; host_posix.cpp holds it.
namespace host {

// A new file, open for reading and writing, that has no name in any folder:
// the system frees it when its descriptor is closed, however the program
// ends. It lies in the system's folder for temporary files. -1 when none
// can be made.
int MakeUnnamedFile();

// Whether standard error is a terminal, where a progress line belongs.
bool ErrorIsTerminal();

// Under a limit on the address space (ulimit -v), every thread allocates
// from the one heap: a heap of its own reserves 64 MB of address space at a
// time, which would leave none for the work. Nothing changes without a
// limit.
void FitMemoryLimit();

// How many more files the program can open now, up to `wanted`: found by
// opening them, and closing them again.
int FreeDescriptors(int wanted);

// Whether the program can take `bytes` more of address space now, under a
// limit on it (ulimit -v): found by reserving them, and freeing them again.
bool AddressSpaceFree(std::size_t bytes);

// From the call on, SIGINT, SIGTERM and SIGHUP end the program at once, with
// the exit status 128 + the signal's number, and end every SoX that a
// SoxRun or SoxText is running first.
void EndOnSignals();

// A file being written under a temporary name: from its creation until
// LetGo (or the end of this object), SIGINT, SIGTERM and SIGHUP, ending the
// program as EndOnSignals has them, remove it first.
class FileRemovedOnSignal {
 public:
  FileRemovedOnSignal() = default;
  ~FileRemovedOnSignal();
  FileRemovedOnSignal(const FileRemovedOnSignal&) = delete;
  FileRemovedOnSignal& operator=(const FileRemovedOnSignal&) = delete;

  // Creates `path`, which must not exist yet, open for writing only; -1,
  // with errno set, when it cannot.
  int Create(const std::string& path);

  // From here on a signal leaves the file alone: it has been renamed or
  // removed.
  void LetGo();

 private:
  int slot_ = -1;
};

// Runs SoX with these arguments to its end, found as SoxRun finds it, and
// collects what it writes to its standard output and error; false when it
// cannot be started or fails.
bool SoxText(const std::vector<std::string>& arguments, std::string* text);

// One run of SoX, which another thread may end before SoX has finished.
class SoxRun {
 public:
  SoxRun();
  ~SoxRun();
  SoxRun(const SoxRun&) = delete;
  SoxRun& operator=(const SoxRun&) = delete;

  // Runs SoX with these arguments, found beside this program or on PATH
  // (never in the current folder), with no standard input, and appends what
  // it writes to its standard output to `output` as it arrives (into a file
  // SoX writes itself; a file-size limit or a full disk fail the run like a
  // failed write of a pipe's samples); reports the
  // percentages of its progress lines. `warnings` gets SoX's warnings, each
  // without its "sox WARN ". On failure, `message` holds why.
  bool Run(const std::vector<std::string>& arguments, int output,
           const std::function<void(double)>& progress, std::vector<std::string>* warnings,
           std::string* message);

  // From any thread, before Run or during it: Run ends SoX (or starts none)
  // and returns false once SoX is gone.
  void End();

 private:
  struct Stop;  // how End reaches Run: the layer's own
  std::unique_ptr<Stop> stop_;
};

}  // namespace host

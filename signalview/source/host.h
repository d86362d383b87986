#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What SignalView needs of the operating system; host_posix.cpp holds it.
namespace host {

// A new folder that only this user may enter, in the system's folder for
// temporary files; empty when none can be made.
std::string MakePrivateFolder();

// Removes a folder made by MakePrivateFolder with the files in it.
void RemovePrivateFolder(const std::string& folder);

// One run of SoX, which another thread may end before SoX has finished.
class SoxRun {
 public:
  SoxRun();
  ~SoxRun();
  SoxRun(const SoxRun&) = delete;
  SoxRun& operator=(const SoxRun&) = delete;

  // Runs SoX with these arguments, found beside this program or on PATH
  // (never in the current folder), with no standard input; reports the
  // percentages of its progress lines. `warnings` gets SoX's warnings, each
  // without its "sox WARN ". On failure, `message` holds why.
  bool Run(const std::vector<std::string>& arguments, const std::function<void(double)>& progress,
           std::vector<std::string>* warnings, std::string* message);

  // From any thread, before Run or during it: Run ends SoX (or starts none)
  // and returns false once SoX is gone.
  void End();

 private:
  struct Stop;  // how End reaches Run: the layer's own
  std::unique_ptr<Stop> stop_;
};

}  // namespace host

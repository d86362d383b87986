#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// SoX's standard error as it arrives, in reads of any size. SoX's progress
// lines ("In:12.34% ...") arrive between carriage returns, and a message
// that comes during the conversion ("sox WARN ...") is written straight
// after the progress line it interrupts, on the same line. The messages are
// kept for a failure's message, the warnings also alone.
class SoxOutput {
 public:
  // `progress` gets the share done of each progress line.
  explicit SoxOutput(const std::function<void(double)>& progress) : progress_(progress) {}

  void Add(const char* data, std::size_t size);

  // Every message, one a line; ends the line still open.
  std::string Message();

  // Each without its "sox WARN ".
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Why SoX could not write its output ("No space left on device"), empty
  // when it could: SoX still ends with success then.
  const std::string& writeFailure() const { return writeFailure_; }

 private:
  void EndLine();

  const std::function<void(double)>& progress_;
  std::string line_;
  std::string message_;
  std::vector<std::string> warnings_;
  std::string writeFailure_;
};

// SoX's standard error, whatever it holds, cut into reads of any size: the
// progress, the messages and the warnings are the same however the bytes are
// cut, every share of progress lies within 0 to 1, and each warning comes
// back whole: in order, every line (or end of a progress line) that holds
// "sox WARN " and its text gives exactly that text, and nothing else does.
//
// Input: the text from the front; each read's size (0 to 300) from the back.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "signalview/source/sox_output.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

const std::string kWarning = "sox WARN ";

// What a line gives as a warning: the text after "sox WARN " when the line
// is that message, or a progress line whose first message it is.
bool LineWarning(const std::string& line, std::string* warning) {
  std::size_t start = 0;
  if (line.rfind("In:", 0) == 0) {
    start = line.find("sox ");
    if (start == std::string::npos) return false;
  }
  if (line.compare(start, kWarning.size(), kWarning) != 0) return false;
  *warning = line.substr(start + kWarning.size());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<double> cutShares;
  std::vector<double> wholeShares;
  const std::function<void(double)> cutProgress = [&](double share) { cutShares.push_back(share); };
  const std::function<void(double)> wholeProgress = [&](double share) {
    wholeShares.push_back(share);
  };
  SoxOutput cut(cutProgress);
  std::string text;
  while (input.remaining_bytes() > 0) {
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    const std::string read = input.ConsumeBytesAsString(count);
    cut.Add(read.data(), read.size());
    text += read;
  }
  SoxOutput whole(wholeProgress);
  whole.Add(text.data(), text.size());

  Require(cut.Message() == whole.Message(), "the messages do not depend on the reads");
  Require(cut.warnings() == whole.warnings(), "the warnings do not depend on the reads");
  Require(cutShares == wholeShares, "the progress does not depend on the reads");
  for (const double share : wholeShares) {
    Require(share >= 0 && share <= 1, "every share of progress lies within 0 to 1");
  }

  std::vector<std::string> expected;
  std::string line;
  std::string warning;
  for (const char c : text) {
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (LineWarning(line, &warning)) expected.push_back(warning);
    line.clear();
  }
  if (LineWarning(line, &warning)) expected.push_back(warning);
  Require(whole.warnings() == expected, "each warning line comes back whole, in order");
  return 0;
}

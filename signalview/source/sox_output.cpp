#include "signalview/source/sox_output.h"

#include <cstdlib>

void SoxOutput::Add(const char* data, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) {
    const char c = data[k];
    if (c == '\r' || c == '\n') {
      EndLine();
    } else {
      line_ += c;
    }
  }
}

std::string SoxOutput::Message() {
  EndLine();
  return message_;
}

void SoxOutput::EndLine() {
  const bool progressLine = line_.rfind("In:", 0) == 0;
  if (progressLine && progress_) {
    // A share that no conversion can have (not a number, past its end) is left out.
    const double share = std::atof(line_.c_str() + 3) / 100;
    if (share >= 0 && share <= 1) progress_(share);
  }
  const std::size_t start = progressLine ? line_.find("sox ") : 0;
  if (start != std::string::npos && line_.compare(start, 4, "sox ") == 0) {
    const std::string text = line_.substr(start);
    if (!message_.empty()) message_ += "\n";
    message_ += text;
    static const std::string kWarning = "sox WARN ";
    if (text.rfind(kWarning, 0) == 0) warnings_.push_back(text.substr(kWarning.size()));
    static const std::string kWriteFailure = "error writing output file: ";
    const std::size_t failure = text.find(kWriteFailure);
    if (text.rfind("sox FAIL ", 0) == 0 && failure != std::string::npos) {
      writeFailure_ = text.substr(failure + kWriteFailure.size());
    }
  }
  line_.clear();
}

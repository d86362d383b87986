#include "shell/core/beacon_file.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;

}  // namespace

bool BeaconFile::Open(const char* name) {
  Close();
  file_ = std::fopen(name, "rb");
  buffer_.clear();
  position_ = 0;
  ended_ = false;
  failed_ = false;
  failureReported_ = false;
  return file_ != nullptr;
}

// The end shows only once a read finds nothing more, so the test reads
// ahead into the buffer. A read that failed counts as the end once
// ReadLine has reported it.
bool BeaconFile::AtEnd() { return !HaveBytes() && (!failed_ || failureReported_); }

bool BeaconFile::HaveBytes() {
  if (position_ < buffer_.size()) return true;
  if (ended_ || failed_ || file_ == nullptr) return false;
  buffer_.resize(kChunkBytes);
  const std::size_t got = std::fread(buffer_.data(), 1, kChunkBytes, file_);
  buffer_.resize(got);
  position_ = 0;
  if (got < kChunkBytes) {
    failed_ = std::ferror(file_) != 0;
    ended_ = true;
  }
  return got > 0;
}

bool BeaconFile::ReadLine(std::u16string* line) {
  std::u16string text;
  bool complete = false;
  while (!complete && HaveBytes()) {
    const auto begin = buffer_.cbegin() + static_cast<std::ptrdiff_t>(position_);
    const auto stop =
        std::find_if(begin, buffer_.cend(), [](char c) { return c == '\r' || c == '\n'; });
    for (auto byte = begin; byte != stop; ++byte) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*byte)));
    }
    position_ += static_cast<std::size_t>(stop - begin);
    if (stop == buffer_.cend()) continue;
    complete = true;
    const bool carriageReturn = *stop == '\r';
    ++position_;
    // The LF of a CR LF is taken now, so that AtEnd is right at once.
    if (carriageReturn && HaveBytes() && buffer_[position_] == '\n') ++position_;
  }
  if (!complete && failed_) {
    failureReported_ = true;
    return false;
  }
  *line = std::move(text);
  return true;
}

void BeaconFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

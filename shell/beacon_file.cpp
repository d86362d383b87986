#include "beacon_file.h"

#include <algorithm>

namespace {

constexpr qint64 kChunkBytes = 1 << 16;

}  // namespace

bool BeaconFile::Open(const QString& path) {
  file_.setFileName(path);
  return file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool BeaconFile::AtEnd() const { return failed_ || (position_ == buffer_.size() && file_.atEnd()); }

bool BeaconFile::HaveBytes() {
  if (position_ < buffer_.size()) return true;
  if (failed_) return false;
  buffer_.resize(kChunkBytes);
  const qint64 got = file_.read(buffer_.data(), kChunkBytes);
  failed_ = got < 0;
  buffer_.resize(std::max<qint64>(got, 0));
  position_ = 0;
  return got > 0;
}

bool BeaconFile::ReadLine(QString* line) {
  QByteArray bytes;
  bool complete = false;
  while (!complete && HaveBytes()) {
    const char* const begin = buffer_.constData() + position_;
    const char* const end = buffer_.constData() + buffer_.size();
    const char* const stop =
        std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    bytes.append(begin, stop - begin);
    position_ += stop - begin;
    if (stop == end) continue;
    complete = true;
    const bool carriageReturn = *stop == '\r';
    ++position_;
    // The LF of a CR LF is taken now, so that AtEnd is right at once.
    if (carriageReturn && HaveBytes() && buffer_[position_] == '\n') ++position_;
  }
  if (!complete && failed_) return false;
  *line = QString::fromLatin1(bytes);
  return true;
}

void BeaconFile::Close() { file_.close(); }

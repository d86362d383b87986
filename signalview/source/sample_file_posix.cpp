#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "demodulator/stages/block.h"
#include "signalview/source/sample_file.h"

SampleFile::~SampleFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool SampleFile::Open(const std::string& path) {
  // Not blocking: a FIFO would wait for a writer before it could be refused.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  if (Adopt(descriptor)) return true;
  close(descriptor);
  return false;
}

bool SampleFile::Adopt(int descriptor) {
  struct stat info;
  if (descriptor < 0 || fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = descriptor;
  sampleCount_ = static_cast<std::int64_t>(info.st_size / 4);
  return true;
}

bool SampleFile::OpenSameFile(const SampleFile& other) {
  if (other.descriptor_ < 0) return false;
  const int descriptor = fcntl(other.descriptor_, F_DUPFD_CLOEXEC, 0);
  if (Adopt(descriptor)) return true;
  if (descriptor >= 0) close(descriptor);
  return false;
}

void SampleFile::Refresh() {
  struct stat info;
  if (descriptor_ >= 0 && fstat(descriptor_, &info) == 0) {
    sampleCount_ = static_cast<std::int64_t>(info.st_size / 4);
  }
}

std::size_t SampleFile::Read(std::int64_t first, std::size_t count, std::int32_t* samples) {
  if (descriptor_ < 0 || first < 0 || first >= sampleCount_) return 0;
  if (static_cast<std::int64_t>(count) > sampleCount_ - first) {
    count = static_cast<std::size_t>(sampleCount_ - first);
  }
  std::vector<std::uint8_t> bytes(count * 4);
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t got = pread(descriptor_, bytes.data() + have, bytes.size() - have,
                              static_cast<off_t>(first * 4 + static_cast<std::int64_t>(have)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  const std::size_t got = have / 4;
  for (std::size_t k = 0; k < got; ++k) {
    samples[k] = RawSample(bytes.data() + 4 * k);
  }
  return got;
}

#include "signalview/source/sample_file.h"

#include "demodulator/stages/block.h"
#include "signalview/source/file_access.h"

SampleFile::~SampleFile() {
  if (descriptor_ >= 0) file_access::Close(descriptor_);
}

bool SampleFile::Adopt(int descriptor) {
  if (descriptor < 0 || !file_access::IsRegularFile(descriptor)) return false;
  const std::int64_t length = file_access::Length(descriptor);
  if (length < 0) return false;
  if (descriptor_ >= 0) file_access::Close(descriptor_);
  descriptor_ = descriptor;
  sampleCount_ = length / 4;
  return true;
}

void SampleFile::Refresh() {
  const std::int64_t length = descriptor_ >= 0 ? file_access::Length(descriptor_) : -1;
  if (length >= 0) sampleCount_ = length / 4;
}

std::size_t SampleFile::Read(std::int64_t first, std::size_t count, std::int32_t* samples) {
  if (descriptor_ < 0 || first < 0 || first >= sampleCount_) return 0;
  if (static_cast<std::int64_t>(count) > sampleCount_ - first) {
    count = static_cast<std::size_t>(sampleCount_ - first);
  }
  // The bytes go straight into the samples' place, each sample then read
  // from its own four bytes: little-endian on any machine.
  std::uint8_t* const bytes = reinterpret_cast<std::uint8_t*>(samples);
  const std::size_t size = count * 4;
  std::size_t have = 0;
  while (have < size) {
    const std::int64_t got = file_access::ReadAt(descriptor_, bytes + have, size - have,
                                                 first * 4 + static_cast<std::int64_t>(have));
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  const std::size_t got = have / 4;
  for (std::size_t k = 0; k < got; ++k) samples[k] = RawSample(bytes + 4 * k);
  return got;
}

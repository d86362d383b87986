#include "signalview/listen/unnamed_samples.h"

#include "signalview/source/file_access.h"
#include "signalview/source/host.h"

bool UnnamedSampleFile(const std::vector<std::int32_t>& samples, SampleFile* file) {
  const int descriptor = host::MakeUnnamedFile();
  if (descriptor < 0) return false;
  std::vector<std::uint8_t> bytes(4 * samples.size());
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const auto value = static_cast<std::uint32_t>(samples[k]);
    for (int b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<std::uint8_t>(value >> (8 * b));
  }
  if (!file_access::WriteAll(descriptor, bytes.data(), bytes.size())) {
    file_access::Close(descriptor);
    return false;
  }
  return file->Adopt(descriptor);
}

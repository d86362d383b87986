#include "signalview/source/sample_file.h"

#include <filesystem>
#include <system_error>
#include <vector>

bool SampleFile::Open(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return false;
  file_.open(path, std::ios::binary);
  if (!file_) return false;
  path_ = path;
  sampleCount_ = static_cast<std::int64_t>(size / 4);
  return true;
}

void SampleFile::Refresh() {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  if (!error) sampleCount_ = static_cast<std::int64_t>(size / 4);
}

std::size_t SampleFile::Read(std::int64_t first, std::size_t count, std::int32_t* samples) {
  if (!file_.is_open() || first < 0 || first >= sampleCount_) return 0;
  if (static_cast<std::int64_t>(count) > sampleCount_ - first) {
    count = static_cast<std::size_t>(sampleCount_ - first);
  }
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(first) * 4);
  std::vector<std::uint8_t> bytes(count * 4);
  file_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const std::size_t got = static_cast<std::size_t>(file_.gcount()) / 4;
  for (std::size_t k = 0; k < got; ++k) {
    const std::uint8_t* sample = bytes.data() + 4 * k;
    samples[k] =
        static_cast<std::int32_t>(std::uint32_t{sample[0]} | std::uint32_t{sample[1]} << 8 |
                                  std::uint32_t{sample[2]} << 16 | std::uint32_t{sample[3]} << 24);
  }
  return got;
}

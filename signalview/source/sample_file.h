#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

// A raw sample file as the demodulator reads it: headerless signed 32-bit
// little-endian samples from byte 0; a partial sample at the end is not one.
class SampleFile {
 public:
  // False when the path is no regular file or cannot be opened for reading.
  bool Open(const std::string& path);

  std::int64_t sampleCount() const { return sampleCount_; }

  // Takes the file's length again, for a file that another program writes.
  void Refresh();

  // Reads up to `count` samples from sample `first` on; returns how many.
  std::size_t Read(std::int64_t first, std::size_t count, std::int32_t* samples);

 private:
  std::string path_;
  std::ifstream file_;
  std::int64_t sampleCount_ = 0;
};

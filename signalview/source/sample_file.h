#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A raw sample file as the demodulator reads it: headerless signed 32-bit
// little-endian samples from byte 0; a partial sample at the end is not one.
class SampleFile {
 public:
  SampleFile() = default;
  ~SampleFile();
  SampleFile(const SampleFile&) = delete;
  SampleFile& operator=(const SampleFile&) = delete;

  // False when the path is no regular file or cannot be opened for reading.
  bool Open(const std::string& path);

  // Takes over the open descriptor of a regular file (one that another part
  // of the program may still be writing) and closes it when done.
  bool Adopt(int descriptor);

  // Opens the file that `other` reads, for a reader on another thread:
  // its own descriptor and its own length.
  bool OpenSameFile(const SampleFile& other);

  std::int64_t sampleCount() const { return sampleCount_; }
  // The open file for readers of their own (pread-like, at their own
  // places); -1 when none is open.
  int descriptor() const { return descriptor_; }

  // Takes the file's length again, for a file that is still being written.
  void Refresh();

  // Reads up to `count` samples from sample `first` on; returns how many.
  std::size_t Read(std::int64_t first, std::size_t count, std::int32_t* samples);

 private:
  int descriptor_ = -1;
  std::int64_t sampleCount_ = 0;
};

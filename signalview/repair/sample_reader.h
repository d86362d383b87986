#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How the bytes of a headerless sample file make samples.
enum class SampleFormat {
  kSigned32Little,  // what the Demodulator reads, and what SoX gives SignalView
  kSigned16Little,
  kSigned32Big,
};

int BytesPerSample(SampleFormat format);

// Reads a headerless sample file, given by its open descriptor, in
// full-scale units (-1 to 1), block by block from its start. Each candidate
// has its own; they share the descriptor, since each reads at its own place.
class SampleReader {
 public:
  SampleReader(int descriptor, SampleFormat format) : descriptor_(descriptor), format_(format) {}
  // Up to `count` samples into `block` (resized to what was read); false at
  // the end or when the file cannot be read.
  bool Read(std::size_t count, std::vector<float>* block);

 private:
  int descriptor_;
  SampleFormat format_;
  std::int64_t offset_ = 0;
  std::vector<unsigned char> bytes_;
};

// The whole samples a file holds; 0 when it cannot be told.
std::int64_t SampleCount(int descriptor, SampleFormat format);

#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// How the bytes of a headerless sample file make samples.
enum class SampleFormat {
  kSigned32Little,  // what the Demodulator reads, and what SoX gives SignalView
  kSigned16Little,
  kSigned32Big,
};

int BytesPerSample(SampleFormat format);

// Reads a headerless sample file in full-scale units (-1 to 1), block by
// block; each candidate has its own.
class SampleReader {
 public:
  bool Open(const std::string& path, SampleFormat format);
  std::int64_t sampleCount() const { return sampleCount_; }
  // Up to `count` samples into `block` (resized to what was read); false at the end.
  bool Read(std::size_t count, std::vector<float>* block);

 private:
  std::ifstream file_;
  SampleFormat format_ = SampleFormat::kSigned32Little;
  std::int64_t sampleCount_ = 0;
  std::vector<unsigned char> bytes_;
};

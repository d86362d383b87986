#pragma once

#include <cstdint>
#include <vector>

// Where the frame synchroniser puts each completed byte.
class ByteSink {
 public:
  virtual void Put(std::uint8_t byte) = 0;

 protected:
  ~ByteSink() = default;
};

// Keeps every byte handed over, in order.
class ByteCollector final : public ByteSink {
 public:
  void Put(std::uint8_t byte) override { bytes.push_back(byte); }
  std::vector<std::uint8_t> bytes;
};

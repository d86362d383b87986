#pragma once

#include <cstdint>

// Where the frame synchroniser puts each completed byte.
class ByteSink {
 public:
  virtual void Put(std::uint8_t byte) = 0;

 protected:
  ~ByteSink() = default;
};

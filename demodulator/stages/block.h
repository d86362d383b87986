#pragma once

#include <cstddef>

// The input is read in blocks of this many bytes, which hold this many samples.
constexpr std::size_t kBlockBytes = 1024;
constexpr std::size_t kBlockSamples = kBlockBytes / 4;

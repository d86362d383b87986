#pragma once

#include <cstddef>
#include <cstdint>

// The slicer turns each of the low-pass filter's levels into a tone
// decision.

constexpr std::int32_t kSlicingLevel = 300;

// 1 where the level is below the slicing level, else 0; in place.
void Slicer(std::int32_t* levels, std::size_t count);

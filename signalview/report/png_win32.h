#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture as a PNG file in memory, by the system's Windows Imaging
// Component: `pixels` holds `height` rows from the top of `width` pixels
// each, 0x00RRGGBB, as a 32-bit top-down GDI bitmap holds them. False, with
// the reason in `message`, when the system cannot encode it.
bool EncodePng(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>* png,
               std::string* message);

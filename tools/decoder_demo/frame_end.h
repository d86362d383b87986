#pragma once

#include <cstddef>
#include <cstdint>

// Whether the frame ends the way the demodulator closes one: reading its bits
// in order, each byte least significant bit first, some bit of its last byte
// is the sixth or a later one of a row of 1 bits, and that byte is the fourth
// of the frame or a later one. A frame cut short by the end of the recording
// or by the next sync word fails this.
bool FrameIsClosed(const std::uint8_t* frame, std::size_t length);

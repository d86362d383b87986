#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/decoder_demo/frame_cutter.h"

// One line of beacon.txt for one frame, CR LF included: 440 columns of fixed
// fields and blanks, then a blank and the whole frame in hex.
//
//   columns  23-25   END or CUT (see FrameIsClosed)
//   columns  32-66   the first 12 bytes in hex, separated by blanks
//   columns  87-94   frame number, eight digits
//   columns 135-147  length, right-aligned in seven columns, then " bytes"
//   columns 163-172  offset in the file, ten digits
//   columns 424-434  "CRC-16 " and the CRC-16/CCITT-FALSE of the frame
//
// A number too wide for its field shows as all nines, so that the columns
// never shift.
constexpr std::size_t kBeaconLineFieldColumns = 440;

// data: the whole raw beacon data; frame: where the frame lies in it;
// number: the frame's number, counted from 1.
std::string BeaconLine(const std::vector<std::uint8_t>& data, const FrameSpan& frame,
                       std::size_t number);

#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

// beacon.txt for the whole raw beacon data: the line of every frame (see
// BeaconLine), numbered from 1 in the order of the data. Stops at the first
// write that fails; the stream's state tells.
void WriteBeaconText(const std::vector<std::uint8_t>& data, std::ostream& out);

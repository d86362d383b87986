#pragma once

#include <string>
#include <vector>

// SoX's arguments for converting `recording` into `target` as a raw sample
// file: no header, one channel, 48 000 samples a second, signed 32-bit
// little-endian. Brannock's run and SignalView both convert with these, so
// that SignalView shows what the Demodulator gets.
std::vector<std::string> SoxArguments(const std::string& recording, const std::string& target);

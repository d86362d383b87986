#pragma once

#include <string>
#include <vector>

// SoX's arguments for converting `recording` into `target` as a raw sample
// file: no header, one channel, 48 000 samples a second, signed 32-bit
// little-endian. Brannock's run and SignalView both convert with these, so
// that SignalView shows what the Demodulator gets. SoX would take wildcards
// in the recording's name as a pattern for other files ("[1].wav" reads
// "1.wav"): "--no-glob" before it keeps the name a name, on every system.
std::vector<std::string> SoxArguments(const std::string& recording, const std::string& target);

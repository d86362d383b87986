#pragma once

#include <cstdint>
#include <vector>

#include "signalview/source/sample_file.h"

// Puts `samples` into a file that has no name, in the Demodulator's raw
// form, and has `file` read it; false when none can be made.
bool UnnamedSampleFile(const std::vector<std::int32_t>& samples, SampleFile* file);

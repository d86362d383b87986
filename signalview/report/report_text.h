#pragma once

#include <string>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"

// The frame's bytes as upper-case hex without blanks.
std::string HexBytes(const std::vector<std::uint8_t>& bytes);

// The diagnostics and the frame list for people, one item a line.
std::string SummaryText(const Diagnostics& diagnostics, const std::vector<Frame>& frames);

// The same as one JSON object, for scripts.
std::string JsonText(const Diagnostics& diagnostics, const std::vector<Frame>& frames);

// The figures of the diagnostics, one a line, without the hints.
std::vector<std::string> FigureLines(const Diagnostics& diagnostics, std::size_t frameCount);

#pragma once

#include <string>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"

// The text as a JSON string, quoted and escaped.
std::string JsonString(const std::string& text);

// The frame's bytes as upper-case hex without blanks.
std::string HexBytes(const std::vector<std::uint8_t>& bytes);

// A frame's fields in JSON, without the braces: "start_s", "length",
// "bytes", "end".
std::string FrameFields(const Frame& frame);

// The diagnostics and the frame list for people, one item a line.
std::string SummaryText(const Diagnostics& diagnostics, const std::vector<Frame>& frames);

// The same as one JSON object, for scripts.
std::string JsonText(const Diagnostics& diagnostics, const std::vector<Frame>& frames);

// The figures of the diagnostics, one a line, without the hints.
std::vector<std::string> FigureLines(const Diagnostics& diagnostics, std::size_t frameCount);

#include "signalview/analysis/recording_facts.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "signalview/analysis/bursts.h"
#include "signalview/analysis/tone_finder.h"
#include "signalview/source/host.h"

namespace {

// The value of a "Name : value" (or "Name value") line of SoX's output.
std::string Field(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(name, 0) != 0) continue;
    std::string value = line.substr(name.size());
    value.erase(0, value.find_first_not_of(" :"));
    return value;
  }
  return {};
}

// A count the text gives within 0 to `most`; 0 for any other.
int Count(const std::string& value, long most) {
  const long count = std::strtol(value.c_str(), nullptr, 10);
  return count >= 0 && count <= most ? static_cast<int>(count) : 0;
}

// The little-endian number of `size` bytes at `at`.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t k = size; k-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  }
  return value;
}

std::optional<RecordingLabel> WavHeader(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string head(36, '\0');
  file.read(&head[0], static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(file.gcount()));
  if (head.size() < 4 || (head.compare(0, 4, "RIFF") != 0 && head.compare(0, 4, "RF64") != 0)) {
    return std::nullopt;
  }
  RecordingLabel label;
  if (head.size() == 36 && head.compare(8, 8, "WAVEfmt ") == 0) {
    label.channels = static_cast<int>(LittleEndian(head, 22, 2));
    label.rate = LittleEndian(head, 24, 4);
    label.bits = static_cast<int>(LittleEndian(head, 34, 2));
  }
  return label;
}

}  // namespace

RecordingLabel ParseSoxInfo(const std::string& text) {
  RecordingLabel label;
  // A rate beyond any recording's (or not a number) is none.
  const double rate = std::atof(Field(text, "Sample Rate").c_str());
  label.rate = rate >= 1 && rate <= 1e8 ? rate : 0;
  label.channels = Count(Field(text, "Channels"), 65535);
  label.bits = Count(Field(text, "Precision"), 64);
  label.sampleFormat = Field(text, "Sample Encoding");
  return label;
}

RecordingFacts GatherFacts(RecordingSource& source, const RecordingAnalysis& analysis) {
  RecordingFacts facts;
  facts.raw = source.raw();
  if (facts.raw) {
    facts.wavHeader = WavHeader(source.recording());
    return facts;
  }
  const std::string input = AsFileArgument(source.recording());
  facts.soxWarnings = source.soxWarnings();
  std::string info;
  // SoX describes its input at -V3 before it converts; trim 0 0 converts nothing.
  if (host::SoxText({"--no-glob", "-V3", input, "-n", "trim", "0", "0"}, &info)) {
    facts.label = ParseSoxInfo(info);
  }
  // Frames lost in the mix of several channels: which one holds the tones.
  // One more reading by SoX, only for such a recording.
  if (facts.label.channels >= 2 && !FindRecordingTones(analysis.spacing).empty() &&
      (analysis.frames.empty() ||
       !StretchesWithoutFrames(analysis, FindBursts(analysis)).empty())) {
    std::string stats;
    if (host::SoxText({"--no-glob", input, "-n", "stats"}, &stats)) {
      std::istringstream crests(Field(stats, "Crest factor"));
      std::string overall;
      crests >> overall;
      for (double crest = 0; crests >> crest;) facts.channelCrests.push_back(crest);
    }
  }
  if (facts.label.channels >= 2 &&
      FindRecordingTones(analysis.spacing).empty()) {
    std::string stats;
    if (host::SoxText({"--no-glob", input, "-n", "remix", "1", "stats"}, &stats)) {
      const std::string level = Field(stats, "RMS lev dB");
      if (!level.empty() && std::atof(level.c_str()) > -60) facts.firstChannelDb = std::atof(level.c_str());
    }
  }
  return facts;
}

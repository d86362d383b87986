#include "signalview/analysis/recording_facts.h"

#include <cstdlib>
#include <sstream>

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

}  // namespace

RecordingLabel ParseSoxInfo(const std::string& text) {
  RecordingLabel label;
  label.rate = std::atof(Field(text, "Sample Rate").c_str());
  label.channels = std::atoi(Field(text, "Channels").c_str());
  label.bits = std::atoi(Field(text, "Precision").c_str());
  label.sampleFormat = Field(text, "Sample Encoding");
  return label;
}

RecordingFacts GatherFacts(RecordingSource& source, const RecordingAnalysis& analysis) {
  RecordingFacts facts;
  facts.raw = source.raw();
  if (facts.raw) return facts;
  const std::string input = AsFileArgument(source.recording());
  facts.soxWarnings = source.soxWarnings();
  std::string info;
  // SoX describes its input at -V3 before it converts; trim 0 0 converts nothing.
  if (host::SoxText({"--no-glob", "-V3", input, "-n", "trim", "0", "0"}, &info)) {
    facts.label = ParseSoxInfo(info);
  }
  if (facts.label.channels >= 2 &&
      FindTones(analysis.spacing.steadySpans, analysis.spacing.closeSpans).empty()) {
    std::string stats;
    if (host::SoxText({"--no-glob", input, "-n", "remix", "1", "stats"}, &stats)) {
      const std::string level = Field(stats, "RMS lev dB");
      if (!level.empty() && std::atof(level.c_str()) > -60) facts.firstChannelDb = std::atof(level.c_str());
    }
  }
  return facts;
}

#include "signalview/repair/repair_readings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

#include "signalview/repair/repair_rate.h"
#include "common/sox_arguments.h"
#include "signalview/source/host.h"
#include "signalview/source/recording_source.h"

namespace {

std::int64_t SampleCount(const std::string& path, SampleFormat format) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::int64_t>(size / static_cast<std::uintmax_t>(BytesPerSample(format)));
}

// The stated rate from the two lengths, put on a common rate when it is one.
double StatedRate(std::int64_t nativeCount, std::int64_t convertedCount) {
  if (nativeCount <= 0 || convertedCount <= 0) return kRepairRate;
  const double rate = kRepairRate * static_cast<double>(nativeCount) /
                      static_cast<double>(convertedCount);
  for (const double common : kCommonRates) {
    if (std::fabs(rate - common) < 0.005 * common) return common;
  }
  return std::fabs(rate - kRepairRate) < 0.005 * kRepairRate ? kRepairRate : std::round(rate);
}

}  // namespace

RepairReadings::~RepairReadings() {
  if (!folder_.empty()) host::RemovePrivateFolder(folder_);
}

bool RepairReadings::Make(const std::string& recording, bool raw, std::string* message) {
  if (raw) {
    readings_.push_back({"", "", recording, SampleFormat::kSigned32Little,
                         SampleCount(recording, SampleFormat::kSigned32Little)});
    native_ = 0;
    readings_.push_back({"raw sample format", "read as 16-bit samples", recording, SampleFormat::kSigned16Little,
                         SampleCount(recording, SampleFormat::kSigned16Little)});
    readings_.push_back({"raw sample format", "read as big-endian samples", recording, SampleFormat::kSigned32Big,
                         SampleCount(recording, SampleFormat::kSigned32Big)});
    alternatives_ = {1, 2};
    return true;
  }
  folder_ = host::MakePrivateFolder();
  if (folder_.empty()) {
    *message = "cannot make a temporary folder for the converted samples";
    return false;
  }
  struct Conversion {
    std::string fault;
    std::string description;
    std::string path;
    std::vector<std::string> arguments;
    bool made = false;
    std::string message;
  };
  std::vector<Conversion> conversions(4);
  conversions[0].path = folder_ + "/brannock.raw";
  conversions[0].arguments = SoxArguments(AsFileArgument(recording), conversions[0].path);
  conversions[1].fault = "wrong rate";
  conversions[1].description = "SoX without its rate change";
  conversions[1].path = folder_ + "/stated_rate.raw";
  conversions[1].arguments = SoxArguments(AsFileArgument(recording), conversions[1].path);
  auto& stated = conversions[1].arguments;
  stated.erase(std::remove(stated.begin(), stated.end(), "-r48000"), stated.end());
  for (int channel = 1; channel <= 2; ++channel) {
    Conversion& c = conversions[static_cast<std::size_t>(1 + channel)];
    c.fault = "channels cancel";
    c.description = channel == 1 ? "take the left channel (SoX remix 1)"
                                 : "take the right channel (SoX remix 2)";
    c.path = folder_ + "/channel" + std::to_string(channel) + ".raw";
    c.arguments = SoxArguments(AsFileArgument(recording), c.path);
    c.arguments.push_back("remix");
    c.arguments.push_back(std::to_string(channel));
  }
  std::vector<std::thread> runs;
  for (Conversion& c : conversions) {
    runs.emplace_back([&c] {
      host::SoxRun sox;
      std::vector<std::string> warnings;
      c.made = sox.Run(c.arguments, {}, &warnings, &c.message);
    });
  }
  for (std::thread& run : runs) run.join();
  if (!conversions[0].made) {
    *message = "cannot read " + recording + " with SoX" +
               (conversions[0].message.empty() ? std::string() : ": " + conversions[0].message);
    return false;
  }
  auto add = [this](const Conversion& c) {
    readings_.push_back({c.fault, c.description, c.path, SampleFormat::kSigned32Little,
                         SampleCount(c.path, SampleFormat::kSigned32Little)});
    return readings_.size() - 1;
  };
  add(conversions[0]);
  if (conversions[1].made) {
    native_ = add(conversions[1]);
    statedRate_ = StatedRate(readings_[*native_].sampleCount, readings_[0].sampleCount);
  }
  // Only a recording with a second channel has channels to choose from.
  if (conversions[3].made) {
    alternatives_.push_back(add(conversions[2]));
    alternatives_.push_back(add(conversions[3]));
  }
  return true;
}

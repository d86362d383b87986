#include "signalview/repair/repair_readings.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>
#include <tuple>

#include "common/sox_arguments.h"
#include "signalview/analysis/diagnosis/common_rates.h"
#include "signalview/analysis/diagnosis/correction.h"
#include "signalview/analysis/recording_facts.h"
#include "signalview/source/file_access.h"
#include "signalview/source/host.h"
#include "signalview/source/recording_source.h"
#include "signalview/source/thread_or_here.h"

namespace {

// The stated rate from the two lengths, snapped to the nearest common rate
// within 2 % (the lengths of a short file, or one SoX cut short, read a
// rate a little off).
double StatedRate(std::int64_t nativeCount, std::int64_t convertedCount) {
  if (nativeCount <= 0 || convertedCount <= 0) return kRepairRate;
  const double rate =
      kRepairRate * static_cast<double>(nativeCount) / static_cast<double>(convertedCount);
  double nearest = 0;
  for (const double common : kCommonRates) {
    if (std::fabs(rate - common) <= 0.02 * common &&
        (nearest == 0 || std::fabs(rate - common) < std::fabs(rate - nearest))) {
      nearest = common;
    }
  }
  return nearest > 0 ? nearest : std::round(rate);
}

}  // namespace

void RepairReadings::Stop() {
  const std::lock_guard<std::mutex> lock(stopping_);
  stopped_ = true;
  for (host::SoxRun* run : runs_) run->End();
}

RepairReadings::~RepairReadings() {
  for (const int descriptor : descriptors_) file_access::Close(descriptor);
}

bool RepairReadings::Make(const std::string& recording, bool raw, std::string* message) {
  raw_ = raw;
  if (raw) {
    const int descriptor = file_access::OpenForReading(recording);
    if (descriptor < 0) {
      *message = "cannot read " + recording;
      return false;
    }
    descriptors_.push_back(descriptor);
    for (const auto& [fault, description, format] :
         {std::tuple{"", "", SampleFormat::kSigned32Little},
          std::tuple{"raw sample format", "read as 16-bit samples", SampleFormat::kSigned16Little},
          std::tuple{"raw sample format", "read as big-endian samples",
                     SampleFormat::kSigned32Big}}) {
      readings_.push_back(
          {fault, description, descriptor, format, SampleCount(descriptor, format)});
    }
    native_ = 0;
    alternatives_ = {1, 2};
    return true;
  }
  struct Conversion {
    std::string fault;
    std::string description;
    std::vector<std::string> arguments;
    int descriptor = -1;
    bool made = false;
    std::string message;
  };
  const std::string input = AsFileArgument(recording);
  // The channels the file states, so that only a recording with a second
  // channel gets the readings of one channel each.
  std::string description;
  const bool described =
      host::SoxText({"--no-glob", "-V3", input, "-n", "trim", "0", "0"}, &description);
  const bool channels = described && ParseSoxInfo(description).channels >= 2;
  std::vector<Conversion> conversions(channels ? 4 : 2);
  conversions[0].arguments = SoxArguments(input, "-");
  conversions[1].fault = "wrong rate";
  conversions[1].description = "SoX without its rate change";
  conversions[1].arguments = SoxArguments(input, "-");
  auto& stated = conversions[1].arguments;
  stated.erase(std::remove(stated.begin(), stated.end(), "-r48000"), stated.end());
  for (int channel = 1; channels && channel <= 2; ++channel) {
    Conversion& c = conversions[static_cast<std::size_t>(1 + channel)];
    c.fault = "channels cancel";
    c.description = channel == 1 ? "take the left channel (SoX remix 1, no rate change)"
                                 : "take the right channel (SoX remix 2, no rate change)";
    c.arguments = stated;
    c.arguments.push_back("remix");
    c.arguments.push_back(std::to_string(channel));
  }
  for (Conversion& c : conversions) {
    c.descriptor = host::MakeUnnamedFile();
    if (c.descriptor < 0) {
      *message = "cannot make a temporary file for the converted samples";
      for (const Conversion& made : conversions) {
        if (made.descriptor >= 0) file_access::Close(made.descriptor);
      }
      return false;
    }
  }
  std::vector<host::SoxRun> sox(conversions.size());
  {
    const std::lock_guard<std::mutex> lock(stopping_);
    for (host::SoxRun& run : sox) {
      if (stopped_) run.End();
      runs_.push_back(&run);
    }
  }
  std::vector<std::thread> runs;
  for (std::size_t k = 0; k < conversions.size(); ++k) {
    const auto convert = [&c = conversions[k], &run = sox[k]] {
      try {
        std::vector<std::string> warnings;
        c.made = run.Run(c.arguments, c.descriptor, {}, &warnings, &c.message);
      } catch (const std::bad_alloc&) {
        c.message = "not enough memory";
      }
    };
    std::thread run;
    if (StartOrRunHere(&run, convert)) runs.push_back(std::move(run));
  }
  for (std::thread& run : runs) run.join();
  {
    const std::lock_guard<std::mutex> lock(stopping_);
    runs_.clear();
  }
  for (const Conversion& c : conversions) descriptors_.push_back(c.descriptor);
  // A reading that could not be made (no room for it, SoX ended by a
  // signal) is no candidate that found nothing: the search would answer
  // without it.
  for (const Conversion& c : conversions) {
    if (c.made) continue;
    *message = "cannot read " + recording + " with SoX" +
               (c.description.empty() ? std::string() : " (" + c.description + ")") +
               (c.message.empty() ? std::string() : ": " + c.message);
    return false;
  }
  auto add = [this](const Conversion& c) {
    readings_.push_back({c.fault, c.description, c.descriptor, SampleFormat::kSigned32Little,
                         SampleCount(c.descriptor, SampleFormat::kSigned32Little)});
    return readings_.size() - 1;
  };
  add(conversions[0]);
  native_ = add(conversions[1]);
  statedRate_ = StatedRate(readings_[*native_].sampleCount, readings_[0].sampleCount);
  if (channels) {
    alternatives_.push_back(add(conversions[2]));
    alternatives_.push_back(add(conversions[3]));
  }
  return true;
}

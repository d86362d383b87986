#include "signalview/repair/repair_readings.h"

#include <algorithm>
#include <new>
#include <thread>
#include <tuple>

#include "common/sox_arguments.h"
#include "signalview/source/file_access.h"
#include "signalview/source/recording_source.h"
#include "signalview/source/thread_or_here.h"

void RepairReadings::Stop() {
  const std::lock_guard<std::mutex> lock(stopping_);
  stopped_ = true;
  for (host::SoxRun* run : runs_) run->End();
}

RepairReadings::~RepairReadings() {
  for (const int descriptor : descriptors_) file_access::Close(descriptor);
}

bool RepairReadings::Describe(const std::string& recording, bool raw, const RecordingLabel& label,
                              const SampleFile& samples, std::string* message) {
  raw_ = raw;
  recording_ = recording;
  if (!samples_.OpenSameFile(samples)) {
    *message = "cannot read " + recording;
    return false;
  }
  const int descriptor = samples_.descriptor();
  if (raw) {
    for (const auto& [fault, description, format] :
         {std::tuple{"", "", SampleFormat::kSigned32Little},
          std::tuple{"raw sample format", "read as 16-bit samples", SampleFormat::kSigned16Little},
          std::tuple{"raw sample format", "read as big-endian samples",
                     SampleFormat::kSigned32Big}}) {
      readings_.push_back(
          {fault, description, descriptor, format, SampleCount(descriptor, format)});
    }
    conversions_.resize(readings_.size());
    native_ = 0;
    alternatives_ = {1, 2};
    return true;
  }
  readings_.push_back({"", "", descriptor, SampleFormat::kSigned32Little,
                       SampleCount(descriptor, SampleFormat::kSigned32Little)});
  conversions_.emplace_back();
  const std::string input = AsFileArgument(recording);
  std::vector<std::string> stated = SoxArguments(input, "-");
  stated.erase(std::remove(stated.begin(), stated.end(), "-r48000"), stated.end());
  // At 48000 the samples at the stated rate are reading 0 itself; a rate
  // the file does not state gives none to try others against.
  statedRate_ = label.rate > 0 ? label.rate : kRepairRate;
  if (label.rate > 0 && label.rate != kRepairRate) {
    native_ = readings_.size();
    readings_.push_back({"wrong rate", "SoX without its rate change"});
    conversions_.push_back(stated);
  } else if (label.rate > 0) {
    native_ = 0;
  }
  // Only a recording with a second channel gets the readings of one
  // channel each.
  for (int channel = 1; label.channels >= 2 && channel <= 2; ++channel) {
    alternatives_.push_back(readings_.size());
    readings_.push_back({"channels cancel",
                         channel == 1 ? "take the left channel (SoX remix 1, no rate change)"
                                      : "take the right channel (SoX remix 2, no rate change)"});
    conversions_.push_back(stated);
    conversions_.back().push_back("remix");
    conversions_.back().push_back(std::to_string(channel));
  }
  return true;
}

bool RepairReadings::Make(const std::vector<RepairCandidate>& candidates, std::string* message) {
  struct Conversion {
    std::size_t reading = 0;
    int descriptor = -1;
    bool made = false;
    std::string message;
  };
  std::vector<Conversion> conversions;
  for (std::size_t k = 0; k < readings_.size(); ++k) {
    const bool used = std::any_of(candidates.begin(), candidates.end(),
                                  [k](const RepairCandidate& c) { return c.reading == k; });
    if (used && !conversions_[k].empty() && readings_[k].descriptor < 0) {
      conversions.push_back({k, -1, false, {}});
    }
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
    if (stopped_) {
      for (const Conversion& c : conversions) file_access::Close(c.descriptor);
      return false;
    }
    for (host::SoxRun& run : sox) runs_.push_back(&run);
  }
  std::vector<std::thread> runs;
  for (std::size_t k = 0; k < conversions.size(); ++k) {
    const auto convert = [&c = conversions[k], &run = sox[k],
                          &arguments = conversions_[conversions[k].reading]] {
      try {
        std::vector<std::string> warnings;
        c.made = run.Run(arguments, c.descriptor, {}, &warnings, &c.message);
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
    *message = "cannot read " + recording_ + " with SoX (" + readings_[c.reading].description +
               ")" + (c.message.empty() ? std::string() : ": " + c.message);
    return false;
  }
  for (const Conversion& c : conversions) {
    RepairReading& reading = readings_[c.reading];
    reading.descriptor = c.descriptor;
    reading.sampleCount = SampleCount(c.descriptor, reading.format);
  }
  return true;
}

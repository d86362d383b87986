#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/repair/repair_candidate.h"
#include "signalview/source/host.h"
#include "signalview/source/sample_file.h"

// The readings of one recording that candidates start from. Reading 0 is
// the samples as Brannock's SoX step gives them to the Demodulator: the
// conversion the analysis read, shared, never made twice. The further
// readings are named first and made only for the candidates that use them;
// SoX's are kept in files without a name, which go when this goes, however
// the program ends. So the temporary disk is one conversion and what the
// chosen candidates need.
class RepairReadings {
 public:
  RepairReadings() = default;
  ~RepairReadings();
  RepairReadings(const RepairReadings&) = delete;
  RepairReadings& operator=(const RepairReadings&) = delete;

  // raw: the recording is a raw sample file as the Demodulator reads it.
  // `samples` is what the analysis read of it; `label` what its file
  // states, which tells the further readings there are: the samples at a
  // stated rate other than 48000, each channel of several. False, with the
  // reason, when the samples cannot be shared.
  bool Describe(const std::string& recording, bool raw, const RecordingLabel& label,
                const SampleFile& samples, std::string* message);

  // Makes the further readings that `candidates` use, by SoX, at once.
  // False, with the reason, when one cannot be made, or Stop came.
  bool Make(const std::vector<RepairCandidate>& candidates, std::string* message);

  // From any thread, before Make or during it: Make ends its SoX runs at
  // once (or starts none) and returns false.
  void Stop();

  const std::vector<RepairReading>& readings() const { return readings_; }
  // The samples at the rate the recording states (SoX without a rate
  // change; a raw file as it is), and that rate.
  std::optional<std::size_t> native() const { return native_; }
  double statedRate() const { return statedRate_; }
  // Further readings that need no steps of their own: one channel of a
  // recording with several, a raw file in another sample format.
  const std::vector<std::size_t>& alternatives() const { return alternatives_; }
  // The alternatives are channels (else sample formats of a raw file).
  bool channels() const { return !raw_; }

 private:
  std::mutex stopping_;  // guards stopped_ and runs_
  bool stopped_ = false;
  std::vector<host::SoxRun*> runs_;  // the runs of Make under way
  SampleFile samples_;               // reading 0's file, shared with the analysis
  std::vector<int> descriptors_;     // the files of the readings made
  std::vector<RepairReading> readings_;
  // SoX's arguments for each reading, empty for those that need no SoX.
  std::vector<std::vector<std::string>> conversions_;
  std::string recording_;
  std::optional<std::size_t> native_;
  double statedRate_ = 48000.0;
  std::vector<std::size_t> alternatives_;
  bool raw_ = false;
};

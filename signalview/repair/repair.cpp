#include "signalview/repair/repair.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "signalview/analysis/frame_tracker.h"
#include "signalview/repair/candidate_builder.h"
#include "signalview/repair/wav_writer.h"
#include "signalview/source/output_file.h"

namespace {

std::string Steps(const RepairCandidate& candidate, const RepairReadings& readings) {
  std::string text;
  auto add = [&text](const std::string& step) { text += (text.empty() ? "" : "; ") + step; };
  if (candidate.reading != 0) add(readings.readings()[candidate.reading].description);
  for (const StepSettings& step : candidate.steps) add(DescribeStep(step));
  return text;
}

}  // namespace

RepairBasis BasisOf(const RecordingAnalysis& analysis) {
  RepairBasis basis;
  const FrameTally tally = TallyFrames(analysis.frames);
  basis.asItIs.confident = tally.confident;
  basis.asItIs.ended = tally.confident + tally.doubtful;
  basis.asItIs.cut = tally.cut;
  double peak = 0;
  for (const BlockEnvelope& block : analysis.envelope) {
    peak = std::max({peak, std::abs(static_cast<double>(block.low)),
                     std::abs(static_cast<double>(block.high))});
  }
  basis.peak = peak / 2147483648.0;
  return basis;
}

RepairFindings PlanRepair(const RepairBasis& basis, const Diagnostics& diagnostics,
                          const RepairReadings& readings) {
  RepairFindings plan;
  plan.asItIs = basis.asItIs;
  plan.candidates = BuildCandidates(diagnostics, basis.peak, readings);
  return plan;
}

void RunRepair(RepairFindings& plan, const RepairReadings& readings,
               const RepairProgress& progress) {
  plan.frames = RunCandidates(plan.candidates, readings.readings(), progress);
  if (plan.frames.size() != plan.candidates.size()) {
    plan.candidates.clear();
    plan.frames.clear();
  }
  plan.chosen = ChooseCandidate(plan.candidates, plan.frames, plan.asItIs);
}

bool WriteRepair(const RepairFindings& findings, const RepairReadings& readings,
                 const std::string& target, const std::string& recording, std::string* message) {
  const RepairCandidate& candidate = findings.candidates[*findings.chosen];
  return WriteOutputFile(
      target, recording,
      [&](std::FILE* file) {
        WavWriter wav(file, findings.frames[*findings.chosen].samples);
        std::atomic<std::int64_t> done{0};
        const std::atomic<bool> neverStop{false};
        FrameCounts frames;
        const bool written = RunCandidate(
            candidate, readings.readings(), done, neverStop,
            [&wav](const std::int32_t* samples, std::size_t count) {
              return wav.Write(samples, count);
            },
            &frames);
        const FrameCounts& found = findings.frames[*findings.chosen];
        return written && wav.Finish() && frames.ended == found.ended &&
               frames.confident == found.confident;
      },
      message);
}

std::string RepairTable(const RepairFindings& findings, const RepairReadings& readings) {
  std::string table =
      "Every candidate ran through the Demodulator's own stages. A frame counts only\n"
      "when it ends in END; the frame format has no checksum, so a frame is confident\n"
      "when every bit of it was decided with the filter level at least " +
      std::to_string(kConfidentMargin) +
      "\n"
      "from the slicing level 300. Confident frames are the measure, then END frames,\n"
      "and nothing more is claimed; no candidate with fewer confident frames than the\n"
      "recording as it is is chosen. Among close calls (within a tenth of the best)\n"
      "a candidate drops out whose eye is narrower than the widest by more than a\n"
      "tenth: the eye is the 10th percentile of how far the filter level stays from\n"
      "the slicing level 300 at the sampling instants in frames, which a wrong clock\n"
      "or shift closes.\n\n";
  char line[512];
  std::snprintf(line, sizeof line, "%3s  %-36s %6s %4s %4s %4s  %s\n", "", "candidate", "END",
                "conf", "CUT", "eye", "steps");
  table += line;
  std::snprintf(line, sizeof line, "%3s  %-36s %6zu %4zu %4zu %4s  %s\n", "",
                "the recording as it is", findings.asItIs.ended, findings.asItIs.confident,
                findings.asItIs.cut, "", "-");
  table += line;
  const bool run = findings.frames.size() == findings.candidates.size();
  for (std::size_t k = 0; k < findings.candidates.size(); ++k) {
    const RepairCandidate& candidate = findings.candidates[k];
    if (run) {
      const FrameCounts& frames = findings.frames[k];
      std::snprintf(line, sizeof line, "%3s  %-36s %6zu %4zu %4zu %4zu  %s\n",
                    findings.chosen == k ? "=>" : "", candidate.name.c_str(), frames.ended,
                    frames.confident, frames.cut, frames.eye, Steps(candidate, readings).c_str());
    } else {
      std::snprintf(line, sizeof line, "%3s  %-36s %6s %4s %4s %4s  %s\n", "",
                    candidate.name.c_str(), "...", "...", "...", "...",
                    Steps(candidate, readings).c_str());
    }
    table += line;
  }
  table += "\n";
  if (!run) {
    std::snprintf(line, sizeof line, "Running %zu candidates ...\n", findings.candidates.size());
  } else if (findings.chosen) {
    const FrameCounts& chosen = findings.frames[*findings.chosen];
    std::snprintf(line, sizeof line,
                  "Chosen: %s, %zu END frames (and %zu CUT), %zu confident, against %zu (%zu "
                  "confident) as it is.\n",
                  findings.candidates[*findings.chosen].name.c_str(), chosen.ended, chosen.cut,
                  chosen.confident, findings.asItIs.ended, findings.asItIs.confident);
  } else {
    std::snprintf(line, sizeof line,
                  "No candidate gives more END frames or more confident frames than the "
                  "recording as it is (%zu, %zu confident).\n",
                  findings.asItIs.ended, findings.asItIs.confident);
  }
  table += line;
  return table;
}

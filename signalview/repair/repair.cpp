#include "signalview/repair/repair.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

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
  for (const Frame& frame : analysis.frames)
    ++(frame.ended ? basis.asItIs.ended : basis.asItIs.cut);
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
  plan.chosen = ChooseCandidate(plan.candidates, plan.frames, plan.asItIs.ended);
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
        return written && wav.Finish() && frames.ended == findings.frames[*findings.chosen].ended;
      },
      message);
}

std::string RepairTable(const RepairFindings& findings, const RepairReadings& readings) {
  std::string table =
      "Every candidate ran through the Demodulator's own stages. A frame counts only\n"
      "when it ends in END; the frame format has no checksum, so more END frames is\n"
      "the measure, and nothing more is claimed. Among close calls (within a tenth\n"
      "of the most END frames) a candidate drops out whose eye is narrower than the\n"
      "widest by more than a tenth: the eye is the 10th percentile of how far the\n"
      "filter level stays from the slicing level 300 at the sampling instants in\n"
      "frames, which a wrong clock or shift closes.\n\n";
  char line[512];
  std::snprintf(line, sizeof line, "%3s  %-36s %6s %4s %4s  %s\n", "", "candidate", "END", "CUT",
                "eye", "steps");
  table += line;
  std::snprintf(line, sizeof line, "%3s  %-36s %6zu %4zu %4s  %s\n", "", "the recording as it is",
                findings.asItIs.ended, findings.asItIs.cut, "", "-");
  table += line;
  const bool run = findings.frames.size() == findings.candidates.size();
  for (std::size_t k = 0; k < findings.candidates.size(); ++k) {
    const RepairCandidate& candidate = findings.candidates[k];
    if (run) {
      std::snprintf(line, sizeof line, "%3s  %-36s %6zu %4zu %4zu  %s\n",
                    findings.chosen == k ? "=>" : "", candidate.name.c_str(),
                    findings.frames[k].ended, findings.frames[k].cut, findings.frames[k].eye,
                    Steps(candidate, readings).c_str());
    } else {
      std::snprintf(line, sizeof line, "%3s  %-36s %6s %4s %4s  %s\n", "", candidate.name.c_str(),
                    "...", "...", "...", Steps(candidate, readings).c_str());
    }
    table += line;
  }
  table += "\n";
  if (!run) {
    std::snprintf(line, sizeof line, "Running %zu candidates ...\n", findings.candidates.size());
  } else if (findings.chosen) {
    std::snprintf(
        line, sizeof line, "Chosen: %s, %zu END frames (and %zu CUT) against %zu as it is.\n",
        findings.candidates[*findings.chosen].name.c_str(), findings.frames[*findings.chosen].ended,
        findings.frames[*findings.chosen].cut, findings.asItIs.ended);
  } else {
    std::snprintf(line, sizeof line,
                  "No candidate gives more END frames than the recording as it is (%zu).\n",
                  findings.asItIs.ended);
  }
  table += line;
  return table;
}

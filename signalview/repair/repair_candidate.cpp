#include "signalview/repair/repair_candidate.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "signalview/repair/band_limit_step.h"
#include "signalview/repair/click_remover_step.h"
#include "signalview/repair/equalise_step.h"
#include "signalview/repair/frequency_shift_step.h"
#include "signalview/repair/high_pass_step.h"
#include "signalview/repair/level_step.h"
#include "signalview/analysis/diagnosis/correction.h"
#include "signalview/repair/resample_step.h"
#include "signalview/repair/reverse_step.h"
#include "signalview/repair/speed_follow_step.h"
#include "signalview/repair/tone_follow_step.h"
#include "signalview/repair/tone_swap_step.h"
#include "signalview/repair/zero_lift_step.h"

namespace {

std::string Format(const char* format, double value, double value2 = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, value, value2);
  return text;
}

}  // namespace

std::string DescribeStep(const StepSettings& step) {
  switch (step.kind) {
    case StepKind::kHighPass:
      return Format("high-pass below %.0f Hz (DC, hum)", step.value);
    case StepKind::kFrequencyShift:
      return Format("shift tones by %+.0f Hz", step.value);
    case StepKind::kToneFollow:
      return Format("follow drifting tones from %.0f/%.0f Hz", step.value, step.value2);
    case StepKind::kToneSwap:
      return "swap tones (mirror about 1500 Hz)";
    case StepKind::kRealRate:
      return Format("samples are at %.0f Hz: resample to 48000", step.value);
    case StepKind::kClockCorrection:
      return Format("bit clock %+.1f %%: resample, tones back", step.value);
    case StepKind::kBandLimit:
      return Format("limit to %.0f-%.0f Hz", BandLimitStep::kLowEdgeHz, BandLimitStep::kHighEdgeHz);
    case StepKind::kZeroLift:
      return "lift exact zeros";
    case StepKind::kLevel:
      return Format("level x%.3g", step.value);
    case StepKind::kReverse:
      return "play backwards";
    case StepKind::kClickRemoval:
      return "remove clicks";
    case StepKind::kEqualise:
      return Format("raise the tone at %.0f Hz x%.1f", step.value, step.value2);
    case StepKind::kSpeedFollow:
      return Format("follow the tape's speed from %.0f/%.0f Hz", step.value, step.value2);
  }
  return {};
}

// liquid-dsp, which several steps build their filters with, does not check
// its allocations: where memory is short it writes through a null pointer.
// A step is made only where far more room than its filters take can be
// had; else the run ends for lack of memory.
constexpr std::size_t kStepRoom = std::size_t{4} << 20;

std::unique_ptr<RepairStep> MakeStep(const StepSettings& step) {
  if (!std::unique_ptr<char[]>(new (std::nothrow) char[kStepRoom])) throw std::bad_alloc();
  switch (step.kind) {
    case StepKind::kHighPass:
      return std::make_unique<HighPassStep>(step.value);
    case StepKind::kFrequencyShift:
      return std::make_unique<FrequencyShiftStep>(step.value);
    case StepKind::kToneFollow:
      return std::make_unique<ToneFollowStep>(step.value, step.value2);
    case StepKind::kToneSwap:
      return std::make_unique<ToneSwapStep>();
    case StepKind::kRealRate:
      return std::make_unique<ResampleStep>(kRepairRate / step.value);
    case StepKind::kClockCorrection:
      return std::make_unique<ResampleStep>(1.0 + step.value / 100.0);
    case StepKind::kBandLimit:
      return std::make_unique<BandLimitStep>();
    case StepKind::kZeroLift:
      return std::make_unique<ZeroLiftStep>();
    case StepKind::kLevel:
      return std::make_unique<LevelStep>(step.value);
    case StepKind::kReverse:
      return std::make_unique<ReverseStep>();
    case StepKind::kClickRemoval:
      return std::make_unique<ClickRemoverStep>();
    case StepKind::kEqualise:
      return std::make_unique<EqualiseStep>(step.value, step.value2);
    case StepKind::kSpeedFollow:
      return std::make_unique<SpeedFollowStep>(step.value, step.value2);
  }
  return nullptr;
}

std::size_t StepCount(const RepairCandidate& candidate) {
  return candidate.steps.size() + (candidate.reading == 0 ? 0 : 1);
}

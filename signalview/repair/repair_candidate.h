#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "signalview/repair/repair_step.h"
#include "signalview/repair/sample_reader.h"

// One way of reading the recording's samples: SoX's conversion as Brannock
// asks for it, or another conversion or interpretation of the same file.
struct RepairReading {
  std::string fault;        // what it answers; empty for the reading Brannock makes
  std::string description;  // what it does
  int descriptor = -1;      // a headerless sample file, open for reading
  SampleFormat format = SampleFormat::kSigned32Little;
  std::int64_t sampleCount = 0;
};

enum class StepKind {
  kHighPass,        // value: cut-off in Hz
  kFrequencyShift,  // value: Hz
  kToneFollow,      // value, value2: the tones to start from, in Hz
  kToneSwap,
  kRealRate,         // value: the rate the samples really have, in Hz
  kClockCorrection,  // value: how fast the sender's bit clock runs, in per cent
  kBandLimit,
  kZeroLift,
  kLevel,  // value: gain
  kReverse,
  kClickRemoval,
};

struct StepSettings {
  StepKind kind;
  double value = 0;
  double value2 = 0;
};

// What the step does, with its figures, in a few words.
std::string DescribeStep(const StepSettings& step);
std::unique_ptr<RepairStep> MakeStep(const StepSettings& step);

struct RepairCandidate {
  std::string name;     // the fault it answers
  std::size_t reading;  // index into the readings; 0 is Brannock's
  std::vector<StepSettings> steps;
};

// Steps for the choice between candidates: another reading counts as one.
std::size_t StepCount(const RepairCandidate& candidate);

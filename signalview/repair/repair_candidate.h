#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "signalview/analysis/diagnosis/correction.h"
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

// What the step does, with its figures, in a few words.
std::string DescribeStep(const StepSettings& step);
std::unique_ptr<RepairStep> MakeStep(const StepSettings& step);

// Steps for the choice between candidates: another reading counts as one.
std::size_t StepCount(const RepairCandidate& candidate);

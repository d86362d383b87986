// A headerless sample file, whatever it holds, read in any of the formats
// the repair reads, and one repair step over its samples. Read in blocks of
// any sizes, the file gives the same samples as read at once, as many as it
// holds whole ones, each within full scale. The step gives the same samples
// however its input is cut into blocks, and none is NaN, infinite or beyond
// 8 times full scale (an unstable filter or a resampler that runs off goes
// far past that).
//
// Input: the samples from the front; from the back the format, the step and
// its figures (within the ranges the candidates use), and the seed of the
// block sizes (1 to 700 samples).

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "signalview/repair/repair_candidate.h"
#include "signalview/analysis/diagnosis/common_rates.h"
#include "signalview/analysis/diagnosis/correction.h"
#include "signalview/repair/sample_reader.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

// Block sizes from a seed, so that the input's samples stay one piece.
class BlockSizes {
 public:
  explicit BlockSizes(std::uint32_t seed) : state_(seed) {}
  std::size_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return 1 + (state_ >> 8) % 700;
  }

 private:
  std::uint32_t state_;
};

StepSettings ChooseStep(FuzzedDataProvider& input) {
  const StepKind kind =
      input.PickValueInArray({StepKind::kHighPass, StepKind::kFrequencyShift, StepKind::kToneFollow,
                              StepKind::kToneSwap, StepKind::kRealRate, StepKind::kClockCorrection,
                              StepKind::kBandLimit, StepKind::kZeroLift, StepKind::kLevel,
                              StepKind::kReverse, StepKind::kClickRemoval, StepKind::kEqualise,
                              StepKind::kSpeedFollow});
  switch (kind) {
    case StepKind::kHighPass:
      return {kind, input.ConsumeFloatingPointInRange(10.0, 600.0)};
    case StepKind::kFrequencyShift:
      return {kind, input.ConsumeFloatingPointInRange(-600.0, 600.0)};
    case StepKind::kToneFollow:
    case StepKind::kSpeedFollow: {
      const double low = input.ConsumeFloatingPointInRange(300.0, 3000.0);
      return {kind, low, input.ConsumeFloatingPointInRange(low, 4000.0)};
    }
    case StepKind::kRealRate:
      return {kind, input.PickValueInArray(kCommonRates)};
    case StepKind::kClockCorrection:
      return {kind, input.ConsumeFloatingPointInRange(-5.0, 5.0)};
    case StepKind::kLevel:
      return {kind, input.ConsumeFloatingPointInRange(0.0, 1.0)};
    case StepKind::kEqualise: {
      const double tone = input.ConsumeFloatingPointInRange(900.0, 2200.0);
      return {kind, tone, input.ConsumeFloatingPointInRange(1.0, 10.0)};
    }
    default:
      return {kind};
  }
}

// The step over `samples`, cut into blocks by `sizes` (all at once without).
std::vector<float> Apply(const StepSettings& settings, const std::vector<float>& samples,
                         BlockSizes* sizes) {
  const std::unique_ptr<RepairStep> step = MakeStep(settings);
  std::vector<float> out;
  std::vector<float> block;
  std::size_t at = 0;
  do {
    const std::size_t count = sizes ? std::min(sizes->Next(), samples.size() - at) : samples.size();
    block.assign(samples.begin() + static_cast<std::ptrdiff_t>(at),
                 samples.begin() + static_cast<std::ptrdiff_t>(at + count));
    at += count;
    step->Process(block, at == samples.size());
    out.insert(out.end(), block.begin(), block.end());
  } while (at < samples.size());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  FuzzedDataProvider input(data, size);
  const SampleFormat format = input.PickValueInArray(
      {SampleFormat::kSigned32Little, SampleFormat::kSigned16Little, SampleFormat::kSigned32Big});
  const StepSettings step = ChooseStep(input);
  const std::uint32_t seed = input.ConsumeIntegral<std::uint32_t>();
  const std::vector<std::uint8_t> bytes = input.ConsumeRemainingBytes<std::uint8_t>();

  const int file = memfd_create("samples", MFD_CLOEXEC);
  Require(file >= 0, "a file in memory can be made");
  Require(write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
          "the samples can be written");
  const std::size_t whole = bytes.size() / static_cast<std::size_t>(BytesPerSample(format));
  Require(SampleCount(file, format) == static_cast<std::int64_t>(whole),
          "the file holds as many samples as whole ones fit");

  std::vector<float> samples;
  SampleReader all(file, format);
  std::vector<float> block;
  if (all.Read(whole, &block)) samples = block;
  Require(samples.size() == whole, "read at once, every whole sample comes");
  Require(!all.Read(1, &block) && block.empty(), "after the last sample, nothing more");
  std::vector<float> inBlocks;
  SampleReader blockwise(file, format);
  BlockSizes readSizes(seed);
  while (blockwise.Read(readSizes.Next(), &block))
    inBlocks.insert(inBlocks.end(), block.begin(), block.end());
  close(file);
  Require(inBlocks == samples, "read in blocks, the same samples come");
  for (const float x : samples)
    Require(x >= -1.0f && x <= 1.0f, "each sample lies within full scale");

  BlockSizes stepSizes(seed);
  const std::vector<float> cut = Apply(step, samples, &stepSizes);
  const std::vector<float> once = Apply(step, samples, nullptr);
  // Bit for bit, NaN too.
  Require(
      cut.size() == once.size() &&
          (once.empty() || std::memcmp(cut.data(), once.data(), once.size() * sizeof(float)) == 0),
      "the step gives the same samples however its input is cut into blocks");
  for (const float y : once) {
    Require(std::isfinite(y) && std::fabs(y) <= 8.0f,
            "each sample out is finite and within 8 times full scale");
  }
  return 0;
}

// The repair's steps on plain tones, and the choice between candidates.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "signalview/repair/candidate_run.h"
#include "signalview/repair/repair.h"
#include "signalview/repair/repair_candidate.h"
#include "signalview/repair/sample_conversion.h"
#include "signalview/repair/zero_lift_step.h"

namespace {

std::vector<float> Tone(double hz, std::size_t count, double rate = 48000) {
  std::vector<float> tone(count);
  for (std::size_t k = 0; k < count; ++k) {
    tone[k] =
        static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(k) / rate + 0.3));
  }
  return tone;
}

// Runs a step over the samples in blocks of `blockSize`.
std::vector<float> Apply(const StepSettings& settings, const std::vector<float>& in,
                         std::size_t blockSize = 1000) {
  const std::unique_ptr<RepairStep> step = MakeStep(settings);
  std::vector<float> out;
  for (std::size_t at = 0; at < in.size(); at += blockSize) {
    const std::size_t end = std::min(at + blockSize, in.size());
    std::vector<float> block(in.begin() + static_cast<std::ptrdiff_t>(at),
                             in.begin() + static_cast<std::ptrdiff_t>(end));
    step->Process(block, end == in.size());
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

// Frequency from the sign changes in the middle half (away from the filters' start).
double Frequency(const std::vector<float>& samples, double rate = 48000) {
  const std::size_t first = samples.size() / 4;
  const std::size_t last = 3 * samples.size() / 4;
  int changes = 0;
  for (std::size_t k = first + 1; k < last; ++k)
    changes += (samples[k - 1] < 0) != (samples[k] < 0);
  return changes * rate / 2 / static_cast<double>(last - first);
}

TEST(RepairSteps, MoveTonesWhereTheyShouldBe) {
  struct Case {
    StepSettings step;
    double inHz;
    double outHz;
  };
  const Case cases[] = {
      {{StepKind::kFrequencyShift, 250}, 1200, 1450},
      {{StepKind::kFrequencyShift, -300}, 1800, 1500},
      {{StepKind::kToneSwap}, 1200, 1800},
      {{StepKind::kToneSwap}, 1800, 1200},
      {{StepKind::kToneFollow, 1450, 2050}, 1450, 1200},
      {{StepKind::kHighPass, 600}, 1200, 1200},
      {{StepKind::kBandLimit}, 1800, 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DescribeStep(c.step) + " on " + std::to_string(c.inHz));
    const std::vector<float> in = Tone(c.inHz, 48000);
    const std::vector<float> out = Apply(c.step, in);
    EXPECT_EQ(out.size(), in.size());  // the timing is kept
    EXPECT_NEAR(Frequency(out), c.outHz, 3);
  }
}

// Each step keeps its state from block to block: where the recording is cut
// into blocks changes nothing.
TEST(RepairSteps, OutputDoesNotDependOnTheBlocks) {
  std::vector<float> in = Tone(1300, 9000);
  for (std::size_t k = 3000; k < 3100; ++k) in[k] = 0;  // zeros across block ends
  const StepSettings steps[] = {
      {StepKind::kHighPass, 600},
      {StepKind::kFrequencyShift, 200},
      {StepKind::kToneFollow, 1200, 1800},
      {StepKind::kToneSwap},
      {StepKind::kRealRate, 44100},
      {StepKind::kClockCorrection, -3},
      {StepKind::kBandLimit},
      {StepKind::kZeroLift},
      {StepKind::kLevel, 2},
      {StepKind::kReverse},
      {StepKind::kClickRemoval},
      {StepKind::kEqualise, 1800, 5},
      {StepKind::kSpeedFollow, 1200, 1800},
  };
  for (const StepSettings& step : steps) {
    SCOPED_TRACE(DescribeStep(step));
    const std::vector<float> whole = Apply(step, in, in.size());
    for (const std::size_t blockSize : {1, 255, 4096}) EXPECT_EQ(Apply(step, in, blockSize), whole);
  }
}

TEST(RepairSteps, ResamplingKeepsTheDurationAtTheNewRate) {
  const std::vector<float> in = Tone(1200, 44100, 44100);
  const std::vector<float> out = Apply({StepKind::kRealRate, 44100}, in);
  EXPECT_NEAR(static_cast<double>(out.size()), 48000, 40);
  EXPECT_NEAR(Frequency(out), 1200, 3);
  // A clock 3 % fast: the bits are stretched by 3 %.
  EXPECT_NEAR(static_cast<double>(Apply({StepKind::kClockCorrection, 3}, Tone(1200, 48000)).size()),
              49440, 40);
}

// A tone played from a tape whose speed swings by `percent` at `hz`, or
// runs steadily off: its phase follows the tape's position.
std::vector<float> TapeTone(double toneHz, double speedOff, double hz, double percent,
                            std::size_t count) {
  std::vector<float> tone(count);
  for (std::size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / 48000;
    const double swing =
        hz > 0 ? percent / 100 / (2 * M_PI * hz) * (1 - std::cos(2 * M_PI * hz * t)) : 0;
    const double position = (1 + speedOff) * t + swing;
    tone[k] = static_cast<float>(0.5 * std::sin(2 * M_PI * toneHz * position + 0.3));
  }
  return tone;
}

// The largest departure from `hz` of the frequency, from the rising
// crossings of each 5 ms piece of the middle half.
double LargestDeparture(const std::vector<float>& samples, double hz) {
  double largest = 0;
  for (std::size_t at = samples.size() / 4; at + 240 < 3 * samples.size() / 4; at += 240) {
    const std::vector<float> piece(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                   samples.begin() + static_cast<std::ptrdiff_t>(at + 240));
    double first = -1;
    double last = -1;
    int rises = 0;
    for (std::size_t k = 1; k < piece.size(); ++k) {
      if (piece[k - 1] < 0 && piece[k] >= 0) {
        const double crossing = static_cast<double>(k) - piece[k] / (piece[k] - piece[k - 1]);
        if (first < 0) {
          first = crossing;
        } else {
          ++rises;
        }
        last = crossing;
      }
    }
    if (rises > 0) largest = std::max(largest, std::fabs(rises * 48000 / (last - first) - hz));
  }
  return largest;
}

// Following the speed brings a tone whose tape wavers, or runs steadily
// fast, back to its own frequency, and the recording to its length at the
// right speed; a tone at the speed it should have passes as it is.
TEST(RepairSteps, SpeedFollowingUndoesTheTapesSpeed) {
  struct Case {
    double toneHz;
    double speedOff;
    double hz;
    double percent;
  };
  const Case cases[] = {
      {1200, 0, 2, 3}, {1800, 0, 8, 2}, {1200, 0.03, 0, 0}, {1800, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.toneHz) + " Hz, " + std::to_string(c.percent) + " % at " +
                 std::to_string(c.hz) + " Hz, off by " + std::to_string(c.speedOff));
    const std::vector<float> in = TapeTone(c.toneHz, c.speedOff, c.hz, c.percent, 96000);
    const std::vector<float> out = Apply({StepKind::kSpeedFollow, 1200, 1800}, in);
    EXPECT_NEAR(static_cast<double>(out.size()), 96000 * (1 + c.speedOff), 100);
    EXPECT_LT(LargestDeparture(out, c.toneHz), 0.004 * c.toneHz);
  }
}

TEST(RepairSteps, HumAndDcGoBeforeTheTones) {
  std::vector<float> in = Tone(1200, 48000);
  for (std::size_t k = 0; k < in.size(); ++k) {
    in[k] = 0.3f * in[k] + 0.3f +
            0.3f * static_cast<float>(std::sin(2 * M_PI * 50 * static_cast<double>(k) / 48000));
  }
  EXPECT_LT(Frequency(in), 600);  // the tone's crossings are hidden
  EXPECT_NEAR(Frequency(Apply({StepKind::kHighPass, 600}, in)), 1200, 3);
}

TEST(RepairSteps, ReverseGivesTheRecordingBackwardsAtItsEnd) {
  const std::vector<float> in = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  EXPECT_EQ(Apply({StepKind::kReverse}, in, 2), (std::vector<float>{0.5f, 0.4f, 0.3f, 0.2f, 0.1f}));
}

// Clicks of crackle on a tone, in noise or not, go, and with them the
// crossings they add; the tone itself passes unchanged where there is none.
TEST(RepairSteps, ClickRemovalTakesOutClicksAndLeavesTheTones) {
  for (const double noise : {0.0, 0.05}) {
    SCOPED_TRACE(noise);
    std::vector<float> clean = Tone(1800, 48000);
    std::uint32_t random = 12345;
    const auto next = [&random] {
      random = random * 1664525u + 1013904223u;
      return static_cast<float>(random >> 8) / 8388608.0f - 1.0f;
    };
    for (float& x : clean) x += static_cast<float>(noise) * next();
    std::vector<float> clicked = clean;
    for (std::size_t at = 1000; at + 48 < clicked.size(); at += 2400) {
      for (std::size_t k = 0; k < 12; ++k) clicked[at + k] += 0.9f * next();
    }
    const std::vector<float> out = Apply({StepKind::kClickRemoval}, clicked);
    ASSERT_EQ(out.size(), clicked.size());
    // The straight line over a click may miss a crossing of the tone, but
    // the crossings of the crackle are gone.
    const double clickedError = std::fabs(Frequency(clicked) - 1800);
    EXPECT_GT(clickedError, 40);
    EXPECT_LT(std::fabs(Frequency(out) - 1800), clickedError / 4) << Frequency(out);
    if (noise == 0) {
      // Away from the clicks the samples are those of the tone.
      for (std::size_t k = 500; k < 990; ++k) ASSERT_EQ(out[k], clean[k]) << k;
    }
  }
}

// The weaker tone comes out raised by the gain, at its own frequency, and
// at least half as much again as the other; far from the tones (hum, hiss)
// the level stays: for a weak upper tone and a weak lower one.
TEST(RepairSteps, EqualiseRaisesTheWeakerTone) {
  struct Case {
    double weakHz;
    double strongHz;
    double farHz;
  };
  for (const Case c : {Case{1800, 1200, 100}, Case{1200, 1800, 9000}}) {
    SCOPED_TRACE(c.weakHz);
    const StepSettings equalise{StepKind::kEqualise, c.weakHz, 4};
    const auto gain = [&equalise](double hz) {
      const auto peak = [](const std::vector<float>& samples) {
        float largest = 0;
        for (std::size_t k = samples.size() / 2; k < samples.size(); ++k) {
          largest = std::max(largest, std::fabs(samples[k]));
        }
        return largest;
      };
      const std::vector<float> tone = Tone(hz, 9600);
      return peak(Apply(equalise, tone)) / peak(tone);
    };
    EXPECT_NEAR(gain(c.weakHz), 4, 0.1);
    EXPECT_GE(gain(c.weakHz) / gain(c.strongHz), 1.5);
    EXPECT_NEAR(Frequency(Apply(equalise, Tone(c.weakHz, 9600))), c.weakHz, 3);
    EXPECT_NEAR(gain(c.farHz), 1, 0.08);
  }
}

// A burst of tones after exact silence departs from the silence as a click
// would, but goes on: it is no click, and passes unchanged.
TEST(RepairSteps, ClickRemovalLeavesTheStartOfABurst) {
  std::vector<float> in(48000, 0.0f);
  const std::vector<float> tone = Tone(1200, 24000);
  std::copy(tone.begin(), tone.end(), in.begin() + 24000);
  EXPECT_EQ(Apply({StepKind::kClickRemoval}, in), in);
}

TEST(RepairSteps, ZeroLiftTakesTheSignOfTheNextSample) {
  const std::unique_ptr<RepairStep> lift = MakeStep({StepKind::kZeroLift});
  std::vector<float> first = {0.5f, 0.0f, -0.5f, 0.0f};  // a zero held over the block's end
  lift->Process(first, false);
  std::vector<float> second = {0.0f, 0.25f, 0.0f, 0.0f};
  lift->Process(second, true);  // zeros at the very end stay
  EXPECT_EQ(first, (std::vector<float>{0.5f, -kSmallestSample, -0.5f}));
  EXPECT_EQ(second, (std::vector<float>{kSmallestSample, kSmallestSample, 0.25f, 0.0f, 0.0f}));
  // Silence is given out as it comes, never held whole.
  const std::unique_ptr<RepairStep> quiet = MakeStep({StepKind::kZeroLift});
  std::vector<float> silence(1000, 0.0f);
  quiet->Process(silence, false);
  EXPECT_EQ(silence, std::vector<float>(ZeroLiftStep::kLongestLift * 2, 0.0f));
  EXPECT_EQ(ToSample32(kSmallestSample), 1);
  EXPECT_EQ(ToSample32(-1e-20f), -1);  // never a 0 that was not one
  EXPECT_EQ(ToSample32(0.0f), 0);
  EXPECT_EQ(ToSample32(3.0f), INT32_MAX);
  EXPECT_EQ(ToSample32(-3.0f), -INT32_MAX);
  EXPECT_EQ(ToSample32(std::nanf("")), 0);
}

// Within a close call (a tenth of the most END frames), a candidate whose
// eye is narrower than the widest by more than a tenth drops out: a wrong
// clock guess that turns noise into more END frames closes it.
TEST(RepairChoice, MostEndFramesAmongFairEyesThenFewestSteps) {
  const std::vector<RepairCandidate> candidates = {
      {"two steps", 0, {{StepKind::kHighPass, 600}, {StepKind::kBandLimit}}},
      {"one step", 0, {{StepKind::kBandLimit}}},
      {"other reading", 1, {}},
  };
  EXPECT_EQ(ChooseCandidate(candidates, {{5, 0, 200}, {5, 1, 200}, {4, 0, 200}}, {0}), 1u);
  EXPECT_EQ(ChooseCandidate(candidates, {{20, 0, 115}, {19, 0, 262}, {3, 0, 300}}, {0}), 1u);
  EXPECT_EQ(ChooseCandidate(candidates, {{20, 0, 115}, {18, 0, 262}, {3, 0, 300}}, {0}), 1u);
  // An eye not much narrower leaves the most frames their place.
  EXPECT_EQ(ChooseCandidate(candidates, {{20, 0, 280}, {19, 0, 300}, {3, 0, 300}}, {0}), 0u);
  // Fewer frames than a close call allows never win, whatever their eye.
  EXPECT_EQ(ChooseCandidate(candidates, {{20, 0, 115}, {17, 0, 262}, {3, 0, 300}}, {0}), 0u);
  // Nor do the frames of the recording as it is.
  EXPECT_EQ(ChooseCandidate(candidates, {{20, 0, 115}, {19, 0, 262}, {3, 0, 300}}, {19}), 0u);
  EXPECT_EQ(ChooseCandidate(candidates, {{3, 2, 300}, {3, 0, 300}, {3, 0, 300}}, {3}), std::nullopt);
}

// Confident frames count before END frames, and a candidate never loses
// confident frames that the recording as it is has: 8 END frames, 6 of
// them confident, as it is.
TEST(RepairChoice, ConfidentFramesFirstAndNeverFewer) {
  const std::vector<RepairCandidate> candidates = {
      {"two steps", 0, {{StepKind::kHighPass, 600}, {StepKind::kBandLimit}}},
      {"one step", 0, {{StepKind::kBandLimit}}},
      {"other reading", 1, {}},
  };
  const FrameCounts asItIs{8, 0, 200, 0, 6};
  // More END frames, fewer confident ones: not chosen.
  EXPECT_EQ(ChooseCandidate(candidates, {{20, 0, 200, 0, 5}, {8, 0, 200, 0, 6}, {3, 0, 200, 0, 3}},
                            asItIs),
            std::nullopt);
  // The same END frames as it is, more of them confident: a repair.
  EXPECT_EQ(ChooseCandidate(candidates, {{8, 0, 200, 0, 8}, {8, 0, 200, 0, 7}, {3, 0, 200, 0, 3}},
                            asItIs),
            0u);
  // The most confident frames win over the most END frames.
  EXPECT_EQ(ChooseCandidate(candidates,
                            {{20, 0, 200, 0, 10}, {12, 0, 200, 0, 12}, {3, 0, 200, 0, 3}}, asItIs),
            1u);
}

// The table names what it measures; before the run its candidates show
// without frames, after it the chosen one is marked.
TEST(RepairTable, PlanThenFindings) {
  RepairReadings noReadings;
  RepairFindings findings;
  findings.asItIs = {1, 0};
  findings.candidates = {{"swapped tones", 0, {{StepKind::kToneSwap}}},
                         {"noise", 0, {{StepKind::kBandLimit}}}};
  const std::string plan = RepairTable(findings, noReadings);
  EXPECT_NE(plan.find("swapped tones                           ...  ...  ...  ..."),
            std::string::npos)
      << plan;
  EXPECT_NE(plan.find("Running 2 candidates"), std::string::npos);
  findings.frames = {{7, 1, 0, 0, 6}, {0, 0}};
  findings.chosen = 0;
  const std::string table = RepairTable(findings, noReadings);
  EXPECT_NE(table.find("Confident frames are the measure, then END frames"), std::string::npos);
  EXPECT_NE(table.find(" =>  swapped tones                             7    6    1    0  swap tones"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("Chosen: swapped tones, 7 END frames (and 1 CUT), 6 confident, against 1 (0 "
                       "confident) as it is."),
            std::string::npos)
      << table;
}

}  // namespace

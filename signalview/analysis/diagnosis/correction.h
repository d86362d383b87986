#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "signalview/analysis/diagnostics.h"

// A correction of a recording as data: the repair turns each step into the
// filter or resampler that does it.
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
  kEqualise,  // value: the weaker tone in Hz, value2: its gain
  kSpeedFollow,  // value, value2: the tones to measure the speed against, in Hz
};

struct StepSettings {
  StepKind kind;
  double value = 0;
  double value2 = 0;
};

struct RepairCandidate {
  std::string name;     // the fault it answers
  std::size_t reading;  // index into the repair's readings; 0 is Brannock's
  std::vector<StepSettings> steps;
};

// The rate of the samples that the steps work on and that the repaired
// recording holds: the one the Demodulator's bit timing presumes.
constexpr double kRepairRate = 48000.0;
// The middle of the tone pair (1200 Hz for a 1 bit, 1800 Hz for a 0 bit).
constexpr double kToneMiddleHz = 1500.0;

// Where a level step puts the loudest sample: half of full scale, so that
// quiet audio is heard and uses the 32-bit samples, and nothing clips after
// the other steps.
constexpr double kLevelTargetPeak = 0.5;

// What the causes' corrections start from: the diagnosis and the readings
// of the file that the repair can make besides Brannock's.
struct CorrectionBasis {
  const Diagnostics& diagnostics;
  double peak = 0;  // the loudest sample of reading 0, in full-scale units
  double statedRate = kRepairRate;
  std::optional<std::size_t> native;  // the samples at the stated rate
  // Readings that need no steps of their own: one channel of several, a
  // raw file in another sample format.
  struct Alternative {
    std::size_t reading;
    std::string fault;  // what it answers
    bool channel;       // one channel (else a sample format)
  };
  std::vector<Alternative> alternatives;
  // The code of the cause whose correction is being tried over the lossy
  // stretches, before its hint is named: it counts as named.
  const char* trying = nullptr;

  bool Named(const char* code) const;
  // The tones as the recording shows them (1200 and 1800 Hz when it shows
  // no pair), and the shift that brings their middle to 1500 Hz.
  double LowTone() const;
  double HighTone() const;
  double Offset() const { return kToneMiddleHz - 0.5 * (LowTone() + HighTone()); }
  // Two tones read, off by more than the detector notices (20 Hz).
  bool OffTones() const;
  // The first stretch with two tones read, for tones that drift and show
  // no steady pair over the whole recording.
  const ToneReading* FirstPair() const;
  // How much a wrong rate scaled the tones, from their spacing (which a
  // shift leaves alone): the recording's pair, else the mean over time;
  // 0 when not known.
  double SeenScale() const;
  // The rates the samples may really have: the one the diagnosis found,
  // else every common rate that fits the tones seen, without the stated one.
  std::vector<double> Rates() const;
  // Resampling to 48000 from `rate`, none for samples at 48000 already.
  static std::vector<StepSettings> AtRate(double rate);
  // The high-pass that takes out DC and hum below the lower tone.
  StepSettings HighPass() const;
  // Another reading as it is and band-limited (the mix that cancels shows
  // no noise, nor anything else, to diagnose), at the stated rate and at
  // the rates that fit, since a wrong header comes with the others too.
  void AddReading(const Alternative& alternative, std::vector<RepairCandidate>& candidates) const;
};

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Families of test recordings, each made by tonegen and SoX at two
// strengths and with two seeds: one family for each cause of lost frames
// that SignalView names, and controls that decode in full.

// What SoX does to tonegen's file: IN is tonegen's file, IN2 the second
// one's (Family::other), OUT.ext the result, which then is the recording.
struct FamilyStrength {
  std::vector<std::string> tonegen;  // besides the family's own
  std::vector<std::string> sox;      // empty: tonegen's file is the recording
  // A second SoX run over the first's result, which IN then names; IN2 is
  // tonegen's file (a codec's file decoded again, noise made to the
  // recording's length and mixed in).
  std::vector<std::string> then;
};

struct Family {
  std::string name;
  std::string cause;              // the code it must get; empty for a control
  std::vector<std::string> also;  // codes that may come with it
  std::array<FamilyStrength, 2> strengths;
  std::vector<std::string> tonegen;  // for both strengths
  std::vector<std::string> other;    // tonegen's options for IN2, if there is one
  bool raw = false;                  // read with --raw
  std::size_t keepBytes = 0;         // cut the recording to this many bytes
  // Why SignalView does not yet name the cause where it should, or names
  // one where it should not; empty when it does right.
  std::string open;
};

const std::vector<Family>& RecordingFamilies();

// The seeds: each gives its own noise and its own frame.
constexpr std::array<int, 2> kFamilySeeds = {1, 2};

// Makes the recording of `family` at strength 0 or 1 with `seed` in
// `folder`; its path. Empty when tonegen or SoX failed, with what they said
// in `error`.
struct MadeRecording {
  std::string path;
  bool raw = false;
};
MadeRecording MakeFamilyRecording(const Family& family, std::size_t strength, int seed,
                                  const std::string& folder, const std::string& tonegen,
                                  const std::string& sox, std::string* error);

// An hour of hiss with a few bursts of frames in it: too long for the
// ordinary test run.
std::string MakeHourWithBursts(const std::string& folder, const std::string& tonegen,
                               const std::string& sox, std::string* error);

// SoX's command line for a pattern of FamilyStrength::sox: IN and IN2
// become `in` and `in2`, OUT.ext becomes `outStem`.ext, which `out` is set
// to.
std::vector<std::string> SoxCommand(const std::string& sox, const std::vector<std::string>& pattern,
                                    const std::string& in, const std::string& in2,
                                    const std::string& outStem, std::string* out);

// The codes of the hints that SignalView's --summary gives.
std::vector<std::string> SummaryHintCodes(const std::string& summary);

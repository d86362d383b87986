#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// How far apart the signal's crossings of zero lie (changes of sign, a
// close run of them taken as one), counted over spans of two spacings (one
// period of a tone, whatever a DC offset does to its halves). Only spans in a steady tone count: both neighbouring spans lie
// within two samples of it, which leaves out the spans across a change of
// tone and the irregular spacing of noise. The closer count asks it of the
// span before and the three after, so that a span that holds part of the
// other tone does not slip in with the help of noise.
constexpr std::size_t kLongestSpan = 480;  // 100 Hz at 48 kHz
// Steady spans shorter than this (above 4 kHz) are noise, not a tone.
constexpr std::size_t kShortestSpan = 12;

struct CrossingSpacingState {
  bool positive = false;  // the sign of the newest sample
  // The newest changes of sign, close together: one crossing, at their middle.
  std::int64_t clusterFirst = 0;
  std::int64_t clusterLast = 0;
  std::int64_t clusterMarks = 0;
  std::int64_t lastMark = -1;  // sample index of the newest crossing
  std::int64_t lastSpacing = 0;
  std::int64_t spans[4] = {0, 0, 0, 0};                       // the newest spans, older first
  std::array<std::uint64_t, kLongestSpan + 1> steadySpans{};  // count by length
  std::array<std::uint64_t, kLongestSpan + 1> closeSpans{};   // the closer ones
  // The same counts of spans in bursts, a run of blocks with tones.
  std::array<std::uint64_t, kLongestSpan + 1> burstSteadySpans{};
  std::array<std::uint64_t, kLongestSpan + 1> burstCloseSpans{};
  // And of spans well inside bursts, away from their edges (where the
  // spans of hiss or dither pass for a tone's), for the tones over time.
  std::array<std::uint64_t, kLongestSpan + 1> innerSteadySpans{};
  std::array<std::uint64_t, kLongestSpan + 1> innerCloseSpans{};
  // The spans found since the last CountNewSpans, not yet in the counts.
  std::vector<std::int64_t> newSteady;
  std::vector<std::int64_t> newClose;
  // The steady spans of a tone's length (kShortestSpan on), and the
  // shortest and longest of them since the caller last reset these two.
  std::uint64_t steadyCount = 0;
  std::int64_t shortestSince = 0;
  std::int64_t longestSince = 0;
};

// samples: the recording's from sample firstSample onwards.
void CountCrossingSpacings(CrossingSpacingState& state, const std::int32_t* samples,
                           std::size_t count, std::int64_t firstSample);

// The first `steady` and `close` of the spans found since the last call
// (those of an earlier block) go into the counts by length, into the
// bursts' where they came from one, and into the inner counts where they
// came from well inside one; the rest wait for the next call.
void CountNewSpans(CrossingSpacingState& state, bool inBurst, bool inner, std::size_t steady,
                   std::size_t close);

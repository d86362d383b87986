#pragma once

#include <cstdint>
#include <vector>

#include "signalview/analysis/diagnosis/click_detector.h"
#include "signalview/repair/repair_step.h"

// Removes clicks, which add zero crossings that read as a wrong tone: the
// samples of each click that ClickDetector finds, with their guard, are
// replaced by the tone that the good samples on either side continue (a
// straight line over a click as long as half a period would lose a
// crossing of the tone).
class ClickRemoverStep : public RepairStep {
 public:
  void Process(std::vector<float>& block, bool last) override;

  // The tone is fitted over this many good samples before the click.
  static constexpr std::size_t kFitSamples = 32;

 private:
  void Scan(bool last);
  void GiveOut(std::vector<float>& block, bool last);
  void Emit(std::vector<float>& block, float x);
  void Bridge(std::vector<float>& block, std::size_t from, std::size_t end);
  void Mark(std::int64_t from, std::int64_t end, bool click);

  ClickDetector detector_;
  std::vector<float> pending_;  // not given out yet; pending_[0] is sample first_
  std::vector<bool> click_;     // beside pending_: a sample to replace
  std::int64_t first_ = 0;
  std::int64_t scanned_ = 0;    // samples below this are judged
  std::int64_t markUntil_ = 0;  // the guard of the newest departure reaches this far
  float lastGood_ = 0;          // the newest sample given out that was no click
  std::vector<float> history_;  // the newest samples given out, oldest first
};

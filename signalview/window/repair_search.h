#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "signalview/analysis/diagnostics.h"
#include "signalview/repair/repair.h"

// The Repair action without a toolkit: the corrections for the recording
// planned and tried through the Demodulator's stages on a worker thread,
// the chosen one written on request. The dialog learns of it through
// `changed`, which the worker calls once the plan is made, as the share
// done grows and once at the end; the dialog passes it on to its own
// thread and there reads the news.
class RepairSearch {
 public:
  // Starts the search. `samples`: what the window's analysis read of the
  // recording (UTF-8), shared here, before the window may open another.
  RepairSearch(const std::string& recording, bool raw, const SampleFile& samples,
               const RepairBasis& basis, const Diagnostics& diagnostics,
               std::function<void()> changed);
  // Its SoX runs end at once and the search stops at its next look, so the
  // window hardly waits for the worker.
  ~RepairSearch();
  RepairSearch(const RepairSearch&) = delete;
  RepairSearch& operator=(const RepairSearch&) = delete;

  const std::string& recording() const { return recording_; }
  double progress() const { return progress_; }
  // The table of the candidates: planned, then with their frames once done;
  // empty before the plan.
  std::string Table() const;
  // Once the search has ended, on the dialog's thread: it then found
  // something (`found()`, `chosen()`) or says why not (`message()`).
  bool done() const { return done_; }
  bool found() const { return done_ && findings_ != nullptr; }
  bool chosen() const { return found() && findings_->chosen.has_value(); }
  const std::string& message() const { return message_; }

  // Writes the chosen candidate to `target` (UTF-8); false with the reason.
  bool Save(const std::string& target, std::string* message) const;

 private:
  std::string recording_;
  RepairReadings readings_;
  mutable std::mutex mutex_;  // over the plan's table, which the worker writes
  std::string plan_;
  std::shared_ptr<RepairFindings> findings_;
  std::string message_;
  std::atomic<bool> done_{false};
  std::atomic<bool> stop_{false};
  std::atomic<double> progress_{0};
  std::thread worker_;
};

#include "signalview/window/repair_search.h"

#include <utility>

RepairSearch::RepairSearch(const std::string& recording, bool raw, const SampleFile& samples,
                           const RepairBasis& basis, const Diagnostics& diagnostics,
                           std::function<void()> changed)
    : recording_(recording) {
  std::string described;
  const bool shared = readings_.Describe(recording, raw, diagnostics.label, samples, &described);
  worker_ = std::thread([this, shared, described, basis, diagnostics,
                         changed = std::move(changed)] {
    std::string message = described;
    std::shared_ptr<RepairFindings> findings;
    if (shared) {
      findings = std::make_shared<RepairFindings>(PlanRepair(basis, diagnostics, readings_));
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        plan_ = RepairTable(*findings, readings_);
      }
      changed();
      if (!readings_.Make(findings->candidates, &message)) findings.reset();
    }
    if (findings) {
      RunRepair(*findings, readings_, [this, &changed](double share) {
        progress_ = share;
        changed();
        return !stop_;
      });
    }
    if (stop_) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      findings_ = std::move(findings);
      message_ = std::move(message);
      if (findings_) plan_ = RepairTable(*findings_, readings_);
    }
    done_ = true;
    changed();
  });
}

RepairSearch::~RepairSearch() {
  stop_ = true;
  readings_.Stop();
  if (worker_.joinable()) worker_.join();
}

std::string RepairSearch::Table() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return plan_;
}

bool RepairSearch::Save(const std::string& target, std::string* message) const {
  return chosen() && WriteRepair(*findings_, readings_, target, recording_, message);
}

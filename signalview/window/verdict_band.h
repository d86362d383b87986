#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "signalview/report/report_sections.h"

class QVBoxLayout;

// The verdict above the views: one line per hint, its short name, its
// sentence and where it applies, with a button that shows that place; or
// the calm line of a recording that decodes fully.
class VerdictBand : public QWidget {
 public:
  // show(k) moves the views to the k-th line's place.
  explicit VerdictBand(std::function<void(int)> show);

  void SetLines(const std::vector<VerdictLine>& lines);
  void Clear();

 private:
  std::function<void(int)> show_;
  QVBoxLayout* rows_;
};

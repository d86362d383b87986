#pragma once

#include <QWidget>
#include <functional>

#include "signalview/analysis/detail_cache.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/view_range.h"

// What both views draw: the recording's analysis and the detail stretch,
// owned by the window.
struct ViewedRecording {
  const RecordingAnalysis* analysis = nullptr;
  DetailCache* cache = nullptr;
  ViewRange view;
};

// The whole recording; a click or a drag moves the detail stretch there.
class OverviewWidget : public QWidget {
 public:
  OverviewWidget(const ViewedRecording& viewed, std::function<void(std::int64_t)> centreOn);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void CentreAt(int x);

  const ViewedRecording& viewed_;
  std::function<void(std::int64_t)> centreOn_;
};

// Every stage over the detail stretch; the wheel zooms about the pointer,
// a drag pans.
class DetailWidget : public QWidget {
 public:
  DetailWidget(const ViewedRecording& viewed, std::function<void(const ViewRange&)> show);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  const ViewedRecording& viewed_;
  std::function<void(const ViewRange&)> show_;
  int dragX_ = 0;
  ViewRange dragStart_;
};

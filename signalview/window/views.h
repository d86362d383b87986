#pragma once

#include <QWidget>
#include <functional>

#include "signalview/window/overview_picture.h"
#include "signalview/window/shown_recording.h"
#include "signalview/window/viewed_recording.h"

// The whole recording; a click or a drag moves the detail stretch there.
class OverviewWidget : public QWidget {
 public:
  OverviewWidget(const ViewedRecording& viewed, std::function<void(std::int64_t)> centreOn);

  // The recording is another one: drawn again from scratch.
  void NewRecording();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void CentreAt(int x);

  const ViewedRecording& viewed_;
  std::function<void(std::int64_t)> centreOn_;
  OverviewPicture picture_;
};

// Every stage over the detail stretch; the wheel zooms about the pointer,
// a drag pans (each then calls `moved` with whether the stretch moved), and
// what lies under the pointer goes to `readOut`; a lane's name explains the
// lane as its tooltip.
class DetailWidget : public QWidget {
 public:
  DetailWidget(ShownRecording& shown, std::function<void(bool)> moved,
               std::function<void(const QString&)> readOut);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  ShownRecording& shown_;
  std::function<void(bool)> moved_;
  std::function<void(const QString&)> readOut_;
  int dragX_ = 0;
  ViewRange dragStart_;
};

// The eye diagram of the detail stretch or of the chosen frame.
class EyeWidget : public QWidget {
 public:
  explicit EyeWidget(const ViewedRecording& viewed);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ViewedRecording& viewed_;
};

#include "signalview/window/views.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <QWheelEvent>

#include "signalview/drawing/canvas_qt.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/readout.h"
#include "signalview/window/signal_painter.h"

OverviewWidget::OverviewWidget(const ViewedRecording& viewed,
                               std::function<void(std::int64_t)> centreOn)
    : viewed_(viewed), centreOn_(std::move(centreOn)) {
  setMinimumHeight(100);
  setObjectName(QStringLiteral("overview"));
}

void OverviewWidget::NewRecording() {
  picture_.Clear();
  update();
}

void OverviewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawing::QtCanvas canvas(painter);
  if (viewed_.analysis == nullptr) {
    PaintPlaceholder(canvas, drawing::PixelRectOf(rect()), std::string());
    return;
  }
  picture_.Paint(canvas, drawing::PixelRectOf(rect()), viewed_);
}

void OverviewWidget::CentreAt(int x) {
  if (viewed_.analysis == nullptr) return;
  const drawing::PixelRect plot = OverviewPlotArea(drawing::PixelRectOf(rect()));
  const ViewRange whole = WholeRecording(viewed_.analysis->sampleCount);
  centreOn_(SampleAtX(plot, whole, x));
}

void OverviewWidget::mousePressEvent(QMouseEvent* event) {
  CentreAt(event->position().toPoint().x());
}

void OverviewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) CentreAt(event->position().toPoint().x());
}

DetailWidget::DetailWidget(ShownRecording& shown, std::function<void(bool)> moved,
                           std::function<void(const QString&)> readOut)
    : shown_(shown), moved_(std::move(moved)), readOut_(std::move(readOut)) {
  setMinimumHeight(300);
  setObjectName(QStringLiteral("detail"));
  setMouseTracking(true);
}

bool DetailWidget::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const QPoint at = static_cast<QHelpEvent*>(event)->pos();
  Lane lane;
  if (at.x() < kLaneLabelWidth &&
      LaneAt(DetailPlotArea(drawing::PixelRectOf(rect())), at.y(), &lane)) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       QString::fromLatin1(LaneExplanation(lane)), this);
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

void DetailWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawing::QtCanvas canvas(painter);
  if (!shown_.open()) {
    PaintPlaceholder(canvas, drawing::PixelRectOf(rect()), kNothingOpen);
  } else {
    PaintDetail(canvas, drawing::PixelRectOf(rect()), shown_.viewed());
  }
}

void DetailWidget::wheelEvent(QWheelEvent* event) {
  if (!shown_.open()) return;
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const std::int64_t anchor =
      SampleAtX(DetailPlotArea(drawing::PixelRectOf(rect())), shown_.view(),
                event->position().toPoint().x());
  moved_(shown_.ZoomAbout(anchor, notches));
  event->accept();
}

void DetailWidget::mousePressEvent(QMouseEvent* event) {
  dragX_ = event->position().toPoint().x();
  dragStart_ = shown_.view();
}

void DetailWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!shown_.open()) return;
  if (!(event->buttons() & Qt::LeftButton)) {
    const QPoint at = event->position().toPoint();
    readOut_(QString::fromStdString(
        DetailReadout(drawing::PixelRectOf(rect()), shown_.viewed(), at.x(), at.y())));
    return;
  }
  moved_(shown_.DragFrom(dragStart_, dragX_ - event->position().toPoint().x(),
                         DetailPlotArea(drawing::PixelRectOf(rect())).width));
}

void DetailWidget::leaveEvent(QEvent*) { readOut_(QString()); }

EyeWidget::EyeWidget(const ViewedRecording& viewed) : viewed_(viewed) {
  setMinimumWidth(200);
  setObjectName(QStringLiteral("eye"));
}

void EyeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawing::QtCanvas canvas(painter);
  if (viewed_.analysis == nullptr) {
    PaintPlaceholder(canvas, drawing::PixelRectOf(rect()), std::string());
  } else {
    PaintEye(canvas, drawing::PixelRectOf(rect()), viewed_);
  }
}

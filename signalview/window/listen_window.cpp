#include "signalview/window/listen_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "signalview/drawing/canvas_qt.h"
#include "signalview/window/live_painter.h"
#include "signalview/window/signal_view_window.h"

namespace {

// A widget that paints itself on the canvas with a function: the live
// window's lanes are the normal window's painters over a snapshot of the
// ring.
class PaintedWidget : public QWidget {
 public:
  using Paint = std::function<void(drawing::Canvas&, const drawing::PixelRect&)>;
  PaintedWidget(Paint paint, int height) : paint_(std::move(paint)) { setMinimumHeight(height); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawing::QtCanvas canvas(painter);
    paint_(canvas, drawing::PixelRectOf(rect()));
  }

 private:
  Paint paint_;
};

}  // namespace

ListenWindow::ListenWindow(const ListenSettings& settings, const QString& sourceName)
    : core_(settings) {
  setWindowTitle(QStringLiteral("SignalView: listening to %1").arg(sourceName));
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* controls = new QHBoxLayout;
  meter_ = new PaintedWidget(
      [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        PaintLevelMeter(canvas, area, core_.view().LevelNow());
      },
      22);
  pause_ = new QPushButton(QStringLiteral("Pause"));
  pause_->setCheckable(true);
  stopButton_ = new QPushButton(QStringLiteral("Stop"));
  controls->addWidget(meter_, 1);
  controls->addWidget(pause_);
  controls->addWidget(stopButton_);
  layout->addLayout(controls);
  status_ = new QLabel(QStringLiteral("Starting..."));
  layout->addWidget(status_);
  minutes_ = new PaintedWidget(
      [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        PaintLiveMinutes(canvas, area, core_.view());
      },
      150);
  seconds_ = new PaintedWidget(
      [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        PaintLiveRing(canvas, area, core_.view(),
                      LiveWindowCore::kSecondsShown * static_cast<std::int64_t>(kSampleRate), true);
      },
      150);
  layout->addWidget(new QLabel(QStringLiteral("The last five minutes")));
  layout->addWidget(minutes_);
  layout->addWidget(new QLabel(QStringLiteral("The last ten seconds")));
  layout->addWidget(seconds_);
  hintText_ = new QLabel(QStringLiteral("Hints: none yet"));
  hintText_->setWordWrap(true);
  layout->addWidget(hintText_);
  frames_ = new QTreeWidget;
  QStringList heads;
  for (const char* head : kLiveFrameColumns) heads << QString::fromUtf8(head);
  frames_->setHeaderLabels(heads);
  frames_->setRootIsDecorated(false);
  frames_->header()->setStretchLastSection(true);
  layout->addWidget(frames_, 1);
  setCentralWidget(central);
  resize(1100, 800);

  connect(pause_, &QPushButton::toggled, this, [this](bool paused) { paused_ = paused; });
  connect(stopButton_, &QPushButton::clicked, this, &ListenWindow::Stop);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &ListenWindow::Tick);
  timer_->start(LiveWindowCore::kTickMs);
}

ListenWindow::~ListenWindow() { core_.Stop(); }

QString ListenWindow::recordingPath() const { return QString::fromStdString(core_.recordingPath()); }

int ListenWindow::frameRows() const { return frames_->topLevelItemCount(); }

void ListenWindow::AddFrames(const std::vector<Frame>& frames) {
  for (const Frame& frame : frames) {
    QStringList texts;
    for (const std::string& text : LiveFrameRow(frame, ++frameCount_))
      texts << QString::fromStdString(text);
    auto* item = new QTreeWidgetItem(texts);
    if (LiveFrameDoubtful(frame)) item->setForeground(kLiveTrustColumn, QColor(200, 120, 0));
    frames_->addTopLevelItem(item);
  }
  if (!frames.empty() && !paused_) frames_->scrollToBottom();
}

void ListenWindow::Tick() {
  AddFrames(core_.NewFrames());
  meter_->update();
  if (core_.PictureDue(paused_)) {
    minutes_->update();
    seconds_->update();
  }
  std::string hints;
  if (core_.HintsText(&hints)) hintText_->setText(QString::fromStdString(hints));
  status_->setText(QString::fromStdString(core_.StatusText()));
}

void ListenWindow::Stop() {
  core_.Stop();
  Tick();
  const QString path = recordingPath();
  if (path.isEmpty()) return;
  auto* window = new SignalViewWindow(false);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->OpenRecording(path, false);
  close();
}

void ListenWindow::closeEvent(QCloseEvent* event) {
  core_.Stop();
  event->accept();
}
